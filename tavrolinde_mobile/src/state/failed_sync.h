// The repairs of the diagnostics page: the active workspace's rows that failed to sync or that the server
// refused, the later steps that wait behind them, a retry of one of them, and an upload of the crash reports
// kept on the device. Each reads the open database and the workspace client of this moment.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The failed rows, and the rows waiting behind them; none while the database is not open, without a
// workspace client, and on any error. Never throws.
QList<OutboxRecord> failedSyncRows(ProviderContainer &container);
QList<OutboxWaitingRow> waitingSyncRows(ProviderContainer &container);

// Puts the failed row `rowId` back in the queue (with the manager's PIN typed again, for a row that lost
// it, as the signed-in user's) and, when it went back, drains once. Whether it went back; none when there is
// no outbox to retry in (nothing is done). Never throws: a failed drain leaves the row for the next one.
QCoro::Task<std::optional<bool>> retryFailedSyncRow(ProviderContainer &container, qint64 rowId,
                                                    std::optional<QString> managerPin);

struct CrashUploadOutcome {
  int uploaded = 0;
  // Nothing went and a report of the workspace is still unsent.
  bool stillWaiting = false;
};
// One upload of the kept crash reports; never throws (a failed upload counts none).
QCoro::Task<CrashUploadOutcome> uploadCrashReportsNow(ProviderContainer &container);

}  // namespace tavro
