// Work queued by one person and pushed after another took the till over: the real outbox (the writer and the
// repositories that queue beside it), the real drain and the api stand-in's books. Whoever's token carries the
// push, each record is booked to the person who was signed in when it was stored: the sale's cashier, the
// expense's and the drop's creator, the refund's and the void's actor (beside the manager who approved them).
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/z_report_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/push_request.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/standin_shop.h"
#include "tests/support/temp_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::queued_makers_test {
namespace {

using test::awaitTask;
using Json = test::ApiStandin::Json;

const QString kSlug = QString::fromLatin1(test::ApiStandin::kPharmacy);

// How the till changed hands between the queueing and the push.
enum class Handover {
  signOutThenManager,      // the cashier signed out, the manager signed in
  expiredThenManager,      // the cashier's session ran out on the server, the manager signed in
  managerRetriesFailed,    // the rows had failed; the manager retried them from the diagnostics page
  pairedDeviceThenManager  // the till is the shop's paired device; the manager signed in after the cashier
};

struct Person {
  QString id;
  QString token;
};

class QueuedMakers : public ::testing::Test, public test::StandinShop {
 protected:
  void start() {
    dir = std::make_unique<test::TempAppDatabase>();
    store = std::make_shared<SecureStore>(dir->filePath(QStringLiteral("store")));
    ASSERT_NO_FATAL_FAILURE(openStandin(store, test::ApiStandin::kPharmacy));
    database = dir->open();
    writer = std::make_shared<OutboxWriter>(database);
    // The session as the program gives it to the database: whoever is signed in now.
    database->connection().setWriterOf([this]() -> std::optional<QString> {
      return signedIn.isEmpty() ? std::nullopt : std::optional<QString>(signedIn);
    });
    api = shopClient();
  }

  Person signIn(const char *email, const char *password, const char *totp = nullptr) {
    const ApiResult login = signInAs(credentials(email, password, totp));
    EXPECT_TRUE(login.isOk());
    if (!login.isOk()) return {};
    Person person{QString::fromStdString(login.value()["user"].value("id", std::string())),
                  QString::fromStdString(login.value().value("token", std::string()))};
    signedIn = person.id;
    return person;
  }

  void signOut() {
    awaitTask(store->remove(QStringLiteral("jwt_") + kSlug));
    signedIn.clear();
  }

  OutboxSync makeSync(bool paired) {
    OutboxSync::Config config = syncConfig(writer, api);
    if (paired) {
      DeviceBindingManager::Config binding;
      binding.store = store;
      binding.fingerprint = []() -> QCoro::Task<QString> { co_return QStringLiteral("fp-till-1"); };
      binding.transport = std::make_shared<HttpTransport>();
      config.binding = std::make_shared<DeviceBindingManager>(std::move(binding));
    }
    return OutboxSync(std::move(config));
  }

  // Drains until a drain sends nothing.
  void drainAll(OutboxSync &sync) { StandinShop::drainAll(sync, 8); }

  // A one-strip sale as the checkout queues it: its header and its line. The header's local id.
  QString queueSale(qint64 totalMinor) {
    const QString saleId = writer->enqueue(
        QStringLiteral("sales"),
        Json{{"branch_id", "brn_dhanmondi"},
             {"total_minor", totalMinor},
             {"items", Json::array({{{"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"}, {"qty", 1}}})},
             {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", totalMinor}}})},
             {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}},
        kSlug);
    writer->enqueue(QStringLiteral("sale_lines"),
                    Json{{"sale_local_id", saleId.toStdString()}, {"product_id", "prd_000001"}, {"batch_id", "bat_000001_1"},
                         {"qty", 1}, {"unit_price_minor", totalMinor}},
                    kSlug);
    return saleId;
  }

  std::string serverIdOf(const QString &localId) const {
    for (const Json &sale : standin->sales(kSlug)) {
      if (sale.value("local_id", std::string()) == localId.toStdString()) return sale.value("server_id", std::string());
    }
    return {};
  }

  // Who the server booked each applied record to, by local id.
  QHash<QString, QString> bookedTo() const {
    QHash<QString, QString> booked;
    for (const Json &applied : standin->appliedRecords(kSlug)) {
      booked.insert(QString::fromStdString(applied.value("local_id", std::string())),
                    QString::fromStdString(applied.value("booked_to_user_id", std::string())));
    }
    return booked;
  }

  std::unique_ptr<test::TempAppDatabase> dir;
  std::shared_ptr<SecureStore> store;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<OutboxWriter> writer;
  std::shared_ptr<ApiClient> api;
  QString signedIn;
};

const char *handoverName(Handover handover) {
  switch (handover) {
    case Handover::signOutThenManager: return "sign-out, then the manager";
    case Handover::expiredThenManager: return "expired session, then the manager";
    case Handover::managerRetriesFailed: return "the manager retries failed rows";
    case Handover::pairedDeviceThenManager: return "paired device, then the manager";
  }
  return "";
}

TEST_F(QueuedMakers, EveryQueuedBookingGoesAsItsMakersWhoeverPushesIt) {
  for (const Handover handover : {Handover::signOutThenManager, Handover::expiredThenManager, Handover::managerRetriesFailed,
                                  Handover::pairedDeviceThenManager}) {
    SCOPED_TRACE(handoverName(handover));
    start();
    const bool paired = handover == Handover::pairedDeviceThenManager;
    if (paired) {
      awaitTask(store->write(deviceJwtStorageKey(kSlug), standin->pairDevice(kSlug, QStringLiteral("dev_till_1"))));
      awaitTask(store->write(deviceIdStorageKey(kSlug), QStringLiteral("dev_till_1")));
    }
    const Person manager = signIn("manager@demo-pharmacy.test", "manager-pass-1");
    const Person owner = signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
    // Two sales of the morning reach the server while the owner is at the till: one to refund, one to void.
    const QString toRefund = queueSale(30000);
    const QString toVoid = queueSale(12000);
    {
      OutboxSync sync = makeSync(paired);
      drainAll(sync);
      sync.dispose();
    }
    ASSERT_FALSE(serverIdOf(toRefund).empty());
    ASSERT_FALSE(serverIdOf(toVoid).empty());

    // Offline from here. The owner voids the second sale with her own PIN before handing over.
    const QString voidId = writer->enqueue(
        QStringLiteral("sale.void"),
        Json{{"sale_id", serverIdOf(toVoid)}, {"reason", "Rang twice"},
             {"manager_pin_hash", sha256Hex(owner.id + QStringLiteral(":1357")).toStdString()},
             {"voided_by", owner.id.toStdString()}, {"manager_user_id", owner.id.toStdString()}},
        kSlug);
    signOut();
    const Person cashier = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
    const QString saleId = queueSale(45050);
    ExpensesRepository expenses(database);
    const QString expenseId = expenses.create(5000, QStringLiteral("exc_tea"), cashier.id, QStringLiteral("Tea"),
                                              QStringLiteral("cash"), QDateTime::currentSecsSinceEpoch(), kSlug);
    CashDropsRepository drops(database);
    CashDropInput drop;
    drop.id = CashDropsRepository::newDropId();
    drop.amountMinor = 20000;
    drop.shiftId = QStringLiteral("shf_morning");
    drop.branchId = QStringLiteral("brn_dhanmondi");
    drop.destination = QStringLiteral("safe");
    drop.createdBy = cashier.id;
    drop.droppedAt = QDateTime::currentSecsSinceEpoch();
    drops.record(drop, kSlug);
    // A refund the cashier gives, approved by the manager's PIN.
    const QString refundId = writer->enqueue(
        QStringLiteral("sale.refund"),
        Json{{"sale_id", serverIdOf(toRefund)}, {"refund_amount_paisa", 10000}, {"refund_method", "cash"},
             {"lines", Json::array()}, {"reason", "Wrong strength"},
             {"manager_pin_hash", sha256Hex(manager.id + QStringLiteral(":1470")).toStdString()},
             {"refunded_by", cashier.id.toStdString()}, {"manager_user_id", manager.id.toStdString()}},
        kSlug);

    // The till changes hands.
    switch (handover) {
      case Handover::signOutThenManager:
      case Handover::pairedDeviceThenManager:
        signOut();
        signIn("manager@demo-pharmacy.test", "manager-pass-1");
        break;
      case Handover::expiredThenManager: {
        // The server forgets the cashier's session; a drain meets the refusal and holds the rows.
        ASSERT_TRUE(awaitTask(api->postJson(QStringLiteral("/api/auth/logout"), Json::object())).isOk());
        OutboxSync sync = makeSync(paired);
        drainAll(sync);
        sync.dispose();
        signIn("manager@demo-pharmacy.test", "manager-pass-1");
        break;
      }
      case Handover::managerRetriesFailed: {
        database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'failed', attempt_count = 10, "
                                                      "last_error = 'http_503' WHERE status = 'pending'"));
        signOut();
        signIn("manager@demo-pharmacy.test", "manager-pass-1");
        for (const OutboxRecord &row : writer->failedRows(kSlug)) EXPECT_TRUE(writer->requeueFailed(row.id, kSlug));
        break;
      }
    }
    OutboxSync sync = makeSync(paired);
    drainAll(sync);
    sync.dispose();
    EXPECT_EQ(writer->pendingCount(kSlug), 0) << "everything reached the server";

    const QHash<QString, QString> booked = bookedTo();
    const QString dropRow = QStringLiteral("cdr-create-") + drop.id;
    QString expenseRow;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'expense.create'"))) {
      expenseRow = row.at(0).asText();
    }
    // One line per record kind: who made it, who the server booked it to.
    const struct {
      const char *kind;
      QString localId;
      QString maker;
    } expected[] = {{"sale", saleId, cashier.id},      {"expense", expenseRow, cashier.id}, {"cash drop", dropRow, cashier.id},
                    {"refund", refundId, cashier.id}, {"void", voidId, owner.id}};
    for (const auto &row : expected) {
      SCOPED_TRACE(row.kind);
      ASSERT_TRUE(booked.contains(row.localId));
      EXPECT_EQ(booked.value(row.localId).toStdString(), row.maker.toStdString());
    }

    // The books the reports read name the makers too.
    const Json sale = [&] {
      for (const Json &known : standin->sales(kSlug)) {
        if (known.value("local_id", std::string()) == saleId.toStdString()) return known;
      }
      return Json::object();
    }();
    EXPECT_EQ(sale.value("cashier_user_id", std::string()), cashier.id.toStdString());
    const ApiResult listed = awaitTask(api->getJson(QStringLiteral("/api/expenses?limit=50")));
    ASSERT_TRUE(listed.isOk());
    bool expenseSeen = false;
    for (const Json &item : listed.value()["items"]) {
      if (item.value("id", std::string()) != expenseId.toStdString()) continue;
      expenseSeen = true;
      EXPECT_EQ(item.value("created_by_user_id", std::string()), cashier.id.toStdString());
    }
    EXPECT_TRUE(expenseSeen);
    ASSERT_EQ(standin->refunds(kSlug).size(), 1);
    EXPECT_EQ(standin->refunds(kSlug).first().value("refunded_by_user_id", std::string()), cashier.id.toStdString());
    EXPECT_EQ(standin->refunds(kSlug).first().value("approved_by_user_id", std::string()), manager.id.toStdString());
    for (const Json &known : standin->sales(kSlug)) {
      if (known.value("local_id", std::string()) == toVoid.toStdString()) {
        EXPECT_EQ(known.value("voided_by_user_id", std::string()), owner.id.toStdString());
      }
    }
    // The Z report's cashier lines, as the device reads them: the cashier's sale is hers, the owner's the owner's.
    ZReportClient zReports(api);
    const QString today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
    const auto z = awaitTask(zReports.generateZReport(ZReportRequest{today}));
    ASSERT_TRUE(z.isOk());
    QHash<QString, qint64> salesBy;
    for (const ZReportCashierRow &line : z.value().cashierBreakdown) salesBy.insert(line.cashierUserId, line.count);
    EXPECT_EQ(salesBy.value(cashier.id), 1);
    EXPECT_EQ(salesBy.value(owner.id), 1) << "the owner's other sale is voided";
    EXPECT_FALSE(salesBy.contains(manager.id)) << "the manager who pushed rang nothing up";

    database->close();
    database.reset();
    writer.reset();
    standin.reset();
    dir.reset();
  }
}

// A row stored while nobody was signed in names nobody, and goes as the sender's, as before.
TEST_F(QueuedMakers, ARowStoredWithNobodySignedInGoesAsTheSenders) {
  start();
  const QString saleId = queueSale(9900);
  const Person manager = signIn("manager@demo-pharmacy.test", "manager-pass-1");
  EXPECT_FALSE(database->connection().queryOne(QStringLiteral("SELECT made_by FROM outbox WHERE local_id = ?"), saleId)
                   ->at(0).asOptionalText());
  OutboxSync sync = makeSync(false);
  drainAll(sync);
  sync.dispose();
  EXPECT_EQ(bookedTo().value(saleId).toStdString(), manager.id.toStdString());
  database->close();
}

// The person the test signs in; currentUserProvider follows it.
const StateProvider<std::optional<AuthUser>> queuedMakersUser{
    QStringLiteral("queuedMakersUser"), [](Ref &) -> std::optional<AuthUser> { return std::nullopt; }};

// As the program wires it: the database the providers open names whoever is signed in at the moment each row is
// stored, through the writer and through a repository that queues its own rows alike, and a row keeps its maker
// when someone else signs in.
TEST(QueuedMakersWiring, TheProgramsDatabaseNamesWhoeverIsSignedInAsEachRowIsStored) {
  test::TempAppDatabase folder;
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(appDatabasePathProvider, folder.file()),
      overrideWith(currentUserProvider, [](Ref &ref) { return ref.watch(queuedMakersUser); }),
  });
  const std::shared_ptr<AppDatabase> database = awaitTask(container.future(appDatabaseProvider));
  ASSERT_TRUE(database);
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  const auto signIn = [&](const char *id) {
    AuthUser user;
    user.id = QString::fromLatin1(id);
    container.set(queuedMakersUser, std::optional<AuthUser>(user));
  };
  signIn("usr_cashier");
  const QString sale = writer->enqueue(QStringLiteral("sales"), Json{{"branch_id", "brn_1"}, {"total_minor", 100}}, kSlug);
  ExpensesRepository expenses(database);
  expenses.create(5000, QStringLiteral("exc_tea"), QStringLiteral("usr_cashier"), std::nullopt, QStringLiteral("cash"), 1767300000, kSlug);
  signIn("usr_manager");
  const QString later = writer->enqueue(QStringLiteral("sales"), Json{{"branch_id", "brn_1"}, {"total_minor", 200}}, kSlug);
  container.set(queuedMakersUser, std::optional<AuthUser>());
  const QString nobody = writer->enqueue(QStringLiteral("audit_log"), Json{{"action", "app.start"}}, kSlug);

  QHash<QString, QString> makers;
  for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT local_id, kind, made_by FROM outbox"))) {
    makers.insert(row.at(1).asText() == QLatin1String("expense.create") ? QStringLiteral("expense") : row.at(0).asText(),
                  row.at(2).asOptionalText().value_or(QStringLiteral("(nobody)")));
  }
  EXPECT_EQ(makers.value(sale), QStringLiteral("usr_cashier"));
  EXPECT_EQ(makers.value(QStringLiteral("expense")), QStringLiteral("usr_cashier"));
  EXPECT_EQ(makers.value(later), QStringLiteral("usr_manager"));
  EXPECT_EQ(makers.value(nobody), QStringLiteral("(nobody)"));
  // What the drain sends of the first row: its maker beside its payload.
  const QList<OutboxRecord> pending = writer->pending(10, kSlug);
  ASSERT_FALSE(pending.isEmpty());
  EXPECT_EQ(pushedRecordOf(pending.first()).value("made_by_user_id", std::string()), "usr_cashier");
}

}  // namespace
}  // namespace tavro::queued_makers_test
