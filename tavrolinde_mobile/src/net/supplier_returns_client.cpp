#include "tavrolinde_mobile/src/net/supplier_returns_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

std::optional<QString> SupplierReturnsError::pinReason() const {
  if (kind_ != SupplierReturnsErrorKind::validation || code_ != QLatin1String("manager_pin_invalid") || !details_ ||
      !details_->is_object()) {
    return std::nullopt;
  }
  return wireText(*details_, "pin_reason");
}

QString SupplierReturnsError::typeName() const {
  switch (kind_) {
    case SupplierReturnsErrorKind::transient: return QStringLiteral("SupplierReturnsTransientError");
    case SupplierReturnsErrorKind::validation: return QStringLiteral("SupplierReturnsValidationError");
    case SupplierReturnsErrorKind::notFound: return QStringLiteral("SupplierReturnsNotFoundError");
    case SupplierReturnsErrorKind::unauthorized: return QStringLiteral("SupplierReturnsUnauthorizedError");
    case SupplierReturnsErrorKind::unknown: break;
  }
  return QStringLiteral("SupplierReturnsUnknownError");
}

SupplierReturnsError mapSupplierReturnsError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized:
      return SupplierReturnsError(SupplierReturnsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QStringLiteral("unknown"));
      if (code == QLatin1String("not_found")) {
        return SupplierReturnsError(SupplierReturnsErrorKind::notFound, error.message());
      }
      return SupplierReturnsError(SupplierReturnsErrorKind::validation, error.message(), code, error.details());
    }
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled:
      return SupplierReturnsError(SupplierReturnsErrorKind::transient, error.message());
  }
  return SupplierReturnsError(SupplierReturnsErrorKind::unknown, error.message());
}

SupplierReturnAttachmentDto SupplierReturnAttachmentDto::fromJson(const Json &o) {
  wireText(o, "supplier_return_id");
  return SupplierReturnAttachmentDto{wireText(o, "id").value_or(QString()), wireText(o, "filename").value_or(QString()),
                                     wireText(o, "content_type").value_or(QStringLiteral("application/octet-stream")),
                                     wireWholeNumber(o, "size_bytes").value_or(0),
                                     wireWholeNumber(o, "created_at").value_or(0)};
}

QCoro::Task<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>> SupplierReturnsClient::listAttachments(
    QString returnId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(returnId, QStringLiteral("supplier return id"));
  if (segment.isErr()) co_return Err(mapSupplierReturnsError(segment.error()));
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/supplier-returns/") + segment.value() + QStringLiteral("/attachments"));
  if (answer.isErr()) co_return Err(mapSupplierReturnsError(answer.error()));
  co_return Ok(attachmentRowsOf<SupplierReturnAttachmentDto>(answer.value()));
}

const Provider<std::shared_ptr<SupplierReturnsClient>> supplierReturnsClientProvider{
    QStringLiteral("supplierReturnsClientProvider"), [](Ref &ref) -> std::shared_ptr<SupplierReturnsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<SupplierReturnsClient>(std::move(api));
    }};

}  // namespace tavro
