// Physical counts of every batch with stock: a draft snapshot of the branch's batches, the counted quantity
// of each line, then a manager's finalize (which records the value of the differences) or a cancel. Each
// write and its outbox row go in one transaction. No batch quantity changes here: the server corrects the
// stock and the catalog mirror brings it back.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

// The server's id and number of a count this device opened, kept once the server accepted its create: until
// then the count is shown as not sent.
void rememberStockTakeServerNumber(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                                   const QString &serverId, const std::optional<QString> &number);

class StockTakesRepository {
 public:
  static constexpr int kListLimit = 100;
  static constexpr int kInsertChunk = 100;

  explicit StockTakesRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // Every status (or one), newest first, at most kListLimit, all branches.
  QList<StockTake> list(std::optional<StockTakeStatus> status, const QString &workspaceId) const;
  std::optional<StockTake> getByLocalId(const QString &localId, const QString &workspaceId) const;
  // By product name, then expiry.
  QList<StockTakeItem> itemsFor(const QString &localId, const QString &workspaceId) const;

  // Snapshots the batches with stock of the take's branch and of no branch (every batch when the branch is
  // not a real one), so a count never books figures onto another branch's batches. StockTakeNoBatches when
  // there are none.
  StockTakeResult<StockTake> create(const std::optional<QString> &branchId, const std::optional<QString> &createdBy,
                                    const QString &workspaceId);
  // Each count queues its own row. The line's system quantity becomes the batch's figure on the device at
  // this moment (the snapshot's when the batch is gone), and the variance is taken against it.
  StockTakeResult<StockTakeItem> updateLineCount(const QString &batchId, qint64 countedQty, const QString &localId,
                                                 const QString &workspaceId);
  // Total variance = sum of counted variances times the product's selling price.
  StockTakeResult<StockTake> finalize(const QString &finalizedBy, const QString &localId, const QString &managerPin,
                                      const QString &workspaceId);
  // `reason` is sent untrimmed when not empty.
  StockTakeResult<StockTake> cancel(const QString &cancelledBy, const QString &localId, const QString &reason,
                                    const QString &workspaceId);

 private:
  SqliteDatabase &db() const;
  StockTakeResult<StockTake> editableTake(const QString &localId, const QString &workspaceId) const;
  StockTake reread(const QString &localId, const QString &workspaceId, const char *message) const;

  std::shared_ptr<AppDatabase> database_;
  const Clock &clock_;
};

// StateError "StockTakesRepository read before AppDatabase ready. ..." until the database is open.
extern const Provider<std::shared_ptr<StockTakesRepository>> stockTakesRepositoryProvider;

}  // namespace tavro
