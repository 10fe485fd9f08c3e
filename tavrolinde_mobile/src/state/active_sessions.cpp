/*
 * Loads the operator's sessions and signs them out, showing every step by publishing a changed
 * copy of one state. After an await the state is read afresh, so that what another action
 * published meanwhile is not overwritten. The two sign-outs share one guard and exclude each
 * other; a load is held back only by another load and may overlap a sign-out.
 */
#include "tavrolinde_mobile/src/state/active_sessions.h"

namespace tavro {

QCoro::Task<void> ActiveSessionsController::load() {
  if (state().loading) co_return;
  const auto alive = keepAlive();
  const std::shared_ptr<SessionsClient> client = ref_.read(sessionsClientProvider);
  ActiveSessionsState next = state();
  if (!client) {
    next.loading = false;
    next.loadedOnce = true;
    next.error = QStringLiteral("No active workspace");
    setState(std::move(next));
    co_return;
  }
  next.loading = true;
  next.error.reset();
  setState(std::move(next));
  const SessionsResult<QList<OperatorSession>> answer = co_await client->listSessions();
  // The notifier may have been disposed during the await; its state must not be touched then.
  if (!mounted()) co_return;
  next = state();
  next.loading = false;
  next.loadedOnce = true;
  if (answer.isOk()) {
    next.sessions = answer.value();
    next.error.reset();
  } else {
    next.error = answer.error().message;
  }
  setState(std::move(next));
}

QCoro::Task<std::optional<SessionsResult<SessionRevokeOutcome>>> ActiveSessionsController::revoke(qint64 iat) {
  if (signingOut()) co_return std::nullopt;
  const std::shared_ptr<SessionsClient> client = ref_.read(sessionsClientProvider);
  if (!client) co_return std::nullopt;
  const auto alive = keepAlive();
  ActiveSessionsState next = state();
  next.revokingIat = iat;
  setState(std::move(next));
  SessionsResult<SessionRevokeOutcome> answer = co_await client->revokeSession(iat);
  if (mounted()) {
    next = state();
    next.revokingIat.reset();
    // Signing out the current session leaves its row listed; the caller sees `current` in the
    // answer and decides what follows.
    if (answer.isOk() && !answer.value().current) {
      next.sessions.removeIf([iat](const OperatorSession &session) { return session.iat == iat; });
    }
    setState(std::move(next));
  }
  co_return answer;
}

QCoro::Task<std::optional<SessionsResult<qint64>>> ActiveSessionsController::revokeOthers() {
  if (signingOut()) co_return std::nullopt;
  const std::shared_ptr<SessionsClient> client = ref_.read(sessionsClientProvider);
  if (!client) co_return std::nullopt;
  const auto alive = keepAlive();
  ActiveSessionsState next = state();
  next.revokingOthers = true;
  setState(std::move(next));
  SessionsResult<qint64> answer = co_await client->revokeOtherSessions();
  if (mounted()) {
    next = state();
    next.revokingOthers = false;
    setState(std::move(next));
    // The flag is cleared first, so the buttons' guard does not stay closed for the length of the
    // reload.
    if (answer.isOk()) co_await load();
  }
  co_return answer;
}

const StateNotifierProvider<ActiveSessionsController> activeSessionsControllerProvider{
    QStringLiteral("activeSessionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<ActiveSessionsController>(ref); }};

}  // namespace tavro
