#include "tavrolinde_mobile/src/net/license_docs_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

QString licenseDocTypeWireName(LicenseDocType type) {
  switch (type) {
    case LicenseDocType::tradeLicense: return QStringLiteral("trade_license");
    case LicenseDocType::ncdPermit: return QStringLiteral("ncd_permit");
    case LicenseDocType::tin: return QStringLiteral("tin");
    case LicenseDocType::bin: return QStringLiteral("bin");
    case LicenseDocType::drugLicense: break;
  }
  return QStringLiteral("drug_license");
}

LicenseDocType licenseDocTypeFromWire(const std::optional<QString> &wire) {
  if (wire == u"trade_license") return LicenseDocType::tradeLicense;
  if (wire == u"ncd_permit") return LicenseDocType::ncdPermit;
  if (wire == u"tin") return LicenseDocType::tin;
  if (wire == u"bin") return LicenseDocType::bin;
  return LicenseDocType::drugLicense;
}

LicenseDoc LicenseDoc::fromJson(const Json &object) {
  LicenseDoc doc;
  doc.id = wireText(object, "id").value_or(QString());
  doc.branchId = wireText(object, "branch_id").value_or(QString());
  doc.docType = licenseDocTypeFromWire(wireText(object, "doc_type"));
  doc.title = wireText(object, "title");
  doc.docNumber = wireText(object, "doc_number").value_or(QString());
  doc.issuedAt = wireWholeNumber(object, "issued_at");
  doc.expiresAt = wireWholeNumber(object, "expires_at");
  doc.hasFile = wireBool(object, "has_file").value_or(false);
  doc.note = wireText(object, "note");
  doc.daysToExpiry = wireWholeNumber(object, "days_to_expiry");
  checkWireNumber(object, "created_at");
  checkWireNumber(object, "updated_at");
  return doc;
}

LicenseDocsError LicenseDocsError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return LicenseDocsError(LicenseDocsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QString());
      if (code == u"not_found") return LicenseDocsError(LicenseDocsErrorKind::notFound, error.message());
      if (code.startsWith(u"pin_invalid")) return LicenseDocsError(LicenseDocsErrorKind::pinRejected, error.message());
      if (code == u"branch_not_found") return LicenseDocsError(LicenseDocsErrorKind::branchNotFound, error.message());
      LicenseDocsError e(LicenseDocsErrorKind::validation, error.message());
      e.code_ = code;
      return e;
    }
    case AuthApiErrorKind::server: {
      LicenseDocsError e(LicenseDocsErrorKind::server, error.message());
      e.status_ = error.status();
      return e;
    }
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return LicenseDocsError(LicenseDocsErrorKind::network, error.message());
}

LicenseDocsError LicenseDocsError::missingWorkspace() {
  return LicenseDocsError(LicenseDocsErrorKind::missingWorkspace, QStringLiteral("No active workspace"));
}

QString LicenseDocsError::typeName() const {
  switch (kind_) {
    case LicenseDocsErrorKind::validation: return QStringLiteral("LicenseDocsValidationError");
    case LicenseDocsErrorKind::pinRejected: return QStringLiteral("LicenseDocsPinRejectedError");
    case LicenseDocsErrorKind::branchNotFound: return QStringLiteral("LicenseDocsBranchNotFoundError");
    case LicenseDocsErrorKind::notFound: return QStringLiteral("LicenseDocsNotFoundError");
    case LicenseDocsErrorKind::unauthorized: return QStringLiteral("LicenseDocsUnauthorizedError");
    case LicenseDocsErrorKind::server: return QStringLiteral("LicenseDocsServerError");
    case LicenseDocsErrorKind::network: return QStringLiteral("LicenseDocsNetworkError");
    case LicenseDocsErrorKind::missingWorkspace: return QStringLiteral("LicenseDocsMissingWorkspaceError");
  }
  return QStringLiteral("LicenseDocsError");
}

QCoro::Task<LicenseDocsResult<LicenseDocsPage>> LicenseDocsClient::list(std::optional<LicenseDocType> type) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("100")}};
  if (type) options.query.append({QStringLiteral("doc_type"), licenseDocTypeWireName(*type)});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs"), std::move(options));
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  co_return Ok(LicenseDocsPage{objectRowsOf<LicenseDoc>(answer.value(), "items")});
}

QCoro::Task<LicenseDocsResult<LicenseExpiringFeed>> LicenseDocsClient::expiring() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("within_days"), QStringLiteral("60")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs/expiring"), std::move(options));
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  LicenseExpiringFeed feed;
  feed.items = objectRowsOf<LicenseDoc>(answer.value(), "items");
  feed.expiredCount = wireWholeNumber(answer.value(), "expired_count").value_or(0);
  feed.expiringCount = wireWholeNumber(answer.value(), "expiring_count").value_or(0);
  co_return Ok(std::move(feed));
}

QCoro::Task<LicenseDocsResult<LicenseDoc>> LicenseDocsClient::get(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("document id"));
  if (segment.isErr()) co_return Err(LicenseDocsError::fromApiError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs/") + segment.value());
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  const Json *inner = asObject(answer.value(), "data");
  co_return Ok(LicenseDoc::fromJson(inner && inner->is_object() ? *inner : answer.value()));
}

const Provider<std::shared_ptr<LicenseDocsClient>> licenseDocsClientProvider{
    QStringLiteral("licenseDocsClientProvider"), [](Ref &ref) -> std::shared_ptr<LicenseDocsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<LicenseDocsClient>(std::move(api));
    }};

}  // namespace tavro
