// The desktop window's minimum size and title. The minimum is the layout's content floor (960 × 640
// logical pixels) plus the frame the system draws around the content, but never more than 90 % of the
// display's width and 85 % of its height; it is corrected whenever the display or its scaling changes.
// Hand-overs to the window manager run in commit order; the last one committed wins. The window itself is
// a widget: its window manager, screen reader and display follower are in widgets/desktop_window_qt.h.
#pragma once

#include <QSizeF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

struct OneShotWait;

inline constexpr QSizeF kDesktopContentFloor{960, 640};

// No inset: the content floor; else the floor plus the inset.
QSizeF desktopFrameFloor(const std::optional<QSizeF> &inset);
// The minimum held to 90 % of the display's width and 85 % of its height; unchanged for a display of no
// usable size.
QSizeF fitDesktopMinimumToDisplay(const QSizeF &minimum, const std::optional<QSizeF> &display);
// The minimum to commit, or none when nothing changes (less than half a pixel either way, or an unknown
// display once a minimum was committed).
std::optional<QSizeF> nextDesktopMinimumForDisplay(const std::optional<QSizeF> &last,
                                                   const std::optional<QSizeF> &display, const QSizeF &floor);
// The frame around the view when it is plausible (0..64 wide, 0..96 high), else none.
std::optional<QSizeF> plausibleFrameInset(const std::optional<QSizeF> &window, const std::optional<QSizeF> &view);

// The four calls of the window manager. A refusal is an exception.
class DesktopWindowManager {
 public:
  virtual ~DesktopWindowManager() = default;
  virtual QCoro::Task<void> ensureInitialized() = 0;
  virtual QCoro::Task<void> setMinimumSize(QSizeF size) = 0;
  // The window's outer size, frame included.
  virtual QCoro::Task<QSizeF> windowSize() = 0;
  virtual QCoro::Task<void> setTitle(QString title) = 0;
};

// What the window's display shows, in logical pixels; each part none when it cannot be read.
struct DesktopScreenMetrics {
  std::optional<QSizeF> display;
  std::optional<QSizeF> view;
  std::optional<qreal> devicePixelRatio;
};
using DesktopScreenReader = std::function<DesktopScreenMetrics()>;
// The window's sizing state. The root view keeps one for its window and calls
// applyDesktopMinimumWindowSize once, refitDesktopMinimumWindowSize on every change of the display, and
// applyDesktopWindowTitle whenever the title changes. None of them fails.
class DesktopWindowSizer {
 public:
  DesktopWindowSizer(std::shared_ptr<DesktopWindowManager> manager, DesktopScreenReader screen);
  ~DesktopWindowSizer();

  QCoro::Task<void> applyDesktopMinimumWindowSize();
  QCoro::Task<void> refitDesktopMinimumWindowSize();
  QCoro::Task<void> applyDesktopWindowTitle(QString title);

  const std::optional<QSizeF> &lastMinimum() const;
  const std::optional<QSizeF> &measuredInset() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tavro
