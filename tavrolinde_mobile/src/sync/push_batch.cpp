/*
 * Picks the rows of a push in a single pass over the candidates, names their kinds in a short
 * text, and ties the in-flight mark to an object's lifetime.
 */
#include "tavrolinde_mobile/src/sync/push_batch.h"

#include "tavrolinde_mobile/src/db/outbox_record_key.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <exception>

namespace tavro {

// Relies on candidates being oldest first. A skipped row puts its record key in `behind`, which
// also stops later rows that name it as afterKey, and so on down the chain. With A1 outside the
// group, then A2 and B1, only B1 is picked.
QList<OutboxRecord> pickPushBatch(const QList<OutboxRecord> &candidates,
                                  const std::function<bool(const OutboxRecord &)> &inGroup) {
  QList<OutboxRecord> batch;
  QSet<QString> behind;
  QSet<QString> inBatch;
  for (const OutboxRecord &row : candidates) {
    if (batch.size() == kPushBatchSize) break;
    const bool waitsBehind = behind.contains(row.recordKey) || (!row.afterKey.isEmpty() && behind.contains(row.afterKey));
    const bool oneStepAtATime =
        (inBatch.contains(row.recordKey) && !outboxRecordStepsShareAPush(row.recordKey)) ||
        (!row.afterKey.isEmpty() && inBatch.contains(row.afterKey) && !outboxRecordStepsShareAPush(row.afterKey));
    if (waitsBehind || oneStepAtATime || !inGroup(row)) {
      behind.insert(row.recordKey);
      continue;
    }
    batch.append(row);
    inBatch.insert(row.recordKey);
  }
  return batch;
}

QString pushKindSummary(const QList<OutboxRecord> &rows) {
  QStringList order;
  QHash<QString, int> counts;
  for (const OutboxRecord &row : rows) {
    // Must come before the increment, which inserts the kind. The separate list is needed because
    // QHash keeps no insertion order.
    if (!counts.contains(row.kind)) order.append(row.kind);
    ++counts[row.kind];
  }
  QStringList parts;
  for (const QString &kind : order) parts.append(kind + QChar(0x00D7) + QString::number(counts.value(kind)));
  return parts.join(QLatin1Char(','));
}

// Copies the ids, so the row list may go away; the writer is held by reference and must outlive
// this object.
InFlightRows::InFlightRows(OutboxWriter &writer, const QList<OutboxRecord> &rows) : writer_(writer) {
  for (const OutboxRecord &row : rows) ids_.append(row.id);
  writer_.setInFlight(ids_, true);
}

InFlightRows::~InFlightRows() {
  try {
    writer_.setInFlight(ids_, false);
  } catch (const std::exception &) {
    // The database is gone (closed meanwhile): the mark is dropped with the next opening, and a destructor
    // must not throw.
  }
}

}  // namespace tavro
