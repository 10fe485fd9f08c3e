// The window a screen test shows its page in, themed and in a language, and the ways the test reaches into
// it as a person would: widgets found by object name and class, the event loop settled, a click, typed text,
// the notice showing, and a PNG of the window for the gallery.
//
// A test's own rig derives from this one and adds what its screens need (a server, a database, the
// providers). A derived rig's destructor calls closeWindow() first: the page in the window holds references
// into the derived rig's members, which go before this base is destroyed.
#pragma once

#include "tavrolinde_shared/src/tokens/preset.h"

#include "tests/support/event_loop.h"
#include "tests/support/find_named.h"

#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavro::test {

// <build>/gallery/<name>-<en|bn>-<light|dark>.png, its folder made.
QString galleryPath(const QString &name, bool bengali, Brightness brightness);

class ScreenRig {
 public:
  // `settleMs`: how long settle() runs the event loop when it is given no time; `windowSize`: the size of a
  // window shown with none.
  explicit ScreenRig(int settleMs = 80, QSize windowSize = {900, 760}) : settleMs_(settleMs), windowSize_(windowSize) {}
  ~ScreenRig() { closeWindow(); }
  ScreenRig(const ScreenRig &) = delete;
  ScreenRig &operator=(const ScreenRig &) = delete;

  // A new window with the shop's theme in `brightness`, in Bengali or English, of `size`, in place of any
  // earlier one; not shown yet.
  QMainWindow *openWindow(QSize size, bool bengali = false, Brightness brightness = Brightness::light);
  // Shows the page `make` builds (given the new window as its parent) as the window's content, and settles.
  template <class Make>
  auto show(Make make, QSize size = {}, bool bengali = false, Brightness brightness = Brightness::light) {
    QMainWindow *shown = openWindow(size.isValid() ? size : windowSize_, bengali, brightness);
    auto *page = make(static_cast<QWidget *>(shown));
    shown->setCentralWidget(page);
    shown->show();
    settle();
    return page;
  }
  // Closes the window (switching its last render first, switch_check.h) and runs the deletions it left queued.
  void closeWindow();
  QMainWindow *window() const { return window_.get(); }

  void settle(int ms = -1) const { processEventsUntil([] { return false; }, ms < 0 ? settleMs_ : ms); }
  bool settleUntil(const std::function<bool()> &done, int ms = waitDeadlineMs(),
                   const std::source_location where = std::source_location::current()) const {
    return processEventsUntil(done, ms, where);
  }

  // The first W named `name` in the window, shown or not.
  template <class W = QWidget>
  W *find(const QString &name) const {
    return window_ ? findNamed<W>(window_.get(), name) : nullptr;
  }
  // The W named `name` that shows: a page's replaced body lingers, hidden, until it is deleted.
  template <class W = QWidget>
  W *visible(const QString &name) const {
    if (!window_) return nullptr;
    for (W *widget : findAllNamed<W>(window_.get(), name)) {
      if (widget->isVisibleTo(window_.get())) return widget;
    }
    return nullptr;
  }
  // Every W that shows whose name starts with `prefix`, in the window's order.
  template <class W = QWidget>
  QList<W *> visibleNamed(const QString &prefix) const {
    QList<W *> found;
    if (!window_) return found;
    for (W *widget : findAllNamed<W>(window_.get())) {
      if (widget->objectName().startsWith(prefix) && widget->isVisibleTo(window_.get())) found.append(widget);
    }
    return found;
  }

  // A left click on the middle of the widget named `name` that shows, then settle(). Throws when none
  // shows, so the test stops at the step that failed.
  void click(const QString &name);
  // Focuses the line edit named `name` that shows and types `text` key by key at its cursor; text beyond
  // ASCII goes as key events carrying the text, as a keyboard layout sends it. Throws when none shows.
  void type(const QString &name, const QString &text);
  // The text of the notice the window shows now, else empty.
  QString snackText() const;
  // Settles for `settleMs`, then checks what the window shows (render_checks.h) and saves it as
  // galleryPath(name, bengali, brightness); whether the file was written. Whether the page follows a switch of
  // the language and the brightness is checked when the window closes (switch_check.h).
  bool shoot(const QString &name, bool bengali, Brightness brightness, int settleMs = 150);

 private:
  int settleMs_;
  QSize windowSize_;
  std::unique_ptr<QMainWindow> window_;
};

}  // namespace tavro::test
