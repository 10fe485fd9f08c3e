// The two IMEI-check histories (one table of cases run against both twins) and the vehicle badge counts,
// against a loopback server.
#include "tavrolinde_mobile/src/state/imei_histories.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace imei_histories_test {

using Response = LoopbackHttpResponse;

// Builds the data of one page: imeiPage("a", 1, 2, "c2") holds the rows a1 and a2, has_more true
// and next_cursor c2. Without a cursor has_more is false and the key is left out.
Json imeiPage(const char *prefix, int first, int count, std::optional<std::string> cursor) {
  Json items = Json::array();
  // Leads each page with an entry the reader has to skip; the ids expected below never count it.
  items.push_back("not an object");
  for (int i = first; i < first + count; ++i) {
    // The values are awkward on purpose: a number sent as text, a fraction where whole minor units
    // belong, and a status in capitals. One row serves both histories, each of which reads its own
    // fields.
    items.push_back(Json{{"id", std::string(prefix) + std::to_string(i)}, {"tenant_price_minor", "1500"}, {"delta_minor", -300.9},
                         {"payment_status", "PAID"}, {"check_status", "success"}});
  }
  Json data{{"items", items}, {"has_more", cursor.has_value()}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

template <class Row>
QStringList idsOf(const QList<Row> &rows) {
  QStringList ids;
  for (const Row &row : rows) ids.append(row.id);
  return ids;
}

// Runs the history controllers on a client that talks to the loopback server of the base fixture.
class ImeiHistoriesTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<ImeiCheckerClient>(makeClient());
  }

  template <class Controller>
  Running<bool> start(std::shared_ptr<Controller> controller, bool more) {
    // The lambda captures nothing and takes its arguments by value, so they live in the
    // coroutine's frame. Captures would be gone once this temporary lambda is destroyed, while the
    // task is still suspended.
    return startTask([](std::shared_ptr<Controller> c, bool m) -> QCoro::Task<bool> {
      if (m) {
        co_await c->loadMore();
      } else {
        co_await c->refresh();
      }
      co_return true;
    }(controller, more));
  }

  // The cases every twin must pass.
  template <class Controller>
  void runCases(const QString &path, std::shared_ptr<Controller> twin) {
    SCOPED_TRACE(path.toStdString());
    // Both twins run against one server within a test, so requests are counted from here and not
    // from 0.
    const int base = server.requestCount();
    server.enqueue(QStringLiteral("GET"), path, okData(imeiPage("a", 1, 2, "c2")));
    Running<bool> first = start(twin, true);  // nothing loaded: loadMore refreshes
    finish(first);
    EXPECT_EQ(server.request(base).target, (path + QStringLiteral("?limit=20")).toUtf8());
    EXPECT_EQ(idsOf(twin->state().items), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_TRUE(twin->state().started && twin->state().hasMore);

    // A next page that a refresh overtakes is dropped.
    server.enqueue(QStringLiteral("GET"), path, okData(imeiPage("stale", 3, 1, "c3")).withDelay(300));
    // The reply to this request is held back 300 ms, longer than the 100 ms of the refresh below,
    // so the older page arrives last.
    Running<bool> more = start(twin, true);
    // The page request must have reached the server before the refresh starts, or the refresh
    // could go out first and take the delayed reply from the queue.
    ASSERT_TRUE(server.waitForRequests(base + 2));
    EXPECT_EQ(server.request(base + 1).target, (path + QStringLiteral("?limit=20&cursor=c2")).toUtf8());
    server.enqueue(QStringLiteral("GET"), path, okData(imeiPage("b", 1, 1, std::nullopt)).withDelay(100));
    Running<bool> fresh = start(twin, false);
    Running<bool> ignored = start(twin, false);  // a first load runs: ignored
    finish(fresh, more, ignored);
    // Three requests in all: the first load, the overtaken page and one refresh. The second
    // refresh sent nothing.
    EXPECT_EQ(server.requestCount(), base + 3);
    EXPECT_EQ(idsOf(twin->state().items), QStringList{QStringLiteral("b1")});
    // The overtaken load must clear its own flag too, although its rows are thrown away; a flag
    // left set would make the list look busy for good.
    EXPECT_FALSE(twin->state().hasMore || twin->state().isLoading || twin->state().isLoadingMore);

    // A failure keeps the rows and is cleared by the next load.
    server.enqueue(QStringLiteral("GET"), path, errorCode(422, "bad_cursor", "The cursor expired"));
    Running<bool> failed = start(twin, false);
    finish(failed);
    EXPECT_EQ(twin->state().error, std::optional<QString>(QStringLiteral("The cursor expired")));
    EXPECT_EQ(idsOf(twin->state().items), QStringList{QStringLiteral("b1")});
    // Rows are read leniently but the page around them is not: has_more as text makes the whole
    // reply an error, which takes the place of the earlier one.
    server.enqueue(QStringLiteral("GET"), path, okData(Json::parse(R"({"items": [], "has_more": "no"})")));
    Running<bool> malformed = start(twin, false);
    finish(malformed);
    EXPECT_FALSE(twin->state().isLoading);
    EXPECT_TRUE(twin->state().error && twin->state().error->startsWith(QStringLiteral("Malformed IMEI checker page")));
  }

  std::shared_ptr<ImeiCheckerClient> client;
};

// The twins differ only in the row type and the client call they are given, so one run of cases
// covers both.
TEST_F(ImeiHistoriesTest, BothTwinsPageTheSameWay) {
  runCases(QStringLiteral("/api/gadget/imei-checker/orders"),
           std::make_shared<ImeiCheckerHistoryController>(
               client, [](ImeiCheckerClient &c, std::optional<QString> cursor) { return c.fetchOrders(std::move(cursor)); }));
  runCases(QStringLiteral("/api/gadget/imei-checker/wallet/history"),
           std::make_shared<ImeiWalletHistoryController>(client, [](ImeiCheckerClient &c, std::optional<QString> cursor) {
             return c.fetchWalletHistory(std::move(cursor));
           }));
}

TEST_F(ImeiHistoriesTest, RowsReadLenientlyAndWithoutAWorkspaceTheListSaysSo) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"), okData(imeiPage("o", 1, 1, std::nullopt)));
  // An empty cursor counts as none: the request carries only the limit.
  const auto orders = run(client->fetchOrders(QString()));
  ASSERT_TRUE(orders.isOk());
  EXPECT_EQ(server.request(0).target, QByteArray("/api/gadget/imei-checker/orders?limit=20"));
  ASSERT_EQ(orders.value().items.size(), 1);
  // The text "1500" is read as a number, while the status PAID in capitals is not recognised and
  // becomes unknown.
  EXPECT_EQ(orders.value().items[0].tenantPriceMinor, 1500);
  EXPECT_EQ(orders.value().items[0].paymentStatus, ImeiPaymentStatus::unknown);
  EXPECT_EQ(orders.value().items[0].checkStatus, ImeiCheckStatus::success);
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                 okData(imeiPage("w", 1, 1, std::nullopt)));
  // -300.9 loses its fraction towards zero and gives -300, not -301.
  EXPECT_EQ(run(client->fetchWalletHistory()).value().items[0].deltaMinor, -300);

  // A null client stands for no workspace. The refresh still has to end with started set and
  // loading off, so the screen shows the error and not a spinner.
  auto none = std::make_shared<ImeiWalletHistoryController>(
      nullptr, [](ImeiCheckerClient &c, std::optional<QString> cursor) { return c.fetchWalletHistory(std::move(cursor)); });
  awaitTask(none->refresh());
  EXPECT_TRUE(none->state().started);
  EXPECT_FALSE(none->state().isLoading);
  EXPECT_EQ(none->state().error, std::optional<QString>(QStringLiteral("No active workspace")));
}

TEST(VehicleAlerts, BadgeLabels) {
  struct Case {
    qint64 count;
    bool floor;
    const char *label;
  };
  // The cases sit around the limit of 99: an exact 99 is shown as it is, 99 as a lower bound gets
  // a plus, and from 100 on the label stays "99+" with a single plus either way.
  for (const Case &c : {Case{0, false, "0"}, Case{7, true, "7+"}, Case{99, false, "99"}, Case{99, true, "99+"},
                        Case{100, false, "99+"}, Case{100, true, "99+"}, Case{2500, false, "99+"}}) {
    EXPECT_EQ(vehicleAlertsBadgeLabel(c.count, c.floor), QString::fromLatin1(c.label)) << c.count << c.floor;
  }
}

TEST_F(ImeiHistoriesTest, VehicleCountsComeOnceAtATimeAndSurviveFailures) {
  const QString path = QStringLiteral("/api/vehicles/alerts");
  server.enqueue(QStringLiteral("GET"), path,
                 okData(Json::parse(R"({"new_leads": 3.7, "new_leads_is_floor": true, "pending_bookings": "12",
                                        "pending_bookings_is_floor": "true", "requested_test_drives": 120})"))
                     .withDelay(100));
  auto alerts = std::make_shared<VehicleAlertsNotifier>(std::make_shared<VehicleClient>(makeClient()));
  auto refresh = [](std::shared_ptr<VehicleAlertsNotifier> n) -> QCoro::Task<bool> {
    co_await n->refresh();
    co_return true;
  };
  // The reply is delayed 100 ms, so the second refresh starts while the first is still waiting and
  // must not send a request of its own.
  Running<bool> first = startTask(refresh(alerts));
  Running<bool> second = startTask(refresh(alerts));
  finish(first, second);
  EXPECT_EQ(server.requestCount(QStringLiteral("GET"), path), 1);
  // 3.7 is cut to 3, the text "12" counts as 0 and the text "true" as false. 120 stays whole here,
  // since only the label is capped.
  EXPECT_EQ(alerts->state(), (VehicleAlertsCounts{3, true, 0, false, 120, false}));

  server.enqueue(QStringLiteral("GET"), path, errorCode(403, "forbidden", "Not allowed"));
  run(refresh(alerts));
  EXPECT_EQ(server.requestCount(QStringLiteral("GET"), path), 2);
  // The refused call leaves the earlier counts in place instead of dropping the badges to 0.
  EXPECT_EQ(alerts->state(), (VehicleAlertsCounts{3, true, 0, false, 120, false}));

  const auto notFound = run(std::make_shared<VehicleClient>(makeClient())->alertCounts());
  EXPECT_EQ(notFound.error().typeName(), QStringLiteral("VehicleNotFoundError"));  // the server's default 404
}

}  // namespace imei_histories_test
}  // namespace tavro::test::api_client_support
