// The quick keys page's widget, for this folder's files and the tests; the More hub opens it through the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace tavro {

class QuickKeysSettingsScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxPinned = 60;
  static constexpr int kSearchLimit = 12;

  QuickKeysSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);

  // Called when the user leaves the page with its back button (after confirming unsaved edits).
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  QToolButton *backButton() const;

 private:
  std::function<void()> onClose_;
};

}  // namespace tavro
