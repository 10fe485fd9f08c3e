// The catalogue and expiry alert clients against a loopback server: the queries as sent, the lenient
// readers of the alert rows, and how a dismissal's answers and failures are read.
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::stock_alerts_clients_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Drives the catalogue and expiry alert clients through real HTTP exchanges with a loopback server
// and checks both sides: the request the server recorded and the value or typed error the client
// returned. SetUp builds one ApiClient and shares it between the two clients, so the base fixture
// has to be set up first. A test scripts the server's answers, runs the client call to its end,
// then reads the recorded requests by index. Queued answers are used up in the order they were
// given, so the calls in a test must keep that order too.
class StockAlertsClientsTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    api = makeClient();
    catalog = std::make_shared<CatalogAlertsClient>(api);
    expiry = std::make_shared<ExpiryAlertsClient>(api);
  }
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<CatalogAlertsClient> catalog;
  std::shared_ptr<ExpiryAlertsClient> expiry;
};

// Leniency has two levels here. A row without an id or a kind is dropped, while a kept row with an
// odd number or flag falls back field by field. Of the five rows sent, a1 and a2 survive.
TEST_F(StockAlertsClientsTest, CatalogAlertsAreReadLeniently) {
  Json items = Json::array();
  items.push_back(Json{{"id", "a1"}, {"kind", "recall"}, {"received_at", "1700000000"}, {"batch_no", "B7"},
                       {"old_selling_clamped", 1}});
  // Each field shows a different fallback: an array as the time gives 0, the text "1500" is read
  // as 1500, 1700.9 is cut to 1700, and the flag "yes" counts as false.
  items.push_back(Json{{"id", "a2"}, {"kind", "brand_new"}, {"received_at", Json::array()},
                       {"old_mrp_minor", "1500"}, {"new_mrp_minor", 1700.9}, {"old_selling_clamped", "yes"}});
  items.push_back(Json{{"kind", "recall"}});      // no id: skipped
  items.push_back(Json{{"id", "a3"}});            // no kind: skipped
  items.push_back(Json("not an object"));         // skipped
  server.route("GET", "/api/catalog-alerts", okData(Json{{"items", items}, {"page", 0}}));
  // QString() is a filter that is present but empty, unlike the std::nullopt passed in other
  // tests. Both a null and an empty filter have to be accepted by the client.
  const auto result = run(catalog->fetchAlerts(QString(), 4));
  ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
  const CatalogAlertsPage &page = result.value();
  ASSERT_EQ(page.items.size(), 2);
  EXPECT_EQ(page.items[0].kind, CatalogAlertKind::recall);
  EXPECT_EQ(page.items[0].receivedAt, 1700000000);
  // The time is in whole seconds since the epoch. The trailing Z appears only if the date-time is
  // in UTC, so a conversion to local time would fail here.
  EXPECT_EQ(page.items[0].receivedAtDateTime().toString(Qt::ISODate), QStringLiteral("2023-11-14T22:13:20Z"));
  EXPECT_EQ(page.items[0].batchNo, QStringLiteral("B7"));
  EXPECT_TRUE(page.items[0].oldSellingClamped);
  EXPECT_EQ(page.items[1].kind, CatalogAlertKind::unknown);
  // An unknown kind keeps its wire text next to the enum value, so a kind the app doesn't know yet
  // is still shown as a row and not lost.
  EXPECT_EQ(page.items[1].rawKind, QStringLiteral("brand_new"));
  EXPECT_EQ(page.items[1].receivedAt, 0);
  EXPECT_EQ(page.items[1].oldMrpMinor, 1500);
  EXPECT_EQ(page.items[1].newMrpMinor, 1700);
  EXPECT_FALSE(page.items[1].oldSellingClamped);
  EXPECT_EQ(page.page, 4) << "page 0 reports the requested page";
  EXPECT_EQ(page.total, 0) << "no total gives 0";

  const auto &request = server.request(0);
  EXPECT_EQ(request.query.queryItemValue("page"), QStringLiteral("4"));
  EXPECT_EQ(request.query.queryItemValue("limit"), QStringLiteral("30"));
  EXPECT_FALSE(request.query.hasQueryItem("kinds")) << "an empty filter sends no kinds";
}

TEST_F(StockAlertsClientsTest, CatalogAlertFlagsAndKinds) {
  struct Case {
    Json value;
    bool flag;
  };
  // The flag is a fixed list of accepted forms, not general truthiness: true, 1, "1" and "true"
  // count, while 2 and "yes" do not. The last entry is a JSON null, meaning a field that is
  // present without a value.
  const std::vector<Case> flags = {{true, true},   {1, true},      {"1", true},  {"true", true}, {false, false},
                                   {0, false},     {"yes", false}, {"0", false}, {2, false},     {nullptr, false}};
  for (const Case &c : flags) EXPECT_EQ(alertFlag(&c.value), c.flag) << c.value.dump();
  // A null pointer is a different case from the JSON null above: it stands for a field that is
  // absent from the row, and must be answered without being dereferenced.
  EXPECT_FALSE(alertFlag(nullptr));

  const std::vector<std::pair<const char *, CatalogAlertKind>> kinds = {
      {"recall", CatalogAlertKind::recall}, {"mrp_corrected", CatalogAlertKind::mrpCorrected},
      {"publish", CatalogAlertKind::publish}, {"Recall", CatalogAlertKind::unknown}};
  // Matching is case-sensitive: "Recall" still yields an alert, but its kind is unknown.
  for (const auto &[wire, kind] : kinds) {
    const std::optional<CatalogAlert> alert = CatalogAlert::fromJson(Json{{"id", "x"}, {"kind", wire}});
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->kind, kind) << wire;
  }
}

TEST_F(StockAlertsClientsTest, CatalogAlertsSendTheKindAndMapFailures) {
  // Four answers for the four fetches below, in this order: a good page, a 401, a 400 with an
  // error envelope, and a page whose row has a number as its reason.
  server.enqueue("GET", "/api/catalog-alerts",
                 {okData(Json{{"items", Json::array()}, {"page", 2}, {"total", 31}}),
                  LoopbackHttpResponse::text(401, "no"), errorCode(400, "bad_kind", "Bad kind"),
                  okData(Json{{"items", Json::array({Json{{"id", "a"}, {"kind", "recall"}, {"reason", 5}}})}})});
  const auto ok = run(catalog->fetchAlerts(QStringLiteral("mrp_corrected"), 2));
  ASSERT_TRUE(ok.isOk());
  EXPECT_EQ(ok.value().page, 2);
  EXPECT_EQ(ok.value().total, 31);
  EXPECT_EQ(server.request(0).query.queryItemValue("kinds"), QStringLiteral("mrp_corrected"));

  const auto unauthorized = run(catalog->fetchAlerts(std::nullopt, 1));
  ASSERT_TRUE(unauthorized.isErr());
  EXPECT_EQ(unauthorized.error().typeName(), QStringLiteral("CatalogAlertsUnauthorizedError"));
  const auto refused = run(catalog->fetchAlerts(std::nullopt, 1));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("CatalogAlertsRequestError"));
  EXPECT_EQ(refused.error().message(), QStringLiteral("Bad kind"));
  // Text fields are stricter than numbers and flags. The number 5 as the reason is neither
  // converted nor skipped with its row: it fails the whole page, and is reported under the request
  // kind, the same kind of error family as a refusal.
  const auto wrongKind = run(catalog->fetchAlerts(std::nullopt, 1));
  ASSERT_TRUE(wrongKind.isErr()) << "a reason that is a number fails the read";
  EXPECT_EQ(wrongKind.error().kind(), CatalogAlertsErrorKind::request);
}

TEST_F(StockAlertsClientsTest, ExpiryAlertsAskForThePendingFirstPageAndCountDays) {
  // The expiry dates are built from the fixture's clock, cut from microseconds to seconds, and
  // daysLeft is given the same clock. The day counts therefore don't depend on when the test runs.
  const qint64 now = clock.nowMicros() / 1'000'000;
  Json items = Json::array();
  items.push_back(Json{{"id", "e1"}, {"expiry_date", now + 36 * 3600}, {"name", "Napa"}, {"stock_qty", 12.9},
                       {"batch_id", "b1"}, {"status", "pending"}});
  items.push_back(Json{{"id", "e2"}, {"expiry_date", now - 36 * 3600}});
  // An id alone is enough for an expiry row: its date becomes 0 and its texts empty. The bare
  // number after it is no object and is dropped, so four items give three rows.
  items.push_back(Json{{"id", "e3"}});
  items.push_back(Json(7));
  server.route("GET", "/api/expiry-alerts", okData(Json{{"items", items}}));
  const auto result = run(expiry->fetchAlerts());
  ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
  const auto &rows = result.value().items;
  ASSERT_EQ(rows.size(), 3);
  // 36 hours are 1.5 days, and the count is 1. The row that expired 36 hours ago gives -1, where
  // rounding down would give -2.
  EXPECT_EQ(rows[0].daysLeft(clock), 1);
  EXPECT_EQ(rows[0].stockQty, 12);
  EXPECT_EQ(rows[0].name, QStringLiteral("Napa"));
  EXPECT_EQ(rows[1].daysLeft(clock), -1);
  EXPECT_EQ(rows[2].expiryDate, 0);
  EXPECT_TRUE(rows[2].nameBn.isEmpty());
  const auto &query = server.request(0).query;
  EXPECT_EQ(query.queryItemValue("status"), QStringLiteral("pending"));
  EXPECT_EQ(query.queryItemValue("page"), QStringLiteral("1"));
  EXPECT_EQ(query.queryItemValue("limit"), QStringLiteral("50"));
}

TEST_F(StockAlertsClientsTest, ExpiryFetchFailuresKeepTheirKind) {
  server.enqueue("GET", "/api/expiry-alerts",
                 {errorCode(422, "bad_status", "Bad status"), LoopbackHttpResponse::text(401, "no"),
                  okData(Json{{"items", Json::array({Json{{"id", "e"}, {"stock_qty", "12"}}})}})});
  const auto validation = run(expiry->fetchAlerts());
  ASSERT_TRUE(validation.isErr());
  EXPECT_EQ(validation.error().typeName(), QStringLiteral("ExpiryAlertsValidationError"));
  EXPECT_EQ(validation.error().code(), QStringLiteral("bad_status"));
  const auto unauthorized = run(expiry->fetchAlerts());
  ASSERT_TRUE(unauthorized.isErr());
  EXPECT_EQ(unauthorized.error().typeName(), QStringLiteral("ExpiryAlertsUnauthorizedError"));
  // The fraction 12.9 is accepted as a stock in the test above, yet the text "12" is not: a
  // quantity must arrive as a JSON number.
  const auto wrongKind = run(expiry->fetchAlerts());
  ASSERT_TRUE(wrongKind.isErr()) << "a stock given as text fails the read";
}

// One dismissal per case, all against the same alert, so the cases differ in nothing but the
// server's answer. Success can come wrapped in data or as a bare row. A failure with a JSON object
// is a validation error even at 502, while a body that isn't JSON is a server error.
TEST_F(StockAlertsClientsTest, DismissalAnswersAreDecoded) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    std::optional<ExpiryAlertsErrorKind> kind;  // none: success
    // An empty code means that the code is not checked, as in the HTML case, which expects a
    // message alone.
    QString code;
    QString message;
  };
  const QList<Case> cases = {
      {"data wrapper", okData(Json{{"id", "e1"}, {"batch_no", "B1"}}), std::nullopt, {}, {}},
      {"bare row", LoopbackHttpResponse::json(200, Json{{"id", "e1"}, {"batch_no", "B1"}}), std::nullopt, {}, {}},
      {"error status with envelope", errorCode(404, "not_found", "No such alert"),
       ExpiryAlertsErrorKind::validation, "not_found", "No such alert"},
      {"error status with HTML", LoopbackHttpResponse::text(404, "<html>gone</html>", "text/html"),
       ExpiryAlertsErrorKind::server, {}, "Response was not JSON"},
      {"error status with an object but no envelope", LoopbackHttpResponse::json(502, Json{{"message", "Bad gateway"}}),
       ExpiryAlertsErrorKind::validation, "unknown", "Bad gateway"},
      {"ok false with a text error", LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", "locked"}}),
       ExpiryAlertsErrorKind::validation, "locked", "locked"},
      {"ok false without a code", LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", Json::object()}}),
       ExpiryAlertsErrorKind::validation, "unknown", "unknown"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("PATCH", "/api/expiry-alerts/e1", c.response);
    // The server keeps counting across cases, so the count before the call is also the index of
    // this case's request. In the third case it is 2: the count must become 3, and the body is
    // read from request 2.
    const int before = server.requestCount();
    const auto result = run(expiry->updateStatus(QStringLiteral("e1")));
    ASSERT_EQ(server.requestCount(), before + 1);
    // updateStatus is called with an id alone, so this also fixes its default status.
    EXPECT_EQ(server.request(before).bodyJson(), (Json{{"status", "dismissed"}}));
    if (!c.kind) {
      ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
      EXPECT_EQ(result.value().batchNo, QStringLiteral("B1"));
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().kind(), *c.kind);
    EXPECT_EQ(result.error().message(), c.message);
    if (!c.code.isEmpty()) {
      EXPECT_EQ(result.error().code(), c.code);
    }
  }
}

TEST_F(StockAlertsClientsTest, DismissalIsSentOnceAndItsIdStaysOneSegment) {
  // The slashes in the id must travel as %2F. Sent raw, the id would add path segments, and its
  // ".." could be resolved away, so the PATCH would reach another resource.
  server.enqueue("PATCH", "/api/expiry-alerts/a%2F..%2Fb", okData(Json{{"id", "a/../b"}}));
  const auto odd = run(expiry->updateStatus(QStringLiteral("a/../b")));
  ASSERT_TRUE(odd.isOk());
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/expiry-alerts/a%2F..%2Fb"));

  // After a reset the client can't tell whether the server recorded the dismissal. It reports a
  // network error and leaves the decision to send again to the caller.
  server.enqueue("PATCH", "/api/expiry-alerts/e2", LoopbackHttpResponse::connectionReset());
  const auto dropped = run(expiry->updateStatus(QStringLiteral("e2")));
  ASSERT_TRUE(dropped.isErr());
  EXPECT_EQ(dropped.error().kind(), ExpiryAlertsErrorKind::network);
  EXPECT_TRUE(dropped.error().message().startsWith(QStringLiteral("PATCH failed: ")));
  EXPECT_EQ(server.requestCount("PATCH", "/api/expiry-alerts/e2"), 1) << "a dismissal is never repeated";

  // This client points at an origin that refuses connections, so the request never reaches a
  // server. The error has the same kind and the same message prefix as the reset above.
  ExpiryAlertsClient offline(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const auto refused = run(offline.updateStatus(QStringLiteral("e3")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), ExpiryAlertsErrorKind::network);
  EXPECT_TRUE(refused.error().message().startsWith(QStringLiteral("PATCH failed: ")));
}

}  // namespace tavro::stock_alerts_clients_test
