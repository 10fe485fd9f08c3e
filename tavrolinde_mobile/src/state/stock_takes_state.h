// The state of batch receipts, stock counts (stock takes) and branch-to-branch stock transfers, all kept on
// the device by their repositories: the lists by status, one record with its lines and its derived figures, and the two
// controllers the screens call. After an action the record's version is bumped and the lists reloaded
// whatever the result, so a refused action still shows the record as it now stands.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

struct BatchReceiptBundle {
  BatchReceipt receipt;
  QList<BatchReceiptItem> items;
  qint64 totalQty() const;
  bool operator==(const BatchReceiptBundle &) const = default;
};

struct StockTakeBundle {
  StockTake take;
  QList<StockTakeItem> items;
  qint64 countedLineCount() const;
  // Counted variances valued per base unit (StockTakeItem::varianceValueMinor), in paisa; a shortage is
  // negative.
  qint64 totalVariancePaisa() const;
  bool operator==(const StockTakeBundle &) const = default;
};

struct StockTransferBundle {
  StockTransfer transfer;
  QList<StockTransferItem> items;
  QList<StockTransferUnitItem> units;
  // One for each unit line plus the quantities of the batch lines counted in whole units.
  qint64 totalQty() const;
  // The weighed batch lines' thousandths summed by unit, in the order the units first appear.
  QList<std::pair<QString, qint64>> weighedTotals() const;
  bool operator==(const StockTransferBundle &) const = default;
};

// Without a workspace empty lists and no record.
extern const FutureProviderFamily<QList<BatchReceipt>, std::optional<BatchReceiptStatus>> batchReceiptsProvider;
extern const FutureProviderFamily<std::optional<BatchReceiptBundle>, QString> batchReceiptProvider;
extern const StateProviderFamily<int, QString> batchReceiptBundleVersionProvider;
extern const FutureProviderFamily<QList<StockTake>, std::optional<StockTakeStatus>> stockTakesProvider;
extern const FutureProviderFamily<std::optional<StockTakeBundle>, QString> stockTakeProvider;
extern const StateProviderFamily<int, QString> stockTakeBundleVersionProvider;
extern const FutureProviderFamily<QList<StockTransfer>, std::optional<StockTransferStatus>> stockTransfersProvider;
extern const FutureProviderFamily<std::optional<StockTransferBundle>, QString> stockTransferProvider;
extern const StateProviderFamily<int, QString> stockTransferBundleVersionProvider;

// Every operation needs an active workspace (else the task fails with a StateError) and answers the
// repository's result unchanged; the acting user is the signed-in one, or "unknown-operator".
class BatchReceiptActionsController {
 public:
  explicit BatchReceiptActionsController(Ref ref) : ref_(std::move(ref)) {}

  QCoro::Task<BatchReceiptResult<BatchReceipt>> create(QList<BatchReceiptLineInput> lines,
                                                       std::optional<QString> supplierId);
  // The new goods receipt's id.
  QCoro::Task<BatchReceiptResult<QString>> createViaGrn(QString branchId, QList<BatchReceiptLineInput> lines,
                                                        QString managerPin, QString supplierId);
  QCoro::Task<BatchReceiptResult<BatchReceipt>> removeLine(QString batchNo, QString localId, QString productId);
  // Into the batches of the till's branch when it is a real one.
  QCoro::Task<BatchReceiptResult<BatchReceipt>> finalize(QString localId, QString managerPin);
  QCoro::Task<BatchReceiptResult<BatchReceipt>> cancel(QString localId, QString reason);

 private:
  Ref ref_;
};

class StockTakeActionsController {
 public:
  explicit StockTakeActionsController(Ref ref) : ref_(std::move(ref)) {}

  QCoro::Task<StockTakeResult<StockTake>> create(std::optional<QString> branchId);
  QCoro::Task<StockTakeResult<StockTakeItem>> updateCount(QString batchId, qint64 countedQty, QString localId);
  QCoro::Task<StockTakeResult<StockTake>> finalize(QString localId, QString managerPin);
  QCoro::Task<StockTakeResult<StockTake>> cancel(QString localId, QString reason);

 private:
  void refresh(const QString &localId);
  Ref ref_;
};

class StockTransferActionsController {
 public:
  explicit StockTransferActionsController(Ref ref) : ref_(std::move(ref)) {}

  QCoro::Task<StockTransferResult<StockTransfer>> create(QString fromBranchId, QList<StockTransferDraftItem> items,
                                                         std::optional<QString> notes, QString toBranchId,
                                                         QList<StockTransferDraftUnit> units);
  // The repository forms the PIN hash from the acting user's id and the PIN.
  QCoro::Task<StockTransferResult<StockTransfer>> send(QString localId, QString managerPin);
  QCoro::Task<StockTransferResult<StockTransfer>> receive(QString localId, QString managerPinHash, QString managerUserId,
                                                          std::optional<QString> reason);
  QCoro::Task<StockTransferResult<StockTransfer>> cancel(QString localId, QString managerPinHash, QString managerUserId,
                                                         std::optional<QString> reason);
  // The transfers of the till's branch as the server holds them, taken into the device's list: one another
  // branch's device sent here can then be received here, and each shows the server's number. The lists and
  // the open details reload when anything changed. False without a workspace or a client, or when the server
  // could not be asked: the device's list stays as it was.
  QCoro::Task<bool> pullFromServer();

 private:
  void refresh(const QString &localId);
  Ref ref_;
};

extern const Provider<std::shared_ptr<BatchReceiptActionsController>> batchReceiptActionsControllerProvider;
extern const Provider<std::shared_ptr<StockTakeActionsController>> stockTakeActionsControllerProvider;
extern const Provider<std::shared_ptr<StockTransferActionsController>> stockTransferActionsControllerProvider;

}  // namespace tavro
