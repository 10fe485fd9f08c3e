// The whole program on a shop's everyday road, in one process, against the local API stand-in: a fresh device
// signs in to the demo pharmacy, binds its branch, fills its catalogue, opens the counter and a shift, sells
// (search, wedge scan, a typed quantity, loose tablets), takes cash, prints to a loopback network printer,
// drains its outbox, sells through an outage, refunds a line, closes the shift, prints the Z report and signs
// out. Shorter roads sell a phone by its IMEI, weighed tomatoes by a scale label, and medicines through a
// full disk, on account offline and for loyalty points alone. The steps come from the road driver of the test
// support, which the real program's run uses too.
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"
#include "tavrolinde_mobile/src/widgets/app_appearance.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_mobile/src/sync/catalog_workspace_switch.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/support/road/road_steps.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::road_test {
namespace {

using Json = test::ApiStandin::Json;

// A step of the road that did not go through stops the test with what the driver saw.
#define ROAD_STEP(step)                                  \
  do {                                                   \
    const road::StepResult road_step_result = (step);    \
    ASSERT_TRUE(road_step_result.ok()) << road_step_result.message(); \
  } while (false)

// A fresh device: no saved workspace, an empty data folder, the API origin at the stand-in.
class RoadTest : public ::testing::Test {
 protected:
  RoadTest()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        originSet((qputenv("TAVRO_API_ORIGIN", standin.origin().toUtf8()), true)),
        container(overrides()) {}
  ~RoadTest() override {
    delete app;
    appearance.reset();
    qunsetenv("TAVRO_API_ORIGIN");
    setAppLocale(savedLocale);
  }

  std::vector<Override> overrides() {
    return {secrets.override(),
            overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3"))),
            overrideWithValue(versionPolicyProvider, VersionPolicy{}),
            overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>())};
  }
  // What the program's entry point sets up around its root view.
  void start() {
    container.notifier(workspacesProvider).setOnSwitch(catalogFollowsWorkspaceSwitch(container));
    currencyFollowsWorkspace = container.listen(tenantCurrencyProvider, [](const auto &, const auto &) {});
    container.notifier(preferencesProvider).setThemeMode(ThemeMode::light);
    appearance = std::make_unique<AppAppearance>(container, theme);
    app = new TavrolindeApp(container, &window, QString(), &window);
    window.setCentralWidget(app);
    window.resize(1280, 800);
    window.show();
    settle();
  }
  static void settle() { road::RoadDriver::settle(); }
  Router &router() { return app->router(); }
  Cart cart() { return container.read(posCartProvider); }
  void openShop(road::RoadDriver &road, const char *slug, const char *email, const char *branchId);
  void supermarketRoad(bool bengali);
  qint64 pendingRows() {
    const auto database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return -1;
    return database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'"))->at(0).asInt();
  }
  qint64 pendingRecords() {
    const auto database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return -1;
    return database->connection()
        .queryOne(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(record_key, local_id)) FROM outbox WHERE status = 'pending'"))
        ->at(0)
        .asInt();
  }
  // What still waits in the outbox, row by row, for a failure's message: its kind, tries, last error and
  // whether a push carries it now.
  std::string pendingDescription() {
    const auto database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return "no database";
    QStringList rows;
    for (const SqlRow &row : database->connection().query(QStringLiteral(
             "SELECT kind, attempt_count, COALESCE(last_error, ''), in_flight FROM outbox WHERE status = 'pending' ORDER BY id"))) {
      rows.append(QStringLiteral("%1 (tries %2, in flight %3): %4")
                      .arg(row.at(0).asText(), QString::number(row.at(1).asInt()), QString::number(row.at(3).asInt()),
                           row.at(2).asText()));
    }
    return rows.join(QStringLiteral("; ")).toStdString();
  }
  // The newest sale header the program stored in its outbox.
  Json storedSale() {
    const auto database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return Json();
    const auto row = database->connection().queryOne(
        QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales' ORDER BY id DESC LIMIT 1"));
    if (!row) return Json();
    return Json::parse(row->at(0).asText().toStdString(), nullptr, false);
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  bool originSet;
  test::TempSecureStore secrets;
  test::LoopbackRawPrinter printer;
  ProviderContainer container;
  const QLocale savedLocale;
  AppTheme theme;
  std::unique_ptr<AppAppearance> appearance;
  ProviderSubscription currencyFollowsWorkspace;
  QMainWindow window;
  TavrolindeApp *app = nullptr;
};

TEST_F(RoadTest, APharmacyCashierWalksTheDayFromAFreshDeviceToSigningOut) {
  start();
  road::RoadDriver road(*app, container);
  // Nothing saved: the launcher hands over to the landing page, and from there to the sign-in.
  EXPECT_FALSE(router().location().startsWith(QLatin1String("/home")));
  EXPECT_NE(road.waitForWidget(QStringLiteral("marketing-header-signin")), nullptr) << router().location().toStdString();
  ROAD_STEP(road.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
  const std::optional<Workspace> active = container.notifier(workspacesProvider).active();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->slug, QString::fromLatin1(test::ApiStandin::kPharmacy));
  EXPECT_EQ(active->workerUrl, standin.origin()) << "the workspace talks to the stand-in";
  const AuthState state = container.read(authNotifierProvider);
  const auto *auth = std::get_if<Authenticated>(&state);
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(auth->user.role, QStringLiteral("cashier"));

  ROAD_STEP(road.waitForBranch(QStringLiteral("brn_dhanmondi")));
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  EXPECT_GT(standin.batchCount(pharmacy), 0);
  ROAD_STEP(road.waitForCatalog(standin.productCount(pharmacy), standin.batchCount(pharmacy)));

  // The counter: search part of a name, pick the product; scan another one twice, which counts it up.
  ROAD_STEP(road.openCounter());
  // The open counter keeps the live channel: a stock figure the server changes reaches the local batch.
  ASSERT_TRUE(road.waitFor([&] { return standin.liveConnectionCount(pharmacy) == 1; })) << "the live channel opens";
  ASSERT_TRUE(standin.setBatchStock(pharmacy, QStringLiteral("bat_000007_2"), 7));
  EXPECT_TRUE(road.waitFor([&] { return road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'bat_000007_2'")) == 7; }))
      << road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = 'bat_000007_2'"));
  ROAD_STEP(road.searchAndPick(QStringLiteral("seclo"), QStringLiteral("prd_000002"), QStringLiteral("prd_000001")));
  ASSERT_EQ(cart().lineCount(), 1);
  EXPECT_EQ(cart().lines.first().product.id, QStringLiteral("prd_000002"));
  ROAD_STEP(road.scan(QStringLiteral("8941000000001"), 2));
  ROAD_STEP(road.scan(QStringLiteral("8941000000001"), 2));
  EXPECT_TRUE(road.waitFor([&] {
    for (const auto &line : cart().lines) {
      if (line.product.id == QLatin1String("prd_000001")) return line.qty == 2;
    }
    return false;
  })) << "a second scan counts the line up";

  // A shift with an opening float, through the counter's own prompt; the stand-in holds it.
  ROAD_STEP(road.openShift(QStringLiteral("1000")));
  ASSERT_EQ(standin.shifts(pharmacy).size(), 1);
  const test::ApiStandin::Json shift = standin.shifts(pharmacy).first();
  EXPECT_EQ(shift["branch_id"], "brn_dhanmondi");
  EXPECT_EQ(shift["opening_float_minor"], 100000);

  // A quantity typed for the picked line; a strip's tablets sold loose.
  ROAD_STEP(road.setQuantity(road.lineOf(QStringLiteral("prd_000002")), 3));
  ROAD_STEP(road.searchAndPick(QStringLiteral("ace"), QStringLiteral("prd_000003")));
  const int loose = road.lineOf(QStringLiteral("prd_000003"));
  const qint64 stripPrice = cart().lines.at(loose).unitPrice.minor();
  ROAD_STEP(road.sellLoose(loose));
  ROAD_STEP(road.setQuantity(loose, 4));
  EXPECT_EQ(cart().lines.at(loose).unitPrice.minor(), loosePrice(cart().lines.at(loose).product).minor());
  EXPECT_LT(cart().lines.at(loose).unitPrice.minor(), stripPrice) << "a loose tablet costs less than its strip";
  ASSERT_EQ(cart().lineCount(), 3);

  // Cash above the total: the change the sheet shows is the tender math's; the sale is stored with its
  // outbox rows, the till clears and the receipt goes to the network printer.
  ROAD_STEP(road.usePrinter(QStringLiteral("127.0.0.1"), printer.port()));
  const Cart sold = cart();
  const qint64 due = sold.total().minor();
  const qint64 givenTaka = (due / 100 / 500 + 1) * 500;
  road::RoadDriver::CashPaid paid;
  ROAD_STEP(road.payCash(QString::number(givenTaka), &paid));
  EXPECT_EQ(paid.dueMinor, due);
  TenderDraft cash;
  cash.amountText = tenderEditText(due);
  cash.tenderedText = QString::number(givenTaka);
  EXPECT_EQ(tenderChangeMinor(cash), givenTaka * 100 - due);
  EXPECT_EQ(paid.changeShown, posMoney(tenderChangeMinor(cash), false, false));
  EXPECT_TRUE(cart().lines.isEmpty()) << "the till is clear";
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'")), 1);
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale_lines'")), 3);
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'payments'")), 1);

  ROAD_STEP(road.printReceipt());
  ASSERT_TRUE(printer.waitForClosed(1)) << "the receipt reaches the printer";
  const test::DecodedReceipt paper =
      test::decodeEscPos(printer.connections().first(), container.read(paperWidthProvider));
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  const QString printed = paper.rows.join(QLatin1Char('\n'));
  for (const CartLine &line : sold.lines) {
    EXPECT_TRUE(printed.contains(line.product.name.left(12))) << line.product.name.toStdString() << "\n" << printed.toStdString();
  }
  EXPECT_TRUE(printed.contains(posMoney(due, false, true).remove(QChar(0x09F3)).trimmed()))
      << posMoney(due, false, true).toStdString() << "\n" << printed.toStdString();

  // The outbox drains: the stand-in holds the sale once, as the program stored it.
  ASSERT_TRUE(road.waitFor([&] { return road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'")) == 0; }))
      << road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'")) << " rows still pending";
  const Json stored = storedSale();
  const QList<Json> held = standin.sales(pharmacy);
  ASSERT_EQ(held.size(), 1) << standin.unanswered().join(QStringLiteral(", ")).toStdString();
  const Json &server = held.first();
  EXPECT_EQ(standin.applyCount(pharmacy, QString::fromStdString(stored.value("local_id", ""))), 1);
  EXPECT_TRUE(QString::fromStdString(stored.value("local_sale_no", "")).startsWith(QLatin1String("PROV-")));
  for (const char *key : {"local_id", "local_sale_no", "branch_id", "subtotal_minor", "discount_minor", "vat_minor",
                          "total_minor", "items", "tenders"}) {
    EXPECT_EQ(server.value(key, Json()), stored.value(key, Json())) << key;
  }
  EXPECT_EQ(server["total_minor"], due);
  EXPECT_EQ(server["lines"].size(), 3u);
  EXPECT_EQ(server["shift_id"], shift["id"]) << "the sale belongs to the open shift";
  // The server's stock followed the sale and told the counter; both hold the same figures.
  for (const Json &item : stored["items"]) {
    const QString batch = QString::fromStdString(item["batch_id"].get<std::string>());
    EXPECT_TRUE(road.waitFor([&] {
      return standin.batchStock(pharmacy, batch) ==
             std::optional<qint64>(road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = '%1'").arg(batch)));
    })) << batch.toStdString() << ": server " << standin.batchStock(pharmacy, batch).value_or(-1) << ", device "
        << road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = '%1'").arg(batch));
  }

  // The stand-in goes away: the next sale is kept and waits, and the indicator says how many rows wait;
  // once it is back, a sync sends them and the indicator clears.
  standin.setAway(true);
  ROAD_STEP(road.scan(QStringLiteral("8941000000005"), 1));
  const qint64 secondDue = cart().total().minor();
  ROAD_STEP(road.payCash(QString::number((secondDue / 100 / 500 + 1) * 500)));
  ROAD_STEP(road.printReceipt());
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'")), 2) << "the sale is stored";
  const qint64 waiting = pendingRows();
  EXPECT_GT(waiting, 0);
  // The indicator counts records (a sale with its lines and payments is one), as the sign-out question does.
  EXPECT_TRUE(road.waitFor([&] { return road.outboxIndicatorText() == QStringLiteral("%1 pending").arg(pendingRecords()); }))
      << road.outboxIndicatorText().toStdString();
  EXPECT_EQ(standin.sales(pharmacy).size(), 1);
  standin.setAway(false);
  ROAD_STEP(road.syncNow());
  EXPECT_TRUE(road.waitFor([&] { return pendingRows() == 0; })) << pendingRows() << " rows still pending";
  EXPECT_TRUE(road.waitFor([&] { return road.outboxIndicatorText() == QLatin1String("Synced"); }))
      << road.outboxIndicatorText().toStdString();
  ASSERT_EQ(standin.sales(pharmacy).size(), 2);
  EXPECT_EQ(standin.sales(pharmacy).at(1)["total_minor"], secondDue);

  // One tablet strip of the first sale comes back. A refund is a manager's to give: the cashier's page asks
  // for the one standing by, whose own PIN approves it. The cashier's own PIN is refused on the page, before
  // any cash leaves the drawer, and leaves nothing queued or failed. Then the cashier's shift closes with the
  // drawer 50 taka short; the Z report holds both sales, the refund and the drift, and prints.
  const Json firstSale = standin.sales(pharmacy).first();
  Json refunded;
  for (const Json &line : firstSale["lines"]) {
    if (line["product_id"] == "prd_000002") refunded = line;
  }
  ASSERT_TRUE(refunded.is_object());
  const qint64 refundMinor = refunded["unit_price_minor"].get<qint64>();
  const QString firstSaleId = QString::fromStdString(firstSale["server_id"].get<std::string>());
  const QString refundedLineId = QString::fromStdString(refunded["server_id"].get<std::string>());
  const road::StepResult byCashier =
      road.refundLine(firstSaleId, refundedLineId, QStringLiteral("1"), QStringLiteral("Customer returned it"), QStringLiteral("2468"));
  EXPECT_FALSE(byCashier.ok());
  EXPECT_TRUE(byCashier.error().contains(QStringLiteral("refused the PIN"))) << byCashier.message();
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund'")), 0);
  EXPECT_TRUE(standin.refunds(pharmacy).isEmpty());
  // The owner, the first of those who may approve, stands by and types their own PIN: the refund is booked
  // before the page says it is done.
  ROAD_STEP(road.refundLine(firstSaleId, refundedLineId, QStringLiteral("1"), QStringLiteral("Customer returned it"),
                            QStringLiteral("1357")));
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund'")), 1);
  ASSERT_EQ(standin.refunds(pharmacy).size(), 1) << standin.unanswered().join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(standin.refunds(pharmacy).first()["amount_minor"], refundMinor);
  // The strip is back on its lot at the server, and the device reads the lot again at once: away from the
  // counter no live event tells it, and the next full pull may be far off.
  const QString refundedLot = QString::fromStdString(refunded.value("batch_id", std::string()));
  ASSERT_FALSE(refundedLot.isEmpty());
  const auto lotOnDevice = [&] {
    return road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = '%1'").arg(refundedLot));
  };
  EXPECT_TRUE(road.waitFor([&] { return standin.batchStock(pharmacy, refundedLot) == std::optional<qint64>(lotOnDevice()); }))
      << "server " << standin.batchStock(pharmacy, refundedLot).value_or(-1) << ", device " << lotOnDevice();
  ROAD_STEP(road.openCounter());
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0; })) << pendingRows() << " rows still pending";

  const qint64 expectedCash = 100000 + due + secondDue - refundMinor;
  const qint64 counted = expectedCash - 5000;
  ROAD_STEP(road.closeShift(counted));
  ASSERT_EQ(standin.shifts(pharmacy).first()["status"], "closed");
  EXPECT_EQ(standin.shifts(pharmacy).first()["expected_cash_minor"], expectedCash);
  ROAD_STEP(road.generateZReport());
  ROAD_STEP(road.enterZReportCount(counted));
  const ZReportSummary z = *container.read(zReportControllerProvider).summary;
  EXPECT_EQ(z.salesCount, 2);
  EXPECT_EQ(z.salesTotalMinor, due + secondDue);
  EXPECT_EQ(z.refundsCount, 1);
  EXPECT_EQ(z.refundsTotalMinor, refundMinor);
  EXPECT_EQ(z.drawerCashMinor, std::optional<qint64>(expectedCash));
  EXPECT_EQ(z.shiftReconciliation.shiftCount, 1);
  EXPECT_EQ(z.shiftReconciliation.totalVarianceMinor, -5000) << "the drift";
  const int printedBefore = int(printer.connections().size());
  ROAD_STEP(road.printZReport());
  ASSERT_TRUE(printer.waitForClosed(printedBefore + 1)) << "the Z report reaches the printer";
  const test::DecodedReceipt zPaper =
      test::decodeEscPos(printer.connections().at(printedBefore), container.read(paperWidthProvider));
  ASSERT_TRUE(zPaper.ok()) << zPaper.error.toStdString();
  const QString zText = zPaper.rows.join(QLatin1Char('\n'));
  const auto shows = [&](const QString &label, const QString &figure) {
    for (const QString &row : zPaper.rows) {
      if (row.startsWith(label) && row.endsWith(figure)) return true;
    }
    return false;
  };
  const auto money = [](qint64 minor) { return receiptMoneyText(minor, false, false); };
  EXPECT_TRUE(shows(QStringLiteral("Sales"), QStringLiteral("2"))) << zText.toStdString();
  EXPECT_TRUE(shows(QStringLiteral("Gross revenue"), money(due + secondDue))) << zText.toStdString();
  EXPECT_TRUE(shows(QStringLiteral("Refunds"), QStringLiteral("1 / ") + money(refundMinor))) << zText.toStdString();
  EXPECT_TRUE(shows(QStringLiteral("Expected"), money(expectedCash))) << zText.toStdString();
  EXPECT_TRUE(shows(QStringLiteral("Counted"), money(counted))) << zText.toStdString();
  EXPECT_TRUE(shows(QStringLiteral("Variance"), QStringLiteral("-") + money(5000))) << zText.toStdString();

  // Signing out forgets the tokens; the launcher offers the saved workspace.
  ROAD_STEP(road.signOut());
  EXPECT_EQ(test::awaitTask(secrets.store->read(QStringLiteral("jwt_demo-pharmacy"))), std::nullopt);
  EXPECT_EQ(test::awaitTask(secrets.store->read(QStringLiteral("refresh_token_demo-pharmacy"))), std::nullopt);
  EXPECT_NE(road.waitForWidget(QStringLiteral("launcher-workspace-demo-pharmacy")), nullptr)
      << "the launcher shows the saved workspace";
  EXPECT_TRUE(road.waitFor([&] { return standin.liveConnectionCount(pharmacy) == 0; }))
      << "the live channel closes with the session";
  // The cashier's only: the owner approved the refund at the cashier's counter.
  EXPECT_TRUE(road.waitFor([&] { return standin.http().requestCount(QStringLiteral("POST"), QStringLiteral("/api/auth/logout")) == 1; }))
      << "the server hears of the sign-out";

  // The next morning: the saved workspace, signed in again, sells from the catalogue it kept.
  ROAD_STEP(road.reopenWorkspace(pharmacy, QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
  ROAD_STEP(road.waitForBranch(QStringLiteral("brn_dhanmondi")));
  ROAD_STEP(road.openCounter());
  EXPECT_TRUE(road.waitFor([&] { return standin.liveConnectionCount(pharmacy) == 1; })) << "the live channel opens again";
  EXPECT_TRUE(cart().lines.isEmpty());
  EXPECT_EQ(road.find(QStringLiteral("pos-reprint-banner")), nullptr) << "yesterday's last receipt is not offered again";
  ROAD_STEP(road.scan(QStringLiteral("8941000000009"), 1));
  ROAD_STEP(road.openShift(QStringLiteral("800")));
  ROAD_STEP(road.payCash(QStringLiteral("500")));
  ROAD_STEP(road.printReceipt());
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(pharmacy).size() == 3; }))
      << pendingRows() << " rows pending, " << standin.sales(pharmacy).size() << " sales on the server";
  EXPECT_EQ(standin.sales(pharmacy).at(2)["shift_id"], standin.shifts(pharmacy).at(1)["id"]) << "the new day's shift";
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QStringLiteral(", ")).toStdString();
}

// Sales with the live channel open, as the program's loop takes them: the server tells of each sold
// batch's new figure while it takes the push, and the push's answer comes after (the stand-in holds it until
// the event is in). After every sale, once answered, the device holds the server's figure of the batch.
TEST_F(RoadTest, SalesWithTheLiveChannelOpenLeaveTheDeviceAtTheServersStockAfterEach) {
  start();
  road::RoadDriver road(*app, container);
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  openShop(road, test::ApiStandin::kPharmacy, "cashier@demo-pharmacy.test", "brn_dhanmondi");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(road.waitFor([&] { return standin.liveConnectionCount(pharmacy) == 1; })) << "the live channel opens";
  const auto deviceStock = [&](const QString &batch) {
    return road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = '%1'").arg(batch));
  };
  // Another product's batch, whose figure the server changes after each push is taken: the live channel
  // keeps its order, so once the device holds it, the sold batch's event before it is in too.
  const QString marker = QStringLiteral("bat_000007_2");
  for (const qint64 qty : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "a sale of " << qty);
    const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
    standin.holdPushAnswersUntil(gate);
    ROAD_STEP(road.scan(QStringLiteral("8941000000001"), 1));
    if (qty > 1) ROAD_STEP(road.setQuantity(0, qty));
    const qint64 due = cart().total().minor();
    ROAD_STEP(road.payCash(QString::number((due / 100 / 500 + 1) * 500)));
    ROAD_STEP(road.printReceipt());
    const Json sale = storedSale();
    ASSERT_EQ(sale["items"].size(), 1u);
    const QString batch = QString::fromStdString(sale["items"][0]["batch_id"].get<std::string>());
    const QString localId = QString::fromStdString(sale.value("local_id", ""));
    ASSERT_TRUE(road.waitFor([&] { return standin.applyCount(pharmacy, localId) == 1; })) << "the push is taken";
    const qint64 markerFigure = 40 + qty;
    ASSERT_TRUE(standin.setBatchStock(pharmacy, marker, markerFigure));
    ASSERT_TRUE(road.waitFor([&] { return deviceStock(marker) == markerFigure; })) << "the live events are in";
    EXPECT_EQ(std::optional<qint64>(deviceStock(batch)), standin.batchStock(pharmacy, batch))
        << "the sale is on the server's figure and on the device's once each";

    gate->release();
    ASSERT_TRUE(road.waitFor([&] {
      return road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending' OR in_flight <> 0")) == 0;
    })) << "the push is answered";
    EXPECT_EQ(std::optional<qint64>(deviceStock(batch)), standin.batchStock(pharmacy, batch));
  }
  standin.holdPushAnswersUntil(nullptr);
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QStringLiteral(", ")).toStdString();
}

// The first stretch of a shorter road: signed in at another demo shop, its catalogue pulled, the counter
// open with a shift and the printer set.
void RoadTest::openShop(road::RoadDriver &road, const char *slug, const char *email, const char *branchId) {
  ROAD_STEP(road.signIn(QString::fromLatin1(email), QStringLiteral("cashier-pass-1")));
  ROAD_STEP(road.waitForBranch(QString::fromLatin1(branchId)));
  const QString shop = QString::fromLatin1(slug);
  ASSERT_TRUE(road.waitFor([&] {
    return road.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(shop);
  })) << "the catalogue is pulled";
  ROAD_STEP(road.openCounter());
  ROAD_STEP(road.openShift(QStringLiteral("500")));
  ROAD_STEP(road.usePrinter(QStringLiteral("127.0.0.1"), printer.port()));
}

TEST_F(RoadTest, AGadgetShopSellsAPhoneByItsImei) {
  start();
  road::RoadDriver road(*app, container);
  const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
  openShop(road, test::ApiStandin::kGadgets, "cashier@demo-gadgets.test", "brn_bashundhara");
  if (HasFatalFailure()) return;
  // The second phone's third unit, by the IMEI printed on its box.
  const QString imei = QStringLiteral("350000000200036");
  ROAD_STEP(road.scan(imei, 1));
  const CartLine line = cart().lines.first();
  EXPECT_EQ(line.product.id, QStringLiteral("prd_000002"));
  EXPECT_EQ(line.imei, std::optional<QString>(imei));
  EXPECT_EQ(line.unitId, std::optional<QString>(QStringLiteral("unit_000002_3")));
  const qint64 due = cart().total().minor();
  ROAD_STEP(road.payCash(QString::number((due / 100 / 1000 + 1) * 1000)));
  ROAD_STEP(road.printReceipt());
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM product_units WHERE id = 'unit_000002_3' AND status = 'sold'")), 1)
      << "the phone is sold on the device";
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(gadgets).size() == 1; }))
      << pendingRows() << " rows pending";
  const Json sold = standin.sales(gadgets).first();
  ASSERT_EQ(sold["lines"].size(), 1u);
  EXPECT_EQ(sold["lines"][0]["imei"], imei.toStdString());
  EXPECT_EQ(sold["lines"][0]["unit_id"], "unit_000002_3");
  EXPECT_EQ(sold["total_minor"], due);
  EXPECT_EQ(sold.value("items", Json()), storedSale().value("items", Json()));

  // The phone comes back. A refund is a manager's to give: the cashier's own PIN is refused on the page
  // before any cash leaves the drawer. The owner gives it from the back office's own computer, which has not
  // opened its counter yet, and mistypes the PIN: the page says so at once and queues nothing; typed again
  // right, the refund is booked before the page leaves.
  const QString saleId = QString::fromStdString(sold["server_id"].get<std::string>());
  const QString lineId = QString::fromStdString(sold["lines"][0]["server_id"].get<std::string>());
  const road::StepResult byCashier =
      road.refundLine(saleId, lineId, QStringLiteral("1"), QStringLiteral("Screen flickers"), QStringLiteral("2468"));
  EXPECT_FALSE(byCashier.ok());
  EXPECT_TRUE(byCashier.error().contains(QStringLiteral("refused the PIN"))) << byCashier.message();
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund'")), 0);
  window.hide();

  QTemporaryDir officeFolder;
  test::TempSecureStore officeSecrets;
  ProviderContainer office({officeSecrets.override(),
                            overrideWithValue(appDatabasePathProvider, officeFolder.filePath(QStringLiteral("pos.sqlite3"))),
                            overrideWithValue(versionPolicyProvider, VersionPolicy{}),
                            overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>())});
  office.notifier(workspacesProvider).setOnSwitch(catalogFollowsWorkspaceSwitch(office));
  office.notifier(preferencesProvider).setThemeMode(ThemeMode::light);
  AppAppearance officeLook(office, theme);
  QMainWindow officeWindow;
  auto *officeApp = new TavrolindeApp(office, &officeWindow, QString(), &officeWindow);
  officeWindow.setCentralWidget(officeApp);
  officeWindow.resize(1280, 800);
  officeWindow.show();
  settle();
  road::RoadDriver back(*officeApp, office);
  ROAD_STEP(back.signIn(QStringLiteral("owner@demo-gadgets.test"), QStringLiteral("owner-pass-1")));
  ROAD_STEP(back.waitForBranch(QStringLiteral("brn_bashundhara")));
  const road::StepResult mistyped =
      back.refundLine(saleId, lineId, QStringLiteral("1"), QStringLiteral("Screen flickers"), QStringLiteral("1375"));
  EXPECT_FALSE(mistyped.ok());
  EXPECT_TRUE(mistyped.error().contains(QStringLiteral("refused the PIN"))) << mistyped.message();
  EXPECT_EQ(back.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund'")), 0) << "nothing left to fail again";
  EXPECT_TRUE(standin.refunds(gadgets).isEmpty());
  ROAD_STEP(back.refundLine(saleId, lineId, QStringLiteral("1"), QStringLiteral("Screen flickers"), QStringLiteral("1357")));
  ASSERT_EQ(standin.refunds(gadgets).size(), 1);
  ROAD_STEP(back.openCounter());
  EXPECT_EQ(back.find(QStringLiteral("pos-rejected-banner")), nullptr) << "no refusal stands at the counter";
}

// The supermarket's road, in English and in Bengali: the language changes the words, never what is sold.
void RoadTest::supermarketRoad(bool bengali) {
  if (bengali) container.notifier(preferencesProvider).setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  start();
  road::RoadDriver road(*app, container);
  const QString supermarket = QString::fromLatin1(test::ApiStandin::kSupermarket);
  openShop(road, test::ApiStandin::kSupermarket, "cashier@demo-supermarket.test", "brn_uttara");
  if (HasFatalFailure()) return;
  // A weight label: prefix 25, item 00042, 1.250 kg, its check digit.
  const QString twelve = QStringLiteral("250004201250");
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (twelve.at(i).digitValue()) * (i % 2 ? 3 : 1);
  const QString label = twelve + QString::number((10 - sum % 10) % 10);
  ROAD_STEP(road.scan(label, 1));
  const QString payText = road.textOf(QStringLiteral("pos-pay-button"));
  EXPECT_EQ(std::any_of(payText.begin(), payText.end(), [](QChar c) { return c.unicode() >= 0x0980 && c.unicode() <= 0x09FF; }),
            bengali)
      << payText.toStdString();
  ASSERT_EQ(cart().lineCount(), 1);
  EXPECT_EQ(cart().lines.first().product.id, QStringLiteral("prd_000042"));
  EXPECT_EQ(cart().lines.first().qtyMilli, std::optional<qint64>(1250));
  // 1.250 kg at 120 taka a kilogram.
  EXPECT_EQ(cart().total().minor(), 15000);
  // A second portion weighed at the counter, 0.5 kg typed into the weight dialog, joins the line.
  ROAD_STEP(road.searchAndWeigh(QStringLiteral("tomato"), QStringLiteral("prd_000042"), QStringLiteral("0.5"), 1));
  EXPECT_EQ(cart().lines.first().qtyMilli, std::optional<qint64>(1750));
  EXPECT_EQ(cart().total().minor(), 15000 + 6000);
  ROAD_STEP(road.scan(QStringLiteral("8901000000002"), 2));
  const qint64 due = cart().total().minor();
  ROAD_STEP(road.payCash(QString::number((due / 100 / 500 + 1) * 500)));
  ROAD_STEP(road.printReceipt());
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(supermarket).size() == 1; }))
      << pendingRows() << " rows pending";
  const Json sold = standin.sales(supermarket).first();
  ASSERT_EQ(sold["lines"].size(), 2u);
  Json weighed;
  for (const Json &line : sold["lines"]) {
    if (line["product_id"] == "prd_000042") weighed = line;
  }
  EXPECT_EQ(weighed["qty_milli"], 1750);
  EXPECT_EQ(weighed["unit_price_minor"], 12000) << "the weighed line carries its price per kilogram";
  EXPECT_EQ(sold["total_minor"], due);
  EXPECT_EQ(sold.value("items", Json()), storedSale().value("items", Json()));
  // The receipt goes out in the counter's language; Bengali lines are drawn as raster images.
  ASSERT_TRUE(printer.waitForClosed(1));
  const test::DecodedReceipt paper = test::decodeEscPos(printer.connections().first(), container.read(paperWidthProvider));
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_EQ(paper.rasterImages > 1, bengali) << paper.rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(paper.rows.join(QLatin1Char('\n')).contains(QStringLiteral("Tomatoes"))) << paper.rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RoadTest, ASupermarketSellsTomatoesByTheScaleLabelAndAWeighedLine) { supermarketRoad(false); }

TEST_F(RoadTest, ASupermarketSellsTomatoesInBengaliToo) { supermarketRoad(true); }

// A day of loose tomatoes off a 50 kg lot: four weighings and a scale label, half a kilogram back, a count in
// kilograms and a sale after it. At each step the lot reads the same to the gram on the device and on the
// server's books.
TEST_F(RoadTest, ASupermarketsWeighedStockAgreesWithTheServerToTheGramAllDay) {
  start();
  road::RoadDriver road(*app, container);
  const QString supermarket = QString::fromLatin1(test::ApiStandin::kSupermarket);
  const QString lot = QStringLiteral("bat_000042_1");
  ROAD_STEP(road.signIn(QStringLiteral("owner@demo-supermarket.test"), QStringLiteral("owner-pass-1")));
  ROAD_STEP(road.waitForBranch(QStringLiteral("brn_uttara")));
  ASSERT_TRUE(road.waitFor([&] {
    return road.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(supermarket);
  })) << "the catalogue is pulled";
  ROAD_STEP(road.openCounter());
  ROAD_STEP(road.openShift(QStringLiteral("500")));
  ROAD_STEP(road.usePrinter(QStringLiteral("127.0.0.1"), printer.port()));
  const auto device = [&] { return road.count(QStringLiteral("SELECT stock_qty FROM batches WHERE id = '%1'").arg(lot)); };
  const auto server = [&] { return standin.batchStock(supermarket, lot).value_or(-1); };
  // Both books at `grams`, once the outbox is empty and the counter has heard the server's figure.
  const auto agreeAt = [&](qint64 grams, const char *when) {
    EXPECT_TRUE(road.waitFor([&] { return pendingRows() == 0 && server() == grams && device() == grams; }))
        << when << ": device " << device() << ", server " << server() << ", expected " << grams << ", " << pendingRows()
        << " rows pending: " << pendingDescription();
  };
  EXPECT_EQ(device(), 50000) << "50 kg on the shelf";
  EXPECT_EQ(server(), 50000);

  const auto sellWeighed = [&](const QString &kg) {
    ROAD_STEP(road.searchAndWeigh(QStringLiteral("tomato"), QStringLiteral("prd_000042"), kg, 1));
    ROAD_STEP(road.payCash(QString::number((cart().total().minor() / 100 / 500 + 1) * 500)));
    ROAD_STEP(road.printReceipt());
  };
  sellWeighed(QStringLiteral("2.005"));
  sellWeighed(QStringLiteral("0.125"));
  if (HasFatalFailure()) return;
  agreeAt(50000 - 2005 - 125, "after 2.005 and 0.125 kg");
  // A scale label of 1.250 kg, and a small weighing.
  const QString twelve = QStringLiteral("250004201250");
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += twelve.at(i).digitValue() * (i % 2 ? 3 : 1);
  ROAD_STEP(road.scan(twelve + QString::number((10 - sum % 10) % 10), 1));
  ROAD_STEP(road.payCash(QString::number((cart().total().minor() / 100 / 500 + 1) * 500)));
  ROAD_STEP(road.printReceipt());
  sellWeighed(QStringLiteral("0.333"));
  if (HasFatalFailure()) return;
  const qint64 afterSales = 50000 - 2005 - 125 - 1250 - 333;
  agreeAt(afterSales, "after the day's four sales");

  // Half a kilogram of the first sale comes back.
  ASSERT_TRUE(road.waitFor([&] { return standin.sales(supermarket).size() == 4; }));
  const Json first = standin.sales(supermarket).first();
  ASSERT_EQ(first["lines"].size(), 1u);
  ROAD_STEP(road.refundLine(QString::fromStdString(first["server_id"].get<std::string>()),
                            QString::fromStdString(first["lines"][0]["server_id"].get<std::string>()), QStringLiteral("0.5"),
                            QStringLiteral("bruised"), QStringLiteral("1357")));
  ROAD_STEP(road.openCounter());
  ROAD_STEP(road.syncNow());
  ASSERT_TRUE(road.waitFor([&] { return standin.refunds(supermarket).size() == 1; }))
      << standin.unanswered().join(QStringLiteral(", ")).toStdString();
  agreeAt(afterSales + 500, "after the refund of 0.5 kg");

  // The shelf is counted in kilograms: 46.5 kg found where 46.787 kg were booked.
  router().go(QStringLiteral("/home/inventory/stock-takes/new"));
  ROAD_STEP(road.click(QStringLiteral("stock-take-create-button")));
  const QString field = QStringLiteral("stock-take-count-") + lot;
  ASSERT_NE(road.waitForWidget(field), nullptr) << router().location().toStdString();
  EXPECT_TRUE(road.textOf(QStringLiteral("stock-take-system-") + lot).contains(QStringLiteral("46.787 kg")))
      << road.textOf(QStringLiteral("stock-take-system-") + lot).toStdString();
  ROAD_STEP(road.type(field, QStringLiteral("46.5")));
  ASSERT_TRUE(road.waitFor([&] { return road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'stock_take.update_count'")) == 1; }))
      << "the count is recorded: " << road.textOf(QStringLiteral("stock-take-count-word-") + lot).toStdString();
  EXPECT_EQ(road.count(QStringLiteral("SELECT counted_qty FROM stock_take_items WHERE batch_id = '%1'").arg(lot)), 46500);
  ROAD_STEP(road.click(QStringLiteral("stock-take-finalize-button")));
  ROAD_STEP(road.type(QStringLiteral("stock-take-pin-field"), QStringLiteral("1357")));
  ROAD_STEP(road.click(QStringLiteral("stock-take-pin-confirm")));
  ASSERT_TRUE(road.waitFor([&] { return road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'stock_take.finalize'")) == 1; }));
  ROAD_STEP(road.openCounter());
  ROAD_STEP(road.syncNow());
  agreeAt(46500, "after the count of 46.5 kg");

  // And the shelf keeps selling from the counted figure.
  sellWeighed(QStringLiteral("0.2"));
  if (HasFatalFailure()) return;
  agreeAt(46300, "after a sale of 0.2 kg after the count");
}

// A pharmacy's harder hour: the disk fills up under the till's draft, a regular buys on account while the
// server is out of reach, and a saver pays for a whole sale with points. Each sale is stored once, its
// receipt tells only what is known, and the drawer is owed only the cash it took.
TEST_F(RoadTest, APharmacySellsThroughAFullDiskOnAccountOfflineAndWithPointsAlone) {
  start();
  road::RoadDriver road(*app, container);
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  openShop(road, test::ApiStandin::kPharmacy, "cashier@demo-pharmacy.test", "brn_dhanmondi");
  if (HasFatalFailure()) return;
  const auto printedRows = [&](int job) {
    EXPECT_TRUE(printer.waitForClosed(job + 1));
    const test::DecodedReceipt paper = test::decodeEscPos(printer.connections().value(job), container.read(paperWidthProvider));
    EXPECT_TRUE(paper.ok()) << paper.error.toStdString();
    return paper.rows;
  };

  // The till's draft holds the first line when the disk fills up; the second line's draft save fails, and
  // so would any draft write after the sale. The sale stands once, the till is clear, and no draft of the
  // sold cart is left for a restart to bring back.
  ROAD_STEP(road.scan(QStringLiteral("8941000000001"), 1));
  ASSERT_TRUE(road.waitFor([&] { return road.count(QStringLiteral("SELECT COUNT(*) FROM drafts")) == 1; }))
      << "the till's draft is written";
  ROAD_STEP(road.failDraftWrites(true));
  ROAD_STEP(road.scan(QStringLiteral("8941000000004"), 2));
  const qint64 cashDue = cart().total().minor();
  ROAD_STEP(road.payCash(QString::number((cashDue / 100 / 500 + 1) * 500)));
  EXPECT_TRUE(cart().lines.isEmpty());
  EXPECT_EQ(road.find(QStringLiteral("pos-sale-not-saved-dialog")), nullptr);
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'")), 1);
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM drafts")), 0);
  ROAD_STEP(road.printReceipt());
  EXPECT_EQ(road.textOf(QStringLiteral("pos-pay-button")), QStringLiteral("Add items to start")) << "nothing left to sell twice";
  ROAD_STEP(road.failDraftWrites(false));
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(pharmacy).size() == 1; })) << pendingRows();

  // On account while the server is away: the balance after the sale is not known, and the receipt says so.
  ROAD_STEP(road.scan(QStringLiteral("8941000000002"), 1));
  ROAD_STEP(road.attachCustomer(QStringLiteral("Rahim"), QStringLiteral("cus_rahim")));
  const qint64 creditDue = cart().total().minor();
  standin.setAway(true);
  ROAD_STEP(road.payOnAccount());
  const QString preview = road.textOf(QStringLiteral("pos-print-preview"));
  EXPECT_TRUE(preview.contains(QStringLiteral("Khata balance not confirmed"))) << preview.toStdString();
  EXPECT_FALSE(preview.contains(QStringLiteral("SETTLED"))) << preview.toStdString();
  ROAD_STEP(road.printReceipt());
  const QString credit = printedRows(1).join(QLatin1Char('\n'));
  EXPECT_TRUE(credit.contains(QStringLiteral("Khata balance not"))) << credit.toStdString();
  EXPECT_FALSE(credit.contains(QStringLiteral("SETTLED"))) << credit.toStdString();
  standin.setAway(false);
  ROAD_STEP(road.syncNow());
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(pharmacy).size() == 2; })) << pendingRows();
  EXPECT_EQ(standin.customer(pharmacy, QStringLiteral("cus_rahim")).value_or(Json())["on_account_balance_minor"], -20000 - creditDue);

  // Points that pay for the whole sale: no tender, no money on the receipt or in the drawer.
  ROAD_STEP(road.scan(QStringLiteral("8941000000050"), 1));
  ROAD_STEP(road.attachCustomer(QStringLiteral("Nasrin"), QStringLiteral("cus_nasrin")));
  const qint64 pointsDue = cart().total().minor();
  ASSERT_EQ(pointsDue % 100, 0) << "a point is one taka";
  ROAD_STEP(road.payWithPoints(pointsDue / 100));
  const Json byPoints = storedSale();
  EXPECT_EQ(byPoints.value("tenders", Json()), Json::array());
  EXPECT_EQ(byPoints["loyalty_redeem_points"], pointsDue / 100);
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'payments'")), 2) << "one per earlier sale";
  ROAD_STEP(road.printReceipt());
  const QStringList points = printedRows(2);
  EXPECT_TRUE(std::none_of(points.begin(), points.end(), [](const QString &row) { return row.startsWith(QLatin1String("Cash ")); }))
      << points.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(points.join(QLatin1Char('\n')).contains(QStringLiteral("Loyalty redeem (%1 pts)").arg(pointsDue / 100)))
      << points.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(road.waitFor([&] { return pendingRows() == 0 && standin.sales(pharmacy).size() == 3; })) << pendingRows();
  EXPECT_EQ(standin.customer(pharmacy, QStringLiteral("cus_nasrin")).value_or(Json())["points_balance"], 5000 - pointsDue / 100);

  // The drawer is owed the float and the one cash sale.
  ROAD_STEP(road.closeShift(50000 + cashDue));
  EXPECT_EQ(standin.shifts(pharmacy).first()["expected_cash_minor"], 50000 + cashDue);
}

// One till, two shops: what the first shop's cashier left behind must not reach the next shop's counter.
TEST_F(RoadTest, AnotherShopSignedInAtTheSameTillSeesNothingOfTheFirst) {
  start();
  road::RoadDriver road(*app, container);
  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  ROAD_STEP(road.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
  ROAD_STEP(road.waitForCatalog(standin.productCount(pharmacy), standin.batchCount(pharmacy)));
  ROAD_STEP(road.openCounter());
  ROAD_STEP(road.scan(QStringLiteral("8941000000001"), 1));
  ROAD_STEP(road.signOut());

  const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
  ROAD_STEP(road.signIn(QStringLiteral("cashier@demo-gadgets.test"), QStringLiteral("cashier-pass-1"),
                        QStringLiteral("launcher-sign-in-another")));
  ROAD_STEP(road.waitForBranch(QStringLiteral("brn_bashundhara")));
  ROAD_STEP(road.openCounter());
  EXPECT_TRUE(cart().lines.isEmpty()) << "the cart of the other shop is not here";
  EXPECT_EQ(road.find(QStringLiteral("pos-cart-line-0")), nullptr);
  ASSERT_TRUE(road.waitFor([&] {
    return road.count(QStringLiteral("SELECT COUNT(*) FROM products")) == standin.productCount(gadgets);
  })) << road.count(QStringLiteral("SELECT COUNT(*) FROM products"));
  EXPECT_EQ(road.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE branch_id = 'brn_dhanmondi'")), 0)
      << "nothing of the pharmacy's stock is left";
  ROAD_STEP(road.scan(QStringLiteral("350000000100012"), 1));
  EXPECT_EQ(cart().lines.first().product.name, QStringLiteral("Galaxy A15 128GB"));
}

}  // namespace
}  // namespace tavro::road_test
