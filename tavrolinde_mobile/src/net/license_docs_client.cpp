/*
 * Sends the licence document calls and turns their outcomes into a value or a LicenseDocsError.
 * The document reads go through getJson, whose errors arrive already classified and pass through
 * fromApiError; writes, deletes and downloads get the raw response, so status and body are judged
 * here. The two mappings, fromApiError and fromRefusal, have to agree on the codes they share.
 * create and update meet in sendDoc, which takes an intent key from the client's PendingIntents
 * for the send and settles it afterwards. Ids are encoded as a path segment first, and a rejected
 * id ends the call with no request sent.
 */
#include "tavrolinde_mobile/src/net/license_docs_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace license_docs_client_detail {

// The note as it is sent: trimmed, none when blank.
std::optional<QString> sentNote(const std::optional<QString> &note) {
  if (!note) return std::nullopt;
  QString trimmed = trimText(*note);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

Json secondsOrNull(const std::optional<qint64> &seconds) { return seconds ? Json(*seconds) : Json(nullptr); }

// A form has no null, so an unset time or a blank note is left out here, where jsonBody writes
// null for the times and, on an update, for the note. Both bodies use the same field names and
// have to be changed together.
MultipartForm multipartBody(const LicenseDocInput &input, const LicenseDocUpload &file) {
  MultipartForm form;
  form.addField(QStringLiteral("doc_type"), licenseDocTypeWireName(input.docType));
  form.addField(QStringLiteral("branch_id"), input.branchId);
  form.addField(QStringLiteral("title"), input.title);
  form.addField(QStringLiteral("doc_number"), input.docNumber);
  if (input.issuedAt) form.addField(QStringLiteral("issued_at"), QString::number(*input.issuedAt));
  if (input.expiresAt) form.addField(QStringLiteral("expires_at"), QString::number(*input.expiresAt));
  if (const std::optional<QString> note = sentNote(input.note)) form.addField(QStringLiteral("note"), *note);
  const QString name = trimText(file.fileName);
  // A part without a type is an octet stream to the server anyway; saying so keeps the form well made.
  const QString type = trimText(file.contentType).isEmpty() ? QStringLiteral("application/octet-stream") : file.contentType;
  form.addFile(QStringLiteral("file"), name.isEmpty() ? QStringLiteral("scan") : name, type, file.bytes);
  return form;
}

// A refusal body: "error" as an object with its code and message, or as the code itself.
LicenseDocsError refusalOf(const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  return LicenseDocsError::fromRefusal(refusal.code, refusal.message.value_or(refusal.code));
}

// An error answer without a JSON body: the sign-in ran out when it is a 401.
bool isUnauthorizedStatus(int status) { return status == 401; }

LicenseDocsError unauthorized() {
  return LicenseDocsError::fromRefusal(QStringLiteral("unauthenticated"), QStringLiteral("Unauthorized"));
}

// The document of a create or update answer. An error status with a JSON object is a refusal whatever its
// "ok" says: read as the stored document, a refused change would be reported as saved.
LicenseDocsResult<LicenseDoc> readDocAnswer(const HttpResult &result, const QByteArray &method) {
  if (result.isErr()) {
    return Err(LicenseDocsError::network(QString::fromLatin1(method) + QStringLiteral(" failed: ") +
                                         products_client_detail::failureText(result.error())));
  }
  const HttpResponse &response = result.value();
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) {
    if (isUnauthorizedStatus(response.status)) return Err(unauthorized());
    // A success status without JSON is still a failure, since there is no document to return; it
    // is reported as 500 so that the error does not carry a success status. A 200 with an HTML
    // page gives 500, a 502 stays 502.
    return Err(LicenseDocsError::server(isSuccessStatus(response.status) ? 500 : response.status,
                                        QStringLiteral("Response was not JSON")));
  }
  if (!isSuccessStatus(response.status) || readBool(*body, "ok") == false) return Err(refusalOf(*body));
  const Json &data = rawAnswerData(*body);
  // The document may lie one level deeper under its own "data"; without such an object the outer
  // value is read.
  const Json *inner = asObject(data, "data");
  const Json &object = inner ? *inner : data;
  const Result<LicenseDoc, AuthApiError> doc = readAnswer([&object] { return LicenseDoc::fromJson(object); });
  if (doc.isErr()) return Err(LicenseDocsError::fromApiError(doc.error()));
  return Ok(doc.value());
}

}  // namespace license_docs_client_detail

namespace ldcd = license_docs_client_detail;

QString licenseDocTypeWireName(LicenseDocType type) {
  switch (type) {
    case LicenseDocType::tradeLicense: return QStringLiteral("trade_license");
    case LicenseDocType::ncdPermit: return QStringLiteral("ncd_permit");
    case LicenseDocType::tin: return QStringLiteral("tin");
    case LicenseDocType::bin: return QStringLiteral("bin");
    // Leaves the switch for the shared return below, which also gives a value outside the
    // enumerators a name.
    case LicenseDocType::drugLicense: break;
  }
  return QStringLiteral("drug_license");
}

// Lossy for names it does not know: "fire_permit" and a missing type both read as drugLicense, and
// writing that back gives "drug_license". The comparisons are with the optional itself, so none
// simply matches no name.
LicenseDocType licenseDocTypeFromWire(const std::optional<QString> &wire) {
  if (wire == u"trade_license") return LicenseDocType::tradeLicense;
  if (wire == u"ncd_permit") return LicenseDocType::ncdPermit;
  if (wire == u"tin") return LicenseDocType::tin;
  if (wire == u"bin") return LicenseDocType::bin;
  return LicenseDocType::drugLicense;
}

// Missing texts that are not optional become empty strings and a missing "has_file" reads as
// false, so a caller cannot tell absent from empty there.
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
  // These two are not kept; only their kind is checked, so a document with a malformed time stamp
  // is still rejected.
  checkWireNumber(object, "created_at");
  checkWireNumber(object, "updated_at");
  return doc;
}

// For errors that already carry a kind: the kind decides first, and only the validation kind is
// split further by its code.
LicenseDocsError LicenseDocsError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return LicenseDocsError(LicenseDocsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      // A missing code becomes an empty one, so code() holds a value for a validation error made
      // here even when the API error had none.
      const QString code = error.code().value_or(QString());
      if (code == u"not_found") return LicenseDocsError(LicenseDocsErrorKind::notFound, error.message());
      // Matched as a prefix, so a longer code such as "pin_invalid_locked" is a rejected PIN as
      // well.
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
    // A timeout and a cancelled call are reported as network too; only the message can tell them
    // apart.
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return LicenseDocsError(LicenseDocsErrorKind::network, error.message());
}

LicenseDocsError LicenseDocsError::fromRefusal(const QString &code, const QString &message) {
  if (code == u"not_found") return LicenseDocsError(LicenseDocsErrorKind::notFound, message);
  if (code.startsWith(u"pin_invalid")) return LicenseDocsError(LicenseDocsErrorKind::pinRejected, message);
  if (code == u"branch_not_found") return LicenseDocsError(LicenseDocsErrorKind::branchNotFound, message);
  // A raw answer has no kind, so an expired sign-in has to be recognised by its code here; without
  // this it would surface as a validation error.
  if (code == u"unauthenticated" || code == u"session_expired" || code == u"invalid_credentials") {
    return LicenseDocsError(LicenseDocsErrorKind::unauthorized, message);
  }
  LicenseDocsError e(LicenseDocsErrorKind::validation, message);
  e.code_ = code;
  return e;
}

LicenseDocsError LicenseDocsError::network(QString message) {
  return LicenseDocsError(LicenseDocsErrorKind::network, std::move(message));
}

LicenseDocsError LicenseDocsError::server(int status, QString message) {
  LicenseDocsError e(LicenseDocsErrorKind::server, std::move(message));
  e.status_ = status;
  return e;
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
  // Only this one page is asked for, with no follow-up request, so documents past the first 100
  // are not in the result.
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("100")}};
  if (type) options.query.append({QStringLiteral("doc_type"), licenseDocTypeWireName(*type)});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs"), std::move(options));
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Result<LicenseDocsPage, AuthApiError> page =
      readAnswer([&data] { return LicenseDocsPage{objectRowsOf<LicenseDoc>(data, "items")}; });
  if (page.isErr()) co_return Err(LicenseDocsError::fromApiError(page.error()));
  co_return Ok(page.value());
}

QCoro::Task<LicenseDocsResult<LicenseExpiringFeed>> LicenseDocsClient::expiring() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("within_days"), QStringLiteral("60")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs/expiring"), std::move(options));
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  const Json &data = answer.value();
  const Result<LicenseExpiringFeed, AuthApiError> feed = readAnswer([&data] {
    LicenseExpiringFeed read;
    read.items = objectRowsOf<LicenseDoc>(data, "items");
    // The counts are the server's own and are not compared with items; a missing count reads as 0.
    read.expiredCount = wireWholeNumber(data, "expired_count").value_or(0);
    read.expiringCount = wireWholeNumber(data, "expiring_count").value_or(0);
    return read;
  });
  if (feed.isErr()) co_return Err(LicenseDocsError::fromApiError(feed.error()));
  co_return Ok(feed.value());
}

QCoro::Task<LicenseDocsResult<LicenseDoc>> LicenseDocsClient::get(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("document id"));
  if (segment.isErr()) co_return Err(LicenseDocsError::fromApiError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/license-docs/") + segment.value());
  if (answer.isErr()) co_return Err(LicenseDocsError::fromApiError(answer.error()));
  const Json *inner = asObject(answer.value(), "data");
  const Json &object = inner && inner->is_object() ? *inner : answer.value();
  const Result<LicenseDoc, AuthApiError> doc = readAnswer([&object] { return LicenseDoc::fromJson(object); });
  if (doc.isErr()) co_return Err(LicenseDocsError::fromApiError(doc.error()));
  co_return Ok(doc.value());
}

// Also serves sendDoc as the fingerprint of a write, even one that goes out as a form, so a field
// added here changes which resends count as the same.
Json LicenseDocsClient::jsonBody(const LicenseDocInput &input, bool update) {
  Json body = Json::object();
  body["doc_type"] = utf8FromQString(licenseDocTypeWireName(input.docType));
  body["branch_id"] = jsonText(input.branchId);
  body["title"] = jsonText(input.title);
  body["doc_number"] = jsonText(input.docNumber);
  body["issued_at"] = ldcd::secondsOrNull(input.issuedAt);
  body["expires_at"] = ldcd::secondsOrNull(input.expiresAt);
  const std::optional<QString> note = ldcd::sentNote(input.note);
  // An update clears a blank note on the server; a create has nothing to clear.
  if (note || update) body["note"] = jsonText(note);
  return body;
}

QCoro::Task<LicenseDocsResult<LicenseDoc>> LicenseDocsClient::create(LicenseDocInput input,
                                                                     std::optional<LicenseDocUpload> file) {
  return sendDoc(QByteArrayLiteral("POST"), QStringLiteral("/api/license-docs"), std::move(input), std::move(file), false);
}

QCoro::Task<LicenseDocsResult<LicenseDoc>> LicenseDocsClient::update(QString id, LicenseDocInput input,
                                                                     std::optional<LicenseDocUpload> file) {
  // The id can fail before there is a task to hand back, so this is a coroutine, while create
  // returns sendDoc's task directly.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("document id"));
  if (segment.isErr()) co_return Err(LicenseDocsError::fromApiError(segment.error()));
  co_return co_await sendDoc(QByteArrayLiteral("PATCH"), QStringLiteral("/api/license-docs/") + segment.value(),
                             std::move(input), std::move(file), true);
}

QCoro::Task<LicenseDocsResult<LicenseDoc>> LicenseDocsClient::sendDoc(QByteArray method, QString path, LicenseDocInput input,
                                                                      std::optional<LicenseDocUpload> file, bool update) {
  ApiRequest request;
  // Copied, not moved: readDocAnswer needs method again after the send, for its error text.
  request.method = method;
  request.path = std::move(path);
  if (file) {
    // Built before anything is sent: a content type that is no media type throws here.
    const MultipartForm form = ldcd::multipartBody(input, *file);
    request.headers.add("Content-Type", form.contentTypeHeader());
    request.body = form.body();
  } else {
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(jsonBody(input, update));
  }
  // The same document and scan sent again after a lost answer is the same intent; the multipart boundary,
  // new on every send, is not part of what was sent.
  QByteArray content = request.method + '\n' + request.path.toUtf8() + '\n' + dumpJsonBytes(jsonBody(input, update));
  // The scan's name, type and bytes belong to the fingerprint, so the same fields with another
  // scan are a new write. The upload is still whole here, since multipartBody only read it.
  if (file) content += '\n' + file->fileName.toUtf8() + '\n' + file->contentType.toUtf8() + '\n' + file->bytes;
  // A copy of the shared pointer keeps the table alive across the await, so settling does not need
  // the client to still exist.
  const std::shared_ptr<PendingIntents> intents = intents_;
  // The request is moved away here, so content, which is built from its method and path, has to be
  // complete by now.
  const HttpResult result = co_await api_->sendBooking(std::move(request), intents->keyFor(content));
  // Settled from the raw result before the answer is read: what counts is whether an answer came,
  // and a write left unanswered keeps its key for a resend.
  intents->settle(content, PendingIntents::answered(result));
  co_return ldcd::readDocAnswer(result, method);
}

QCoro::Task<LicenseDocsResult<std::monostate>> LicenseDocsClient::remove(QString id, QString managerPinHash,
                                                                         QString managerUserId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("document id"));
  if (segment.isErr()) co_return Err(LicenseDocsError::fromApiError(segment.error()));
  Json body = Json::object();
  body["manager_pin_hash"] = jsonText(managerPinHash);
  if (!managerUserId.isEmpty()) body["manager_user_id"] = jsonText(managerUserId);
  ApiRequest request = products_client_detail::jsonRequest("DELETE", QStringLiteral("/api/license-docs/") + segment.value(), body);
  // A new key for each call: a repeated delete is its own intent, unlike a resent create or
  // update, and nothing is left to settle.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  if (result.isErr()) {
    co_return Err(LicenseDocsError::network(QStringLiteral("DELETE failed: ") + products_client_detail::failureText(result.error())));
  }
  const HttpResponse &response = result.value();
  // The body is judged before the status. A 200 with "ok" false and the code "pin_invalid" is a
  // rejected PIN, and so is a 401 with that code, which must not read as an ended sign-in; an
  // empty 204 falls through to success.
  const std::optional<Json> answer = jsonObjectBody(response);
  // Whatever a completed delete says beside a JSON refusal is success: servers answer it with an empty
  // body, a bare "OK" or the envelope.
  if (answer && (!isSuccessStatus(response.status) || readBool(*answer, "ok") == false)) co_return Err(ldcd::refusalOf(*answer));
  if (isSuccessStatus(response.status)) co_return Ok(std::monostate{});
  // Reached only by an error status without a JSON object; apart from the 401 it becomes a network
  // error, where readDocAnswer would give a server error with its status.
  if (ldcd::isUnauthorizedStatus(response.status)) co_return Err(ldcd::unauthorized());
  co_return Err(LicenseDocsError::network(QStringLiteral("DELETE failed: ") + rawFailureText(result)));
}

QCoro::Task<LicenseDocsResult<LicenseDocFile>> LicenseDocsClient::fetchFile(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("document id"));
  if (segment.isErr()) co_return Err(LicenseDocsError::fromApiError(segment.error()));
  ApiRequest request;
  request.path = QStringLiteral("/api/license-docs/") + segment.value() + QStringLiteral("/file");
  request.headers.add("Accept", "*/*");
  const HttpResult result = co_await api_->send(std::move(request));
  if (result.isErr()) {
    co_return Err(LicenseDocsError::network(QStringLiteral("File fetch failed: ") + products_client_detail::failureText(result.error())));
  }
  const HttpResponse &response = result.value();
  // The body is not looked at, so a 404 for the document and a 404 for its scan give the same
  // error.
  if (response.status == 404) co_return Err(LicenseDocsError::fromRefusal(QStringLiteral("not_found"), QStringLiteral("No file")));
  if (ldcd::isUnauthorizedStatus(response.status)) co_return Err(ldcd::unauthorized());
  if (!isSuccessStatus(response.status)) {
    // A JSON refusal is not sorted by its code here, so a 403 or a 500 ends as a network error
    // that keeps the details only in its message.
    co_return Err(LicenseDocsError::network(QStringLiteral("File fetch failed: ") + rawFailureText(result)));
  }
  LicenseDocFile file;
  file.bytes = response.body;
  // Stands when the server names no type, so isImage is false for such a scan.
  file.contentType = QStringLiteral("application/octet-stream");
  if (std::optional<QByteArray> header = response.headers.value("Content-Type")) {
    // Cuts the parameters: "image/jpeg; name=scan.jpg" becomes "image/jpeg". Without a semicolon
    // indexOf gives -1 and the header stays whole.
    const qsizetype semicolon = header->indexOf(';');
    if (semicolon >= 0) header->truncate(semicolon);
    file.contentType = trimText(QString::fromLatin1(*header));
  }
  co_return Ok(std::move(file));
}

const Provider<std::shared_ptr<LicenseDocsClient>> licenseDocsClientProvider{
    QStringLiteral("licenseDocsClientProvider"), [](Ref &ref) -> std::shared_ptr<LicenseDocsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Callers have to expect a null client while there is no API client.
      if (!api) return nullptr;
      // Each client starts with an empty PendingIntents, so a resend through a newly made client
      // gets no key from the old one.
      return std::make_shared<LicenseDocsClient>(std::move(api));
    }};

}  // namespace tavro
