// The desktop window's sizing through Qt: the window manager of the main window, the reader of its display
// and the follower of display changes that the root view hands to its DesktopWindowSizer
// (hardware/desktop_window_size.h holds the sizing rules).
#pragma once

#include "tavrolinde_mobile/src/hardware/desktop_window_size.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// The window manager of a top-level widget. Qt's minimum applies to the client area: the frame is taken
// off the outer minimum before it is set.
class QtDesktopWindowManager final : public DesktopWindowManager {
 public:
  explicit QtDesktopWindowManager(QWidget *window);
  QCoro::Task<void> ensureInitialized() override;
  QCoro::Task<void> setMinimumSize(QSizeF size) override;
  QCoro::Task<QSizeF> windowSize() override;
  QCoro::Task<void> setTitle(QString title) override;

 private:
  QPointer<QWidget> window_;
};

// The screen of `window` (or the primary one) and the window's client size (none until it is shown).
DesktopScreenReader qtDesktopScreenReader(QWidget *window);

// Calls `refit` when `window` is first shown (its frame is known then), moves to another screen, or a
// screen's size or scaling changes; ends with `owner` (or the window, if that goes first).
void followDesktopDisplayChanges(QWidget *window, QObject *owner, std::function<void()> refit);

}  // namespace tavro
