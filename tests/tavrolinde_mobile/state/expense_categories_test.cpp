// The expense categories: the built-in keys and their labels, the names the shop types, the label rule the
// lists and exports share, and the online-only mutations against a loopback server with the cache they
// refresh in a real database.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_shared/src/state/provider_watch.h"

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Checks the category rules as plain functions, then the category list and its controller against
// a loopback server. Fetched categories go into a cache that the provider lists from, and raising
// the refresh counter makes the provider load again. A successful mutation raises the same
// counter, which is how a change reaches an open list, so the tests read the counter to see
// whether a mutation took effect.
TEST(ExpenseCategoryRules, LabelsAndTheKeysEachVerticalOffers) {
  EXPECT_EQ(builtinExpenseCategoryLabel(QStringLiteral("vehicle_acquisition"), false), QStringLiteral("Vehicle purchase"));
  EXPECT_EQ(builtinExpenseCategoryLabel(QStringLiteral("tax"), false), QStringLiteral("Tax & fees"));
  EXPECT_EQ(builtinExpenseCategoryLabel(QStringLiteral("vehicle_acquisition"), true), QStringLiteral("গাড়ি ক্রয়"));
  EXPECT_EQ(builtinExpenseCategoryLabel(QStringLiteral("rent"), true), QStringLiteral("ভাড়া"));
  // A key without a label of its own is shown with its first letter raised and the rest,
  // underscore included, unchanged.
  EXPECT_EQ(builtinExpenseCategoryLabel(QStringLiteral("pest_control"), false), QStringLiteral("Pest_control"));
  EXPECT_EQ(builtinExpenseCategoryLabel(QString(), false), QString());
  EXPECT_TRUE(isBuiltinExpenseCategory(QStringLiteral("furniture")));
  // The match is case-sensitive: the label's spelling is not the key.
  EXPECT_FALSE(isBuiltinExpenseCategory(QStringLiteral("Rent")));

  const QStringList pharmacy = defaultExpenseCategoriesForVertical(BusinessVertical::virarozi);
  EXPECT_TRUE(pharmacy.contains(QStringLiteral("maintenance")) && pharmacy.contains(QStringLiteral("supplies")));
  EXPECT_FALSE(pharmacy.contains(QStringLiteral("equipment")));
  // The two verticals share one list, order included, so what is checked for the first holds for
  // the supermarket too.
  EXPECT_EQ(defaultExpenseCategoriesForVertical(BusinessVertical::supermarket), pharmacy);
  EXPECT_EQ(defaultExpenseCategoriesForVertical(BusinessVertical::motors),
            (QStringList{"rent", "utility", "internet", "salary", "food", "transport", "marketing", "equipment", "repair",
                         "vehicle_acquisition", "other"}));
  EXPECT_FALSE(defaultExpenseCategoriesForVertical(BusinessVertical::gadget).contains(QStringLiteral("vehicle_acquisition")));
  for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget, BusinessVertical::motors}) {
    const QStringList keys = defaultExpenseCategoriesForVertical(vertical);
    // Both keys have a place among the built-ins above, yet neither is offered: a key can be known
    // for display without being in a vertical's list.
    EXPECT_FALSE(keys.contains(QStringLiteral("furniture")) || keys.contains(QStringLiteral("tax")));
    EXPECT_EQ(keys.last(), QStringLiteral("other"));
  }
}

TEST(ExpenseCategoryRules, NamesAreNormalisedAndLabelsFallBackInOrder) {
  // Outer blanks are dropped, and a run of spaces and tabs inside the name becomes a single space.
  EXPECT_EQ(normalizeExpenseCategoryName(QStringLiteral("  Tea \t\t and   snacks  ")), QStringLiteral("Tea and snacks"));
  // Too long a name is cut to 40 characters, not refused.
  EXPECT_EQ(normalizeExpenseCategoryName(QString(45, u'a')), QString(40, u'a'));
  // Nothing is left after trimming, so there is no name at all, which callers must tell apart from
  // a usable one.
  EXPECT_FALSE(normalizeExpenseCategoryName(QStringLiteral(" \t ")));

  // The checks below go down the order of fallback: a built-in label beats the server's, the
  // shop's current name beats the label that came with the row, that label serves when the id is
  // unknown, and the last resort is the uncategorized text in the chosen language.
  const QHash<QString, QString> names{{QStringLiteral("exc_tea"), QStringLiteral("Tea")}};
  EXPECT_EQ(expenseCategoryLabel(QStringLiteral("rent"), false, names, QStringLiteral("Server")), QStringLiteral("Rent"));
  EXPECT_EQ(expenseCategoryLabel(QStringLiteral("exc_tea"), false, names, QStringLiteral("Old tea")), QStringLiteral("Tea"));
  EXPECT_EQ(expenseCategoryLabel(QStringLiteral("exc_gone"), false, names, QStringLiteral("Cleaning")), QStringLiteral("Cleaning"));
  EXPECT_EQ(expenseCategoryLabel(QStringLiteral("exc_gone"), false, names), QStringLiteral("Uncategorized"));
  EXPECT_EQ(expenseCategoryLabel(QStringLiteral("exc_gone"), true, names), QStringLiteral("শ্রেণীবিহীন"));

  EXPECT_EQ(expenseCategoryErrorText(QStringLiteral("category_exists"), false), QStringLiteral("A category with that name already exists."));
  EXPECT_EQ(expenseCategoryErrorText(QStringLiteral("category_limit_reached"), false),
            QStringLiteral("You've reached the maximum number of custom categories."));
  EXPECT_EQ(expenseCategoryErrorText(QStringLiteral("offline"), false), QStringLiteral("Connect to the internet to manage categories."));
  // A code without a text of its own and no code at all both end in the general message.
  EXPECT_EQ(expenseCategoryErrorText(QStringLiteral("not_allowed"), false), QStringLiteral("Could not save."));
  EXPECT_EQ(expenseCategoryErrorText(std::nullopt, false), QStringLiteral("Could not save."));
}

// The helpers are static and take the rig, because each test builds its own with the sign-in state
// it needs.
class ExpenseCategoriesState : public ::testing::Test {
 protected:
  static QList<ExpenseCategory> categories(ExpensesRig &rig) { return test::awaitTask(rig.container->future(expenseCategoriesProvider)); }
  // Waits for the mutation to finish, so that consecutive calls take the server's queued answers
  // in a known order.
  static ExpenseCategoryMutationResult run(ExpensesRig &/*rig*/, QCoro::Task<ExpenseCategoryMutationResult> task) {
    return test::awaitTask(std::move(task));
  }
  static ExpenseCategoriesController &controller(ExpensesRig &rig) { return *rig.container->read(expenseCategoriesControllerProvider); }
  static int refreshes(ExpensesRig &rig) { return rig.container->read(expenseCategoriesRefreshProvider); }
};

TEST_F(ExpenseCategoriesState, TheCacheFollowsTheServerAndOutlivesItsFailures) {
  ExpensesRig rig;
  // The rows test reading and sorting together. Zulu has no sort_order and comes first; 2.9 is
  // read as 2, which ties Alpha with beta and lets Alpha go ahead, where a kept fraction would put
  // it last. The row with a numeric id is dropped without spoiling the others.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"),
                   items(Json::array({Json{{"id", "exc_b"}, {"name", "beta"}, {"sort_order", 2}},
                                      Json{{"id", "exc_a"}, {"name", "Alpha"}, {"sort_order", 2.9}},
                                      Json{{"id", "exc_z"}, {"name", "Zulu"}}, Json{{"id", 4}, {"name", "No id"}}})));
  // Held open as a screen holds it, so that a refresh reloads this one list.
  QObject screen;
  QList<AsyncValue<QList<ExpenseCategory>>> seen;
  watch(&screen, *rig.container, expenseCategoriesProvider, [&seen](const AsyncValue<QList<ExpenseCategory>> &value) { seen.append(value); });
  QList<ExpenseCategory> listed = categories(rig);
  EXPECT_EQ(listed, (QList<ExpenseCategory>{{"exc_z", "Zulu"}, {"exc_a", "Alpha"}, {"exc_b", "beta"}}));
  // A failed fetch keeps the cache; a successful empty list empties it.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"), refusal(503, "down"));
  rig.container->set(expenseCategoriesRefreshProvider, refreshes(rig) + 1);
  // The count of 4 takes in the first load and all tries of the failed refresh. Waiting for it as
  // well as for the end of loading keeps the test from accepting the state from before the reload.
  EXPECT_TRUE(rig.settleStepping([&] { return rig.server.requestCount() == 4 && !seen.last().isLoading(); }));
  // The three rows are still given as the value, although the refresh failed.
  EXPECT_EQ(seen.last().value().size(), 3);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"), items(Json::array()));
  rig.container->set(expenseCategoriesRefreshProvider, refreshes(rig) + 1);
  // An empty answer that succeeded is real news, so the three cached rows must go.
  EXPECT_TRUE(categories(rig).isEmpty());
}

TEST_F(ExpenseCategoriesState, MutationsSendTheNameAndMapTheAnswers) {
  ExpensesRig rig;
  // The answers are handed out in this order, one for each create below, so a call added or moved
  // would shift the codes that the later ones expect.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/expense-categories"),
                     {okData(Json{{"category", {{"id", "exc_1"}, {"name", "Tea"}}}}), refusal(409, "category_exists"),
                      refusal(409, "category_limit_reached"), LoopbackHttpResponse::text(500, "upstream broke")});
  EXPECT_EQ(run(rig, controller(rig).create(QStringLiteral("Tea"))), (ExpenseCategoryMutationResult{true, std::nullopt}));
  EXPECT_EQ(refreshes(rig), 1);
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/expense-categories"))[0].bodyJson(), (Json{{"name", "Tea"}}));
  EXPECT_EQ(run(rig, controller(rig).create(QStringLiteral("Tea"))).code, QStringLiteral("category_exists"));
  EXPECT_EQ(run(rig, controller(rig).create(QStringLiteral("More"))).code, QStringLiteral("category_limit_reached"));
  // The 500 carries plain text with no code to read, so the result falls back to the general one.
  EXPECT_EQ(run(rig, controller(rig).create(QStringLiteral("More"))).code, QStringLiteral("error"));
  EXPECT_EQ(refreshes(rig), 1) << "only a success refreshes";

  // The id is one encoded path segment.
  const QString odd = QStringLiteral("exc a/b?");
  // Left as they are, the slash would split the id into two path segments and the question mark
  // would start a query. Encoded, the space, slash and question mark become %20, %2F and %3F.
  const QString path = QStringLiteral("/api/expense-categories/exc%20a%2Fb%3F");
  // The answer names no category name, and the rename still counts as a success.
  rig.server.route(QStringLiteral("PATCH"), path, okData(Json{{"category", {{"id", "x"}}}}));
  EXPECT_TRUE(run(rig, controller(rig).rename(odd, QStringLiteral("Snacks"))).success);
  ASSERT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), path).size(), 1);
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), path)[0].bodyJson(), (Json{{"name", "Snacks"}}));

  // A category the server no longer has counts as deleted; any other refusal does not.
  rig.server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/expense-categories/exc_1"),
                     {refusal(404, "not_found"), refusal(403, "forbidden")});
  // Taken afresh, because the mutations above have already moved the counter.
  const int before = refreshes(rig);
  EXPECT_EQ(run(rig, controller(rig).remove(QStringLiteral("exc_1"))), (ExpenseCategoryMutationResult{true, std::nullopt}));
  // A category found to be gone still has to leave the open list, so this path refreshes as a
  // plain delete would.
  EXPECT_EQ(refreshes(rig), before + 1);
  EXPECT_EQ(run(rig, controller(rig).remove(QStringLiteral("exc_1"))).code, QStringLiteral("forbidden"));
}

TEST_F(ExpenseCategoriesState, SignedOutEveryMutationIsOfflineAndSendsNothing) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  // The three mutations run one after another while the list is being built, before the loop makes
  // its first check.
  for (auto result : {run(rig, controller(rig).create(QStringLiteral("Tea"))),
                      run(rig, controller(rig).rename(QStringLiteral("exc_1"), QStringLiteral("Tea"))),
                      run(rig, controller(rig).remove(QStringLiteral("exc_1")))}) {
    EXPECT_EQ(result, (ExpenseCategoryMutationResult{false, QStringLiteral("offline")}));
  }
  EXPECT_EQ(rig.server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::expenses_test
