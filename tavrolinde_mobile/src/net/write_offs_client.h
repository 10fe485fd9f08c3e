// Records on the server that a quantity of one batch left stock without a sale (spoiled, damaged, expired,
// stolen, lost or other), under a manager's attestation, and gives back the value written off.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class WriteOffReasonCode { spoiled, damaged, expired, stolen, lost, other };

// "spoiled", "damaged", "expired", "stolen", "lost", "other".
QString writeOffReasonName(WriteOffReasonCode reason);

struct WriteOffResult {
  qint64 totalValueMinor = 0;
  bool operator==(const WriteOffResult &) const = default;
};

enum class WriteOffsErrorKind { validation, server, unauthorized, network };

class WriteOffsError {
 public:
  WriteOffsError(WriteOffsErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  WriteOffsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Validation errors: the server's code ("manager_pin_invalid", "insufficient_stock", ...).
  std::optional<QString> code() const {
    return kind_ == WriteOffsErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // "WriteOffsValidationError", "WriteOffsServerError", "WriteOffsUnauthorizedError", "WriteOffsNetworkError".
  QString typeName() const;
  bool operator==(const WriteOffsError &) const = default;

 private:
  WriteOffsErrorKind kind_;
  QString message_;
  QString code_;
};

WriteOffsError mapAuthErrorToWriteOffs(const AuthApiError &error);

struct WriteOffRequest {
  QString batchId;
  QString productId;
  qint64 qty = 0;
  WriteOffReasonCode reason = WriteOffReasonCode::other;
  std::optional<QString> note;
  QString managerPinHash;
  QString managerUserId;

  // One line; a blank note is left out, another sent trimmed.
  Json toJson() const;
};

class WriteOffsClient {
 public:
  explicit WriteOffsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Sent with the key of the write-off's intent: a resend after a lost answer takes the stock off once.
  QCoro::Task<Result<WriteOffResult, WriteOffsError>> createWriteOff(WriteOffRequest request, IntentKey key);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<WriteOffsClient>> writeOffsClientProvider;

}  // namespace tavro
