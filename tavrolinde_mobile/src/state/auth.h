// The sign-in state and the signed-in operator.
//
// One AuthNotifier holds the AuthState; every screen reads the operator through currentUserProvider and
// tests permissions through canProvider / canSeeProvider, which follow every change of the state (sign-in,
// permission refresh, PIN changes, sign-out). The flows that move between states (sign-in, sign-up, single
// sign-on, restore, expiry, sign-out) publish through setAuthState.
#pragma once

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/unauthorized_signal.h"
#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

class ApiClient;

// Nobody is signed in. The initial state.
struct Unauthenticated {
  bool operator==(const Unauthenticated &) const = default;
};
// A sign-in, sign-up or single sign-on request is in flight.
struct Authenticating {
  bool operator==(const Authenticating &) const = default;
};
// The server asked for a one-time code.
struct Awaiting2FA {
  bool operator==(const Awaiting2FA &) const = default;
};
// Signed in to `workspace` as `user`. `offline`: restored from the stored token without the server's answer.
struct Authenticated {
  Workspace workspace;
  AuthUser user;
  bool offline = false;

  // Compares every field of the workspace record, not only its identity: the same shop with another
  // vertical or name is another state for the screens that show it.
  bool operator==(const Authenticated &other) const;
};
// The last attempt failed or the session ended: the text to show, the machine reason and the wait the
// server asked for before the next attempt.
struct AuthErrorState {
  QString message;
  std::optional<QString> code{};
  std::optional<qint64> retryAfterSeconds{};

  bool operator==(const AuthErrorState &) const = default;
};

using AuthState = std::variant<Unauthenticated, Authenticating, Awaiting2FA, Authenticated, AuthErrorState>;

// The user of an Authenticated state; none for every other state.
std::optional<AuthUser> authenticatedUser(const AuthState &state);

// The named arguments of a password sign-up. Optional texts that are missing or empty are not sent.
struct SignUpInput {
  std::optional<QString> bin;
  QString businessType = QStringLiteral("virarozi");  // wire name
  QString email;
  std::optional<QString> licenseGrade;
  QString password;
  QString shopName;
  std::optional<QString> phone;
  QString phoneVerifyTicket;
  QString slug;
  std::optional<QString> tin;
  std::optional<QString> turnstileToken;
};

// The named arguments of a sign-up through an outside account.
struct OAuthSignUpInput {
  QString businessType = QStringLiteral("virarozi");
  std::optional<QString> licenseGrade;
  QString shopName;
  std::optional<QString> phone;
  QString phoneVerifyTicket;
  OAuthProvider provider = OAuthProvider::google;
  QString slug;
};

class AuthNotifier : public StateNotifier<AuthState> {
 public:
  // Starts Unauthenticated; everything else is reached through `ref`. The provider connects the session
  // expiry signal (onUnauthorizedSignal).
  explicit AuthNotifier(Ref ref);

  // --- Sign-in, sign-up and single sign-on ------------------------------------------------------------------
  // Each returns true exactly when the state is Authenticated at the end. Server and network failures never
  // throw: they publish an AuthErrorState (or Awaiting2FA) and return false.
  QCoro::Task<bool> signIn(QString email, QString password, std::optional<QString> totp = std::nullopt,
                           std::optional<QString> turnstileToken = std::nullopt);
  // A session obtained elsewhere (the magic-link consume call) for the saved workspace the user confirmed:
  // the envelope of its answer. An envelope naming another workspace is refused ("workspace_mismatch") before
  // anything is stored; one naming none belongs to the confirmed workspace.
  QCoro::Task<bool> adoptSessionEnvelope(Json envelope, QString confirmedSlug);
  // A cancelled browser flow returns false and changes nothing.
  QCoro::Task<bool> signInWithOAuth(OAuthProvider provider, QString mode = QStringLiteral("login"),
                                    std::optional<Json> signupFields = std::nullopt);
  // Links an outside account to the signed-in operator; never changes the state.
  QCoro::Task<bool> linkOAuth(OAuthProvider provider);
  // A failed sign-up puts the saved workspaces and the active one back as they were.
  QCoro::Task<bool> signUp(SignUpInput input);
  QCoro::Task<bool> signUpWithOAuth(OAuthSignUpInput input);

  // --- Restore, expiry and sign-out ---------------------------------------------------------------------------
  // Restores the session of the active workspace from its stored token: online through "/api/auth/me", or
  // offline from the token's claims when the server cannot be reached. Never publishes Authenticating.
  QCoro::Task<void> hydrate(bool clearJwtOnFailure = true);
  // Revokes the session on the server without waiting and purges the workspace's tokens, catalog mirror,
  // permission cache and stored branch context. Every step runs; ends Unauthenticated, then rethrows the
  // first failure of a step that must not fail.
  QCoro::Task<void> signOut();
  // A refusal the API client could not heal: ends the active workspace's session.
  void onUnauthorizedSignal(const std::optional<UnauthorizedSignal> &signal);

  // For the sign-in, restore and sign-out flows.
  void setAuthState(AuthState next);

  // After the operator set a manager PIN: the signed-in user now has one; the offline flag is kept.
  // Does nothing while nobody is signed in.
  void markPinSet();

  // Asks "/api/auth/me" with `client` and, when the answer still concerns the signed-in user of `slug`,
  // replaces their permissions and role name and caches them. Started without waiting at the end of every
  // online sign-in; never fails and changes nothing on any failure.
  QCoro::Task<void> refreshPermissionsFromAuthMe(std::shared_ptr<ApiClient> client, QString slug);

  // Reads the signed-in member's rights again ("/api/auth/me" with the active workspace's client) when what
  // she may do may have changed while she works: a request refused for her rights, the live channel telling
  // that she changed, the window back in front. One read at a time; nothing while nobody is signed in.
  void refreshRights();

  // The permission cache as the sign-in and restore flows use it: writes only a user with a list, and every
  // failure (the database not open included) is ignored; a read failure gives none.
  void cachePermissions(const QString &slug, const AuthUser &user);
  // The name the last online sign-in of this user gave, kept on the device.
  // Reads the staff who may approve an override with the new session's token and keeps them for offline use.
  void keepApproversForOffline();
  std::optional<QString> cachedName(const QString &slug, const QString &userId);
  std::optional<QStringList> cachedPermissions(const QString &slug, const QString &role, const QString &userId);

 private:
  // `confirmedSlug`: the session must be for this saved workspace, whatever the envelope's client.
  QCoro::Task<bool> handleLoginOk(Json envelope, std::shared_ptr<ApiClient> client,
                                  std::optional<QString> confirmedSlug = std::nullopt);
  bool handleLoginErr(const AuthApiError &error);
  QCoro::Task<bool> handleSignupErr(AuthApiError error, std::optional<Workspace> savedBefore,
                                    std::optional<QString> activeBefore, QString slug);
  QCoro::Task<void> rollBackSignup(std::optional<Workspace> savedBefore, std::optional<QString> activeBefore,
                                   QString slug);
  QCoro::Task<void> refreshBusinessTypeFromAuthMe(std::shared_ptr<ApiClient> client, QString slug);
  // Seats the user as the pharmacist on duty when their grade reads as one; otherwise leaves it.
  void seatPharmacist(const AuthUser &user);
  // The workspace origin a new slug gets; none for a slug that is not valid.
  std::optional<QString> originForSlug(const QString &slug, const QString &businessType);
  std::optional<Workspace> savedWorkspace(const QString &slug) const;

  // The branch binding and the branch restore (auth_branch_binding.cpp).
  QCoro::Task<void> bindBranchContext();
  void rehydrateBranchContext();

  Ref ref_;
  bool rightsRefreshRunning_ = false;
};

// Kept for the life of the container.
extern const StateNotifierProvider<AuthNotifier> authNotifierProvider;

extern const Provider<std::optional<AuthUser>> currentUserProvider;

// The current user's can(key); false while nobody is signed in.
extern const ProviderFamily<bool, QString> canProvider;
// The current user's canSee(key); false while nobody is signed in.
extern const ProviderFamily<bool, QString> canSeeProvider;

}  // namespace tavro
