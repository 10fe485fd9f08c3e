// A button that turns itself off while its work runs, in a scrolled column as a page of cards has it: where the
// keyboard's focus goes and whether the page scrolls, beside a plain button that shows why it matters.
#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

using sheet_test::SheetWindow;

// A card (a field and its Save) in view at the top of a scroll area, a tall gap, and a next card's field.
struct ColumnRig {
  explicit ColumnRig(std::function<QPushButton *(QWidget *)> makeButton) : window(400, 300) {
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
  QPushButton *button;
  QLineEdit *nextField;
  QScrollBar *bar;
};

TEST(FocusKeepingButton, TurningOffHandsTheFocusToAControlInViewAndTakesItBackAfter) {
  {
    // Why: a plain button hands it on down the tab chain, and the scroll area runs to the next card.
    ColumnRig plain([](QWidget *parent) { return new QPushButton(parent); });
    ASSERT_EQ(plain.bar->value(), 0);
    plain.button->setEnabled(false);
    EXPECT_EQ(plain.focus(), plain.nextField);
    EXPECT_GT(plain.bar->value(), 0) << "the page jumped";
  }
  ColumnRig rig([](QWidget *parent) { return new FocusKeepingButton(parent); });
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

}  // namespace
}  // namespace tavro
