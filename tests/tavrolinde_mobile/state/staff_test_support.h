// The staff state against a loopback server and a real database: a signed-in shop ("shop", user "usr_1") or
// none, a fixed sequence of UUIDs, and the users list, detail, overlay and outbox read back.
#pragma once

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/state/users_actions.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"
#include "tests/tavrolinde_mobile/state/customers_test_support.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace tavro::auth_flow_test {

inline Json staffJson(const std::string &id, const std::string &name, const std::string &email,
                      const std::optional<std::string> &phone = std::nullopt, const char *role = "cashier",
                      const char *status = "active") {
  Json user{{"id", id}, {"name", name}, {"email", email}, {"role", role}, {"status", status}, {"updated_at", 1700000000}};
  user["phone"] = phone ? Json(*phone) : Json();
  return user;
}

class StaffStateTest : public AuthFlowTest {
 protected:
  explicit StaffStateTest(bool fixedUuids = true) {
    if (fixedUuids) extraOverrides.push_back(overrideWithValue(uuidSourceProvider, static_cast<UuidSource *>(&uuids)));
  }

  void signIn(const char *userId = "usr_1") {
    if (!activeSlug()) activate("shop");
    AuthUser user{QString::fromLatin1(userId), QStringLiteral("owner@shop.bd")};
    user.role = QStringLiteral("owner");
    auth().setAuthState(Authenticated{*workspaces().active(), user});
  }
  void answerUsers(const Json &items) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), okData(Json{{"items", items}}));
  }

  // A fresh read of the list of that filter, keeping it watched until the answer is in.
  UsersSnapshot list(const UsersFilter &filter = {}) {
    container->invalidate(usersListProvider(filter));
    return run(readFuture(*container, usersListProvider(filter)));
  }
  // The error a fresh read of the list ends in; none when it gave a list.
  std::optional<ErrorValue> listError(const UsersFilter &filter = {}) {
    try {
      (void)list(filter);
    } catch (const ErrorValue &error) {
      return error;
    } catch (const ProviderException &error) {
      try {
        std::rethrow_exception(error.original());
      } catch (const ErrorValue &inner) {
        return inner;
      } catch (...) {
        return ErrorValue(QStringLiteral("unexpected error"));
      }
    }
    return std::nullopt;
  }
  UserDetailSnapshot detail(const QString &id) {
    container->invalidate(userDetailProvider(id));
    return run(readFuture(*container, userDetailProvider(id)));
  }
  // The message of the detail's failure; empty when it gave a user.
  QString detailFailure(const QString &id) {
    try {
      (void)detail(id);
    } catch (const UserDetailError &error) {
      return error.message();
    }
    return QString();
  }

  UsersActionsController &actions() { return *container->read(usersActionsControllerProvider); }
  UsersOverlay overlay() { return container->read(usersOptimisticCacheProvider); }
  int bump() { return container->read(usersCacheBumpProvider); }

  // The shop's outbox rows, oldest first: kind and payload text.
  QList<std::pair<QString, QString>> outboxRows() {
    QList<std::pair<QString, QString>> rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT kind, payload_json FROM outbox WHERE workspace_id = 'shop' ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(), row.value(QStringLiteral("payload_json")).asText()});
    }
    return rows;
  }
  Json lastPayload() {
    const auto rows = outboxRows();
    return rows.isEmpty() ? Json() : *parseJson(rows.back().second.toStdString());
  }
  void markAllSent() { database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'")); }

  static QStringList idsOf(const QList<User> &users) {
    QStringList ids;
    for (const User &user : users) ids << user.id;
    return ids;
  }

  CountingUuids uuids;
};

}  // namespace tavro::auth_flow_test
