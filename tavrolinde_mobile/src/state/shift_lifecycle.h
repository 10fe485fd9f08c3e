// The counter's view of the cash-drawer shift: the one open at the branch, opening it with a float and
// closing it with the counted cash. The shifts live on the server; when it cannot be reached the device opens
// (and closes the shift it opened itself) in the local shift store, whose queue the shift reconciler
// replays later.
//
// The device's record of a shift it opened goes away once the server has closed that shift: after a close
// here, after the server says it was closed already, and when the server reports no open shift for a record
// the server had accepted. So the till never shows, and the checkout gate never passes on, a shift the
// server closed. A shift whose open still waits in the queue is unknown to the server and is closed on the
// device.
#pragma once

#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The code of the error an open or close made on the device answers when the device could not keep it (a
// full disk); its message is the database's.
inline constexpr char kShiftNotStoredCode[] = "not_stored_on_device";

// What to tell for such an error, in English or Bengali; none for any other error.
std::optional<QString> shiftNotStoredText(const ShiftError &error, bool bn);

enum class ShiftLifecycleKind { loading, ready, closed, error };

struct ShiftLifecycleState {
  ShiftLifecycleKind kind = ShiftLifecycleKind::loading;
  std::optional<Shift> shift;                   // ready: the open shift, or none
  bool busy = false;                            // ready: an open or close is in flight
  std::optional<ShiftCloseResult> closeResult;  // closed
  std::optional<ShiftError> error;              // error

  static ShiftLifecycleState ready(std::optional<Shift> shift, bool busy = false) {
    return {ShiftLifecycleKind::ready, std::move(shift), busy, std::nullopt, std::nullopt};
  }
  bool operator==(const ShiftLifecycleState &) const = default;
};

// A shift the device opened, as the till shows it: the server's id once known, else the local id.
Shift shiftFromLocal(const LocalShift &local);

class ShiftLifecycleController : public StateNotifier<ShiftLifecycleState> {
 public:
  ShiftLifecycleController(std::shared_ptr<ShiftsClient> client, QString branchId, std::shared_ptr<LocalShiftStore> store,
                           QString workspaceId, QString userId);

  QCoro::Task<void> load();
  // None when the shift is open (on the server or on the device). What the server answers decides, also when
  // the controller is rebuilt while it waits.
  QCoro::Task<std::optional<ShiftError>> open(std::optional<qint64> openingFloatMinor);
  // None when the shift is closed (on the server or on the device). `intent` is the close's key, kept by the
  // caller across presses of the same close.
  QCoro::Task<std::optional<ShiftError>> close(qint64 countedCashMinor, QString shiftId,
                                               std::optional<QString> managerPinHash = std::nullopt,
                                               std::optional<QString> managerUserId = std::nullopt,
                                               std::optional<QString> reason = std::nullopt,
                                               std::optional<IntentKey> intent = std::nullopt);

 private:
  bool canQueueOffline() const;
  std::optional<LocalShift> localShift();
  void setBusy();
  // Sets the state unless the provider has rebuilt this controller meanwhile.
  void show(ShiftLifecycleState next);
  void restore(const ShiftLifecycleState &previous);
  std::optional<ShiftError> openOfflineOr(ShiftError error, std::optional<qint64> openingFloatMinor,
                                          const std::optional<ShiftLifecycleState> &previous);
  std::optional<ShiftError> closeOfflineOr(ShiftError error, qint64 countedCashMinor,
                                           const std::optional<QString> &managerPinHash,
                                           const std::optional<QString> &managerUserId,
                                           const std::optional<QString> &reason,
                                           const std::optional<ShiftLifecycleState> &previous);
  std::optional<ShiftError> closeOnDevice(const LocalShift &local, qint64 countedCashMinor,
                                          const std::optional<QString> &managerPinHash,
                                          const std::optional<QString> &managerUserId,
                                          const std::optional<QString> &reason);
  void forgetLocalOf(const QString &serverShiftId);

  std::shared_ptr<ShiftsClient> client_;
  QString branchId_;
  std::shared_ptr<LocalShiftStore> store_;
  QString workspaceId_;
  QString userId_;
};

// What the device shows when the server answered `server` for the branch: the server's shift, else the
// local record (dropped, and none shown, when the server no longer has the shift the record was accepted
// as), else none; a failed answer shows the local record.
std::optional<Shift> reconcileCurrentShift(const ShiftResult<std::optional<Shift>> &server, LocalShiftStore *store,
                                           const QString &branchId, const QString &workspaceId);

// The workspace slug of the active API client; empty without one. The workspace id of every local shift.
extern const Provider<QString> shiftWorkspaceSlugProvider;
// The till's branch id; empty without a branch context.
extern const Provider<QString> shiftBranchIdProvider;
// A new controller per client, branch, store, workspace and user; it starts loading at once.
extern const StateNotifierProvider<ShiftLifecycleController> shiftLifecycleControllerProvider;
// The open shift for the checkout gate; none without a client or branch.
extern const FutureProvider<std::optional<Shift>> currentShiftProvider;
// Whether sales need an open shift (the shop's setting).
extern const Provider<bool> shiftRequiredProvider;

}  // namespace tavro
