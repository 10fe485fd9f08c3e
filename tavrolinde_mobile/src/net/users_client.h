// The users endpoints: the signed-in operator setting their manager PIN, and the managers who may approve a
// cashier's override.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class UsersErrorKind { unauthorized, notFound, forbidden, validation, server };

struct UsersError {
  UsersErrorKind kind = UsersErrorKind::server;
  QString message;
  QString code;  // validation refusals ("weak_pin", ...)

  QString typeName() const;
  bool operator==(const UsersError &) const = default;
};

// A manager who may approve a cashier's override; each field "" when absent on the wire.
struct OverrideManager {
  QString id;
  QString name;
  QString role;

  static OverrideManager fromJson(const Json &object);
  // "id", "name", "role" in that order.
  Json toJson() const;
  bool operator==(const OverrideManager &) const = default;
};

// A staff account as the users endpoints read it; the counter needs who it is and its pharmacist grade.
struct User {
  QString id;
  QString email;
  QString name;
  // "owner", "admin", "pharmacist", "supervisor" or "cashier"; "viewer" for anything else.
  QString role = QStringLiteral("viewer");
  // "A", "B" or "C" exactly; none for any other value.
  std::optional<QString> pharmacistGrade;

  // The name, or the e-mail when the name is empty.
  QString displayName() const { return name.isEmpty() ? email : name; }
  static User fromJson(const Json &object);
  bool operator==(const User &) const = default;
};

class UsersClient {
 public:
  explicit UsersClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/users/<id>", the id as one encoded path segment (an id that cannot be one is refused before
  // any request, as validation "invalid_id").
  QCoro::Task<Result<User, UsersError>> getUser(QString id);

  // POST "/api/users/me/pin" with "pin" and, only when given, "current_pin". Not retried.
  QCoro::Task<Result<bool, UsersError>> setOwnPin(QString pin, std::optional<QString> currentPin = std::nullopt);
  // GET "/api/users/override-managers": the objects of the answer's "managers" list, in order.
  QCoro::Task<Result<QList<OverrideManager>, UsersError>> listOverrideManagers();

 private:
  std::shared_ptr<ApiClient> api_;
};

// None while there is no API client (nobody signed in).
extern const Provider<std::shared_ptr<UsersClient>> usersClientProvider;

}  // namespace tavro
