// The bulk price editor's state: the paged product grid, the staged edits and the per-product outcome of
// the last save. A staged edit only ever holds real changes against its loaded row, so the pending count
// and the saved request hold exactly the products that differ. Products the server confirms leave the
// staging area; refused ones stay staged with their outcome shown, for correction and another save.
#pragma once

#include "tavrolinde_mobile/src/net/bulk_prices_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct BulkPriceListState {
  QList<BulkPriceRow> rows;
  QStringList columns;
  bool canViewCost = false;
  BulkPriceEditMap pending;
  QHash<QString, BulkPriceOutcome> outcomes;
  QString query;
  std::optional<QString> cursor;
  bool hasMore = false;
  bool loading = false;
  bool loadingMore = false;
  bool saving = false;
  std::optional<BulkPriceError> error;
  std::optional<BulkPriceSaveResult> lastResult;

  qsizetype pendingCount() const { return pending.size(); }
  bool operator==(const BulkPriceListState &) const = default;
};

// The edit reduced to what differs from the row: values equal to the row's are dropped, and a clear flag
// stays only where the row has something to clear.
BulkPriceEdit effectiveBulkPriceEdit(const BulkPriceRow &row, const BulkPriceEdit &edit);

class BulkPriceListController : public StateNotifier<BulkPriceListState> {
 public:
  explicit BulkPriceListController(Ref ref) : StateNotifier(BulkPriceListState{}), ref_(std::move(ref)) {}

  // The first page of the current query; staged edits survive it, outcomes only when asked.
  QCoro::Task<void> refresh(bool preserveOutcomes = false);
  // The page after the cursor; dropped when a refresh started meanwhile.
  QCoro::Task<void> loadMore();
  // A new text reloads; the same text does nothing.
  void setQuery(const QString &text);
  std::optional<BulkPriceRow> rowFor(const QString &productId) const;
  // Nothing without a loaded row; an edit that changes nothing unstages the product.
  void stageEdit(const QString &productId, const BulkPriceEdit &edit);
  void discardAll();
  // Sends the staged edits, keeps the unconfirmed ones, then reloads keeping the refusals.
  QCoro::Task<BulkPriceResult<BulkPriceSaveResult>> saveAll(QString managerPinHash, QString managerUserId);

 private:
  Ref ref_;
  quint64 generation_ = 0;
};

// Disposed when the editor stops watching it: leaving the editor discards the list and the staged edits.
extern const StateNotifierProvider<BulkPriceListController> bulkPriceListControllerProvider;

}  // namespace tavro
