// The quick keys page: up to sixty products pinned as tiles on the counter, found in the device's own
// catalogue, put in order and saved as the shop's list. The More hub shows it on its page stack, outside
// the router, and hears when it closes.
#pragma once

#include "tavrolinde_mobile/src/state/quick_keys_settings.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QStringList>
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
