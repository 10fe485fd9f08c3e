// A goods receipt finalized through the outbox against the API stand-in: the push names the finalized receipt,
// and fetching it back brings the lot the server made into the device with the server's figure, where it
// waited for the next pull before.
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/standin_catalog_fixture.h"

#include <QDir>
#include <QTimeZone>

namespace tavro::test::received_lots_fetch_back_test {

class ReceivedLotsFetchBack : public StandinCatalogFixture {
 protected:
  void SetUp() override {
    StandinCatalogFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShop(store, ApiStandin::kPharmacy, credentials("owner@demo-pharmacy.test", "owner-pass-1", "246810")));
    activateShop();
    ASSERT_NO_FATAL_FAILURE(pullShopCatalog());
    OutboxSync::Config config = syncConfig(writer, container->read(apiClientProvider), &timers, &clock);
    config.onReceiptsFinalized = [this](const QString &workspace, const QStringList &ids) {
      finalizedIn = workspace;
      finalized += ids;
    };
    // As the program wires it: an accepted purchasing row has the purchasing pages read again.
    config.onPurchasingBooked = [this](const QString &workspace) {
      booked.append(workspace);
      container->update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
    };
    startSync(std::move(config));
  }

  void drain() {
    awaitTask(sync->drainOnce());
    ASSERT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'"))->at(0).asInt(), 0)
        << "every row reached the server";
  }
  // The device's figure of the product's lot at the branch, none when it holds no such lot.
  std::optional<qint64> deviceLot(const char *product, const char *batchNo) {
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE product_id = ? AND batch_no = ? AND branch_id = ?"),
                                   QString::fromLatin1(product), QString::fromLatin1(batchNo), QStringLiteral("brn_dhanmondi"));
    return row ? std::optional<qint64>(row->at(0).asInt()) : std::nullopt;
  }
  std::optional<qint64> serverLot(const char *product, const char *batchNo) {
    const Json books = standin->books(slug);
    for (const Json &batch : books["batches"]) {
      if (batch["product_id"] == product && batch["batch_no"] == batchNo && batch["branch_id"] == "brn_dhanmondi") {
        return batch["stock_qty"].get<qint64>();
      }
    }
    return std::nullopt;
  }

  QString finalizedIn;
  QStringList finalized;
  QStringList booked;
};

TEST_F(ReceivedLotsFetchBack, AFinalizedReceiptsLotReachesTheDeviceWithTheServersFigure) {
  // Two lines: a new lot of Napa and more of a lot of Seclo the device already holds, under its own expiry.
  const auto secloExpiry = db().queryOne(QStringLiteral("SELECT expiry_date FROM batches WHERE product_id = 'prd_000002' AND batch_no = 'B2-2'"));
  ASSERT_TRUE(secloExpiry.has_value());
  const qint64 secloExpiresAt =
      QDateTime(QDate::fromString(secloExpiry->at(0).asText().left(10), Qt::ISODate), QTime(6, 0), Qt::UTC).toSecsSinceEpoch();
  Json lines = Json::array({Json{{"product_id", "prd_000001"}, {"batch_no", "B1-9"}, {"expiry_date", 1'859'133'600}, {"qty_received", 50},
                                 {"unit_cost_minor", 70}},
                            Json{{"product_id", "prd_000002"}, {"batch_no", "B2-2"}, {"expiry_date", secloExpiresAt}, {"qty_received", 30},
                                 {"unit_cost_minor", 70}}});
  writer->enqueue(QStringLiteral("grn.create"),
                  Json{{"client_temp_id", "grn_tmp_1"}, {"supplier_id", "sup_square"}, {"branch_id", "brn_dhanmondi"}, {"lines", lines},
                       {"created_by", utf8FromQString(userId)}},
                  slug);
  drain();
  EXPECT_TRUE(finalized.isEmpty()) << "a receipt only created makes no stock";
  const auto listed = awaitTask(container->read(purchasingClientProvider)->listGoodsReceipts(50, QStringLiteral("draft")));
  ASSERT_TRUE(listed.isOk());
  QString receiptId;
  for (const GoodsReceiptSummaryDto &receipt : listed.value().items) {
    if (receipt.grnNo.startsWith(QLatin1String("GRN-1"))) receiptId = receipt.id;
  }
  ASSERT_FALSE(receiptId.isEmpty());
  const std::optional<qint64> secloBefore = deviceLot("prd_000002", "B2-2");
  ASSERT_TRUE(secloBefore.has_value());

  writer->enqueue(QStringLiteral("grn.finalize"),
                  Json{{"id", utf8FromQString(receiptId)},
                       {"manager_pin_hash", utf8FromQString(sha256Hex(userId + QStringLiteral(":1357")))},
                       {"manager_user_id", utf8FromQString(userId)},
                       {"finalized_by", utf8FromQString(userId)}},
                  slug);
  drain();
  ASSERT_EQ(serverLot("prd_000001", "B1-9"), std::optional<qint64>(50)) << "the server booked the receipt";
  EXPECT_EQ(finalized, QStringList{receiptId});
  EXPECT_EQ(finalizedIn, slug);
  EXPECT_FALSE(deviceLot("prd_000001", "B1-9").has_value()) << "the push alone leaves the lot on the server";

  EXPECT_GT(awaitTask(fetchBackReceivedLots(container->read(purchasingClientProvider),
                                            container->read(tenantCatalogSyncServiceProvider), finalized)),
            0);
  EXPECT_EQ(deviceLot("prd_000001", "B1-9"), serverLot("prd_000001", "B1-9"));
  EXPECT_EQ(deviceLot("prd_000002", "B2-2"), serverLot("prd_000002", "B2-2"));
  EXPECT_EQ(*deviceLot("prd_000002", "B2-2"), *secloBefore + 30);

  // A receipt the server cannot read fetches nothing and fails nothing.
  EXPECT_EQ(awaitTask(fetchBackReceivedLots(container->read(purchasingClientProvider),
                                            container->read(tenantCatalogSyncServiceProvider), {QStringLiteral("grn_missing")})),
            0);
}

// A supplier payment saved on the device reaches the server with the next push; the invoice page open
// meanwhile reads the invoice again then, and shows it paid with the payment listed, not the figures it
// had before the save. A push of nothing of purchasing leaves the pages alone.
TEST_F(ReceivedLotsFetchBack, AnOpenInvoicePageFollowsAPaymentOnceTheServerHasIt) {
  const auto detail = supplierInvoiceDetailProvider(QStringLiteral("sinv_000001"));
  ProviderSubscription keep = container->listen(detail, [](const auto &...) {});
  const SupplierInvoiceDetailDto before = awaitTask(container->future(detail));
  ASSERT_EQ(before.payments.size(), 1);
  const qint64 owed = before.summary.amountMinor - before.summary.paidMinor;
  ASSERT_GT(owed, 0);
  EXPECT_NE(before.summary.status, QStringLiteral("paid"));

  writer->enqueue(QStringLiteral("payment.create"),
                  Json{{"client_temp_id", "spm_tmp_1"}, {"supplier_id", "sup_square"}, {"amount_minor", owed}, {"method", "cash"},
                       {"invoice_id", "sinv_000001"}, {"manager_user_id", utf8FromQString(userId)},
                       {"manager_pin_hash", utf8FromQString(sha256Hex(userId + QStringLiteral(":1357")))}},
                  slug);
  drain();
  EXPECT_EQ(booked, QStringList{slug});
  ASSERT_TRUE(processEventsUntil([&] {
    const AsyncValue<SupplierInvoiceDetailDto> now = container->read(detail);
    return now.hasValue() && !now.isLoading() && now.value().payments.size() == 2;
  }));
  const SupplierInvoiceDetailDto after = container->read(detail).value();
  EXPECT_EQ(after.summary.status, QStringLiteral("paid"));
  EXPECT_EQ(after.summary.paidMinor, before.summary.amountMinor);

  writer->enqueue(QStringLiteral("expense"), Json{{"client_temp_id", "exp_1"}, {"amount_minor", 5000}}, slug);
  awaitTask(sync->drainOnce());
  EXPECT_EQ(booked, QStringList{slug}) << "no purchasing row, no second read";

  // A finalize refused for good (a wrong PIN) reads the pages again too: the receipt stops reading as finalizing.
  writer->enqueue(QStringLiteral("grn.finalize"),
                  Json{{"id", "grn_000002"}, {"manager_pin_hash", utf8FromQString(sha256Hex(userId + QStringLiteral(":0000")))},
                       {"manager_user_id", utf8FromQString(userId)}},
                  slug);
  awaitTask(sync->drainOnce());
  EXPECT_EQ(booked, (QStringList{slug, slug}));
}

}  // namespace tavro::test::received_lots_fetch_back_test
