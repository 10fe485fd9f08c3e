// The operator's signed-in sessions as the security page shows them: the list of the last load, and the
// two sign-out actions. The state outlives the page, so a later visit shows the previous list while it
// reloads.
#pragma once

#include "tavrolinde_mobile/src/net/sessions_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct ActiveSessionsState {
  bool loading = false;
  bool loadedOnce = false;
  QList<OperatorSession> sessions;       // of the last successful load, minus those signed out since
  std::optional<QString> error;          // of the last failed load, or "No active workspace"
  std::optional<qint64> revokingIat;     // the session being signed out
  bool revokingOthers = false;

  bool operator==(const ActiveSessionsState &) const = default;
};

class ActiveSessionsController final : public StateNotifier<ActiveSessionsState> {
 public:
  explicit ActiveSessionsController(Ref ref) : StateNotifier(ActiveSessionsState{}), ref_(std::move(ref)) {}

  // Does nothing while a load runs. A failure keeps the listed sessions.
  QCoro::Task<void> load();
  // None when a sign-out runs already or there is no workspace; else the client's answer. A success for
  // another device's session drops every listed session of that issue time.
  QCoro::Task<std::optional<SessionsResult<SessionRevokeOutcome>>> revoke(qint64 iat);
  // None in the same cases; a success reloads the list.
  QCoro::Task<std::optional<SessionsResult<qint64>>> revokeOthers();

 private:
  bool signingOut() const { return state().revokingIat.has_value() || state().revokingOthers; }
  Ref ref_;
};

// Never disposed.
extern const StateNotifierProvider<ActiveSessionsController> activeSessionsControllerProvider;

}  // namespace tavro
