// The expenses screen driven through its keys: who may see it, the chips, the range, the list with its
// total, the delete dialog, the categories sheet and the export actions while a range loads.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet_p.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/pdf_reader.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Drives the whole screen against a loopback server and a local database, with the rig pressing
// widgets by key and reading texts back by key. Most tests add expenses and routes first, open the
// screen, wait for the load and then compare tiles, chips and total with the amounts put in.
// Request counts serve as evidence too: a count taken before an action shows whether that action
// fetched again. Results that arrive later are awaited through settleUntil, while a check right
// after a press expects the change to be immediate. chipTexts gives the chips in the order the rig
// finds them, so a comparison with it covers order as well as wording.
QStringList chipTexts(ExpensesRig &rig) {
  QStringList texts;
  for (FilterChip *chip : rig.visibleNamed<FilterChip>(QStringLiteral("expenses-chip-"))) texts.append(chip->text());
  return texts;
}

// The message alone would not prove that access is closed, so the test also checks that the
// buttons are missing and that neither list was requested.
TEST(ExpensesScreenAccess, ACashierSeesOnlyTheAccessMessage) {
  ExpensesRig rig(RigOptions{QStringLiteral("cashier")});
  rig.openScreen();
  // Gives a stray request time to reach the server; without the pause the zero counts below could
  // pass too early.
  rig.settle(100);
  auto *denied = rig.visible<EmptyState>(QStringLiteral("expenses-no-access"));
  ASSERT_TRUE(denied);
  EXPECT_EQ(denied->setup().title, QStringLiteral("You do not have access to expenses"));
  EXPECT_EQ(denied->setup().message, QStringLiteral("Ask an owner or admin for access."));
  EXPECT_FALSE(rig.shows(QStringLiteral("expenses-add")));
  EXPECT_FALSE(rig.shows(QStringLiteral("expenses-export-csv")));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expenses")), 0);
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expense-categories")), 0);
  EXPECT_TRUE(canSeeExpenses(QStringLiteral("admin")));
  // With no known role the answer is no.
  EXPECT_FALSE(canSeeExpenses(std::nullopt));
}

TEST(ExpensesScreenList, ChipsRangeTotalAndTilesFollowTheView) {
  ExpensesRig rig;
  // The route has to be in place before the screen opens and asks for the categories.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"),
                   items(Json::array({Json{{"id", "exc_tea"}, {"name", "Tea & snacks"}}})));
  rig.addExpense("rent", 4'500'000, utcMidnight(2026, 6, 15), "bank", QStringLiteral("June rent"));
  rig.addExpense("exc_tea", 35'050, utcMidnight(2026, 6, 16), "cash");
  rig.addExpense("utility", 1'000, utcMidnight(2026, 5, 31), "cash");  // last month
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  // "All" comes first, then the ten built-in categories in their fixed order, then the custom
  // ones.
  EXPECT_EQ(chipTexts(rig), (QStringList{"All", "Rent", "Utility", "Internet & phone", "Salary", "Food & refreshments", "Transport",
                                         "Marketing", "Maintenance", "Supplies", "Other", "Tea & snacks"}));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("expenses-chip-all"))->isSelectedChip());
  // The first range is the whole month of the rig's date, 9 June 2026.
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-from")), QStringLiteral("1 Jun 2026"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-to")), QStringLiteral("30 Jun 2026"));
  EXPECT_EQ(rig.tileIds().size(), 2);
  // 4'500'000 + 35'050 = 4'535'050 paisa. The expense of 31 May is one day outside the range and
  // adds nothing.
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-total")), QStringLiteral("Tk 45,350.50"));
  // The newest expense is on top, so the last tile is the rent of 15 June and the first the tea of
  // 16 June.
  const QString rent = rig.tileIds().last();
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-") + rent), QStringLiteral("Rent"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-subtitle-") + rent), QStringLiteral("15 Jun 2026 · Bank transfer · June rent"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-") + rig.tileIds().first()), QStringLiteral("Tea & snacks"));

  // "To" the 15th covers the 15th and no later.
  rig.nextPick = QDate(2026, 6, 15);
  // The date set just before is what the picker returns, so it has to be set ahead of this press.
  rig.press(QStringLiteral("expenses-to"));
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-to")), QStringLiteral("15 Jun 2026"));
  // The tea of the 16th drops out, while the rent dated on the last day itself stays.
  EXPECT_EQ(rig.tileIds(), QStringList{rent});
  auto asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses"));
  // The server is asked for the last second of the chosen day, midnight plus 86'399. Plain
  // midnight would leave out anything later on the 15th.
  EXPECT_EQ(asked.last().query.queryItemValue(QStringLiteral("to")), QString::number(utcMidnight(2026, 6, 15) + 86'399));

  // A chip filters; the selected one stays selected when tapped again.
  rig.press(QStringLiteral("expenses-chip-utility"));
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("expenses-chip-utility"))->isSelectedChip());
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).last().query.queryItemValue(QStringLiteral("category")),
            QStringLiteral("utility"));
  // The one utility expense is from May and the date range still applies, so the category filter
  // leaves nothing.
  auto *empty = rig.visible<EmptyState>(QStringLiteral("expenses-empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No expenses in this range"));
  EXPECT_FALSE(rig.shows(QStringLiteral("expenses-add"))) << "the empty panel's button stands in for the floating one";
  // Taken after the load has finished, so that load's own request is already counted.
  const int fetches = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).size();
  rig.press(QStringLiteral("expenses-chip-utility"));
  // Waits for something that should not happen: the condition must still be false when the short
  // limit runs out.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).size() > fetches; }, 100))
      << "the selected chip reloaded";
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).size(), fetches);
}

TEST(ExpensesScreenList, ADeletedRowGoesAndTheLastOneLeavesTheEmptyPanel) {
  ExpensesRig rig;
  // The returned id is part of the keys of the tile and its buttons.
  const QString id = rig.addExpense("salary", 2'200'000, utcMidnight(2026, 6, 3));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  ASSERT_EQ(rig.tileIds(), QStringList{id});
  rig.press(QStringLiteral("expense-delete-") + id);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-delete-confirm")); }));
  QStringList texts;
  // The question and its explanation are looked up by their wording among the visible labels, not
  // by key.
  for (QLabel *label : rig.visibleNamed<QLabel>(QString())) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Delete this expense?")));
  EXPECT_TRUE(texts.contains(QStringLiteral("This removes it from the list and the total. It cannot be undone.")));
  rig.press(QStringLiteral("expense-delete-confirm"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.tileIds().isEmpty(); })) << "the deleted expense leaves the list";
  ASSERT_TRUE(rig.waitLoaded());
  // Checked again after the load, so a reload that brought the deleted row back would fail here.
  EXPECT_TRUE(rig.tileIds().isEmpty());
  EXPECT_TRUE(rig.shows(QStringLiteral("expenses-empty")));
  EXPECT_FALSE(rig.shows(QStringLiteral("expenses-add")));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-total")), QStringLiteral("Tk 0.00"));
  // One confirmed deletion leaves exactly one entry in the outbox.
  EXPECT_EQ(rig.outbox("expense.delete").size(), 1);
}

// The limit applies to the tiles and not to the sum. If the total were added up from the rows
// shown, it would read Tk 500.00.
TEST(ExpensesScreenList, SixHundredRowsShowFiveHundredAndTheTotalOfAll) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  SqliteDatabase &db = rig.database->connection();
  // One transaction for all the inserts spares a commit for each of the 600 rows.
  db.transaction([&] {
    for (int i = 0; i < 600; ++i) {
      // Ids are padded to three digits, such as exp_007, and each row is one second later than the
      // one before, so no two share a time. Every row is 100 paisa: 600 * 100 = 60'000, or Tk
      // 600.00.
      db.execute(QStringLiteral("INSERT INTO expenses (workspace_id, id, category, amount_minor, spent_at, created_at, updated_at)"
                                " VALUES ('shop', ?, 'rent', 100, ?, '2026-06-01T00:00:00.000Z', '2026-06-01T00:00:00.000Z')"),
                 QStringLiteral("exp_%1").arg(i, 3, 10, QLatin1Char('0')), utcMidnight(2026, 6, 1) + i);
    }
  });
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_EQ(rig.tileIds().size(), 500);
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-total")), QStringLiteral("Tk 600.00"));
}

TEST(ExpensesScreenList, ExportsWaitForARangesFirstLoadButNotForItsReload) {
  ExpensesRig rig;
  rig.addExpense("rent", 1'000, utcMidnight(2026, 6, 3));
  // The delay keeps each load open long enough for the checks made while it runs.
  LoopbackHttpResponse slow = items(Json::array());
  slow.delayMs = 400;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"), slow);
  rig.openScreen();
  // Read straight after opening, well inside the 400 ms before the server answers.
  EXPECT_TRUE(rig.shows(QStringLiteral("expenses-loading")));
  EXPECT_FALSE(rig.enabled(QStringLiteral("expenses-export-csv")));
  EXPECT_FALSE(rig.enabled(QStringLiteral("expenses-export-pdf")));
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_TRUE(rig.enabled(QStringLiteral("expenses-export-csv")));
  // A reload of the same range keeps its rows and its exports.
  rig.container->set(expensesRefreshProvider, rig.container->read(expensesRefreshProvider) + 1);
  // The view is stored per filter, so the filter is taken from the open screen. Any other filter
  // would look at a different view, which is not the one reloading.
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.container->read(expensesViewProvider(rig.visible<ExpensesScreen>(QStringLiteral("expenses-screen"))->filter())).isLoading();
  }));
  // The rows are laid out again on a later turn of the event loop; they stay while the range reloads.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.tileIds().size() == 1; }));
  // Shows that the tile was seen during the reload and not after it. If the load had already
  // ended, the two export checks below would prove nothing.
  EXPECT_TRUE(rig.container->read(expensesViewProvider(rig.visible<ExpensesScreen>(QStringLiteral("expenses-screen"))->filter())).isLoading());
  EXPECT_TRUE(rig.enabled(QStringLiteral("expenses-export-csv")));
  EXPECT_TRUE(rig.enabled(QStringLiteral("expenses-export-pdf")));
  // Another range starts from nothing.
  rig.press(QStringLiteral("expenses-chip-rent"));
  // Choosing a category makes a new filter, and with it a view that has no earlier rows to keep.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expenses-loading")); }));
  EXPECT_FALSE(rig.enabled(QStringLiteral("expenses-export-csv")));
  ASSERT_TRUE(rig.waitLoaded());
  EXPECT_TRUE(rig.enabled(QStringLiteral("expenses-export-csv")));
}

TEST(ExpensesScreenCategories, TheSheetManagesCategoriesAndClosingItReloadsBoth) {
  ExpensesRig rig;
  // The handlers below share this list by reference, so a deletion changes what the next GET
  // returns.
  Json categories = Json::array({Json{{"id", "exc_tea"}, {"name", "Tea"}}, Json{{"id", "exc_fuel"}, {"name", "Generator fuel"}}});
  // A handler instead of a fixed answer, since the list has to be built anew for each request.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"),
                   [&categories](const LoopbackHttpRequest &) { return items(categories); });
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/expense-categories"), refusal(409, "category_exists"));
  // Removes the first entry, which is "exc_tea" because of the order above. The two have to stay
  // in step.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/expense-categories/exc_tea"), [&categories](const LoopbackHttpRequest &) {
    categories.erase(categories.begin());
    return okData(Json{{"deleted", true}});
  });
  // An expense filed under the category keeps the server's name once the category is gone.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"),
                   items(Json::array({Json{{"id", "exp_tea"}, {"category", "exc_tea"}, {"category_name", "Tea (old)"},
                                           {"amount_minor", 5'000}, {"spent_at", utcMidnight(2026, 6, 2)}}})));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  // While the category exists its current name, "Tea", wins over the "Tea (old)" stored with the
  // expense.
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-exp_tea")), QStringLiteral("Tea"));
  rig.press(QStringLiteral("expenses-manage-categories"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-row-exc_fuel")); }));
  auto *sheet = rig.visible<ExpenseCategoriesSheet>(QStringLiteral("expense-categories-sheet"));
  ASSERT_TRUE(sheet);

  // A blank name is refused before any request; a refused one keeps what was typed.
  rig.type(QStringLiteral("expense-category-add-field"), QStringLiteral("   "));
  rig.press(QStringLiteral("expense-category-add-save"));
  // Read without waiting: a blank name is refused in the sheet itself, during the press.
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Enter a category name."));
  EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/expense-categories")).isEmpty());
  rig.visible<QLineEdit>(QStringLiteral("expense-category-add-field"))->clear();
  // A tab cannot be typed into the field (it moves the focus), but a paste carries it.
  rig.visible<QLineEdit>(QStringLiteral("expense-category-add-field"))->setText(QStringLiteral("  Tea\t\tand   snacks "));
  rig.press(QStringLiteral("expense-category-add-save"));
  // The sheet has already shown the blank-name message, so an error alone is not enough. The exact
  // text is compared below to tell the two apart.
  ASSERT_TRUE(rig.settleUntil([&] { return !sheet->errorText().isEmpty(); }));
  // The name is trimmed and each inner run of spaces or tabs becomes one space before it is sent.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/expense-categories")).last().bodyJson(),
            (Json{{"name", "Tea and snacks"}}));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("A category with that name already exists."));
  // The field keeps the raw text, with its tabs and extra spaces. Tidying applies to the request
  // alone.
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-category-add-field")), QStringLiteral("  Tea\t\tand   snacks "));

  // One row in edit mode at a time.
  rig.press(QStringLiteral("expense-category-edit-exc_tea"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-rename-exc_tea")); }));
  // Starting to edit a row clears the error left by the refused name.
  EXPECT_TRUE(sheet->errorText().isEmpty());
  rig.press(QStringLiteral("expense-category-edit-exc_fuel"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-rename-exc_fuel")); }));
  // Opening the second row closes the first one without a press on its cancel button.
  EXPECT_FALSE(rig.shows(QStringLiteral("expense-category-rename-exc_tea")));
  // The rename field starts with the current name.
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-category-rename-exc_fuel")), QStringLiteral("Generator fuel"));
  rig.press(QStringLiteral("expense-category-cancel-exc_fuel"));
  rig.settle(40);

  rig.press(QStringLiteral("expense-category-delete-exc_tea"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-category-delete-confirm")); }));
  rig.press(QStringLiteral("expense-category-delete-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("expense-category-row-exc_tea")); }));
  // Both counts are taken after the deletion and before the sheet closes, so requests made by the
  // deletion are not credited to closing it.
  const int categoryFetches = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expense-categories")).size();
  const int expenseFetches = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).size();
  rig.press(QStringLiteral("expense-category-done"));
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses")).size() > expenseFetches;
  }));
  // Both lists load again, in whichever order their answers come.
  EXPECT_TRUE(rig.settleUntil([&] {
    // A request that has been received is not yet a changed page. The condition therefore also
    // waits for the chip to go and for the title to fall back on the stored name.
    return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expense-categories")).size() > categoryFetches &&
           !rig.shows(QStringLiteral("expenses-chip-exc_tea")) && rig.textOf(QStringLiteral("expense-title-exp_tea")) == QStringLiteral("Tea (old)");
  }));
  // Repeats the two visible results one by one, so that a wait that ran out shows which of them is
  // missing.
  EXPECT_FALSE(rig.shows(QStringLiteral("expenses-chip-exc_tea")));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-exp_tea")), QStringLiteral("Tea (old)"));
}

TEST(ExpensesScreenSheet, AnExpenseAddedFromTheScreenShowsAtOnce) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  auto *empty = rig.visible<EmptyState>(QStringLiteral("expenses-empty"));
  ASSERT_TRUE(empty);
  // Runs the panel's own action, since the floating add button is hidden while the list is empty.
  empty->setup().action();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("expense-sheet")); }));
  rig.type(QStringLiteral("expense-sheet-amount"), QStringLiteral("350"));
  auto *category = rig.visible<QComboBox>(QStringLiteral("expense-sheet-category"));
  category->setCurrentIndex(0);
  // QComboBox does not emit activated when the index is set from code. The signal is sent by hand
  // to stand for a user's choice.
  emit category->activated(0);
  auto *method = rig.visible<QComboBox>(QStringLiteral("expense-sheet-paid-from"));
  method->setCurrentIndex(0);
  emit method->activated(0);
  rig.press(QStringLiteral("expense-sheet-save"));
  // The tile is awaited without a reload by hand. The amount typed is in taka, so 350 shows as Tk
  // 350.00.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.tileIds().size() == 1; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-total")), QStringLiteral("Tk 350.00"));
  // With a row in the list the empty panel is gone and the floating button is back.
  EXPECT_TRUE(rig.shows(QStringLiteral("expenses-add")));
}

// The list reloads by mouse as well as by F5, like the other lists.
TEST(ExpensesScreenList, TheRefreshButtonReloadsTheList) {
  for (const bool bengali : {false, true}) {
    // Names the language in a failure message, as both passes run the same lines.
    SCOPED_TRACE(bengali ? "bn" : "en");
    ExpensesRig rig;
    rig.openScreen({900, 760}, bengali);
    ASSERT_TRUE(rig.waitLoaded());
    auto *refresh = rig.visible<QAbstractButton>(QStringLiteral("expenses-refresh"));
    ASSERT_NE(refresh, nullptr) << "no refresh button in the header";
    EXPECT_EQ(refresh->toolTip(), bengali ? QStringLiteral("রিফ্রেশ") : QStringLiteral("Refresh"));
    // Counted after the first load, so a higher number can come only from a later request.
    const int fetches = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expenses"));
    rig.press(QStringLiteral("expenses-refresh"));
    EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expenses")) > fetches; }));
    ASSERT_TRUE(rig.waitLoaded());
    EXPECT_TRUE(rig.visible<EmptyState>(QStringLiteral("expenses-empty"))) << "the reloaded list shows again";
  }
}


// The language switched while the page is open: the page turns Bengali at once, on the same range and
// category and with the rows it showed, and the PDF it then exports is Bengali.
TEST(ExpensesScreenLanguage, ALiveSwitchTurnsThePageAndItsPdfBengali) {
  // The locale is shared by the whole process. The destructor puts it back even when an ASSERT
  // leaves the test early, and as this object is declared before the rig, it does so after the rig
  // is gone.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  ExpensesRig rig;
  const QString id = rig.addExpense("rent", 150'050, utcMidnight(2026, 6, 5), "bkash", QStringLiteral("June rent"));
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  // Picks a category other than the default, so that losing the choice in the switch would be
  // noticed.
  rig.press(QStringLiteral("expenses-chip-rent"));
  ASSERT_TRUE(rig.waitLoaded());
  ASSERT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("Expenses"));
  ASSERT_EQ(rig.tileIds(), QStringList{id});
  // The switch is meant to redraw what is already loaded, so this count must not change.
  const int fetches = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expenses"));

  setAppLocale(localeOf(AppLanguage::bn));
  // The header is the one text waited for. The others are read right after it, so the page has to
  // change as a whole.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("খরচ"); }));
  // The expected text comes from the app's own formatter. This checks that the page asks for
  // Bengali, not how an amount is written in it.
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-total")), expenseMoneyText(150'050, true));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-from")), expenseDayLabel(QDate(2026, 6, 1), true));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-chip-all")), QStringLiteral("সব"));
  auto *rent = rig.visible<FilterChip>(QStringLiteral("expenses-chip-rent"));
  ASSERT_NE(rent, nullptr);
  EXPECT_TRUE(rent->isSelectedChip()) << "the category stays chosen";
  EXPECT_EQ(rig.tileIds(), QStringList{id});
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-") + id), builtinExpenseCategoryLabel(QStringLiteral("rent"), true));
  // Guards the comparison above, which would also pass if the label function returned the English
  // name for both languages.
  EXPECT_NE(rig.textOf(QStringLiteral("expense-title-") + id), QStringLiteral("Rent"));
  EXPECT_EQ(rig.textOf(QStringLiteral("expenses-add")), QStringLiteral("খরচ যোগ করুন"));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/expenses")), fetches) << "nothing is fetched again";

  // The file name has the same stamp and ASCII digits in either language.
  const QString out = rig.systemTemp.filePath(QStringLiteral("expenses-2026-06-09T06-00-00-000Z.pdf"));
  rig.dialogs->saveFolder = rig.systemTemp.path();
  rig.press(QStringLiteral("expenses-export-pdf"));
  // A file can exist before its content has been written, so its size is awaited as well.
  ASSERT_TRUE(rig.settleUntil([&] { return QFileInfo::exists(out) && QFileInfo(out).size() > 0; }));
  rig.settle(60);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const test::ReadPdf pdf = test::readPdf(file.readAll());
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  // The report's title shows which language the export used, though the page was opened in
  // English.
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("খরচের রিপোর্ট"))) << pdf.allText().toStdString();

  // And back: the page follows every switch.
  setAppLocale(localeOf(AppLanguage::en));
  // Going back shows that the page still follows the locale after its first change.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("Expenses"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("expense-title-") + id), QStringLiteral("Rent"));
}

}  // namespace
}  // namespace tavro::expenses_test
