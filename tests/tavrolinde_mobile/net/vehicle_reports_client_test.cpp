// The dealer reports against a loopback server: their queries, the report-specific readings (counts and
// buckets that are no object, the listed flag, report times, absent margins) and the failure mapping that
// differs from the vehicle client's.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace vehicle_reports_client_test {

using Json = nlohmann::ordered_json;

class VehicleReportsClientTest : public ApiClientFixture {
 protected:
  // The reports client is built over the fixture's api, which a later test also hands to a plain
  // VehicleClient to compare how the two map the same failure.
  void SetUp() override {
    ApiClientFixture::SetUp();
    api = makeClient();
    reports = std::make_shared<VehicleReportsClient>(api);
  }

  std::shared_ptr<ApiClient> api;
  std::shared_ptr<VehicleReportsClient> reports;
};

TEST_F(VehicleReportsClientTest, QueriesCarryTheirKeysInOrder) {
  // Any path gets an empty success, so a wrong path shows up in the path check below and not as a
  // failed call. It also shows that the reports can be read from an empty object.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  struct Case {
    const char *name;
    // The reports return different result types. Reducing each to a bool lets them share one
    // table, and the call is made when its case runs, not when the table is built.
    std::function<QCoro::Task<bool>()> call;
    const char *path;
    QByteArray query;
  };
  // The task is taken by value, so it lives in the coroutine's own frame until it is awaited. The
  // lambda captures nothing, which matters because captures stay in the lambda object and not in
  // that frame.
  auto ok = [](auto task) -> QCoro::Task<bool> {
    const auto result = co_await std::move(task);
    co_return result.isOk();
  };
  // The documents call takes cursor, type and days, while its query runs days, limit, type and
  // cursor. Absent values leave their key out, as does the empty text given to stockAging. The
  // limit is 30 where the call names none, and the deposits call passes its own.
  const QList<Case> cases = {
      {"documents within 30 days", [&] { return ok(reports->documentsExpiring(std::nullopt, std::nullopt, 30)); },
       "/api/vehicles/reports/documents-expiring", "within_days=30&limit=30"},
      {"documents of a type, a further page",
       [&] { return ok(reports->documentsExpiring(QStringLiteral("c2"), QStringLiteral("fitness"), 60)); },
       "/api/vehicles/reports/documents-expiring", "within_days=60&limit=30&doc_type=fitness&cursor=c2"},
      {"deposits, one for the summary tab", [&] { return ok(reports->depositsHeld(1)); },
       "/api/vehicles/reports/deposits-held", "limit=1"},
      {"deposits, a further page", [&] { return ok(reports->depositsHeld(30, QStringLiteral("c3"))); },
       "/api/vehicles/reports/deposits-held", "limit=30&cursor=c3"},
      {"lead conversion", [&] { return ok(reports->leadConversion(1700000000, 1702592000)); },
       "/api/vehicles/reports/lead-conversion", "from=1700000000&to=1702592000"},
      {"stock ageing", [&] { return ok(reports->stockAging(QString())); }, "/api/vehicles/reports/stock-aging",
       "limit=30"},
      {"summary", [&] { return ok(reports->summary(1, 2)); }, "/api/vehicles/reports/summary", "from=1&to=2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(run(c.call()));
    // Each case sends one request, so the last one recorded belongs to the current case. Queries
    // are compared as raw text, which makes the order of the keys part of the check.
    EXPECT_EQ(server.requests().constLast().path, QString::fromLatin1(c.path));
    EXPECT_EQ(server.requests().constLast().rawQuery, c.query);
  }
}

TEST_F(VehicleReportsClientTest, DocumentsExpiringReadsCountsRowsAndTheListedFlag) {
  // Two answers for two calls: a full report, then one whose counts are a list and which has no
  // items or cursor.
  server.enqueue(
      "GET", "/api/vehicles/reports/documents-expiring",
      {okData(Json{{"counts", Json{{"expired", 2}, {"within_30", 5}, {"within_60", 9.9}, {"total", 16}}},
                   {"items", Json::array({Json{{"id", "doc_1"}, {"listed", 1}, {"expires_at", 1767225600},
                                               {"days_to_expiry", -3}, {"band", "expired"}},
                                          Json{{"id", "doc_2"}, {"listed", "1"}}, Json{{"id", "doc_3"}, {"listed", true}},
                                          "junk"})},
                   {"next_cursor", "c2"}}),
       okData(Json{{"counts", Json::array({1, 2})}})});
  const VehicleDocumentsExpiringReportDto report =
      run(reports->documentsExpiring(std::nullopt, std::nullopt, 30)).value();
  // The 9.9 for within_60 is cut to 9, not rounded to 10.
  EXPECT_EQ(QList<qint64>({report.expired, report.within30, report.within60, report.total}),
            QList<qint64>({2, 5, 9, 16}));
  // Three of the four entries remain, as "junk" is no object. The checks by index below rely on
  // the rows keeping the server's order.
  ASSERT_EQ(report.items.size(), 3);
  const VehicleDocExpiringRowDto &first = report.items.at(0);
  EXPECT_TRUE(first.listed) << "the number 1";
  EXPECT_EQ(first.expiresAt, 1767225600);
  // A negative number means the document has already expired, so the value must stay signed and
  // not be clamped to 0.
  EXPECT_EQ(first.daysToExpiry, -3);
  EXPECT_EQ(first.band, QStringLiteral("expired"));
  // The row had neither a doc_type nor a unit status, so these two are the defaults of the record
  // and not something the server said.
  EXPECT_EQ(first.docType, QStringLiteral("tax_token"));
  EXPECT_EQ(first.unitStatus, QStringLiteral("available"));
  EXPECT_FALSE(report.items.at(1).listed) << "the text \"1\"";
  EXPECT_TRUE(report.items.at(2).listed);
  EXPECT_EQ(report.nextCursor, QStringLiteral("c2"));

  const VehicleDocumentsExpiringReportDto bare =
      run(reports->documentsExpiring(std::nullopt, std::nullopt, 30)).value();
  EXPECT_EQ(bare, VehicleDocumentsExpiringReportDto{}) << "counts that are no object are four 0s";
}

TEST_F(VehicleReportsClientTest, AHoldTimeIsEpochSecondsOrAnIsoText) {
  // 1700000000 is 2023-11-14T22:13:20 in UTC, the same moment as the ISO text of the second row,
  // so both forms can be compared with one value.
  const QDateTime instant = QDateTime::fromSecsSinceEpoch(1700000000);
  server.enqueue("GET", "/api/vehicles/reports/deposits-held",
                 okData(Json{{"total_deposit_paisa", 15000000},
                             {"count", 3},
                             {"items", Json::array({Json{{"id", "bk_1"}, {"hold_until", 1700000000}},
                                                    Json{{"id", "bk_2"}, {"hold_until", "2023-11-14T22:13:20Z"}},
                                                    Json{{"id", "bk_3"}, {"hold_until", "soon"}},
                                                    Json{{"id", "bk_4"}, {"deposit_paisa", 500000}}})}}));
  const VehicleDepositsHeldReportDto report = run(reports->depositsHeld(30)).value();
  EXPECT_EQ(report.totalDepositPaisa, 15000000);
  EXPECT_EQ(report.count, 3);
  ASSERT_EQ(report.items.size(), 4);
  EXPECT_EQ(report.items.at(0).holdUntil, instant);
  EXPECT_EQ(report.items.at(1).holdUntil, instant);
  // Comparing two QDateTime values looks at the moment and not at the time zone, so the checks
  // above would also pass for a UTC value. Local time has to be checked on its own.
  EXPECT_EQ(report.items.at(0).holdUntil->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(report.items.at(1).holdUntil->timeSpec(), Qt::LocalTime);
  // A text that can't be read as a time costs just the time; the row itself stays in the list.
  EXPECT_FALSE(report.items.at(2).holdUntil);
  EXPECT_EQ(report.items.at(3).depositPaisa, 500000);
  EXPECT_EQ(report.items.at(3).buyerName, QString());
}

TEST_F(VehicleReportsClientTest, ConversionAgeingAndSummaryKeepTheServersFigures) {
  server.enqueue("GET", "/api/vehicles/reports/lead-conversion",
                 okData(Json{{"leads", 40},
                             {"won", 10},
                             {"conversion_rate", 0.25},
                             {"window_days", 30},
                             {"by_assignee", Json::array({Json{{"assigned_user_name", "Karim"}, {"leads", 4},
                                                               {"won", 3}, {"conversion_rate", 1}}})}}));
  const VehicleLeadConversionReportDto conversion = run(reports->leadConversion(0, 1)).value();
  // 0.25 has an exact binary form, so comparing for equality is sound here. A rate such as 0.1
  // reached by arithmetic might need a tolerance.
  EXPECT_EQ(conversion.conversionRate, 0.25);
  // The rate comes from the server and is not worked out again: 3 of 4 would be 0.75, but the 1
  // that was sent is kept. It arrives as an integer and is read as 1.0. The missing user id stays
  // absent.
  EXPECT_EQ(conversion.byAssignee,
            (QList<VehicleLeadConversionAssigneeDto>{{std::nullopt, QStringLiteral("Karim"), 4, 3, 1.0}}));

  // The second answer gives the same four figures as a list. Buckets are found by their keys, so
  // the list yields four zeros and no error.
  server.enqueue("GET", "/api/vehicles/reports/stock-aging",
                 {okData(Json{{"buckets", Json{{"0-30", 4}, {"31-60", 3}, {"61-90", 2}, {"90+", 1}}},
                              {"items", Json::array({Json{{"id", "veh_1"}, {"days_in_stock", 95}, {"bucket", "90+"}},
                                                     Json{{"id", "veh_2"}}})}}),
                  okData(Json{{"buckets", Json::array({4, 3, 2, 1})}})});
  const VehicleStockAgingReportDto ageing = run(reports->stockAging()).value();
  EXPECT_EQ(QList<qint64>({ageing.bucket0To30, ageing.bucket31To60, ageing.bucket61To90, ageing.bucketOver90}),
            QList<qint64>({4, 3, 2, 1}));
  EXPECT_EQ(ageing.items.at(0).bucket, QStringLiteral("90+"));
  // The second row had just an id, so it falls into the youngest bucket by default. A row without
  // a bucket can't be told from one the server put there.
  EXPECT_EQ(ageing.items.at(1).bucket, QStringLiteral("0-30"));
  EXPECT_EQ(ageing.items.at(1).vehicleClass, QStringLiteral("car"));
  const VehicleStockAgingReportDto listed = run(reports->stockAging()).value();
  EXPECT_EQ(QList<qint64>({listed.bucket0To30, listed.bucket31To60, listed.bucket61To90, listed.bucketOver90}),
            QList<qint64>({0, 0, 0, 0}))
      << "buckets as a list";

  // The first answer has no cost figures, neither in the total nor for the salesman. The second
  // has them, with a margin of exactly 0 to show that a real 0 is kept apart from an absent one.
  server.enqueue("GET", "/api/vehicles/reports/summary",
                 {okData(Json{{"window_days", 30},
                              {"counts", Json{{"available", 12}, {"booked", 2}, {"sold", 5}, {"listed", 9}}},
                              {"units_sold", 5},
                              {"by_salesman", Json::array({Json{{"cashier_name", "Karim"}, {"units_sold", 5}}})}}),
                  okData(Json{{"gross_margin_paisa", 0}, {"lines_without_cost", 2}})});
  const VehicleReportSummaryDto summary = run(reports->summary(0, 1)).value();
  EXPECT_EQ(QList<qint64>({summary.windowDays, summary.available, summary.booked, summary.sold, summary.listed,
                           summary.unitsSold}),
            QList<qint64>({30, 12, 2, 5, 9, 5}));
  EXPECT_FALSE(summary.grossMarginPaisa) << "absent, not 0: the role may not see costs";
  EXPECT_FALSE(summary.linesWithoutCost);
  // The salesman's row follows the same rule as the total, so a display must check for an absent
  // margin in both places.
  EXPECT_FALSE(summary.bySalesman.at(0).marginPaisa);
  const VehicleReportSummaryDto withCosts = run(reports->summary(0, 1)).value();
  EXPECT_EQ(withCosts.grossMarginPaisa, 0);
  EXPECT_EQ(withCosts.linesWithoutCost, 2);
}

TEST_F(VehicleReportsClientTest, OnlyThePlainNotFoundCodeIsNotFound) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    const char *type;
    std::optional<QString> code;
  };
  // Both of the first two are 404 answers, so the code and not the status decides. unit_not_found
  // stays a refusal with its code, while not_found becomes the not-found type and carries none. In
  // the last case the status is fine but "forty" is no number, and the failed reading comes back
  // as an error result instead of an exception.
  const QList<Case> cases = {
      {"unit not found", errorCode(404, "unit_not_found", "No unit"), "VehicleValidationError",
       QStringLiteral("unit_not_found")},
      {"not found", errorCode(404, "not_found", "No report"), "VehicleNotFoundError", std::nullopt},
      {"server", LoopbackHttpResponse::json(500, "{}"), "VehicleTransientError", std::nullopt},
      {"unauthorized", LoopbackHttpResponse::text(401, "no"), "VehicleUnauthorizedError", std::nullopt},
      {"wrong type", okData(Json{{"leads", "forty"}}), "VehicleUnknownError", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("GET", "/api/vehicles/reports/lead-conversion", c.answer);
    const Result<VehicleLeadConversionReportDto, VehicleApiError> result = run(reports->leadConversion(0, 1));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
    EXPECT_EQ(result.error().code(), c.code);
  }

  // The same code through the vehicle client is a missing unit.
  server.enqueue("GET", "/api/vehicles/units/veh_9", errorCode(404, "unit_not_found", "No unit"));
  // The client is a temporary, but it lives to the end of the full expression and so outlasts the
  // call that run completes inside it.
  EXPECT_EQ(run(VehicleClient(api).unitDetail(QStringLiteral("veh_9"))).error().typeName(),
            QStringLiteral("VehicleNotFoundError"));
}

// Starts out null, so the test begins with no client for the workspace.
inline const StateProvider<std::shared_ptr<ApiClient>> reportsTestApiProvider{
    QStringLiteral("reportsTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

TEST_F(VehicleReportsClientTest, TheProviderFollowsTheWorkspacesClient) {
  // The override watches the test provider instead of reading it once, so each set below makes the
  // reports provider build its value again.
  ProviderContainer container(std::vector<Override>{
      overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(reportsTestApiProvider); })});
  // No api client means a null reports client, which callers have to expect before a workspace is
  // ready.
  EXPECT_EQ(container.read(vehicleReportsClientProvider), nullptr);
  container.set(reportsTestApiProvider, api);
  const std::shared_ptr<VehicleReportsClient> first = container.read(vehicleReportsClientProvider);
  ASSERT_NE(first, nullptr);
  container.set(reportsTestApiProvider, makeClient(QStringLiteral("other")));
  // The first client is still held here, so the new one can't have been given its address and the
  // comparison is a real one.
  EXPECT_NE(container.read(vehicleReportsClientProvider), first);
}

}  // namespace vehicle_reports_client_test
}  // namespace tavro::test::api_client_support
