// How a branch is read (grade, kind, the lenient flags, expiry times in seconds or milliseconds), the branch
// client's error classes and answer shapes, and which licence expiries count as due within 30 Dhaka days.
#include "tavrolinde_mobile/src/net/branches_client.h"

#include "tavrolinde_mobile/src/net/help_content.h"
#include "tavrolinde_mobile/src/net/loyalty_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace {

class BranchReading : public ApiClientFixture {};

TEST(BranchFields, GradeKindFlagsAndTimesReadLeniently) {
  EXPECT_EQ(Branch::fromJson(Json::object({{"license_grade", "B"}})).licenseGrade, BranchLicenseGrade::b);
  EXPECT_EQ(Branch::fromJson(Json::object({{"license_grade", "C"}})).licenseGrade, BranchLicenseGrade::c);
  EXPECT_EQ(Branch::fromJson(Json::object({{"license_grade", "A"}})).licenseGrade, BranchLicenseGrade::a);
  // What cannot be read falls to the narrowest grade: grade A would open the controlled drugs.
  for (const Json &other : {Json("a"), Json("b"), Json("D"), Json(2), Json()}) {
    EXPECT_EQ(Branch::fromJson(Json::object({{"license_grade", other}})).licenseGrade, BranchLicenseGrade::c) << other.dump();
  }
  EXPECT_EQ(Branch::fromJson(Json::object()).licenseGrade, BranchLicenseGrade::c) << "a missing grade";
  EXPECT_EQ(Branch::fromJson(Json::object()).branchKind, QStringLiteral("retail"));
  EXPECT_EQ(Branch::fromJson(Json::object({{"branch_kind", "warehouse"}})).branchKind, QStringLiteral("warehouse"));

  const struct {
    Json value;
    bool active;
  } flags[] = {{Json(true), true}, {Json(false), false}, {Json(1), true}, {Json(0), false}, {Json(2.7), true},
               {Json("1"), true}, {Json("true"), true}, {Json("yes"), false}, {Json("TRUE"), false}, {Json("0"), false},
               {Json::array(), false}};
  for (const auto &flag : flags) {
    const Branch branch = Branch::fromJson(Json::object({{"is_active", flag.value}, {"is_default", flag.value}}));
    EXPECT_EQ(branch.isActive, flag.active) << flag.value.dump();
    EXPECT_EQ(branch.isDefault, flag.active) << flag.value.dump();
  }
  EXPECT_TRUE(Branch::fromJson(Json::object()).isActive) << "a branch the server does not mark inactive stays active";
  EXPECT_FALSE(Branch::fromJson(Json::object()).isDefault);

  const Branch seconds = Branch::fromJson(Json::object({{"ncd_permit_expiry", 1'767'225'600}}));
  const Branch millis = Branch::fromJson(Json::object({{"ncd_permit_expiry", 1'767'225'600'000LL}}));
  ASSERT_TRUE(seconds.ncdPermitExpiry());
  EXPECT_EQ(seconds.ncdPermitExpiryMs, millis.ncdPermitExpiryMs);
  EXPECT_EQ(*seconds.ncdPermitExpiry(), QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
  EXPECT_FALSE(Branch::fromJson(Json::object({{"ncd_permit_expiry", 0}})).ncdPermitExpiry());
  EXPECT_EQ(Branch::fromJson(Json::object({{"trade_license_expiry", "2026-03-01T00:00:00Z"}})).tradeLicenseExpiryMs,
            QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
}

TEST(BranchFields, ALicenceCountsAsDueUpToThirtyDhakaDaysAhead) {
  // 10:00 in Dhaka on 14 May 2026.
  const QDateTime now(QDate(2026, 5, 14), QTime(4, 0), QTimeZone::utc());
  const auto tradeExpiring = [](const QDateTime &at) {
    Branch branch;
    branch.tradeLicenseExpiryMs = at.toMSecsSinceEpoch();
    return branch;
  };
  const QDateTime dhakaNoon(QDate(2026, 5, 14), QTime(6, 0), QTimeZone::utc());
  EXPECT_TRUE(tradeExpiring(dhakaNoon.addDays(30)).isAnyLicenseExpiringWithin(now));
  EXPECT_FALSE(tradeExpiring(dhakaNoon.addDays(31)).isAnyLicenseExpiringWithin(now));
  EXPECT_TRUE(tradeExpiring(dhakaNoon.addDays(-400)).isAnyLicenseExpiringWithin(now)) << "already past";
  // 23:30 UTC on 12 June is 05:30 on 13 June in Dhaka: 30 days after 14 May, still due; 13 June 23:30 UTC is
  // 14 June in Dhaka, 31 days on.
  EXPECT_TRUE(tradeExpiring(QDateTime(QDate(2026, 6, 12), QTime(23, 30), QTimeZone::utc())).isAnyLicenseExpiringWithin(now));
  EXPECT_FALSE(tradeExpiring(QDateTime(QDate(2026, 6, 13), QTime(23, 30), QTimeZone::utc())).isAnyLicenseExpiringWithin(now));
  // 17:59 UTC on 13 May is still 13 May in Dhaka (23:59): yesterday, so due; 18:00 is already 14 May.
  EXPECT_TRUE(tradeExpiring(QDateTime(QDate(2026, 5, 13), QTime(17, 59), QTimeZone::utc())).isAnyLicenseExpiringWithin(now));
  EXPECT_FALSE(Branch{}.isAnyLicenseExpiringWithin(now)) << "nothing set";
  Branch mixed;
  mixed.dgdaLicenseExpiryMs = dhakaNoon.addDays(200).toMSecsSinceEpoch();
  mixed.ncdPermitExpiryMs = dhakaNoon.addDays(5).toMSecsSinceEpoch();
  EXPECT_TRUE(mixed.isAnyLicenseExpiringWithin(now)) << "any one of the three";
}

TEST_F(BranchReading, ErrorsHaveFiveClassesAndOneBranchIsFoundInEveryShape) {
  BranchesClient client(makeClient());
  const struct {
    LoopbackHttpResponse answer;
    const char *typeName;
  } failures[] = {
      {errorCode(403, "unauthenticated"), "BranchesUnauthorizedError"},
      {errorCode(404, "not_found", "No such branch"), "BranchesNotFoundError"},
      {errorCode(422, "bad_branch"), "BranchesValidationError"},
      {errorCode(500, "boom"), "BranchesServerError"},
  };
  for (const auto &failure : failures) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches/b1"), failure.answer);
    const auto failed = run(client.getBranch(QStringLiteral("b1")));
    ASSERT_TRUE(failed.isErr()) << failure.typeName;
    EXPECT_EQ(failed.error().typeName(), QLatin1String(failure.typeName));
  }
  // Every attempt of the client's own retry finds the connection dropped.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/b1"), LoopbackHttpResponse::connectionReset());
  const auto lost = run(client.getBranch(QStringLiteral("b1")));
  ASSERT_TRUE(lost.isErr());
  EXPECT_EQ(lost.error().typeName(), QStringLiteral("BranchesNetworkError"));

  const char *shapes[] = {R"({"branch": {"id": "b1", "name": "Gulshan"}})", R"({"data": {"branch": {"id": "b1", "name": "Gulshan"}}})",
                          R"({"data": {"id": "b1", "name": "Gulshan"}})", R"({"id": "b1", "name": "Gulshan"})"};
  for (const char *shape : shapes) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches/b1"),
                   LoopbackHttpResponse::json(200, QByteArray(R"({"ok": true, "data": )") + shape + "}"));
    const auto branch = run(client.getBranch(QStringLiteral("b1")));
    ASSERT_TRUE(branch.isOk()) << shape;
    EXPECT_EQ(branch.value().name, QStringLiteral("Gulshan")) << shape;
  }

  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json::object({{"page", 1}})));
  const auto noItems = run(client.listBranches(false));
  ASSERT_TRUE(noItems.isErr()) << "a list without items is never an empty shop";
  EXPECT_EQ(noItems.error().typeName(), QStringLiteral("BranchesServerError"));
}

// An id from outside is one path segment, never a dot-segment: "." and ".." would have a resolver or proxy
// climb to another resource (percent-encoding leaves them as they are), so nothing is asked for them.
TEST_F(BranchReading, AnIdThatIsADotSegmentReachesNoOtherPath) {
  BranchesClient branches(makeClient());
  const std::shared_ptr<ApiClient> api = makeClient();
  LoyaltyClient loyalty(api);
  for (const char *id : {".", "..", ""}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(run(branches.getBranch(QString::fromLatin1(id))).isErr());
    EXPECT_TRUE(run(loyalty.fetchAccount(QString::fromLatin1(id))).isErr());
    EXPECT_FALSE(run(fetchHelpArticleBody(*api, QString::fromLatin1(id))).has_value());
  }
  EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
  // An ordinary id with a slash in it stays one segment.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/a%2Fb"), okData(Json{{"branch", {{"id", "a/b"}, {"name", "Gulshan"}}}}));
  EXPECT_TRUE(run(branches.getBranch(QStringLiteral("a/b"))).isOk());
}

}  // namespace
}  // namespace tavro::test::api_client_support
