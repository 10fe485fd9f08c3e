// Replays the shift openings and closings queued on the device (`shift_ops`) against the server's shift
// routes, oldest first, and removes each row once the server's state matches it. Answers that say the state
// already matches (already open when opening, already closed or no open shift when closing) count as done,
// so a replay is safe to repeat.
//
// The rows of one branch form one story (open, close, open, ...), so a row that cannot be replayed holds
// back what follows it in its branch: a refused open keeps its close from closing some other shift, and a
// close without a counted amount stays on the device rather than reach the server as an empty drawer.
// A row refused three times turns "failed" and no longer holds its branch back; it stays in `shift_ops`
// for the user, counted among the failed rows of the sync health state. The close of a shift whose open
// failed fails at once.
// An outage, or a session that needs signing in again, stops the whole drain until the next one.
//
// Runs when the shift screen opens and after each completed sale; overlapping calls return 0 at once.
#pragma once

#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavro {

class ShiftReconciler {
 public:
  // Told of every row that turned "failed" in a drain: its kind ("shift.open", "shift.close") and reason.
  using OnFailed = std::function<void(const RejectedRecord &)>;
  // Told after a drain that reconciled rows: the outbox rows that waited for a replayed open can go now.
  using OnReplayed = std::function<void()>;

  // Any of the three may be missing (no database yet, no active workspace): drainOnce then does nothing.
  ShiftReconciler(std::shared_ptr<LocalShiftStore> store, std::shared_ptr<ShiftsClient> client, QString workspaceSlug,
                  OnFailed onFailed = {}, OnReplayed onReplayed = {});
  ~ShiftReconciler();
  ShiftReconciler(const ShiftReconciler &) = delete;
  ShiftReconciler &operator=(const ShiftReconciler &) = delete;

  // Replays up to 50 queued rows (rows skipped behind a held row of their branch not counted); returns how many were reconciled (0 when it did nothing, when a drain is
  // already running, and after a failure of its own, which goes to the crash log). Never throws.
  QCoro::Task<int> drainOnce();

  bool isRunning() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Built from the local shift store (none before the database is open), the active workspace's shifts client
// and its API client's slug; rebuilt when any of them changes. Never null.
extern const Provider<std::shared_ptr<ShiftReconciler>> shiftReconcilerProvider;

}  // namespace tavro
