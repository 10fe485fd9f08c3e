// Session restore (online and offline), session expiry and sign-out.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/token_claims.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/permission_store.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace auth_session_detail {

// Shared error context for the purge steps of signOut; only the permission cache step reports
// under a name of its own.
const QString kPurgeFailed = QStringLiteral("auth.signout_purge_failed");

// The user of an "/api/auth/me" answer: id (or "user_id"), e-mail, name and role ("viewer") always, the rest
// copied when present.
std::optional<AuthUser> userFromAuthMe(const Json &answer) {
  // An answer with neither "id" nor "user_id" still gets an empty "id" here, so whether it makes a
  // user is left to AuthUser::fromJson.
  Json object = Json::object();
  std::optional<QString> id = readString(answer, "id");
  if (!id) id = readString(answer, "user_id");
  object["id"] = utf8FromQString(id.value_or(QString()));
  object["email"] = utf8FromQString(readString(answer, "email").value_or(QString()));
  object["name"] = utf8FromQString(readString(answer, "name").value_or(QString()));
  object["role"] = utf8FromQString(readString(answer, "role").value_or(QStringLiteral("viewer")));
  // A key the answer lacks stays out of the object instead of being written as null: an answer
  // without "permissions" gives an object without that key.
  for (const char *key : {"pharmacist_grade", "permissions", "has_pin", "business_type", "branch_scope",
                          "branch_group_id", "branch_group_name", "role_name"}) {
    if (const Json *value = findField(answer, key)) object[key] = *value;
  }
  return AuthUser::fromJson(object);
}

// Failures of the server's reach rather than its verdict: the stored token may still be good.
bool isOutage(const AuthApiError &error) {
  // A server error counts only when it carries no code. A bare one lets hydrate restore offline,
  // while one coded "db_unavailable" is false here and ends signed out with the token kept.
  return error.isNetwork() || error.isTimeout() || (error.isServer() && !error.code());
}

// Drops the result of a task so that it can be handed to fireAndForget. The task is taken by
// value, so this coroutine's frame owns it until it has finished.
template <class T>
QCoro::Task<void> ignoreTaskResult(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// A purge step failed: reported under `context`, and kept when it is the first error to raise.
void notePurgeFailure(std::exception_ptr error, const QString &context, std::exception_ptr *firstError) {
  reportError(describeException(error), QString(), context);
  // A null `firstError` means report only. Otherwise the earliest failure is kept and later ones
  // are just reported, so signOut raises the first cause and not its consequences.
  if (firstError && !*firstError) *firstError = error;
}

}  // namespace auth_session_detail

// Ends in one of four ways: signed in from the server's answer, signed in offline from the token's
// claims, signed out with the token kept (outages), or signed out with the token cleared (a
// refusal or an unusable answer).
QCoro::Task<void> AuthNotifier::hydrate(bool clearJwtOnFailure) {
  const auto alive = keepAlive();
  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client) {
    setState(Unauthenticated{});
    co_return;
  }
  std::optional<QString> token;
  try {
    token = co_await client->readJwt();
  } catch (...) {
    // A token that cannot be read counts as none: the start ends signed out, and nothing is
    // deleted from the store.
    token.reset();
  }
  if (!mounted()) co_return;
  if (!token || token->isEmpty()) {
    setState(Unauthenticated{});
    co_return;
  }
  // Must come before the request: the offline path below never reaches bindBranchContext, so this
  // stored copy is the only real branch it can show.
  rehydrateBranchContext();

  const ApiResult answer = co_await client->getJson(QStringLiteral("/api/auth/me"));
  if (!mounted()) co_return;
  WorkspacesNotifier &workspaces = ref_.container().notifier(workspacesProvider);

  if (answer.isOk()) {
    const std::optional<AuthUser> user = auth_session_detail::userFromAuthMe(answer.value());
    const std::optional<Workspace> workspace = workspaces.active();
    // If the user or the active workspace is missing, control leaves the whole chain and reaches
    // the token clearing at the end, just as after a refusal.
    if (user && workspace) {
      // The client was taken before the waits and the active workspace after them, so the business
      // type is written only while both still name the same shop.
      if (workspace->slug == client->slug()) {
        fireAndForget(workspaces.setBusinessType(workspace->slug, readString(answer.value(), "business_type")),
                      QStringLiteral("auth.business_type"));
      }
      // The workspace is read again because setBusinessType, started just above, may already have
      // changed the record; the earlier copy is the fallback.
      setAuthState(Authenticated{workspaces.active().value_or(*workspace), *user, false});
      cachePermissions(workspace->slug, *user);
      keepApproversForOffline();
      CrashLogSink::instance().setWorkspaceId(workspace->slug);
      seatPharmacist(*user);
      // The state is already Authenticated, so screens need not wait for the branch list. The
      // catalog pull starts only after the branch is bound.
      co_await bindBranchContext();
      if (!mounted()) co_return;
      fireAndForget(ref_.read(syncStarterProvider)->pullCatalog(ref_.container(), false),
                    QStringLiteral("auth.catalog_sync"));
      co_return;
    }
  } else if (auth_session_detail::isOutage(answer.error())) {
    const std::optional<Workspace> workspace = workspaces.active();
    const std::optional<JwtClaims> claims = decodeJwtClaims(*token);
    const Clock *clock = ref_.read(clockProvider);
    // The order of the tests matters: sub and viraroziId are dereferenced only after the claims
    // were decoded and found usable. An empty value in either, or an expired token, means no
    // offline session, and control goes on to the signed-out ending below.
    if (workspace && claims && claims->isUsable() && !claims->sub->isEmpty() && !claims->viraroziId->isEmpty() &&
        !claims->isExpired(*clock)) {
      AuthUser user;
      user.id = *claims->sub;
      user.email = claims->email.value_or(QString());
      user.role = claims->role.value_or(QStringLiteral("viewer"));
      // The claims supply the id, e-mail and role; the permissions and the name come from what
      // earlier online sessions left on the device. The permissions are looked up by role as well
      // as id and stay none when nothing is cached.
      user.permissions = cachedPermissions(workspace->slug, user.role, user.id);
      user.name = cachedName(workspace->slug, user.id).value_or(QString());
      setAuthState(Authenticated{*workspace, user, true});
      CrashLogSink::instance().setWorkspaceId(workspace->slug);
      co_return;
    }
    // The token stays for the next start to try again.
    setState(Unauthenticated{});
    co_return;
  } else if (answer.error().isServer()) {
    // An outage that names its cause ("db_unavailable") is no verdict on the session: the token stays so
    // that a later start can restore it.
    setState(Unauthenticated{});
    co_return;
  }

  // Outages have returned by now, so the token is cleared only after a refusal or an answer that
  // gave no session. With the flag false it stays stored, and the operator ends signed out all the
  // same.
  if (clearJwtOnFailure) {
    try {
      co_await client->clearJwt();
    } catch (...) {
      reportError(describeException(std::current_exception()), QString(), QStringLiteral("auth.hydrate_clear_jwt"));
    }
  }
  if (mounted()) setState(Unauthenticated{});
}

void AuthNotifier::onUnauthorizedSignal(const std::optional<UnauthorizedSignal> &signal) {
  if (!signal || !mounted()) return;
  const std::optional<QString> active = activeWorkspaceSlug(ref_.container().notifier(workspacesProvider).active());
  // A late refusal for a shop that is no longer active must not end the session of the current
  // one. With no active workspace there is nothing to compare, and the signal is let through.
  if (active && *active != signal->slug) return;
  // Keeps a refusal that arrives after sign-out, or during a restore that has published nothing
  // yet, from putting an expiry message before someone who has no session.
  if (std::holds_alternative<Unauthenticated>(state())) return;
  setState(AuthErrorState{QStringLiteral("Session expired. Please sign in again."), QStringLiteral("session_expired")});
}

QCoro::Task<void> AuthNotifier::signOut() {
  using auth_session_detail::kPurgeFailed;
  using auth_session_detail::notePurgeFailure;
  const auto alive = keepAlive();
  std::exception_ptr firstError;
  ProviderContainer &container = ref_.container();
  WorkspacesNotifier &workspaces = container.notifier(workspacesProvider);
  // Taken before deactivate() below, after which the active workspace could no longer tell which
  // stored rows to clear.
  const std::optional<QString> slug = activeWorkspaceSlug(workspaces.active());

  // Both tokens are read before either is cleared, because the logout request carries them. A
  // failed read only leaves that token out of the request.
  if (const std::shared_ptr<ApiClient> client = container.read(apiClientProvider)) {
    std::optional<QString> refreshToken;
    std::optional<QString> bearer;
    try {
      refreshToken = co_await client->readRefreshToken();
    } catch (...) {
      refreshToken.reset();
    }
    try {
      bearer = co_await client->readJwt();
    } catch (...) {
      bearer.reset();
    }
    Json body = Json::object();
    if (refreshToken && !refreshToken->isEmpty()) body["refresh_token"] = utf8FromQString(*refreshToken);
    ApiRequest logout;
    logout.method = QByteArrayLiteral("POST");
    logout.path = QStringLiteral("/api/auth/logout");
    logout.headers.set("Content-Type", "application/json");
    // Taken now: the deletion below runs while the request is still on its way.
    if (bearer && !bearer->isEmpty()) logout.headers.set("Authorization", "Bearer " + bearer->toUtf8());
    logout.body = dumpJsonBytes(body);
    // Not awaited, so sign-out also completes on a device with no connection; the answer is
    // dropped.
    fireAndForget(auth_session_detail::ignoreTaskResult(client->send(std::move(logout))),
                  QStringLiteral("auth.logout"));
    // The two tokens are cleared in separate try blocks so that a failure on the first does not
    // leave the second stored.
    try {
      co_await client->clearJwt();
    } catch (...) {
      notePurgeFailure(std::current_exception(), kPurgeFailed, &firstError);
    }
    try {
      co_await client->clearRefreshToken();
    } catch (...) {
      notePurgeFailure(std::current_exception(), kPurgeFailed, &firstError);
    }
  }

  // The database is looked up only if something has already created it, and a null from
  // readyAppDatabase skips the step.
  if (container.exists(appDatabaseProvider)) {
    if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider))) {
      clearTenantCatalogRows(*database);
    }
  }

  if (slug) {
    // These report and go on: the session ends either way.
    try {
      container.read(branchContextStoreProvider)->clear(*slug);
    } catch (...) {
      notePurgeFailure(std::current_exception(), kPurgeFailed, nullptr);
    }
    try {
      container.read(permissionStoreProvider)->clear(*slug);
    } catch (...) {
      notePurgeFailure(std::current_exception(), QStringLiteral("auth.signout_perms_purge_failed"), nullptr);
    }
    try {
      co_await workspaces.setBusinessType(*slug, std::nullopt);
    } catch (...) {
      notePurgeFailure(std::current_exception(), kPurgeFailed, nullptr);
    }
  }

  try {
    co_await workspaces.deactivate();
  } catch (...) {
    notePurgeFailure(std::current_exception(), kPurgeFailed, &firstError);
  }

  // Whatever failed above, the next person at the till finds nobody signed in and nothing of this shop: not
  // even the last sale's receipt (with its customer's phone and e-mail) on the reprint banner.
  container.set(pharmacistSessionProvider, std::nullopt);
  clearLastCompletedSale(container);
  // These caches live in the container and would otherwise outlast the session. A new cache that
  // holds a shop's rows needs an entry here too.
  for (const ProviderBase *cache :
       std::initializer_list<const ProviderBase *>{&customersOptimisticCacheProvider, &customersCacheBumpProvider,
                                                   &branchesOptimisticCacheProvider, &branchesCacheBumpProvider,
                                                   &usersOptimisticCacheProvider, &usersCacheBumpProvider,
                                                   &purchasingCacheBumpProvider, &rxListBumpProvider,
                                                   &doctorsOptimisticCacheProvider, &doctorsCacheBumpProvider}) {
    container.invalidate(*cache);
  }
  CrashLogSink::instance().setWorkspaceId(std::nullopt);
  // The flag describes the session that just ended and must not carry over to the next operator.
  container.set(syncAuthBrokenProvider, false);
  if (mounted()) setState(Unauthenticated{});
  // Rethrown last: by the time the caller sees the exception, the state is Unauthenticated and the
  // container holds nothing of the session cleared above.
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace tavro
