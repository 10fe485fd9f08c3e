#include "tavrolinde_mobile/src/state/auth.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/permission_store.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/state/session_epoch.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace auth_detail {

bool sameWorkspaceRecord(const Workspace &a, const Workspace &b) {
  return a.slug == b.slug && a.workerUrl == b.workerUrl && a.name == b.name && a.presetSlug == b.presetSlug &&
         a.locale == b.locale && a.lastUsedAt == b.lastUsedAt && a.email == b.email &&
         a.businessType == b.businessType;
}

}  // namespace auth_detail

bool Authenticated::operator==(const Authenticated &other) const {
  return auth_detail::sameWorkspaceRecord(workspace, other.workspace) && user == other.user &&
         offline == other.offline;
}

std::optional<AuthUser> authenticatedUser(const AuthState &state) {
  if (const auto *signedIn = std::get_if<Authenticated>(&state)) return signedIn->user;
  return std::nullopt;
}

AuthNotifier::AuthNotifier(Ref ref) : StateNotifier(AuthState(Unauthenticated{})), ref_(std::move(ref)) {}

void AuthNotifier::setAuthState(AuthState next) {
  // A refusal raised before this moment concerns the session before it (a request sent without this
  // session's token), even when its signal would be handled only after the sign-in completed.
  if (std::holds_alternative<Authenticated>(next) && !std::holds_alternative<Authenticated>(state())) {
    beginSessionEpoch();
  }
  // The person's name as the server gave it is kept for a restart without the network.
  if (const auto *online = std::get_if<Authenticated>(&next); online && !online->offline) {
    try {
      // Only into a database already open: a sign-in never opens one for this.
      if (ref_.mounted() && ref_.container().exists(appDatabaseProvider))
        ref_.read(permissionStoreProvider)->saveName(online->workspace.slug, online->user.id, online->user.name);
    } catch (...) {
      // Without it an offline restore names the person by e-mail; the online session is unaffected.
    }
  }
  setState(std::move(next));
}

void AuthNotifier::keepApproversForOffline() {
  // The staff who may approve an override, read with this session's token and kept for offline use: an
  // approval asked for offline later still finds them.
  if (!ref_.mounted() || !ref_.container().exists(secureStoreProvider)) return;
  fireAndForget(ref_.container().notifier(overrideManagersProvider).refresh(), QStringLiteral("auth.override_managers"));
}

void AuthNotifier::markPinSet() {
  const auto *signedIn = std::get_if<Authenticated>(&state());
  if (!signedIn) return;
  Authenticated next = *signedIn;
  next.user.hasPin = true;
  setState(std::move(next));
}

QCoro::Task<void> AuthNotifier::refreshPermissionsFromAuthMe(std::shared_ptr<ApiClient> client, QString slug) {
  const auto alive = keepAlive();
  try {
    if (!client) co_return;
    const ApiResult answer = co_await client->getJson(QStringLiteral("/api/auth/me"));
    if (!mounted() || answer.isErr()) co_return;
    const Json &body = answer.value();
    const Json *permissionArray = asArray(body, "permissions");
    if (!permissionArray) co_return;
    QStringList permissions;
    for (const Json &element : *permissionArray) {
      if (const std::optional<QString> key = readString(element)) permissions.push_back(*key);
    }
    std::optional<QString> roleName;
    if (const auto text = readString(body, "role_name")) {
      const QString trimmed = trimText(*text);
      if (!trimmed.isEmpty()) roleName = trimmed;
    }
    std::optional<QString> answeredId = readString(body, "id");
    if (!findField(body, "id")) answeredId = readString(body, "user_id");

    // The operator may have signed out or switched while the request was out: a late answer must not
    // land on another user or workspace.
    const auto *signedIn = std::get_if<Authenticated>(&state());
    if (!signedIn || signedIn->workspace.slug != slug || !answeredId || signedIn->user.id != *answeredId) co_return;

    Authenticated next = *signedIn;
    next.user.permissions = permissions;
    next.user.roleName = roleName;
    setState(next);
    cachePermissions(slug, next.user);
  } catch (...) {
    // A refresh is a best effort: the permissions of the sign-in stay in force.
  }
}

namespace auth_detail {

QCoro::Task<void> refreshRightsOnce(std::shared_ptr<AuthNotifier> notifier, std::shared_ptr<ApiClient> client, QString slug,
                                    bool *running) {
  struct Done {
    bool *running;
    ~Done() { *running = false; }
  } done{running};
  co_await notifier->refreshPermissionsFromAuthMe(std::move(client), std::move(slug));
}

}  // namespace auth_detail

void AuthNotifier::refreshRights() {
  const auto *signedIn = std::get_if<Authenticated>(&state());
  if (!signedIn || rightsRefreshRunning_ || !mounted()) return;
  std::shared_ptr<ApiClient> client;
  try {
    if (ref_.mounted()) client = ref_.read(apiClientProvider);
  } catch (...) {
    return;
  }
  if (!client || client->slug() != signedIn->workspace.slug) return;
  rightsRefreshRunning_ = true;
  auto self = std::const_pointer_cast<AuthNotifier>(std::static_pointer_cast<const AuthNotifier>(keepAlive()));
  fireAndForget(auth_detail::refreshRightsOnce(self, std::move(client), signedIn->workspace.slug, &rightsRefreshRunning_),
                QStringLiteral("auth.rights_refresh"));
}

void AuthNotifier::cachePermissions(const QString &slug, const AuthUser &user) {
  if (!user.permissions) return;
  try {
    if (!ref_.mounted()) return;
    ref_.read(permissionStoreProvider)->save(slug, *user.permissions, user.role, user.id);
  } catch (...) {
    // Without a cache an offline restore runs with no permission list; the online session is unaffected.
  }
}

std::optional<QString> AuthNotifier::cachedName(const QString &slug, const QString &userId) {
  try {
    if (!ref_.mounted()) return std::nullopt;
    return ref_.read(permissionStoreProvider)->readName(slug, userId);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<QStringList> AuthNotifier::cachedPermissions(const QString &slug, const QString &role,
                                                           const QString &userId) {
  try {
    if (!ref_.mounted()) return std::nullopt;
    return ref_.read(permissionStoreProvider)->read(slug, role, userId);
  } catch (...) {
    return std::nullopt;
  }
}

const StateNotifierProvider<AuthNotifier> authNotifierProvider{
    QStringLiteral("authNotifierProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<AuthNotifier>(ref);
      const std::weak_ptr<AuthNotifier> weak = notifier;
      ref.listen(unauthorizedSignalProvider,
                 [weak](const std::optional<std::optional<UnauthorizedSignal>> &,
                        const std::optional<UnauthorizedSignal> &next) {
                   if (const auto live = weak.lock()) live->onUnauthorizedSignal(next);
                 });
      // What the signed-in member may do is read again whenever it may have changed under her.
      ref.listen(rightsRefusalSignalProvider,
                 [weak](const std::optional<std::optional<RightsRefusalSignal>> &, const std::optional<RightsRefusalSignal> &next) {
                   if (const auto live = weak.lock(); live && next) live->refreshRights();
                 });
      ref.listen(appLifecycleProvider, [weak](const std::optional<AppLifecycleState> &previous, const AppLifecycleState &next) {
        if (next != AppLifecycleState::resumed || previous == std::optional<AppLifecycleState>(AppLifecycleState::resumed)) return;
        if (const auto live = weak.lock()) live->refreshRights();
      });
      const std::shared_ptr<RejectedEventsController> rejections = ref.read(rejectedEventsControllerProvider);
      const int listening = rejections->listen([weak](const RejectedRecord &record) {
        if (record.reason != QLatin1String("forbidden")) return;
        if (const auto live = weak.lock()) live->refreshRights();
      });
      ref.onDispose([rejections, listening] { rejections->unlisten(listening); });
      return notifier;
    }};

const Provider<std::optional<AuthUser>> currentUserProvider{
    QStringLiteral("currentUserProvider"),
    [](Ref &ref) { return authenticatedUser(ref.watch(authNotifierProvider)); }};

const ProviderFamily<bool, QString> canProvider{QStringLiteral("canProvider"),
                                                [](Ref &ref, const QString &permission) {
                                                  const std::optional<AuthUser> user = ref.watch(currentUserProvider);
                                                  return user && user->can(permission);
                                                }};

const ProviderFamily<bool, QString> canSeeProvider{
    QStringLiteral("canSeeProvider"), [](Ref &ref, const QString &permission) {
      const std::optional<AuthUser> user = ref.watch(currentUserProvider);
      return user && user->canSee(permission);
    }};

}  // namespace tavro
