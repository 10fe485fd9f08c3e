// Today's figures: the live document's reading rules, the branch asked for, the offline road on a real
// database file (queued sales of the Dhaka day, low stock, lots expiring soon), the failures that are errors
// and the sample without a client.
#include "tavrolinde_mobile/src/state/today_metrics.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace {

// Builds a UTC instant down to the millisecond, which the seed needs to place a sale at
// 17:59:59.999, the last moment before midnight in Dhaka (UTC+6).
QDateTime todayUtc(int y, int m, int d, int h, int min, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone::utc());
}

TEST(TodayMetricsLive, TheKeyTable) {
  // Well-formed fields are mixed with ones of the wrong type, so one document shows which are cut
  // to whole numbers, which fall back to a default and which entries are skipped.
  const Json data = Json::object({{"revenue_minor", 150000.9}, {"transaction_count", 12}, {"cash_position_minor", 90000},
                                  {"low_stock_count", 3}, {"rx_pending", nullptr}, {"shift_open", true},
                                  {"profit_today_minor", "4000"},
                                  {"top_sellers", Json::array({Json::object({{"name", nullptr}, {"units_sold", 4}, {"revenue_minor", 800}}), 5})},
                                  {"top_cashiers", Json::array({Json::object({{"cashier_user_id", "u1"}, {"revenue_minor", 700}})})},
                                  {"money_today", Json::object({{"methods", Json::array({"cash", 5, "bkash"})},
                                                                {"credit_methods", Json::array({"on_account", "bkash"})},
                                                                {"by_method", Json::object({{"cash", 1200}, {"bkash", "x"}})},
                                                                {"dues_outstanding_minor", -500}, {"expenses_count", 2.7}})}});
  const TodayMetrics metrics = TodayMetrics::fromTodayMetrics(data);
  // The fraction is dropped, not rounded: 150000.9 reads as 150000. The third figure stays 0.0
  // because the document carries nothing for it.
  EXPECT_EQ(metrics.sales, (SalesRollup{150000, 12, 0.0}));
  EXPECT_EQ(metrics.cash.totalMinor, 90000);
  EXPECT_EQ(metrics.pendingRx, 0);
  EXPECT_TRUE(metrics.shiftOpen);
  // Profit is lenient where revenue is not: a text profit only leaves the value empty, while a
  // text revenue_minor further down throws.
  EXPECT_EQ(metrics.profitTodayMinor, std::nullopt) << "a text profit leaves the tile out";
  EXPECT_EQ(metrics.licenseExpiresInDays, std::nullopt) << "nothing says how long the licence lasts";
  EXPECT_FALSE(metrics.isMock || metrics.isCached);
  // The bare 5 in top_sellers is skipped without an error. The entry whose name is null is kept,
  // with an empty name.
  ASSERT_EQ(metrics.topSellers.size(), 1);
  EXPECT_EQ(metrics.topSellers[0], (TopSeller{QString(), QString(), 4, 800}));
  ASSERT_EQ(metrics.topCashiers.size(), 1);
  EXPECT_EQ(metrics.topCashiers[0].cashierName, std::nullopt);
  ASSERT_TRUE(metrics.moneyToday.has_value());
  const MoneyToday &money = *metrics.moneyToday;
  EXPECT_EQ(money.methods, (QStringList{QStringLiteral("cash"), QStringLiteral("bkash")}));
  // Credit methods are kept only if they are also in methods: on_account and bkash against cash
  // and bkash leaves bkash.
  EXPECT_EQ(money.creditMethods, QStringList{QStringLiteral("bkash")}) << "on_account is not among the methods";
  EXPECT_FALSE(money.isCredit(QStringLiteral("on_account")));
  EXPECT_EQ(money.amountByMethod.value(QStringLiteral("cash")), 1200);
  // The fallback of -1 tells a missing key from a zero: bkash is in the map, and its unreadable
  // amount "x" became 0.
  EXPECT_EQ(money.amountByMethod.value(QStringLiteral("bkash"), -1), 0);
  // Negative dues of -500 are raised to 0, and 2.7 expenses are cut to 2.
  EXPECT_EQ(money.duesOutstandingMinor, 0);
  EXPECT_EQ(money.expenseCount, 2);

  const Json profit = Json::object({{"profit_today_minor", 4000.5}});
  EXPECT_EQ(TodayMetrics::fromTodayMetrics(profit).profitTodayMinor, std::optional<qint64>(4000));
  // Each document has one fault that must stop the whole read: text for an amount, a number for a
  // flag, an object for a list, and text for a count inside a cashier's row. An entry that is not
  // an object is skipped, as with the 5 above, but a seller or cashier object is not forgiven a
  // field like this.
  for (const Json &bad : {Json::object({{"revenue_minor", "150000"}}), Json::object({{"shift_open", 1}}),
                          Json::object({{"top_sellers", Json::object()}}),
                          Json::object({{"top_cashiers", Json::array({Json::object({{"void_count", "2"}})})}})}) {
    EXPECT_THROW(TodayMetrics::fromTodayMetrics(bad), WireFieldTypeError) << bad.dump();
  }
  // The money block is all or nothing. It needs at least one readable method name and a by_method
  // object; a list holding only 5 counts as no methods, and a null pointer gives no block either.
  const Json noMethods = Json::object({{"methods", Json::array({5})}, {"by_method", Json::object()}});
  EXPECT_EQ(MoneyToday::tryParse(&noMethods), std::nullopt);
  const Json noByMethod = Json::object({{"methods", Json::array({"cash"})}});
  EXPECT_EQ(MoneyToday::tryParse(&noByMethod), std::nullopt);
  EXPECT_EQ(MoneyToday::tryParse(nullptr), std::nullopt);
}

// Runs the metrics provider in a container whose client, user, database path, clock and timers are
// replaced. A test calls containerFor() first, then seedDevice() if it needs rows on the device,
// then metrics().
class TodayMetricsTest : public ApiClientFixture {
 protected:
  // Replaces the previous container, so a reference from an earlier call must not be used
  // afterwards. An empty path means pos.sqlite3 in the test's folder: two containers made with the
  // default read the same file, and the second sees the rows the first one wrote.
  ProviderContainer &containerFor(std::shared_ptr<ApiClient> api, std::optional<AuthUser> user = std::nullopt,
                                  QString databasePath = {}) {
    if (databasePath.isEmpty()) databasePath = QDir(folder.path()).filePath(QStringLiteral("pos.sqlite3"));
    // The clock and timers go in as bare pointers the container does not own, so they have to
    // outlive it.
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::move(api)), overrideWithValue(currentUserProvider, std::move(user)),
        overrideWithValue(appDatabasePathProvider, databasePath),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
    return *container_;
  }
  // Needs containerFor() to have run, as container_ is null until then. Waits for the provider's
  // future and rethrows its failure, which the error cases rely on.
  TodayMetrics metrics() { return run(container_->future(todayMetricsProvider)); }

  // Nothing answers at this origin, so a request fails as a network error and not with an HTTP
  // status.
  std::shared_ptr<ApiClient> refusingClient() {
    return makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop"));
  }

  // Sales of the Dhaka day of 2 May 2024 (it began at 2024-05-01T18:00:00.000Z) and their neighbours,
  // products and lots, written to the real file; the clock ends at 20:00 UTC on 1 May.
  void seedDevice() {
    // The database is taken from the container, so the rows go into the same file that the metrics
    // provider will read.
    const std::shared_ptr<AppDatabase> database = awaitTask(container_->future(appDatabaseProvider));
    SqliteDatabase &db = database->connection();
    OutboxWriter writer(database, {}, clock);
    // The clock is moved before the row is queued because the writer takes its time from it.
    // Returns the row's local id, with which two rows get another status below.
    auto sale = [&](const QDateTime &at, const Json &payload, const char *workspace = "shop", const char *kind = "sales") {
      clock.setNow(at);
      return writer.enqueue(QString::fromLatin1(kind), payload, QString::fromLatin1(workspace));
    };
    // One millisecond before the Dhaka day begins, so its 999 stays out; the next sale falls on
    // the first instant of the day and counts.
    sale(todayUtc(2024, 5, 1, 17, 59, 59, 999), Json::object({{"total_minor", 999}}));
    sale(todayUtc(2024, 5, 1, 18, 0), Json::object({{"total_minor", 1000}}));
    const QString sent = sale(todayUtc(2024, 5, 1, 19, 0), Json::object({{"total_minor", 2000}}));
    // Counted as 3050 with the fraction cut, which makes the day 1000 + 2000 + 3050 = 6050 over
    // three sales.
    const QString failed = sale(todayUtc(2024, 5, 1, 19, 30), Json::object({{"total_minor", 3050.7}}));
    // None of the next four rows may reach the total or the count: a sale of another workspace, a
    // payload that is a list, a total given as text, and a row of another kind. Each has a time
    // inside the day, so only that one trait keeps it out.
    sale(todayUtc(2024, 5, 1, 19, 0), Json::object({{"total_minor", 70000}}), "other-shop");
    sale(todayUtc(2024, 5, 1, 19, 0), Json::array({Json::object({{"total_minor", 5}})}));
    sale(todayUtc(2024, 5, 1, 19, 0), Json::object({{"total_minor", "500"}}));
    sale(todayUtc(2024, 5, 1, 19, 0), Json::object({{"total_minor", 400}}), "shop", "refunds");
    // The status is written straight into the table, since no sync runs here to change it.
    db.execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id = ?"), sent);
    db.execute(QStringLiteral("UPDATE outbox SET status = 'failed' WHERE local_id = ?"), failed);

    // The id serves as SKU and name too. A product has no stock until lot() gives it some.
    auto product = [&](const char *id, const char *status = "active", int catalogRef = 0) {
      db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, status, is_catalog_ref, "
                                "updated_at) VALUES (?, ?, ?, 100, 100, ?, ?, '2024-01-01T00:00:00.000Z')"),
                 QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(status),
                 catalogRef);
    };
    int lots = 0;
    // The running number gives each lot its own id; the batch number 'B' is the same for them all.
    auto lot = [&](const char *productId, qint64 qty, const char *expiry, int recalled = 0, int sample = 0) {
      db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled, is_sample, "
                                "updated_at) VALUES (?, ?, 'B', ?, ?, ?, ?, '2024-01-01T00:00:00.000Z')"),
                 QStringLiteral("lot-") + QString::number(++lots), QString::fromLatin1(productId), QString::fromLatin1(expiry),
                 qty, recalled, sample);
    };
    // Ten units are still low and eleven are not, which pins the limit from both sides.
    product("ten");          // low: ten units
    lot("ten", 10, "2025-01-01");
    product("eleven");       // not low
    lot("eleven", 11, "2025-01-01");
    product("recalled");     // low: its only lot is recalled
    // Its expiry date lies within the thirty days, yet it is not among the two lots expiring soon:
    // a recalled lot counts neither as stock nor as expiring.
    lot("recalled", 100, "2024-05-10", 1);
    product("empty");        // low: no lots at all
    product("expired");      // low: its stock expired yesterday (UTC)
    // Lots are judged by the UTC date, 1 May, although the sales already belong to 2 May in Dhaka.
    // By the Dhaka date the lot of 1 May further down would have expired as well.
    lot("expired", 50, "2024-04-30");
    product("split");        // not low: 6 + 6
    lot("split", 6, "2025-01-01");
    lot("split", 6, "2025-02-01");
    product("soon");         // not low; two lots expiring soon
    // 1 May plus 30 days is 31 May, the last date that counts; 1 June is day 31.
    lot("soon", 20, "2024-05-31");  // exactly 30 UTC days on: counts
    lot("soon", 30, "2024-05-01");  // today: counts
    lot("soon", 5, "2024-06-01");   // a day too late
    lot("soon", 0, "2024-05-05");   // no stock
    lot("soon", 4, "2024-05-06", 0, 1);  // a sample
    // This product and the two reference rows have no lots, so counting any of them would push the
    // low-stock figure above 4.
    product("archived", "archived");
    product("cat_ref_1", "active", 1);  // reference rows of the shared catalogue
    product("cat_ref_2", "active", 1);
    // Has to come last, because every sale() moves the clock. 20:00 UTC on 1 May is 02:00 on 2 May
    // in Dhaka, later than all the seeded sales.
    clock.setNow(todayUtc(2024, 5, 1, 20, 0));
  }

  std::unique_ptr<ProviderContainer> container_;
};

TEST_F(TodayMetricsTest, TheBranchAskedForFollowsTheScope) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(Json::object({{"revenue_minor", 5}})));
  const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
  struct Case {
    std::optional<QStringList> scope;
    std::optional<QString> selected;
    std::optional<QString> asked;
  };
  // With a scope, the chosen branch is asked for only if the scope holds it, otherwise the first
  // one in scope: Z against A and B gives A. An empty scope asks for no branch even when B is
  // chosen. Without a scope the choice goes out as it is.
  const Case cases[] = {
      {ab, std::nullopt, QStringLiteral("A")},
      {ab, QStringLiteral("B"), QStringLiteral("B")},
      {ab, QStringLiteral("Z"), QStringLiteral("A")},
      {QStringList{}, QStringLiteral("B"), std::nullopt},
      {std::nullopt, QStringLiteral("B"), QStringLiteral("B")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scope ? c.scope->join(u',').toStdString() + "|" : std::string("no scope|"));
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.branchScope = c.scope;
    ProviderContainer &container = containerFor(makeClient(), user);
    // Set before the metrics are first read, so the single request already carries the choice.
    container.set(todayBranchFilterProvider, c.selected);
    EXPECT_EQ(metrics().sales.totalMinor, 5);
    const LoopbackHttpRequest &request = server.requests().back();
    if (c.asked) {
      EXPECT_EQ(request.query.queryItemValue(QStringLiteral("branch_id")), *c.asked);
    } else {
      // The whole query string must be empty, which also rules out a branch_id sent without a
      // value.
      EXPECT_TRUE(request.rawQuery.isEmpty()) << request.rawQuery.toStdString();
    }
  }
}

TEST_F(TodayMetricsTest, UnreachableServersGiveTheDevicesOwnFigures) {
  containerFor(refusingClient());
  seedDevice();
  const TodayMetrics refused = metrics();
  EXPECT_TRUE(refused.isCached);
  EXPECT_FALSE(refused.isMock);
  EXPECT_EQ(refused.sales, (SalesRollup{6050, 3, 0.0})) << "pending, sent and failed rows of the Dhaka day";
  // The four are ten, recalled, empty and expired; split has 6 + 6 = 12 and is not low.
  EXPECT_EQ(refused.lowStockCount, 4);
  // Both are lots of the product soon, the 20 units of 31 May and the 30 units of 1 May.
  EXPECT_EQ(refused.expiringSoonCount, 2);
  EXPECT_EQ(refused.licenseExpiresInDays, std::nullopt);
  EXPECT_TRUE(refused.topSellers.isEmpty());

  // A 503 leads to the device's figures just as a refused connection does, unlike the 500 in the
  // errors test. The new container opens the same default file, so nothing is seeded again.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), errorCode(503, "unavailable", "Down"));
  containerFor(makeClient());
  const TodayMetrics outage = metrics();
  EXPECT_TRUE(outage.isCached);
  EXPECT_EQ(outage.sales.totalMinor, 6050);
}

// A role that is not shown the day's takings online is not shown them offline either: the cached figures
// carry the redaction and no sales total or count, while the stock counts stay.
TEST_F(TodayMetricsTest, OfflineFiguresAreRedactedAsTheServerRedactsThem) {
  // For a cashier the reports.view permission decides; the owner sees the takings with an empty
  // permission list.
  const struct {
    const char *name;
    const char *role;
    std::optional<QStringList> permissions;
    bool redacted;
  } cases[] = {
      {"cashier without reports", "cashier", QStringList{QStringLiteral("pos.sell"), QStringLiteral("inventory.view")}, true},
      {"cashier with reports", "cashier", QStringList{QStringLiteral("reports.view")}, false},
      {"owner", "owner", QStringList{}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.role = QString::fromLatin1(c.role);
    user.permissions = c.permissions;
    // Each case gets its own file (cashier1, cashier0, owner0). In a shared one the seeded sales
    // would pile up, and the second case would find 12100 instead of 6050.
    containerFor(refusingClient(), user, QDir(folder.path()).filePath(QString::fromLatin1(c.role) + QString::number(c.redacted) + QStringLiteral(".sqlite3")));
    seedDevice();
    const TodayMetrics offline = metrics();
    EXPECT_TRUE(offline.isCached);
    EXPECT_EQ(offline.financialsRedacted, c.redacted);
    EXPECT_EQ(offline.sales.totalMinor, c.redacted ? 0 : 6050);
    EXPECT_EQ(offline.sales.transactionCount, c.redacted ? 0 : 3);
    EXPECT_EQ(offline.lowStockCount, 4);
  }
}

TEST_F(TodayMetricsTest, RefusalsFaultsAndAnUnopenableFileAreErrors) {
  // The answers are used up in this order, one per round: a refusal, a server fault, and a success
  // whose revenue is text. None of them may be covered up with the device's figures.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), errorCode(403, "forbidden", "No access"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), errorCode(500, "boom", "Broken"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(Json::object({{"revenue_minor", "1"}})));
  for (int i = 0; i < 3; ++i) {
    containerFor(makeClient());
    EXPECT_ANY_THROW(metrics()) << "answer " << i;
  }
  // A file where the database's folder should be: nothing can be opened, and nothing is invented.
  QFile blocker(QDir(folder.path()).filePath(QStringLiteral("blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The path runs through a regular file as if it were a folder, so the database cannot be created
  // there.
  containerFor(refusingClient(), std::nullopt, QDir(blocker.fileName()).filePath(QStringLiteral("pos.sqlite3")));
  try {
    metrics();
    ADD_FAILURE() << "figures without a database";
  } catch (const ApiErrorException &error) {
    // The caller gets the network error that led to the device's figures, not the database's own
    // failure.
    EXPECT_TRUE(error.error().isNetwork());
  }
}

TEST_F(TodayMetricsTest, WithoutAClientTheSample) {
  // A null client selects the sample: neither the server nor the device's database supplies these
  // figures.
  containerFor(nullptr);
  const TodayMetrics sample = metrics();
  EXPECT_TRUE(sample.isMock);
  EXPECT_FALSE(sample.isCached);
  ASSERT_EQ(sample.topSellers.size(), 5);
  EXPECT_EQ(sample.topSellers[0].genericName, QStringLiteral("Paracetamol"));
  EXPECT_EQ(sample.topSellers[4], (TopSeller{QStringLiteral("Zimax 500"), QStringLiteral("Azithromycin"), 9, 22500}));
  EXPECT_EQ(sample.licenseExpiresInDays, std::optional<qint64>(47));
  EXPECT_EQ(sample.sales, (SalesRollup{1842500, 47, 12.4}));
  // The fourth amount is the sum of the first three: 745000 + 2300000 + 1180000 = 4225000.
  EXPECT_EQ(sample.cash, (CashPosition{745000, 2300000, 1180000, 4225000, -3.1}));
  EXPECT_EQ(sample.pendingRx, 2);
  EXPECT_TRUE(sample.topCashiers.isEmpty());
  EXPECT_EQ(sample.profitTodayMinor, std::nullopt);
  EXPECT_EQ(sample.moneyToday, std::nullopt);
  // Shows that the sample was given without a single request.
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::test::api_client_support
