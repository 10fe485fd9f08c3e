/*
 * Checks a figure card that lifts under the pointer, the shimmering placeholders shown in its
 * stead, and a small group of painted bars. Widgets are mostly put on a TokenPage, whose colour
 * map gives the expected colours, and are judged by geometry, fonts, accessibility data or grabbed
 * pixels. Reduced motion is one flag shared by the whole process, so the tests that depend on it
 * set it through a scope object before they build a widget. Where nothing is shown, layouts are
 * activated by hand before positions are read.
 */
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// Skeleton has no meta-object of its own: find it by type.
QList<Skeleton *> skeletonsIn(QWidget *parent) {
  QList<Skeleton *> found;
  // The cast keeps the skeletons and drops other widgets as null. Siblings come back in the order
  // they were added to their parent, which the tests that number the bars rely on.
  for (QWidget *w : parent->findChildren<QWidget *>()) {
    if (auto *s = dynamic_cast<Skeleton *>(w)) found << s;
  }
  return found;
}

// Reduced motion for the length of one test.
class ReducedMotionScope {
 public:
  explicit ReducedMotionScope(bool on) { AccessibilityFlags::instance().setReducedMotion(on); }
  // A destructor does this so that a failed ASSERT, which returns from the test at once, cannot
  // leave the flag set for the next one. It ends with motion on whatever the constructor was
  // given, so an inner scope would cut short an outer one.
  ~ReducedMotionScope() { AccessibilityFlags::instance().setReducedMotion(false); }
};

// Sends the enter or leave event straight to the card, so no real pointer is needed. sendEvent
// returns after the card has handled it, and the caller can check the result on the next line.
void hoverKpiCard(QWidget *card, bool inside) {
  if (inside) {
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(card, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
  }
}

// The plain setup has no action, trend or spoken label, so a test adds just the part it is about.
KpiCard::Setup salesToday() {
  KpiCard::Setup setup;
  setup.label = QStringLiteral("Sales today");
  setup.value = QStringLiteral("1,200");
  setup.caption = QStringLiteral("12 transactions");
  setup.icon = QStringLiteral("cash-stack");
  return setup;
}

TEST(KpiCardTest, HoverLiftsAtOnceUnderReducedMotion) {
  // Declared before the page: locals are destroyed in reverse order, so the flag changes back
  // after the page object has gone.
  ReducedMotionScope reduced(true);
  TokenPage tokens;
  KpiCard::Setup setup = salesToday();
  // An empty action is enough, as having one at all is what makes the card lift.
  setup.action = [] {};
  auto *card = new KpiCard(setup, tokens.page());
  card->resize(card->sizeHint());
  const QRect resting = card->surfaceRect();
  hoverKpiCard(card, true);
  EXPECT_TRUE(card->isLifted());
  EXPECT_EQ(card->liftProgress(), 1.0);  // no animation to wait for
  // The surface moves inside the widget, whose own size stays as it was; up means a smaller y,
  // hence the minus sign.
  EXPECT_EQ(card->surfaceRect(), resting.translated(0, -KpiCard::kLift));
  EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("kpi-card-surface"))->geometry(), card->surfaceRect());
  hoverKpiCard(card, false);
  EXPECT_EQ(card->liftProgress(), 0.0);
  EXPECT_EQ(card->surfaceRect(), resting);
}

TEST(KpiCardTest, LiftAnimatesWithMotionOn) {
  ReducedMotionScope reduced(false);
  TokenPage tokens;
  KpiCard::Setup setup = salesToday();
  setup.action = [] {};
  auto *card = new KpiCard(setup, tokens.page());
  card->resize(card->sizeHint());
  hoverKpiCard(card, true);
  // No events have run since the enter event, so the animation cannot have reached its end yet.
  EXPECT_LT(card->liftProgress(), 1.0);
  EXPECT_TRUE(test::processEventsUntil([&] { return card->liftProgress() == 1.0; }));
}

TEST(KpiCardTest, WithoutActionTheCardIsInert) {
  ReducedMotionScope reduced(true);
  TokenPage tokens;
  auto *card = new KpiCard(salesToday(), tokens.page());
  card->resize(card->sizeHint());
  hoverKpiCard(card, true);
  // The pointer is still tracked on a card without an action; the lift is what depends on the
  // action.
  EXPECT_TRUE(card->isHovered());
  EXPECT_FALSE(card->isLifted());
  EXPECT_EQ(card->liftProgress(), 0.0);
  QAccessibleInterface *inert = QAccessible::queryAccessibleInterface(card);
  ASSERT_NE(inert, nullptr);
  EXPECT_NE(inert->role(), QAccessible::Button);

  int taps = 0;
  KpiCard::Setup tappable = salesToday();
  tappable.action = [&taps] { ++taps; };
  auto *button = new KpiCard(tappable, tokens.page());
  button->resize(button->sizeHint());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
  // Aimed at the surface rather than at the widget, because the widget also takes in the margins
  // around it.
  QTest::mouseClick(button, Qt::LeftButton, {}, button->surfaceRect().center());
  EXPECT_EQ(taps, 1);
  QTest::mouseClick(card, Qt::LeftButton, {}, card->surfaceRect().center());  // nothing to run
}

TEST(KpiCardTest, SpokenDescriptionJoinsLabelValueAndCaption) {
  TokenPage tokens;
  auto *card = new KpiCard(salesToday(), tokens.page());
  EXPECT_EQ(card->spokenDescription(), QStringLiteral("Sales today, 1,200, 12 transactions"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name), card->spokenDescription());
  KpiCard::Setup named = salesToday();
  named.semanticLabel = QStringLiteral("Today's sales are 1,200 taka");
  // The spoken label replaces the joined text as a whole instead of being added to it.
  EXPECT_EQ(KpiCard(named).spokenDescription(), *named.semanticLabel);
  KpiCard::Setup bare = salesToday();
  bare.caption.reset();
  // A missing caption takes its separator with it, so nothing follows the value.
  EXPECT_EQ(KpiCard(bare).spokenDescription(), QStringLiteral("Sales today, 1,200"));
}

TEST(KpiCardTest, TrendChipNeedsBothTrendAndLabel) {
  TokenPage tokens;
  KpiCard::Setup onlyTrend = salesToday();
  onlyTrend.trend = KpiTrend::up;
  // Setup alone decides whether a chip exists, so a card without a parent or a page will do here.
  EXPECT_EQ(KpiCard(onlyTrend).trendChip(), nullptr);
  KpiCard::Setup onlyLabel = salesToday();
  onlyLabel.trendLabel = QStringLiteral("+12%");
  EXPECT_EQ(KpiCard(onlyLabel).trendChip(), nullptr);

  struct Case {
    KpiTrend trend;
    ColorToken text;
    ColorToken pill;
  };
  for (const Case &c : {Case{KpiTrend::up, ColorToken::success, ColorToken::successSubtle},
                        Case{KpiTrend::down, ColorToken::danger, ColorToken::dangerSubtle},
                        Case{KpiTrend::flat, ColorToken::fgMuted, ColorToken::surfaceSunken}}) {
    KpiCard::Setup both = salesToday();
    both.trend = c.trend;
    both.trendLabel = QStringLiteral("+12%");
    auto *card = new KpiCard(both, tokens.page());
    ASSERT_NE(card->trendChip(), nullptr);
    EXPECT_EQ(card->trendChip()->look().foreground, c.text);
    EXPECT_EQ(card->trendChip()->look().background, c.pill);
    EXPECT_EQ(card->trendChip()->text(), QStringLiteral("+12%"));
  }
}

TEST(KpiCardTest, ToneTileColours) {
  EXPECT_EQ(kpiToneTileColor(ColorToken::accent), ColorToken::accentSubtle);
  EXPECT_EQ(kpiToneTileColor(ColorToken::danger), ColorToken::dangerSubtle);
  EXPECT_EQ(kpiToneTileColor(ColorToken::warning), ColorToken::warningSubtle);
  EXPECT_EQ(kpiToneTileColor(ColorToken::success), ColorToken::successSubtle);
  EXPECT_EQ(kpiToneTileColor(ColorToken::info), ColorToken::infoSubtle);
  // The plain text colour has no subtle partner, so its tile falls back to the sunken surface.
  EXPECT_EQ(kpiToneTileColor(ColorToken::fg), ColorToken::surfaceSunken);

  // Without a tone the tile is the accent tint, painted from the map.
  TokenPage tokens;
  auto *card = new KpiCard(salesToday(), tokens.page());
  EXPECT_EQ(card->toneToken(), ColorToken::accent);
  auto *tile = card->findChild<QWidget *>(QStringLiteral("kpi-card-icon-tile"));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(controls_test::grabImage(tile).pixelColor(2, 14), tokens.color(ColorToken::accentSubtle));
}

TEST(KpiCardTest, CardIsAtLeast124Tall) {
  TokenPage tokens;
  KpiCard::Setup setup = salesToday();
  // Without the caption the content is shorter, which leaves it to the minimum height to hold the
  // card up.
  setup.caption.reset();
  auto *card = new KpiCard(setup, tokens.page());
  card->resize(card->sizeHint());
  EXPECT_GE(card->surfaceRect().height(), KpiCard::kMinHeight);
}

// A figure wider than a narrow card is set smaller so it shows whole; given the room again it takes its own
// size back, and a figure that fits is never touched.
TEST(KpiCardTest, AFigureWiderThanTheCardIsSetSmallerRatherThanCut) {
  TokenPage tokens;
  KpiCard::Setup setup = salesToday();
  setup.value = QStringLiteral("Tk 999,999,999.99");
  auto *card = new KpiCard(setup, tokens.page());
  auto *value = card->findChild<QLabel *>(QStringLiteral("kpi-card-value"));
  ASSERT_NE(value, nullptr);
  tokens.page()->show();  // a shown card is told of its resizes at once
  const QMargins room = card->contentsMargins();
  // The margins are added so that the surface itself, not the widget, comes out 600 wide.
  card->resize(room.left() + room.right() + 600, card->sizeHint().height());
  const QFont full = value->font();
  const auto shownWidth = [&] { return QFontMetrics(value->font()).horizontalAdvance(value->text()); };
  // Must hold before going on: if the figure did not fit here, the font kept above would already
  // be a reduced one and the last comparison would mean nothing.
  ASSERT_LE(shownWidth(), card->surfaceRect().width() - 2 * KpiCard::kPadding) << "fits at 600";

  card->resize(room.left() + room.right() + 220, card->sizeHint().height());
  EXPECT_LT(value->font().pixelSize(), full.pixelSize());
  EXPECT_LE(shownWidth(), card->surfaceRect().width() - 2 * KpiCard::kPadding);

  card->resize(room.left() + room.right() + 600, card->sizeHint().height());
  // The whole font is compared, so the card has to return to the font it started with; scaling up
  // the reduced one could leave a rounding difference.
  EXPECT_EQ(value->font(), full);
}

// A name too long even at half size ends in an ellipsis inside the card, and shows whole again given the room.
TEST(KpiCardTest, ANameTooLongAtHalfSizeEndsInAnEllipsis) {
  TokenPage tokens;
  KpiCard::Setup setup = salesToday();
  setup.value = QStringLiteral("Napa Extra 500 mg Tablet — Family Pack of Thirty Strips, Dhaka Depot");
  auto *card = new KpiCard(setup, tokens.page());
  auto *value = card->findChild<QLabel *>(QStringLiteral("kpi-card-value"));
  ASSERT_NE(value, nullptr);
  tokens.page()->show();
  const QMargins margins = card->contentsMargins();
  const auto room = [&] { return card->surfaceRect().width() - 2 * KpiCard::kPadding; };
  card->resize(margins.left() + margins.right() + 260, card->sizeHint().height());
  EXPECT_TRUE(value->text().endsWith(QChar(0x2026))) << value->text().toStdString();
  // Taking off the last character removes the ellipsis, and what is left must be an unchanged
  // beginning of the name: "Napa Extra…" gives "Napa Extra".
  EXPECT_TRUE(setup.value.startsWith(value->text().chopped(1)));
  EXPECT_LE(QFontMetrics(value->font()).horizontalAdvance(value->text()), room());

  card->resize(margins.left() + margins.right() + 2400, card->sizeHint().height());
  // The label held the shortened text until now, so the card must keep the full value elsewhere to
  // restore it.
  EXPECT_EQ(value->text(), setup.value);
}

TEST(SkeletonTest, LinesStackBarsWithGapsBetweenOnly) {
  TokenPage tokens;
  struct Case {
    int count, gap, height, expectedTotal;
  };
  // A column of n bars has n - 1 gaps: six bars of 18 with gaps of 8 make 108 + 40 = 148. No bars
  // must give 0, not a negative gap.
  for (const Case &c : {Case{1, 8, 14, 14}, Case{6, 8, 18, 6 * 18 + 5 * 8}, Case{0, 8, 14, 0}}) {
    QWidget *column = Skeleton::lines(c.count, c.gap, c.height, tokens.page());
    column->resize(300, column->sizeHint().height());
    // The page is not shown, so the layout is made to place the bars now instead of waiting for an
    // event.
    column->layout()->activate();
    const QList<Skeleton *> bars = skeletonsIn(column);
    ASSERT_EQ(bars.size(), c.count);
    EXPECT_EQ(column->sizeHint().height(), c.expectedTotal);
    for (int i = 0; i < bars.size(); ++i) {
      // A bar starts one height and one gap below the last: in the six-bar case the bar with index
      // 2 is at 2 * 26 = 52.
      EXPECT_EQ(bars[i]->geometry(), QRect(0, i * (c.height + c.gap), 300, c.height)) << c.count << " bar " << i;
      EXPECT_EQ(bars[i]->radius(), 8);
    }
  }
}

TEST(SkeletonTest, ShimmerBlendsSunkenTowardsSubtleBorder) {
  ReducedMotionScope reduced(false);
  TokenPage tokens;
  auto *block = new Skeleton(120, 28, 8, tokens.page());
  tokens.page()->show();
  EXPECT_TRUE(block->isAnimating());
  EXPECT_EQ(block->size(), QSize(120, 28));
  // At zero the fill equals the starting colour and would prove nothing about the blend, so wait
  // until it has visibly moved.
  ASSERT_TRUE(test::processEventsUntil([&] { return block->shimmer() > 0.05; }));
  const QColor from = tokens.color(ColorToken::surfaceSunken);
  const QColor to = tokens.color(ColorToken::borderSubtle);
  const qreal t = block->shimmer();
  // Read directly after the shimmer value, with no events in between, so both belong to the same
  // moment of the animation.
  const QColor fill = block->fillColor();
  // A channel going from 240 to 220 would stand at 235 when t is 0.25; the tolerance of 1 covers
  // rounding to whole channel values.
  EXPECT_NEAR(fill.red(), from.red() + (to.red() - from.red()) * t, 1.0);
  EXPECT_NEAR(fill.blue(), from.blue() + (to.blue() - from.blue()) * t, 1.0);
  tokens.page()->hide();
  EXPECT_FALSE(block->isAnimating());
}

TEST(SkeletonTest, StandsStillInSunkenUnderReducedMotion) {
  ReducedMotionScope reduced(true);
  TokenPage tokens(Brightness::dark);
  auto *block = new Skeleton(std::nullopt, 14, 8, tokens.page());
  tokens.page()->show();
  EXPECT_FALSE(block->isAnimating());
  EXPECT_EQ(block->fillColor(), tokens.color(ColorToken::surfaceSunken));
  // Turning reduced motion off while shown starts the shimmer.
  AccessibilityFlags::instance().setReducedMotion(false);
  // No events run between the switch and this check, so a shown block has to react to the flag's
  // change directly.
  EXPECT_TRUE(block->isAnimating());
}

TEST(SkeletonTest, KpiCardPlaceholderHoldsThreeBarsInItsOutline) {
  TokenPage tokens;
  auto *placeholder = new KpiCardSkeleton(tokens.page());
  // The height comes from the size hint, as expanding to 0 leaves it alone, while the width is
  // raised to at least 300.
  placeholder->resize(placeholder->sizeHint().expandedTo(QSize(300, 0)));
  placeholder->layout()->activate();
  const QList<Skeleton *> bars = skeletonsIn(placeholder);
  ASSERT_EQ(bars.size(), 3);
  const QRect card = placeholder->surfaceRect();
  EXPECT_EQ(bars[0]->geometry().topLeft(), card.topLeft() + QPoint(16, 16));
  EXPECT_EQ(bars[0]->size(), QSize(80, 12));
  // QRect::bottom() is the last row inside, so 1 is added before the gap: the first bar covers
  // rows 16 to 27 of the card and the second starts at 40. It ends at 67, which puts the third at
  // 76.
  EXPECT_EQ(bars[1]->geometry().top(), bars[0]->geometry().bottom() + 1 + 12);
  EXPECT_EQ(bars[1]->size(), QSize(120, 28));
  EXPECT_EQ(bars[2]->geometry().top(), bars[1]->geometry().bottom() + 1 + 8);
  EXPECT_EQ(bars[2]->size(), QSize(90, 12));
}

TEST(MiniBarsTest, FiveBottomAlignedBarsPerVariant) {
  TokenPage tokens;
  const MiniBars brand(MiniBars::Variant::brandPanel);
  const QList<QRect> bars = brand.barRects();
  ASSERT_EQ(bars.size(), 5);
  const int heights[] = {8, 13, 10, 16, 12};
  for (int i = 0; i < 5; ++i) {
    // Bars are 6 wide and start 10 apart, leaving gaps of 4, and all end at row 16: the first is
    // at y = 8 and the fourth, 16 high, at y = 0.
    EXPECT_EQ(bars[i], QRect(i * 10, 16 - heights[i], 6, heights[i]));
  }
  EXPECT_EQ(brand.radius(), 4);
  const MiniBars chip(MiniBars::Variant::signInChip);
  EXPECT_EQ(chip.radius(), 2);
  EXPECT_EQ(chip.barRects()[3].height(), 15);
  EXPECT_EQ(chip.size(), QSize(50, 15));

  // Painted in the accent colour at 45 % opacity.
  auto *painted = new MiniBars(MiniBars::Variant::brandPanel, tokens.page());
  // The fourth bar covers columns 30 to 35 and rows 0 to 15, so this point is halfway down it and
  // clear of the rounded corners.
  const QColor pixel = controls_test::grabImage(painted).pixelColor(32, 8);  // inside the tallest bar
  // Alpha is stored in steps of 1/255, so 0.45 comes back as about 0.451; the tolerance allows for
  // that.
  EXPECT_NEAR(pixel.alphaF(), 0.45, 0.02);
}

}  // namespace
}  // namespace tavro
