// Choosing the rows of one push and keeping them marked in flight while it runs.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"

#include <QList>
#include <QString>

#include <functional>

namespace tavro {

class OutboxWriter;

inline constexpr int kPushBatchSize = 5;

// The push of one credential group (`inGroup`): up to five of its rows, oldest first. No row goes ahead of an
// earlier step of its own record (or of the record it waits behind): a step left out of this push keeps the
// later steps out too, and but for a sale's rows a record has one step in a push, so that its next step goes only
// once the server has answered the one before it.
QList<OutboxRecord> pickPushBatch(const QList<OutboxRecord> &candidates,
                                  const std::function<bool(const OutboxRecord &)> &inGroup);

// Each kind of the rows in order of first appearance with "×" and its count, joined by ",".
QString pushKindSummary(const QList<OutboxRecord> &rows);

// Marks the rows of one request in flight for as long as it lives: from just before the request until its
// answer has been written, on every way out (a failure, a disposed instance, rows a split left unsent).
class InFlightRows {
 public:
  InFlightRows(OutboxWriter &writer, const QList<OutboxRecord> &rows);
  ~InFlightRows();
  InFlightRows(const InFlightRows &) = delete;
  InFlightRows &operator=(const InFlightRows &) = delete;

 private:
  OutboxWriter &writer_;
  QList<qint64> ids_;
};

}  // namespace tavro
