/*
 * Drives a password field, a bar that sits above an on-screen keyboard and a tap-to-pick field as
 * real widgets in a small window. A test builds the widget from an options or props struct, sends
 * it key, mouse or action events, then reads back its text, hints, geometry or painted pixels.
 * Callbacks in those structs write to locals of the test, which show what was reported and how
 * often. Checks on keyboard focus make the window active first, because a widget reports having
 * focus only inside the active window.
 */
#include "tavrolinde_shared/src/widgets/keyboard_done_bar.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"

#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;

TEST(PasswordFieldTest, StartsHiddenAndTheSwitchReveals) {
  SheetWindow window(400, 300);
  PasswordTextFieldOptions options;
  options.labelText = QStringLiteral("Password");
  options.fieldKey = QStringLiteral("login-password-field");
  auto *field = new PasswordTextField(options, window.window());
  field->setGeometry(0, 0, 300, 100);
  field->show();
  QLineEdit *edit = window.window()->findChild<QLineEdit *>(QStringLiteral("login-password-field"));
  // The field key becomes the object name of the inner line edit, so a search from the window must
  // end at the same editor that field() returns.
  ASSERT_EQ(edit, field->field());
  EXPECT_TRUE(field->isObscured());
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhHiddenText);
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhNoPredictiveText);
  EXPECT_EQ(field->visibilityToggle()->toolTip(), QStringLiteral("Show password"));

  field->visibilityToggle()->trigger();
  EXPECT_FALSE(field->isObscured());
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  // Showing the text changes the echo mode but not this hint: the characters are still a password,
  // and a predictive keyboard could otherwise offer them as words.
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhNoPredictiveText) << "suggestions stay off";
  EXPECT_EQ(field->visibilityToggle()->toolTip(), QStringLiteral("Hide password"));
  field->visibilityToggle()->trigger();
  EXPECT_TRUE(field->isObscured());

  auto *again = new PasswordTextField(options, window.window());
  EXPECT_TRUE(again->isObscured()) << "a field made again starts hidden";
}

TEST(PasswordFieldTest, ADisabledFieldCannotBeRevealed) {
  SheetWindow window(400, 300);
  auto *field = new PasswordTextField({}, window.window());
  field->show();
  field->setEnabled(false);
  EXPECT_FALSE(field->visibilityToggle()->isEnabled());
  // Triggering a disabled QAction does nothing, so the text stays hidden as long as the field
  // passes its own disabled state on to the switch.
  field->visibilityToggle()->trigger();
  EXPECT_TRUE(field->isObscured());
  field->setEnabled(true);
  field->visibilityToggle()->trigger();
  EXPECT_FALSE(field->isObscured());
}

TEST(PasswordFieldTest, TooltipsSpeakBengaliAndBengaliTextArrivesIntact) {
  // The last argument sets this window apart from the other password tests: with it the tooltips
  // come out in Bengali.
  SheetWindow window(400, 300, Brightness::light, true);
  QString submitted;
  PasswordTextFieldOptions options;
  options.onSubmitted = [&submitted](const QString &text) { submitted = text; };
  options.textInputAction = TextInputAction::go;
  auto *field = new PasswordTextField(options, window.window());
  field->setGeometry(0, 0, 300, 100);
  field->show();
  EXPECT_EQ(field->visibilityToggle()->toolTip(), QStringLiteral("পাসওয়ার্ড দেখান"));
  field->visibilityToggle()->trigger();
  EXPECT_EQ(field->visibilityToggle()->toolTip(), QStringLiteral("পাসওয়ার্ড লুকান"));

  field->field()->setFocus();
  const QString secret = QStringLiteral("গোপন১২৩");
  // These letters have no key code, so each goes in as the text of an unknown key. One QChar at a
  // time is enough because Bengali characters take a single UTF-16 unit.
  for (const QChar c : secret) QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  EXPECT_EQ(field->text(), secret);
  QTest::keyClick(field->field(), Qt::Key_Return);
  EXPECT_EQ(submitted, secret);
}

TEST(PasswordFieldTest, NextMovesOnAndErrorsReplaceTheSupportingText) {
  SheetWindow window(400, 300);
  PasswordTextFieldOptions options;
  options.textInputAction = TextInputAction::next;
  options.supportingText = QStringLiteral("At least 8 characters");
  auto *field = new PasswordTextField(options, window.window());
  // Made after the password field under the same parent, which places it next in the tab chain,
  // where the Next action has to land.
  auto *after = new QLineEdit(window.window());
  field->setGeometry(0, 0, 300, 100);
  after->setGeometry(0, 120, 300, 30);
  field->show();
  after->show();
  QApplication::setActiveWindow(window.window());
  field->field()->setFocus();
  QTest::keyClick(field->field(), Qt::Key_Return);
  EXPECT_TRUE(after->hasFocus());

  auto *below = field->findChild<QLabel *>(QStringLiteral("password-field-supporting"));
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->text(), QStringLiteral("At least 8 characters"));
  field->setErrorText(QStringLiteral("Wrong password"));
  EXPECT_EQ(below->text(), QStringLiteral("Wrong password"));
  EXPECT_TRUE(field->field()->property("error").toBool());
  // HexArgb spells the colour with its alpha, as in #ff102030, so the style sheet has to write it
  // in the same eight-digit form to match.
  EXPECT_TRUE(below->styleSheet().contains(window.tokens().color(ColorToken::danger).name(QColor::HexArgb)));
  // No error, as opposed to an empty one, brings the supporting text back; the field must
  // therefore keep that text while the error takes its place in the same label.
  field->setErrorText(std::nullopt);
  EXPECT_EQ(below->text(), QStringLiteral("At least 8 characters"));
  EXPECT_FALSE(field->field()->property("error").toBool());
}

TEST(KeyboardDoneBarTest, ShowsOnlyAboveAnOnScreenKeyboard) {
  SheetWindow window(400, 600);
  auto *page = new QWidget;
  auto *input = new QLineEdit(page);
  input->setGeometry(10, 10, 200, 30);
  auto *wrapper = new KeyboardDoneBar(page, window.window());
  wrapper->setGeometry(window.window()->rect());
  wrapper->show();
  settle();
  EXPECT_EQ(page->geometry(), wrapper->rect()) << "the page fills the whole area";
  EXPECT_FALSE(wrapper->bar()->isVisible()) << "no on-screen keyboard on this machine";

  QApplication::setActiveWindow(window.window());
  input->setFocus();
  // The inset plays the part of the keyboard's height, since no real on-screen keyboard opens
  // here.
  wrapper->setBottomInset(250);
  ASSERT_TRUE(wrapper->bar()->isVisible());
  // The bar rests on the keyboard's upper edge: 600 - 250 - 44 puts its top at 306, so it covers
  // rows 306 to 349 and the keyboard begins at 350.
  EXPECT_EQ(wrapper->bar()->geometry(), QRect(0, 600 - 250 - 44, 400, 44));
  auto *done = wrapper->findChild<QPushButton *>(QStringLiteral("keyboard-done-button"));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->text(), QStringLiteral("Done"));
  // QRect::right() is the last column inside the rectangle, hence the extra 1: a gap of 8 pixels
  // in a width of 400 ends the button at column 391.
  EXPECT_EQ(done->geometry().right(), 400 - 8 - 1) << "right-aligned 8 pixels from the edge";
  QTest::mouseClick(done, Qt::LeftButton);
  EXPECT_FALSE(input->hasFocus());

  wrapper->setBottomInset(0);
  EXPECT_FALSE(wrapper->bar()->isVisible());
}

struct PickFixture {
  explicit PickFixture(PickFieldProps props) : window(400, 200) {
    field = new PickField(std::move(props), window.window());
    field->setGeometry(0, 0, 360, field->sizeHint().height());
    field->show();
    settle();
  }
  // Looked up anew at each call, so a test holds no old pointer across setProps, whether or not
  // that replaces the button.
  QToolButton *trailing() const { return field->findChild<QToolButton *>(); }

  SheetWindow window;
  PickField *field;
};

TEST(PickFieldTest, ValueOrPlaceholderAndTheTrailingElement) {
  struct Case {
    const char *name;
    QString value;
    bool withClear;
    bool present;
    const char *trailingKey;
  };
  // The cross needs both a value and a clear callback. Three spaces count as no value: even with
  // onClear set, that case shows the placeholder and the plain icon.
  const Case cases[] = {
      {"a value with clear", QStringLiteral("Dhanmondi"), true, true, "pick-field-clear"},
      {"a value without clear", QStringLiteral("Dhanmondi"), false, true, "pick-field-icon"},
      {"only spaces", QStringLiteral("   "), true, false, "pick-field-icon"},
      {"nothing", QString(), true, false, "pick-field-icon"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PickFieldProps props;
    props.label = QStringLiteral("Branch");
    props.placeholder = QStringLiteral("Tap to pick a branch");
    props.value = c.value;
    props.icon = QStringLiteral("chevron-down");
    if (c.withClear) props.onClear = [] {};
    PickFixture f(std::move(props));
    EXPECT_EQ(f.field->hasValue(), c.present);
    EXPECT_EQ(f.field->shownText(), c.present ? c.value : QStringLiteral("Tap to pick a branch"));
    ASSERT_NE(f.trailing(), nullptr);
    EXPECT_EQ(f.trailing()->objectName(), QString::fromLatin1(c.trailingKey));
    EXPECT_TRUE(f.trailing()->isVisible());
  }
}

TEST(PickFieldTest, TapsOpenThePickerAndTheCrossClears) {
  int taps = 0;
  int clears = 0;
  PickFieldProps props;
  props.label = QStringLiteral("Supplier");
  props.value = QStringLiteral("Square Pharma");
  props.icon = QStringLiteral("chevron-down");
  props.onTap = [&taps] { ++taps; };
  props.onClear = [&clears] { ++clears; };
  PickFixture f(props);
  QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(40, f.field->height() / 2));
  EXPECT_EQ(taps, 1);
  QTest::mouseClick(f.trailing(), Qt::LeftButton);
  EXPECT_EQ(clears, 1);
  // The cross is a child of the field, so it has to use up the click; one passed on to the parent
  // would raise taps to 2.
  EXPECT_EQ(taps, 1) << "the cross clears without opening the picker";

  props.value.clear();
  // The fixture took a copy of the props, so they can be changed here and handed in again; the
  // callbacks still count in the same two variables.
  f.field->setProps(props);
  EXPECT_EQ(f.trailing()->objectName(), QStringLiteral("pick-field-icon"));
  QTest::mouseClick(f.field, Qt::LeftButton, {}, f.trailing()->geometry().center());
  EXPECT_EQ(taps, 2) << "the plain icon opens the picker like the rest of the field";
  EXPECT_EQ(clears, 1);
  f.field->setFocus();
  QTest::keyClick(f.field, Qt::Key_Space);
  EXPECT_EQ(taps, 3);
}

TEST(PickFieldTest, TextColourTellsValueFromPlaceholder) {
  PickFieldProps props;
  props.label = QStringLiteral("Product");
  props.placeholder = QStringLiteral("Tap to pick a product");
  PickFixture f(props);
  const QImage empty = controls_test::grabImage(f.field);
  EXPECT_FALSE(controls_test::pixelsOfColor(empty, f.window.tokens().color(ColorToken::fgMuted), 30).isEmpty());
  // No pixel may have the value's colour while the field is empty, which also means that the label
  // is not painted in it.
  EXPECT_TRUE(controls_test::pixelsOfColor(empty, f.window.tokens().color(ColorToken::fg), 10).isEmpty());

  props.value = QStringLiteral("Napa 500");
  f.field->setProps(props);
  const QImage filled = controls_test::grabImage(f.field);
  const QRect valueInk = controls_test::pixelsOfColor(filled, f.window.tokens().color(ColorToken::fg), 10);
  EXPECT_FALSE(valueInk.isEmpty());
  // As the label does not use this colour, the topmost matching pixel belongs to the value, and
  // its row tells how far down the value starts.
  EXPECT_GT(valueInk.top(), 12) << "the value sits inside the outline, below the label";
}

}  // namespace
}  // namespace tavro
