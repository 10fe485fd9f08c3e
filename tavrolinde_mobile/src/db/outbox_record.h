// An outbox row as the queue's queries read it back, and the words that say why a row waits or is not
// retried: the plain values the pages show, apart from the writer that queues and repairs the rows.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// A row read back.
struct OutboxRecord {
  qint64 id = 0;
  QString localId;
  QString kind;
  QString payloadJson;
  qint64 attemptCount = 0;
  std::optional<QString> lastError;
  QDateTime createdAt;
  // The row lost a PIN, PIN hash, identity number or token when it was sent or failed: it cannot be sent
  // again as it was recorded.
  bool secretsRemoved = false;
  // The record the row is a step of, and another record it waits behind (empty when none); outboxRecordKeys.
  QString recordKey;
  QString afterKey;
  // The user id of the person signed in when the row was stored (empty when nobody was): the server books the
  // row to them.
  QString madeBy;
  // The user may discard the row: it failed for good, or waits for the user, and no push carries it. A row
  // the drain still retries, or one in flight, may yet reach the server.
  bool discardable = false;
  // The one secret taken out was a manager's PIN hash (the row was held for the user or failed): a manager's
  // PIN typed again at the retry puts it back (requeueWithManagerPin).
  bool asksForPin = false;

  bool operator==(const OutboxRecord &) const = default;
};

// A row that waits behind an earlier step of its record which cannot go now, and the row that holds it (the
// first such step: held for the user, failing, or failed).
struct OutboxWaitingRow {
  qint64 holderId = 0;
  OutboxRecord record;
};

// Why a waiting row has not been sent, for the user (English or Bengali).
QString outboxWaitingReasonText(bool bengali);

// Why a failed row that lost its secrets is not retried, for the user (English or Bengali).
QString outboxRetryRefusedText(bool bengali);

}  // namespace tavro
