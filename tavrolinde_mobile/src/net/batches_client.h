// The online client of the workspace's stock batches: create a batch with its opening stock and cost, set
// its recall and cold-chain flags, and adjust its quantity under a manager's attestation. Also the demo
// batches of the demo inventory page, shown when no workspace is active.
//
// The flag change goes out once on the raw exchange and reads its answer itself; create and adjust use the
// API client's JSON operations (a write is never repeated once it may have reached the server).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class BatchesErrorKind { unauthorized, notFound, validation, server, network };

class BatchesError {
 public:
  BatchesError(BatchesErrorKind kind, QString message, QString code = {}, int status = 0)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), status_(status) {}
  BatchesErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Validation errors: the server's code ("manager_pin_required", "no_changes", ...); none otherwise.
  std::optional<QString> code() const {
    return kind_ == BatchesErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // Server errors: the HTTP status.
  int status() const { return status_; }
  // "BatchesUnauthorizedError", "BatchesNotFoundError", "BatchesValidationError", "BatchesServerError",
  // "BatchesNetworkError".
  QString typeName() const;
  bool operator==(const BatchesError &) const = default;

 private:
  BatchesErrorKind kind_;
  QString message_;
  QString code_;
  int status_;
};

template <class T>
using BatchesResult = Result<T, BatchesError>;

BatchesError mapAuthErrorToBatches(const AuthApiError &error);

// A flag read leniently: a boolean as it is, a number true when its whole part is not 0, the texts "true"
// and "1" true; anything else (absence included) false.
bool batchFlag(const Json *value);

struct BatchCreateBody {
  QString productId;
  QString batchNo;
  qint64 expiryDate = 0;  // seconds since 1970 (UTC)
  qint64 stockQty = 0;
  qint64 costMinor = 0;
  bool isSample = false;
  // Made once per add-batch sheet, so every attempt from it carries the same id.
  QString clientRequestId;
  std::optional<qint64> mrpMinor;
  std::optional<QString> branchId;
  std::optional<QString> supplierId;

  Json toJson() const;
};

struct BatchRow {
  QString id;
  QString productId;
  QString batchNo;
  qint64 expiryDate = 0;
  qint64 stockQty = 0;
  bool isRecalled = false;
  bool isSample = false;

  // Throws WireFieldTypeError for a text or number field of another kind.
  static BatchRow fromJson(const Json &object);
  bool operator==(const BatchRow &) const = default;
};

struct AdjustBatchResult {
  QString id;
  qint64 stockQty = 0;
  qint64 qtyDelta = 0;

  // Throws WireFieldTypeError for a field of another kind.
  static AdjustBatchResult fromJson(const Json &object);
  bool operator==(const AdjustBatchResult &) const = default;
};

class BatchesClient {
 public:
  explicit BatchesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Keyed by the body's client request id (a fresh key when it has none): a resend after a lost answer
  // adds the stock once.
  QCoro::Task<BatchesResult<BatchRow>> createBatch(BatchCreateBody body);
  // Neither flag given: an empty object is still sent. The flags are set, not toggled: a key per call.
  QCoro::Task<BatchesResult<BatchRow>> patchBatch(QString batchId, std::optional<bool> isRecalled,
                                                  std::optional<bool> isColdChainBroken);
  // `key`: the adjustment's intent, the same for every press of one correction.
  QCoro::Task<BatchesResult<AdjustBatchResult>> adjustBatch(QString batchId, qint64 newQty,
                                                            std::optional<qint64> costMinor, QString reason,
                                                            QString managerPinHash, QString managerUserId,
                                                            IntentKey key);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client; callers treat that as offline.
extern const Provider<std::shared_ptr<BatchesClient>> batchesClientProvider;

// The demo batches of one product of the demo inventory page, as the batches list reads them ("expiry_date"
// and "mfg_date" as "YYYY-MM-DD" of the UTC day `nowMicros` falls on, moved by whole days). A product
// outside the demo page gets one generic batch.
QList<Json> mockBatchesFor(const QString &productId, qint64 nowMicros);

}  // namespace tavro
