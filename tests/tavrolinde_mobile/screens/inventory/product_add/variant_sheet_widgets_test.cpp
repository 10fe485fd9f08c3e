/*
 * Drives the small widgets of the variant sheets with real key presses and clicks, and checks what
 * they show, store and report back. The chip input edits a list owned by its caller through a
 * pointer and calls back once per change, so ChipHost holds that list and counts the calls. The
 * footer is driven by whole sets of props handed over again at each stage, and the text field by
 * typing as well as by program updates. Events are run after most steps, so that rebuilt widgets
 * are in place before they are looked up.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"

#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_form_gallery_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro {
namespace variant_sheet_widgets_test {

using product_form_gallery::GalleryHost;

// The condition is never true, so this runs events for the whole time given.
void settleWidgets(int ms = 20) {
  test::processEventsUntil([] { return false; }, ms);
}

// Outer spaces and one leading # are allowed, and either letter case will do. Anything else but
// six hex digits gives no colour.
TEST(VariantSwatchColor, TakesSixHexDigitsOnly) {
  EXPECT_EQ(variantSwatchColor(QStringLiteral("#1a2B3c")), QColor(0x1a, 0x2b, 0x3c));
  EXPECT_EQ(variantSwatchColor(QStringLiteral("  1A2B3C  ")), QColor(0x1a, 0x2b, 0x3c));
  EXPECT_EQ(variantSwatchColor(QStringLiteral("#000000"))->alpha(), 255);
  // Two of these, +12345 and 0x1234, are six characters long and could pass a length check
  // followed by a lenient number parser, so every character has to be checked as a digit.
  for (const char *bad : {"fff", "#12345", "12345G", "", "##123456", "+12345", "0x1234", "#1234567"}) {
    EXPECT_EQ(variantSwatchColor(QString::fromUtf8(bad)), std::nullopt) << bad;
  }
  EXPECT_EQ(variantSwatchColor(std::nullopt), std::nullopt);
}

// A chip input over a list the test owns, counting the change callbacks.
struct ChipHost {
  explicit ChipHost(QStringList initial, QStringList suggestions = {}) : host({420, 320}, false, Brightness::light), values(std::move(initial)) {
    // The input keeps a pointer to values and a callback holding this, so a ChipHost must stay
    // where it was built and not be copied or moved.
    input = new AxisChipInput(false, QStringLiteral("opt"), {QStringLiteral("Values"), &values, std::move(suggestions)},
                              [this] { ++changes; }, &host.page);
    host.column->addWidget(input);
    host.show();
  }
  void enter(const QString &text) {
    input->field()->setFocus();
    QTest::keyClicks(input->field(), text);
    QTest::keyClick(input->field(), Qt::Key_Return);
    settleWidgets();
  }
  // Goes past hidden widgets of the same name, such as an old chip that a rebuild has left behind
  // for the moment, instead of trusting the first match.
  bool shows(const QString &name) const {
    for (QWidget *widget : host.page.findChildren<QWidget *>(name)) {
      if (widget->isVisibleTo(&host.page)) return true;
    }
    return false;
  }
  void clickShown(const QString &name) {
    for (QWidget *widget : host.page.findChildren<QWidget *>(name)) {
      if (widget->isVisibleTo(&host.page)) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        settleWidgets();
        // Stops after one click, since the click may remove widgets that are still in the list
        // being walked.
        return;
      }
    }
    // Marks the test as failed but leaves only this helper; the test goes on to its next line.
    FAIL() << "no shown " << name.toStdString();
  }

  GalleryHost host;
  QStringList values;
  int changes = 0;
  AxisChipInput *input = nullptr;
};

// A repeat is found without regard to case or outer spaces, so " black " matches "Black": the list
// and the change count stay as they were, and only the field is emptied.
TEST(AxisChipInputWidget, EnterAddsATrimmedNewValueAndOnlyClearsTheFieldForARepeat) {
  ChipHost chips({QStringLiteral("Black")});
  chips.enter(QStringLiteral(" black "));
  EXPECT_EQ(chips.values, QStringList{QStringLiteral("Black")});
  EXPECT_EQ(chips.changes, 0);
  EXPECT_TRUE(chips.input->field()->text().isEmpty());

  chips.enter(QStringLiteral("   "));
  EXPECT_EQ(chips.values.size(), 1);
  EXPECT_EQ(chips.changes, 0);
  EXPECT_EQ(chips.input->field()->text(), QStringLiteral("   "));  // a blank entry keeps what was typed
  // The blank entry was left in the field, so it is removed by hand before the next text is typed.
  chips.input->field()->clear();

  chips.enter(QStringLiteral("  Sierra Blue "));
  EXPECT_EQ(chips.values, (QStringList{QStringLiteral("Black"), QStringLiteral("Sierra Blue")}));
  EXPECT_EQ(chips.changes, 1);
  EXPECT_TRUE(chips.input->field()->text().isEmpty());
  EXPECT_TRUE(chips.shows(QStringLiteral("opt-chip-Sierra Blue")));

  // The add button takes the typed text the same way.
  QTest::keyClicks(chips.input->field(), QStringLiteral("Red"));
  chips.clickShown(QStringLiteral("opt-add"));
  EXPECT_EQ(chips.values.last(), QStringLiteral("Red"));
  EXPECT_EQ(chips.changes, 2);
}

// Suggestions are matched to the list without regard to case: typing "black" hides "Black", yet
// the value stays as typed. The placeholder goes once the list has a value.
TEST(AxisChipInputWidget, SuggestionsHideValuesAlreadyListedAndAddOnTap) {
  ChipHost chips({}, {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue")});
  EXPECT_EQ(chips.input->field()->placeholderText(), QStringLiteral("Type + Enter to add"));
  chips.enter(QStringLiteral("black"));
  EXPECT_EQ(chips.input->shownSuggestions(), (QStringList{QStringLiteral("White"), QStringLiteral("Blue")}));
  EXPECT_FALSE(chips.shows(QStringLiteral("opt-suggest-Black")));
  EXPECT_TRUE(chips.input->field()->placeholderText().isEmpty());

  chips.clickShown(QStringLiteral("opt-suggest-Blue"));
  EXPECT_EQ(chips.values, (QStringList{QStringLiteral("black"), QStringLiteral("Blue")}));
  // One change for the typed value and one for the tapped suggestion.
  EXPECT_EQ(chips.changes, 2);
  EXPECT_FALSE(chips.shows(QStringLiteral("opt-suggest-Blue")));

  // Deleting the value offers its suggestion again.
  chips.clickShown(QStringLiteral("opt-chip-black-delete"));
  EXPECT_EQ(chips.values, QStringList{QStringLiteral("Blue")});
  EXPECT_TRUE(chips.shows(QStringLiteral("opt-suggest-Black")));
}

// The middle value is used because an index slip would take a neighbour instead, and the count
// shows that one deletion reports one change.
TEST(AxisChipInputWidget, DeletingTheMiddleChipRemovesExactlyThatValueOnce) {
  ChipHost chips({QStringLiteral("64GB"), QStringLiteral("128GB"), QStringLiteral("256GB")});
  chips.clickShown(QStringLiteral("opt-chip-128GB-delete"));
  EXPECT_EQ(chips.values, (QStringList{QStringLiteral("64GB"), QStringLiteral("256GB")}));
  EXPECT_EQ(chips.changes, 1);
  EXPECT_FALSE(chips.shows(QStringLiteral("opt-chip-128GB")));
  EXPECT_TRUE(chips.shows(QStringLiteral("opt-chip-256GB")));

  // A caller that edits its list itself is shown it at the next hand-over of the inputs.
  chips.values.append(QStringLiteral(" 1TB "));
  // The input does not notice an append made behind its back, so it needs setInputs to rebuild its
  // chips. The new value keeps its spaces in the chip's name, which shows that trimming happens on
  // entry and not on display.
  chips.input->setInputs({QStringLiteral("Storage"), &chips.values, {}});
  settleWidgets();
  EXPECT_TRUE(chips.shows(QStringLiteral("opt-chip- 1TB ")));
}

TEST(VariantSheetFooterWidget, ShowsTheBlockReasonDisablesSubmitAndSpinsWhileSubmitting) {
  GalleryHost host({520, 160}, false, Brightness::light);
  int dismissed = 0;
  int submitted = 0;
  auto *footer = new VariantSheetFooter(false, [&] { ++dismissed; }, &host.page);
  host.column->addWidget(footer);
  VariantSheetFooterProps props;
  props.summary = QStringLiteral("4 to create");
  props.submitKey = QStringLiteral("gadget-define-submit");
  props.submitLabel = QStringLiteral("Create variants");
  props.blockReason = QStringLiteral("Enter a selling price");
  props.onSubmit = [&] { ++submitted; };
  footer->setProps(props);
  host.show();

  auto *reason = host.page.findChild<QLabel *>(QStringLiteral("gadget-define-submit-block-reason"));
  ASSERT_NE(reason, nullptr);
  EXPECT_TRUE(reason->isVisible());
  EXPECT_EQ(reason->text(), QStringLiteral("Enter a selling price"));
  // The reason must sit below the summary, not merely be visible.
  EXPECT_GT(reason->geometry().top(), host.page.findChild<QLabel *>(QStringLiteral("variant-sheet-summary"))->geometry().top());
  QPushButton *submit = host.page.findChild<QPushButton *>(QStringLiteral("gadget-define-submit"));
  EXPECT_FALSE(submit->isEnabled());
  // A click on the disabled button must not reach onSubmit.
  QTest::mouseClick(submit, Qt::LeftButton);
  EXPECT_EQ(submitted, 0);

  // Without its own cancel action the footer dismisses the sheet.
  EXPECT_EQ(footer->cancelButton()->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(footer->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(dismissed, 1);

  // The same props object is changed and handed over whole, so the summary, key and label carry
  // over. The reason and submit pointers found earlier are used again below, so the footer has to
  // update its widgets in place, not replace them.
  props.blockReason.reset();
  props.canSubmit = true;
  props.cancelLabel = QStringLiteral("Done");
  int cancelled = 0;
  props.onCancel = [&] { ++cancelled; };
  footer->setProps(props);
  settleWidgets();
  EXPECT_FALSE(reason->isVisible());
  QTest::mouseClick(submit, Qt::LeftButton);
  EXPECT_EQ(submitted, 1);
  QTest::mouseClick(footer->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(cancelled, 1);
  // With onCancel set, the cancel button calls that alone; the dismiss count stays at 1 from the
  // earlier click.
  EXPECT_EQ(dismissed, 1);

  // While submitting, the spinner takes the place of the label, so the button's text must be empty
  // and the button disabled.
  props.submitting = true;
  props.canSubmit = false;
  footer->setProps(props);
  settleWidgets();
  EXPECT_TRUE(footer->spinner()->isVisible());
  EXPECT_TRUE(submit->text().isEmpty());
  EXPECT_FALSE(submit->isEnabled());
}

// The count is written as 12 in the Bengali sentence too, not in Bengali digits.
TEST(VariantHighVariantWarningWidget, WritesTheCountInAsciiDigitsInBothLanguages) {
  EXPECT_EQ(VariantHighVariantWarning::message(false, 12),
            QStringLiteral("You are about to create 12 products at once — confirm this is intended."));
  EXPECT_EQ(VariantHighVariantWarning::message(true, 12), QStringLiteral("12 টি পণ্য একসাথে তৈরি হবে — নিশ্চিত হয়ে নিন।"));
}

TEST(VariantTextFieldWidget, NumericFieldKeepsDigitsAndPointAndSyncKeepsTheCursor) {
  GalleryHost host({420, 200}, false, Brightness::light);
  QStringList edits;
  auto *price = new VariantTextField({QStringLiteral("row-price"), QStringLiteral("Selling price (BDT)"), QStringLiteral("10"), true,
                                      [&](const QString &text) { edits.append(text); }},
                                     &host.page);
  // This field has no change callback, so typing into it also checks that an empty one is never
  // called.
  auto *code = new VariantTextField({QStringLiteral("row-code"), QStringLiteral("Barcode (optional)"), QString(), false, {}}, &host.page);
  host.column->addWidget(price);
  host.column->addWidget(code);
  host.show();
  price->edit()->setFocus();
  // Puts the cursor behind the 10 without selecting it, so the typed keys are appended: a and x
  // are dropped, and 0.5 makes 100.5.
  price->edit()->end(false);
  QTest::keyClicks(price->edit(), QStringLiteral("a0.5x"));
  EXPECT_EQ(price->text(), QStringLiteral("100.5"));
  EXPECT_EQ(edits.last(), QStringLiteral("100.5"));
  QTest::keyClicks(code->edit(), QStringLiteral("AB-12 x"));
  EXPECT_EQ(code->text(), QStringLiteral("AB-12 x"));

  // Syncing the text already shown must leave the field alone, since setting a line edit's text
  // moves its cursor to the end and would disturb someone typing in the middle.
  price->edit()->setCursorPosition(1);
  price->syncText(QStringLiteral("100.5"));
  EXPECT_EQ(price->edit()->cursorPosition(), 1);
  const int editsBefore = int(edits.size());
  // A different text is written but not reported, otherwise a caller that syncs from its own state
  // would get its value back as a user edit.
  price->syncText(QStringLiteral("1500"));
  EXPECT_EQ(price->text(), QStringLiteral("1500"));
  EXPECT_EQ(edits.size(), editsBefore);  // a program change is not an edit
}

}  // namespace variant_sheet_widgets_test
}  // namespace tavro
