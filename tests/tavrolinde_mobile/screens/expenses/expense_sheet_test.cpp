// The expense sheet driven as a user would: what it proposes, what it refuses, and what a save stores and
// queues in the real database.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Each test makes its own rig, opens a sheet with open(), drives it by widget key and checks
// closed(). The result has two layers: the outer optional is empty while the sheet is open, and
// the inner one is the sheet's own answer, true after a save and false after a cancel.
class ExpenseSheetTest : public ::testing::Test {
 protected:
  // Opens the sheet over an empty page; `closed` receives what it closed with.
  ExpenseSheet *open(ExpensesRig &rig, ExpenseSheetInputs inputs, bool bengali = false) {
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 760}, bengali);
    // A fresh holder each time: a sheet still open when the test ends answers after the fixture has gone.
    result_ = std::make_shared<std::optional<std::optional<bool>>>();
    // The coroutine gets its own share of the holder, so a later open() can replace result_
    // without an older sheet writing into the new one.
    fireAndForget(run(rig.window()->centralWidget(), *rig.container, std::move(inputs), result_), QStringLiteral("sheet-test"));
    rig.settleUntil([&] { return rig.visible<ExpenseSheet>(QStringLiteral("expense-sheet")) != nullptr; });
    rig.settle(40);
    // Null if the sheet has not shown by now.
    return rig.visible<ExpenseSheet>(QStringLiteral("expense-sheet"));
  }
  // Static, so the suspended coroutine does not hold the fixture. Inputs and result are taken by
  // value and live in its frame, but the context and the container are not kept alive by it and
  // must outlast the sheet.
  static QCoro::Task<void> run(QWidget *context, ProviderContainer &container, ExpenseSheetInputs inputs,
                               std::shared_ptr<std::optional<std::optional<bool>>> result) {
    *result = co_await openExpenseSheet(context, container, std::move(inputs));
  }
  // What the sheet opened last closed with: nothing while it is open.
  const std::optional<std::optional<bool>> &closed() const { return *result_; }
  // No expense in the inputs makes the sheet an "Add expense" one. The last list, the shop's own
  // categories, is empty.
  static ExpenseSheetInputs pharmacyNew() {
    return ExpenseSheetInputs{std::nullopt, defaultExpenseCategoriesForVertical(BusinessVertical::virarozi), {}};
  }
  // Returns an empty list when the box does not show, so a comparison fails instead of crashing.
  static QStringList comboTexts(ExpensesRig &rig, const char *key) {
    QStringList texts;
    auto *box = rig.visible<QComboBox>(QString::fromLatin1(key));
    for (int i = 0; box && i < box->count(); ++i) texts.append(box->itemText(i));
    return texts;
  }
  // Picks an entry by its stored key, not by its label. An assertion that fails here leaves only
  // this helper, and the test goes on.
  static void choose(ExpensesRig &rig, const char *key, const QString &data) {
    auto *box = rig.visible<QComboBox>(QString::fromLatin1(key));
    ASSERT_TRUE(box);
    const int index = box->findData(data);
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is sent by hand.
    emit box->activated(index);
  }
  static void typeAmount(ExpensesRig &rig, const QString &text) {
    // An edit opens with the stored amount in the field, so it is emptied before the new text is
    // typed.
    rig.visible<QLineEdit>(QStringLiteral("expense-sheet-amount"))->clear();
    rig.type(QStringLiteral("expense-sheet-amount"), text);
  }
  // Reads the newest row, with the id deciding between rows created at the same instant. There
  // must be at least one expense, since the row is used unchecked.
  static qint64 storedAmount(ExpensesRig &rig) {
    return rig.database->connection()
        .queryOne(QStringLiteral("SELECT amount_minor FROM expenses ORDER BY created_at DESC, id DESC LIMIT 1"))
        ->at(0)
        .asInt();
  }

  // Starts with an empty holder, so closed() can be called before the first open().
  std::shared_ptr<std::optional<std::optional<bool>>> result_ = std::make_shared<std::optional<std::optional<bool>>>();
};

TEST_F(ExpenseSheetTest, ANewExpenseProposesDhakasTodayAndTheLastKnownMethod) {
  ExpensesRig rig;
  rig.clock.setNow(QDateTime(QDate(2026, 6, 30), QTime(17, 30), Qt::UTC));  // 23:30 on the last day, in Dhaka
  // This row is where the proposed method comes from: the sheet takes "nagad" from it, but not its
  // category.
  rig.addExpense("rent", 100, utcMidnight(2026, 6, 1), "nagad");
  ExpenseSheet *sheet = open(rig, pharmacyNew());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-title")), QStringLiteral("Add expense"));
  EXPECT_EQ(sheet->date(), QDate(2026, 6, 30));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-date")), QStringLiteral("30 Jun 2026"));
  EXPECT_EQ(sheet->category(), QString()) << "no category is proposed: Rent is no default";
  // A combo box shows its placeholder only while no entry is current, so the index of -1 and the
  // text below belong together.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("expense-sheet-category"))->currentIndex(), -1);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("expense-sheet-category"))->placeholderText(), QStringLiteral("Choose a category"));
  EXPECT_EQ(sheet->paidFrom(), QStringLiteral("nagad"));
  EXPECT_EQ(comboTexts(rig, "expense-sheet-paid-from"), (QStringList{"Cash", "bKash", "Nagad", "Card", "Bank transfer", "Other"}));
  const QStringList offered = comboTexts(rig, "expense-sheet-category");
  EXPECT_TRUE(offered.contains(QStringLiteral("Maintenance")) && offered.contains(QStringLiteral("Supplies")));
  EXPECT_FALSE(offered.contains(QStringLiteral("Equipment")));

  // A stored method that is none of the six is not proposed.
  rig.closeWindow();
  // Makes the next row the newer of the two. The sheet must then propose nothing, rather than fall
  // back to the older "nagad".
  rig.clock.advance(std::chrono::seconds(1));
  rig.addExpense("rent", 100, utcMidnight(2026, 6, 2), "cash_drawer");
  EXPECT_FALSE(open(rig, pharmacyNew())->paidFrom());
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("expense-sheet-paid-from"))->placeholderText(),
            QStringLiteral("Choose where the money came from"));
}

TEST_F(ExpenseSheetTest, AmountsAreReadExactlyAndBadOnesRefused) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  struct Case {
    const char *typed;
    qint64 stored;
  };
  // Amounts are stored in hundredths, with halves rounded up: 0.125 is 12.5 and becomes 13, while
  // 12.344 is 1234.4 and becomes 1234. 1.005 must give 101, though in binary floating point 1.005
  // * 100 falls just below 100.5 and would round to 100. Spaces around the number are ignored.
  for (const Case &c : {Case{"0.125", 13}, Case{"12.344", 1234}, Case{"1.005", 101}, Case{" 12.5 ", 1250}}) {
    // Gives each row its own creation time, so storedAmount() finds the one saved in this round.
    rig.clock.advance(std::chrono::seconds(1));
    open(rig, pharmacyNew());
    choose(rig, "expense-sheet-category", QStringLiteral("utility"));
    choose(rig, "expense-sheet-paid-from", QStringLiteral("cash"));
    typeAmount(rig, QString::fromLatin1(c.typed));
    rig.press(QStringLiteral("expense-sheet-save"));
    // The save finishes asynchronously, so the row is read only after the sheet has answered.
    rig.settleUntil([&] { return closed().has_value(); });
    ASSERT_EQ(closed(), std::optional<std::optional<bool>>(true)) << c.typed;
    EXPECT_EQ(storedAmount(rig), c.stored) << c.typed;
  }
  // The count after the good saves; it must be the same after the refused ones, which may queue
  // nothing.
  const int saved = rig.outbox("expense.create").size();
  ExpenseSheet *sheet = open(rig, pharmacyNew());
  // The category is left open on purpose: the amount error still comes up, so the amount is
  // checked before the category.
  choose(rig, "expense-sheet-paid-from", QStringLiteral("cash"));
  // 0.004 is above zero as typed but rounds to 0 hundredths, so it is refused too. "inf", "nan"
  // and "1e3" are texts that a general floating point parser would accept, and "1,000" shows that
  // grouping commas are not read.
  for (const char *typed : {"", "0", "-5", "abc", "1,000", "inf", "nan", "1e3", "0.004"}) {
    typeAmount(rig, QString::fromLatin1(typed));
    rig.press(QStringLiteral("expense-sheet-save"));
    EXPECT_EQ(sheet->errorText(), QStringLiteral("Enter an amount greater than zero.")) << typed;
  }
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("expense-sheet-amount"))->text(), QStringLiteral("0.004")) << "kept for correction";
  EXPECT_FALSE(closed());
  EXPECT_EQ(rig.outbox("expense.create").size(), saved);
}

// Fills in one thing at a time, so each save names the next one missing. The order is amount,
// category, method, workspace.
TEST_F(ExpenseSheetTest, ANewExpenseNeedsACategoryAMethodAndAWorkspace) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  ExpenseSheet *sheet = open(rig, pharmacyNew());
  typeAmount(rig, QStringLiteral("250"));
  rig.press(QStringLiteral("expense-sheet-save"));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Choose a category."));
  choose(rig, "expense-sheet-category", QStringLiteral("salary"));
  EXPECT_EQ(sheet->category(), QStringLiteral("salary"));
  rig.press(QStringLiteral("expense-sheet-save"));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Choose where the money came from."));
  // The workspace is taken away while the sheet is open, so the refusal below shows that a save
  // goes by the workspace at that moment, not by the one at opening.
  test::activateWorkspace(*rig.container, std::nullopt);
  choose(rig, "expense-sheet-paid-from", QStringLiteral("bkash"));
  rig.press(QStringLiteral("expense-sheet-save"));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("No active workspace."));
  // A refusal leaves the button usable, so the user can try again from the same sheet.
  EXPECT_TRUE(rig.enabled(QStringLiteral("expense-sheet-save")));
  EXPECT_FALSE(closed());
}

TEST_F(ExpenseSheetTest, AnEditShowsTheStoredValuesAndKeepsWhatItCannotName) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  // "exc_gone" is in neither list given to the sheet below, so it stands for a category that can
  // no longer be named.
  const QString id = rig.addExpense("exc_gone", 150'050, utcMidnight(2026, 5, 20));
  rig.database->connection().execute(QStringLiteral("UPDATE expenses SET paid_from_method = NULL"));
  // Read back after the update above, so the expense given to the sheet has no method.
  Expense expense = rig.view(ExpensesFilter{utcMidnight(2026, 5, 1), utcMidnight(2026, 6, 30), std::nullopt}).items.first();
  ExpenseSheetInputs inputs{expense, defaultExpenseCategoriesForVertical(BusinessVertical::virarozi),
                            {ExpenseCategory{QStringLiteral("exc_tea"), QStringLiteral("Tea")}}};
  ExpenseSheet *sheet = open(rig, inputs);
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-title")), QStringLiteral("Edit expense"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-amount")), QStringLiteral("1500.50"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-date")), QStringLiteral("20 May 2026"));
  const QStringList offered = comboTexts(rig, "expense-sheet-category");
  // The unknown category gets an entry of its own at the front, ahead of the defaults, and the
  // shop's own categories come last. The entry keeps the id "exc_gone", which the save below sends
  // back unchanged.
  EXPECT_EQ(offered.first(), QStringLiteral("Uncategorized"));
  EXPECT_EQ(offered.last(), QStringLiteral("Tea"));
  // An edit says that no method was recorded, where a new expense asks the user to choose one.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("expense-sheet-paid-from"))->placeholderText(), QStringLiteral("Not recorded"));
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("expense-sheet-paid-from"))->currentIndex(), -1);

  // A day picked in the calendar is stored as its midnight in UTC and reopens as that day.
  rig.nextPick = QDate(2026, 5, 31);
  rig.press(QStringLiteral("expense-sheet-date"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.pickerAsked.isEmpty(); }));
  ASSERT_EQ(rig.pickerAsked.size(), 1);
  // The picker opens on the stored day, not on today.
  EXPECT_EQ(std::get<0>(rig.pickerAsked[0]), QDate(2026, 5, 20));
  EXPECT_EQ(std::get<2>(rig.pickerAsked[0]), QDate(2027, 6, 10)) << "up to a year and a day ahead";
  typeAmount(rig, QStringLiteral("1500"));
  rig.press(QStringLiteral("expense-sheet-save"));
  rig.settleUntil([&] { return closed().has_value(); });
  ASSERT_EQ(closed(), std::optional<std::optional<bool>>(true));
  const auto update = rig.outbox("expense.update");
  ASSERT_EQ(update.size(), 1);
  EXPECT_EQ(update[0].second["expense_id"], id.toStdString());
  // The method was empty and was not touched, so the update leaves it out rather than writing a
  // value the user never chose. The missing description is sent as null, and 1500 goes out as
  // 150'000.
  EXPECT_EQ(update[0].second["fields"],
            (Json{{"category", "exc_gone"}, {"amount_paisa", 150'000}, {"spent_at", utcMidnight(2026, 5, 31)}, {"description", nullptr}}));
  // Fetched again because the earlier copy still holds the values from before the save.
  expense = rig.view(ExpensesFilter{utcMidnight(2026, 5, 1), utcMidnight(2026, 6, 30), std::nullopt}).items.first();
  open(rig, ExpenseSheetInputs{expense, {}, {}});
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-date")), QStringLiteral("31 May 2026"));
  // A whole amount shows no decimals: 150'000 reads "1500", where 150'050 read "1500.50" above.
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-sheet-amount")), QStringLiteral("1500"));
  (void)sheet;
}

TEST_F(ExpenseSheetTest, EditingARowDeletedMeanwhileOrADatabaseFailureKeepsTheSheetOpen) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  rig.addExpense("rent", 500, utcMidnight(2026, 6, 2));
  const Expense expense = rig.view(ExpensesFilter{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30), std::nullopt}).items.first();
  ExpenseSheet *sheet = open(rig, ExpenseSheetInputs{expense, {}, {}});
  // The row goes after the sheet has taken its copy, so the save finds nothing to update and must
  // say so instead of closing as if it had worked.
  rig.actions().remove(expense.id);
  rig.press(QStringLiteral("expense-sheet-save"));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Could not save the expense."));
  EXPECT_FALSE(closed());

  QList<ErrorReport> reports;
  // The sink is global and captures a local list by reference. It is put back before the assertion
  // on the reports, which could leave the test early with the sink still pointing at a dead list.
  const ErrorReportSink previous = setErrorReportSink([&reports](const ErrorReport &report) { reports.append(report); });
  sheet = open(rig, pharmacyNew());
  // Dropped only after the sheet is open, because opening reads the last known method from this
  // table.
  rig.database->connection().execute(QStringLiteral("DROP TABLE expenses"));
  choose(rig, "expense-sheet-category", QStringLiteral("rent"));
  choose(rig, "expense-sheet-paid-from", QStringLiteral("cash"));
  typeAmount(rig, QStringLiteral("80"));
  rig.press(QStringLiteral("expense-sheet-save"));
  setErrorReportSink(previous);
  // The failure of the deleted row came before the sink was set, so just the database error is
  // counted here.
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].text.contains(QStringLiteral("expense-sheet-save")));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Could not save the expense."));
  EXPECT_TRUE(rig.enabled(QStringLiteral("expense-sheet-save"))) << "the saving flag is cleared";
  EXPECT_TRUE(rig.enabled(QStringLiteral("expense-sheet-cancel")));
  EXPECT_FALSE(closed());
  // Cancelling does not need the lost table, so the sheet still closes, and it answers false.
  rig.press(QStringLiteral("expense-sheet-cancel"));
  rig.settleUntil([&] { return closed().has_value(); });
  EXPECT_EQ(closed(), std::optional<std::optional<bool>>(false));
}

TEST_F(ExpenseSheetTest, AMotorsShopIsOfferedVehiclePurchase) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false, BusinessVertical::motors});
  // The vertical is read from the rig's container, not written out as in pharmacyNew(), so the
  // shop type set in the options decides which categories are offered.
  open(rig, ExpenseSheetInputs{std::nullopt, defaultExpenseCategoriesForVertical(rig.container->read(businessTypeProvider)), {}});
  EXPECT_TRUE(comboTexts(rig, "expense-sheet-category").contains(QStringLiteral("Vehicle purchase")));
}

}  // namespace
}  // namespace tavro::expenses_test
