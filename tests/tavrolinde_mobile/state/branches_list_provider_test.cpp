#include "tavrolinde_mobile/src/net/branches_client.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using branches_test::branchesAnswer;
using branches_test::branchJson;
using branches_test::BranchesServer;
using test::awaitTask;

QStringList ids(const QList<Branch> &branches) {
  QStringList out;
  for (const Branch &branch : branches) out << branch.id;
  return out;
}

TEST(BranchModelTest, ReadsItsFieldsAndDefaults) {
  const Branch full = Branch::fromJson(branchJson("brn_1", "Dhanmondi", true, false));
  EXPECT_EQ(full, (Branch{QStringLiteral("brn_1"), QStringLiteral("Dhanmondi"), true, false}));
  // Missing or mistyped fields keep their defaults.
  Json odd = Json::object();
  odd["id"] = 7;
  odd["is_active"] = "no";
  EXPECT_EQ(Branch::fromJson(odd), (Branch{QString(), QString(), false, true}));
}

TEST(BranchesListTest, ServerListLeavesOutInactiveBranchesUnlessAsked) {
  BranchesServer f;
  Json items = Json::array();
  items.push_back(branchJson("brn_b", "Banani", false, true));
  items.push_back(branchJson("brn_old", "Closed shop", false, false));
  items.push_back(branchJson("brn_a", "Gulshan", true, true));
  items.push_back("not a branch");
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(items));
  f.signIn();

  const BranchesSnapshot active = awaitTask(f.container.future(branchesListProvider(BranchesQuery{false, 50})));
  EXPECT_FALSE(active.isMock);
  EXPECT_EQ(ids(active.branches), (QStringList{QStringLiteral("brn_b"), QStringLiteral("brn_a")})) << "server order";
  const BranchesSnapshot all = awaitTask(f.container.future(branchesListProvider(BranchesQuery{true, 50})));
  EXPECT_EQ(ids(all.branches).size(), 3);

  ASSERT_EQ(f.server.requestCount(), 2);
  const test::LoopbackHttpRequest &first = f.server.request(0);
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("include_inactive")));
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("include_inactive")), QStringLiteral("true"));
}

TEST(BranchesListTest, SampleBranchesAreFlaggedWithoutClientOrAfterAFailure) {
  BranchesServer f;
  const BranchesSnapshot offline = awaitTask(f.container.future(branchesListProvider(BranchesQuery{})));
  EXPECT_TRUE(offline.isMock);
  EXPECT_EQ(ids(offline.branches), (QStringList{QStringLiteral("brn_mock_main"), QStringLiteral("brn_mock_branch2")}));
  EXPECT_EQ(f.server.requestCount(), 0);

  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::json(503, "{}"));
  f.signIn();
  const BranchesSnapshot failed = awaitTask(f.container.future(branchesListProvider(BranchesQuery{true, 50})));
  EXPECT_TRUE(failed.isMock);
  EXPECT_EQ(ids(failed.branches).size(), 3) << "the archived sample too when inactive ones are asked for";
}

TEST(BranchesListTest, BumpingTheCacheReadsAgain) {
  BranchesServer f;
  Json first = Json::array();
  first.push_back(branchJson("brn_a", "Gulshan", true, true));
  Json second = first;
  second.push_back(branchJson("brn_c", "Uttara", false, true));
  f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   QList<test::LoopbackHttpResponse>{branchesAnswer(first), branchesAnswer(second)});
  f.signIn();
  const auto provider = branchesListProvider(BranchesQuery{});
  auto subscription = f.container.listen(provider, [](const auto &, const auto &) {});
  EXPECT_EQ(awaitTask(f.container.future(provider)).branches.size(), 1);
  f.container.update(branchesCacheBumpProvider, [](int n) { return n + 1; });
  EXPECT_EQ(awaitTask(f.container.future(provider)).branches.size(), 2);
  EXPECT_EQ(f.server.requestCount(), 2);
}

TEST(BranchesListTest, QueriesAreTheSameListWhenTheyAgreeOnInactiveBranches) {
  EXPECT_EQ((BranchesQuery{false, 50}), (BranchesQuery{false, 20}));
  EXPECT_NE((BranchesQuery{false, 50}), (BranchesQuery{true, 50}));
  EXPECT_EQ(qHash(BranchesQuery{true, 50}), qHash(BranchesQuery{true, 10}));
}

}  // namespace
}  // namespace tavro
