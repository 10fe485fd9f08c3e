/*
 * Computes the window's minimum size and hands it to the window manager without letting
 * overlapping requests pass each other. The free functions at the top are pure arithmetic; the
 * coroutines below share one State, in which a commit records the new minimum first, then queues
 * behind earlier hand-overs. Applying commits a provisional minimum, measures the frame and
 * commits again if that changes the result; refitting does nothing until applying has begun.
 * Errors end in the public methods, which swallow them.
 */
#include "tavrolinde_mobile/src/hardware/desktop_window_size.h"

#include "tavrolinde_mobile/src/hardware/one_shot_wait.h"

#include <cmath>
#include <exception>

namespace tavro {

namespace {

constexpr qreal kDisplayWidthShare = 0.9;
constexpr qreal kDisplayHeightShare = 0.85;
constexpr qreal kMaxInsetWidth = 64;
constexpr qreal kMaxInsetHeight = 96;
constexpr qreal kMinimumStep = 0.5;

// Rejects NaN, infinity, zero and negative values, so a bad display reading cannot shrink the
// minimum to nothing.
bool usableExtent(qreal value) { return std::isfinite(value) && value > 0; }

}  // namespace

QSizeF desktopFrameFloor(const std::optional<QSizeF> &inset) {
  if (!inset) return kDesktopContentFloor;
  return QSizeF(kDesktopContentFloor.width() + inset->width(), kDesktopContentFloor.height() + inset->height());
}

QSizeF fitDesktopMinimumToDisplay(const QSizeF &minimum, const std::optional<QSizeF> &display) {
  if (!display || !usableExtent(display->width()) || !usableExtent(display->height())) return minimum;
  // Each side is limited on its own. For a 1024 × 768 display the limits are 921.6 × 652.8, so a
  // 960 × 640 minimum becomes 921.6 × 640.
  return QSizeF(std::min(minimum.width(), kDisplayWidthShare * display->width()),
                std::min(minimum.height(), kDisplayHeightShare * display->height()));
}

std::optional<QSizeF> nextDesktopMinimumForDisplay(const std::optional<QSizeF> &last,
                                                   const std::optional<QSizeF> &display, const QSizeF &floor) {
  if (!display) {
    if (last) return std::nullopt;
    return floor;
  }
  const QSizeF fitted = fitDesktopMinimumToDisplay(floor, display);
  if (!last) return fitted;
  // Compared with the last committed value, so rounding noise causes no new commit: from 960 to
  // 960.3 is skipped, from 960 to 960.5 is committed. One side changing enough is sufficient.
  if (std::abs(fitted.width() - last->width()) >= kMinimumStep ||
      std::abs(fitted.height() - last->height()) >= kMinimumStep) {
    return fitted;
  }
  return std::nullopt;
}

std::optional<QSizeF> plausibleFrameInset(const std::optional<QSizeF> &window, const std::optional<QSizeF> &view) {
  if (!window || !view) return std::nullopt;
  if (!std::isfinite(window->width()) || !std::isfinite(window->height()) || !usableExtent(view->width()) ||
      !usableExtent(view->height())) {
    return std::nullopt;
  }
  const qreal dw = window->width() - view->width();
  const qreal dh = window->height() - view->height();
  // A window of 976 × 679 around a 960 × 640 view gives 16 × 39. A negative or very large
  // difference means the two sizes do not describe the same moment or the same window, so it is
  // not used as a frame.
  if (dw < 0 || dh < 0 || dw > kMaxInsetWidth || dh > kMaxInsetHeight) return std::nullopt;
  return QSizeF(dw, dh);
}

// --- the sizing state ---

struct DesktopWindowSizer::State {
  std::shared_ptr<DesktopWindowManager> manager;
  DesktopScreenReader screen;
  bool applied = false;
  std::optional<QSizeF> lastMinimum;
  // Raised by each commit, so a commit that fails late can tell whether it is still the newest.
  quint64 commitGeneration = 0;
  int pendingHandOvers = 0;
  // The end of the newest hand-over; the next one starts after it.
  std::shared_ptr<OneShotWait> handOverTail;
  bool sizingReady = false;
  bool titleReady = false;
  std::optional<QSizeF> measuredInset;
  std::optional<qreal> measuredRatio;

  DesktopScreenMetrics read() {
    try {
      return screen ? screen() : DesktopScreenMetrics{};
    } catch (...) {
      return {};
    }
  }
};

namespace {

using SizerState = DesktopWindowSizer::State;

// The flag is set only after the initialisation succeeds, so a failed attempt is repeated by the
// next caller. The shared pointer is taken by value here and in the coroutines below, which keeps
// the state alive if the sizer is destroyed while one is suspended.
QCoro::Task<void> ensureSizingManager(std::shared_ptr<SizerState> s) {
  if (s->sizingReady) co_return;
  co_await s->manager->ensureInitialized();
  s->sizingReady = true;
}

QCoro::Task<std::optional<QSizeF>> readFrameInset(std::shared_ptr<SizerState> s) {
  try {
    const DesktopScreenMetrics metrics = s->read();
    // The frame is measured again only when the pixel ratio differs from the one it was measured
    // at. An unknown ratio never matches, so it leads to a new measurement.
    if (s->measuredInset && metrics.devicePixelRatio && s->measuredRatio &&
        *metrics.devicePixelRatio == *s->measuredRatio) {
      co_return s->measuredInset;
    }
    if (!metrics.view) co_return s->measuredInset;
    co_await ensureSizingManager(s);
    const QSizeF window = co_await s->manager->windowSize();
    const std::optional<QSizeF> inset = plausibleFrameInset(window, metrics.view);
    // An implausible reading leaves the earlier inset and its ratio untouched, so the next call
    // tries again.
    if (!inset) co_return s->measuredInset;
    s->measuredInset = inset;
    s->measuredRatio = metrics.devicePixelRatio;
    co_return inset;
  } catch (...) {
  }
  co_return s->measuredInset;
}

QCoro::Task<void> enqueueHandOver(std::shared_ptr<SizerState> s, QSizeF size) {
  // The tail is waited for only while a hand-over is unfinished. Reading the tail, replacing it
  // and counting up all happen before the first suspension, so three overlapping calls form the
  // chain 1, 2, 3 in call order.
  std::shared_ptr<OneShotWait> before = s->pendingHandOvers > 0 ? s->handOverTail : nullptr;
  auto mine = std::make_shared<OneShotWait>();
  s->handOverTail = mine;
  ++s->pendingHandOvers;
  if (before) {
    OneShotAwaiter previous{before};
    co_await previous;
  }
  std::exception_ptr failure;
  try {
    co_await ensureSizingManager(s);
    co_await s->manager->setMinimumSize(size);
  } catch (...) {
    // Held back rather than thrown at once, because the count and the wait below must be settled
    // first; otherwise the next hand-over would wait for ever.
    failure = std::current_exception();
  }
  --s->pendingHandOvers;
  // A failed hand-over never holds up the ones behind it.
  mine->finish(true);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> commitMinimum(std::shared_ptr<SizerState> s, QSizeF size) {
  const std::optional<QSizeF> previous = s->lastMinimum;
  const quint64 generation = ++s->commitGeneration;
  // Recorded before the hand-over finishes, so a refit that runs meanwhile compares with the size
  // on its way and does not commit it twice.
  s->lastMinimum = size;
  try {
    co_await enqueueHandOver(s, size);
  } catch (...) {
    // Refused: the earlier minimum stays in effect, unless a newer commit has replaced it since.
    if (s->commitGeneration == generation) s->lastMinimum = previous;
    throw;
  }
}

}  // namespace

DesktopWindowSizer::DesktopWindowSizer(std::shared_ptr<DesktopWindowManager> manager, DesktopScreenReader screen)
    : state_(std::make_shared<State>()) {
  state_->manager = std::move(manager);
  state_->screen = std::move(screen);
}

DesktopWindowSizer::~DesktopWindowSizer() = default;

const std::optional<QSizeF> &DesktopWindowSizer::lastMinimum() const { return state_->lastMinimum; }

const std::optional<QSizeF> &DesktopWindowSizer::measuredInset() const { return state_->measuredInset; }

QCoro::Task<void> DesktopWindowSizer::applyDesktopMinimumWindowSize() {
  std::shared_ptr<State> s = state_;
  try {
    // Set before the first suspension, so a display change during the first hand-over is already
    // refitted.
    s->applied = true;
    QSizeF floor = desktopFrameFloor(s->measuredInset);
    const std::optional<QSizeF> display = s->read().display;
    if (display) floor = fitDesktopMinimumToDisplay(floor, display);
    co_await commitMinimum(s, floor);
    const std::optional<QSizeF> inset = co_await readFrameInset(s);
    if (inset) {
      // The display is read again because it may have changed while the calls above were
      // suspended. With a 16 × 39 frame on a large display, the first commit of 960 × 640 is
      // followed by one of 976 × 679.
      const std::optional<QSizeF> next =
          nextDesktopMinimumForDisplay(s->lastMinimum, s->read().display, desktopFrameFloor(inset));
      if (next) co_await commitMinimum(s, *next);
    }
  } catch (...) {
  }
}

QCoro::Task<void> DesktopWindowSizer::refitDesktopMinimumWindowSize() {
  std::shared_ptr<State> s = state_;
  if (!s->applied) co_return;
  try {
    const QSizeF floor = desktopFrameFloor(co_await readFrameInset(s));
    const std::optional<QSizeF> next = nextDesktopMinimumForDisplay(s->lastMinimum, s->read().display, floor);
    if (next) co_await commitMinimum(s, *next);
  } catch (...) {
  }
}

QCoro::Task<void> DesktopWindowSizer::applyDesktopWindowTitle(QString title) {
  std::shared_ptr<State> s = state_;
  try {
    // Kept apart from the sizing flag, so a title can be set whether or not sizing has succeeded.
    if (!s->titleReady) {
      co_await s->manager->ensureInitialized();
      s->titleReady = true;
    }
    co_await s->manager->setTitle(title);
  } catch (...) {
  }
}

}  // namespace tavro
