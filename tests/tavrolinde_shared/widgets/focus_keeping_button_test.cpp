// A button that turns itself off while its work runs, in a scrolled column as a page of cards has it: where the
// keyboard's focus goes and whether the page scrolls with the application's focus keeper, beside the toolkit's
// own way that shows why it matters.
#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

using sheet_test::SheetWindow;

// A card (a field and its Save) in view at the top of a scroll area, a tall gap, and a next card's field.
struct ColumnRig {
  explicit ColumnRig(std::function<QAbstractButton *(QWidget *)> makeButton) : window(400, 300) {
    auto *scroll = new QScrollArea(window.window());
    scroll->setGeometry(0, 0, 400, 300);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    field = new QLineEdit(column);
    button = makeButton(column);
    button->setText(QStringLiteral("Save"));
    nextField = new QLineEdit(column);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addSpacing(900);
    layout->addWidget(nextField);
    scroll->setWidget(column);
    scroll->show();
    bar = scroll->verticalScrollBar();
    window.window()->activateWindow();
    test::processEventsUntil([&] { return QApplication::activeWindow() == window.window(); });
    button->setFocus();
    test::processEventsUntil([&] { return button->hasFocus(); });
  }
  QWidget *focus() const { return window.window()->focusWidget(); }

  SheetWindow window;
  QLineEdit *field;
  QAbstractButton *button;
  QLineEdit *nextField;
  QScrollBar *bar;
};

TEST(FocusKeeper, TurningOffHandsTheFocusToAControlInViewAndTakesItBackAfter) {
  {
    // Why: the toolkit hands it on down the tab chain, and the scroll area runs to the next card.
    FocusKeeperOff off;
    ColumnRig plain([](QWidget *parent) { return new QPushButton(parent); });
    ASSERT_EQ(plain.bar->value(), 0);
    plain.button->setEnabled(false);
    EXPECT_EQ(plain.focus(), plain.nextField);
    EXPECT_GT(plain.bar->value(), 0) << "the page jumped";
  }
  // Any button of the program, whatever its class.
  const std::function<QAbstractButton *(QWidget *)> makers[] = {
      [](QWidget *parent) { return new QPushButton(parent); },
      [](QWidget *parent) { return new QToolButton(parent); },
  };
  for (const auto &make : makers) {
    ColumnRig rig(make);
    SCOPED_TRACE(rig.button->metaObject()->className());
    ASSERT_TRUE(rig.button->hasFocus());
    rig.button->setEnabled(false);
    EXPECT_EQ(rig.focus(), rig.field) << "the control in view before it";
    EXPECT_EQ(rig.bar->value(), 0) << "nothing scrolled";
    rig.button->setEnabled(true);
    EXPECT_EQ(rig.focus(), rig.button) << "back once the work is done";

    // The field is off too (the card locks while it saves): the nearest holder in view is the scrolled page
    // itself, never the next card's field below, and the button still takes it back.
    rig.field->setEnabled(false);
    rig.button->setEnabled(false);
    EXPECT_NE(rig.focus(), rig.nextField);
    EXPECT_EQ(rig.bar->value(), 0);
    rig.field->setEnabled(true);
    rig.button->setEnabled(true);
    EXPECT_EQ(rig.focus(), rig.button);

    // Moved on meanwhile: the button leaves the focus where the person put it.
    rig.button->setEnabled(false);
    rig.nextField->setFocus();
    rig.button->setEnabled(true);
    EXPECT_EQ(rig.focus(), rig.nextField);
  }
}

// Scrolled down to a card in the middle of the page: the page stays at the place the person scrolled to, not at
// the top nor at the next card, also when the button turns off again after a round.
TEST(FocusKeeper, KeepsAScrolledPageWhereThePersonLeftIt) {
  ColumnRig rig([](QWidget *parent) { return new QPushButton(parent); });
  auto *column = rig.button->parentWidget();
  auto *above = new QWidget(column);
  above->setMinimumHeight(600);
  static_cast<QVBoxLayout *>(column->layout())->insertWidget(0, above);
  test::processEventsUntil([&] { return rig.bar->maximum() > 1000; });
  rig.bar->setValue(560);
  rig.button->setFocus();
  ASSERT_TRUE(rig.button->hasFocus());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    rig.button->setEnabled(false);
    EXPECT_EQ(rig.bar->value(), 560);
    EXPECT_EQ(rig.focus(), rig.field);
    rig.button->setEnabled(true);
    EXPECT_EQ(rig.focus(), rig.button);
  }
}

// The whole card turned off at once: the toolkit then leaves the focus with no widget and scrolls nothing; when
// the card is on again its Save has the focus back. A button deleted while it is off leaves nothing behind.
TEST(FocusKeeper, ACardTurnedOffAsAWholeGetsItsFocusBackAndAGoneButtonIsForgotten) {
  ColumnRig rig([](QWidget *parent) { return new QPushButton(parent); });
  QWidget *card = rig.button->parentWidget();
  card->setEnabled(false);
  EXPECT_EQ(rig.focus(), nullptr);
  EXPECT_EQ(rig.bar->value(), 0);
  card->setEnabled(true);
  EXPECT_EQ(rig.focus(), rig.button);

  rig.button->setEnabled(false);
  ASSERT_EQ(rig.focus(), rig.field);
  delete rig.button;
  rig.field->setEnabled(false);
  rig.field->setEnabled(true);
  EXPECT_EQ(rig.focus(), rig.field);
  EXPECT_EQ(rig.bar->value(), 0);
}

}  // namespace
}  // namespace tavro
