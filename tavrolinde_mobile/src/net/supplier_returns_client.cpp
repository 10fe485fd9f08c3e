/*
 * Carries out the supplier return calls: listing, reading, creating, finalizing, crediting and
 * reopening returns, finding stock to return, and handling attached files. The JSON calls await
 * the API client and pass the answer to one mapping helper, which yields a DTO or a supplier
 * returns error. The attachment calls delegate to shared templates and give them a type whose
 * static functions build this family's errors. Many fromJson methods also check fields they do not
 * keep, so a field of the wrong kind there fails the answer too.
 */
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/paper_attachment_calls.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <chrono>

namespace tavro {

namespace supplier_returns_client_detail {

// Reads for fields that have a plain default: an absent text becomes empty here and an absent
// number 0 below, while a field of the wrong kind still throws. Fields whose absence must stay
// visible are read with wireText or wireWholeNumber directly.
QString text(const Json &object, const char *key) { return wireText(object, key).value_or(QString()); }
qint64 whole(const Json &object, const char *key) { return wireWholeNumber(object, key).value_or(0); }

// Building this error also writes the report, so call it once for a failure. The text that the
// report returns follows the prefix in the message.
SupplierReturnsError unreadable(const std::exception &fault, const QString &prefix = QStringLiteral("Unexpected answer: ")) {
  return SupplierReturnsError(SupplierReturnsErrorKind::unknown,
                              prefix + reportUnreadableAnswer(fault, QStringLiteral("supplier_returns.unreadable_answer")));
}

// The result type follows from what the reader returns, so one helper serves different DTOs. Only
// WireFieldTypeError is turned into an error value; another exception passes through to the
// caller.
template <class Read>
auto readOrUnreadable(Read read) -> SupplierReturnsResult<decltype(read())> {
  try {
    return Ok(read());
  } catch (const WireFieldTypeError &bad) {
    return Err(unreadable(bad));
  }
}

template <class T>
SupplierReturnsResult<T> mapAnswer(const ApiResult &answer) {
  if (answer.isErr()) return Err(mapSupplierReturnsError(answer.error()));
  return readOrUnreadable([&] { return T::fromJson(answer.value()); });
}

// A raw refusal body as the API client's own error, whatever the answer's status: session codes are
// unauthorized, every other code a validation error without details.
AuthApiError decodeRawError(const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  // A refusal without a message uses its code as the text: the code "session_expired" alone gives
  // an unauthorized error reading "session_expired".
  const QString message = refusal.message.value_or(refusal.code);
  if (refusal.code == QLatin1String("unauthenticated") || refusal.code == QLatin1String("session_expired") ||
      refusal.code == QLatin1String("invalid_credentials")) {
    return AuthApiError::unauthorized(message);
  }
  return AuthApiError::validation(refusal.code, message);
}

// None means that the result holds no refusal, either because the request itself failed or because
// its body is not one; the caller must then decide by other means.
std::optional<SupplierReturnsError> rawRefusal(const HttpResult &result) {
  if (result.isErr()) return std::nullopt;
  const std::optional<Json> body = rawRefusalBody(result.value());
  if (!body) return std::nullopt;
  return mapSupplierReturnsError(decodeRawError(*body));
}

SupplierReturnsError rawFailure(const QString &prefix, const HttpResult &result) {
  return SupplierReturnsError(SupplierReturnsErrorKind::transient, prefix + rawFailureText(result));
}

// How the supplier returns' file calls name their failures.
struct ReturnAttachmentFaults {
  // These functions form the contract with the paper attachment templates, which take the struct
  // as a type argument, so their names and signatures cannot change on this side alone. Nothing
  // here holds state, so no object of it is needed.
  static SupplierReturnsError called(const AuthApiError &error) { return mapSupplierReturnsError(error); }
  static std::optional<SupplierReturnsError> refused(const HttpResult &result) { return rawRefusal(result); }
  static SupplierReturnsError failed(const QString &prefix, const HttpResult &result) { return rawFailure(prefix, result); }
  static SupplierReturnsError unreadable(const std::exception &fault, const QString &prefix) {
    // The qualified name is needed: inside the struct a plain "unreadable" finds this member
    // first, and the call would recurse without end.
    return supplier_returns_client_detail::unreadable(fault, prefix);
  }
  static SupplierReturnsError unknown(QString text) {
    return SupplierReturnsError(SupplierReturnsErrorKind::unknown, std::move(text));
  }
  static SupplierReturnsError notFound(QString text) {
    return SupplierReturnsError(SupplierReturnsErrorKind::notFound, std::move(text));
  }
  static SupplierReturnsError unauthorized(QString text) {
    return SupplierReturnsError(SupplierReturnsErrorKind::unauthorized, std::move(text));
  }
};

// "/api/supplier-returns/<id><tail>", the id one segment.
Result<QString, SupplierReturnsError> returnPath(const QString &returnId, const QString &tail = QString()) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(returnId, QStringLiteral("supplier return id"));
  if (segment.isErr()) return Err(mapSupplierReturnsError(segment.error()));
  return Ok(QStringLiteral("/api/supplier-returns/") + segment.value() + tail);
}

// The attachment id is checked first, so when both ids are bad the error speaks of the attachment.
// Segments "r1" and "a2" give "/api/supplier-returns/r1/attachments/a2".
Result<QString, SupplierReturnsError> attachmentPath(const QString &returnId, const QString &attachmentId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(attachmentId, QStringLiteral("attachment id"));
  if (segment.isErr()) return Err(mapSupplierReturnsError(segment.error()));
  return returnPath(returnId, QStringLiteral("/attachments/") + segment.value());
}

// The manager's proof shared by finalize, credit and reopen. Both keys are written even when a
// value is empty.
Json attestation(const QString &managerPinHash, const QString &managerUserId) {
  Json body = Json::object();
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  return body;
}

// The media type of a Content-Type header: the text before the first ";", trimmed.
QString mediaTypeOf(const HttpResponse &response) {
  const std::optional<QByteArray> header = response.headers.value("Content-Type");
  // Without the header the file counts as bytes of unknown type. A header that is present but has
  // nothing before its ";" gives an empty text, not this fallback.
  if (!header) return QStringLiteral("application/octet-stream");
  const qsizetype semicolon = header->indexOf(';');
  // "application/pdf; name=x" has its first ";" at index 15, so left(15) gives "application/pdf";
  // with no ";" the index is -1 and the whole header is used.
  return QString::fromUtf8(semicolon < 0 ? *header : header->left(semicolon)).trimmed();
}

}  // namespace supplier_returns_client_detail

namespace srcd = supplier_returns_client_detail;

std::optional<QString> SupplierReturnsError::pinReason() const {
  // The order matters: details_ is tested before it is dereferenced, and must be an object before
  // a key is looked up in it. Other validation codes give none even if their details contain
  // "pin_reason".
  if (kind_ != SupplierReturnsErrorKind::validation || code_ != QLatin1String("manager_pin_invalid") || !details_ ||
      !details_->is_object()) {
    return std::nullopt;
  }
  return readString(*details_, "pin_reason");
}

QString SupplierReturnsError::typeName() const {
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // kind. The unknown kind, and a value outside the enum, end at the last return.
  switch (kind_) {
    case SupplierReturnsErrorKind::transient: return QStringLiteral("SupplierReturnsTransientError");
    case SupplierReturnsErrorKind::validation: return QStringLiteral("SupplierReturnsValidationError");
    case SupplierReturnsErrorKind::notFound: return QStringLiteral("SupplierReturnsNotFoundError");
    case SupplierReturnsErrorKind::unauthorized: return QStringLiteral("SupplierReturnsUnauthorizedError");
    case SupplierReturnsErrorKind::unknown: break;
  }
  return QStringLiteral("SupplierReturnsUnknownError");
}

// Sorts API errors into the kinds of this family. Only the validation kind carries a code and
// details onward, and pinReason depends on both.
SupplierReturnsError mapSupplierReturnsError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized:
      return SupplierReturnsError(SupplierReturnsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QStringLiteral("unknown"));
      // A missing record arrives as a validation error with a code, so it is split off here: code
      // "not_found" with message "gone" becomes a notFound error with the text "gone", and its
      // details are not passed on.
      if (code == QLatin1String("not_found")) {
        return SupplierReturnsError(SupplierReturnsErrorKind::notFound, error.message());
      }
      return SupplierReturnsError(SupplierReturnsErrorKind::validation, error.message(), code, error.details());
    }
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    // A cancelled call is grouped with the failures of server and connection, so it too is
    // reported as transient.
    case AuthApiErrorKind::cancelled:
      return SupplierReturnsError(SupplierReturnsErrorKind::transient, error.message());
  }
  return SupplierReturnsError(SupplierReturnsErrorKind::unknown, error.message());
}

SupplierReturnSummaryDto SupplierReturnSummaryDto::fromJson(const Json &o) {
  wireText(o, "supplier_id");
  // The values are matched to fields by position. Several neighbours share a type, so a swapped
  // pair, such as total_minor and credit_minor, would compile and show wrong amounts.
  return SupplierReturnSummaryDto{srcd::text(o, "id"),
                                  srcd::text(o, "return_no"),
                                  srcd::text(o, "supplier_name"),
                                  wireText(o, "status").value_or(QStringLiteral("draft")),
                                  srcd::whole(o, "total_minor"),
                                  srcd::whole(o, "credit_minor"),
                                  srcd::whole(o, "created_at")};
}

SupplierReturnLineDto SupplierReturnLineDto::fromJson(const Json &o) {
  wireText(o, "product_id");
  wireText(o, "reason");
  SupplierReturnLineDto line;
  line.id = srcd::text(o, "id");
  line.productName = srcd::text(o, "product_name");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.batchNo = wireText(o, "batch_no");
  line.batchId = wireText(o, "batch_id");
  line.qty = srcd::whole(o, "qty");
  line.costMinor = srcd::whole(o, "cost_minor");
  line.lineTotalMinor = srcd::whole(o, "line_total_minor");
  line.unitId = wireText(o, "unit_id");
  line.serialNo = wireText(o, "serial_no");
  line.imei = wireText(o, "imei");
  return line;
}

SupplierReturnDetailDto SupplierReturnDetailDto::fromJson(const Json &o) {
  checkWireNumber(o, "finalized_at");
  // The summary is read from the same object as the notes and lines, not from a nested one, so its
  // defaults and checks apply to a detail answer too.
  return SupplierReturnDetailDto{SupplierReturnSummaryDto::fromJson(o), wireText(o, "notes"),
                                 objectRowsOf<SupplierReturnLineDto>(o, "lines")};
}

SupplierReturnsPageDto SupplierReturnsPageDto::fromJson(const Json &data) {
  return SupplierReturnsPageDto{objectRowsOf<SupplierReturnSummaryDto>(data, "items"), wireText(data, "next_cursor")};
}

ReturnableBatchLineDto ReturnableBatchLineDto::fromJson(const Json &o) {
  for (const char *unkept : {"generic_name", "branch_id"}) wireText(o, unkept);
  checkWireNumber(o, "expiry_date");
  ReturnableBatchLineDto line;
  line.batchId = srcd::text(o, "batch_id");
  line.batchNo = srcd::text(o, "batch_no");
  line.productId = srcd::text(o, "product_id");
  line.productName = srcd::text(o, "product_name");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.qtyOnHand = srcd::whole(o, "qty_on_hand");
  line.costMinor = srcd::whole(o, "cost_minor");
  // Optional, because 0 would claim that the batch expires today; a batch without the number stays
  // none.
  line.daysUntilExpiry = wireWholeNumber(o, "days_until_expiry");
  line.bucket = wireText(o, "bucket");
  return line;
}

// Picks the serial number, then the IMEI, then the unit id, and passes over an empty text as well
// as none. With an empty serial number and IMEI "123" it returns "123". The unit id itself may be
// empty when the answer lacked it.
QString ReturnableUnitLineDto::displayIdentifier() const {
  if (serialNo && !serialNo->isEmpty()) return *serialNo;
  if (imei && !imei->isEmpty()) return *imei;
  return unitId;
}

ReturnableUnitLineDto ReturnableUnitLineDto::fromJson(const Json &o) {
  wireText(o, "branch_id");
  checkWireNumber(o, "received_at");
  ReturnableUnitLineDto line;
  line.unitId = srcd::text(o, "unit_id");
  line.productId = srcd::text(o, "product_id");
  line.productName = srcd::text(o, "product_name");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.serialNo = wireText(o, "serial_no");
  line.imei = wireText(o, "imei");
  line.conditionGrade = wireText(o, "condition_grade");
  line.color = wireText(o, "color");
  line.storage = wireText(o, "storage");
  line.costMinor = srcd::whole(o, "cost_minor");
  return line;
}

ReturnableSupplierGroupDto ReturnableSupplierGroupDto::fromJson(const Json &o) {
  // The two totals are checked but not kept, while the three counts below are taken as the server
  // states them and are not compared with the rows.
  checkWireNumber(o, "total_qty");
  checkWireNumber(o, "total_cost_minor");
  return ReturnableSupplierGroupDto{wireText(o, "supplier_id"),
                                    wireText(o, "supplier_name"),
                                    srcd::whole(o, "batch_count"),
                                    srcd::whole(o, "unit_count"),
                                    srcd::whole(o, "urgent_count"),
                                    objectRowsOf<ReturnableBatchLineDto>(o, "batch_lines"),
                                    objectRowsOf<ReturnableUnitLineDto>(o, "unit_lines")};
}

ReturnableStockDto ReturnableStockDto::fromJson(const Json &data) {
  wireText(data, "business_type");
  checkWireNumber(data, "days_ahead");
  return ReturnableStockDto{objectRowsOf<ReturnableSupplierGroupDto>(data, "suppliers")};
}

Json SupplierReturnCreateLine::toJson() const {
  Json line = Json::object();
  line["product_id"] = utf8FromQString(productId);
  // Only presence counts here: a set but empty id is still written, while none leaves the key out.
  if (batchId) line["batch_id"] = utf8FromQString(*batchId);
  if (unitId) line["unit_id"] = utf8FromQString(*unitId);
  line["qty"] = qty;
  line["cost_minor"] = costMinor;
  line["reason"] = utf8FromQString(reason);
  return line;
}

SupplierReturnFinalizeResult SupplierReturnFinalizeResult::fromJson(const Json &data) {
  checkWireNumber(data, "units_returned");
  SupplierReturnFinalizeResult result;
  // An absent list leaves the result empty, which reads the same as nothing skipped. An entry that
  // yields no text is passed over without failing the answer, unlike a wrong kind of
  // units_returned above.
  if (const Json *skipped = asArray(data, "skipped_unit_ids")) {
    for (const Json &id : *skipped) {
      if (const std::optional<QString> text = readString(id)) result.skippedUnitIds.append(*text);
    }
  }
  return result;
}

SupplierReturnCreditResult SupplierReturnCreditResult::fromJson(const Json &data) {
  wireText(data, "status");
  checkWireNumber(data, "credit_minor");
  return SupplierReturnCreditResult{srcd::text(data, "id")};
}

SupplierReturnReopenResult SupplierReturnReopenResult::fromJson(const Json &data) {
  // As with credit, these fields are checked and not kept: the result carries only the id, so a
  // caller that needs the restored state has to read the return again.
  wireText(data, "status");
  checkWireNumber(data, "lines_restored");
  checkWireNumber(data, "units_restored");
  return SupplierReturnReopenResult{srcd::text(data, "id")};
}

QCoro::Task<SupplierReturnsResult<SupplierReturnsPageDto>> SupplierReturnsClient::list(SupplierReturnsListQuery query) {
  ApiCallOptions options;
  // The page is fixed at 1; moving through the list is done with the cursor filter.
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(query.limit)}};
  // The table holds pointers into query, which saves copying and stays valid because query is this
  // coroutine's own parameter.
  const std::pair<const char *, const std::optional<QString> *> filters[] = {
      {"status", &query.status}, {"q", &query.search}, {"cursor", &query.cursor}, {"supplier_id", &query.supplierId}};
  for (const auto &[key, value] : filters) {
    // Here *value is the optional and **value its text. Status "draft" is added to the query; a
    // none or empty search is left out, so the server sees no blank filter.
    if (*value && !(*value)->isEmpty()) options.query.append({QString::fromLatin1(key), **value});
  }
  // The range ends are tested for presence only, so a bound of 0 is sent as "0".
  if (query.from) options.query.append({QStringLiteral("from"), QString::number(*query.from)});
  if (query.to) options.query.append({QStringLiteral("to"), QString::number(*query.to)});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/supplier-returns"), std::move(options));
  co_return srcd::mapAnswer<SupplierReturnsPageDto>(answer);
}

QCoro::Task<SupplierReturnsResult<SupplierReturnDetailDto>> SupplierReturnsClient::get(QString returnId) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId);
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return srcd::mapAnswer<SupplierReturnDetailDto>(answer);
}

QCoro::Task<SupplierReturnsResult<ReturnableStockDto>> SupplierReturnsClient::returnableStock() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("days_ahead"), QStringLiteral("180")}};
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/supplier-returns/returnable-stock"), std::move(options));
  co_return srcd::mapAnswer<ReturnableStockDto>(answer);
}

QCoro::Task<SupplierReturnsResult<SupplierReturnDetailDto>> SupplierReturnsClient::create(
    QString supplierId, QList<SupplierReturnCreateLine> lines) {
  Json body = Json::object();
  body["supplier_id"] = utf8FromQString(supplierId);
  // Made an array from the start, so a return without lines is sent with [] and not null.
  Json written = Json::array();
  for (const SupplierReturnCreateLine &line : lines) written.push_back(line.toJson());
  body["lines"] = std::move(written);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/supplier-returns"),
                                                   std::move(body), sentOnce);
  co_return srcd::mapAnswer<SupplierReturnDetailDto>(answer);
}

QCoro::Task<SupplierReturnsResult<SupplierReturnFinalizeResult>> SupplierReturnsClient::finalize(QString returnId,
                                                                                               QString managerPinHash,
                                                                                               QString managerUserId) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId, QStringLiteral("/finalize"));
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(),
                                                   srcd::attestation(managerPinHash, managerUserId), sentOnce);
  // Success does not mean that each unit went back: the result lists the ids of units that were
  // skipped.
  co_return srcd::mapAnswer<SupplierReturnFinalizeResult>(answer);
}

QCoro::Task<SupplierReturnsResult<SupplierReturnCreditResult>> SupplierReturnsClient::credit(
    QString returnId, qint64 creditMinor, QString managerPinHash, QString managerUserId, std::optional<QString> note) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId, QStringLiteral("/credit"));
  if (path.isErr()) co_return Err(path.error());
  // The amount and note join the attestation in one flat body; the note key is written only for a
  // text that is not empty.
  Json body = srcd::attestation(managerPinHash, managerUserId);
  body["credit_minor"] = creditMinor;
  if (note && !note->isEmpty()) body["note"] = utf8FromQString(*note);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(), std::move(body), sentOnce);
  co_return srcd::mapAnswer<SupplierReturnCreditResult>(answer);
}

QCoro::Task<SupplierReturnsResult<SupplierReturnReopenResult>> SupplierReturnsClient::reopen(QString returnId,
                                                                                           QString managerPinHash,
                                                                                           QString managerUserId) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId, QStringLiteral("/reopen"));
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(),
                                                   srcd::attestation(managerPinHash, managerUserId), sentOnce);
  co_return srcd::mapAnswer<SupplierReturnReopenResult>(answer);
}

QCoro::Task<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>> SupplierReturnsClient::listAttachments(
    QString returnId) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId, QStringLiteral("/attachments"));
  if (path.isErr()) co_return Err(path.error());
  // The task uses api_ through this object and does not hold a share of it, so the caller must
  // keep the client alive until the task ends.
  co_return co_await listPaperAttachments<srcd::ReturnAttachmentFaults>(*api_, path.value(), "supplier_return_id");
}

QCoro::Task<SupplierReturnsResult<SupplierReturnAttachmentDto>> SupplierReturnsClient::uploadAttachment(
    QString returnId, QByteArray bytes, QString fileName, QString contentType) {
  const Result<QString, SupplierReturnsError> path = srcd::returnPath(returnId, QStringLiteral("/attachments"));
  if (path.isErr()) co_return Err(path.error());
  co_return co_await uploadPaperAttachment<srcd::ReturnAttachmentFaults>(*api_, path.value(), "supplier_return_id", std::move(fileName),
                                                                         std::move(contentType), std::move(bytes));
}

QCoro::Task<SupplierReturnsResult<SupplierReturnAttachmentFile>> SupplierReturnsClient::downloadAttachment(
    QString returnId, QString attachmentId, QString fileName) {
  const Result<QString, SupplierReturnsError> path = srcd::attachmentPath(returnId, attachmentId);
  if (path.isErr()) co_return Err(path.error());
  const SupplierReturnsResult<HttpResponse> file =
      co_await downloadPaperAttachment<srcd::ReturnAttachmentFaults>(*api_, path.value(), true);
  if (file.isErr()) co_return Err(file.error());
  // The name is the one the caller passed in, while the media type comes from the response's
  // header.
  co_return Ok(SupplierReturnAttachmentFile{file.value().body, fileName, srcd::mediaTypeOf(file.value())});
}

QCoro::Task<SupplierReturnsResult<std::monostate>> SupplierReturnsClient::deleteAttachment(QString returnId,
                                                                                         QString attachmentId) {
  const Result<QString, SupplierReturnsError> path = srcd::attachmentPath(returnId, attachmentId);
  if (path.isErr()) co_return Err(path.error());
  co_return co_await deletePaperAttachment<srcd::ReturnAttachmentFaults>(*api_, path.value());
}

const Provider<std::shared_ptr<SupplierReturnsClient>> supplierReturnsClientProvider{
    QStringLiteral("supplierReturnsClientProvider"), [](Ref &ref) -> std::shared_ptr<SupplierReturnsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Null is passed on, so a caller must test the client before use; in return the methods
      // above can dereference api_ without a test.
      if (!api) return nullptr;
      return std::make_shared<SupplierReturnsClient>(std::move(api));
    }};

}  // namespace tavro
