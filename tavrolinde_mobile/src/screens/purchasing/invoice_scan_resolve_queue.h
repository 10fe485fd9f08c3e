// The walk over a review's unmatched lines: the keys of the rows unmatched when it started, in row order,
// and the one being resolved. Advancing passes over rows matched or removed meanwhile; rows added after the
// start are never visited. Plain values: the review holds the current state and replaces it at each step.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct ResolvableRow {
  QString rowKey;
  bool matched = false;
  bool operator==(const ResolvableRow &) const = default;
};

struct ResolveQueueState {
  QList<QString> keys;
  int position = 0;
  bool operator==(const ResolveQueueState &) const = default;
};

QList<ResolvableRow> resolvableRowsOf(const QList<InvoiceScanReviewRow> &rows);
QList<QString> unmatchedRowKeys(const QList<ResolvableRow> &rows);
// The unmatched count, or 0 below two: a single line is resolved from its own card.
int resolvableCount(const QList<ResolvableRow> &rows);
// None when fewer than two rows are unmatched.
std::optional<ResolveQueueState> startResolveQueue(const QList<ResolvableRow> &rows);
// The next key after the current one that is still unmatched; none when there is none.
std::optional<ResolveQueueState> advanceResolveQueue(const ResolveQueueState &state, const QList<ResolvableRow> &rows);
// "Resolving 3 of 5"; none without a state.
std::optional<QString> resolveProgressLabel(const std::optional<ResolveQueueState> &state, bool bengali);

}  // namespace tavro
