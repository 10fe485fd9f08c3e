// The online client of supplier returns: here the list of files attached to one return. Errors are the
// returns' own family; there are no sample rows.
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

enum class SupplierReturnsErrorKind { unknown, transient, validation, notFound, unauthorized };

class SupplierReturnsError {
 public:
  SupplierReturnsError(SupplierReturnsErrorKind kind, QString message, QString code = {},
                       std::optional<Json> details = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), details_(std::move(details)) {}
  SupplierReturnsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  std::optional<QString> code() const {
    return kind_ == SupplierReturnsErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // The refusal's details object, where a manager-PIN refusal carries its reason.
  const std::optional<Json> &details() const { return details_; }
  // For "manager_pin_invalid": the details' "pin_reason"; none otherwise. Throws WireFieldTypeError when it
  // is not a text.
  std::optional<QString> pinReason() const;
  // "SupplierReturnsUnknownError", "SupplierReturnsTransientError", "SupplierReturnsValidationError",
  // "SupplierReturnsNotFoundError", "SupplierReturnsUnauthorizedError".
  QString typeName() const;
  bool operator==(const SupplierReturnsError &) const = default;

 private:
  SupplierReturnsErrorKind kind_;
  QString message_;
  QString code_;
  std::optional<Json> details_;
};

SupplierReturnsError mapSupplierReturnsError(const AuthApiError &error);

struct SupplierReturnAttachmentDto {
  QString id;
  QString filename;
  QString contentType = QStringLiteral("application/octet-stream");
  qint64 sizeBytes = 0;
  qint64 createdAt = 0;
  bool isImage() const { return contentType.startsWith(QLatin1String("image/")); }
  static SupplierReturnAttachmentDto fromJson(const Json &object);
  bool operator==(const SupplierReturnAttachmentDto &) const = default;
};

class SupplierReturnsClient {
 public:
  explicit SupplierReturnsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>> listAttachments(QString returnId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<SupplierReturnsClient>> supplierReturnsClientProvider;

}  // namespace tavro
