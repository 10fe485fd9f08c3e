// Renders the expenses screens in English and Bengali, light and dark, to PNG files under <build>/gallery:
// the screen (rows, loading, empty, no access), the expense sheet (new, edit with an error), the categories sheet
// (rows, none, edit mode, an error), the delete dialog and the PDF report's first page.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tests/support/pdf_reader.h"

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Puts each screen, sheet and dialog into a chosen state and takes a picture of it, for both
// languages and, apart from the report, both brightnesses. The server routes and local rows are
// set up before openScreen, since the screen starts loading when it opens. Each state is awaited
// by a key that shows when it is reached, and then shoot is called. Every block has its own rig,
// which is gone before the next one starts, so no state leaks from one picture into another. The
// report test needs no screen and passes its input straight to the PDF builder.
Json galleryCategories() {
  return Json::array({Json{{"id", "exc_tea"}, {"name", "অতিথি আপ্যায়ন ও চা-নাস্তা"}}, Json{{"id", "exc_gen"}, {"name", "Generator fuel & servicing"}}});
}

// Must run before openScreen. The rows mix built-in and custom categories, English and Bengali
// descriptions, and amounts from Tk 350.50 to Tk 1,284,050.50, so the pictures show long and short
// texts side by side.
void seed(ExpensesRig &rig) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"), items(galleryCategories()));
  rig.addExpense("rent", 4'500'000, utcMidnight(2026, 6, 1), "bank", QStringLiteral("June shop rent, Dhanmondi 27 — two floors"));
  rig.addExpense("exc_tea", 35'050, utcMidnight(2026, 6, 4), "cash", QStringLiteral("অতিথিদের জন্য চা ও বিস্কুট"));
  rig.addExpense("utility", 128'405'050, utcMidnight(2026, 6, 6), "bkash", QStringLiteral("DESCO electricity, three months"));
  rig.addExpense("salary", 2'200'000, utcMidnight(2026, 6, 8), "nagad");
  // Clears the payment method in the table itself, so one row is drawn with neither a method nor a
  // description.
  rig.database->connection().execute(QStringLiteral("UPDATE expenses SET paid_from_method = NULL WHERE category = 'salary'"));
}

TEST(ExpensesGallery, RendersTheScreenInItsStates) {
  // Two languages by two brightnesses, five pictures each: twenty in all.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ExpensesRig rig;
        seed(rig);
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        // The categories come from a request of their own, so a loaded list does not mean that the
        // chips are there. Waiting for the last custom chip covers both.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expenses-chip-exc_gen")); }));
        ASSERT_EQ(rig.tileIds().size(), 4);
        ASSERT_TRUE(rig.shoot(QStringLiteral("expenses-screen"), bn, brightness));
        // Builds the delete button's key from the id of the first tile.
        rig.press(rig.tileIds().first().prepend(QStringLiteral("expense-delete-")));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-delete-confirm")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expenses-delete-dialog"), bn, brightness));
      }
      {
        // No seed here: a rig without expenses gives the empty panel.
        ExpensesRig rig;
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        ASSERT_TRUE(rig.shows(QStringLiteral("expenses-empty")));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expenses-screen-empty"), bn, brightness));
      }
      {
        ExpensesRig rig;
        // The answer never completes, which holds the screen in its loading state while the
        // picture is taken. For the same reason this block does not call waitLoaded.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"), LoopbackHttpResponse::stalled());
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expenses-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expenses-screen-loading"), bn, brightness));
      }
      {
        // A cashier gets the access message instead of a list, so there is no load to wait for.
        ExpensesRig rig(RigOptions{QStringLiteral("cashier")});
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("expenses-screen-no-access"), bn, brightness));
      }
    }
  }
}

TEST(ExpensesGallery, RendersTheSheets) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ExpensesRig rig;
        seed(rig);
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expenses-chip-exc_gen")); }));
        rig.press(QStringLiteral("expenses-add"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-sheet")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-sheet-new"), bn, brightness));
        rig.press(QStringLiteral("expense-sheet-cancel"));
        // The sheet has to be gone before the next press, which is aimed at a tile behind it.
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("expense-sheet")); }));

        // The last tile is the oldest expense, the rent of 1 June, as the list runs from newest to
        // oldest.
        rig.press(QStringLiteral("expense-edit-") + rig.tileIds().last());
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-sheet")); }));
        // The comma makes the amount invalid, so the save leaves the sheet open with its error,
        // and the cancel button below is still there to press.
        rig.visible<QLineEdit>(QStringLiteral("expense-sheet-amount"))->setText(QStringLiteral("1,000"));
        rig.press(QStringLiteral("expense-sheet-save"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-sheet-edit"), bn, brightness));
        rig.press(QStringLiteral("expense-sheet-cancel"));
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("expense-sheet")); }));

        // Adding a category is the one step here that posts to this route, so the refusal can be
        // set up before the sheet opens.
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/expense-categories"), refusal(409, "category_limit_reached"));
        rig.press(QStringLiteral("expenses-manage-categories"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-row-exc_gen")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-categories-sheet"), bn, brightness));
        rig.press(QStringLiteral("expense-category-edit-exc_tea"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-categories-sheet-edit"), bn, brightness));
        // Leaves edit mode first, so that the error picture shows the plain rows and the add
        // field.
        rig.press(QStringLiteral("expense-category-cancel-exc_tea"));
        // The name itself is acceptable, so the request goes out and the error shown is the
        // server's.
        rig.type(QStringLiteral("expense-category-add-field"), QStringLiteral("Courier"));
        rig.press(QStringLiteral("expense-category-add-save"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-categories-sheet-error"), bn, brightness));
      }
      {
        // Without seed there are no custom categories, so the sheet shows its empty text.
        ExpensesRig rig;
        rig.openScreen({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.waitLoaded());
        rig.press(QStringLiteral("expenses-manage-categories"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-empty")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("expense-categories-sheet-empty"), bn, brightness));
      }
    }
  }
}

TEST(ExpensesGallery, RendersTheReportsFirstPage) {
  for (const bool bn : {false, true}) {
    ExpensesReportInput input;
    for (int i = 0; i < 40; ++i) {
      Expense expense;
      expense.id = QStringLiteral("exp_%1").arg(i);
      // Rows rotate through rent, a custom category and utility, so neighbouring rows differ.
      expense.category = i % 3 == 0 ? QStringLiteral("rent") : i % 3 == 1 ? QStringLiteral("exc_tea") : QStringLiteral("utility");
      // Amounts grow by 123.45 taka a row, from 123.45 to 4,938.00, which gives the column numbers
      // of different widths.
      expense.amountMinor = 12'345 * (i + 1);
      // The remainder keeps the day between 1 and 28: row 27 falls on 28 June and row 28 starts
      // again on 1 June, within the filter.
      expense.spentAt = utcMidnight(2026, 6, 1 + i % 28);
      if (i % 2 == 0) expense.description = QStringLiteral("অতিথিদের জন্য চা ও বিস্কুট, জুন মাস");
      input.expenses.append(expense);
    }
    input.filter = ExpensesFilter{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30) + 86'399, std::nullopt};
    // Gives "exc_tea" its name. The expenses carry no stored name, so the report has nothing else
    // to take it from.
    input.customNames = {{QStringLiteral("exc_tea"), QStringLiteral("চা-নাস্তা")}};
    input.shopName = QStringLiteral("Shapla Pharmacy — Dhanmondi");
    input.nowMicros = QDateTime(QDate(2026, 6, 30), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
    input.bengali = bn;
    const QByteArray bytes = test::awaitTask(buildExpensesReportPdf(expensesReportLabels(input), expensesReportRows(input)));
    // The name depends on the language, or the second pass would write over the first one's
    // picture.
    const test::ReadPdf pdf = test::readPdfIntoGallery(bytes, bn ? QStringLiteral("expenses-report-bn") : QStringLiteral("expenses-report-en"));
    ASSERT_TRUE(pdf.ok());
    EXPECT_GE(pdf.pageCount(), 1);
  }
}

}  // namespace
}  // namespace tavro::expenses_test
