// The widget classes of theme_gallery_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/themes/theme_gallery_screen.h"
#include "tavrolinde_mobile/src/state/themes.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;
class ThemePreviewCard;
template <class T>
class AsyncValue;

class ThemeGalleryScreen final : public QWidget {
  Q_OBJECT
 public:
  ThemeGalleryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The selected theme: the tapped one, else the current one, else Minimal.
  ThemeId selectedTheme() const;
  // Confirmation, PIN, then the queued apply; returns when the flow has ended.
  QCoro::Task<void> applySelected();

 private:
  void showCurrent(const AsyncValue<ThemeId> &value);
  void refreshSelection();
  QCoro::Task<std::optional<QString>> askPin(const ThemeId &theme);
  QCoro::Task<bool> confirm(const ThemeId &theme);
  void goBack();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  std::optional<ThemeId> tapped_;
  std::optional<ThemeId> current_;
  bool applying_ = false;
  QLabel *hint_ = nullptr;
  QList<ThemePreviewCard *> cards_;
  QPushButton *apply_ = nullptr;
};

}  // namespace tavro
