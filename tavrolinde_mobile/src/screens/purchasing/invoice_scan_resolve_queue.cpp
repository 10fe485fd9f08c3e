/*
 * Boils the review's rows down to a key and a matched flag, then steps through the keys that were
 * unmatched at the start. The functions keep nothing between calls: a state comes in by const
 * reference and a new one, or none, goes out, so the caller must store the result.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_resolve_queue.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include <QSet>

namespace tavro {

QList<ResolvableRow> resolvableRowsOf(const QList<InvoiceScanReviewRow> &rows) {
  QList<ResolvableRow> out;
  out.reserve(rows.size());
  for (const InvoiceScanReviewRow &row : rows) out.append(ResolvableRow{row.grid.rowKey, row.grid.isMatched()});
  return out;
}

QList<QString> unmatchedRowKeys(const QList<ResolvableRow> &rows) {
  QList<QString> keys;
  for (const ResolvableRow &row : rows) {
    if (!row.matched) keys.append(row.rowKey);
  }
  return keys;
}

int resolvableCount(const QList<ResolvableRow> &rows) {
  const int n = int(unmatchedRowKeys(rows).size());
  return n < 2 ? 0 : n;
}

std::optional<ResolveQueueState> startResolveQueue(const QList<ResolvableRow> &rows) {
  QList<QString> keys = unmatchedRowKeys(rows);
  if (keys.size() < 2) return std::nullopt;
  return ResolveQueueState{std::move(keys), 0};
}

std::optional<ResolveQueueState> advanceResolveQueue(const ResolveQueueState &state, const QList<ResolvableRow> &rows) {
  const QList<QString> open = unmatchedRowKeys(rows);
  const QSet<QString> unmatched(open.begin(), open.end());
  // The search begins after the current position and does not turn back, so a row that becomes
  // unmatched again behind it is not revisited. With keys a, b, c at position 0 and b matched
  // meanwhile, the result is position 2.
  for (int i = state.position + 1; i < state.keys.size(); ++i) {
    if (unmatched.contains(state.keys[i])) return ResolveQueueState{state.keys, i};
  }
  return std::nullopt;
}

std::optional<QString> resolveProgressLabel(const std::optional<ResolveQueueState> &state, bool bengali) {
  if (!state) return std::nullopt;
  const QString p = localizedInt(state->position + 1, bengali);
  const QString n = localizedInt(state->keys.size(), bengali);
  if (bengali) return n + QStringLiteral("টির মধ্যে ") + p + QStringLiteral("টি সমাধান হচ্ছে");
  return QStringLiteral("Resolving ") + p + QStringLiteral(" of ") + n;
}

}  // namespace tavro
