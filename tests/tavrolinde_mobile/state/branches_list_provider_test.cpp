/*
 * Checks how a branch is read from JSON, how the client fetches a single branch, and when the list
 * provider answers with server rows or with built-in samples. The client and list tests share a
 * BranchesServer: until signIn() makes a workspace active its container has no client, and
 * afterwards reads go to the loopback server. A route therefore has to be set before the read it
 * answers, and awaitTask runs that read to its end. The last tests cover what makes a list load
 * again and which queries count as the same list.
 */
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

// Keeps the order of the list, so comparing two results checks order as well as membership.
QStringList ids(const QList<Branch> &branches) {
  QStringList out;
  for (const Branch &branch : branches) out << branch.id;
  return out;
}

TEST(BranchModelTest, ReadsItsFieldsAndDefaults) {
  const Branch full = Branch::fromJson(parseJson(std::string_view(R"({
    "id": "brn_1", "name": "Dhanmondi", "address": "Road 7", "phone": "+8801711", "license_grade": "B",
    "branch_kind": "warehouse", "dgda_drug_license_no": "DL-1", "trade_license_no": "TL-1", "ncd_permit_no": "NCD-1",
    "dgda_license_expiry": 1790726400, "trade_license_expiry": 1790726400123, "ncd_permit_expiry": "2026-06-15T00:00:00Z",
    "is_default": true, "is_active": false, "created_at": 0, "deleted_at": "2025-11-01T00:00:00.000Z"})"))
                                             .value());
  EXPECT_EQ(full.id, QStringLiteral("brn_1"));
  EXPECT_EQ(full.address, QStringLiteral("Road 7"));
  EXPECT_EQ(full.phone, QStringLiteral("+8801711"));
  EXPECT_EQ(full.licenseGrade, BranchLicenseGrade::b);
  EXPECT_EQ(full.branchKind, QStringLiteral("warehouse"));
  EXPECT_EQ(full.ncdPermitNo, QStringLiteral("NCD-1"));
  // Size decides the unit: 1790726400 is not above 99999999999, so it is taken as seconds and
  // times 1000 gives 1790726400000, while 1790726400123 is above it and stays as it is.
  EXPECT_EQ(full.dgdaLicenseExpiryMs, 1790726400000LL) << "seconds are multiplied";
  EXPECT_EQ(full.tradeLicenseExpiryMs, 1790726400123LL) << "milliseconds are kept";
  // ASSERT, because the next line dereferences the result.
  ASSERT_TRUE(full.ncdPermitExpiry());
  EXPECT_EQ(full.ncdPermitExpiry()->date(), QDate(2026, 6, 15));
  EXPECT_TRUE(full.isDefault);
  EXPECT_FALSE(full.isActive);
  EXPECT_EQ(full.createdAtMs, 0) << "0 is no time";
  // The third accepted form is ISO text. The expected value is built in UTC, so the time zone of
  // the machine cannot shift it: 1761955200000.
  EXPECT_EQ(full.deletedAtMs, QDateTime(QDate(2025, 11, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());

  // Missing or mistyped fields keep their defaults.
  const Branch odd = Branch::fromJson(parseJson(std::string_view(
      R"({"id": 7, "is_active": "no", "license_grade": "b", "dgda_license_expiry": "soon", "trade_license_expiry": 99999999999})"))
                                          .value());
  // A number where text belongs is not turned into "7"; the id stays empty.
  EXPECT_EQ(odd.id, QString());
  EXPECT_FALSE(odd.isActive) << "a flag that is there reads leniently: only true, \"true\", \"1\" or a non-zero number is set";
  EXPECT_EQ(odd.licenseGrade, BranchLicenseGrade::c) << "grades are upper-case on the wire; the unreadable one is the narrowest";
  EXPECT_EQ(odd.branchKind, QStringLiteral("retail"));
  // Unreadable text leaves the expiry unset rather than 0, which would be a real moment in 1970.
  EXPECT_EQ(odd.dgdaLicenseExpiryMs, std::nullopt);
  EXPECT_EQ(odd.tradeLicenseExpiryMs, 99999999999000LL) << "the largest value still read as seconds";
  EXPECT_EQ(odd.phone, std::nullopt);
}

TEST(BranchesClientTest, GetBranchFindsTheObjectInEachAnswerShape) {
  BranchesServer f;
  // Each text is what goes under the outer "data", so the second shape arrives as
  // data.data.branch.
  const struct {
    const char *name;
    const char *data;
  } shapes[] = {
      {"under branch", R"({"branch": {"id": "brn/1", "name": "Gulshan"}})"},
      {"under data.branch", R"({"data": {"branch": {"id": "brn/1", "name": "Gulshan"}}})"},
      {"the answer itself", R"({"id": "brn/1", "name": "Gulshan"})"},
  };
  f.signIn();
  // Read after signIn(), since without an active workspace there is no client to call.
  const auto client = f.container.read(branchesClientProvider);
  ASSERT_TRUE(client);
  for (const auto &shape : shapes) {
    // The slash in the id has to travel as %2F. Sent as it is, it would split the id into two path
    // segments and miss this route.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn%2F1"),
                   test::LoopbackHttpResponse::json(
                       200, QByteArray(R"({"ok": true, "data": )") + shape.data + QByteArray("}")));
    const auto branch = awaitTask(client->getBranch(QStringLiteral("brn/1")));
    ASSERT_TRUE(branch.isOk()) << shape.name;
    EXPECT_EQ(branch.value().name, QStringLiteral("Gulshan")) << shape.name;
  }
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_gone"),
                 test::LoopbackHttpResponse::json(404, R"({"ok": false, "error": {"code": "not_found", "message": "No such branch"}})"));
  const auto missing = awaitTask(client->getBranch(QStringLiteral("brn_gone")));
  ASSERT_TRUE(missing.isErr());
  // The code comes from the error object in the body, not from the 404 status.
  EXPECT_EQ(missing.error().code, QStringLiteral("not_found"));
}

TEST(BranchesListTest, ServerListLeavesOutInactiveBranchesUnlessAsked) {
  BranchesServer f;
  Json items = Json::array();
  items.push_back(branchJson("brn_b", "Banani", false, true));
  items.push_back(branchJson("brn_old", "Closed shop", false, false));
  items.push_back(branchJson("brn_a", "Gulshan", true, true));
  // An entry that is no object is skipped without failing the list: four entries go in, and the
  // read with inactive branches gives three.
  items.push_back("not a branch");
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(items));
  f.signIn();

  // The route gives the same four entries to both reads, so brn_old is missing here because the
  // app filters it out, not because the server did.
  const BranchesSnapshot active = awaitTask(f.container.future(branchesListProvider(BranchesQuery{false, 50})));
  EXPECT_FALSE(active.isMock);
  // brn_a is the default branch and sorts first by id, yet it stays second: nothing reorders the
  // rows.
  EXPECT_EQ(ids(active.branches), (QStringList{QStringLiteral("brn_b"), QStringLiteral("brn_a")})) << "server order";
  const BranchesSnapshot all = awaitTask(f.container.future(branchesListProvider(BranchesQuery{true, 50})));
  EXPECT_EQ(ids(all.branches).size(), 3);

  ASSERT_EQ(f.server.requestCount(), 2);
  const test::LoopbackHttpRequest &first = f.server.request(0);
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(first.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  // The parameter is left out altogether rather than sent as "false".
  EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("include_inactive")));
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("include_inactive")), QStringLiteral("true"));
}

TEST(BranchesListTest, SampleBranchesOnlyWithoutAClient) {
  BranchesServer f;
  // No signIn() yet, so there is no client. The default query leaves inactive branches out, hence
  // two samples here and three below.
  const BranchesSnapshot offline = awaitTask(f.container.future(branchesListProvider(BranchesQuery{})));
  EXPECT_TRUE(offline.isMock);
  EXPECT_EQ(ids(offline.branches), (QStringList{QStringLiteral("brn_mock_main"), QStringLiteral("brn_mock_branch2")}));
  const BranchesSnapshot all = awaitTask(f.container.future(branchesListProvider(BranchesQuery{true, 50})));
  EXPECT_EQ(ids(all.branches).size(), 3) << "the archived sample too when inactive ones are asked for";
  EXPECT_EQ(f.server.requestCount(), 0);

  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::json(500, "{}"));
  // The query below equals the one just answered with samples, so becoming active has to make the
  // list load afresh; a kept sample list would not throw.
  f.signIn();
  EXPECT_THROW(awaitTask(f.container.future(branchesListProvider(BranchesQuery{true, 50}))), std::exception)
      << "a workspace's failed read never offers the samples";
}

TEST(BranchesListTest, BumpingTheCacheReadsAgain) {
  BranchesServer f;
  Json first = Json::array();
  first.push_back(branchJson("brn_a", "Gulshan", true, true));
  Json second = first;
  second.push_back(branchJson("brn_c", "Uttara", false, true));
  // The answers are handed out in order, so the number of rows tells which read produced a list:
  // one for the first, two for the second.
  f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   QList<test::LoopbackHttpResponse>{branchesAnswer(first), branchesAnswer(second)});
  f.signIn();
  const auto provider = branchesListProvider(BranchesQuery{});
  // The callback does nothing; holding the subscription keeps a listener on the list across the
  // bump.
  auto subscription = f.container.listen(provider, [](const auto &, const auto &) {});
  EXPECT_EQ(awaitTask(f.container.future(provider)).branches.size(), 1);
  // What counts is that the value changes; the number itself means nothing to the test.
  f.container.update(branchesCacheBumpProvider, [](int n) { return n + 1; });
  EXPECT_EQ(awaitTask(f.container.future(provider)).branches.size(), 2);
  EXPECT_EQ(f.server.requestCount(), 2);
}

TEST(BranchesListTest, QueriesAreTheSameListWhenTheyAgreeOnInactiveBranches) {
  // The limit takes no part in equality, so callers asking for 50 and for 20 share one list.
  EXPECT_EQ((BranchesQuery{false, 50}), (BranchesQuery{false, 20}));
  EXPECT_NE((BranchesQuery{false, 50}), (BranchesQuery{true, 50}));
  // Equal queries must hash alike, or a lookup with limit 10 would miss the entry stored under
  // limit 50.
  EXPECT_EQ(qHash(BranchesQuery{true, 50}), qHash(BranchesQuery{true, 10}));
}

}  // namespace
}  // namespace tavro
