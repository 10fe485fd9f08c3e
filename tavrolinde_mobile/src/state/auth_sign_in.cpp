// Sign-in, sign-up and single sign-on: the operations that turn credentials into a signed-in session, and
// the one completion they all finish through.
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <cmath>

namespace tavro {

namespace auth_sign_in_detail {

// A plain QString argument converts to the optional, so an empty phoneVerifyTicket is left out in
// the same way as a missing phone.
void putIfNonEmpty(Json &body, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) body[key] = utf8FromQString(*value);
}

// The retry wait the server asked for: a whole number above 0 as it is, another number above 0 rounded up.
std::optional<qint64> retryAfterSeconds(const AuthApiError &error) {
  if (!error.details()) return std::nullopt;
  const Json *value = findField(*error.details(), "retry_after_seconds");
  if (!value || !value->is_number()) return std::nullopt;
  // Whole numbers are settled here without passing through double: 30 gives 30, while 0 and -5
  // give no wait at all.
  if (const std::optional<qint64> whole = readInt(*value)) return *whole > 0 ? whole : std::nullopt;
  const double seconds = value->get<double>();
  // Written as a negation so that NaN is refused together with zero and negative numbers. Infinity
  // needs its own test because it cannot be cast to an integer.
  if (!(seconds > 0) || !std::isfinite(seconds)) return std::nullopt;
  // Rounding up keeps the next attempt from coming too early: 2.4 gives 3 and 0.2 gives 1, where
  // rounding down would give 2 and 0.
  return static_cast<qint64>(std::ceil(seconds));
}

// The code an error ends in when no special rule applies; `unauthorized` is the code of a refusal.
std::optional<QString> errorCode(const AuthApiError &error, const std::optional<QString> &unauthorized) {
  // Only a validation error keeps the server's own code. A server error loses it, so
  // "db_unavailable" is shown as "server_error". handleLoginErr passes none for `unauthorized`
  // because it has dealt with refusals before calling.
  if (error.isValidation()) return error.code();
  if (error.isServer()) return QStringLiteral("server_error");
  if (error.isUnauthorized()) return unauthorized;
  if (error.isTimeout()) return QStringLiteral("timeout");
  if (error.isNetwork()) return QStringLiteral("network");
  return std::nullopt;
}

// The envelope's tenant slug, trimmed and lower-cased, when it is a valid workspace slug.
std::optional<QString> envelopeSlug(const Json *tenant) {
  // A null tenant gives none. handleLoginOk relies on this: when a slug was found, it dereferences
  // the tenant without another test.
  if (!tenant) return std::nullopt;
  const std::optional<QString> slug = readString(*tenant, "slug");
  if (!slug) return std::nullopt;
  // Normalized before the check so that it can be compared with saved slugs: " Abc " becomes
  // "abc".
  const QString normalized = trimText(*slug).toLower();
  if (!isValidWorkspaceSlug(normalized)) return std::nullopt;
  return normalized;
}

// Sent as "app_vertical" by signIn and signInWithOAuth; the two sign-up methods build their
// requests without it.
QString appVertical(Ref &ref) { return businessVerticalWireName(ref.read(flavorVerticalProvider)); }

}  // namespace auth_sign_in_detail

// Returns a copy, not a reference into the list. The sign-up flows depend on that: they keep the
// old record while upsert overwrites the saved one, and write it back on failure.
std::optional<Workspace> AuthNotifier::savedWorkspace(const QString &slug) const {
  for (const Workspace &workspace : ref_.container().read(workspacesProvider)) {
    if (workspace.slug == slug) return workspace;
  }
  return std::nullopt;
}

std::optional<QString> AuthNotifier::originForSlug(const QString &slug, const QString &businessType) {
  // The slug's URL is built only to find out whether the slug is valid; the URL itself is not
  // used.
  if (workerUrlForSlug(slug, businessType).isErr()) return std::nullopt;
  // Every workspace lives on the one API origin of the build (the signed-out client's).
  return ref_.read(defaultApiOriginProvider);
}

void AuthNotifier::seatPharmacist(const AuthUser &user) {
  const std::optional<LicenseGrade> grade = licenseGradeFromString(user.pharmacistGrade);
  // Leaving early does not empty the seat: someone seated before stays there until signOut clears
  // it.
  if (!grade) return;
  ref_.container().set(pharmacistSessionProvider,
                       PharmacistSession{user.id, user.displayName(), user.role, *grade});
}

// The common end of sign-in and sign-up. It checks the envelope, decides which workspace the
// session belongs to, stores the tokens under that slug, switches to it, publishes Authenticated,
// and then starts the follow-up work. No token is stored before the workspace is settled, so a
// refused envelope leaves none behind.
QCoro::Task<bool> AuthNotifier::handleLoginOk(Json envelope, std::shared_ptr<ApiClient> client,
                                              std::optional<QString> confirmedSlug) {
  const auto alive = keepAlive();
  const std::optional<QString> token = readString(envelope, "token");
  const Json *userObject = findField(envelope, "user");
  // A "user" sent as JSON null counts as missing.
  if (!token || !userObject || userObject->is_null()) {
    setState(AuthErrorState{QStringLiteral("Login response missing fields"), QStringLiteral("parse_error")});
    co_return false;
  }
  const std::optional<AuthUser> user = AuthUser::fromJson(*userObject);
  if (!user) {
    setState(AuthErrorState{QStringLiteral("Login response missing user fields"), QStringLiteral("parse_error")});
    co_return false;
  }

  WorkspacesNotifier &workspaces = ref_.container().notifier(workspacesProvider);
  const Json *tenant = asObject(envelope, "virarozi");
  const std::optional<QString> namedSlug = auth_sign_in_detail::envelopeSlug(tenant);
  std::optional<Workspace> active = workspaces.active();
  std::optional<Workspace> target;
  if (confirmedSlug) {
    // A one-time link was confirmed for one shop: an answer for any other (a look-alike name included)
    // would put the till inside a tenant the user never chose, so it is refused before anything is stored.
    const bool namesAnother = findField(envelope, "virarozi") && !findField(envelope, "virarozi")->is_null() &&
                              namedSlug != confirmedSlug;
    // The confirmed workspace must still be saved on this device. With "a" confirmed, an envelope
    // naming "b" is refused, and so is one whose slug is not valid, since that reads as none and
    // differs from "a"; an envelope with no "virarozi" at all goes to "a".
    target = savedWorkspace(*confirmedSlug);
    if (namesAnother || !target) {
      setState(AuthErrorState{QStringLiteral("This sign-in link is for another workspace."),
                              QStringLiteral("workspace_mismatch")});
      co_return false;
    }
  } else if (client && !client->slug().isEmpty() && active && (!namedSlug || *namedSlug == active->slug)) {
    // The envelope naming another shop than the active one wins: its token must never be stored under the
    // active slug.
    target = active;
  } else {
    // Reached when no workspace is active, when the client has no slug, or when the envelope names
    // another shop. With "a" active and an envelope for "b", the session goes to "b"; in the other
    // two cases an envelope without a valid slug has nowhere to go and is refused.
    if (!namedSlug) {
      setState(AuthErrorState{QStringLiteral("No workspace selected. Choose your pharmacy first."),
                              QStringLiteral("no_workspace")});
      co_return false;
    }
    const QString businessType = readString(*tenant, "business_type").value_or(QStringLiteral("virarozi"));
    const std::optional<QString> origin = originForSlug(*namedSlug, businessType);
    if (!origin) {
      setState(AuthErrorState{QStringLiteral("No workspace selected. Choose your pharmacy first."),
                              QStringLiteral("no_workspace")});
      co_return false;
    }
    Workspace fresh{*namedSlug, *origin};
    fresh.name = readString(*tenant, "name").value_or(*namedSlug);
    fresh.email = user->email;
    fresh.businessType = normalizeBusinessTypeWire(businessType);
    // The target is the record upsert returns, not `fresh`, so what follows works with the
    // workspace as it was saved.
    target = co_await workspaces.upsert(fresh);
  }
  const QString slug = target->slug;

  // The slug is given explicitly because the client may belong to no shop or to another one. Both
  // tokens are stored before the switch, so that the workspace already has its session when it
  // becomes active.
  co_await client->saveJwtForSlug(slug, *token);
  co_await client->saveRefreshTokenForSlug(slug, readString(envelope, "refresh_token"));
  co_await workspaces.switchWorkspace(slug);
  if (!mounted()) co_return false;
  // Published before the branch is bound: screens see the operator at once, and the branch context
  // follows.
  setAuthState(Authenticated{workspaces.active().value_or(*target), *user, false});
  CrashLogSink::instance().setWorkspaceId(slug);

  const Json *businessType = findField(envelope, "business_type");
  // The user's field is consulted only when the envelope has no such key. If the chosen field
  // holds no readable text, the type is asked from the server in the background instead.
  if (!businessType) businessType = findField(*userObject, "business_type");
  if (const std::optional<QString> type = businessType ? readString(*businessType) : std::nullopt) {
    fireAndForget(workspaces.setBusinessType(slug, type), QStringLiteral("auth.business_type"));
  } else {
    fireAndForget(refreshBusinessTypeFromAuthMe(client, slug), QStringLiteral("auth.business_type"));
  }
  // The permissions are not cached directly here as hydrate does; this background read replaces
  // and caches them. It carries the slug so that a late answer can be matched to its shop.
  fireAndForget(refreshPermissionsFromAuthMe(client, slug), QStringLiteral("auth.permissions"));
  keepApproversForOffline();
  seatPharmacist(*user);

  // Awaited, unlike the work around it, so the caller gets its result only after the binding
  // attempt, and the catalog jobs below start after it as well.
  co_await bindBranchContext();
  if (!mounted()) co_return false;

  fireAndForget(triggerCatalogBootstrap(ref_), QStringLiteral("catalog.bootstrap"));
  const std::shared_ptr<SyncStarter> sync = ref_.read(syncStarterProvider);
  fireAndForget(sync->pullCatalog(ref_.container(), true), QStringLiteral("auth.catalog_sync"));
  fireAndForget(sync->uploadCrashReports(ref_.container()), QStringLiteral("auth.crash_upload"));
  // The state is read again instead of returning true, because the session may have expired or
  // been signed out while the branch was being bound.
  co_return std::holds_alternative<Authenticated>(state());
}

// The client and the slug are taken by value because the task runs without being awaited: the
// caller's variables may be gone before the answer arrives.
QCoro::Task<void> AuthNotifier::refreshBusinessTypeFromAuthMe(std::shared_ptr<ApiClient> client, QString slug) {
  const auto alive = keepAlive();
  try {
    const ApiResult answer = co_await client->getJson(QStringLiteral("/api/auth/me"));
    if (answer.isErr() || !mounted()) co_return;
    co_await ref_.container().notifier(workspacesProvider).setBusinessType(slug, readString(answer.value(), "business_type"));
  } catch (...) {
    // The workspace keeps the type it had.
  }
}

bool AuthNotifier::handleLoginErr(const AuthApiError &error) {
  const std::optional<QString> &code = error.code();
  // Not published as an error: the password step is over, and the operator is expected to call
  // signIn again, this time with `totp`.
  if (error.isValidation() && code == QStringLiteral("2fa_required")) {
    setState(Awaiting2FA{});
    return false;
  }
  if (error.isValidation() && (code == QStringLiteral("2fa_setup_required") || code == QStringLiteral("invalid_2fa"))) {
    setState(AuthErrorState{error.message(), code});
    return false;
  }
  // The server's own code is replaced, so screens can rely on "invalid_credentials" for a refused
  // sign-in whatever the server called it.
  if (error.isUnauthorized()) {
    setState(AuthErrorState{error.message(), QStringLiteral("invalid_credentials")});
    return false;
  }
  // Only the two throttling codes carry a wait; for other errors it stays none, even if their
  // details hold a number.
  std::optional<qint64> wait;
  if (error.isValidation() && (code == QStringLiteral("rate_limited") || code == QStringLiteral("too_many_attempts"))) {
    wait = auth_sign_in_detail::retryAfterSeconds(error);
  }
  setState(AuthErrorState{error.message(), auth_sign_in_detail::errorCode(error, std::nullopt), wait});
  return false;
}

// Puts back the slug's own record first and the active workspace second. With "a" active, a failed
// sign-up for a new "b" removes "b" and switches back to "a"; if nothing was active before, it
// removes "b" and deactivates. An existing "b" gets its old record back in place of the
// provisional one.
QCoro::Task<void> AuthNotifier::rollBackSignup(std::optional<Workspace> savedBefore,
                                               std::optional<QString> activeBefore, QString slug) {
  WorkspacesNotifier &workspaces = ref_.container().notifier(workspacesProvider);
  if (!savedBefore) {
    co_await workspaces.remove(slug);
  } else {
    co_await workspaces.upsert(*savedBefore);
  }
  // The list is searched again because the workspace to return to must still be saved; switching
  // to a slug that is gone is avoided by deactivating.
  if (!activeBefore || !savedWorkspace(*activeBefore)) {
    co_await workspaces.deactivate();
  } else {
    co_await workspaces.switchWorkspace(*activeBefore);
  }
}

QCoro::Task<bool> AuthNotifier::handleSignupErr(AuthApiError error, std::optional<Workspace> savedBefore,
                                                std::optional<QString> activeBefore, QString slug) {
  const auto alive = keepAlive();
  // A token is cleared only for a workspace this sign-up created; one that was saved before may
  // hold a session of its own. It has to happen before the rollback, while the client still
  // belongs to the new workspace: afterwards the same provider would give the client of the shop
  // switched back to, and that shop's token would be deleted.
  if (!savedBefore) {
    if (const auto client = ref_.read(apiClientProvider)) co_await client->clearJwt();
  }
  co_await rollBackSignup(std::move(savedBefore), std::move(activeBefore), std::move(slug));
  if (!mounted()) co_return false;
  // Published after the rollback, so a screen that reacts to the error already finds the former
  // workspace active.
  setState(AuthErrorState{error.message(), auth_sign_in_detail::errorCode(error, QStringLiteral("unauthorized"))});
  co_return false;
}

QCoro::Task<bool> AuthNotifier::signIn(QString email, QString password, std::optional<QString> totp,
                                       std::optional<QString> turnstileToken) {
  const auto alive = keepAlive();
  setState(Authenticating{});
  // The body names no workspace. The envelope decides the shop, or the active workspace does when
  // handleLoginOk can fall back on it.
  Json body = Json::object();
  body["email"] = utf8FromQString(email);
  body["password"] = utf8FromQString(password);
  body["app_vertical"] = utf8FromQString(auth_sign_in_detail::appVertical(ref_));
  // Asks for the refresh token that handleLoginOk stores next to the session token and signOut
  // later sends back for revocation.
  body["issue_refresh_token"] = true;
  auth_sign_in_detail::putIfNonEmpty(body, "totp", totp);
  auth_sign_in_detail::putIfNonEmpty(body, "turnstile_token", turnstileToken);
  const std::shared_ptr<ApiClient> client = ref_.read(preLoginApiClientProvider);
  const ApiResult answer = co_await client->postJson(QStringLiteral("/api/auth/login"), std::move(body));
  if (!mounted()) co_return false;
  if (answer.isErr()) co_return handleLoginErr(answer.error());
  co_return co_await handleLoginOk(answer.value(), client);
}

QCoro::Task<bool> AuthNotifier::adoptSessionEnvelope(Json envelope, QString confirmedSlug) {
  const auto alive = keepAlive();
  // No request is made here: the envelope goes through the same completion as a password sign-in,
  // and the confirmed slug turns on its stricter workspace check.
  setState(Authenticating{});
  co_return co_await handleLoginOk(std::move(envelope), ref_.read(preLoginApiClientProvider), std::move(confirmedSlug));
}

QCoro::Task<bool> AuthNotifier::signInWithOAuth(OAuthProvider provider, QString mode,
                                                std::optional<Json> signupFields) {
  const auto alive = keepAlive();
  std::optional<OAuthIdToken> identity;
  try {
    // The browser step runs before Authenticating is published, so giving up there leaves the
    // previous state in place with nothing to undo.
    identity = co_await ref_.read(oauthServiceProvider)->signIn(provider);
  } catch (const OAuthException &error) {
    if (mounted()) setState(AuthErrorState{error.message(), error.code()});
    co_return false;
  }
  if (!identity || !mounted()) co_return false;
  setState(Authenticating{});

  const std::shared_ptr<ApiClient> client = ref_.read(preLoginApiClientProvider);
  Json body = Json::object();
  body["id_token"] = utf8FromQString(identity->idToken);
  // The active shop is only a hint for the server. If the envelope comes back naming another one,
  // handleLoginOk follows the envelope.
  if (const std::optional<Workspace> active = ref_.container().notifier(workspacesProvider).active()) {
    body["virarozi"] = utf8FromQString(active->slug);
  }
  body["mode"] = utf8FromQString(mode);
  body["app_vertical"] = utf8FromQString(auth_sign_in_detail::appVertical(ref_));
  if (signupFields) body["signup_fields"] = *signupFields;
  const WorkerPath path = WorkerPaths::oauthToken(oauthProviderWireName(provider));
  // A provider without a valid path is handled like an error from the server, so the state does
  // not stay at Authenticating.
  if (path.isErr()) co_return handleLoginErr(path.error());
  const ApiResult answer = co_await client->postJson(path.value(), std::move(body));
  if (!mounted()) co_return false;
  if (answer.isErr()) co_return handleLoginErr(answer.error());

  Json envelope = answer.value();
  // A sign-up answer that names no tenant gets one built from the submitted fields; otherwise
  // handleLoginOk could refuse it with "no_workspace" or take the active shop for the new one.
  // With only the slug "abc" given, the name becomes "abc" and the type "virarozi".
  if (mode == QStringLiteral("signup") && !findField(envelope, "virarozi") && signupFields) {
    if (const std::optional<QString> slug = readString(*signupFields, "slug")) {
      Json tenant = Json::object();
      tenant["slug"] = utf8FromQString(*slug);
      tenant["name"] = utf8FromQString(readString(*signupFields, "virarozi_name").value_or(*slug));
      tenant["business_type"] =
          utf8FromQString(readString(*signupFields, "business_type").value_or(QStringLiteral("virarozi")));
      envelope["virarozi"] = std::move(tenant);
    }
  }
  co_return co_await handleLoginOk(std::move(envelope), client);
}

QCoro::Task<bool> AuthNotifier::linkOAuth(OAuthProvider provider) {
  const auto alive = keepAlive();
  if (!std::holds_alternative<Authenticated>(state())) co_return false;
  // Uses the active workspace's client, not the pre-login one, because the link is made for the
  // operator who is signed in.
  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client) co_return false;
  std::optional<OAuthIdToken> identity;
  try {
    identity = co_await ref_.read(oauthServiceProvider)->signIn(provider);
  } catch (const OAuthException &) {
    // A failed browser flow and a cancelled one look the same to the caller; neither may disturb
    // the running session.
    co_return false;
  }
  if (!identity) co_return false;
  const WorkerPath path = WorkerPaths::oauthLink(oauthProviderWireName(provider));
  if (path.isErr()) co_return false;
  Json body = Json::object();
  body["id_token"] = utf8FromQString(identity->idToken);
  const ApiResult answer = co_await client->postJson(path.value(), std::move(body));
  // Success has to be stated: an answer without "linked", or with it false, counts as not linked.
  co_return answer.isOk() && readBool(answer.value(), "linked") == true;
}

QCoro::Task<bool> AuthNotifier::signUp(SignUpInput input) {
  const auto alive = keepAlive();
  const QString slug = trimText(input.slug);
  // This record and the active slug must be captured before the upsert and the switch below, which
  // overwrite both; they are what a rollback restores.
  const std::optional<Workspace> savedBefore = savedWorkspace(slug);
  WorkspacesNotifier &workspaces = ref_.container().notifier(workspacesProvider);
  const std::optional<QString> activeBefore = activeWorkspaceSlug(workspaces.active());
  const std::optional<QString> origin = originForSlug(slug, input.businessType);
  // Checked before anything is saved, so this exit needs no rollback.
  if (!origin) {
    setState(AuthErrorState{QStringLiteral("That URL is not valid."), QStringLiteral("validation_failed")});
    co_return false;
  }
  setState(Authenticating{});
  Workspace provisional{slug, *origin};
  provisional.name = input.shopName;
  provisional.email = input.email;
  // The workspace is saved and made active before the account exists, because apiClientProvider
  // gives a client only for an active workspace. From here on, an error answer has to be undone
  // through handleSignupErr.
  co_await workspaces.upsert(provisional);
  co_await workspaces.switchWorkspace(slug);
  if (!mounted()) co_return false;

  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client) {
    setState(AuthErrorState{QStringLiteral("No workspace selected."), QStringLiteral("no_workspace")});
    co_return false;
  }
  using auth_sign_in_detail::putIfNonEmpty;
  Json body = Json::object();
  body["email"] = utf8FromQString(input.email);
  body["password"] = utf8FromQString(input.password);
  body["virarozi_name"] = utf8FromQString(input.shopName);
  body["slug"] = utf8FromQString(slug);
  // The default type is left out of the request; another one is sent by its wire name.
  if (input.businessType != QStringLiteral("virarozi")) body["business_type"] = utf8FromQString(input.businessType);
  body["source"] = "app";
  body["client_platform"] = "windows";
  putIfNonEmpty(body, "phone", input.phone);
  putIfNonEmpty(body, "phone_verify_ticket", input.phoneVerifyTicket);
  putIfNonEmpty(body, "license_grade", input.licenseGrade);
  putIfNonEmpty(body, "bin", input.bin);
  putIfNonEmpty(body, "tin", input.tin);
  putIfNonEmpty(body, "turnstile_token", input.turnstileToken);
  ApiCallOptions options;
  options.receiveTimeout = std::chrono::seconds(28);
  // Sign-up creates an account, so it is not repeated automatically: if only the answer was lost,
  // a second request could be refused because of the account the first one made.
  options.retry = false;
  const ApiResult answer = co_await client->postJson(QStringLiteral("/api/signup"), std::move(body), std::move(options));
  if (!mounted()) co_return false;
  if (answer.isErr()) co_return co_await handleSignupErr(answer.error(), savedBefore, activeBefore, slug);
  // The account was made but there is no session yet. The workspace stays saved and active, so the
  // user can sign in to it after opening the link. The notice travels as an AuthErrorState, and
  // its code sets it apart from a failure.
  if (readBool(answer.value(), "verification_required") == true) {
    setState(AuthErrorState{QStringLiteral("Check your email for the verification link, then sign in."),
                            QStringLiteral("verify_email_sent")});
    co_return false;
  }
  // The new workspace is already active, so an envelope that names no shop can still be completed.
  co_return co_await handleLoginOk(answer.value(), client);
}

QCoro::Task<bool> AuthNotifier::signUpWithOAuth(OAuthSignUpInput input) {
  const auto alive = keepAlive();
  const QString slug = trimText(input.slug);
  const std::optional<Workspace> savedBefore = savedWorkspace(slug);
  WorkspacesNotifier &workspaces = ref_.container().notifier(workspacesProvider);
  const std::optional<QString> activeBefore = activeWorkspaceSlug(workspaces.active());
  const std::optional<QString> origin = originForSlug(slug, input.businessType);
  if (!origin) {
    setState(AuthErrorState{QStringLiteral("That URL is not valid."), QStringLiteral("validation_failed")});
    co_return false;
  }
  // The browser flow comes before the workspace is saved, unlike the request further down, so a
  // cancelled or failed flow leaves the saved list untouched.
  std::optional<OAuthIdToken> identity;
  try {
    identity = co_await ref_.read(oauthServiceProvider)->signIn(input.provider);
  } catch (const OAuthException &error) {
    if (mounted()) setState(AuthErrorState{error.message(), error.code()});
    co_return false;
  }
  if (!identity || !mounted()) co_return false;
  setState(Authenticating{});
  Workspace provisional{slug, *origin};
  provisional.name = input.shopName;
  // The form has no e-mail field; the address comes from the outside account and stays empty if
  // the provider gave none.
  provisional.email = identity->email.value_or(QString());
  co_await workspaces.upsert(provisional);
  co_await workspaces.switchWorkspace(slug);
  if (!mounted()) co_return false;

  const std::shared_ptr<ApiClient> client = ref_.read(apiClientProvider);
  if (!client) {
    // Rolled back directly and not through handleSignupErr: no request was sent, so there is no
    // server error to show and no new token to clear.
    co_await rollBackSignup(savedBefore, activeBefore, slug);
    if (mounted()) setState(AuthErrorState{QStringLiteral("No workspace selected."), QStringLiteral("no_workspace")});
    co_return false;
  }
  using auth_sign_in_detail::putIfNonEmpty;
  Json fields = Json::object();
  fields["virarozi_name"] = utf8FromQString(input.shopName);
  fields["slug"] = utf8FromQString(slug);
  putIfNonEmpty(fields, "phone", input.phone);
  putIfNonEmpty(fields, "phone_verify_ticket", input.phoneVerifyTicket);
  putIfNonEmpty(fields, "license_grade", input.licenseGrade);
  if (input.businessType != QStringLiteral("virarozi")) fields["business_type"] = utf8FromQString(input.businessType);
  Json body = Json::object();
  body["id_token"] = utf8FromQString(identity->idToken);
  // Names the shop being created, where signInWithOAuth sends the one that was active.
  body["virarozi"] = utf8FromQString(slug);
  body["mode"] = "signup";
  body["signup_fields"] = std::move(fields);
  const WorkerPath path = WorkerPaths::oauthToken(oauthProviderWireName(input.provider));
  // The provisional workspace is already active here, so even a path that could not be built must
  // go through the rollback.
  if (path.isErr()) co_return co_await handleSignupErr(path.error(), savedBefore, activeBefore, slug);
  const ApiResult answer = co_await client->postJson(path.value(), std::move(body));
  if (!mounted()) co_return false;
  if (answer.isErr()) co_return co_await handleSignupErr(answer.error(), savedBefore, activeBefore, slug);
  co_return co_await handleLoginOk(answer.value(), client);
}

}  // namespace tavro
