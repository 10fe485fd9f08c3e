// A customer made on the device while offline, a sale on account to it, then the push and a due collected:
// the real outbox and drain against the api stand-in. The sale waits behind the customer's create and goes
// with the server's id, so the due is owed by the customer the server knows; the device's figures and the
// server's agree; a collection whose answer was lost, sent again from a sheet opened anew, books once.
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/customer_server_ids.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/queued_customer_sales.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/standin_shop.h"
#include "tests/support/temp_database.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::offline_customer_dues_test {
namespace {

using test::awaitTask;
using Json = test::ApiStandin::Json;

const QString kSlug = QString::fromLatin1(test::ApiStandin::kPharmacy);

class OfflineCustomerDues : public ::testing::Test, public test::StandinShop {
 protected:
  void SetUp() override {
    store = std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store")));
    ASSERT_NO_FATAL_FAILURE(startShop(store, test::ApiStandin::kPharmacy, credentials("cashier@demo-pharmacy.test", "cashier-pass-1")));
    api = shopClient();
    database = dir.open();
    writer = std::make_shared<OutboxWriter>(database);
  }

  void TearDown() override {
    if (database) database->close();
  }

  void drainAll() {
    OutboxSync sync(syncConfig(writer, api));
    StandinShop::drainAll(sync, 8);
    sync.dispose();
  }

  // A sale as the checkout queues it, charged on account to `customerId`: its header and its line.
  QString queueSaleOnAccount(const QString &customerId, qint64 totalMinor) {
    const QString saleId = writer->enqueue(
        QStringLiteral("sales"),
        Json{{"branch_id", "brn_dhanmondi"},
             {"customer_id", customerId.toStdString()},
             {"total_minor", totalMinor},
             {"items", Json::array({{{"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"}, {"qty", 1}}})},
             {"tenders", Json::array({{{"kind", "on_account"}, {"amount_minor", totalMinor}}})},
             {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}},
        kSlug);
    writer->enqueue(QStringLiteral("sale_lines"),
                    Json{{"sale_local_id", saleId.toStdString()}, {"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"},
                         {"qty", 1}, {"unit_price_minor", totalMinor}},
                    kSlug);
    return saleId;
  }

  Json payloadOf(const QString &localId) {
    const std::optional<SqlRow> row =
        database->connection().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE local_id = ?"), localId);
    return row ? parseJson(row->at(0).asText()).value_or(Json::object()) : Json::object();
  }

  Json saleOnServer(const QString &localId) const {
    for (const Json &sale : standin->sales(kSlug)) {
      if (sale.value("local_id", std::string()) == localId.toStdString()) return sale;
    }
    return Json::object();
  }

  test::TempAppDatabase dir;
  std::shared_ptr<SecureStore> store;
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<OutboxWriter> writer;
};

TEST_F(OfflineCustomerDues, ASaleOnAccountToACustomerMadeOfflineIsOwedByTheServersCustomerAndItsDueIsCollectedOnce) {
  // Offline: Rokeya is added at the counter and buys Tk 450.50 on account.
  const QString temporaryId = QStringLiteral("cus_tmp_5b7c0f3e-4d1a-4c8e-9a55-2f1f0e7d6c11");
  writer->enqueue(QStringLiteral("customer.create"),
                  Json{{"client_temp_id", temporaryId.toStdString()}, {"name", "রোকেয়া বেগম"}, {"phone", "01712345678"},
                       {"on_account_limit_paisa", 100000}},
                  kSlug);
  const QString saleId = queueSaleOnAccount(temporaryId, 45050);
  const std::optional<SqlRow> keys =
      database->connection().queryOne(QStringLiteral("SELECT after_key FROM outbox WHERE local_id = ?"), saleId);
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->at(0).asOptionalText(), std::optional<QString>(QStringLiteral("customer:") + temporaryId))
      << "the sale waits behind the customer's create";
  EXPECT_EQ(queuedCustomerSales(database->connection(), kSlug, temporaryId).size(), 1) << "the counter's limit check counts it";

  drainAll();
  EXPECT_EQ(writer->pendingCount(kSlug), 0);
  const std::optional<QString> serverId = customerIdOnServer(database->connection(), kSlug, temporaryId);
  ASSERT_TRUE(serverId);
  ASSERT_NE(*serverId, temporaryId);
  const std::optional<Json> customer = standin->customer(kSlug, *serverId);
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer->value("phone", std::string()), "01712345678");
  EXPECT_EQ(saleOnServer(saleId).value("customer_id", std::string()), serverId->toStdString()) << "booked to the server's customer";
  EXPECT_EQ(customer->value("on_account_balance_minor", qint64(0)), -45050);
  for (const Json &sale : standin->sales(kSlug)) {
    EXPECT_NE(sale.value("customer_id", std::string()), temporaryId.toStdString()) << "no sale names the temporary id";
  }

  // The counter still lists the temporary entry: a sale it queues now names the server's customer at once.
  const QString later = queueSaleOnAccount(temporaryId, 10000);
  EXPECT_EQ(payloadOf(later).value("customer_id", std::string()), serverId->toStdString());
  EXPECT_EQ(queuedCustomerSales(database->connection(), kSlug, temporaryId).size(), 1)
      << "the limit checked through the temporary entry still counts it";
  drainAll();
  EXPECT_EQ(standin->customer(kSlug, *serverId)->value("on_account_balance_minor", qint64(0)), -55050);

  // Tk 200 collected in cash; the answer is lost. The sheet is opened again for the same due and amount (a new
  // key of its own) and collects again: the server books it once.
  CustomerSettlementClient settlements(api);
  // (The client tries three times under its key; every answer is lost.)
  for (int attempt = 0; attempt < 3; ++attempt) {
    standin->dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/customers/") + *serverId + QStringLiteral("/settle"));
  }
  const auto lost = awaitTask(settlements.settle(*serverId, IntentKey::fresh(), 20000, QStringLiteral("cash")));
  ASSERT_TRUE(lost.isErr());
  EXPECT_EQ(lost.error().kind(), SettlementErrorKind::offline);
  EXPECT_FALSE(lost.error().neverSent()) << "the payment left: it may have been recorded";
  const auto again = awaitTask(settlements.settle(*serverId, IntentKey::fresh(), 20000, QStringLiteral("cash")));
  ASSERT_TRUE(again.isOk());
  const qint64 onServer = standin->customer(kSlug, *serverId)->value("on_account_balance_minor", qint64(0));
  EXPECT_EQ(onServer, -55050 + 20000) << "booked once";
  EXPECT_EQ(again.value().balanceAfterMinor, onServer) << "the device's figure is the server's";
  EXPECT_TRUE(queuedCustomerSales(database->connection(), kSlug, *serverId).isEmpty());
  // A second collection of the same amount after that answer is another payment.
  const auto next = awaitTask(settlements.settle(*serverId, IntentKey::fresh(), 20000, QStringLiteral("cash")));
  ASSERT_TRUE(next.isOk());
  EXPECT_EQ(standin->customer(kSlug, *serverId)->value("on_account_balance_minor", qint64(0)), -55050 + 40000);
}

TEST_F(OfflineCustomerDues, TheServerRefusesADueOrPointsForACustomerItDoesNotKnow) {
  const struct {
    const char *name;
    Json tenders;
    qint64 redeem;
  } cases[] = {
      {"on account", Json::array({{{"kind", "on_account"}, {"amount_minor", 30000}}}), 0},
      {"points redeemed", Json::array({{{"kind", "cash"}, {"amount_minor", 30000}}}), 50},
  };
  int n = 0;
  for (const auto &row : cases) {
    SCOPED_TRACE(row.name);
    const std::string localId = "sal-unknown-" + std::to_string(++n);
    const Json sale{{"local_id", localId},
                    {"kind", "sales"},
                    {"payload",
                     {{"branch_id", "brn_dhanmondi"},
                      {"customer_id", "cus_tmp_never_sent"},
                      {"total_minor", 30000},
                      {"loyalty_redeem_points", row.redeem},
                      {"tenders", row.tenders}}}};
    const ApiResult answer = awaitTask(api->postJson(QStringLiteral("/api/sync/push"),
                                                     Json{{"device_id", "dev_1"}, {"records", Json::array({sale})}}));
    ASSERT_TRUE(answer.isOk());
    const Json rejected = answer.value().value("rejected_records", Json::array());
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].value("reason", std::string()), "customer_not_found");
    EXPECT_EQ(standin->applyCount(kSlug, QString::fromStdString(localId)), 0);
  }
  EXPECT_TRUE(standin->sales(kSlug).isEmpty()) << "nothing of them booked";
}

// A collection for a customer whose create has not reached the server cannot go: there is no customer to pay.
TEST_F(OfflineCustomerDues, ACustomerWhoseCreateWaitsHasNoServerIdYet) {
  const QString temporaryId = QStringLiteral("cus_tmp_waiting");
  writer->enqueue(QStringLiteral("customer.create"), Json{{"client_temp_id", temporaryId.toStdString()}, {"phone", "01812345678"}}, kSlug);
  EXPECT_EQ(customerIdOnServer(database->connection(), kSlug, temporaryId), std::nullopt);
  EXPECT_EQ(customerIdOnServer(database->connection(), kSlug, QStringLiteral("cus_rahim")),
            std::optional<QString>(QStringLiteral("cus_rahim")));
}

}  // namespace
}  // namespace tavro::offline_customer_dues_test
