// The three batch operations the screens offer (add a batch of stock, set its recall and cold-chain flags,
// adjust its quantity and cost under a manager's attestation), done on the server and then written into the
// device's "batches" table at once, ahead of the next catalogue pull. Online only: nothing is queued, and
// without a workspace they fail at once. The local copy is best effort: a failure to write it never changes
// the operation's result.
#pragma once

#include "tavrolinde_mobile/src/net/batches_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class BatchActionErrorKind { offline, network, rejected };

class BatchActionError {
 public:
  BatchActionError(BatchActionErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  BatchActionErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Refusals: the server's code ("not_found", "unauthorized", "manager_pin_invalid", ...).
  std::optional<QString> code() const {
    return kind_ == BatchActionErrorKind::rejected ? std::optional<QString>(code_) : std::nullopt;
  }
  // "BatchActionOffline", "BatchActionNetwork", "BatchActionRejected".
  QString typeName() const;
  bool operator==(const BatchActionError &) const = default;

 private:
  BatchActionErrorKind kind_;
  QString message_;
  QString code_;
};

template <class T>
using BatchActionResult = Result<T, BatchActionError>;

BatchActionError mapBatchesErrorToAction(const BatchesError &error);

class BatchActionsController {
 public:
  explicit BatchActionsController(Ref ref) : ref_(std::move(ref)) {}

  // The new batch's id.
  QCoro::Task<BatchActionResult<QString>> createBatch(BatchCreateBody body);
  // The batch id. Neither flag given: the server is still asked, nothing is written here.
  QCoro::Task<BatchActionResult<QString>> setFlags(QString batchId, std::optional<bool> isColdChainBroken,
                                                   std::optional<bool> isRecalled);
  // `newQty` is the shelf as counted: the server is asked for it less the batch's unsent movements (refused
  // while one of them is being pushed, or when they hold more than the count). The local quantity becomes the
  // server's answer with those movements on top, and so does the result's quantity.
  // `key`: the correction's intent, kept by the sheet across presses.
  QCoro::Task<BatchActionResult<AdjustBatchResult>> adjustBatch(QString batchId, qint64 newQty,
                                                                std::optional<qint64> costMinor, QString reason,
                                                                QString managerPinHash, QString managerUserId,
                                                                IntentKey key);
  // The batch's stock as the device holds it (the server's figure and the device's unsent movements); none
  // when the device has no such batch or the database is not open.
  std::optional<qint64> deviceStockOf(const QString &batchId);
  // The kinds of the refused rows (failed, or held for the user) that move the batch's stock: a count leaves
  // them out, and sent again after it they would move the stock once more.
  QStringList refusedRowKindsOf(const QString &batchId);
  // Whether the product already has a batch of this number on the device (trimmed, exact case); false while
  // the database is not open.
  bool localBatchNoExists(const QString &batchNo, const QString &productId);

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<BatchActionsController>> batchActionsControllerProvider;

}  // namespace tavro
