/*
 * Reduces the authentication state to a session state by testing its alternatives in turn, and
 * hands out an adapter that signs out through the authentication notifier. The session provider
 * watches authentication, so it is computed again when that changes. The adapter reads the
 * container when it is called and consults the navigation hold before it reaches the notifier.
 */
#include "tavrolinde_mobile/src/state/session.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/navigation_hold.h"

namespace tavro {

const Provider<SessionState> sessionProvider{
    QStringLiteral("sessionProvider"), [](Ref &ref) -> SessionState {
      const AuthState &state = ref.watch(authNotifierProvider);
      if (const auto *signedIn = std::get_if<Authenticated>(&state)) {
        const AuthUser &user = signedIn->user;
        return SessionSignedIn{SessionUser{user.id, user.email, user.name, operatorRoleFromWire(user.role)}};
      }
      if (std::holds_alternative<Authenticating>(state) || std::holds_alternative<Awaiting2FA>(state)) {
        return SessionLoading{};
      }
      // An error counts as signed out and carries its message; a state that no test above matches
      // ends signed out without a reason.
      if (const auto *error = std::get_if<AuthErrorState>(&state)) return SessionSignedOut{error->message};
      return SessionSignedOut{};
    }};

QCoro::Task<void> SessionAdapter::signOut() {
  // A page holding the shell (inspector mode) keeps its session: whoever stands at the screen cannot end it.
  if (const auto hold = container_->read(navigationHoldProvider); hold && hold->isHeld()) {
    // A refused call completes normally, so the awaiting caller gets no error from it.
    hold->refuse();
    co_return;
  }
  co_await container_->notifier(authNotifierProvider).signOut();
}

const Provider<std::shared_ptr<SessionAdapter>> sessionAdapterProvider{
    QStringLiteral("sessionAdapterProvider"),
    [](Ref &ref) { return std::make_shared<SessionAdapter>(ref.container()); }};

}  // namespace tavro
