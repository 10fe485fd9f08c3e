#include "tavrolinde_mobile/src/sync/shift_reconciler.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QSet>

namespace tavro {

struct ShiftReconciler::State {
  std::shared_ptr<LocalShiftStore> store;
  std::shared_ptr<ShiftsClient> client;
  QString slug;
  OnFailed onFailed;
  OnReplayed onReplayed;
  bool running = false;
};

namespace shift_reconciler_detail {

using State = ShiftReconciler::State;

enum class OutcomeKind {
  reconciled,  // the server's state matches the row: delete it
  transient,   // the server is out of reach (or wants a new sign-in): stop for now
  permanent,   // the server refused: keep the row and go on
  held,        // the row cannot be sent as it stands: keep it, and hold back its branch
  waiting,     // the row must wait for rows of the outbox: keep it untouched, and hold back its branch
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::reconciled;
  QString reason;
  bool final = false;  // a refusal that no later replay can change: the row fails at once
};

Outcome reconciled() { return Outcome{OutcomeKind::reconciled, {}}; }

// How a refusal or a failure of the shifts client bears on a row.
Outcome classify(const ShiftError &error) {
  switch (error.kind()) {
    case ShiftErrorKind::rejected: {
      const QString code = error.code().value_or(QString());
      // An expired session heals with the next sign-in; replaying meanwhile would only burn attempts, and
      // the rows after it must keep waiting behind it.
      if (code == QLatin1String("unauthenticated")) return Outcome{OutcomeKind::transient, code};
      return Outcome{OutcomeKind::permanent, code.isEmpty() ? QStringLiteral("rejected") : code};
    }
    case ShiftErrorKind::closeDriftUnattested:
      return Outcome{OutcomeKind::permanent, QStringLiteral("cash_drift_unattested")};
    case ShiftErrorKind::alreadyClosed: return Outcome{OutcomeKind::permanent, QStringLiteral("shift_already_closed")};
    case ShiftErrorKind::alreadyOpen: return Outcome{OutcomeKind::permanent, QStringLiteral("shift_already_open")};
    case ShiftErrorKind::offline: return Outcome{OutcomeKind::transient, QStringLiteral("offline")};
    case ShiftErrorKind::noClient: break;
  }
  return Outcome{OutcomeKind::permanent, QStringLiteral("no_client")};
}

// The server's open shift of a branch: its id, none, or why it could not be learnt.
struct Resolved {
  std::optional<QString> id;
  std::optional<Outcome> failure;
};

QCoro::Task<Resolved> resolveCurrent(std::shared_ptr<State> state, QString branchId) {
  const ShiftResult<std::optional<Shift>> current = co_await state->client->current(branchId);
  if (current.isErr()) {
    Outcome failure = classify(current.error());
    if (current.error().kind() == ShiftErrorKind::noClient) failure.reason = QStringLiteral("resolve_failed");
    co_return Resolved{std::nullopt, failure};
  }
  if (!current.value() || current.value()->id.isEmpty()) co_return Resolved{};
  co_return Resolved{current.value()->id, std::nullopt};
}

QCoro::Task<Outcome> replayOpen(std::shared_ptr<State> state, ShiftOp op) {
  LocalShiftStore &store = *state->store;
  const ShiftResult<Shift> opened = co_await state->client->open(op.branchId, op.openingFloatMinor, op.createdAt);
  if (opened.isOk()) {
    if (!opened.value().id.isEmpty()) {
      store.rememberServerShiftId(op.branchId, op.localId, opened.value().id, state->slug);
    }
    co_return reconciled();
  }
  if (opened.error().kind() != ShiftErrorKind::alreadyOpen) co_return classify(opened.error());

  // Already open: most often this very open reached the server before and its answer was lost. The shift
  // the server has open is adopted unless it is known to be another local shift of this device, whose
  // close is still to come: then this open was never accepted, and its close must not reach that shift.
  const Resolved resolved = co_await resolveCurrent(state, op.branchId);
  if (resolved.failure && resolved.failure->kind == OutcomeKind::transient) co_return *resolved.failure;
  if (resolved.id) {
    const std::optional<QString> owner = store.localIdForServerShift(*resolved.id, state->slug);
    if (owner && *owner != op.localId) co_return Outcome{OutcomeKind::permanent, QStringLiteral("shift_already_open")};
    store.rememberServerShiftId(op.branchId, op.localId, *resolved.id, state->slug);
  }
  co_return reconciled();
}

QCoro::Task<Outcome> replayClose(std::shared_ptr<State> state, ShiftOp op) {
  LocalShiftStore &store = *state->store;
  // Sending 0 for a count nobody entered would close the drawer as empty and book the whole float as short.
  if (!op.closingCountedMinor) co_return Outcome{OutcomeKind::held, QStringLiteral("closing_counted_missing")};

  // The id of the shift this row closes: the one its own open was given, never merely the branch's.
  std::optional<QString> shiftId = store.serverShiftIdFor(op.localId, state->slug);
  if (!shiftId) {
    const std::optional<LocalShift> local = store.currentLocal(op.branchId, state->slug);
    if (local && local->localId == op.localId && local->serverShiftId && !local->serverShiftId->isEmpty()) {
      shiftId = local->serverShiftId;
    }
  }
  if (!shiftId) {
    // A shift opened on the server and closed on the device: the branch's open shift is the one, unless it
    // is known to belong to another local shift.
    const Resolved resolved = co_await resolveCurrent(state, op.branchId);
    if (resolved.failure) co_return *resolved.failure;
    if (!resolved.id) {
      store.forgetServerShiftId(op.localId, state->slug);
      co_return reconciled();  // nothing left to close
    }
    const std::optional<QString> owner = store.localIdForServerShift(*resolved.id, state->slug);
    if (owner && *owner != op.localId) co_return Outcome{OutcomeKind::permanent, QStringLiteral("shift_mismatch")};
    shiftId = resolved.id;
  }

  // The server reckons the drawer at the close from what it has booked to the shift: a sale, a drop, a cash
  // refund or a void still in the outbox would be left out, and a close counted with it would be refused as a
  // drift (or booked short). The close goes once the outbox has sent them.
  if (store.hasUnsentDrawerRows(op.localId, *shiftId, op.createdAt, state->slug)) {
    co_return Outcome{OutcomeKind::waiting, QStringLiteral("drawer_rows_unsent")};
  }

  // The queued row is one intent: every replay of it goes under the same key.
  const ShiftResult<ShiftCloseResult> closed = co_await state->client->close(
      *shiftId, *op.closingCountedMinor, op.managerPinHash, op.managerUserId, op.reason,
      IntentKey::of(QStringLiteral("shift-close-") + op.localId + QLatin1Char('-') + QString::number(op.id)));
  if (closed.isOk() || closed.error().kind() == ShiftErrorKind::alreadyClosed) {
    store.forgetServerShiftId(op.localId, state->slug);
    co_return reconciled();
  }
  co_return classify(closed.error());
}

QCoro::Task<Outcome> replay(std::shared_ptr<State> state, ShiftOp op) {
  if (op.kind == ShiftOpKind::open) co_return co_await replayOpen(state, op);
  // The open of this shift failed: the server never had the shift, and the branch's open shift (another
  // till's, say) is not this close's to take.
  if (state->store->hasFailedOpen(op.localId, state->slug)) {
    co_return Outcome{OutcomeKind::permanent, QStringLiteral("open_refused"), true};
  }
  co_return co_await replayClose(state, op);
}

QCoro::Task<int> drain(std::shared_ptr<State> state) {
  std::optional<InFlightGuard> guard = InFlightGuard::tryAcquire(state->running);
  if (!guard) co_return 0;
  if (!state->client || !state->store || state->slug.isEmpty()) co_return 0;
  try {
    LocalShiftStore &store = *state->store;
    int count = 0;
    int replayed = 0;
    QSet<QString> heldBranches;
    // Rows that wait behind a held row of their branch take no room: the drain reads on past them until it
    // has replayed a window's worth of rows or none is left.
    qint64 afterId = 0;
    while (replayed < LocalShiftStore::kPendingLimit) {
      const QList<ShiftOp> ops = store.pending(state->slug, afterId);
      if (ops.isEmpty()) break;
      for (const ShiftOp &op : ops) {
        if (replayed >= LocalShiftStore::kPendingLimit) break;
        afterId = op.id;
        // What follows a row that could not be replayed assumes that row took effect.
        if (heldBranches.contains(op.branchId)) continue;
        ++replayed;
        const Outcome outcome = co_await replay(state, op);
        switch (outcome.kind) {
          case OutcomeKind::reconciled:
            store.removeOp(op.id);
            ++count;
            break;
          case OutcomeKind::waiting:
            // Not an attempt: nothing was sent. The branch's later rows assume this one took effect.
            heldBranches.insert(op.branchId);
            break;
          case OutcomeKind::transient:
            store.markRetry(op.id, outcome.reason);
            if (count > 0 && state->onReplayed) state->onReplayed();
            co_return count;
          case OutcomeKind::permanent:
          case OutcomeKind::held: {
            const QString prefix =
                outcome.kind == OutcomeKind::held ? QStringLiteral("held:") : QStringLiteral("permanent:");
            if (!store.markRefused(op.id, prefix + outcome.reason, outcome.final)) {
              heldBranches.insert(op.branchId);
              break;
            }
            // Given up: the row stays, failed, for the user. A close given up leaves its shift open on the
            // server with nobody left to close it, so that shift is no longer kept as this device's: the
            // branch's next open takes it over and its close closes it with the drawer as then counted.
            if (op.kind == ShiftOpKind::close) store.forgetServerShiftId(op.localId, state->slug);
            if (state->onFailed) {
              const QString kind = op.kind == ShiftOpKind::close ? QStringLiteral("shift.close")
                                                                 : QStringLiteral("shift.open");
              state->onFailed(RejectedRecord{kind, outcome.reason, std::nullopt});
            }
            break;
          }
        }
      }
    }
    if (count > 0 && state->onReplayed) state->onReplayed();
    co_return count;
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("sync.shift_reconcile"));
  }
  co_return 0;
}

}  // namespace shift_reconciler_detail

ShiftReconciler::ShiftReconciler(std::shared_ptr<LocalShiftStore> store, std::shared_ptr<ShiftsClient> client,
                                 QString workspaceSlug, OnFailed onFailed, OnReplayed onReplayed)
    : state_(std::make_shared<State>()) {
  state_->store = std::move(store);
  state_->client = std::move(client);
  state_->slug = std::move(workspaceSlug);
  state_->onFailed = std::move(onFailed);
  state_->onReplayed = std::move(onReplayed);
}

ShiftReconciler::~ShiftReconciler() = default;

QCoro::Task<int> ShiftReconciler::drainOnce() { return shift_reconciler_detail::drain(state_); }

bool ShiftReconciler::isRunning() const { return state_->running; }

const Provider<std::shared_ptr<ShiftReconciler>> shiftReconcilerProvider{
    QStringLiteral("shiftReconcilerProvider"), [](Ref &ref) -> std::shared_ptr<ShiftReconciler> {
      std::shared_ptr<LocalShiftStore> store;
      try {
        store = ref.watch(localShiftStoreProvider);
      } catch (const ProviderException &) {
        // The database is not open (yet): no store, and this provider is rebuilt once it is.
      } catch (const StateError &) {
      }
      std::shared_ptr<ShiftsClient> client = ref.watch(shiftsClientProvider);
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // A row given up is told like a refused outbox row: the counter's rejection banner names it, and the
      // failed count of the sync health state takes it in.
      const std::shared_ptr<RejectedEventsController> events = ref.watch(rejectedEventsControllerProvider);
      const ProviderContainerHandle owner = ref.container().handle();
      auto onFailed = [events, owner](const RejectedRecord &record) {
        events->add(record);
        if (ProviderContainer *container = owner.get()) {
          container->update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
        }
      };
      // Sales and drops of a shift opened on the device wait in the outbox for its open: drain them once it went.
      auto onReplayed = [owner] {
        ProviderContainer *container = owner.get();
        if (!container) return;
        try {
          if (const std::shared_ptr<OutboxSync> sync = container->read(outboxSyncProvider)) sync->scheduleDrain(0);
        } catch (const std::exception &) {
          // No outbox (no database yet): nothing waits.
        }
      };
      return std::make_shared<ShiftReconciler>(std::move(store), std::move(client), api ? api->slug() : QString(),
                                               std::move(onFailed), std::move(onReplayed));
    }};

}  // namespace tavro
