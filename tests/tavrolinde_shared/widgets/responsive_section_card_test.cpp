/*
 * Checks how widths choose a layout and how section cards draw and place their content. The first
 * tests cover the width bands and the wide-window rule. The next give a two-part layout children
 * of known height, so exact rectangles can be compared in its side-by-side and stacked forms. The
 * card tests read pixels for the surface and geometry for the header and padding. Tests that
 * compare positions call settle first, because layouts are applied through the event loop.
 */
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/responsive_detail_layout.h"
#include "tavrolinde_shared/src/widgets/section_card.h"

#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;

TEST(ResponsiveRulesTest, WidthBandsAndWideWindows) {
  struct Case {
    qreal width;
    WindowClass band;
    bool wide;
  };
  // Each band includes its lower edge: 600 is already medium, 900 expanded and 1280 large. The
  // values 599.9 and 899.9 show that a fraction is not rounded up into the next band, and wide
  // begins exactly where expanded does.
  const Case cases[] = {
      {0, WindowClass::compact, false},    {599.9, WindowClass::compact, false}, {600, WindowClass::medium, false},
      {899, WindowClass::medium, false},   {899.9, WindowClass::medium, false},  {900, WindowClass::expanded, true},
      {1279, WindowClass::expanded, true}, {1280, WindowClass::large, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(windowClassFor(c.width), c.band);
    EXPECT_EQ(ResponsiveContext::isWideWidth(c.width), c.wide);
  }
}

TEST(ResponsiveRulesTest, IsWideFollowsTheWindowNotTheWidget) {
  SheetWindow window(1000, 600);
  auto *narrowChild = new QWidget(window.window());
  narrowChild->setGeometry(0, 0, 300, 100);
  // The child is 300 pixels wide, yet the answer is true because its window has 1000.
  EXPECT_TRUE(ResponsiveContext::isWide(narrowChild));
  // One pixel below the limit of 900, while the child keeps its size, so only the window can
  // change the answer.
  window.window()->resize(899, 600);
  EXPECT_FALSE(ResponsiveContext::isWide(narrowChild));
  // No widget means no window to measure, and the answer is false.
  EXPECT_FALSE(ResponsiveContext::isWide(nullptr));
}

// A column of a fixed preferred height.
class FixedHeight final : public QWidget {
 public:
  explicit FixedHeight(int height) : height_(height) {}
  // The width of 200 is only a wish. It shows up in the results where a parent aligns the widget
  // to the start instead of stretching it.
  QSize sizeHint() const override { return {200, height_}; }

 private:
  int height_;
};

TEST(ResponsiveDetailLayoutTest, TwoColumnsCentredWithinTwelveHundred) {
  SheetWindow window(1600, 800);
  auto *primary = new FixedHeight(300);
  auto *secondary = new FixedHeight(120);
  auto *layout = new ResponsiveDetailLayout(primary, secondary, window.window());
  layout->setGeometry(0, 0, 1600, 700);
  layout->show();
  settle();
  EXPECT_TRUE(layout->isSideBySide());
  // The content is held to 1200 pixels, so 1600 leaves 400 over and 200 on each side. The second
  // column takes 360 and the gap 16, which leaves 1200 - 360 - 16 = 824 for the first.
  EXPECT_EQ(primary->geometry(), QRect(200, 0, 824, 300));
  EXPECT_EQ(secondary->geometry(), QRect(200 + 824 + 16, 0, 360, 120)) << "top-aligned, exactly 360 wide";
  // Side by side, the taller column decides: the larger of 300 and 120.
  EXPECT_EQ(layout->heightForWidth(1600), 300);
}

TEST(ResponsiveDetailLayoutTest, StacksWhenItsOwnAreaIsNarrow) {
  // The window is wide but a sidebar leaves the layout only 880 pixels.
  SheetWindow window(1000, 800);
  auto *primary = new FixedHeight(300);
  auto *secondary = new FixedHeight(120);
  auto *layout = new ResponsiveDetailLayout(primary, secondary, window.window());
  layout->setGeometry(120, 0, 880, 700);
  layout->show();
  settle();
  // A window of 1000 counts as wide, so stacking here shows that the layout decides by its own 880
  // pixels.
  EXPECT_FALSE(layout->isSideBySide());
  EXPECT_EQ(primary->geometry(), QRect(0, 0, 880, 300));
  // The second part starts below the first and the gap, at 300 + 16 = 316, and both take the full
  // width.
  EXPECT_EQ(secondary->geometry(), QRect(0, 316, 880, 120));
  EXPECT_EQ(layout->heightForWidth(880), 300 + 16 + 120) << "only as tall as its content";
}

TEST(SectionCardTest, SurfaceFollowsTheFlags) {
  SheetWindow window(500, 500);
  struct Case {
    bool sunken;
    bool elevated;
    SectionCard::Surface surface;
    ColorToken fill;
  };
  // Sunken wins when both flags are set, so the last two rows expect the same surface and fill.
  const Case cases[] = {
      {false, false, SectionCard::Surface::plain, ColorToken::surface},
      {false, true, SectionCard::Surface::elevated, ColorToken::surfaceElevated},
      {true, false, SectionCard::Surface::sunken, ColorToken::surfaceSunken},
      {true, true, SectionCard::Surface::sunken, ColorToken::surfaceSunken},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.surface));
    SectionCardOptions options;
    options.sunken = c.sunken;
    options.elevated = c.elevated;
    auto *card = new SectionCard(new FixedHeight(100), options, window.window());
    card->setGeometry(0, 0, 400, 200);
    card->show();
    EXPECT_EQ(card->surface(), c.surface);
    const QImage image = controls_test::grabImage(card);
    const QRect box = card->cardRect();
    EXPECT_EQ(image.pixelColor(box.center()).rgb(), window.tokens().color(c.fill).rgb());
    // The middle of the top row of the box, where an outline would run. A sunken card has none, so
    // its fill colour appears there.
    const QColor edge = image.pixelColor(box.center().x(), box.top());
    if (c.surface == SectionCard::Surface::sunken) {
      EXPECT_EQ(edge.rgb(), window.tokens().color(ColorToken::surfaceSunken).rgb()) << "no outline";
      EXPECT_EQ(box, card->rect()) << "no room kept for a shadow";
    } else {
      EXPECT_EQ(edge.rgb(), window.tokens().color(ColorToken::border).rgb());
    }
    if (c.surface == SectionCard::Surface::elevated) {
      EXPECT_LT(box.width(), card->width()) << "room for the shadow";
      EXPECT_GT(image.pixelColor(box.center().x(), box.bottom() + 3).alpha(), 0) << "the shadow is drawn";
    }
    // Removes the card from the shared window before the next case puts its own in the same place.
    delete card;
  }
}

TEST(SectionCardTest, TitleMakesAHeaderAndNoTitleNone) {
  SheetWindow window(500, 500);
  auto *body = new FixedHeight(100);
  SectionCardOptions options;
  options.title = QStringLiteral("Pricing");
  options.icon = QStringLiteral("tag");
  auto *card = new SectionCard(body, options, window.window());
  card->setGeometry(0, 0, 400, 300);
  card->show();
  settle();
  ASSERT_NE(card->titleLabel(), nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Pricing"));
  EXPECT_EQ(card->titleLabel()->font().pixelSize(), 16);
  EXPECT_EQ(card->titleLabel()->font().weight(), QFont::DemiBold);
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card->titleLabel());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Heading);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Pricing"));
  auto *badge = card->findChild<QWidget *>(QStringLiteral("section-card-icon"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->size(), QSize(28, 28));
  // QRect's bottom is the last row inside the label, so 1 more gives the first row below it, and
  // 12 is the gap between header and body.
  EXPECT_EQ(body->y(), card->titleLabel()->geometry().bottom() + 1 + 12);

  auto *bareBody = new FixedHeight(100);
  auto *bare = new SectionCard(bareBody, SectionCardOptions{}, window.window());
  bare->setGeometry(0, 0, 400, 300);
  bare->show();
  settle();
  EXPECT_EQ(bare->titleLabel(), nullptr);
  // The default padding is 16 on each side. A single body is stretched to 400 - 32 = 368 but keeps
  // its own height of 100.
  EXPECT_EQ(bareBody->geometry(), QRect(16, 16, 400 - 32, 100)) << "the body starts right inside the padding";

  SectionCardOptions padded;
  padded.padding = QMargins(4, 8, 4, 8);
  auto *list = new SectionCard(QList<QWidget *>{new FixedHeight(20), new FixedHeight(30)}, padded, window.window());
  list->setGeometry(0, 0, 400, 300);
  list->show();
  settle();
  QList<FixedHeight *> children;
  // FixedHeight has no Q_OBJECT of its own, so findChildren cannot search for it by type. The
  // search takes every widget and the dynamic_cast picks out the right ones.
  for (QWidget *child : list->findChildren<QWidget *>()) {
    if (auto *fixed = dynamic_cast<FixedHeight *>(child)) children.append(fixed);
  }
  ASSERT_EQ(children.size(), 2);
  EXPECT_EQ(children[0]->geometry(), QRect(4, 8, 200, 20)) << "stacked, start-aligned, as tall as they need";
  // The first child ends at 8 + 20 = 28 and the second starts there, so the list adds no gap
  // between them.
  EXPECT_EQ(children[1]->geometry(), QRect(4, 28, 200, 30));
}

}  // namespace
}  // namespace tavro
