// Two devices of one shop on one stand-in, each the whole program in its own window and its own data folder:
// the supermarket's cashier sells at the counter while the owner counts the shelf in the back office, and the
// pharmacy's Dhanmondi branch sends stock that Mirpur's own device receives. What each device shows is set
// beside the server's books.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_raw_printer.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::road_two_devices_test {
namespace {

using road_rig::RoadAppRig;
using Json = test::ApiStandin::Json;

class RoadTwoDevices : public ::testing::Test {
 protected:
  RoadTwoDevices()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        first(folder.filePath(QStringLiteral("first")), standin.origin()),
        second(folder.filePath(QStringLiteral("second")), standin.origin()) {}

  void SetUp() override {
    ASSERT_TRUE(standin.isListening());
    first.start();
    second.start();
  }

  // Signs `device` in and waits for its branch and the whole catalogue of the shop.
  void openShop(RoadAppRig &device, const char *slug, const char *email, const char *password, const char *branch) {
    ROAD_RIG_STEP(device.road().signIn(QString::fromLatin1(email), QString::fromLatin1(password)));
    ROAD_RIG_STEP(device.road().waitForBranch(QString::fromLatin1(branch)));
    const QString shop = QString::fromLatin1(slug);
    ASSERT_TRUE(device.road().waitFor([&] {
      return device.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(shop) &&
             device.count(QStringLiteral("SELECT COUNT(*) FROM batches")) > 0;
    })) << email << ": the catalogue is pulled";
  }

  static qint64 pending(RoadAppRig &device) {
    return device.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'"));
  }
  static qint64 deviceStock(RoadAppRig &device, const QString &batchId) {
    return device.count(QStringLiteral("SELECT COALESCE((SELECT stock_qty FROM batches WHERE id = '%1'), -1)").arg(batchId));
  }
  static QString userId(RoadAppRig &device) {
    const std::optional<AuthUser> user = device.container().read(currentUserProvider);
    return user ? user->id : QString();
  }
  // The server's stock of a lot at a branch, -1 when it holds no batch of it there.
  qint64 serverStockAt(const QString &slug, const QString &productId, const QString &batchNo, const QString &branch) {
    const Json books = standin.books(slug);
    for (const Json &batch : books["batches"]) {
      if (batch.value("product_id", Json("")) == productId.toStdString() && batch.value("batch_no", Json("")) == batchNo.toStdString() &&
          batch.value("branch_id", Json("")) == branch.toStdString()) {
        return batch.value("stock_qty", Json(0)).get<qint64>();
      }
    }
    return -1;
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  RoadAppRig first;
  RoadAppRig second;
};

// The owner counts the tomatoes in the back office while the cashier sells them: the owner's device, on the
// stock takes page all along, follows the cashier's sale, the count is set beside the shelf as it stands when
// counted, and the books end at what the owner counted, on the server and on the owner's device.
TEST_F(RoadTwoDevices, ACountOnTheOwnersDeviceBooksWhatWasCountedWhileTheCashierSells) {
  const QString shop = QString::fromLatin1(test::ApiStandin::kSupermarket);
  const QString lot = QStringLiteral("bat_000042_1");
  RoadAppRig &owner = first;
  RoadAppRig &cashier = second;
  openShop(owner, test::ApiStandin::kSupermarket, "owner@demo-supermarket.test", "owner-pass-1", "brn_uttara");
  if (HasFatalFailure()) return;
  openShop(cashier, test::ApiStandin::kSupermarket, "cashier@demo-supermarket.test", "cashier-pass-1", "brn_uttara");
  if (HasFatalFailure()) return;
  owner.router().go(QStringLiteral("/home/inventory/stock-takes"));
  ASSERT_NE(owner.road().waitForWidget(QStringLiteral("stock-takes-screen")), nullptr);
  ASSERT_EQ(deviceStock(owner, lot), 50000) << "50 kg on the shelf";

  // 2.005 kg and 0.473 kg sold at the counter.
  test::LoopbackRawPrinter printer;
  ROAD_RIG_STEP(cashier.road().openCounter());
  ROAD_RIG_STEP(cashier.road().openShift(QStringLiteral("500")));
  ROAD_RIG_STEP(cashier.road().usePrinter(QStringLiteral("127.0.0.1"), printer.port()));
  for (const char *kg : {"2.005", "0.473"}) {
    ROAD_RIG_STEP(cashier.road().searchAndWeigh(QStringLiteral("tomato"), QStringLiteral("prd_000042"), QString::fromLatin1(kg), 1));
    ROAD_RIG_STEP(cashier.road().payCash(QString::number((cashier.cart().total().minor() / 100 / 500 + 1) * 500)));
    ROAD_RIG_STEP(cashier.road().printReceipt());
  }
  const qint64 sold = 50000 - 2005 - 473;
  ASSERT_TRUE(cashier.road().waitFor([&] { return pending(cashier) == 0 && standin.batchStock(shop, lot) == sold; }))
      << "server " << standin.batchStock(shop, lot).value_or(-1);
  EXPECT_TRUE(owner.road().waitFor([&] { return deviceStock(owner, lot) == sold; }))
      << "the owner's device, away from the counter, still holds " << deviceStock(owner, lot);

  // The owner counts 47.3 kg.
  const std::shared_ptr<StockTakeActionsController> takes = owner.container().read(stockTakeActionsControllerProvider);
  const StockTakeResult<StockTake> opened = test::awaitTask(takes->create(QStringLiteral("brn_uttara")));
  ASSERT_TRUE(opened.isOk());
  const QString takeId = opened.value().localId;
  const std::optional<StockTakeBundle> before = test::awaitTask(readFuture(owner.container(), stockTakeProvider(takeId)));
  ASSERT_TRUE(before.has_value());
  const auto shelf = std::find_if(before->items.begin(), before->items.end(), [&](const StockTakeItem &item) { return item.batchId == lot; });
  ASSERT_NE(shelf, before->items.end());
  EXPECT_EQ(shelf->systemQty, sold) << "the count shows the shelf's figure now";
  const StockTakeResult<StockTakeItem> counted = test::awaitTask(takes->updateCount(lot, 47300, takeId));
  ASSERT_TRUE(counted.isOk());
  EXPECT_EQ(counted.value().systemQty, sold);
  EXPECT_EQ(counted.value().variance, std::optional<qint64>(47300 - sold));
  ASSERT_TRUE(test::awaitTask(takes->finalize(takeId, QStringLiteral("1357"))).isOk());

  ASSERT_TRUE(owner.road().waitFor([&] { return pending(owner) == 0 && standin.batchStock(shop, lot) == 47300; }))
      << "server " << standin.batchStock(shop, lot).value_or(-1) << ", " << pending(owner) << " rows pending";
  EXPECT_TRUE(owner.road().waitFor([&] { return deviceStock(owner, lot) == 47300; })) << "owner's device " << deviceStock(owner, lot);
  EXPECT_TRUE(cashier.road().waitFor([&] { return deviceStock(cashier, lot) == 47300; })) << "cashier's device " << deviceStock(cashier, lot);
}

// Dhanmondi's device sends five strips of a lot to Mirpur. Mirpur's own device lists the transfer among those
// in transit, receives it into Mirpur's stock, and the server books the goods at Mirpur; the sending device
// learns the transfer's number and that it arrived.
TEST_F(RoadTwoDevices, ATransferSentFromOneBranchIsReceivedOnTheOtherBranchsDevice) {
  const QString shop = QString::fromLatin1(test::ApiStandin::kPharmacy);
  const QString pin = QStringLiteral("1470");
  RoadAppRig &dhanmondi = first;
  RoadAppRig &mirpur = second;
  openShop(dhanmondi, test::ApiStandin::kPharmacy, "manager@demo-pharmacy.test", "manager-pass-1", "brn_dhanmondi");
  if (HasFatalFailure()) return;
  openShop(mirpur, test::ApiStandin::kPharmacy, "manager@demo-pharmacy.test", "manager-pass-1", "brn_dhanmondi");
  if (HasFatalFailure()) return;
  // The second device works at Mirpur.
  std::optional<BranchContext> atMirpur = mirpur.container().read(branchContextProvider);
  ASSERT_TRUE(atMirpur.has_value());
  atMirpur->branchId = QStringLiteral("brn_mirpur");
  atMirpur->branchName = QStringLiteral("Mirpur");
  mirpur.container().set(branchContextProvider, atMirpur);

  const auto lotRow = dhanmondi.database()->connection().queryOne(
      QStringLiteral("SELECT id, product_id, batch_no FROM batches WHERE branch_id = 'brn_dhanmondi' AND stock_qty >= 50"
                     " AND is_recalled = 0 AND is_sample = 0 AND (expiry_date IS NULL OR expiry_date > date('now', '+30 days'))"
                     " ORDER BY id LIMIT 1"));
  ASSERT_TRUE(lotRow.has_value());
  const QString batchId = lotRow->at(0).asText();
  const QString productId = lotRow->at(1).asText();
  const QString batchNo = lotRow->at(2).asText();
  const qint64 mirpurBefore = std::max<qint64>(0, serverStockAt(shop, productId, batchNo, QStringLiteral("brn_mirpur")));

  const std::shared_ptr<StockTransferActionsController> sending = dhanmondi.container().read(stockTransferActionsControllerProvider);
  const StockTransferResult<StockTransfer> made = test::awaitTask(sending->create(
      QStringLiteral("brn_dhanmondi"), {StockTransferDraftItem{batchId, productId, 50}}, QStringLiteral("Five strips"),
      QStringLiteral("brn_mirpur"), {}));
  ASSERT_TRUE(made.isOk()) << made.error().typeName().toStdString();
  const QString transferId = made.value().localId;
  ASSERT_TRUE(test::awaitTask(sending->send(transferId, pin)).isOk());
  ASSERT_TRUE(dhanmondi.road().waitFor([&] { return pending(dhanmondi) == 0; })) << pending(dhanmondi) << " rows pending";

  // Mirpur opens its transfers: the one on its way is there, with the server's number.
  mirpur.router().go(QStringLiteral("/home/inventory/transfers"));
  ASSERT_NE(mirpur.road().waitForWidget(QStringLiteral("stock-transfers-screen")), nullptr);
  const QString sentHere = QStringLiteral("SELECT COUNT(*) FROM stock_transfers WHERE local_id = '%1' AND status = 'sent'"
                                          " AND to_branch_id = 'brn_mirpur' AND transfer_no LIKE 'TR-%'")
                               .arg(transferId);
  ASSERT_TRUE(mirpur.road().waitFor([&] { return mirpur.count(sentHere) == 1; })) << "Mirpur's device lists no transfer in transit";
  const QList<StockTransfer> inTransit = test::awaitTask(
      readFuture(mirpur.container(), stockTransfersProvider(std::optional<StockTransferStatus>(StockTransferStatus::sent))));
  ASSERT_EQ(inTransit.size(), 1);
  EXPECT_EQ(inTransit.first().localId, transferId);

  // Received there, into Mirpur's own stock of the lot.
  const std::shared_ptr<StockTransferActionsController> receiving = mirpur.container().read(stockTransferActionsControllerProvider);
  const QString manager = userId(mirpur);
  const StockTransferResult<StockTransfer> received =
      test::awaitTask(receiving->receive(transferId, sha256Hex(manager + QLatin1Char(':') + pin), manager, std::nullopt));
  ASSERT_TRUE(received.isOk()) << received.error().typeName().toStdString();
  const QString atMirpurStock = QStringLiteral("SELECT COALESCE(SUM(stock_qty), 0) FROM batches WHERE product_id = '%1' AND batch_no = '%2'"
                                               " AND branch_id = 'brn_mirpur'")
                                    .arg(productId, batchNo);
  EXPECT_EQ(mirpur.count(atMirpurStock), mirpurBefore + 50) << "the goods are Mirpur's stock on its device at once";
  ASSERT_TRUE(mirpur.road().waitFor([&] {
    return pending(mirpur) == 0 && serverStockAt(shop, productId, batchNo, QStringLiteral("brn_mirpur")) == mirpurBefore + 50;
  })) << "server at Mirpur " << serverStockAt(shop, productId, batchNo, QStringLiteral("brn_mirpur")) << ", " << pending(mirpur)
      << " rows pending";
  EXPECT_TRUE(mirpur.road().waitFor([&] { return mirpur.count(atMirpurStock) == mirpurBefore + 50; }))
      << "Mirpur's device holds " << mirpur.count(atMirpurStock) << " once the server's figure is in";

  // The sending device, refreshed, shows the number and the arrival.
  ASSERT_TRUE(test::awaitTask(sending->pullFromServer()));
  const std::optional<StockTransfer> back =
      dhanmondi.container().read(stockTransfersRepositoryProvider)->getByLocalId(transferId, shop);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->status, StockTransferStatus::received);
  EXPECT_TRUE(back->transferNo.value_or(QString()).startsWith(QLatin1String("TR-"))) << back->transferNo.value_or(QString()).toStdString();
}

}  // namespace
}  // namespace tavro::road_two_devices_test
