/*
 * Reads four sales audits through the workspace's API client and turns each answer into a page of
 * typed rows. The public fetch methods pick only a path and a row type, while the shared fetch
 * template builds the query, awaits the GET and decodes the "items" list. A failed request and an
 * answer that cannot be decoded both leave through ComplianceAuditError::fromApiError, so callers
 * handle one error type. The row readers share the small field helpers at the top, which decide
 * what a missing key becomes.
 */
#include "tavrolinde_mobile/src/net/compliance_audit_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/batches_client.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace compliance_audit_detail {

// These helpers serve the row fields that are not optional: an absent key becomes an empty text or
// 0 instead of failing the row. Fields read with wireText directly stay optional and keep the
// difference between absent and present.
QString text(const Json &object, std::string_view key) { return wireText(object, key).value_or(QString()); }
qint64 whole(const Json &object, std::string_view key) { return wireWholeNumber(object, key).value_or(0); }
// An unreadable time does not fail the row either: a bad text or a boolean gives none and ends as
// 0. A stored 0 can therefore mean "not known" as well as the start of 1970.
qint64 time(const Json &object, std::string_view key) {
  return parseComplianceTimestamp(findField(object, key)).value_or(0);
}
// "sale_item_id", else "id".
QString saleItemId(const Json &object) {
  // The fallback is tried only when "sale_item_id" yields no value; with both keys absent the id
  // is empty.
  if (const std::optional<QString> id = wireText(object, "sale_item_id")) return *id;
  return text(object, "id");
}

}  // namespace compliance_audit_detail

namespace cad = compliance_audit_detail;

std::optional<qint64> parseComplianceTimestamp(const Json *value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> number = readWholeNumber(*value);
    if (!number) return std::nullopt;
    // The size of the number decides its unit: 1,700,000,000 is below the limit, so it counts as
    // seconds and gives 1,700,000,000,000, while 1,700,000,000,000 is returned unchanged. As
    // milliseconds the limit is early March 1973; as seconds it lies thousands of years ahead, so
    // present-day stamps in either unit fall on the right side.
    return *number >= 100'000'000'000 ? *number : *number * 1000;
  }
  // A text that does not parse falls through to the final return, like the kinds not handled here.
  if (const std::optional<QString> text = readString(*value)) {
    const std::optional<QDateTime> parsed = parseDateTimeText(*text);
    if (parsed) return parsed->toMSecsSinceEpoch();
  }
  return std::nullopt;
}

// Folds the API error kinds into four. Timeout and cancellation join network, so a caller cannot
// tell them apart by kind, only by the message. The switch names each kind without a default,
// which lets a compiler warn when a new one is added.
ComplianceAuditError ComplianceAuditError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation: {
      ComplianceAuditError e(ComplianceAuditErrorKind::validation, error.message());
      // A validation error has a code set even when the server sent none; it is then an empty
      // text, not nullopt.
      e.code_ = error.code().value_or(QString());
      return e;
    }
    case AuthApiErrorKind::server: return ComplianceAuditError(ComplianceAuditErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized:
      return ComplianceAuditError(ComplianceAuditErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return ComplianceAuditError(ComplianceAuditErrorKind::network, error.message());
}

QString ComplianceAuditError::typeName() const {
  switch (kind_) {
    case ComplianceAuditErrorKind::validation: return QStringLiteral("ComplianceAuditValidationError");
    case ComplianceAuditErrorKind::server: return QStringLiteral("ComplianceAuditServerError");
    case ComplianceAuditErrorKind::unauthorized: return QStringLiteral("ComplianceAuditUnauthorizedError");
    case ComplianceAuditErrorKind::network: break;
  }
  return QStringLiteral("ComplianceAuditNetworkError");
}

AntibioticAuditRow AntibioticAuditRow::fromJson(const Json &object) {
  AntibioticAuditRow row;
  // The id comes from "id" alone here; the other three rows prefer "sale_item_id".
  row.id = cad::text(object, "id");
  row.saleNo = wireText(object, "sale_no");
  row.branchId = wireText(object, "branch_id");
  row.customerId = wireText(object, "customer_id");
  row.prescriberName = wireText(object, "prescriber_name");
  row.productId = cad::text(object, "product_id");
  row.brandName = cad::text(object, "brand_name");
  row.qty = cad::whole(object, "qty");
  row.hasRx = batchFlag(findField(object, "has_rx"));
  row.overrideReason = wireText(object, "override_reason");
  row.createdAt = cad::time(object, "created_at");
  return row;
}

LicenseGradeAuditRow LicenseGradeAuditRow::fromJson(const Json &object) {
  LicenseGradeAuditRow row;
  row.id = cad::saleItemId(object);
  row.saleNo = wireText(object, "sale_no");
  row.branchId = wireText(object, "branch_id");
  row.branchLicenseGrade = wireText(object, "branch_license_grade");
  row.productId = cad::text(object, "product_id");
  row.brandName = cad::text(object, "brand_name");
  row.productMinLicenseGrade = wireText(object, "product_min_license_grade");
  row.qty = cad::whole(object, "qty");
  row.createdAt = cad::time(object, "created_at");
  return row;
}

ExpiredAuditRow ExpiredAuditRow::fromJson(const Json &object) {
  ExpiredAuditRow row;
  row.id = cad::saleItemId(object);
  row.saleNo = wireText(object, "sale_no");
  row.branchId = wireText(object, "branch_id");
  row.productId = cad::text(object, "product_id");
  row.brandName = cad::text(object, "brand_name");
  row.batchNo = cad::text(object, "batch_no");
  row.expiryDate = cad::time(object, "expiry_date");
  row.isRecalled = batchFlag(findField(object, "is_recalled"));
  row.isSample = batchFlag(findField(object, "is_sample"));
  row.qty = cad::whole(object, "qty");
  row.createdAt = cad::time(object, "created_at");
  return row;
}

MrpAuditRow MrpAuditRow::fromJson(const Json &object) {
  MrpAuditRow row;
  row.id = cad::saleItemId(object);
  row.saleNo = wireText(object, "sale_no");
  row.branchId = wireText(object, "branch_id");
  row.productId = cad::text(object, "product_id");
  row.brandName = cad::text(object, "brand_name");
  row.qty = cad::whole(object, "qty");
  row.unitPriceMinor = cad::whole(object, "unit_price_minor");
  row.mrpMinor = cad::whole(object, "mrp_minor");
  // The server's figure wins; otherwise the difference is taken from the two fields just read, so
  // this line must stay below them. A price of 1250 and an MRP of 1200 give 50. With "mrp_minor"
  // absent the MRP is 0 and the result is the whole price, 1250.
  row.overageMinor = wireWholeNumber(object, "overage_minor").value_or(row.unitPriceMinor - row.mrpMinor);
  row.createdAt = cad::time(object, "created_at");
  return row;
}

// The template can live outside the header because it is private and its only uses are the four
// methods below. Its parameters are taken by value so that the coroutine owns them while it is
// suspended.
template <class Row>
QCoro::Task<ComplianceAuditResult<Row>> ComplianceAuditClient::fetch(QString path, std::optional<QString> branchId,
                                                                     qint64 since, qint64 until) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("100")},
                   {QStringLiteral("from"), QString::number(since)},
                   {QStringLiteral("to"), QString::number(until)}};
  // An empty branch id is treated like none: the parameter is left out rather than sent blank.
  if (branchId && !branchId->isEmpty()) options.query.append({QStringLiteral("branch_id"), *branchId});
  const ApiResult answer = co_await api_->getJson(std::move(path), std::move(options));
  if (answer.isErr()) co_return Err(ComplianceAuditError::fromApiError(answer.error()));
  const Json &data = answer.value();
  // Decoding runs inside readAnswer so that a malformed row comes back as an error value. One such
  // row fails the whole read; no shortened page is returned.
  const Result<QList<Row>, AuthApiError> rows = readAnswer([&data] { return objectRowsOf<Row>(data, "items"); });
  if (rows.isErr()) co_return Err(ComplianceAuditError::fromApiError(rows.error()));
  ComplianceAuditPage<Row> page;
  page.rows = rows.value();
  co_return Ok(std::move(page));
}

// Here and in the three methods below, nothing but this call ties the path to the row type, so
// change both together. The task of fetch is returned directly, with no coroutine of its own.
QCoro::Task<ComplianceAuditResult<AntibioticAuditRow>> ComplianceAuditClient::fetchAntibioticRegister(
    std::optional<QString> branchId, qint64 since, qint64 until) {
  return fetch<AntibioticAuditRow>(QStringLiteral("/api/compliance/antibiotic-register"), std::move(branchId), since, until);
}

QCoro::Task<ComplianceAuditResult<LicenseGradeAuditRow>> ComplianceAuditClient::fetchLicenseGradeAudit(
    std::optional<QString> branchId, qint64 since, qint64 until) {
  return fetch<LicenseGradeAuditRow>(QStringLiteral("/api/compliance/license-grade-audit"), std::move(branchId), since, until);
}

QCoro::Task<ComplianceAuditResult<ExpiredAuditRow>> ComplianceAuditClient::fetchExpiredAudit(
    std::optional<QString> branchId, qint64 since, qint64 until) {
  return fetch<ExpiredAuditRow>(QStringLiteral("/api/compliance/expired-audit"), std::move(branchId), since, until);
}

QCoro::Task<ComplianceAuditResult<MrpAuditRow>> ComplianceAuditClient::fetchMrpAudit(std::optional<QString> branchId,
                                                                                     qint64 since, qint64 until) {
  return fetch<MrpAuditRow>(QStringLiteral("/api/compliance/mrp-audit"), std::move(branchId), since, until);
}

const Provider<std::shared_ptr<ComplianceAuditClient>> complianceAuditClientProvider{
    QStringLiteral("complianceAuditClientProvider"), [](Ref &ref) -> std::shared_ptr<ComplianceAuditClient> {
      // Without an API client the provider yields a null pointer, which users must check. This
      // also keeps a null out of the client, whose fetch uses api_ without testing it.
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ComplianceAuditClient>(std::move(api));
    }};

}  // namespace tavro
