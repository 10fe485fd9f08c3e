/*
 * Opens, closes and loads a shift against the server, and falls back to the local store when there
 * is no client or the server answers offline. An open or close takes a snapshot of the state,
 * marks it busy, awaits the client, then shows the outcome or restores the snapshot. Loading and
 * the provider for the checkout gate send the server's answer through the same reconciliation. The
 * controller's inputs are watched by its provider, which builds a new one when they change, so the
 * coroutines keep the old one alive and test whether it is still mounted before they set state
 * after an await.
 */
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

Shift shiftFromLocal(const LocalShift &local) {
  Shift shift;
  // A record with local id L1 is shown as L1 until it has a server id, say S9, and as S9 from then
  // on. A page that still holds L1 is served by the lookup in close().
  shift.id = local.serverShiftId.value_or(local.localId);
  shift.branchId = local.branchId;
  shift.openedAt = local.openedAt;
  shift.openingFloatMinor = local.openingFloatMinor;
  shift.status = QStringLiteral("open");
  return shift;
}

std::optional<Shift> reconcileCurrentShift(const ShiftResult<std::optional<Shift>> &server, LocalShiftStore *store,
                                           const QString &branchId, const QString &workspaceId) {
  // The server's shift wins over a local record, which is neither read nor changed here.
  if (server.isOk() && server.value()) return server.value();
  // Both a failed answer and an answer of "no shift" get this far. Without a store, branch or
  // workspace no record can be looked up, and load() then turns a failed answer into its error
  // state.
  if (!store || branchId.isEmpty() || workspaceId.isEmpty()) return std::nullopt;
  const std::optional<LocalShift> local = store->currentLocal(branchId, workspaceId);
  if (!local) return std::nullopt;
  // Both conditions are needed. A failed answer says nothing about the shift, so the record stays.
  // A record without a server id still waits in the queue, so the server's "none" does not speak
  // of it and it stays too.
  if (server.isOk() && local->serverShiftId) {
    // The server accepted this shift and has no open shift now: it was closed there.
    store->discardLocal(branchId, workspaceId);
    // The local id comes from the copy read above, which outlives the discarded record.
    store->forgetServerShiftId(local->localId, workspaceId);
    return std::nullopt;
  }
  return shiftFromLocal(*local);
}

ShiftLifecycleController::ShiftLifecycleController(std::shared_ptr<ShiftsClient> client, QString branchId,
                                                   std::shared_ptr<LocalShiftStore> store, QString workspaceId,
                                                   QString userId)
    : StateNotifier(ShiftLifecycleState{}),
      client_(std::move(client)),
      branchId_(std::move(branchId)),
      store_(std::move(store)),
      workspaceId_(std::move(workspaceId)),
      userId_(std::move(userId)) {}

// Branch and workspace together select a local record, so with either one empty the store is
// treated as absent. The user id plays no part in this test.
bool ShiftLifecycleController::canQueueOffline() const {
  return store_ && !workspaceId_.isEmpty() && !branchId_.isEmpty();
}

std::optional<LocalShift> ShiftLifecycleController::localShift() {
  if (!canQueueOffline()) return std::nullopt;
  return store_->currentLocal(branchId_, workspaceId_);
}

void ShiftLifecycleController::setBusy() {
  // The busy flag has a meaning only in the ready state; from loading, closed or error the
  // operation runs without a visible change until its outcome is shown.
  if (state().kind != ShiftLifecycleKind::ready) return;
  ShiftLifecycleState next = state();
  next.busy = true;
  setState(std::move(next));
}

void ShiftLifecycleController::show(ShiftLifecycleState next) {
  if (mounted()) setState(std::move(next));
}

void ShiftLifecycleController::restore(const ShiftLifecycleState &previous) {
  ShiftLifecycleState next = previous;
  // A snapshot taken while another open or close was in flight already has the flag set. Put back
  // unchanged, it could leave the panel busy with no operation left to clear it.
  if (next.kind == ShiftLifecycleKind::ready) next.busy = false;
  show(std::move(next));
}

void ShiftLifecycleController::forgetLocalOf(const QString &serverShiftId) {
  const std::optional<LocalShift> local = localShift();
  // A record without a server id is unequal to every id given here, so a shift whose open is still
  // queued survives the close of another one.
  if (!local || local->serverShiftId != std::optional<QString>(serverShiftId)) return;
  store_->discardLocal(branchId_, workspaceId_);
  store_->forgetServerShiftId(local->localId, workspaceId_);
}

QCoro::Task<void> ShiftLifecycleController::load() {
  // Holds the controller through the await, after which its members are still read even if the
  // provider has let go of it.
  const auto alive = keepAlive();
  if (!client_) {
    setState({ShiftLifecycleKind::error, std::nullopt, false, std::nullopt, ShiftError::noClient()});
    co_return;
  }
  // A missing branch is no error: the state becomes ready with no shift, and the server is not
  // asked.
  if (branchId_.isEmpty()) {
    setState(ShiftLifecycleState::ready(std::nullopt));
    co_return;
  }
  // The default state is loading, so a repeated load takes the shown shift away until the answer
  // is there.
  setState(ShiftLifecycleState{});
  const ShiftResult<std::optional<Shift>> server = co_await client_->current(branchId_);
  // Tested before the reconciliation because that can delete the local record; a controller
  // already replaced leaves both the store and the state alone.
  if (!mounted()) co_return;
  const std::optional<Shift> shown =
      reconcileCurrentShift(server, canQueueOffline() ? store_.get() : nullptr, branchId_, workspaceId_);
  // The error is shown only when no local record can stand in for the answer: offline with record
  // L1 gives ready with L1, offline without a record gives the error state.
  if (server.isErr() && !shown) {
    setState({ShiftLifecycleKind::error, std::nullopt, false, std::nullopt, server.error()});
    co_return;
  }
  setState(ShiftLifecycleState::ready(shown));
}

QCoro::Task<std::optional<ShiftError>> ShiftLifecycleController::open(std::optional<qint64> openingFloatMinor) {
  const auto alive = keepAlive();
  // No snapshot is passed because the state has not been touched yet, so there is nothing to put
  // back.
  if (!client_) co_return openOfflineOr(ShiftError::noClient(), openingFloatMinor, std::nullopt);
  // Taken before setBusy(), so that a failure brings back the state as it was before the press.
  const ShiftLifecycleState previous = state();
  setBusy();
  std::optional<ShiftResult<Shift>> answered;
  try {
    answered = co_await client_->open(branchId_, openingFloatMinor);
  } catch (...) {
    // An answer that cannot be read changes nothing: the panel comes back usable and the caller reports it.
    restore(previous);
    throw;
  }
  const ShiftResult<Shift> &opened = *answered;
  // From here the answer decides, even when this controller was rebuilt meanwhile (its caller still waits
  // for it): only the state of a rebuilt one is left alone.
  if (opened.isOk()) {
    show(ShiftLifecycleState::ready(opened.value()));
    co_return std::nullopt;
  }
  const ShiftError &error = opened.error();
  // The branch has an open shift already, so the caller gets no error and load() fetches that
  // shift, replacing the busy state. If the load itself fails, only the state tells. An unmounted
  // controller skips this, as the provider starts a load on each one it creates.
  if (error.kind() == ShiftErrorKind::alreadyOpen) {
    if (mounted()) co_await load();
    co_return std::nullopt;
  }
  if (error.kind() == ShiftErrorKind::offline) co_return openOfflineOr(error, openingFloatMinor, previous);
  restore(previous);
  co_return error;
}

std::optional<ShiftError> ShiftLifecycleController::openOfflineOr(ShiftError error,
                                                                  std::optional<qint64> openingFloatMinor,
                                                                  const std::optional<ShiftLifecycleState> &previous) {
  if (canQueueOffline()) {
    // An existing record is reused, so a second open while offline makes no duplicate. Its own
    // float stands: with 5000 recorded, an open with 8000 still shows 5000.
    std::optional<LocalShift> local = localShift();
    if (!local) {
      try {
        local = store_->openLocal(branchId_, userId_, openingFloatMinor, workspaceId_);
      } catch (const std::exception &failure) {
        // The device could not keep it (a full disk): nothing was opened, the panel comes back as it was.
        if (previous) restore(*previous);
        return ShiftError::rejected(QString::fromUtf8(failure.what()), QString::fromLatin1(kShiftNotStoredCode));
      }
    }
    // ready() leaves busy at false, so this also ends the busy state set by open().
    show(ShiftLifecycleState::ready(shiftFromLocal(*local)));
    return std::nullopt;
  }
  // With nowhere to queue the open, the caller gets the original error, either the missing client
  // or the offline answer.
  if (previous) restore(*previous);
  return error;
}

QCoro::Task<std::optional<ShiftError>> ShiftLifecycleController::close(qint64 countedCashMinor, QString shiftId,
                                                                       std::optional<QString> managerPinHash,
                                                                       std::optional<QString> managerUserId,
                                                                       std::optional<QString> reason,
                                                                       std::optional<IntentKey> intent) {
  const auto alive = keepAlive();
  if (!client_) {
    co_return closeOfflineOr(ShiftError::noClient(), countedCashMinor, managerPinHash, managerUserId, reason,
                             std::nullopt);
  }
  // The server never issued the id of a shift whose open is still queued: that close stays on the device.
  if (const std::optional<LocalShift> local = localShift(); local && !local->serverShiftId && local->localId == shiftId) {
    co_return closeOnDevice(*local, countedCashMinor, managerPinHash, managerUserId, reason);
  }
  // A page that showed the shift before its queued open was replayed still holds the local id: the close goes
  // to the shift the server made of it.
  if (canQueueOffline()) {
    // If the page holds L1 and the store maps it to S9, the close is sent for S9. The variable
    // itself is replaced because forgetLocalOf() later compares it with the record's server id,
    // which L1 would not match. An id without a mapping goes out unchanged.
    if (const std::optional<QString> server = store_->serverShiftIdFor(shiftId, workspaceId_)) shiftId = *server;
  }
  const ShiftLifecycleState previous = state();
  setBusy();
  std::optional<ShiftResult<ShiftCloseResult>> answered;
  try {
    // The manager's details and the reason are passed without being moved from, since an offline
    // answer needs them again for the close on the device.
    answered = co_await client_->close(shiftId, countedCashMinor, managerPinHash, managerUserId, reason, intent);
  } catch (...) {
    restore(previous);
    throw;
  }
  const ShiftResult<ShiftCloseResult> &closed = *answered;
  // As for an open: the answer decides whether or not this controller is still the provider's.
  if (closed.isOk()) {
    // Runs whether or not the controller is mounted, as it concerns the store and not the state. A
    // record left behind would be shown as an open shift the next time the server cannot be
    // reached.
    forgetLocalOf(shiftId);
    show({ShiftLifecycleKind::closed, std::nullopt, false, closed.value(), std::nullopt});
    co_return std::nullopt;
  }
  const ShiftError &error = closed.error();
  // Closed already is what the caller wanted, so it gets no error. The record has to go before
  // load(), which would otherwise show it again as open if its own request failed.
  if (error.kind() == ShiftErrorKind::alreadyClosed) {
    forgetLocalOf(shiftId);
    if (mounted()) co_await load();
    co_return std::nullopt;
  }
  if (error.kind() == ShiftErrorKind::offline) {
    co_return closeOfflineOr(error, countedCashMinor, managerPinHash, managerUserId, reason, previous);
  }
  restore(previous);
  co_return error;
}

std::optional<ShiftError> ShiftLifecycleController::closeOfflineOr(ShiftError error, qint64 countedCashMinor,
                                                                   const std::optional<QString> &managerPinHash,
                                                                   const std::optional<QString> &managerUserId,
                                                                   const std::optional<QString> &reason,
                                                                   const std::optional<ShiftLifecycleState> &previous) {
  const std::optional<LocalShift> local = localShift();
  // Without a local record there is nothing on the device to close, so the shift stays shown as
  // before and the caller gets the error.
  if (!local) {
    if (previous) restore(*previous);
    return error;
  }
  std::optional<ShiftError> stored = closeOnDevice(*local, countedCashMinor, managerPinHash, managerUserId, reason);
  // A value here is the storage error. On success closeOnDevice() has already shown the closed
  // state, and restoring the snapshot would cover it with the open shift.
  if (stored && previous) restore(*previous);
  return stored;
}

std::optional<ShiftError> ShiftLifecycleController::closeOnDevice(const LocalShift &local, qint64 countedCashMinor,
                                                                  const std::optional<QString> &managerPinHash,
                                                                  const std::optional<QString> &managerUserId,
                                                                  const std::optional<QString> &reason) {
  try {
    // The store is written before any state is shown, so the close is kept even when the
    // controller is no longer mounted and show() does nothing.
    store_->closeLocal(branchId_, countedCashMinor, local.localId, managerPinHash, managerUserId, reason, workspaceId_);
  } catch (const std::exception &failure) {
    // Not kept on the device: the shift stays open as it was.
    return ShiftError::rejected(QString::fromUtf8(failure.what()), QString::fromLatin1(kShiftNotStoredCode));
  }
  // There is no server answer to show, so the result carries just the two amounts known here, the
  // recorded float and the counted cash.
  ShiftCloseResult result;
  result.openingFloatMinor = local.openingFloatMinor;
  result.countedCashMinor = countedCashMinor;
  show({ShiftLifecycleKind::closed, std::nullopt, false, result, std::nullopt});
  return std::nullopt;
}

namespace shift_lifecycle_detail {

// The store once the database is open; none before (the provider is rebuilt when it opens).
std::shared_ptr<LocalShiftStore> guardedShiftStore(Ref &ref) {
  try {
    // Only the two exception types caught below mean "no store"; another one passes on to the
    // calling provider. With a null store canQueueOffline() is false and the controller works with
    // the server alone.
    return ref.watch(localShiftStoreProvider);
  } catch (const ProviderException &) {
  } catch (const StateError &) {
  }
  return nullptr;
}

}  // namespace shift_lifecycle_detail

const Provider<QString> shiftWorkspaceSlugProvider{QStringLiteral("shiftWorkspaceSlugProvider"), [](Ref &ref) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  // An empty slug makes canQueueOffline() false, which turns off every local fallback of the
  // controller.
  return api ? api->slug() : QString();
}};

const Provider<QString> shiftBranchIdProvider{QStringLiteral("shiftBranchIdProvider"), [](Ref &ref) {
  const std::optional<BranchContext> branch = ref.watch(branchContextProvider);
  return branch ? branch->branchId : QString();
}};

const StateNotifierProvider<ShiftLifecycleController> shiftLifecycleControllerProvider{
    QStringLiteral("shiftLifecycleControllerProvider"),
    [](Ref &ref) {
      // Each input is watched, so a new client, branch, store, workspace or user replaces the
      // controller, even while an open or close is waiting for its answer.
      std::shared_ptr<ShiftsClient> client = ref.watch(shiftsClientProvider);
      QString branchId = ref.watch(shiftBranchIdProvider);
      std::shared_ptr<LocalShiftStore> store = shift_lifecycle_detail::guardedShiftStore(ref);
      QString workspaceId = ref.watch(shiftWorkspaceSlugProvider);
      const std::optional<AuthUser> user = ref.watch(currentUserProvider);
      auto controller = std::make_shared<ShiftLifecycleController>(std::move(client), std::move(branchId), std::move(store),
                                                                   std::move(workspaceId), user ? user->id : QString());
      // Not awaited, because the provider has to return the controller at once; load() keeps it
      // alive and reports through its state.
      fireAndForget(controller->load(), QStringLiteral("shift.load"));
      return controller;
    },
    Lifetime::autoDispose};

const FutureProvider<std::optional<Shift>> currentShiftProvider{
    QStringLiteral("currentShiftProvider"),
    [](Ref ref) -> QCoro::Task<std::optional<Shift>> {
      std::shared_ptr<ShiftsClient> client = ref.watch(shiftsClientProvider);
      const QString branchId = ref.watch(shiftBranchIdProvider);
      if (!client || branchId.isEmpty()) co_return std::nullopt;
      const ShiftResult<std::optional<Shift>> server = co_await client->current(branchId);
      // Has to come before the reads below, which use the ref again after the await.
      if (!ref.mounted()) co_return std::nullopt;
      const QString workspaceId = ref.read(shiftWorkspaceSlugProvider);
      std::shared_ptr<LocalShiftStore> store;
      // A store that cannot be read leaves the pointer null, and the server's answer then decides
      // alone.
      try {
        store = ref.read(localShiftStoreProvider);
      } catch (const std::exception &) {
      }
      // Unlike load(), this does not pass a server error on: a failed answer without a local
      // record gives none, the same as no open shift.
      co_return reconcileCurrentShift(server, store.get(), branchId, workspaceId);
    },
    Lifetime::autoDispose};

const Provider<bool> shiftRequiredProvider{QStringLiteral("shiftRequiredProvider"),
                                           [](Ref &ref) { return ref.watch(requireShiftStoreProvider); }};

std::optional<QString> shiftNotStoredText(const ShiftError &error, bool bn) {
  // Both the kind and the code have to match, so a rejection with another code gives no text and
  // its wording is left to the caller.
  if (error.kind() != ShiftErrorKind::rejected || error.code() != std::optional<QString>(QString::fromLatin1(kShiftNotStoredCode))) {
    return std::nullopt;
  }
  return (bn ? QStringLiteral("সংরক্ষণ হয়নি — এই ডিভাইসে শিফটের পরিবর্তন রাখা যায়নি (%1)। শিফট আগের মতোই আছে; আবার চেষ্টা করুন।")
             : QStringLiteral("Not saved — this device could not store the shift change (%1). The shift is as it was; try again."))
      .arg(error.message());
}

}  // namespace tavro
