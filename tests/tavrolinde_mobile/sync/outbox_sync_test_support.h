// What the outbox tests share: a real database file, a writer over it, an API client of workspace
// "shop-a" on the loopback sync server with an operator token in a real encrypted store, and the sale
// fixtures that enqueueSale needs (a product with a stocked batch).
#pragma once

#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/sync_server_fixture.h"
#include "tests/support/temp_database.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tavro::outbox_test {

// Sets up one outbox test end to end: rows go in through enqueue(), drain() runs one pass of the
// sync against server_, and row() reads back what the pass left in the table. SetUp builds all but
// the sync itself, which sync() makes on its first call so that a test can still choose a binding.
// The database, writer and sync share clock_, and the sync's callbacks are recorded in plain
// members for tests to check.
inline const QString kShop = QStringLiteral("shop-a");

// The product id doubles as sku and name. OR IGNORE keeps a product row that is already there, so
// stocking an existing product does not fail on the product insert.
inline void insertStockedBatch(SqliteDatabase &db, const QString &productId, const QString &batchId, qint64 stock) {
  db.execute(QStringLiteral("INSERT OR IGNORE INTO products(id, sku, name, mrp_minor, selling_price_minor, updated_at) "
                            "VALUES (?, ?, ?, 1000, 1000, '2025-01-01T00:00:00.000Z')"),
             productId, productId, productId);
  db.execute(QStringLiteral("INSERT INTO batches(id, product_id, batch_no, expiry_date, stock_qty, updated_at) "
                            "VALUES (?, ?, 'B1', '2030-01-01', ?, '2025-01-01T00:00:00.000Z')"),
             batchId, productId, stock);
}

// Mirrors the row insertStockedBatch writes: id, sku and name are the same text, and the price is
// 1000 in both places.
inline CartLine stockLine(const QString &productId, const QString &batchId, qint64 qty) {
  CartLine line;
  line.product.id = productId;
  line.product.sku = productId;
  line.product.name = productId;
  line.product.packSize = 1;
  line.product.uom = QStringLiteral("pcs");
  line.product.sellingPriceMinor = Money(1000);
  line.batch.id = batchId;
  line.batch.productId = productId;
  line.qty = qty;
  line.unitPrice = Money(1000);
  return line;
}

// 3 stock lines and 2 tenders: 9 outbox rows.
inline SaleInput threeLineSale(const QString &workspace = kShop) {
  SaleInput sale;
  sale.workspaceId = workspace;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  sale.branch = branch;
  sale.localSaleNo = QStringLiteral("L-1");
  // Quantities 1 + 2 + 3 at 1000 each make 6000, which the tenders of 4000 and 2000 below cover
  // exactly; a changed quantity needs a changed tender.
  sale.cart.lines = {stockLine(QStringLiteral("p1"), QStringLiteral("b1"), 1),
                     stockLine(QStringLiteral("p2"), QStringLiteral("b2"), 2),
                     stockLine(QStringLiteral("p3"), QStringLiteral("b3"), 3)};
  Payment cash;
  cash.amount = Money(4000);
  Payment bkash;
  bkash.kind = PaymentKind::bkash;
  bkash.amount = Money(2000);
  bkash.txnRef = QStringLiteral("TX9");
  sale.tenders = {cash, bkash};
  return sale;
}

// Not on the test world: no container is made here, the sync is handed its writer, client, store, clock and
// timers directly, and that hand-over is what these tests drive.
class OutboxSyncFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = dir_.open(clock_);
    // With an empty AfterEnqueue, queuing a row starts no drain, so a test decides when each pass
    // runs.
    writer_ = std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_);
    store_ = std::make_shared<SecureStore>(QDir(dir_.folder()).filePath(QStringLiteral("store")));
    // The token's key is "jwt_" plus the workspace, here "jwt_shop-a". The write is awaited, so
    // the token is in place before the client exists.
    test::awaitTask(store_->write(QStringLiteral("jwt_") + kShop, QStringLiteral("operator-token")));
    client_ = test::makeLoopbackApiClient(server_.origin(), store_, systemTimerFactory(), kShop);
  }
  void TearDown() override {
    // A test that never called sync() has nothing to dispose. Disposal happens here because the
    // callbacks use fixture members, and authBrokenCalls_, declared after sync_, is destroyed
    // before it.
    if (sync_) sync_->dispose();
  }

  // The binding counts only on the call that builds the sync; later calls return the same object
  // and ignore their argument. A test that needs one must pass it before its first drain().
  OutboxSync &sync(std::shared_ptr<DeviceBindingManager> binding = nullptr) {
    if (!sync_) {
      OutboxSync::Config config;
      config.writer = writer_;
      config.client = client_;
      config.store = store_;
      config.binding = std::move(binding);
      config.events = events_;
      config.onAuthBroken = [this](bool value) { authBrokenCalls_.append(value); };
      config.onHealthBump = [this] { ++bumps_; };
      config.afterDrain = [this] { ++afterDrains_; };
      // The timers and clock go in as raw pointers, so both members must stay declared before
      // sync_ to outlive it.
      config.timers = &timers_;
      config.clock = &clock_;
      config.transport = std::make_shared<HttpTransport>();
      // A fixed seed keeps the jitter the same from run to run.
      config.jitterSeed = 12345u;
      sync_ = std::make_unique<OutboxSync>(std::move(config));
    }
    return *sync_;
  }
  int drain() { return test::awaitTask(sync().drainOnce()); }

  SqliteDatabase &db() { return database_->connection(); }
  QString enqueue(const QString &kind, const Json &payload = Json::object()) {
    return writer_->enqueue(kind, payload, kShop);
  }
  struct RowState {
    QString status;
    qint64 attempts = 0;
    std::optional<QString> lastError;
    QString payload;
  };
  RowState row(const QString &localId) {
    const auto found = db().queryOne(
        QStringLiteral("SELECT status, attempt_count, last_error, payload_json FROM outbox WHERE local_id = ?"), localId);
    // An unknown id gives a status no real row is expected to have, so a failed comparison shows
    // the cause instead of reading an empty result.
    if (!found) return RowState{QStringLiteral("<missing>"), 0, std::nullopt, {}};
    return RowState{(*found)[0].asText(), (*found)[1].asInt(), (*found)[2].asOptionalText(), (*found)[3].asText()};
  }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  // Built from clock_, so it must be declared after it.
  test::FakeTimerFactory timers_{clock_};
  test::SyncServerFixture server_;
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> writer_;
  std::shared_ptr<SecureStore> store_;
  std::shared_ptr<ApiClient> client_;
  std::shared_ptr<RejectedEventsController> events_ = std::make_shared<RejectedEventsController>();
  std::unique_ptr<OutboxSync> sync_;
  QList<bool> authBrokenCalls_;
  int bumps_ = 0;
  int afterDrains_ = 0;
};

}  // namespace tavro::outbox_test
