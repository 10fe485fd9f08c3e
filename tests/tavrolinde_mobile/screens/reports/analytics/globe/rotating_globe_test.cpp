// The turning globe on a fake frame clock: turning, easing, holding after touch, pausing, reduced motion,
// taps and drags by mouse and touch, zoom by a touchpad's pinch and by Ctrl and the wheel, reset, size, and the
// pixels it paints.
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe_p.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/fake_clock.h"

#include <QImage>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// Drives a real globe widget with synthetic input while a fake clock and fake timers decide when
// its frames fall, so turning and easing can be checked to exact numbers. GlobeRig builds the
// themed window and the globe, run() moves time on, and the tests read the angles, zoom, target
// and ticking state back from the widget. Selections and resets arrive through call-backs that the
// rig records. The fixture's squares have centres that are easy to work out: (90, 15), (67.5, 15)
// and (30, 86).
std::shared_ptr<const GlobeGeometry> fixture() {
  // Bangladesh stands in as a square around the starting centre (90, 15); India as one to its west.
  Result<GlobeGeometry, QString> parsed = parseGlobeGeometry(
      R"({"features":[{"id":"050","polys":[[[80,5,100,5,100,25,80,25]]]},{"id":"356","polys":[[[60,5,75,5,75,25,60,25]]]},
                      {"id":"643","polys":[[[20,84,40,84,40,88,20,88]]]}]})");
  return std::make_shared<GlobeGeometry>(std::move(parsed.value()));
}

// Owns all that one globe needs. The reduced-motion flag belongs to a process-wide instance, so a
// rig sets it before building its globe and the destructor puts it back to false for the next
// test.
struct GlobeRig {
  explicit GlobeRig(bool reducedMotion = false, QList<GlobeDatum> data = {{QStringLiteral("BD"), QStringLiteral("050"), 10}}) {
    AccessibilityFlags::instance().setReducedMotion(reducedMotion);
    window = std::make_unique<QWidget>();
    applyThemeTo(window.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    auto *column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    RotatingGlobe::Inputs inputs;
    inputs.geometry = fixture();
    inputs.data = data;
    inputs.maxValue = 10;
    // The call-backs hold this rig, so it has to outlive the globe.
    inputs.onSelect = [this](const QString &code) { selected << code; };
    inputs.onReset = [this] { ++resets; };
    inputs.semanticsLabel = QStringLiteral("Rotating globe");
    inputs.resetTooltip = QStringLiteral("Reset view");
    // The window is the globe's parent and deletes it, so the rig's own pointer is just a view of
    // it.
    globe = new RotatingGlobe(inputs, clock, timers, window.get());
    // The fixed size puts the middle of the disc at (170, 170), the point the presses and pixel
    // checks below are measured from.
    globe->setFixedSize(340, 340);
    column->addWidget(globe);
    window->show();
    // Lets the pending show and layout events run before a test looks at the globe or presses on
    // it.
    QCoreApplication::processEvents();
  }
  ~GlobeRig() {
    // Takes the globe down while all members still live. Left to the usual reverse order, selected
    // would be destroyed before the window whose globe can append to it.
    window.reset();
    AccessibilityFlags::instance().setReducedMotion(false);
  }
  // Frames of 16 ms for `duration`.
  void run(std::chrono::milliseconds duration) { timers.advance(duration); }

  test::FakeClock clock;
  // Built from clock, which must therefore be declared above it.
  test::FakeTimerFactory timers{clock};
  std::unique_ptr<QWidget> window;
  RotatingGlobe *globe = nullptr;
  QStringList selected;
  int resets = 0;
};

TEST(RotatingGlobe, TurnsFiveDegreesASecondAndClampsAStalledFrame) {
  GlobeRig rig;
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -90);
  EXPECT_DOUBLE_EQ(rig.globe->phi(), -15);
  ASSERT_TRUE(rig.globe->isTicking());
  rig.run(16ms);  // the first frame only marks the time
  const double before = rig.globe->lambda();
  // 63 frames of 16 ms.
  rig.run(1008ms);
  // −90 wraps into [0, 360): 270 plus 5° for the second.
  EXPECT_NEAR(rig.globe->lambda(), std::fmod(before + 360 + 5 * 1.008, 360), 1e-6);
  const double held = rig.globe->lambda();
  rig.clock.advance(2s);  // a stalled frame: two seconds before the next tick
  rig.run(16ms);
  // 2.016 s have passed since the last frame, which would be a leap of about 10°. The step counts
  // 64 ms at most, so the globe moves 0.32°.
  EXPECT_NEAR(rig.globe->lambda() - held, 5 * 0.064, 1e-9);
}

TEST(RotatingGlobe, EasesToASelectionThenTurnsOn) {
  GlobeRig rig(false, {{QStringLiteral("IN"), QStringLiteral("356"), 4}, {QStringLiteral("RU"), QStringLiteral("643"), 1}});
  rig.run(16ms);
  rig.globe->setInputs({{QStringLiteral("IN"), QStringLiteral("356"), 4}, {QStringLiteral("RU"), QStringLiteral("643"), 1}}, 4, QStringLiteral("IN"));
  ASSERT_TRUE(rig.globe->target());
  // The target is the rotation that brings the square's centre to the middle, so both of its
  // coordinates are negated: (67.5, 15) gives (-67.5, -15).
  EXPECT_NEAR(rig.globe->target()->x(), -67.5, 1e-6);
  EXPECT_NEAR(rig.globe->target()->y(), -15, 1e-6);
  // Measured the short way round, because the globe's angle may have been wrapped: 270 and -67.5
  // are 22.5° apart, not 337.5°.
  const double startGap = std::abs(shortestAngle(rig.globe->lambda(), -67.5));
  rig.run(304ms);
  EXPECT_LT(std::abs(shortestAngle(rig.globe->lambda(), -67.5)), startGap * 0.1) << "most of the way within 0.3 s";
  rig.run(1s);
  // The target is dropped on arrival, which is what lets the globe's own turning take over again.
  EXPECT_FALSE(rig.globe->target());
  const double arrived = rig.globe->lambda();
  rig.run(160ms);
  EXPECT_NE(rig.globe->lambda(), arrived) << "turns on by itself after arriving";
  // A country above 80° tilts only to 80; clearing the selection does not turn the globe.
  rig.globe->setInputs({{QStringLiteral("RU"), QStringLiteral("643"), 1}}, 1, QStringLiteral("RU"));
  ASSERT_TRUE(rig.globe->target());
  // The square's centre is at 86° north, which would ask for -86.
  EXPECT_DOUBLE_EQ(rig.globe->target()->y(), -80);
  rig.run(2s);
  EXPECT_DOUBLE_EQ(rig.globe->phi(), -80);
  rig.globe->setInputs({{QStringLiteral("RU"), QStringLiteral("643"), 1}}, 1, std::nullopt);
  EXPECT_FALSE(rig.globe->target());
}

TEST(RotatingGlobe, HoldsStillForThreeAndAHalfSecondsAfterTheLastTouch) {
  GlobeRig rig;
  rig.run(16ms);
  QTest::mousePress(rig.globe, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(rig.globe, Qt::LeftButton, {}, QPoint(100, 100));
  rig.run(32ms);
  EXPECT_FALSE(rig.globe->isTicking());
  const double still = rig.globe->lambda();
  // About 3.03 s after the release, still inside the wait.
  rig.run(3000ms);
  QTest::mousePress(rig.globe, Qt::LeftButton, {}, QPoint(100, 100));  // a new touch restarts the wait
  QTest::mouseRelease(rig.globe, Qt::LeftButton, {}, QPoint(100, 100));
  // Over 6 s after the first touch but 3 s after the second. The globe would be turning by now if
  // the wait ran from the first one.
  rig.run(3000ms);
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), still);
  // 3.6 s since the second touch, just past the wait.
  rig.run(600ms);
  EXPECT_TRUE(rig.globe->isTicking());
  // Time for real movement, since a first frame after a stop may do no more than mark the time.
  rig.run(500ms);
  EXPECT_NE(rig.globe->lambda(), still);
}

TEST(RotatingGlobe, PausesWhileTheApplicationIsNotActive) {
  GlobeRig rig;
  // Hands the state to the globe directly, so the test does not depend on the real window having
  // focus.
  rig.globe->setApplicationState(Qt::ApplicationInactive);
  EXPECT_FALSE(rig.globe->isTicking());
  const double still = rig.globe->lambda();
  rig.run(1s);
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), still);
  rig.globe->setApplicationState(Qt::ApplicationActive);
  // Ticking resumes at once; a pause of this kind leaves no wait behind, unlike a touch.
  EXPECT_TRUE(rig.globe->isTicking());
}

TEST(RotatingGlobe, UnderReducedMotionItNeverTurnsByItselfAndJumpsToASelection) {
  GlobeRig rig(true, {{QStringLiteral("IN"), QStringLiteral("356"), 4}});
  EXPECT_FALSE(rig.globe->isTicking());
  rig.run(1s);
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -90);
  rig.globe->setInputs({{QStringLiteral("IN"), QStringLiteral("356"), 4}}, 4, QStringLiteral("IN"));
  // Read straight after setInputs() with no frame run in between, so the view was set in one step
  // and not eased.
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -67.5);
  EXPECT_DOUBLE_EQ(rig.globe->phi(), -15);
  EXPECT_FALSE(rig.globe->isTicking());
}

// A press and release select when the pointer moved less than 10 px and a country with data lies
// under it; from 10 px on the movement is a drag. The 10 px case ends on the same square, so
// distance alone decides it.
TEST(RotatingGlobe, TapsSelectAndDragsTurn) {
  GlobeRig rig(false, {{QStringLiteral("BD"), QStringLiteral("050"), 10}});
  const QPoint centre(170, 170);
  const struct {
    const char *name;
    QPoint from, to;
    bool selects;
  } cases[] = {
      {"a still press on a data country", centre, centre, true},
      {"9 px is still a tap", centre, centre + QPoint(9, 0), true},
      {"10 px is a drag", centre, centre + QPoint(10, 0), false},
      {"the sea", QPoint(170, 30), QPoint(170, 30), false},
      {"outside the disc", QPoint(3, 3), QPoint(3, 3), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A drag in an earlier case leaves the globe turned, and the screen points mean the same
    // places only from the starting view.
    rig.globe->resetView();
    rig.selected.clear();
    QTest::mousePress(rig.globe, Qt::LeftButton, {}, c.from);
    QTest::mouseMove(rig.globe, c.to);
    QTest::mouseRelease(rig.globe, Qt::LeftButton, {}, c.to);
    EXPECT_EQ(rig.selected, c.selects ? QStringList{QStringLiteral("BD")} : QStringList{});
  }
  // A country not in the data is never hit.
  rig.globe->resetView();
  // The hit test answers with the numeric id of the outline, while onSelect is given the
  // two-letter code from the data.
  EXPECT_EQ(rig.globe->hitTest(QPointF(170, 170)), QStringLiteral("050"));
  rig.globe->setInputs({}, 0, std::nullopt);
  // The outline is still there; without data for it, it can't be hit.
  EXPECT_EQ(rig.globe->hitTest(QPointF(170, 170)), std::nullopt);

  rig.globe->resetView();
  QTest::mousePress(rig.globe, Qt::LeftButton, {}, centre);
  QTest::mouseMove(rig.globe, centre + QPoint(100, 0));
  // A drag turns 0.4° a pixel at zoom 1, so 100 px give 40°.
  EXPECT_NEAR(rig.globe->lambda(), -90 + 40, 1e-9);
  QTest::mouseMove(rig.globe, centre + QPoint(100, 400));
  // 400 px at that rate would be 160° of tilt, far past the limit of 80° either way.
  EXPECT_DOUBLE_EQ(rig.globe->phi(), -80);
  QTest::mouseRelease(rig.globe, Qt::LeftButton, {}, centre + QPoint(100, 400));
}

TEST(RotatingGlobe, TouchTapsDragsAndPinches) {
  GlobeRig rig;
  std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
  // A two-finger tap: both fingers down and up where they were.
  QTest::touchEvent(rig.globe, screen.get()).press(0, QPoint(160, 170)).press(1, QPoint(180, 170));
  // Points chained in one statement are sent together as one touch event when it ends, so both
  // fingers lift at once and the tap selects once, at the middle between them, (170, 170).
  QTest::touchEvent(rig.globe, screen.get()).release(0, QPoint(160, 170)).release(1, QPoint(180, 170));
  EXPECT_EQ(rig.selected, QStringList{QStringLiteral("BD")});
  // A pinch apart zooms up to its cap; its focal point moved 20, so it is no tap.
  QTest::touchEvent(rig.globe, screen.get()).press(0, QPoint(150, 170)).press(1, QPoint(190, 170));
  QTest::touchEvent(rig.globe, screen.get()).move(0, QPoint(70, 190)).move(1, QPoint(270, 190));
  // The fingers go from 40 px apart to 200 px, five times as far, and the zoom stops at 2.2.
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 2.2);
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -90) << "two fingers zoom, they do not turn";
  QTest::touchEvent(rig.globe, screen.get()).release(0, QPoint(70, 190)).release(1, QPoint(270, 190));
  // Still the one selection from the tap before.
  EXPECT_EQ(rig.selected.size(), 1);
  // A touchpad's pinch zooms within the bounds too.
  QNativeGestureEvent shrink(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(170, 170), QPointF(170, 170),
                             QPointF(170, 170), -0.9, QPointF());
  QCoreApplication::sendEvent(rig.globe, &shrink);
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 0.8);
}

// A mouse has no pinch: Ctrl and the wheel zoom instead (a Windows touchpad sends its pinch so), while a plain
// wheel is left for the page to scroll.
TEST(RotatingGlobe, CtrlAndTheWheelZoomWithinBoundsAndAPlainWheelScrollsOn) {
  GlobeRig rig;
  // Sends one wheel step and tells whether the globe took it. An event that is not accepted goes
  // on to the parent widget, which is how a page gets to scroll.
  const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(170, 170), rig.globe->mapToGlobal(QPointF(170, 170)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(rig.globe, &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(wheel(120, Qt::NoModifier)) << "a plain wheel belongs to the page";
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 1);
  EXPECT_FALSE(rig.globe->isFrozen());
  EXPECT_TRUE(wheel(120, Qt::ControlModifier));
  // 120 is one notch of a common wheel and zooms by a tenth.
  EXPECT_NEAR(rig.globe->zoom(), 1.1, 1e-9);
  EXPECT_TRUE(rig.globe->isFrozen()) << "zooming holds the turning, as a touch does";
  // Many more notches than either bound needs, so a zoom that crept past its limit would show.
  for (int i = 0; i < 20; ++i) wheel(120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 2.2);
  for (int i = 0; i < 40; ++i) wheel(-120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 0.8);
  // No frame has run in this test, so a change in the angle could come only from the wheel.
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -90) << "the wheel zooms, it does not turn";
}

TEST(RotatingGlobe, ResetRestoresTheStartingViewAndTells) {
  GlobeRig rig;
  QTest::mousePress(rig.globe, Qt::LeftButton, {}, QPoint(170, 170));
  QTest::mouseMove(rig.globe, QPoint(250, 250));
  QTest::mouseRelease(rig.globe, Qt::LeftButton, {}, QPoint(250, 250));
  rig.run(32ms);
  EXPECT_FALSE(rig.globe->isTicking());
  QTest::mouseClick(static_cast<QWidget *>(rig.globe->resetButton()), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(rig.globe->lambda(), -90);
  EXPECT_DOUBLE_EQ(rig.globe->phi(), -15);
  EXPECT_DOUBLE_EQ(rig.globe->zoom(), 1);
  // Reset also ends the hold that the drag began, so the globe turns again at once and not after
  // three and a half seconds.
  EXPECT_TRUE(rig.globe->isTicking());
  EXPECT_EQ(rig.resets, 1);
  EXPECT_TRUE(rig.selected.isEmpty()) << "a press on the button does not reach the globe";
  EXPECT_EQ(rig.globe->resetButton()->toolTip(), QStringLiteral("Reset view"));
}

TEST(RotatingGlobe, SizeShadesDotsAndPixels) {
  // Both scales start above nothing: a country with value 0 still gets a faint shade and a small
  // dot. The largest value reaches 0.9 and 5 px.
  EXPECT_EQ(RotatingGlobe::shadeOpacity(0, 10), 0.25);
  EXPECT_EQ(RotatingGlobe::dotRadius(0, 10), 1.5);
  EXPECT_DOUBLE_EQ(RotatingGlobe::shadeOpacity(10, 10), 0.9);
  EXPECT_DOUBLE_EQ(RotatingGlobe::dotRadius(10, 10), 5);
  // With a largest value of 0 there is no share to work out, so the lowest shade is used instead
  // of dividing by zero.
  EXPECT_EQ(RotatingGlobe::shadeOpacity(5, 0), 0.25);
  {
    test::FakeClock clock;
    test::FakeTimerFactory timers(clock);
    // No parent, no geometry and no data: the preferred size must not depend on them.
    RotatingGlobe loose(RotatingGlobe::Inputs{}, clock, timers);
    loose.adjustSize();
    EXPECT_EQ(loose.size(), QSize(280, 280));
  }
  // Reduced motion keeps the globe at its starting view, so the pixels read below are at known
  // places.
  GlobeRig rig(true);
  QImage image(340, 340, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Draws the widget without its window's background, otherwise the corner pixel would not stay
  // transparent.
  rig.globe->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const ViraroziColors &colors = ViraroziColors::of(rig.globe);
  // Outside the disc nothing is painted; the sea far from land shows the sphere's colour; the data country
  // at the centre is land shaded by the marker; its dot sits on its point.
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
  const QColor sea = image.pixelColor(170, 20);
  // A wide tolerance, because the sea's painted colour need not equal the token exactly.
  EXPECT_NEAR(sea.red(), colors.get(ColorToken::globeSphere).red(), 30);
  EXPECT_NEAR(sea.blue(), colors.get(ColorToken::globeSphere).blue(), 30);
  // Off the centre by 20 px each way: still inside the square but clear of the dot, whose radius
  // is 5 px at most.
  const QColor shaded = image.pixelColor(190, 150);
  EXPECT_NE(shaded, sea);
  EXPECT_NE(shaded.rgb(), colors.get(ColorToken::globeLand).rgb()) << "shaded over the land colour";
}

}  // namespace
}  // namespace tavro
