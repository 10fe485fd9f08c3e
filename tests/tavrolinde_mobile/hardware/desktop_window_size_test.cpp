// The window's minimum size against a window manager that records, holds or refuses each hand-over, and
// a display the test sets.
#include "tavrolinde_mobile/src/hardware/desktop_window_size.h"
#include "tavrolinde_mobile/src/hardware/one_shot_wait.h"
#include "tavrolinde_mobile/src/widgets/desktop_window_qt.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"

#include <QMainWindow>
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace tavro {
namespace {

// Runs DesktopWindowSizer against a scripted window manager and a metrics struct that the tests
// change between calls. Applying sets the first minimum and measures the window's frame, and
// refitting later adapts that minimum to the current display. Each test then compares the sizes
// that were accepted with the minimum the sizer remembers. A refusal is an exception thrown out of
// the hand-over, and a held hand-over leaves its coroutine suspended so that another refit can
// start in between.
class ScriptedWindowManager final : public DesktopWindowManager {
 public:
  // 16 wider and 39 higher than the fixture's 960 x 640 content, so the default frame inset is
  // (16, 39).
  QSizeF outerSize{976, 679};
  bool refuseWindowSize = false;
  // Per hand-over in order: refuse it, and/or hold it until release().
  std::deque<bool> refusals;
  bool holdNext = false;
  // Holds accepted sizes only: a refused hand-over throws before it is appended.
  QList<QSizeF> handedOver;
  QList<QString> titles;
  int initialisations = 0;
  std::shared_ptr<OneShotWait> held;

  QCoro::Task<void> ensureInitialized() override {
    ++initialisations;
    co_return;
  }
  QCoro::Task<void> setMinimumSize(QSizeF size) override {
    // The verdict is taken from the queue before any waiting, so a held call keeps its own even
    // when a later call takes the next one. An empty queue accepts.
    const bool refuse = !refusals.empty() && refusals.front();
    if (!refusals.empty()) refusals.pop_front();
    // Reading the flag also clears it, so just this one hand-over waits and the next passes
    // straight through.
    if (std::exchange(holdNext, false)) {
      held = std::make_shared<OneShotWait>();
      OneShotAwaiter gate{held};
      co_await gate;
    }
    // Thrown after the gate, so a held refusal can arrive once a newer minimum has been committed.
    if (refuse) throw std::runtime_error("refused");
    handedOver.append(size);
  }
  QCoro::Task<QSizeF> windowSize() override {
    if (refuseWindowSize) throw std::runtime_error("no window");
    co_return outerSize;
  }
  QCoro::Task<void> setTitle(QString title) override {
    titles.append(title);
    co_return;
  }
  // Needs a hand-over that has already been held, because the pointer is null until then.
  void release() { held->finish(true); }
};

struct SizerFixture {
  // Declared before the sizer, which is constructed from it; members initialise in declaration
  // order.
  std::shared_ptr<ScriptedWindowManager> manager = std::make_shared<ScriptedWindowManager>();
  DesktopScreenMetrics metrics{QSizeF(1920, 1080), QSizeF(960, 640), 1.0};
  // The lambda reads the metrics at the time of each call, so assigning to them is how a test
  // changes the display. It captures this, so the fixture has to stay where it was built.
  DesktopWindowSizer sizer{manager, [this] { return metrics; }};
};

TEST(DesktopWindowSize, PureRules) {
  EXPECT_EQ(desktopFrameFloor(std::nullopt), QSizeF(960, 640));
  EXPECT_EQ(desktopFrameFloor(QSizeF(16, 39)), QSizeF(976, 679));
  // The minimum may take 90 % of the display's width and 85 % of its height: 1280 x 0.9 = 1152
  // leaves 960 alone, while 720 x 0.85 = 612 lowers the height.
  EXPECT_EQ(fitDesktopMinimumToDisplay(QSizeF(960, 640), QSizeF(1280, 720)), QSizeF(960, 612));
  EXPECT_EQ(fitDesktopMinimumToDisplay(QSizeF(960, 640), QSizeF(800, 600)), QSizeF(720, 510));
  // One unusable side voids the whole display: the height stays 640 although 720 alone would have
  // lowered it to 612.
  EXPECT_EQ(fitDesktopMinimumToDisplay(QSizeF(960, 640), QSizeF(0, 720)), QSizeF(960, 640));
  EXPECT_EQ(fitDesktopMinimumToDisplay(QSizeF(960, 640), QSizeF(qInf(), 720)), QSizeF(960, 640));
  EXPECT_EQ(nextDesktopMinimumForDisplay(std::nullopt, std::nullopt, QSizeF(960, 640)), QSizeF(960, 640));
  EXPECT_EQ(nextDesktopMinimumForDisplay(QSizeF(960, 640), std::nullopt, QSizeF(976, 679)), std::nullopt);
  // 0.4 px on both sides is below the half-pixel threshold; 0.5 px on a single side reaches it.
  EXPECT_EQ(nextDesktopMinimumForDisplay(QSizeF(976, 679), QSizeF(1920, 1080), QSizeF(976.4, 679.4)), std::nullopt);
  EXPECT_EQ(nextDesktopMinimumForDisplay(QSizeF(976, 679), QSizeF(1920, 1080), QSizeF(976.5, 679)), QSizeF(976.5, 679));
  EXPECT_EQ(plausibleFrameInset(QSizeF(976, 679), QSizeF(960, 640)), QSizeF(16, 39));
  EXPECT_EQ(plausibleFrameInset(QSizeF(1030, 679), QSizeF(960, 640)), std::nullopt);  // 70 wide
  EXPECT_EQ(plausibleFrameInset(QSizeF(960, 737), QSizeF(960, 640)), std::nullopt);   // 97 high
  EXPECT_EQ(plausibleFrameInset(QSizeF(950, 679), QSizeF(960, 640)), std::nullopt);
  // The largest inset still believed, 64 by 96. Beyond it, below zero, or with an empty content
  // size there is no inset.
  EXPECT_EQ(plausibleFrameInset(QSizeF(1024, 736), QSizeF(960, 640)), QSizeF(64, 96));
  EXPECT_EQ(plausibleFrameInset(QSizeF(976, 679), QSizeF(0, 640)), std::nullopt);
}

TEST(DesktopWindowSize, AFullHdDisplayWithAMeasuredFrameGivesTheFloorPlusTheFrame) {
  SizerFixture f;
  test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
  // The plain floor first, then restated with the frame once measured.
  EXPECT_EQ(f.manager->handedOver, (QList<QSizeF>{QSizeF(960, 640), QSizeF(976, 679)}));
  EXPECT_EQ(f.sizer.lastMinimum(), QSizeF(976, 679));
  EXPECT_EQ(f.manager->initialisations, 1);
}

TEST(DesktopWindowSize, ASmallDisplayHoldsTheMinimumDown) {
  SizerFixture f;
  f.metrics = {QSizeF(1280, 720), std::nullopt, 1.0};
  test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
  // A single hand-over, since without a content size there is no frame to measure and restate.
  EXPECT_EQ(f.manager->handedOver, QList<QSizeF>{QSizeF(960, 612)});
}

TEST(DesktopWindowSize, AnUnknownDisplayGivesThePlainFloorOnceAndThenNoChange) {
  SizerFixture f;
  // Empty metrics: no display and no content size.
  f.metrics = {};
  test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
  test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
  EXPECT_EQ(f.manager->handedOver, QList<QSizeF>{QSizeF(960, 640)});
}

TEST(DesktopWindowSize, AnImplausibleFrameLeavesTheFloorWithoutInset) {
  SizerFixture f;
  f.manager->outerSize = QSizeF(1030, 679);
  test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
  EXPECT_EQ(f.manager->handedOver, QList<QSizeF>{QSizeF(960, 640)});
  EXPECT_FALSE(f.sizer.measuredInset().has_value());
  // A window that cannot report its size counts the same.
  SizerFixture g;
  g.manager->refuseWindowSize = true;
  test::awaitTask(g.sizer.applyDesktopMinimumWindowSize());
  EXPECT_EQ(g.manager->handedOver, QList<QSizeF>{QSizeF(960, 640)});
}

TEST(DesktopWindowSize, RefitBeforeApplyDoesNothing) {
  SizerFixture f;
  // Without an earlier apply there is no minimum to adapt, so the refit must not set a first one.
  test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
  EXPECT_TRUE(f.manager->handedOver.isEmpty());
  EXPECT_FALSE(f.sizer.lastMinimum().has_value());
}

TEST(DesktopWindowSize, AnotherScalingRemeasuresTheFrameAndCommitsOnlyAMoveOfHalfAPixel) {
  SizerFixture f;
  test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
  // Same ratio: the stored inset is used, nothing changes.
  f.manager->outerSize = QSizeF(980, 690);
  test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
  // Had the frame been measured again, its inset of (20, 50) would have given a third hand-over of
  // 980 x 690.
  EXPECT_EQ(f.manager->handedOver.size(), 2);
  // 150 %: measured again; a frame 0.3 px larger is no change, one 12 px larger is.
  f.metrics = {QSizeF(1920, 1080), QSizeF(960, 640), 1.5};
  f.manager->outerSize = QSizeF(976.3, 679.3);
  test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
  EXPECT_EQ(f.manager->handedOver.size(), 2);
  // The ratio has to change again, or the new outer size would not be measured. The display allows
  // 1382.4 x 734.4, so it does not limit 988 x 691.
  f.metrics.devicePixelRatio = 1.25;
  f.metrics.display = QSizeF(1536, 864);
  f.manager->outerSize = QSizeF(988, 691);
  test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
  EXPECT_EQ(f.manager->handedOver.last(), QSizeF(988, 691));
  EXPECT_EQ(f.sizer.measuredInset(), QSizeF(28, 51));
}

TEST(DesktopWindowSize, ARefusedMinimumKeepsTheEarlierOneUnlessANewerCommitCame) {
  {
    SizerFixture f;
    test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
    // Set after the apply, so the refusal meets the refit and not the first two hand-overs.
    f.manager->refusals = {true};
    f.metrics.display = QSizeF(1280, 720);  // the height has to drop to 612
    test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
    EXPECT_EQ(f.sizer.lastMinimum(), QSizeF(976, 679)) << "the refused one is forgotten";
    // So the same change is tried again on the next refit.
    test::awaitTask(f.sizer.refitDesktopMinimumWindowSize());
    EXPECT_EQ(f.manager->handedOver.last(), QSizeF(976, 612));
  }
  {
    SizerFixture f;
    test::awaitTask(f.sizer.applyDesktopMinimumWindowSize());
    // The first refit's hand-over is held and then refused; a second refit commits meanwhile.
    f.manager->refusals = {true, false};
    f.manager->holdNext = true;
    f.metrics.display = QSizeF(1280, 720);
    // The task runs at once up to the held hand-over, so it has already read the 1280 x 720
    // display when the next line replaces it.
    QCoro::Task<void> first = f.sizer.refitDesktopMinimumWindowSize();
    f.metrics.display = QSizeF(1100, 700);
    QCoro::Task<void> second = f.sizer.refitDesktopMinimumWindowSize();
    // The newer minimum is remembered while the first hand-over is still held: 700 x 0.85 = 595,
    // and 1100 x 0.9 = 990 leaves the width at 976.
    EXPECT_EQ(f.sizer.lastMinimum(), QSizeF(976, 595));
    f.manager->release();
    test::awaitTask(std::move(first));
    test::awaitTask(std::move(second));
    // The hand-overs ran in commit order; the newer commit stands.
    EXPECT_EQ(f.manager->handedOver.last(), QSizeF(976, 595));
    // The late refusal must not bring back 976 x 679, the minimum from before the first refit.
    EXPECT_EQ(f.sizer.lastMinimum(), QSizeF(976, 595));
  }
}

TEST(DesktopWindowSize, TheTitleGoesToTheWindowManagerAndFailuresAreSwallowed) {
  SizerFixture f;
  test::awaitTask(f.sizer.applyDesktopWindowTitle(QStringLiteral("Tavrolinde")));
  test::awaitTask(f.sizer.applyDesktopWindowTitle(QStringLiteral("Brindexa")));
  EXPECT_EQ(f.manager->titles, (QList<QString>{QStringLiteral("Tavrolinde"), QStringLiteral("Brindexa")}));
  EXPECT_EQ(f.manager->initialisations, 1);

  // The Qt form on a window that is gone refuses, and nothing escapes.
  auto *window = new QMainWindow;
  DesktopWindowSizer qt(std::make_shared<QtDesktopWindowManager>(window), qtDesktopScreenReader(window));
  test::awaitTask(qt.applyDesktopWindowTitle(QStringLiteral("Tavrolinde")));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tavrolinde"));
  // The sizer and its screen reader outlive the window here, so both calls below run with the
  // window gone.
  delete window;
  test::awaitTask(qt.applyDesktopWindowTitle(QStringLiteral("gone")));
  test::awaitTask(qt.applyDesktopMinimumWindowSize());
  EXPECT_FALSE(qt.lastMinimum().has_value());
}

}  // namespace
}  // namespace tavro
