// The sign-in state and the signed-in operator.
//
// One AuthNotifier holds the AuthState; every screen reads the operator through currentUserProvider and
// tests permissions through canProvider / canSeeProvider, which follow every change of the state (sign-in,
// permission refresh, PIN changes, sign-out). The flows that move between states (sign-in, sign-up, single
// sign-on, restore, expiry, sign-out) publish through setAuthState.
#pragma once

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
  std::optional<QString> code;
  std::optional<qint64> retryAfterSeconds;

  bool operator==(const AuthErrorState &) const = default;
};

using AuthState = std::variant<Unauthenticated, Authenticating, Awaiting2FA, Authenticated, AuthErrorState>;

// The user of an Authenticated state; none for every other state.
std::optional<AuthUser> authenticatedUser(const AuthState &state);

class AuthNotifier : public StateNotifier<AuthState> {
 public:
  // Starts Unauthenticated; everything else is reached through `ref`.
  explicit AuthNotifier(Ref ref);

  // For the sign-in, restore and sign-out flows.
  void setAuthState(AuthState next);

  // After the operator set a manager PIN: the signed-in user now has one; the offline flag is kept.
  // Does nothing while nobody is signed in.
  void markPinSet();

  // Asks "/api/auth/me" with `client` and, when the answer still concerns the signed-in user of `slug`,
  // replaces their permissions and role name and caches them. Started without waiting at the end of every
  // online sign-in; never fails and changes nothing on any failure.
  QCoro::Task<void> refreshPermissionsFromAuthMe(std::shared_ptr<ApiClient> client, QString slug);

  // The permission cache as the sign-in and restore flows use it: writes only a user with a list, and every
  // failure (the database not open included) is ignored; a read failure gives none.
  void cachePermissions(const QString &slug, const AuthUser &user);
  std::optional<QStringList> cachedPermissions(const QString &slug, const QString &role, const QString &userId);

 private:
  Ref ref_;
};

// Kept for the life of the container.
extern const StateNotifierProvider<AuthNotifier> authNotifierProvider;

extern const Provider<std::optional<AuthUser>> currentUserProvider;

// The current user's can(key); false while nobody is signed in.
extern const ProviderFamily<bool, QString> canProvider;
// The current user's canSee(key); false while nobody is signed in.
extern const ProviderFamily<bool, QString> canSeeProvider;

}  // namespace tavro
