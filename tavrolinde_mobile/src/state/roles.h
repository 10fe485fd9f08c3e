// The workspace's roles: the system roles and the custom ones built on a base role with their own permission
// keys, the catalogue derived from them for the role editor, the custom role names the staff list shows,
// the writes of custom roles (straight to the server, never queued) and the labels of permission keys.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

struct RoleSummary {
  QString id;
  QString name;
  QString baseRole;  // a wire role name ("cashier")
  QStringList permissions;  // the text elements of the wire list, in order
  bool isSystem = false;
  qint64 memberCount = 0;  // a fraction truncated
  std::optional<QString> description;

  // A present value of the wrong kind (a number for "name") throws WireFieldTypeError: the whole list fails.
  static RoleSummary fromJson(const Json &object);
  bool operator==(const RoleSummary &) const = default;
};

enum class RoleWriteErrorKind { noWorkspace, offline, rejected };

struct RoleWriteError {
  RoleWriteErrorKind kind = RoleWriteErrorKind::rejected;
  QString message;
  // A refused create keeps the API client's error.
  std::optional<AuthApiError> cause = std::nullopt;

  // "RoleWriteNoWorkspace", "RoleWriteOffline", "RoleWriteRejected".
  QString typeName() const;
  bool operator==(const RoleWriteError &) const = default;
};

using RoleWriteResult = Result<bool, RoleWriteError>;

// Signed out an empty list. A failed read is the provider's error (the AuthApiError as an ErrorValue); in a
// shop that is not a pharmacy every role based on "pharmacist" is left out. Disposed when unwatched.
extern const FutureProvider<QList<RoleSummary>> rolesListProvider;
// Every permission key of the loaded roles, once each, sorted; empty while loading or after a failure.
extern const Provider<QStringList> permissionCatalogProvider;
// The base roles of the system roles in list order, repeats kept.
extern const Provider<QStringList> baseRoleOptionsProvider;
// Whether the signed-in user may read the roles: "roles.manage" or "staff.manage".
extern const Provider<bool> canReadRolesCatalogProvider;
// Custom role id to its trimmed name; empty (and no roles request) for a user who may not read the roles.
extern const Provider<QMap<QString, QString>> customRoleNamesProvider;

class RolesController {
 public:
  explicit RolesController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // POST "/api/roles" with "name" (trimmed), "base_role", "permissions" and "description" (trimmed) only when
  // not empty.
  // Under `intent`, which the editor keeps across its presses (none: a key of this call alone).
  QCoro::Task<RoleWriteResult> create(QString name, QString baseRole, QStringList permissions, QString description,
                                      std::optional<IntentKey> intent = std::nullopt);
  // PATCH "/api/roles/<id>" with "name" (trimmed), "base_role", "permissions" and "description" (trimmed,
  // always present).
  QCoro::Task<RoleWriteResult> update(QString id, QString name, QString baseRole, QStringList permissions,
                                      QString description);
  // DELETE "/api/roles/<id>".
  QCoro::Task<RoleWriteResult> remove(QString id);

 private:
  QCoro::Task<RoleWriteResult> sendRaw(QByteArray method, QString id, std::optional<Json> body);

  ProviderContainerHandle container_;
};

// Not disposed; the editor invalidates rolesListProvider itself after an Ok.
extern const Provider<std::shared_ptr<RolesController>> rolesControllerProvider;

// The group and action labels of a dotted key: "stock_take.create" gives ("Stock Take", "Create"), "reports"
// gives ("General", "Reports"); further dots stay in the action.
std::pair<QString, QString> humanizePermission(const QString &key);
// The keys sorted, by group label in the order of each group's first key.
QList<std::pair<QString, QStringList>> groupPermissions(const QStringList &keys);

}  // namespace tavro
