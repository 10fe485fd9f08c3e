// The compliance audit client against a loopback server: each module's query and the rows' reading table
// with the compliance time reader.
#include "tavrolinde_mobile/src/net/compliance_audit_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace {

// Runs the client against the fixture's loopback server. A test routes a path to a canned answer,
// calls a fetch, then checks either the request the server recorded or the rows read from the
// reply. Routing the same path again replaces its answer, which lets one test walk through several
// failures. The time reader and the row readers are also called directly, without a request.
class ComplianceAuditClientTest : public ApiClientFixture {};

TEST_F(ComplianceAuditClientTest, EachModuleAsksForItsWindowAndBranch) {
  for (const char *path : {"/api/compliance/antibiotic-register", "/api/compliance/license-grade-audit",
                           "/api/compliance/expired-audit", "/api/compliance/mrp-audit"}) {
    server.route(QStringLiteral("GET"), QLatin1String(path), okData(Json::object({{"items", Json::array()}})));
  }
  ComplianceAuditClient client(makeClient());
  // No limit is passed in, yet the query carries limit=100: the client adds it, and it merely
  // equals the from value here. With nullopt or an empty branch the query ends after to.
  ASSERT_TRUE(run(client.fetchAntibioticRegister(std::nullopt, 100, 200)).isOk());
  ASSERT_TRUE(run(client.fetchLicenseGradeAudit(QString(), 100, 200)).isOk());
  ASSERT_TRUE(run(client.fetchExpiredAudit(QStringLiteral("br 1"), 100, 200)).isOk());
  ASSERT_TRUE(run(client.fetchMrpAudit(QStringLiteral("br-2"), 100, 200)).isOk());
  // Read by index in call order, which holds because each fetch is run to its end before the next
  // one starts.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4);
  EXPECT_EQ(requests[0].rawQuery, QByteArray("limit=100&from=100&to=200"));
  EXPECT_EQ(requests[1].rawQuery, QByteArray("limit=100&from=100&to=200")) << "an empty branch sends none";
  EXPECT_EQ(requests[2].path, QStringLiteral("/api/compliance/expired-audit"));
  // Compared after decoding, so the space must arrive intact whichever escape carried it.
  EXPECT_EQ(requests[2].query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("br 1"));
  EXPECT_EQ(requests[3].path, QStringLiteral("/api/compliance/mrp-audit"));
}

TEST_F(ComplianceAuditClientTest, TheRowsReadingTable) {
  // Six entries give four rows: the trailing 3 and "x" are not objects and are skipped without
  // failing the page. The other four differ in where the id, the overage and the time come from.
  const Json items = Json::array({
      Json::object({{"sale_item_id", "si-1"}, {"id", "x"}, {"unit_price_minor", 12000}, {"mrp_minor", 11500}, {"created_at", 1700000000}}),
      Json::object({{"id", "only-id"}, {"unit_price_minor", 0}, {"mrp_minor", 500}, {"created_at", 1700000000123LL}}),
      Json::object({{"overage_minor", -7}, {"created_at", "2026-05-26T09:15:00+06:00"}}),
      Json::object({{"created_at", "not a time"}}), 3, "x"});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/mrp-audit"), okData(Json::object({{"items", items}})));
  ComplianceAuditClient client(makeClient());
  const QList<MrpAuditRow> rows = run(client.fetchMrpAudit(std::nullopt, 0, 1)).value().rows;
  ASSERT_EQ(rows.size(), 4);
  // With both keys present, sale_item_id wins over id; the second row has only id and falls back
  // to it.
  EXPECT_EQ(rows[0].id, QStringLiteral("si-1"));
  // Derived when overage_minor is absent: 12000 - 11500 = 500. The next row gives 0 - 500 = -500,
  // so a price under the MRP stays negative and is not clamped to zero.
  EXPECT_EQ(rows[0].overageMinor, 500);
  EXPECT_EQ(rows[0].createdAt, 1'700'000'000'000);
  EXPECT_EQ(rows[1].id, QStringLiteral("only-id"));
  EXPECT_EQ(rows[1].overageMinor, -500);
  EXPECT_EQ(rows[1].createdAt, 1'700'000'000'123);
  EXPECT_EQ(rows[2].overageMinor, -7);
  // 09:15 at +06:00 is 03:15 UTC.
  EXPECT_EQ(rows[2].createdAt, QDateTime(QDate(2026, 5, 26), QTime(3, 15), QTimeZone::utc()).toMSecsSinceEpoch());
  // A row keeps its place when its time can't be read; createdAt is then 0.
  EXPECT_EQ(rows[3].createdAt, 0);

  // The two sides of the border between units: 99,999,999,999 still counts as seconds and is
  // multiplied by 1000, while 100,000,000,000 is taken as milliseconds unchanged.
  const Json seconds(99'999'999'999LL), millis(100'000'000'000LL);
  EXPECT_EQ(parseComplianceTimestamp(&seconds), std::optional<qint64>(99'999'999'999'000));
  EXPECT_EQ(parseComplianceTimestamp(&millis), std::optional<qint64>(100'000'000'000));
  EXPECT_EQ(parseComplianceTimestamp(nullptr), std::nullopt);

  // An antibiotic row takes its id from "id" only; flags are lenient.
  const AntibioticAuditRow abx = AntibioticAuditRow::fromJson(Json::object({{"sale_item_id", "si"}, {"id", "a1"}, {"has_rx", "1"}}));
  EXPECT_EQ(abx.id, QStringLiteral("a1"));
  EXPECT_TRUE(abx.hasRx);
  // The text "1" sets the flag above, but "yes", 0.5 and null leave it false.
  for (const Json &flag : {Json("yes"), Json(0.5), Json()}) {
    EXPECT_FALSE(AntibioticAuditRow::fromJson(Json::object({{"has_rx", flag}})).hasRx) << flag.dump();
  }
  EXPECT_TRUE(ExpiredAuditRow::fromJson(Json::object({{"is_recalled", 2}})).isRecalled);
  // A text field of the wrong type is not skipped like a stray entry: it throws.
  EXPECT_THROW(MrpAuditRow::fromJson(Json::object({{"brand_name", 5}})), WireFieldTypeError);
  // A reply without "items" is a success with no rows.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/expired-audit"), okData(Json::object()));
  EXPECT_TRUE(run(client.fetchExpiredAudit(std::nullopt, 0, 1)).value().rows.isEmpty());
}

TEST_F(ComplianceAuditClientTest, FailuresComeBackAsTheirErrorClassAndNeverAsRows) {
  // The code survives only for the 403. The 500 and 401 answers carry one too, but their errors
  // report nullopt.
  const struct {
    LoopbackHttpResponse answer;
    const char *typeName;
    std::optional<QString> code;
  } cases[] = {
      {errorCode(500, "boom", "Broken"), "ComplianceAuditServerError", std::nullopt},
      {errorCode(403, "forbidden", "Not yours"), "ComplianceAuditValidationError", QStringLiteral("forbidden")},
      {errorCode(401, "unauthenticated", "Sign in"), "ComplianceAuditUnauthorizedError", std::nullopt},
  };
  for (const auto &row : cases) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/license-grade-audit"), row.answer);
    ComplianceAuditClient client(makeClient());
    const ComplianceAuditResult<LicenseGradeAuditRow> result = run(client.fetchLicenseGradeAudit(std::nullopt, 0, 1));
    ASSERT_TRUE(result.isErr()) << row.typeName;
    EXPECT_EQ(result.error().typeName(), QLatin1String(row.typeName));
    EXPECT_EQ(result.error().code(), row.code) << row.typeName;
    EXPECT_FALSE(result.error().message().isEmpty());
  }
}

TEST_F(ComplianceAuditClientTest, TimesWithoutAZoneAreLocalAndFractionsAreCut) {
  // dateOnly holds the JSON boolean true, which the reader turns down with nullopt.
  const Json local("2026-05-26T09:15:00"), fraction("2026-05-26T09:15:00.9999Z"), dateOnly(true);
  // The expected value is built in local time as well, so the check holds in whatever zone the
  // machine runs.
  EXPECT_EQ(parseComplianceTimestamp(&local), QDateTime(QDate(2026, 5, 26), QTime(9, 15), Qt::LocalTime).toMSecsSinceEpoch());
  // .9999 becomes 999 ms; rounding would have moved the time on to 09:15:01.
  EXPECT_EQ(parseComplianceTimestamp(&fraction),
            QDateTime(QDate(2026, 5, 26), QTime(9, 15, 0, 999), QTimeZone::utc()).toMSecsSinceEpoch());
  EXPECT_EQ(parseComplianceTimestamp(&dateOnly), std::nullopt) << "neither a number nor a text";
  // The page is what the server sent, in its order, however long.
  Json many = Json::array();
  // Ids run from a0 to a99, so the size and the last id together show that nothing was dropped
  // from the end.
  for (int i = 0; i < 100; ++i) many.push_back(Json::object({{"id", "a" + std::to_string(i)}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), okData(Json::object({{"items", many}})));
  ComplianceAuditClient client(makeClient());
  const QList<AntibioticAuditRow> rows = run(client.fetchAntibioticRegister(std::nullopt, 0, 1)).value().rows;
  ASSERT_EQ(rows.size(), 100);
  EXPECT_EQ(rows.back().id, QStringLiteral("a99"));
}

}  // namespace
}  // namespace tavro::test::api_client_support
