// "/home/themes": the look of the shop's public website. The five website themes as cards with a drawn
// preview, which one the website uses now, and Apply after a confirmation and the signed-in manager's own
// PIN. Applying queues the change (it goes out with the outbox and the website takes it once it syncs), so
// it works offline. The page also carries the shop link and the website brand colour cards.
#pragma once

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

// The PIN field's filter: digits only, 32 at most.
QString themePinDigits(const QString &typed);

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
