/*
 * Tests the option filter on its own, then the picker sheet built directly on a token page, then
 * the whole picker opened over a window. A sheet built directly reports a choice through a
 * callback, while the opened picker completes a coroutine task with the chosen value or with
 * nothing. Every sheet and picker here is set up from the same four device categories. Option rows
 * are found by object name, a fixed prefix followed by the option's value, so changing a value in
 * the list also changes the names the tests look up.
 */
#include "tavrolinde_shared/src/widgets/selection_picker.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// Values and labels differ on purpose of the checks: "phone" is labelled "Smartphone", so a result
// shows whether the value or the label came back. Two labels begin with "Smart", which gives one
// query two matches.
QList<SelectionOption> deviceCategories() {
  return {{QStringLiteral("phone"), QStringLiteral("Smartphone")},
          {QStringLiteral("tablet"), QStringLiteral("Tablet")},
          {QStringLiteral("watch"), QStringLiteral("Smart watch")},
          {QStringLiteral("laptop"), QStringLiteral("Laptop")}};
}

// Without an argument nothing is chosen yet. The current value need not be one of the options:
// "Drone" is passed below to reach the free-text field.
SelectionPickerSheet::Setup pickerSetup(std::optional<QString> current = std::nullopt) {
  return {QStringLiteral("Category"), deviceCategories(), std::move(current), QStringLiteral("Search"),
          QStringLiteral("Add your own"), false};
}

// Keeps the order of the options, so comparing the result checks order as well as membership.
QStringList valuesOf(const QList<SelectionOption> &options) {
  QStringList values;
  for (const auto &o : options) values << o.value;
  return values;
}

TEST(SelectionPickerTest, FilterTrimsAndFoldsTheQueryAndFoldsLabels) {
  const auto options = deviceCategories();
  struct Case {
    const char *query;
    QStringList expected;
  };
  // "  PHONE " becomes "phone", which is found inside the folded "smartphone"; "smart" likewise
  // matches two labels with a capital S. A query of blanks trims to nothing and keeps all four
  // options in their order.
  const Case cases[] = {
      {"  PHONE ", {QStringLiteral("phone")}},
      {"smart", {QStringLiteral("phone"), QStringLiteral("watch")}},
      {"   ", {QStringLiteral("phone"), QStringLiteral("tablet"), QStringLiteral("watch"), QStringLiteral("laptop")}},
      {"camera", {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(valuesOf(filterSelectionOptions(options, QString::fromUtf8(c.query))), c.expected) << c.query;
  }
  // Bengali labels filter the same way.
  const QList<SelectionOption> bengali{{QStringLiteral("a"), QStringLiteral("নাপা ৫০০")},
                                       {QStringLiteral("b"), QStringLiteral("সেকলো")}};
  EXPECT_EQ(valuesOf(filterSelectionOptions(bengali, QStringLiteral(" নাপা"))), QStringList{QStringLiteral("a")});
}

TEST(SelectionPickerTest, TypingFiltersRowsAndShowsNoResults) {
  TokenPage tokens;
  QStringList chosen;
  auto *sheet = new SelectionPickerSheet(pickerSetup(), [&](const QString &v) { chosen << v; }, nullptr, tokens.page());
  EXPECT_EQ(sheet->shownOptions().size(), 4);
  sheet->searchField()->setText(QStringLiteral("tab"));
  EXPECT_EQ(valuesOf(sheet->shownOptions()), QStringList{QStringLiteral("tablet")});
  // Looks for the row widget as well, so the reported option list and the rows on the sheet are
  // both covered.
  EXPECT_NE(sheet->findChild<QAbstractButton *>(QStringLiteral("selection-picker-option-tablet")), nullptr);
  EXPECT_FALSE(sheet->showsNoResults());

  sheet->searchField()->setText(QStringLiteral("camera"));
  EXPECT_TRUE(sheet->showsNoResults());
  auto *none = sheet->findChild<QLabel *>(QStringLiteral("selection-picker-no-results"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("No results"));
  // The free-text row stays usable.
  sheet->customField()->setText(QStringLiteral("Camera"));
  // The search field still holds "camera" with no match at this point, so the submit has to work
  // independently of the filter. The capital C comes back as entered.
  QTest::mouseClick(sheet->customSubmitButton(), Qt::LeftButton);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("Camera")});
}

TEST(SelectionPickerTest, NoResultsInBengali) {
  // The setup's strings are fixed English, so the Bengali text expected below has to come from the
  // sheet itself, following the page's language.
  TokenPage tokens(Brightness::light, true);
  auto *sheet = new SelectionPickerSheet(pickerSetup(), [](const QString &) {}, nullptr, tokens.page());
  sheet->searchField()->setText(QStringLiteral("zzz"));
  EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("selection-picker-no-results"))->text(),
            QStringLiteral("কোনো ফলাফল নেই"));
}

// A current value equal to an option's value makes that row demi-bold and leaves the free text
// empty. One that equals no option, such as "Drone", goes into the free-text field and no row is
// marked.
TEST(SelectionPickerTest, CurrentValueMarksItsRowOrPrefillsTheFreeText) {
  TokenPage tokens;
  auto *marked = new SelectionPickerSheet(pickerSetup(QStringLiteral("watch")), [](const QString &) {}, nullptr,
                                          tokens.page());
  auto *row = marked->findChild<QAbstractButton *>(QStringLiteral("selection-picker-option-watch"));
  auto *other = marked->findChild<QAbstractButton *>(QStringLiteral("selection-picker-option-phone"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->font().weight(), QFont::DemiBold);
  EXPECT_EQ(other->font().weight(), QFont::Normal);
  EXPECT_GE(row->sizeHint().height(), 48);
  EXPECT_TRUE(marked->customField()->text().isEmpty());

  QStringList chosen;
  auto *free = new SelectionPickerSheet(pickerSetup(QStringLiteral("Drone")), [&](const QString &v) { chosen << v; },
                                        nullptr, tokens.page());
  EXPECT_EQ(free->customField()->text(), QStringLiteral("Drone"));
  for (auto *button : free->findChildren<QAbstractButton *>()) {
    // The sheet may hold other buttons, such as the submit button, so the name prefix limits the
    // check to option rows.
    if (button->objectName().startsWith(QStringLiteral("selection-picker-option-"))) {
      EXPECT_EQ(button->font().weight(), QFont::Normal) << button->objectName().toStdString();
    }
  }
  // Submitted unchanged with the keyboard's submit key.
  QTest::keyClick(free->customField(), Qt::Key_Return);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("Drone")});
}

TEST(SelectionPickerTest, FreeTextIsTrimmedAndBlankDoesNothing) {
  TokenPage tokens;
  QStringList chosen;
  auto *sheet = new SelectionPickerSheet(pickerSetup(), [&](const QString &v) { chosen << v; }, nullptr, tokens.page());
  sheet->customField()->setText(QStringLiteral("    "));
  // Both ways of submitting are tried on the blank text, and neither may call back. The list must
  // still be empty here for the later comparison with a single entry to hold.
  QTest::mouseClick(sheet->customSubmitButton(), Qt::LeftButton);
  QTest::keyClick(sheet->customField(), Qt::Key_Return);
  EXPECT_TRUE(chosen.isEmpty());
  // The trimmed text equals the label of an existing option, yet the result is "Tablet" and not
  // that option's value "tablet": free text is reported as entered, not mapped to a row.
  sheet->customField()->setText(QStringLiteral("  Tablet  "));
  QTest::keyClick(sheet->customField(), Qt::Key_Return);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("Tablet")});
  EXPECT_EQ(sheet->customSubmitButton()->toolTip(), QStringLiteral("Add your own"));
}

TEST(SelectionPickerTest, TappedOptionCompletesThePicker) {
  controls_test::ModalWindow window(1200, 800);
  // The task runs up to its first suspension before the call returns, so the overlay can be
  // examined at once, without turning the event loop.
  QCoro::Task<std::optional<QString>> picking = showSelectionPicker(window.window(), pickerSetup());
  ASSERT_NE(window.overlay(), nullptr);
  EXPECT_EQ(window.overlay()->presentation(), ModalPresentation::dialog);
  auto *row = window.window()->findChild<QAbstractButton *>(QStringLiteral("selection-picker-option-laptop"));
  ASSERT_NE(row, nullptr);
  row->click();
  // A task can only be moved, so it is handed over to the waiting helper. The result is the
  // option's value, "laptop", not its label.
  EXPECT_EQ(test::awaitTask(std::move(picking)), std::optional<QString>(QStringLiteral("laptop")));
}

TEST(SelectionPickerTest, DismissingCompletesWithNothingEvenAfterTyping) {
  // At 500 wide the picker opens as a draggable sheet, where the 1200 wide window above gave a
  // dialog.
  controls_test::ModalWindow window(500, 800);
  QCoro::Task<std::optional<QString>> picking = showSelectionPicker(window.window(), pickerSetup());
  ASSERT_NE(window.overlay(), nullptr);
  EXPECT_EQ(window.overlay()->presentation(), ModalPresentation::draggableSheet);
  auto *custom = window.window()->findChild<QLineEdit *>(QStringLiteral("selection-picker-custom"));
  ASSERT_NE(custom, nullptr);
  // Bengali typed as text events arrives intact.
  custom->setFocus();
  // The key code stands for no character, so the text travels in the event itself, as it does from
  // an input method.
  QTest::sendKeyEvent(QTest::Click, custom, Qt::Key_unknown, QStringLiteral("ট্যাব"), Qt::NoModifier);
  EXPECT_EQ(custom->text(), QStringLiteral("ট্যাব"));
  // The typed word was never submitted, so closing with Escape must discard it and yield an empty
  // optional, not the field's text.
  QTest::keyClick(window.overlay(), Qt::Key_Escape);
  EXPECT_EQ(test::awaitTask(std::move(picking)), std::nullopt);
}

}  // namespace
}  // namespace tavro
