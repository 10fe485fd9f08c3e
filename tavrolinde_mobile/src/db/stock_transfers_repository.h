// Stock moving from one branch of the workspace to another: batches by quantity and devices one by one.
// Drafted with its lines, sent by a manager (the goods leave the source branch), received at the
// destination, or cancelled from any of these states (undoing what it moved). Each step changes the local
// rows and stock and queues its outbox row in one transaction. Recalled, sample and expired batches are
// never put on a transfer.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/result.h"

namespace tavro {

class AppDatabase;
class SqliteDatabase;

enum class StockTransferStatus { draft, sent, received, cancelled };
QString toString(StockTransferStatus status);

enum class StockTransferComplianceReason { recalled, sample, expired };
QString toString(StockTransferComplianceReason reason);

struct StockTransfer {
  QString localId;
  std::optional<QString> transferNo;
  QString fromBranchId;
  QString toBranchId;
  StockTransferStatus status = StockTransferStatus::draft;
  std::optional<QString> notes;
  QDateTime createdAt;

  bool operator==(const StockTransfer &) const = default;
};

struct StockTransferDraftItem {
  QString batchId;
  QString productId;
  qint64 qty = 0;
};

struct StockTransferDraftUnit {
  QString unitId;
  QString productId;
};

struct StockTransferItem {
  QString batchId;
  QString productId;
  qint64 qty = 0;
  std::optional<QString> productName;
  std::optional<QString> batchNo;
  std::optional<QDateTime> expiryDate;
  std::optional<qint64> availableQty;  // the batch's local stock; none when the device does not hold it

  bool operator==(const StockTransferItem &) const = default;
};

struct StockTransferUnitItem {
  QString unitId;
  QString productId;
  std::optional<QString> productName;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> variantLabel;
  std::optional<QString> conditionGrade;

  // The IMEI, else the serial number, else the unit id.
  QString identityLabel() const;
  bool operator==(const StockTransferUnitItem &) const = default;
};

enum class StockTransferErrorKind {
  complianceBlocked,
  insufficientStock,
  sameBranch,
  noItems,
  actionMissingActor,
  actionMissingPin,
  missingPin,
  notSent,
  notDraft,
  notEditable,
  notFound,
  unitUnavailable,
};

struct StockTransferError {
  StockTransferErrorKind kind = StockTransferErrorKind::notFound;
  std::optional<StockTransferComplianceReason> reason;  // complianceBlocked
  QString batchId;                                     // insufficientStock
  qint64 available = 0;
  qint64 requested = 0;
  QString unitLabel;                                   // unitUnavailable: the IMEI, serial or id

  // "StockTransferComplianceBlocked", "StockTransferInsufficientStock", ... after the kind.
  QString typeName() const;
  bool operator==(const StockTransferError &) const = default;
};

template <class T>
using StockTransferResult = Result<T, StockTransferError>;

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

 private:
  SqliteDatabase &db() const;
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
