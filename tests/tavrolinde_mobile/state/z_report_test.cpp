// The Z report: its client against a loopback server, and the state that picks the business date, keeps the
// counted cash per date in a real encrypted store and drops answers that arrive for another date.
#include "tavrolinde_mobile/src/state/z_report.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QDateTime>

namespace tavro::test::api_client_support {
namespace z_report_test {

using Response = LoopbackHttpResponse;

Json zObject(const char *text) { return Json::parse(text); }

// Every controller a test makes shares the fixture's store and clock, so one controller can find
// what another, or the test itself, has written.
class ZReportTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<ZReportClient>(makeClient());
  }

  // Queues the answer before asking. The route is matched without the query string, so the date
  // sent is checked separately on the recorded request.
  Result<ZReportSummary, ZReportError> fetch(const Json &data) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(data));
    return run(client->generateZReport(ZReportRequest{QStringLiteral("2025-01-01")}));
  }

  // Takes the client as a parameter so that a test can pass none. It waits for the stored
  // adjustment to load, so the clock and any stored value a test depends on must be set before
  // this call.
  std::shared_ptr<ZReportController> controller(std::shared_ptr<ZReportClient> with) {
    auto made = std::make_shared<ZReportController>(std::move(with), QStringLiteral("shop"), store, clock);
    awaitTask(made->loadAdjustment());
    return made;
  }

  // A summary answer for `date`, delayed by `delayMs` of real time.
  static Response summaryFor(const QString &date, int delayMs = 0) {
    Json data = Json::object();
    data["date"] = utf8FromQString(date);
    data["sales"] = Json{{"count", 3}, {"total_minor", 150000}};
    return okData(data).withDelay(delayMs);
  }

  std::shared_ptr<ZReportClient> client;
};

TEST_F(ZReportTest, AnEmptyReportDecodesToItsDefaults) {
  const auto answer = fetch(Json::object());
  ASSERT_TRUE(answer.isOk());
  const ZReportSummary &s = answer.value();
  EXPECT_EQ(s, ZReportSummary{});
  // Comparing with a default-built summary would pass whatever the default timezone is, so its
  // value is pinned here.
  EXPECT_EQ(s.timezone, QStringLiteral("Asia/Dhaka"));
  // Fields absent from the payload stay unset rather than becoming zero, so "not reported" can be
  // told from an amount of 0.
  EXPECT_FALSE(s.channelBreakdown || s.vehicleMoney || s.drawerCashMinor || s.netRevenueMinor);
  const LoopbackHttpRequest &request = server.request(0);
  // The whole target is compared, so a renamed or additional query parameter fails here.
  EXPECT_EQ(request.target, QByteArray("/api/sales/z-report?date=2025-01-01"));
}

TEST_F(ZReportTest, ReadsRowsAndSubRecordsLeniently) {
  const auto answer = fetch(zObject(R"({
    "sales": null,
    "top_products": [7, {"sku": "P-1", "total_qty": 2.7, "variant_label": "  Red  "}, {"variant_label": "   "}],
    "payment_breakdown": [{"count": 2, "total_minor": 500}],
    "channel_breakdown": {"online": {"count": 3}},
    "vehicle_money": {"deposit_cash_minor": 9000},
    "shift_reconciliation": "not an object",
    "drawer_cash_minor": 12345.9
  })"));
  ASSERT_TRUE(answer.isOk());
  const ZReportSummary &s = answer.value();
  EXPECT_EQ(s.salesCount, 0);
  // Of the three entries the bare 7 is dropped, while the object holding only a blank label still
  // counts as a row.
  ASSERT_EQ(s.topProducts.size(), 2);
  EXPECT_EQ(s.topProducts[0].sku, QStringLiteral("P-1"));
  EXPECT_EQ(s.topProducts[0].name, QString());
  // A fraction is cut off, not rounded: 2.7 becomes 2, as 12345.9 becomes 12345 for the drawer
  // cash below.
  EXPECT_EQ(s.topProducts[0].totalQty, 2);
  EXPECT_EQ(s.topProducts[0].variantLabel, std::optional<QString>(QStringLiteral("Red")));
  // The label is trimmed first (the other row's "  Red  " gives "Red"), and one that is blank
  // after that counts as having no label.
  EXPECT_EQ(s.topProducts[1].variantLabel, std::nullopt);
  ASSERT_EQ(s.paymentBreakdown.size(), 1);
  EXPECT_EQ(s.paymentBreakdown[0].provider, QStringLiteral("unknown"));
  EXPECT_EQ(s.channelBreakdown, (ZReportChannelBreakdown{0, 0, 3, 0}));
  ASSERT_TRUE(s.vehicleMoney);
  EXPECT_EQ(s.vehicleMoney->depositCashMinor, 9000);
  EXPECT_EQ(s.vehicleMoney->depositsTaken, ZReportVehicleMoneyLine{});
  // A string where this object belongs falls back to the defaults, whereas a string for "sales"
  // fails the whole report in the next test.
  EXPECT_EQ(s.shiftReconciliation, ZReportShiftReconciliation{});
  EXPECT_EQ(s.drawerCashMinor, std::optional<qint64>(12345));
}

TEST_F(ZReportTest, FailuresMapOntoTheFamily) {
  struct Case {
    Response response;
    ZReportErrorKind kind;
    const char *messageStart;
  };
  // A payload that cannot be decoded is a server error even though the HTTP answer was a success.
  // A 422 comes out as a network error that carries the server's own message.
  const std::vector<Case> cases = {
      {okData(zObject(R"({"sales": "many"})")), ZReportErrorKind::server, "Malformed Z-Report payload: "},
      {okData(zObject(R"({"date": 20250101})")), ZReportErrorKind::server, "Malformed Z-Report payload: "},
      {errorCode(422, "bad_date", "Date is not valid"), ZReportErrorKind::network, "Date is not valid"},
      {Response::empty(401), ZReportErrorKind::unauthorized, ""},
  };
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), c.response);
    const auto answer = run(client->generateZReport(ZReportRequest{QStringLiteral("2025-01-01")}));
    ASSERT_TRUE(answer.isErr());
    EXPECT_EQ(answer.error().kind(), c.kind) << c.messageStart;
    // Only the start of the message is compared, which leaves the detail after "payload: " free to
    // change.
    EXPECT_TRUE(answer.error().message().startsWith(QString::fromUtf8(c.messageStart)))
        << answer.error().message().toStdString();
  }
}

TEST_F(ZReportTest, TheBusinessDateIsDhakasAtTheFixedOffset) {
  // Six hours ahead of UTC, 23:30 is already 05:30 on the 10th.
  EXPECT_EQ(todayDhakaYmd(QDateTime::fromString(QStringLiteral("2025-03-09T23:30:00Z"), Qt::ISODate)),
            QStringLiteral("2025-03-10"));
  // The last second of the day: 17:59:59 UTC is 23:59:59 in Dhaka, so the date turns at 18:00 UTC.
  EXPECT_EQ(todayDhakaYmd(QDateTime::fromString(QStringLiteral("2025-03-09T17:59:59Z"), Qt::ISODate)),
            QStringLiteral("2025-03-09"));
  clock.setNow(QDateTime::fromString(QStringLiteral("2025-03-09T23:30:00Z"), Qt::ISODate));
  EXPECT_EQ(controller(client)->state().businessDate, QStringLiteral("2025-03-10"));
}

TEST_F(ZReportTest, CountedCashIsKeptPerWorkspaceAndDate) {
  auto z = controller(client);
  z->setPeriod(ZReportPeriod::customDate, QStringLiteral("2025-01-05"));
  awaitTask(z->setAdjustment({4200, QStringLiteral("short by a coin")}));
  // Pins both the key and the exact JSON text. If the key changed, amounts already stored on a
  // device would no longer be found.
  EXPECT_EQ(stored(QStringLiteral("zreport.cash_adj.shop.2025-01-05")),
            std::optional<QString>(QStringLiteral(R"({"counted_cash_minor":4200,"notes":"short by a coin"})")));

  z->setPeriod(ZReportPeriod::customDate, QStringLiteral("2025-01-06"));
  awaitTask(z->loadAdjustment());
  // Loading a date that has nothing stored must clear the 4200 of the day before, not leave it
  // showing under the new date.
  EXPECT_EQ(z->state().adjustment, std::nullopt);
  z->setPeriod(ZReportPeriod::customDate);  // no date: the current one stays
  EXPECT_EQ(z->state().businessDate, QStringLiteral("2025-01-06"));

  z->setPeriod(ZReportPeriod::customDate, QStringLiteral("2025-01-05"));
  awaitTask(z->loadAdjustment());
  // The state was empty after the 6th was loaded, so this amount can only have come from the
  // store.
  EXPECT_EQ(z->state().adjustment, (std::optional<ZReportCashAdjustment>({4200, QStringLiteral("short by a coin")})));

  // Today after the current shift finds the same stored amount; another shop's is its own.
  awaitTask(store->write(zReportAdjustmentKey(QStringLiteral("shop"), QStringLiteral("2025-01-01")),
                         QStringLiteral(R"({"counted_cash_minor":100})")));
  // Leaves the custom date, so the business date goes back to the clock's day, 2025-01-01, under
  // which the 100 was just written.
  z->setPeriod(ZReportPeriod::currentShift);
  awaitTask(z->loadAdjustment());
  z->setPeriod(ZReportPeriod::today);
  awaitTask(z->loadAdjustment());
  // The stored JSON has no notes, which reads as an empty string and does not invalidate the
  // amount.
  EXPECT_EQ(z->state().adjustment, (std::optional<ZReportCashAdjustment>({100, QString()})));
  auto other = std::make_shared<ZReportController>(client, QStringLiteral("other"), store, clock);
  awaitTask(other->loadAdjustment());
  EXPECT_EQ(other->state().adjustment, std::nullopt);
}

TEST_F(ZReportTest, AStoredValueThatIsNotJsonIsIgnored) {
  // Written before the controller exists, because the helper loads the adjustment while making it.
  awaitTask(store->write(zReportAdjustmentKey(QStringLiteral("shop"), QStringLiteral("2025-01-01")),
                         QStringLiteral("{not json")));
  auto z = controller(client);
  EXPECT_EQ(z->state().kind, ZReportStateKind::idle);
  EXPECT_EQ(z->state().adjustment, std::nullopt);
}

TEST_F(ZReportTest, WithoutAClientGenerateFailsAtOnceAndKeepsTheAdjustment) {
  auto z = controller(nullptr);
  // Counted cash goes to the local store, so saving it needs no client.
  awaitTask(z->setAdjustment({500, QString()}));
  awaitTask(z->generate());
  EXPECT_EQ(z->state().kind, ZReportStateKind::failed);
  EXPECT_EQ(z->state().error, std::optional<ZReportError>(ZReportError::noWorkspace()));
  EXPECT_EQ(z->state().error->message(), QStringLiteral("No active workspace"));
  EXPECT_EQ(z->state().adjustment, (std::optional<ZReportCashAdjustment>({500, QString()})));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ZReportTest, ALateAnswerForAnotherDateIsDropped) {
  auto z = controller(client);
  z->setPeriod(ZReportPeriod::customDate, QStringLiteral("2025-01-05"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), summaryFor(QStringLiteral("2025-01-05"), 300));
  // The controller is a parameter, not a capture: a coroutine copies its parameters into its
  // frame, while captures would die with the temporary lambda at the end of this statement, with
  // the request still under way.
  Running<bool> slow = startTask([](std::shared_ptr<ZReportController> c) -> QCoro::Task<bool> {
    co_await c->generate();
    co_return true;
  }(z));
  // The date may change only once the request has reached the server; otherwise the test would not
  // cover an answer already on its way.
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(z->state().kind, ZReportStateKind::loading);

  z->setPeriod(ZReportPeriod::customDate, QStringLiteral("2025-01-06"));
  awaitTask(z->setAdjustment({7000, QString()}));
  // Lets the delayed answer arrive and be handled, so the checks below see its effect.
  finish(slow);
  // Dropping the answer must not leave the state at loading, since nothing else would end it.
  EXPECT_EQ(z->state().kind, ZReportStateKind::idle);
  EXPECT_EQ(z->state().businessDate, QStringLiteral("2025-01-06"));
  EXPECT_EQ(z->state().summary, std::nullopt);

  // A report for the date now chosen still gets through after the drop, and the 7000 counted for
  // that date stays with it.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), summaryFor(QStringLiteral("2025-01-06")));
  run([](std::shared_ptr<ZReportController> c) -> QCoro::Task<bool> {
    co_await c->generate();
    co_return true;
  }(z));
  ASSERT_TRUE(z->state().isReady());
  EXPECT_EQ(z->state().summary->date, QStringLiteral("2025-01-06"));
  EXPECT_EQ(z->state().adjustment, (std::optional<ZReportCashAdjustment>({7000, QString()})));
}

TEST_F(ZReportTest, TodayIsTakenWhenTheReportIsAskedForAlsoPastMidnight) {
  clock.setNow(QDateTime::fromString(QStringLiteral("2025-01-01T17:50:00Z"), Qt::ISODate));  // 23:50 in Dhaka
  auto z = controller(client);
  awaitTask(z->setAdjustment({900, QString()}));
  EXPECT_EQ(z->state().businessDate, QStringLiteral("2025-01-01"));
  // Written straight to the store without telling the controller, so generate() has to load the
  // new day's amount itself.
  awaitTask(store->write(zReportAdjustmentKey(QStringLiteral("shop"), QStringLiteral("2025-01-02")),
                         QStringLiteral(R"({"counted_cash_minor":1200,"notes":"new day"})")));

  clock.advance(std::chrono::minutes(20));  // 00:10 the next day
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), summaryFor(QStringLiteral("2025-01-02")));
  run([](std::shared_ptr<ZReportController> c) -> QCoro::Task<bool> {
    co_await c->generate();
    co_return true;
  }(z));
  // The controller still held 2025-01-01 when asked, so the date sent was worked out anew from the
  // clock.
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("date")), QStringLiteral("2025-01-02"));
  ASSERT_TRUE(z->state().isReady());
  EXPECT_EQ(z->state().businessDate, QStringLiteral("2025-01-02"));
  EXPECT_EQ(z->state().period, ZReportPeriod::currentShift);
  // The new day's 1200 replaces the 900 saved before midnight, which would otherwise be set
  // against another day's sales.
  EXPECT_EQ(z->state().adjustment, (std::optional<ZReportCashAdjustment>({1200, QStringLiteral("new day")})));
}

}  // namespace z_report_test
}  // namespace tavro::test::api_client_support
