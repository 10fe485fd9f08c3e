/*
 * Connects the desktop window logic to a Qt widget: sets its minimum size and title, reads its
 * size and screen, and calls back when the display changes. Sizes here are in logical pixels, and
 * the manager's include the frame. The window is held through guarded pointers, so it may be
 * destroyed first: the manager then throws StateError, the reader falls back to the primary screen
 * and the follower deletes itself.
 */
#include "tavrolinde_mobile/src/widgets/desktop_window_qt.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavro {

namespace {

// Refuses zero, negative, infinite and NaN values, which would spoil later divisions or sizes.
bool usableScreenExtent(qreal value) { return std::isfinite(value) && value > 0; }

}  // namespace

QtDesktopWindowManager::QtDesktopWindowManager(QWidget *window) : window_(window) {}

// As in the other tasks here, the error reaches the caller when the task is awaited.
QCoro::Task<void> QtDesktopWindowManager::ensureInitialized() {
  if (!window_) throw StateError("the window is gone");
  co_return;
}

QCoro::Task<void> QtDesktopWindowManager::setMinimumSize(QSizeF size) {
  if (!window_) throw StateError("the window is gone");
  // Before the window is shown its frame is not known yet.
  const QSize frame = window_->isVisible() ? window_->frameGeometry().size() - window_->size() : QSize(0, 0);
  // Qt's minimum leaves the frame out, so it is subtracted: a width of 400.2 with a frame 2 wide
  // gives 401 - 2 = 399. The floor of 0 keeps a small request from going negative.
  window_->setMinimumSize(std::max(0, int(std::ceil(size.width())) - frame.width()),
                          std::max(0, int(std::ceil(size.height())) - frame.height()));
  co_return;
}

QCoro::Task<QSizeF> QtDesktopWindowManager::windowSize() {
  if (!window_) throw StateError("the window is gone");
  co_return QSizeF(window_->frameGeometry().size());
}

QCoro::Task<void> QtDesktopWindowManager::setTitle(QString title) {
  if (!window_) throw StateError("the window is gone");
  window_->setWindowTitle(title);
  co_return;
}

// The reader looks everything up anew on each call, so it can be kept and called again after a
// move to another screen. Values it cannot read stay at their defaults.
DesktopScreenReader qtDesktopScreenReader(QWidget *window) {
  QPointer<QWidget> guard(window);
  return [guard]() {
    DesktopScreenMetrics metrics;
    QScreen *screen = nullptr;
    if (guard && guard->windowHandle()) screen = guard->windowHandle()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return metrics;
    const qreal ratio = screen->devicePixelRatio();
    if (!usableScreenExtent(ratio)) return metrics;
    metrics.devicePixelRatio = ratio;
    // Qt reports both in logical pixels already.
    const QSizeF display(screen->size());
    if (usableScreenExtent(display.width()) && usableScreenExtent(display.height())) metrics.display = display;
    // A window not yet shown has no settled size, so the view is left unset.
    if (guard && guard->isVisible() && guard->width() > 0 && guard->height() > 0) metrics.view = QSizeF(guard->size());
    return metrics;
  };
}

namespace {

// Lives as a child of owner and goes with it, or earlier when the window is destroyed. refit must
// be callable, since it is run without a check.
class DesktopDisplayFollower final : public QObject {
 public:
  DesktopDisplayFollower(QWidget *window, QObject *owner, std::function<void()> refit)
      : QObject(owner), window_(window), refit_(std::move(refit)) {
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this] { deleteLater(); });
    const auto follow = [this](QScreen *screen) {
      connect(screen, &QScreen::geometryChanged, this, [this] { refit_(); });
      connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { refit_(); });
      connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { refit_(); });
    };
    // Covers the screens present now; those plugged in later are followed through screenAdded.
    for (QScreen *screen : QGuiApplication::screens()) follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen *screen) {
      follow(screen);
      refit_();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { refit_(); });
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    // Show covers the first time the window has a screen to measure, and ScreenChangeInternal a
    // move to another one.
    if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)) {
      refit_();
    }
    return false;
  }

  ~DesktopDisplayFollower() override {
    if (window_) window_->removeEventFilter(this);
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> refit_;
};

}  // namespace

// Does nothing without a window, an owner or an application object, as the follower connects to
// the application's signals.
void followDesktopDisplayChanges(QWidget *window, QObject *owner, std::function<void()> refit) {
  if (window && owner && qApp) new DesktopDisplayFollower(window, owner, std::move(refit));
}

}  // namespace tavro
