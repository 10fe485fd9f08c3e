// The one way offline writes reach the outbox: a row with a fresh random id, the payload cleaned of what must
// not be stored or sent, and then (for the shared writer) a request that the outbox sync drain soon. It also
// answers the queries over the queue, lets a user retry or discard a failed row, removes old sent rows and
// records push outcomes.
//
// enqueue opens no transaction: called inside a repository's transaction its row commits or rolls back with
// the local change; outside one it commits at once. The composite writers (enqueueMany, enqueueSale,
// enqueuePrescription) and applyMarks run in a transaction of their own, so they must not be called while
// another one is open on the connection.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_record.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/db/sale_input.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

// Texts of a payload as they are stored: characters below U+0020 other than tab, line feed and carriage
// return removed, cut to the first 4096 UTF-16 code units, unpaired surrogates (a cut may make one) replaced
// by U+FFFD. Objects and arrays are cleaned element by element; other values stay as they are.
inline constexpr qsizetype kOutboxTextLimit = 4096;
Json cleanOutboxPayload(const Json &payload);

// Kinds that must reach the server under the signed-in operator's own token, even on a paired device.
bool outboxKindNeedsOperatorIdentity(const QString &kind);

// The last error of a row held until the user retries it: the server refused it for the user's rights.
inline constexpr const char *kOutboxHeldForUserError = "rejected:forbidden";

// The rows a user has to look at, as an SQL condition over the outbox's columns: failed, or held after the
// server rejected them. Neither is sent again on its own.
QString outboxFailedSetCondition();

// The marks of one push answer.
struct OutboxMarks {
  QList<std::pair<qint64, QString>> failed;  // counted failures: row id, last error
  QList<std::pair<qint64, QString>> held;
  QList<qint64> sent;
  QList<std::pair<qint64, QString>> parked;
  bool isEmpty() const { return failed.isEmpty() && held.isEmpty() && sent.isEmpty() && parked.isEmpty(); }
};

// A counted failure turns a row "failed" when its count before it was at least this.
inline constexpr qint64 kOutboxFailureThreshold = 9;

class OutboxWriter {
 public:
  // Runs after every successful queued write and after a retry that changed a row; what it throws is ignored.
  using AfterEnqueue = std::function<void()>;

  // A writer without `afterEnqueue` queues rows without asking for a drain. One with it also hands it to the
  // database, for the rows the operation repositories store themselves.
  explicit OutboxWriter(std::shared_ptr<AppDatabase> database, AfterEnqueue afterEnqueue = {},
                        const Clock &clock = systemClock());
  ~OutboxWriter();
  OutboxWriter(const OutboxWriter &) = delete;
  OutboxWriter &operator=(const OutboxWriter &) = delete;

  // Inserts a pending row of `kind` for the workspace with the cleaned `payload` and returns its local id
  // (a random UUID version 4). Throws StateError when the workspace id is empty or "__unknown__"; store
  // errors propagate, so the caller's transaction rolls back.
  QString enqueue(const QString &kind, const Json &payload, const QString &workspaceId);
  // All rows in one transaction of its own, one time stamp; ids in order. An empty list writes nothing and
  // asks for no drain.
  QStringList enqueueMany(const QList<std::pair<QString, Json>> &rows, const QString &workspaceId);
  // The sale's header, then per line its line row (and its stock movement for a stock-tracked line without
  // a unit), then its tenders, with the local stock changes and the removal of the workspace's till draft,
  // in one transaction. Returns the sale's local id.
  QString enqueueSale(const SaleInput &sale);
  // The prescription's row, its picture queued for upload and its outbox row, in one transaction. The
  // payload names no picture: the picture goes up against the prescription once the server holds it.
  QString enqueuePrescription(const std::optional<QString> &customerId, const QString &doctorName,
                              const QString &doctorRegNo, const CapturedPhoto &image,
                              const std::optional<QString> &patientName, const QString &workspaceId);

  // Pending rows of the workspace, oldest first.
  QList<OutboxRecord> pending(int limit, const QString &workspaceId);
  // Pending rows that may be pushed now, oldest first, at most `limit`: not rows whose last error is exactly
  // `heldFor` (holds that wait for the user), and not a row while an earlier step of its record (or of the
  // record it waits behind) is held for the user, failing after a rejection, or failed. However many rows
  // wait, they never take the place of rows that can go.
  QList<OutboxRecord> sendable(int limit, const QString &workspaceId, const QString &heldFor);
  // The rows that wait behind such a step, oldest first, with the row that holds each.
  QList<OutboxWaitingRow> waitingRows(const QString &workspaceId);
  qint64 pendingCount(const QString &workspaceId);
  // The records of the workspace with a row still waiting to go (a sale with its lines and tenders is one):
  // what the sync row's "N pending" reads, the same count the sign-out question names.
  qint64 pendingRecordCount(const QString &workspaceId);
  // The records of the workspace that have not all reached the server (a sale with its lines and tenders is one),
  // failed ones too.
  qint64 unsentRecordCount(const QString &workspaceId);
  // The sales, refunds and voids queued from `fromIso` up to `toIso` (UTC texts, as rows keep their times)
  // that have not reached the server, failed ones too.
  qint64 unsentSaleRowsBetween(const QString &workspaceId, const QString &fromIso, const QString &toIso);
  // Whether rows that were already pending when this writer was made over the database (an earlier run of the
  // program left them: a crash, a power cut, a shutdown while offline) still wait for the workspace; like
  // pendingExcept, rows whose last error is exactly `heldFor` do not count.
  bool hasBacklog(const QString &workspaceId, const QString &heldFor);
  // Up to 50 rows that are "failed", or "pending" with a "rejected:" last error; newest first.
  QList<OutboxRecord> failedRows(const QString &workspaceId);
  qint64 failedCount(const QString &workspaceId);
  // A row of that set back to a fresh "pending"; true (and a drain asked for) when a row changed. A row in
  // flight stays as it is: the answer of the push that carries it decides what becomes of it. A row whose
  // secrets were removed stays as it is (false): the server would refuse it without them, and the user is
  // told so (outboxRetryRefusedText) and records the change again.
  bool requeueFailed(qint64 rowId, const QString &workspaceId);
  // A row of that set that asks for a PIN (see OutboxRecord) back to a fresh "pending" with the hash of
  // `userId`, ":" and the PIN, the manager being `userId` (who types it, as when the row was recorded); true (and
  // a drain asked for) when a row changed.
  bool requeueWithManagerPin(qint64 rowId, const QString &workspaceId, const QString &userId, const QString &pin);
  // Deletes a row of that set that is discardable (see OutboxRecord); true when one went.
  bool discardPoison(qint64 rowId, const QString &workspaceId);
  // Removes a row the server refused, to be queued again in another form (a goods receipt's finalize sent
  // again with the variance accepted): the server booked nothing of it, and no push carries it now.
  bool withdrawRefused(qint64 rowId, const QString &workspaceId);
  // Deletes "sent" rows last updated more than 3 days ago; the number deleted.
  qint64 gcSentOlderThan();
  // Marks the rows as carried by a push that awaits its answer (or no longer). Repositories refuse to edit a
  // row in flight; the mark does not survive the program (the database clears it when it opens).
  void setInFlight(const QList<qint64> &rowIds, bool inFlight);
  // Records a push's outcome in one transaction (sent, counted failures, parked, held) and returns the ids
  // of the rows that became "failed", failures first, then parks.
  QList<qint64> applyMarks(const OutboxMarks &marks);

  AppDatabase &database() const { return *database_; }

 private:
  void assertWorkspace(const QString &workspaceId, const char *operation) const;
  struct QueueOrder;
  QueueOrder queueOrder(const QString &workspaceId, const QString &heldFor, int sendableLimit);
  QList<OutboxRecord> recordsByIds(const QList<qint64> &ids);
  void notify();
  QString insertRow(const QString &workspaceId, const QString &localId, const QString &kind, const Json &payload,
                    const QString &now);

  std::shared_ptr<AppDatabase> database_;
  AfterEnqueue afterEnqueue_;
  const Clock *clock_;
  // The newest pending row when the writer was made; 0 when none waited.
  qint64 backlogMark_ = 0;
};

// The shared writer over the open database; each queued write asks the outbox sync to drain soon and bumps
// the sync health counter. Reading it before the database is open throws StateError "OutboxWriter read
// before DB ready".
extern const Provider<std::shared_ptr<OutboxWriter>> outboxWriterProvider;

// What the shared writer does after each queued write, made from the writer's own Ref. The drain it wakes
// lives on a floor above the repositories, so that floor hands its wake-up here once at start (the
// composition root, wireFloors()); a writer built before then is a programming fault.
using OutboxWakeSource = std::function<OutboxWriter::AfterEnqueue(Ref later)>;
void setOutboxWakeSource(OutboxWakeSource source);

}  // namespace tavro
