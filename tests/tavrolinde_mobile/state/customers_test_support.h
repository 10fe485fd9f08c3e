// The customer state against a loopback server and a real database: a signed-in shop ("shop", user
// "usr_1") or none, a fixed sequence of UUIDs, and the list, detail and outbox read back.
#pragma once

#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {

// "00000000-0000-4000-8000-00000000000N" for the Nth call.
class CountingUuids final : public UuidSource {
 public:
  // The counter goes up before it is formatted, so the first id ends in 000000000001 and no id
  // ends in twelve zeros. The number is decimal and padded to twelve digits: call 12 ends in
  // 000000000012.
  QString nextV4() override {
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(++count, 12, 10, QLatin1Char('0'));
  }
  int count = 0;
};

// Email and status are the same in each row, so a test tells customers apart by id, name, phone,
// balance or update time.
inline Json customerJson(const char *id, const char *name, const char *phone, qint64 updatedSecs = 1700000000,
                         qint64 balance = 0) {
  return Json{{"id", id},           {"name", name},       {"phone", phone}, {"email", "someone@example.com"},
              {"on_account_balance_minor", balance}, {"status", "active"}, {"updated_at", updatedSecs}};
}

class CustomersStateTest : public AuthFlowTest {
 protected:
  // Runs in the constructor, ahead of GoogleTest's SetUp. The cast gives the override the
  // interface pointer instead of a CountingUuids pointer, and the fixture keeps ownership of the
  // object.
  CustomersStateTest() { extraOverrides.push_back(overrideWithValue(uuidSourceProvider, static_cast<UuidSource *>(&uuids))); }

  // The workspace has to be activated first, because the next step dereferences the active one.
  void signIn(const char *userId = "usr_1") {
    activate("shop");
    auth().setAuthState(Authenticated{*workspaces().active(), AuthUser{QString::fromLatin1(userId), QStringLiteral("e")}});
  }
  void answerList(const Json &items) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), okData(Json{{"items", items}}));
  }
  // Invalidating first forces a fresh load instead of the result held from an earlier call. Both
  // lines must build the same query, since the provider is looked up by it.
  CustomersSnapshot list(const QString &q = QString()) {
    container->invalidate(customersProvider(CustomersQuery{q, 50}));
    return run(readFuture(*container, customersProvider(CustomersQuery{q, 50})));
  }
  CustomerDetailSnapshot detail(const QString &id) {
    container->invalidate(customerDetailProvider(id));
    return run(readFuture(*container, customerDetailProvider(id)));
  }
  CustomerActionsController &actions() { return *container->read(customerActionsControllerProvider); }
  CustomerOverlay overlay() { return container->read(customersOptimisticCacheProvider); }
  // The shop's outbox rows, oldest first: kind and payload text.
  QList<std::pair<QString, QString>> outboxRows() {
    QList<std::pair<QString, QString>> rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT kind, payload_json FROM outbox WHERE workspace_id = 'shop' ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(), row.value(QStringLiteral("payload_json")).asText()});
    }
    return rows;
  }
  // Touches the rows of all workspaces and changes only their status, so outboxRows(), which does
  // not filter on status, still returns them.
  void markAllSent() { database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'")); }
  // Keeps order and duplicates, so a comparison also pins the sorting and shows a customer listed
  // twice.
  static QStringList idsOf(const QList<Customer> &customers) {
    QStringList ids;
    for (const Customer &customer : customers) ids << customer.id;
    return ids;
  }

  CountingUuids uuids;
};

}  // namespace tavro::auth_flow_test
