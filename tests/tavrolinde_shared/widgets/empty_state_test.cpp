/*
 * Checks three layout widgets by their colours, their buttons and their exact geometry: the empty
 * state, the section header and the page body. The first two are built from a setup of optional
 * parts, and the tests vary which parts are given to see what gets created. The page body tests
 * share a fixture that places one body in a window of a chosen width and returns where the content
 * landed. Geometry is read only after a layout pass has been forced or events have been processed,
 * as it would be stale before.
 */
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/section_header.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// The table covers the tone function alone; the part after it builds one widget and reads a pixel,
// so that the table is also known to reach the screen.
TEST(EmptyStateTest, ToneTableFixesGlyphAndDiscColours) {
  struct Case {
    EmptyTone tone;
    ColorToken foreground;
    ColorToken background;
  };
  const Case cases[] = {
      {EmptyTone::neutral, ColorToken::fgMuted, ColorToken::surfaceSunken},
      {EmptyTone::danger, ColorToken::danger, ColorToken::dangerSubtle},
      {EmptyTone::success, ColorToken::success, ColorToken::successSubtle},
      {EmptyTone::info, ColorToken::info, ColorToken::infoSubtle},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(emptyToneColors(c.tone).foreground, c.foreground) << int(c.tone);
    EXPECT_EQ(emptyToneColors(c.tone).background, c.background) << int(c.tone);
  }

  // The disc is painted in the tone's background colour of the active map.
  TokenPage tokens;
  auto *state = new EmptyState({QStringLiteral("inbox"), QStringLiteral("Nothing"), {}, {}, {}, EmptyTone::danger},
                               tokens.page());
  tokens.page()->resize(400, 400);
  tokens.page()->show();
  auto *disc = state->findChild<QWidget *>(QStringLiteral("empty-state-disc"));
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->size(), QSize(72, 72));
  // The disc is 72 across, so (36, 4) lies on its middle column just below the top edge: inside
  // the circle, yet clear of the glyph, which would give another colour.
  const QImage image = controls_test::grabImage(disc);
  EXPECT_EQ(image.pixelColor(36, 4), tokens.color(ColorToken::dangerSubtle));
}

TEST(EmptyStateTest, ButtonOnlyWithBothLabelAndAction) {
  TokenPage tokens;
  int pressed = 0;
  struct Case {
    std::optional<QString> message;
    std::optional<QString> label;
    bool withAction;
    bool expectButton;
  };
  // Label and action are tried one without the other, and each alone gives no button. The message
  // is independent of both and has a label only when it is set.
  const Case cases[] = {
      {QStringLiteral("Add one to start"), {}, false, false},
      {{}, QStringLiteral("Retry"), false, false},
      {{}, {}, true, false},
      {QStringLiteral("Check the connection"), QStringLiteral("Retry"), true, true},
  };
  for (const Case &c : cases) {
    EmptyState::Setup setup{QStringLiteral("inbox"), QStringLiteral("No sales yet"), c.message, c.label, {},
                            EmptyTone::neutral};
    if (c.withAction) setup.action = [&pressed] { ++pressed; };
    auto *state = new EmptyState(setup, tokens.page());
    EXPECT_EQ(state->actionButton() != nullptr, c.expectButton);
    EXPECT_EQ(state->findChild<QLabel *>(QStringLiteral("empty-state-message")) != nullptr, c.message.has_value());
    EXPECT_EQ(state->findChild<QLabel *>(QStringLiteral("empty-state-title"))->text(), QStringLiteral("No sales yet"));
    if (c.expectButton) {
      EXPECT_EQ(state->actionButton()->text(), *c.label);
      QTest::mouseClick(state->actionButton(), Qt::LeftButton);
      // The counter is shared by all turns and never reset. It is 1 here because a single case in
      // the table has a button; a second such case would need to count from its own start.
      EXPECT_EQ(pressed, 1);
    }
    // Removes the widget before the next turn, so the shared page holds one empty state at a time.
    delete state;
  }
}

TEST(EmptyStateTest, ColumnIsCentredInTheSpaceGiven) {
  TokenPage tokens;
  auto *state = new EmptyState({QStringLiteral("inbox"), QStringLiteral("No sales yet"), QStringLiteral("Sales show here"),
                                {}, {}, EmptyTone::neutral},
                               tokens.page());
  state->resize(600, 800);
  tokens.page()->show();
  // Runs the layout at once, so the geometries below belong to the 600 by 800 size just given.
  state->layout()->activate();
  auto *disc = state->findChild<QWidget *>(QStringLiteral("empty-state-disc"));
  auto *message = state->findChild<QLabel *>(QStringLiteral("empty-state-message"));
  // The middle of 600 is 300, so the disc of 72 has to begin at 264.
  EXPECT_EQ(disc->geometry().left() + disc->width() / 2, 300);
  // As much space above the disc as below the message.
  const int above = disc->geometry().top();
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1. If the message ended
  // on row 599 of 800, 200 rows would be free below it.
  const int below = state->height() - message->geometry().bottom() - 1;
  EXPECT_NEAR(above, below, 2);
}

TEST(SectionHeaderTest, ActionButtonStates) {
  TokenPage tokens;
  int pressed = 0;
  auto *withAction = new SectionHeader({QStringLiteral("Recent sales"), QStringLiteral("Today"),
                                        QStringLiteral("See all"), [&pressed] { ++pressed; }},
                                       tokens.page());
  ASSERT_NE(withAction->actionButton(), nullptr);
  EXPECT_TRUE(withAction->actionButton()->isEnabled());
  QTest::mouseClick(withAction->actionButton(), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  ASSERT_NE(withAction->subtitleLabel(), nullptr);

  auto *labelOnly = new SectionHeader({QStringLiteral("Stock"), {}, QStringLiteral("Edit"), {}}, tokens.page());
  // A label without a callback still gives a button here, but a disabled one, unlike the empty
  // state, which then leaves the button out.
  ASSERT_NE(labelOnly->actionButton(), nullptr);
  EXPECT_FALSE(labelOnly->actionButton()->isEnabled());
  EXPECT_EQ(labelOnly->subtitleLabel(), nullptr);

  // Without a label the title takes the whole row inside the insets.
  auto *plain = new SectionHeader({QStringLiteral("Stock"), {}, {}, {}}, tokens.page());
  EXPECT_EQ(plain->actionButton(), nullptr);
  plain->resize(500, plain->sizeHint().height());
  plain->layout()->activate();
  EXPECT_EQ(plain->titleLabel()->geometry().left(), 16);
  // QRect::right() is the last column inside, so with insets of 16 in a width of 500 the title
  // runs from 16 to 483.
  EXPECT_EQ(plain->titleLabel()->geometry().right(), 500 - 16 - 1);
  EXPECT_EQ(plain->titleLabel()->geometry().top(), 12);
}

// googletest makes a new fixture object for each test, so the page and body never carry over from
// one test to the next.
class PageBodyTest : public ::testing::Test {
 protected:
  // A window of `width` holding a body with plain content of height 100.
  QRect contentGeometryIn(int width, bool form) {
    auto *window = tokens_.page();
    window->resize(width, 700);
    auto *content = new QWidget;
    content->setMinimumHeight(100);
    // The fixed vertical policy keeps the content from being stretched to the body's height of
    // 700, so the height of 100 in the expected rectangles stays meaningful.
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    body_ = form ? PageBody::form(content, window) : PageBody::content(content, window);
    window->show();
    QCoreApplication::processEvents();
    // The window has no layout that would size the body, so it is given the window's area by hand,
    // after the window has its final width.
    body_->setGeometry(window->rect());
    return content->geometry();
  }
  TokenPage tokens_;
  PageBody *body_ = nullptr;
};

TEST_F(PageBodyTest, FormIsLimitedFromExactlyNineHundred) {
  // At 900 the form is held to 820 and centred: (900 - 820) / 2 leaves 40 on each side. One pixel
  // less, in the next test, and the limit is off.
  EXPECT_EQ(contentGeometryIn(900, true), QRect(40, 0, 820, 100));
}

TEST_F(PageBodyTest, NarrowerWindowGivesTheFullWidth) {
  EXPECT_EQ(contentGeometryIn(899, true), QRect(0, 0, 899, 100));
}

TEST_F(PageBodyTest, WideContentColumnIsCentredAtTheTop) {
  // The content kind has a wider limit of 1200, which leaves (1600 - 1200) / 2 = 200 at each side.
  // The y of 0 shows that centring is horizontal only.
  EXPECT_EQ(contentGeometryIn(1600, false), QRect(200, 0, 1200, 100));
}

TEST_F(PageBodyTest, TheWindowWidthDecidesNotTheBodyWidth) {
  contentGeometryIn(1000, true);
  // The body itself is narrower than 900 (a sidebar beside it), yet the window is wide: still constrained.
  body_->setGeometry(0, 0, 850, 700);
  // The limit is on because the window is 1000 wide, but the centring uses the body's own width:
  // (850 - 820) / 2 = 15.
  EXPECT_EQ(body_->contentWidget()->geometry(), QRect(15, 0, 820, 100));
  // The window narrows: the body follows without being resized itself.
  tokens_.page()->resize(880, 700);
  QCoreApplication::processEvents();
  // With the window at 880 the limit is off and the content fills the body's 850, not the window's
  // 880.
  EXPECT_EQ(body_->contentWidget()->geometry(), QRect(0, 0, 850, 100));
}

TEST_F(PageBodyTest, AScrollViewScrollsAFormTallerThanItRatherThanSqueezingIt) {
  QScrollArea scroll;
  // A resizable scroll area fits its widget to the view unless the widget's least size is larger.
  // The least height of the rows therefore has to pass up through the form, the page body and the
  // sheet, or the rows would be squeezed into 200.
  scroll.setWidgetResizable(true);
  scroll.resize(500, 200);
  auto *sheet = new QWidget;
  auto *sheetLayout = new QVBoxLayout(sheet);
  auto *form = new QWidget;
  auto *rows = new QVBoxLayout(form);
  QList<QWidget *> fields;
  for (int i = 0; i < 6; ++i) {
    auto *field = new QWidget(form);
    field->setFixedHeight(60);
    rows->addWidget(field);
    fields.append(field);
  }
  auto *extra = new QWidget(form);
  extra->setFixedHeight(60);
  // Hidden before it joins the layout, so it takes no room in the first measurement.
  extra->hide();
  rows->addWidget(extra);
  sheetLayout->addWidget(PageBody::form(form, sheet));
  sheetLayout->addStretch(1);
  scroll.setWidget(sheet);
  scroll.show();
  QCoreApplication::processEvents();
  // Six rows of 60 in a view of 200: the rows keep their height, one below the other, and the view scrolls.
  for (int i = 1; i < fields.size(); ++i) EXPECT_GE(fields[i]->y(), fields[i - 1]->y() + 60) << i;
  EXPECT_GT(scroll.verticalScrollBar()->maximum(), 0);
  // A row shown later makes room for itself too.
  const int before = scroll.verticalScrollBar()->maximum();
  extra->show();
  // A change in the form's least height climbs through several nested layouts by posted events,
  // and handling one may post the next, so the events are processed more than once.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_GE(extra->y(), fields.last()->y() + 60);
  EXPECT_GT(scroll.verticalScrollBar()->maximum(), before);
}

}  // namespace
}  // namespace tavro
