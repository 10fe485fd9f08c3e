// The drawer reckoned by the device's own clients against the api stand-in: a shift that took cash in sales,
// a due and a receipt, paid a cash expense and had a drop approved by a second manager closes with the
// server's expected cash, and the close's parts and the Z report's parts each add up to that figure, so the
// card, the CSV and the printed Z read one number.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/cash_receipts_client.h"
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/net/z_report_client.h"
#include "tavrolinde_mobile/src/state/z_report_csv.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/state/z_report_rules.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/rfc4180_reader.h"
#include "tests/support/standin_shop.h"
#include "tests/support/temp_database.h"

#include "platform/secure_store.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::shift_drawer_standin_test {
namespace {

using test::awaitTask;
using Json = test::ApiStandin::Json;

class ShiftDrawerStandinTest : public ::testing::Test, public test::StandinShop {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startShop(std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store"))), test::ApiStandin::kPharmacy,
                                      credentials("owner@demo-pharmacy.test", "owner-pass-1", "246810")));
    api = shopClient();
  }

  Json push(Json records) {
    const ApiResult answer =
        awaitTask(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_drawer"}, {"records", std::move(records)}}));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  }

  test::TempAppDatabase dir;
  std::shared_ptr<ApiClient> api;
};

Json record(const std::string &localId, const char *kind, Json payload) {
  return Json{{"local_id", localId}, {"kind", kind}, {"payload", std::move(payload)}};
}

// A sale of one strip paid `cashMinor` in cash and the rest by bKash, as the checkout queues it.
Json saleRows(const std::string &saleId, const std::string &shiftId, qint64 totalMinor, qint64 cashMinor) {
  Json tenders = Json::array({{{"kind", "cash"}, {"amount_minor", cashMinor}}});
  if (totalMinor > cashMinor) tenders.push_back(Json{{"kind", "bkash"}, {"amount_minor", totalMinor - cashMinor}, {"txn_ref", "TX9"}});
  const Json header{{"branch_id", "brn_dhanmondi"},
                    {"shift_id", shiftId},
                    {"total_minor", totalMinor},
                    {"items", Json::array({{{"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"}, {"qty", 1}}})},
                    {"tenders", tenders},
                    {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
  return Json::array({record(saleId, "sales", header),
                      record(saleId + "-line", "sale_lines",
                             {{"sale_local_id", saleId}, {"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"}, {"qty", 1},
                              {"unit_price_minor", totalMinor}}),
                      record(saleId + "-move", "stock_movements",
                             {{"sale_local_id", saleId}, {"batch_id", "bat_000001_1"}, {"product_id", "prd_000001"}, {"delta", -1},
                              {"reason", "sale"}})});
}

// The value cell of the first record whose leading cells are `section` and `metric`, as a number.
std::optional<qint64> csvFigure(const QList<QStringList> &records, const QString &section, const QString &metric) {
  for (const QStringList &row : records) {
    if (row.size() < 3 || row[0] != section || row[1] != metric) continue;
    bool ok = false;
    const qint64 value = row[2].toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
  }
  return std::nullopt;
}

TEST_F(ShiftDrawerStandinTest, TheDrawerTakesInTheDueAndTheReceiptAndPaysOutTheExpenseAndTheDropOnEverySheet) {
  ShiftsClient shifts(api);
  const ShiftResult<Shift> opened = awaitTask(shifts.open(QStringLiteral("brn_dhanmondi"), 100000));
  ASSERT_TRUE(opened.isOk()) << opened.error().message().toStdString();
  const std::string shiftId = opened.value().id.toStdString();

  // Two sales: Tk 150.30 in cash, and Tk 200 of which Tk 135.50 in cash.
  Json rows = saleRows("sal-a", shiftId, 15030, 15030);
  for (Json &row : saleRows("sal-b", shiftId, 20000, 13550)) rows.push_back(std::move(row));
  const qint64 cashSales = 15030 + 13550;
  // A cash expense of Tk 50 and one paid by bKash, which leaves the drawer alone.
  rows.push_back(record("exp-tea", "expense.create",
                        {{"id", "exp_tea"}, {"category", "exc_tea"}, {"amount_minor", 5000}, {"paid_from_method", "cash"}}));
  rows.push_back(record("exp-net", "expense.create",
                        {{"id", "exp_net"}, {"category", "exc_tea"}, {"amount_minor", 7000}, {"paid_from_method", "bkash"}}));
  rows.push_back(record("drop-1", "cash_drop.create", {{"id", "cdr_1"}, {"amount_minor", 30025}, {"shift_id", shiftId}}));
  ASSERT_EQ(push(rows).value("rejected_records", Json::array()).size(), 0u);

  // The drop is approved by the shop's manager, not the owner who asked for it.
  const std::string managerId = "usr_demo-pharmacy_3";
  const ApiResult approved = awaitTask(api->postJson(
      QStringLiteral("/api/cash-drops"), Json{{"id", "cdr_1"}, {"amount_minor", 30025}, {"shift_id", shiftId}, {"manager_user_id", managerId},
                                               {"manager_pin_hash", sha256Hex(QString::fromStdString(managerId) + QStringLiteral(":1470")).toStdString()}}));
  ASSERT_TRUE(approved.isOk()) << approved.error().message().toStdString();

  // Rahim pays Tk 200 of his due in cash; a Tk 75.25 receipt is taken in cash at the counter.
  CustomerSettlementClient settlements(api);
  const auto settled = awaitTask(settlements.settle(QStringLiteral("cus_rahim"), IntentKey::fresh(), 20000, QStringLiteral("cash")));
  ASSERT_TRUE(settled.isOk());
  CashReceiptsClient receipts(api);
  CashReceiptInput receipt;
  receipt.purpose = QStringLiteral("other");
  receipt.amountMinor = 7525;
  receipt.method = QStringLiteral("cash");
  receipt.receivedAt = QDateTime::currentSecsSinceEpoch();
  receipt.branchId = QStringLiteral("brn_dhanmondi");
  ASSERT_TRUE(awaitTask(receipts.create(receipt, IntentKey::fresh())).isOk());

  const qint64 expected = 100000 + cashSales + 20000 + 7525 - 30025 - 5000;
  ASSERT_EQ(standin->books(slug)["shifts"][0]["expected_cash_minor"], expected) << "the stand-in's own reckoning";

  // The close: the server's expected cash, and the parts the card shows add up to it.
  const ShiftResult<ShiftCloseResult> closed = awaitTask(shifts.close(QString::fromStdString(shiftId), expected));
  ASSERT_TRUE(closed.isOk()) << closed.error().message().toStdString();
  const ShiftCloseResult &close = closed.value();
  EXPECT_EQ(close.expectedCashMinor, expected);
  EXPECT_EQ(close.cashSalesMinor, cashSales);
  EXPECT_EQ(close.cashInMinor, 20000 + 7525) << "the due and the receipt came into the drawer";
  EXPECT_EQ(close.cashDropMinor, 30025);
  EXPECT_EQ(close.drawerExpenseMinor, 5000);
  EXPECT_EQ(close.expectedFromParts(), close.expectedCashMinor);
  EXPECT_EQ(close.varianceMinor, std::optional<qint64>(0));

  // The Z report of the day: its drawer rows add up to its expected cash, which is the close's.
  ZReportClient zReports(api);
  const QString today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
  const auto z = awaitTask(zReports.generateZReport(ZReportRequest{today}));
  ASSERT_TRUE(z.isOk()) << z.error().message().toStdString();
  const ZReportSummary &report = z.value();
  EXPECT_EQ(zReportExpectedCash(report), expected);
  qint64 rowsSum = 0;
  for (const ZReportDrawerPart &part : zReportDrawerParts(report)) rowsSum += (part.sign == 0 ? 1 : part.sign) * part.amountMinor;
  EXPECT_EQ(rowsSum, expected);
  EXPECT_EQ(report.shiftReconciliation.totalExpectedCashMinor, expected);
  EXPECT_EQ(report.shiftReconciliation.totalVarianceMinor, 0);

  const QList<QStringList> csv = test::readRfc4180(buildZReportCsv(report, std::nullopt, std::nullopt, std::nullopt, false));
  EXPECT_EQ(csvFigure(csv, QStringLiteral("Drawer"), QStringLiteral("Expected cash (paisa)")), expected);
  EXPECT_EQ(csvFigure(csv, QStringLiteral("Drawer"), QStringLiteral("Dues collected in cash (paisa)")), 20000);
  EXPECT_EQ(csvFigure(csv, QStringLiteral("Reconciliation"), QStringLiteral("Expected cash (paisa)")), expected);
  EXPECT_EQ(csvFigure(csv, QStringLiteral("Reconciliation"), QStringLiteral("Over/short (paisa)")), 0);
}

// A shift the server opened, a cash sale pushed while online, then the network gone: a cash refund of that
// sale is given and the drawer is closed counted with the refund paid out, both waiting on the device. When
// the network comes back the shift queue is replayed before the outbox's batch (as a drain that finds rows
// waiting for a queued open does): the close waits for the refund, so the server books the refund to the
// shift before it reckons the drawer, and its expected cash at the close is the device's to the paisa.
TEST_F(ShiftDrawerStandinTest, AQueuedCloseWaitsForTheCashRefundGivenInItsShiftAndClosesWithTheDevicesExpectedCash) {
  ShiftsClient shifts(api);
  const qint64 opening = 100000;
  const ShiftResult<Shift> opened = awaitTask(shifts.open(QStringLiteral("brn_dhanmondi"), opening));
  ASSERT_TRUE(opened.isOk()) << opened.error().message().toStdString();
  const std::string shiftId = opened.value().id.toStdString();
  ASSERT_EQ(push(saleRows("sal-r", shiftId, 42050, 42050)).value("rejected_records", Json::array()).size(), 0u);
  std::string saleServerId;
  for (const Json &sale : standin->sales(slug)) {
    if (sale.value("local_id", std::string()) == "sal-r") saleServerId = sale.value("server_id", std::string());
  }
  ASSERT_FALSE(saleServerId.empty());

  // Offline: the refund of Tk 120.25 in cash, queued as the sale page queues it, then the close counted.
  const auto database = dir.open();
  auto writer = std::make_shared<OutboxWriter>(database);
  const qint64 refund = 12025;
  const std::string ownerId = "usr_demo-pharmacy_1";
  const QString refundedAt = isoUtcNow(systemClock());
  writer->enqueue(QStringLiteral("sale.refund"),
                  Json{{"sale_id", saleServerId}, {"sale_no", ""}, {"refund_amount_paisa", refund}, {"refund_method", "cash"},
                       {"lines", Json::array()}, {"reason", "Wrong strength"},
                       {"manager_pin_hash", sha256Hex(QString::fromStdString(ownerId) + QStringLiteral(":1357")).toStdString()},
                       {"refunded_at", refundedAt.toStdString()}, {"refunded_by", ownerId}, {"is_full_refund", false},
                       {"manager_user_id", ownerId}},
                  slug);
  auto shiftStore = std::make_shared<LocalShiftStore>(database);
  const qint64 deviceExpected = opening + 42050 - refund;
  shiftStore->closeLocal(QStringLiteral("brn_dhanmondi"), deviceExpected, QStringLiteral("local-shift-1"), std::nullopt,
                         std::nullopt, std::nullopt, slug);

  // Back online: the shift queue first, then the outbox, then the shift queue again.
  ShiftReconciler reconciler(shiftStore, std::make_shared<ShiftsClient>(api), slug);
  OutboxSync outbox(syncConfig(writer, api));
  awaitTask(reconciler.drainOnce());
  EXPECT_EQ(standin->shifts(slug).first().value("status", std::string()), "open") << "the close waits for the refund";
  awaitTask(outbox.drainOnce());
  outbox.dispose();
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT status FROM outbox"))->at(0).asText(), QStringLiteral("sent"));
  EXPECT_EQ(awaitTask(reconciler.drainOnce()), 1);

  ASSERT_EQ(standin->refunds(slug).size(), 1);
  EXPECT_EQ(standin->refunds(slug).first().value("shift_id", std::string()), shiftId) << "booked to the shift it was given in";
  // The shift as the server stored it when the close arrived: the drawer it reckoned then.
  const Json atClose = standin->shifts(slug).first();
  EXPECT_EQ(atClose.value("status", std::string()), "closed");
  EXPECT_EQ(atClose.value("expected_cash_minor", qint64(-1)), deviceExpected) << "the server reckoned the refund at the close";
  EXPECT_EQ(atClose.value("closing_counted_minor", qint64(-1)), deviceExpected);
  database->close();
}

// The morning after a shift closed online, offline from the start: the next shift is opened on the device, a
// cash refund of the day before's sale is given and the drawer is closed counted with the refund paid out.
// When the network comes back the outbox drains first: the refund waits for its shift's open, so the server
// books it to the shift it was given in and not to the one before (the last it knew opened before the
// refund), and both shifts' expected cash are the device's.
TEST_F(ShiftDrawerStandinTest, ARefundGivenInAShiftOpenedOfflineWaitsForThatOpenAndIsBookedToIt) {
  ShiftsClient shifts(api);
  const qint64 opening = 100000;
  const ShiftResult<Shift> yesterday = awaitTask(shifts.open(QStringLiteral("brn_dhanmondi"), opening));
  ASSERT_TRUE(yesterday.isOk()) << yesterday.error().message().toStdString();
  const std::string yesterdayId = yesterday.value().id.toStdString();
  ASSERT_EQ(push(saleRows("sal-y", yesterdayId, 42050, 42050)).value("rejected_records", Json::array()).size(), 0u);
  ASSERT_TRUE(awaitTask(shifts.close(QString::fromStdString(yesterdayId), opening + 42050)).isOk());
  std::string saleServerId;
  for (const Json &sale : standin->sales(slug)) {
    if (sale.value("local_id", std::string()) == "sal-y") saleServerId = sale.value("server_id", std::string());
  }
  ASSERT_FALSE(saleServerId.empty());

  // Offline: the shift opened, the refund of Tk 120.25 in cash queued as the sale page queues it, the close.
  const auto database = dir.open();
  auto writer = std::make_shared<OutboxWriter>(database);
  auto shiftStore = std::make_shared<LocalShiftStore>(database);
  const LocalShift today = shiftStore->openLocal(QStringLiteral("brn_dhanmondi"), QStringLiteral("usr_demo-pharmacy_1"), opening, slug);
  const qint64 refund = 12025;
  const std::string ownerId = "usr_demo-pharmacy_1";
  writer->enqueue(QStringLiteral("sale.refund"),
                  Json{{"sale_id", saleServerId}, {"sale_no", ""}, {"refund_amount_paisa", refund}, {"refund_method", "cash"},
                       {"lines", Json::array()}, {"reason", "Wrong strength"},
                       {"manager_pin_hash", sha256Hex(QString::fromStdString(ownerId) + QStringLiteral(":1357")).toStdString()},
                       {"refunded_at", isoUtcNow(systemClock()).toStdString()}, {"refunded_by", ownerId}, {"is_full_refund", false},
                       {"manager_user_id", ownerId}},
                  slug);
  const qint64 deviceExpected = opening - refund;
  shiftStore->closeLocal(QStringLiteral("brn_dhanmondi"), deviceExpected, today.localId, std::nullopt, std::nullopt, std::nullopt, slug);

  // Back online, the outbox first: the refund stays for the open; then the shifts, the outbox, the shifts.
  ShiftReconciler reconciler(shiftStore, std::make_shared<ShiftsClient>(api), slug);
  OutboxSync outbox(syncConfig(writer, api));
  EXPECT_EQ(awaitTask(outbox.drainOnce()), 0);
  EXPECT_TRUE(standin->refunds(slug).empty()) << "the refund waits for the open of the shift it was given in";
  awaitTask(reconciler.drainOnce());
  awaitTask(outbox.drainOnce());
  outbox.dispose();
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT status FROM outbox"))->at(0).asText(), QStringLiteral("sent"));
  awaitTask(reconciler.drainOnce());

  ASSERT_EQ(standin->shifts(slug).size(), 2);
  const Json todayAtClose = standin->shifts(slug).at(1);
  ASSERT_EQ(standin->refunds(slug).size(), 1);
  EXPECT_EQ(standin->refunds(slug).first().value("shift_id", Json()), todayAtClose.value("id", Json())) << "booked to the shift it was given in";
  EXPECT_EQ(todayAtClose.value("status", std::string()), "closed");
  EXPECT_EQ(todayAtClose.value("expected_cash_minor", qint64(-1)), deviceExpected);
  EXPECT_EQ(standin->shifts(slug).at(0).value("expected_cash_minor", qint64(-1)), opening + 42050) << "the day before keeps its drawer";
  database->close();
}

}  // namespace
}  // namespace tavro::shift_drawer_standin_test
