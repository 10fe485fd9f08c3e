// The cash-drawer shift a device opened or closed while the server could not be reached.
//
// Two things live in the device database: the one shift the device opened itself for a workspace and branch
// (a JSON record in `sync_meta` under "local_shift:<workspace>:<branch>"), and the queue of shift operations
// still to reach the server (`shift_ops`). The queue is replayed by the shift reconciler over the shift
// routes, not through the outbox.
//
// A replayed open learns the server's id of its shift. That id is kept against the shift's local id in
// `sync_meta` ("shift_server_id:<workspace>:<local id>") as well as in the branch's record, because the
// record goes away with a local close while the queued close still needs the id: a close must reach the
// shift its own open created, never whichever shift the branch happens to have open.
//
// Everything is synchronous on the open database and runs on the UI thread.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tavro {

// The shift the device opened itself.
struct LocalShift {
  QString branchId;
  QString localId;                        // UUID v4 made on the device; ties the shift's queued rows together
  qint64 openingFloatMinor = 0;           // never negative
  qint64 openedAt = 0;                    // epoch seconds, UTC
  QString openedByUserId;                 // empty when nobody was signed in
  std::optional<QString> serverShiftId;   // once the server has accepted the open

  bool operator==(const LocalShift &) const = default;
};

enum class ShiftOpKind { open, close };

// One queued operation as the reconciler reads it.
struct ShiftOp {
  qint64 id = 0;
  QString branchId;
  ShiftOpKind kind = ShiftOpKind::open;
  std::optional<qint64> openingFloatMinor;
  std::optional<qint64> closingCountedMinor;
  std::optional<QString> managerPinHash;
  std::optional<QString> managerUserId;
  std::optional<QString> reason;
  qint64 createdAt = 0;  // epoch seconds; 0 when the stored value is not a time
  // The local id of the shift the row opens or closes: the replayed close finds its server id by it.
  QString localId;

  bool operator==(const ShiftOp &) const = default;
};

// Epoch seconds of a stored `created_at`: an integer as it is, a real truncated, an ISO-8601 date-time text
// converted to UTC; anything else 0.
qint64 shiftOpEpochSec(const SqlValue &createdAt);

class LocalShiftStore {
 public:
  static constexpr int kPendingLimit = 50;
  // Refusals after which a row fails: a refusal may come of a passing state (another till's shift still
  // open, a close of this device still to be attested), so a row is not given up at the first one.
  static constexpr int kRefusalLimit = 3;

  explicit LocalShiftStore(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // Opens a shift on the device: writes the branch's record and queues the open row in one transaction. A
  // float that is missing or not above 0 is stored as 0. StateError for an empty or "__unknown__" workspace,
  // before anything is written; a database failure rolls both writes back and reaches the caller.
  LocalShift openLocal(const QString &branchId, const QString &openedByUserId,
                       std::optional<qint64> openingFloatMinor, const QString &workspaceId);

  // Closes the shift on the device: deletes the branch's record and queues the close row (carrying
  // `localId`, the shift being closed, and the attestation the caller passed) in one transaction. The same
  // refusals as openLocal.
  void closeLocal(const QString &branchId, qint64 countedCashMinor, const QString &localId,
                  const std::optional<QString> &managerPinHash, const std::optional<QString> &managerUserId,
                  const std::optional<QString> &reason, const QString &workspaceId);

  // Removes the branch's record without queueing anything: its shift is closed on the server already.
  void discardLocal(const QString &branchId, const QString &workspaceId);

  // The branch's record, or none (also for an empty branch or workspace, without a query). A record that
  // does not decode reads as none and is logged under "shift.local_decode".
  std::optional<LocalShift> currentLocal(const QString &branchId, const QString &workspaceId);

  // Stamps the server's id into the branch's record (and keeps it against the record's local id); nothing
  // when the branch has no record.
  void recordServerShiftId(const QString &branchId, const QString &serverShiftId, const QString &workspaceId);

  // Keeps the server's id against the shift `localId`, and stamps it into the branch's record only when the
  // record is that same shift (a newer local shift of the branch keeps its own id).
  void rememberServerShiftId(const QString &branchId, const QString &localId, const QString &serverShiftId,
                             const QString &workspaceId);
  // The server id kept for the local shift, if any.
  std::optional<QString> serverShiftIdFor(const QString &localId, const QString &workspaceId);
  // The local shift a server id is kept for, if any.
  std::optional<QString> localIdForServerShift(const QString &serverShiftId, const QString &workspaceId);
  // Drops the kept server id of a local shift whose close has reached the server.
  void forgetServerShiftId(const QString &localId, const QString &workspaceId);
  // Whether the outbox still has, for the drain to send (a row refused and left for the user does not count),
  // a sale or a drop of the shift under its local id or the server's, or a refund or a void given by the time
  // of the close (`closedAt`, epoch seconds; 0 when it is not known leaves them out): its close waits for
  // them, or the server would reckon the drawer without them. A refund names no shift: the server books it to
  // the shift open at its branch when it was given, and a void takes its sale out of its shift's takings.
  bool hasUnsentDrawerRows(const QString &localId, const QString &serverShiftId, qint64 closedAt,
                           const QString &workspaceId);

  // Up to 50 queued rows of the workspace still to replay (not "failed"), oldest first, after row `afterId`.
  QList<ShiftOp> pending(const QString &workspaceId, qint64 afterId = 0);

  // One failed replay: raises `attempt_count` by one and sets `last_error`.
  void markRetry(qint64 rowId, const QString &error);
  // One refusal of the row: as markRetry, and the row turns "failed" at its kRefusalLimit-th refusal, or at
  // once when `final`. True when the row is "failed" now.
  bool markRefused(qint64 rowId, const QString &error, bool final = false);
  // Whether the open of the local shift `localId` failed: its close has no shift of its own to reach.
  bool hasFailedOpen(const QString &localId, const QString &workspaceId);
  // The workspace's "failed" rows, which wait for the user.
  qint64 failedCount(const QString &workspaceId);
  // The server has taken the row.
  void removeOp(qint64 rowId);

  const std::shared_ptr<AppDatabase> &database() const { return database_; }

 private:
  SqliteDatabase &db();
  void writeRecord(const QString &workspaceId, const LocalShift &shift);
  void writeServerIdKey(const QString &localId, const QString &serverShiftId, const QString &workspaceId);

  std::shared_ptr<AppDatabase> database_;
  const Clock *clock_;
};

// Whether a queued outbox row must wait for a shift open still queued on the device: a cash drop naming
// that shift (the server has not issued it; the drop is re-keyed once it has), and a sale of a branch whose
// open is queued (the server books a sale to the shift open at its branch when the sale arrives), and a
// refund or void given (queued at `createdAt`) after a shift open still queued (the server books it to the
// shift last opened before it among those it has).
bool outboxRowAwaitsShiftOpen(SqliteDatabase &db, const QString &workspaceId, const QString &kind,
                              const QString &payloadJson, const QDateTime &createdAt);

// The `sync_meta` key of a branch's local shift record.
QString localShiftKey(const QString &workspaceId, const QString &branchId);
// The `sync_meta` key of the server id kept for a local shift.
QString shiftServerIdKey(const QString &workspaceId, const QString &localId);

// The store over the open database. Reading it while the database is still opening or failed to open fails
// with StateError("LocalShiftStore read before DB ready").
extern const Provider<std::shared_ptr<LocalShiftStore>> localShiftStoreProvider;

}  // namespace tavro
