// The device's light goods receipt: which batches arrived (product, batch number, quantity, expiry, and
// optionally cost, MRP, VAT and discount per line), kept as a draft while the delivery is checked, then
// finalized with a manager's PIN (which adds the stock to the local batches) or cancelled. Each change and
// its outbox row ("batch_receipt.create", ".cancel", ".finalize") are written in one transaction. The
// goods-receipt path (createViaGrn) stores nothing locally and queues "grn.create" and "grn.finalize".
//
// Received stock is counted once: a finalized line adds to the batch of its product and batch number that
// the receiving branch sees, whatever its id; only when there is none is a batch of the device's own made
// ("brl_<product>_<batch>@<branch>"). The goods are also a stock movement of that batch, sent with the
// finalize row. When the server's own batch arrives through the catalog mirror, the local batch gives way to
// it and its movements go over to it.
//
// Business outcomes are Err values decided before the transaction; store errors roll back and are rethrown.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class OutboxWriter;
class SqliteDatabase;
class SqlRow;

class BatchReceiptsRepository {
 public:
  static constexpr int kListLimit = 100;

  // `writer` is the shared writer: finalize's MRP confirmations queue through it.
  BatchReceiptsRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> writer,
                          const Clock &clock = systemClock());

  // Newest first, at most kListLimit.
  QList<BatchReceipt> list(std::optional<BatchReceiptStatus> status, const QString &workspaceId) const;
  std::optional<BatchReceipt> getByLocalId(const QString &localId, const QString &workspaceId) const;
  // By product name (lines of products missing locally first), then batch number.
  QList<BatchReceiptItem> itemsFor(const QString &localId, const QString &workspaceId) const;

  // A new draft with its lines. Refuses the first invalid line and a product and batch number listed twice.
  BatchReceiptResult<BatchReceipt> create(const std::optional<QString> &createdBy,
                                          const QList<BatchReceiptLineInput> &lines,
                                          const std::optional<QString> &supplierId, const QString &workspaceId);

  // Removes a line of a draft and rewrites its pending create row. Once that row has left the queue the
  // server holds the receipt as created and the draft is no longer editable here; while a push carries it,
  // the removal is refused (`sending`).
  BatchReceiptResult<BatchReceipt> removeLine(const QString &batchNo, const QString &localId,
                                              const QString &productId, const QString &workspaceId);

  // `reason` is sent untrimmed, and only when not empty.
  BatchReceiptResult<BatchReceipt> cancel(const QString &actingUserId, const QString &localId, const QString &reason,
                                          const QString &workspaceId);

  // Adds the lines to the batches the receiving branch (the till's, when real) sees, then confirms each
  // product's MRP in a transaction of its own. A stored batch of a line's number with another expiry day
  // refuses the whole finalize; lines of products the mirror does not hold add no local batch (their stock
  // arrives with the catalog).
  BatchReceiptResult<BatchReceipt> finalize(const QString &actingUserId, const QString &localId,
                                            const QString &managerPin, const QString &workspaceId,
                                            const std::optional<BranchContext> &branch = std::nullopt);

  // Queues a complete goods receipt for the server; returns its id ("grn_" + 32 hexadecimal digits).
  BatchReceiptResult<QString> createViaGrn(const QString &branchId, const QString &actingUserId,
                                           const QList<BatchReceiptLineInput> &lines, const QString &managerPin,
                                           const QString &supplierId, const QString &workspaceId);

 private:
  SqliteDatabase &db() const;
  void enqueueCreate(const QString &timestamp, const std::optional<QString> &createdBy,
                     const QList<BatchReceiptLineInput> &lines, const std::optional<QString> &poLocalId,
                     const QString &localId, const std::optional<QString> &supplierId, const QString &workspaceId,
                     const QString &now);
  BatchReceipt reread(const QString &localId, const QString &workspaceId, const char *operation) const;

  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> writer_;
  const Clock &clock_;
};

// With an open database: a repository over the shared writer. StateError before that.
extern const Provider<std::shared_ptr<BatchReceiptsRepository>> batchReceiptsRepositoryProvider;

}  // namespace tavro
