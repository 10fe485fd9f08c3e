// The reduced sign-in view for screens that only need to know whether someone is signed in, who, and with
// which role; signing out from them goes through SessionAdapter.
#pragma once

#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

struct SessionUser {
  QString id;
  QString email;
  QString name;
  OperatorRole role = OperatorRole::unknown;

  bool operator==(const SessionUser &) const = default;
};

// A sign-in is in flight or a one-time code is awaited.
struct SessionLoading {
  bool operator==(const SessionLoading &) const = default;
};
struct SessionSignedIn {
  SessionUser user;
  bool operator==(const SessionSignedIn &) const = default;
};
// `reason`: the message of the error that ended or refused the session; none after a plain sign-out.
struct SessionSignedOut {
  std::optional<QString> reason;
  bool operator==(const SessionSignedOut &) const = default;
};

using SessionState = std::variant<SessionLoading, SessionSignedIn, SessionSignedOut>;

// Follows every change of the sign-in state. An offline session is signed in like any other.
extern const Provider<SessionState> sessionProvider;

class SessionAdapter {
 public:
  explicit SessionAdapter(ProviderContainer &container) : container_(&container) {}
  // The full sign-out; ends when it has. Refused while a page holds the shell (NavigationHold).
  QCoro::Task<void> signOut();

 private:
  ProviderContainer *container_;
};

extern const Provider<std::shared_ptr<SessionAdapter>> sessionAdapterProvider;

}  // namespace tavro
