/*
 * Loads the roles once from the server and derives the editor's and staff list's data from that
 * one list, so invalidating it refreshes the permission keys, base roles and custom names
 * together. The derived providers read it through currentRoles(), which turns loading and failure
 * into an empty list. Writes go through RolesController, which looks up the API client at the time
 * of the call and reports failures as a RoleWriteError rather than touching the loaded list.
 * Creating uses the client's keyed post, while updating and deleting share sendRaw(), which
 * interprets the HTTP status itself. The permission labels at the end are pure text functions.
 */
#include "tavrolinde_mobile/src/state/roles.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace tavro {

namespace roles_state_detail {

QList<RoleSummary> currentRoles(Ref &ref) {
  // Watching, not reading, makes the calling provider rebuild when the roles arrive. An empty
  // result therefore does not prove that the workspace has no roles; a caller that must tell the
  // cases apart needs rolesListProvider itself.
  const AsyncValue<QList<RoleSummary>> roles = ref.watch(rolesListProvider);
  if (!roles.hasValue()) return {};
  return roles.value();
}

QString titleCased(const QString &text) {
  QStringList pieces;
  // Empty parts are skipped, so doubled or outer underscores leave no extra spaces: "_stock__take"
  // gives "Stock Take". The letters after the first keep their case.
  for (const QString &piece : text.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
    pieces << piece.left(1).toUpper() + piece.mid(1);
  }
  return pieces.join(QLatin1Char(' '));
}

QCoro::Task<QList<RoleSummary>> loadRoles(Ref ref) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return QList<RoleSummary>{};
  // Watched before the request is awaited, so a change of shop type reloads the list with the
  // right filter.
  const bool pharmacy = !ref.watch(isNonViraroziProvider);
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/roles"));
  if (answer.isErr()) throw ErrorValue(answer.error());
  QList<RoleSummary> roles;
  const Json *items = findField(answer.value(), "items");
  // An absent or null "items" counts as no roles, while another non-list value is an error, so a
  // malformed answer is not mistaken for an empty workspace.
  if (!items || items->is_null()) co_return roles;
  if (!items->is_array()) throw WireFieldTypeError("roles: \"items\" is not a list");
  for (const Json &item : *items) {
    if (!item.is_object()) continue;
    // Parsing comes before the pharmacist filter, so a malformed pharmacist role fails the list
    // even in a shop that would drop it.
    RoleSummary role = RoleSummary::fromJson(item);
    // A phone or grocery shop has no pharmacists: neither the system role nor a custom role built on it.
    if (!pharmacy && role.baseRole == QLatin1String("pharmacist")) continue;
    roles.append(std::move(role));
  }
  co_return roles;
}

RoleWriteError offline(const QString &message) {
  // The fallback keeps the message from being blank when the transport gives no text.
  return RoleWriteError{RoleWriteErrorKind::offline, message.isEmpty() ? QStringLiteral("Worker unreachable") : message};
}

// A refusal's own text: the body's "error"."message" when it is a non-empty text.
std::optional<QString> refusalMessage(const HttpResponse &response) {
  // Each level is checked for presence and kind before it is used, so a body that is not JSON or
  // has another shape gives none instead of throwing, and the caller falls back to the status
  // code.
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) return std::nullopt;
  const Json *error = findField(*body, "error");
  if (!error || !error->is_object()) return std::nullopt;
  const Json *message = findField(*error, "message");
  if (!message || !message->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(message->get<std::string>());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The part of the body that create and update share. The description is left to them because they
// treat a blank one differently. Permission order and repeats are kept, and an empty selection is
// sent as an empty list rather than left out.
Json roleBody(const QString &name, const QString &baseRole, const QStringList &permissions) {
  Json body = Json::object();
  body["name"] = jsonText(trimText(name));
  body["base_role"] = jsonText(baseRole);
  Json keys = Json::array();
  for (const QString &key : permissions) keys.push_back(jsonText(key));
  body["permissions"] = std::move(keys);
  return body;
}

}  // namespace roles_state_detail

namespace rolesd = roles_state_detail;

RoleSummary RoleSummary::fromJson(const Json &object) {
  RoleSummary role;
  role.id = wireText(object, "id").value_or(QString());
  role.name = wireText(object, "name").value_or(QString());
  role.baseRole = wireText(object, "base_role").value_or(QString());
  // Permissions are read more leniently than the other fields: a value that is not a list gives no
  // keys, and elements that are not text are skipped.
  if (const Json *keys = findField(object, "permissions"); keys && keys->is_array()) {
    for (const Json &key : *keys) {
      if (key.is_string()) role.permissions << QString::fromStdString(key.get<std::string>());
    }
  }
  role.isSystem = wireBool(object, "is_system").value_or(false);
  role.memberCount = wireWholeNumber(object, "member_count").value_or(0);
  // Stays optional, so a role without a description differs from one whose description is empty.
  role.description = wireText(object, "description");
  return role;
}

QString RoleWriteError::typeName() const {
  switch (kind) {
    case RoleWriteErrorKind::noWorkspace: return QStringLiteral("RoleWriteNoWorkspace");
    case RoleWriteErrorKind::offline: return QStringLiteral("RoleWriteOffline");
    // Leaves the switch for the shared return below, which also covers a value outside the enum.
    case RoleWriteErrorKind::rejected: break;
  }
  return QStringLiteral("RoleWriteRejected");
}

const FutureProvider<QList<RoleSummary>> rolesListProvider{
    QStringLiteral("rolesListProvider"), [](Ref ref) { return rolesd::loadRoles(std::move(ref)); }, Lifetime::autoDispose};

const Provider<QStringList> permissionCatalogProvider{
    QStringLiteral("permissionCatalogProvider"),
    [](Ref &ref) {
      QSet<QString> keys;
      for (const RoleSummary &role : rolesd::currentRoles(ref)) {
        for (const QString &key : role.permissions) keys.insert(key);
      }
      // The set removes keys shared by several roles but has no stable order, hence the sort:
      // roles with {b, a} and {b, c} give a, b, c.
      QStringList sorted(keys.begin(), keys.end());
      std::sort(sorted.begin(), sorted.end());
      return sorted;
    },
    Lifetime::autoDispose};

const Provider<QStringList> baseRoleOptionsProvider{
    QStringLiteral("baseRoleOptionsProvider"),
    [](Ref &ref) {
      QStringList options;
      for (const RoleSummary &role : rolesd::currentRoles(ref)) {
        if (role.isSystem) options << role.baseRole;
      }
      return options;
    },
    Lifetime::autoDispose};

const Provider<bool> canReadRolesCatalogProvider{
    QStringLiteral("canReadRolesCatalogProvider"),
    [](Ref &ref) {
      const std::optional<AuthUser> user = ref.watch(currentUserProvider);
      // Signed out, the empty optional makes this false.
      return user && (user->can(QStringLiteral("roles.manage")) || user->can(QStringLiteral("staff.manage")));
    },
    Lifetime::autoDispose};

const Provider<QMap<QString, QString>> customRoleNamesProvider{
    QStringLiteral("customRoleNamesProvider"),
    [](Ref &ref) {
      QMap<QString, QString> names;
      // Not even watched for a user who may not read them: the server would refuse the request anyway.
      if (!ref.watch(canReadRolesCatalogProvider)) return names;
      for (const RoleSummary &role : rolesd::currentRoles(ref)) {
        const QString name = trimText(role.name);
        // Skipped roles have no entry, so a lookup by id must expect a miss for system roles and
        // for custom roles with a blank name.
        if (role.isSystem || role.id.isEmpty() || name.isEmpty()) continue;
        names.insert(role.id, name);
      }
      return names;
    },
    Lifetime::autoDispose};

QCoro::Task<RoleWriteResult> RolesController::create(QString name, QString baseRole, QStringList permissions,
                                                     QString description, std::optional<IntentKey> intent) {
  // The container is used before the first suspension only. A handle that no longer yields one is
  // reported like a missing workspace.
  ProviderContainer *container = container_.get();
  const std::shared_ptr<ApiClient> api = container ? container->read(apiClientProvider) : nullptr;
  if (!api) co_return Err(RoleWriteError{RoleWriteErrorKind::noWorkspace, QStringLiteral("No active workspace")});
  Json body = rolesd::roleBody(name, baseRole, permissions);
  if (const QString trimmed = trimText(description); !trimmed.isEmpty()) body["description"] = jsonText(trimmed);
  // The key decides whether a repeated press counts as the same create: a caller passing none gets
  // a fresh key per call, so two such calls are two separate intents.
  const ApiResult answer =
      co_await api->postBooking(QStringLiteral("/api/roles"), std::move(body), intent.value_or(IntentKey::fresh()));
  if (answer.isOk()) co_return Ok(true);
  const AuthApiError &error = answer.error();
  // A network failure becomes offline and carries its message alone; other errors become rejected
  // and keep the client's error as the cause.
  if (error.isNetwork()) co_return Err(RoleWriteError{RoleWriteErrorKind::offline, error.message()});
  co_return Err(RoleWriteError{RoleWriteErrorKind::rejected, error.message(), error});
}

QCoro::Task<RoleWriteResult> RolesController::update(QString id, QString name, QString baseRole, QStringList permissions,
                                                     QString description) {
  Json body = rolesd::roleBody(name, baseRole, permissions);
  // Sent even when blank, unlike in create, so that clearing the text in the editor reaches the
  // server.
  body["description"] = jsonText(trimText(description));
  co_return co_await sendRaw(QByteArrayLiteral("PATCH"), std::move(id), std::move(body));
}

QCoro::Task<RoleWriteResult> RolesController::remove(QString id) {
  co_return co_await sendRaw(QByteArrayLiteral("DELETE"), std::move(id), std::nullopt);
}

QCoro::Task<RoleWriteResult> RolesController::sendRaw(QByteArray method, QString id, std::optional<Json> body) {
  ProviderContainer *container = container_.get();
  const std::shared_ptr<ApiClient> api = container ? container->read(apiClientProvider) : nullptr;
  if (!api) co_return Err(RoleWriteError{RoleWriteErrorKind::noWorkspace, QStringLiteral("No active workspace")});
  // The id becomes part of the path, so it is checked first; one that cannot be a path segment is
  // rejected before any request is made. The path uses the returned segment, not the raw id.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("role id"));
  if (segment.isErr()) co_return Err(RoleWriteError{RoleWriteErrorKind::rejected, segment.error().message(), segment.error()});
  try {
    ApiRequest request;
    request.method = std::move(method);
    request.path = QStringLiteral("/api/roles/") + segment.value();
    // A delete passes no body and so sends no content type either.
    if (body) {
      request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
      request.body = dumpJsonBytes(*body);
    }
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr()) co_return Err(rolesd::offline(result.error().message));
    const HttpResponse &response = result.value();
    // Any 2xx is success and the body is ignored, so a 204 without content works. A 404 without a
    // readable message ends below as "Request failed (404)".
    if (response.status >= 200 && response.status <= 299) co_return Ok(true);
    if (const std::optional<QString> message = rolesd::refusalMessage(response)) {
      co_return Err(RoleWriteError{RoleWriteErrorKind::rejected, *message});
    }
    co_return Err(RoleWriteError{RoleWriteErrorKind::rejected, QStringLiteral("Request failed (%1)").arg(response.status)});
  } catch (...) {
    // An exception while building or sending the request also becomes an offline error, so callers
    // handle one result type.
    co_return Err(RoleWriteError{RoleWriteErrorKind::offline,
                                 QStringLiteral("Request failed: ") + describeException(std::current_exception())});
  }
}

const Provider<std::shared_ptr<RolesController>> rolesControllerProvider{
    QStringLiteral("rolesControllerProvider"),
    [](Ref &ref) { return std::make_shared<RolesController>(ref.container().handle()); }};

std::pair<QString, QString> humanizePermission(const QString &key) {
  // Splits at the first dot only: "staff.role.edit_all" gives ("Staff", "Role.edit All"), because
  // titleCased() breaks at underscores and not at dots.
  const qsizetype dot = key.indexOf(QLatin1Char('.'));
  if (dot < 0) return {QStringLiteral("General"), rolesd::titleCased(key)};
  return {rolesd::titleCased(key.left(dot)), rolesd::titleCased(key.mid(dot + 1))};
}

QList<std::pair<QString, QStringList>> groupPermissions(const QStringList &keys) {
  QStringList sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  QList<std::pair<QString, QStringList>> groups;
  for (const QString &key : sorted) {
    const QString group = humanizePermission(key).first;
    // Groups are matched by label and searched in full, since equal labels need not be neighbours
    // after sorting: "general.view", "sales.create", "reports" sort with "reports" between them,
    // and it still joins "general.view" under "General".
    auto found = std::find_if(groups.begin(), groups.end(), [&group](const auto &entry) { return entry.first == group; });
    if (found == groups.end()) {
      groups.append({group, QStringList{key}});
    } else {
      found->second << key;
    }
  }
  return groups;
}

}  // namespace tavro
