/*
 * Builds form widgets on a page that carries only colour tokens and a locale, then drives them
 * with key, input method and mouse events and reads back their text, focus, colours and pixels. A
 * TokenPage comes first in each test, since the widgets take their colours from it. Tests that
 * depend on focus call showActive before they give focus to anything, because Qt reports focus
 * only inside an active window. Callbacks write into local lists or counters, and the checks read
 * those afterwards.
 */
#include "tavrolinde_shared/src/widgets/ambient_background.h"
#include "tavrolinde_shared/src/widgets/dismiss_keyboard_on_tap.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/login_back_button.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// A shown, active window so that focus behaves as on screen.
void showActive(QWidget *window) {
  window->resize(480, 480);
  window->show();
  window->activateWindow();
  // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void. On a
  // failure only the helper ends: the calling test is marked failed but runs on.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Returned by value, so a test can change its own copy without touching another. The keyboard type
// is left unset on purpose of the first test, which checks that the default is text. Two fields on
// one page need different keys, because the key is the name a line edit is found by.
PremiumAuthField::Setup emailField() {
  PremiumAuthField::Setup setup;
  setup.key = QStringLiteral("login-email-field");
  setup.label = QStringLiteral("Email");
  setup.hint = QStringLiteral("you@shop.com");
  setup.prefixIcon = QStringLiteral("envelope");
  setup.autofillHints = {QStringLiteral("username"), QStringLiteral("email")};
  return setup;
}

TEST(PremiumAuthFieldTest, KeyboardTypesAndNoSuggestions) {
  TokenPage tokens;
  auto *plain = new PremiumAuthField(emailField(), tokens.page());
  // The key becomes the object name of the inner line edit, not of the field around it. findChild
  // searches the whole tree below the page, so the depth of the edit does not matter.
  QLineEdit *edit = tokens.page()->findChild<QLineEdit *>(QStringLiteral("login-email-field"));
  ASSERT_EQ(edit, plain->lineEdit());
  EXPECT_EQ(plain->keyboardType(), KeyboardType::text);
  // Each of these flags limits the keyboard to one set of characters. A plain text field must
  // carry none of them, so the mask is tested as a whole.
  const Qt::InputMethodHints onlyFlags = Qt::ImhEmailCharactersOnly | Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly |
                                         Qt::ImhUrlCharactersOnly;
  EXPECT_FALSE(edit->inputMethodHints() & onlyFlags);
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhNoPredictiveText);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(edit->property("autofillHints").toStringList(), emailField().autofillHints);

  struct Case {
    KeyboardType type;
    Qt::InputMethodHint hint;
  };
  // One field per special keyboard, built without a parent so that it is gone at the end of its
  // turn. The hint is tested as a bit, which leaves room for further flags such as the one against
  // predictive text.
  for (const Case &c : {Case{KeyboardType::email, Qt::ImhEmailCharactersOnly},
                        Case{KeyboardType::phone, Qt::ImhDialableCharactersOnly},
                        Case{KeyboardType::number, Qt::ImhDigitsOnly}, Case{KeyboardType::url, Qt::ImhUrlCharactersOnly}}) {
    PremiumAuthField::Setup setup = emailField();
    setup.key = QStringLiteral("field-") + QString::number(int(c.type));
    setup.keyboardType = c.type;
    PremiumAuthField field(setup);
    EXPECT_TRUE(field.lineEdit()->inputMethodHints() & c.hint) << int(c.type);
  }
}

// The error label and the supporting view share one place: exactly one of them shows.
// isVisibleTo(page) asks for the state relative to the page, so the answer does not hang on the
// window really being on screen.
TEST(PremiumAuthFieldTest, ErrorTextIsCutToThreeLinesAndHidesTheSupportingView) {
  TokenPage tokens;
  PremiumAuthField::Setup setup = emailField();
  setup.supporting = new QLabel(QStringLiteral("shop1.example"));
  auto *field = new PremiumAuthField(setup, tokens.page());
  field->resize(320, field->sizeHint().height());
  tokens.page()->show();
  EXPECT_FALSE(field->errorLabel()->isVisibleTo(tokens.page()));
  EXPECT_TRUE(field->supportingView()->isVisibleTo(tokens.page()));

  field->setErrorText(QStringLiteral("First line\nSecond line\nThird line\nFourth line"));
  EXPECT_TRUE(field->errorLabel()->isVisibleTo(tokens.page()));
  EXPECT_FALSE(field->supportingView()->isVisibleTo(tokens.page()));
  // linesAt gives the lines as they would be drawn at that width. Four lines go in and three come
  // out, the last ending in an ellipsis to show that text is missing; the height for the same
  // width must then be three line spacings, not four.
  const QStringList lines = field->errorLabel()->linesAt(300);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("First line"));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("…")));
  EXPECT_EQ(field->errorLabel()->heightForWidth(300), 3 * field->errorLabel()->fontMetrics().lineSpacing());
  // A long single line wraps, and is cut at three lines too.
  field->setErrorText(QString(400, QLatin1Char('x')).replace(QStringLiteral("xxxxx"), QStringLiteral("word ")));
  // The text is 400 characters turned into 80 copies of "word ", so it has break points but no
  // line feeds. The limit therefore counts wrapped lines and not just those in the input.
  EXPECT_EQ(field->errorLabel()->linesAt(200).size(), 3);
  // nullopt, not an empty string, is what takes the error away here and brings the supporting view
  // back.
  field->setErrorText(std::nullopt);
  EXPECT_TRUE(field->supportingView()->isVisibleTo(tokens.page()));
}

TEST(PremiumAuthFieldTest, BengaliTypedArrivesIntactAndFormattersStrip) {
  TokenPage tokens;
  showActive(tokens.page());
  QStringList changes;
  PremiumAuthField::Setup setup = emailField();
  setup.onChanged = [&](const QString &text) { changes << text; };
  auto *field = new PremiumAuthField(setup, tokens.page());
  auto *layout = new QVBoxLayout(tokens.page());
  layout->addWidget(field);
  field->show();
  field->lineEdit()->setFocus();
  // The whole word travels as the text of one key event with an unknown key, so no key code could
  // produce it: the edit has to take the event's text as it is.
  QTest::sendKeyEvent(QTest::Click, field->lineEdit(), Qt::Key_unknown, QStringLiteral("দোকান"), Qt::NoModifier);
  // An input method event with no preedit text and a commit string is how an on-screen or
  // composing keyboard delivers finished text. It takes another path into the edit than the key
  // event above, and its text must be appended at the cursor.
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString(QStringLiteral(" ১২৩"));
  QCoreApplication::sendEvent(field->lineEdit(), &commit);
  EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("দোকান ১২৩"));
  ASSERT_FALSE(changes.isEmpty());
  // Only the last report is compared, so the field may call onChanged once or several times on the
  // way.
  EXPECT_EQ(changes.last(), QStringLiteral("দোকান ১২৩"));

  // A filter that strips spaces and slashes keeps what it accepts instead of refusing the paste.
  PremiumAuthField::Setup filtered = emailField();
  filtered.key = QStringLiteral("signup-slug");
  // A formatter receives the text and returns what should stay. Here "ABC 123/x" loses its space
  // and slash and becomes "ABC123x"; the case of the letters is left alone.
  filtered.inputFormatters = {
      [](const QString &t) { return QString(t).remove(QRegularExpression(QStringLiteral("[ /]"))); }};
  auto *slug = new PremiumAuthField(filtered, tokens.page());
  layout->addWidget(slug);
  slug->lineEdit()->setFocus();
  QInputMethodEvent paste(QString(), {});
  paste.setCommitString(QStringLiteral("ABC 123/x"));
  QCoreApplication::sendEvent(slug->lineEdit(), &paste);
  EXPECT_EQ(slug->lineEdit()->text(), QStringLiteral("ABC123x"));
}

// Three fields stand in a column with the middle one disabled, so that moving on from the first
// has something to skip. The label floats if the field has focus or holds text, and each reason is
// checked by itself: first focus with no text, at the end text with no focus.
TEST(PremiumAuthFieldTest, LabelFloatsOnFocusOrContentAndActionsRun) {
  TokenPage tokens;
  showActive(tokens.page());
  auto *layout = new QVBoxLayout(tokens.page());
  QStringList submitted;
  PremiumAuthField::Setup first = emailField();
  first.keyboardAction = KeyboardAction::next;
  first.onSubmitted = [&](const QString &t) { submitted << t; };
  auto *email = new PremiumAuthField(first, tokens.page());
  PremiumAuthField::Setup second = emailField();
  second.key = QStringLiteral("login-code-field");
  second.enabled = false;
  auto *code = new PremiumAuthField(second, tokens.page());
  PremiumAuthField::Setup third = emailField();
  third.key = QStringLiteral("login-name-field");
  auto *name = new PremiumAuthField(third, tokens.page());
  layout->addWidget(email);
  layout->addWidget(code);
  layout->addWidget(name);
  QCoreApplication::processEvents();
  EXPECT_FALSE(email->isLabelFloating());
  EXPECT_TRUE(email->lineEdit()->placeholderText().isEmpty());  // the resting label stands in the field
  email->lineEdit()->setFocus();
  EXPECT_TRUE(email->isLabelFloating());
  // The hint appears only once the label has left the field's inside; shown together at rest, they
  // would lie over each other.
  EXPECT_EQ(email->lineEdit()->placeholderText(), QStringLiteral("you@shop.com"));
  EXPECT_FALSE(code->lineEdit()->isEnabled());
  email->lineEdit()->setText(QStringLiteral("a@b.co"));
  // One press of Return has two effects: it hands the text to onSubmitted exactly once, and the
  // "next" action then shows in where the focus ends up.
  QTest::keyClick(email->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(submitted, QStringList{QStringLiteral("a@b.co")});
  // "next" moves on to the next field that takes focus (the disabled one is skipped).
  EXPECT_TRUE(name->lineEdit()->hasFocus());
  EXPECT_TRUE(email->isLabelFloating());  // it has content
}

TEST(LoginBackButtonTest, FocusRingOnlyWhileFocused) {
  TokenPage tokens;
  showActive(tokens.page());
  int backs = 0;
  auto *layout = new QVBoxLayout(tokens.page());
  auto *back = new LoginBackButton([&backs] { ++backs; }, QStringLiteral("Back"), tokens.page());
  auto *other = new QLineEdit(tokens.page());
  layout->addWidget(back);
  layout->addWidget(other);
  QCoreApplication::processEvents();
  EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
  EXPECT_EQ(back->size(), QSize(48, 48));
  // Focus is put on the other widget first, so that the unfocused outline is read from a known
  // state and not from whatever got focus when the window opened.
  other->setFocus();
  EXPECT_EQ(back->outlineToken(), ColorToken::border);
  EXPECT_EQ(back->outlineWidth(), 1);
  back->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(back->hasFocus());
  EXPECT_EQ(back->outlineToken(), ColorToken::focusRing);
  EXPECT_EQ(back->outlineWidth(), 2);
  // The button is 48 wide, so x = 24 is the middle of its top edge, away from any rounded corner.
  // Rows 0 and 1 both have the ring colour, which proves the width of 2 in pixels; without focus
  // the outline is 1 wide and row 1 shows the surface again.
  const QImage focused = controls_test::grabImage(back);
  EXPECT_EQ(focused.pixelColor(24, 0), tokens.color(ColorToken::focusRing));
  EXPECT_EQ(focused.pixelColor(24, 1), tokens.color(ColorToken::focusRing));
  other->setFocus();
  EXPECT_EQ(controls_test::grabImage(back).pixelColor(24, 1), tokens.color(ColorToken::surfaceElevated));
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(backs, 1);
}

TEST(DismissKeyboardOnTapTest, EmptySpaceTakesTheFocusAwayAnotherFieldTakesIt) {
  TokenPage tokens;
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  auto *first = new QLineEdit(page);
  auto *second = new QLineEdit(page);
  auto *spacer = new QWidget(page);
  // The spacer is the empty space of the page. Its least height of 200 keeps the click at (20, 20)
  // well inside it.
  spacer->setMinimumHeight(200);
  column->addWidget(first);
  column->addWidget(second);
  column->addWidget(spacer);
  auto *wrapper = new DismissKeyboardOnTap(page, tokens.page());
  auto *outer = new QVBoxLayout(tokens.page());
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(wrapper);
  showActive(tokens.page());

  first->setFocus();
  ASSERT_TRUE(first->hasFocus());
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_TRUE(second->hasFocus());  // the field took the tap
  QTest::mouseClick(spacer, Qt::LeftButton, {}, QPoint(20, 20));
  // No widget at all may hold the focus now. Checking only the second field would also pass if the
  // focus had merely moved to the first.
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_FALSE(second->hasFocus());
}

TEST(AmbientBackgroundTest, MeshIsPaintedOnceAndAgainOnlyForNewColours) {
  TokenPage tokens;
  auto *content = new QLabel(QStringLiteral("Today"));
  auto *ambient = new AmbientBackground(content, 0.7, tokens.page());
  ambient->resize(300, 200);
  // Grabbing the widget forces a paint, and the render count can only be judged after one. That is
  // why a grab follows each change below.
  controls_test::grabImage(ambient);
  EXPECT_EQ(ambient->meshRenderCount(), 1);
  content->setText(QStringLiteral("Today, 8 March"));
  controls_test::grabImage(ambient);
  EXPECT_EQ(ambient->meshRenderCount(), 1);  // the content changed, the mesh image is reused
  EXPECT_EQ(ambient->meshPainter(),
            MeshBackgroundPainter(tokens.color(ColorToken::accent), tokens.color(ColorToken::success),
                                  tokens.color(ColorToken::info), tokens.color(ColorToken::fg), 0.7));
  tokens.setBrightness(Brightness::dark);
  controls_test::grabImage(ambient);
  EXPECT_EQ(ambient->meshRenderCount(), 2);
  // A new size needs a new mesh image as well: going from 300 to 320 wide raises the count to 3
  // although the colours stay the same.
  ambient->resize(320, 200);
  controls_test::grabImage(ambient);
  EXPECT_EQ(ambient->meshRenderCount(), 3);
}

}  // namespace
}  // namespace tavro
