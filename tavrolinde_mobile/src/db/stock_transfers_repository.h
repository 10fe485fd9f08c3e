// Stock moving from one branch of the workspace to another: batches by quantity and devices one by one.
// Drafted with its lines, sent by a manager (the goods leave the source branch), received at the
// destination, or cancelled from any of these states (undoing what it moved). Each step changes the local
// rows and stock and queues its outbox row in one transaction. Recalled, sample and expired batches are
// never put on a transfer.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;
struct ServerStockTransfer;

namespace stock_transfers_detail {
struct TransferStep;
struct StepApproval;
}  // namespace stock_transfers_detail

class StockTransfersRepository {
 public:
  static constexpr int kListLimit = 100;

  explicit StockTransfersRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // Newest first, at most kListLimit. A filter on received also finds transfers stored as "finalized".
  QList<StockTransfer> list(std::optional<StockTransferStatus> status, const QString &workspaceId) const;
  std::optional<StockTransfer> getByLocalId(const QString &localId, const QString &workspaceId) const;
  QList<StockTransferItem> itemsFor(const QString &localId, const QString &workspaceId) const;
  QList<StockTransferUnitItem> unitItemsFor(const QString &localId, const QString &workspaceId) const;

  StockTransferResult<StockTransfer> create(const QString &createdBy, const QString &fromBranchId,
                                            const QList<StockTransferDraftItem> &items,
                                            const std::optional<QString> &notes, const QString &toBranchId,
                                            const QList<StockTransferDraftUnit> &units, const QString &workspaceId);
  // The sending user is the manager whose PIN is typed.
  StockTransferResult<StockTransfer> send(const QString &localId, const QString &managerPin, const QString &sentBy,
                                          const QString &workspaceId);
  StockTransferResult<StockTransfer> receive(const QString &localId, const QString &managerPinHash,
                                             const QString &managerUserId, const std::optional<QString> &reason,
                                             const QString &receivedBy, const QString &workspaceId);
  StockTransferResult<StockTransfer> cancel(const QString &cancelledBy, const QString &localId,
                                            const QString &managerPinHash, const QString &managerUserId,
                                            const std::optional<QString> &reason, const QString &workspaceId);

  // The server's transfers of the device's branch taken in: one sent to this branch from another branch's
  // device is stored with its lines, so it can be received here; the server's number reaches every transfer
  // it names; a transfer's status follows the server's unless a step of it made on this device has not
  // reached the server yet (what the device did stays done). A draft the device does not hold is its maker's
  // and is left out, as is a record without its id or branches. Stock is not moved here: it follows the
  // catalogue and the live figures. Returns how many transfers were added or changed.
  int mergeFromServer(const QList<ServerStockTransfer> &transfers, const QString &workspaceId);

 private:
  // What a step moves inside its transaction, at its time `now`, tagged with its outbox row `stepRowId`.
  using StepMoves = std::function<void(const QString &now, const QString &stepRowId)>;

  SqliteDatabase &db() const;
  // The transfer a step starts from; not found, or the step's refusal when its status is not one it starts from.
  StockTransferResult<StockTransfer> startStep(const stock_transfers_detail::TransferStep &step, const QString &localId,
                                               const QString &workspaceId) const;
  // One step in one transaction: the header's status, what `moves` does, then the step's outbox row; the
  // transfer read back after it.
  StockTransfer recordStep(const stock_transfers_detail::TransferStep &step, const QString &actorId,
                           const stock_transfers_detail::StepApproval &approval, const QString &localId,
                           const QString &workspaceId, const StepMoves &moves);
  void insertMovement(const QString &workspaceId, const StockTransferItem &item, qint64 delta, const QString &now,
                      const QString &stepRowId);
  void raiseBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                  const QString &stepRowId);
  void lowerBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                  const QString &stepRowId);
  StockTransfer reread(const QString &localId, const QString &workspaceId, const char *message) const;

  std::shared_ptr<AppDatabase> database_;
  const Clock &clock_;
};

// StateError "StockTransfersRepository read before AppDatabase ready. ..." until the database is open.
extern const Provider<std::shared_ptr<StockTransfersRepository>> stockTransfersRepositoryProvider;

}  // namespace tavro
