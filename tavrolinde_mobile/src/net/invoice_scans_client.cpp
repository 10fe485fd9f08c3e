/*
 * Uploads invoice scans, starts their extraction, reads one or a list of them and confirms them,
 * turning every handled failure into an InvoiceScanError. Calls take one of two routes: upload and
 * extract send a raw request through sendInvoiceScanRaw, which unwraps the envelope here, while
 * get, list and confirm use the ApiClient's JSON operations and go through readInvoiceScanAnswer.
 * Raw failures are mapped by mapInvoiceScanTransport and JSON ones by mapInvoiceScanApiError, so a
 * change to error handling usually concerns both. Calls that name a scan build their path with
 * invoiceScanPath first and return its error without sending anything.
 */
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <chrono>
#include <exception>

namespace tavro {

namespace {

// The operation name appears in the text and also ends the last argument, so a timed out upload
// carries "invoice_scan.upload".
void reportInvoiceScan(const QString &operation, const QString &what) {
  reportError(QStringLiteral("invoice-scan %1 %2").arg(operation, what), QString(),
              QStringLiteral("invoice_scan.") + operation);
}

// The coded answers a server sends with a 5xx status on purpose ("tenant_suspended",
// "totp_key_unavailable"): refusals, not outages.
bool isCodedServerRefusal(const std::optional<QString> &code) {
  if (!code) return false;
  return !isRealCoded503(AuthApiError::server(503, code, QString()));
}

// The wire code of an error body: the "code" of its "error" object, or the "error" itself when a text.
std::optional<QString> invoiceScanEnvelopeCode(const std::optional<Json> &body) {
  // Accepts both envelope shapes: {"error":"x"} and {"error":{"code":"x"}} give "x". A body that
  // is absent or not an object gives no code, which isCodedServerRefusal treats as an outage.
  if (!body || !body->is_object()) return std::nullopt;
  const Json *error = findField(*body, "error");
  if (!error) return std::nullopt;
  if (error->is_string()) return readString(*error);
  if (error->is_object()) return readString(*error, "code");
  return std::nullopt;
}

QString transportKindName(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::timeout:
      switch (failure.phase) {
        case HttpTimeoutPhase::connect: return QStringLiteral("connectionTimeout");
        case HttpTimeoutPhase::send: return QStringLiteral("sendTimeout");
        // Any phase other than connect and send is named as a receive timeout.
        default: return QStringLiteral("receiveTimeout");
      }
    case HttpFailureKind::connectionFailed:
    case HttpFailureKind::resetAfterSending: return QStringLiteral("connectionError");
    case HttpFailureKind::cancelled: return QStringLiteral("cancel");
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::other: return QStringLiteral("unknown");
  }
  return QStringLiteral("unknown");
}

// A raw exchange that failed or answered outside 2xx.
InvoiceScanError mapInvoiceScanTransport(const HttpResult &result, const QString &operation) {
  // Status 0 marks an exchange without an answer. It keeps the 5xx test below false, so a
  // transport failure is reported only once, further down.
  const int status = result.isOk() ? result.value().status : 0;
  const std::optional<Json> body = result.isOk() ? parseJson(result.value().body) : std::nullopt;
  // Reporting comes before the body is unwrapped, because the unwrapping may return early; moved
  // below it, a 5xx with an error envelope would go unreported.
  if (status >= 500 && !isCodedServerRefusal(invoiceScanEnvelopeCode(body))) {
    reportInvoiceScan(operation, QStringLiteral("server error (HTTP %1)").arg(status));
  }
  if (body && body->is_object()) {
    // An envelope with "ok" false outranks the HTTP status: a 404 carrying
    // {"ok":false,"error":"not_found"} becomes a not-found error, not "HTTP 404". A body that
    // unwraps without an error falls through to the status rules.
    Result<Json, InvoiceScanError> unwrapped = unwrapInvoiceScanBody(body);
    if (unwrapped.isErr()) return unwrapped.error();
  }
  if (result.isErr()) {
    const HttpFailure &failure = result.error();
    const QString kind = transportKindName(failure);
    // A cancelled request is transient like a timeout, but returns before any report is made.
    if (failure.kind == HttpFailureKind::cancelled) return InvoiceScanError::transient(QStringLiteral("Request cancelled"));
    if (failure.kind == HttpFailureKind::timeout) {
      reportInvoiceScan(operation, QStringLiteral("timed out (%1)").arg(kind));
      return InvoiceScanError::transient(QStringLiteral("Request timed out"));
    }
    reportInvoiceScan(operation, QStringLiteral("transport failure (%1)").arg(kind));
    return InvoiceScanError::transient(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
  }
  const QString httpText = QStringLiteral("HTTP %1").arg(status);
  if (status == 401) return InvoiceScanError::unauthorized(QStringLiteral("Unauthorized"));
  if (status >= 500) return InvoiceScanError::transient(httpText);
  // Whatever is left outside 2xx, 401 and 5xx lands here: a bare 413 gives the code "http_error"
  // with the message "HTTP 413".
  return InvoiceScanError::validation(QStringLiteral("http_error"), httpText);
}

// Sends one raw request and reads its unwrapped data with `read`; every failure becomes an error of the
// family, a thrown one reported with `prefix`.
template <class T, class Read>
QCoro::Task<InvoiceScanCallResult<T>> sendInvoiceScanRaw(std::shared_ptr<ApiClient> api, ApiRequest request,
                                                         QString operation, QString prefix, Read read) {
  // The parameters are taken by value since the coroutine suspends at the send; references to a
  // caller's temporaries could dangle by the time it resumes. The try spans the send, the parsing
  // and `read`, so a std::exception from any of them becomes a returned error.
  try {
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr() || !isSuccessStatus(result.value().status)) {
      co_return Err(mapInvoiceScanTransport(result, operation));
    }
    const Result<Json, InvoiceScanError> data = unwrapInvoiceScanBody(parseJson(result.value().body));
    if (data.isErr()) co_return Err(data.error());
    // Here `read` returns a whole result and can itself refuse an answer, as upload does when the
    // id is missing. In readInvoiceScanAnswer it returns the bare value instead.
    co_return read(data.value());
  } catch (const std::exception &fault) {
    const QString what = QString::fromUtf8(fault.what());
    reportInvoiceScan(operation, QStringLiteral("unexpected failure: ") + what);
    co_return Err(InvoiceScanError::unknown(prefix + what));
  }
}

// The JSON operations' answer read with `read`; a malformed answer is returned as an unknown error with
// one crash-log entry rather than thrown into a review that awaits it.
template <class T, class Read>
InvoiceScanCallResult<T> readInvoiceScanAnswer(const ApiResult &answer, const QString &operation, Read read) {
  // API errors are mapped, and reported where needed, by mapInvoiceScanApiError. Below, only
  // WireFieldTypeError is caught; any other exception from `read` passes on to the awaiting
  // caller.
  if (answer.isErr()) return Err(mapInvoiceScanApiError(answer.error(), operation));
  try {
    return Ok(read(answer.value()));
  } catch (const WireFieldTypeError &fault) {
    const QString text = unexpectedAnswerText(fault);
    reportInvoiceScan(operation, text);
    return Err(InvoiceScanError::unknown(text));
  }
}

// Builds the path for one scan: the tail "/extract" gives "/api/invoice-scans/<segment>/extract",
// and an empty tail addresses the scan itself. A refused id becomes a validation error that keeps
// the segment error's code, or "invalid_id" when it has none.
Result<QString, InvoiceScanError> invoiceScanPath(const QString &scanId, const QString &tail) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(scanId, QStringLiteral("scan id"));
  if (segment.isErr()) return Err(InvoiceScanError::validation(segment.error().code().value_or(QStringLiteral("invalid_id")),
                                                              segment.error().message()));
  return Ok(QStringLiteral("/api/invoice-scans/") + segment.value() + tail);
}

}  // namespace

Result<Json, InvoiceScanError> unwrapInvoiceScanBody(const std::optional<Json> &body) {
  if (!body || !body->is_object()) return Err(InvoiceScanError::unknown(QStringLiteral("Response was not JSON")));
  const Json *ok = findField(*body, "ok");
  // Only a boolean false marks a failure. An envelope with no "ok", or with one of another type,
  // is read as a successful answer.
  if (ok && ok->is_boolean() && !ok->get<bool>()) {
    const Json *error = findField(*body, "error");
    QString code = QStringLiteral("unknown");
    std::optional<QString> message;
    if (error && error->is_object()) {
      code = readString(*error, "code").value_or(code);
      message = readString(*error, "message");
    } else {
      // When "error" is a text it is the code, and the message is looked up beside it rather than
      // inside it.
      if (error && error->is_string()) code = readString(*error).value_or(code);
      message = readString(*body, "message");
    }
    const Json *details = asObject(*body, "details");
    // A missing message falls back to the code, so {"ok":false,"error":"not_found"} yields a
    // not-found error whose message is "not_found". Details are taken from the top level of the
    // body, not from the error object, and only when they are an object.
    return Err(invoiceScanCodeToError(code, message.value_or(code), details ? std::optional<Json>(*details) : std::nullopt));
  }
  if (const Json *data = asObject(*body, "data")) return Ok(*data);
  // With no "data" object the whole body is the answer: {"ok":true,"id":"a"} comes back with its
  // "ok" key still in it.
  return Ok(*body);
}

// Sorts a code from a failed envelope into an error kind. Any code not listed, including the
// "unknown" fallback of unwrapInvoiceScanBody, becomes a validation error, the only kind here that
// carries the details on.
InvoiceScanError invoiceScanCodeToError(const QString &code, const QString &message, std::optional<Json> details) {
  if (code == QLatin1String("not_found")) return InvoiceScanError::notFound(message);
  if (code == QLatin1String("unauthenticated") || code == QLatin1String("invalid_credentials") ||
      code == QLatin1String("session_expired")) {
    return InvoiceScanError::unauthorized(message);
  }
  if (code == QLatin1String("db_unavailable") || code == QLatin1String("storage_unavailable")) {
    return InvoiceScanError::transient(message);
  }
  return InvoiceScanError::validation(code, message, std::move(details));
}

InvoiceScanError mapInvoiceScanApiError(const AuthApiError &error, const QString &operation) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      // An absent code does not equal "not_found", so it goes on to the next line and becomes an
      // empty code.
      if (error.code() == QStringLiteral("not_found")) return InvoiceScanError::notFound(error.message());
      return InvoiceScanError::validation(error.code().value_or(QString()), error.message(), error.details());
    case AuthApiErrorKind::server:
      // A coded refusal skips the report only; it is still returned as transient, like any other
      // server error on this route.
      if (!isCodedServerRefusal(error.code())) reportInvoiceScan(operation, QStringLiteral("server error"));
      return InvoiceScanError::transient(error.message());
    case AuthApiErrorKind::unauthorized: return InvoiceScanError::unauthorized(error.message());
    case AuthApiErrorKind::timeout:
      reportInvoiceScan(operation, QStringLiteral("timed out"));
      return InvoiceScanError::transient(error.message());
    case AuthApiErrorKind::network:
      reportInvoiceScan(operation, QStringLiteral("transport failure"));
      return InvoiceScanError::transient(error.message());
    case AuthApiErrorKind::cancelled: return InvoiceScanError::transient(error.message());
  }
  // Reached only by a kind that none of the cases above handles.
  reportInvoiceScan(operation, QStringLiteral("unexpected failure"));
  return InvoiceScanError::unknown(error.message());
}

QCoro::Task<InvoiceScanCallResult<QString>> InvoiceScansClient::upload(QByteArray bytes, QString contentType,
                                                                       QString fileName, std::optional<QString> supplierId) {
  const QString operation = QStringLiteral("upload");
  const QString prefix = QStringLiteral("Upload failed: ");
  ApiRequest request;
  // Building the form has its own try because it runs before sendInvoiceScanRaw, whose catch
  // covers only the sending and reading. Both use the same prefix, so the caller sees "Upload
  // failed: " either way.
  try {
    MultipartForm form;
    form.addFile(QStringLiteral("file"), fileName, contentType, bytes);
    // An empty supplier id is treated as none and the field is left out.
    if (supplierId && !supplierId->isEmpty()) form.addField(QStringLiteral("supplier_id"), *supplierId);
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/invoice-scans");
    // The header has to come from this form, since a multipart content type names the boundary
    // that separates the parts in the body.
    request.headers.add("Content-Type", form.contentTypeHeader());
    request.body = form.body();
  } catch (const std::exception &fault) {
    const QString what = QString::fromUtf8(fault.what());
    reportInvoiceScan(operation, QStringLiteral("unexpected failure: ") + what);
    co_return Err(InvoiceScanError::unknown(prefix + what));
  }
  request.sendTimeout = std::chrono::seconds(30);
  request.receiveTimeout = std::chrono::seconds(30);
  co_return co_await sendInvoiceScanRaw<QString>(api_, std::move(request), operation, prefix,
                                                 [](const Json &data) -> InvoiceScanCallResult<QString> {
                                                   const Json *id = findField(data, "id");
                                                   // An id that is absent, empty or not a text fails
                                                   // the upload even after a 2xx answer, as the later
                                                   // calls need it to address the scan.
                                                   if (id && id->is_string() && !id->get<std::string>().empty()) {
                                                     return Ok(qStringFromUtf8(id->get<std::string>()));
                                                   }
                                                   return Err(InvoiceScanError::unknown(QStringLiteral("Upload response missing scan id")));
                                                 });
}

QCoro::Task<InvoiceScanCallResult<InvoiceScanDetailDto>> InvoiceScansClient::extract(QString scanId) {
  const Result<QString, InvoiceScanError> path = invoiceScanPath(scanId, QStringLiteral("/extract"));
  if (path.isErr()) co_return Err(path.error());
  ApiRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = path.value();
  request.query = ApiQuery{{QStringLiteral("async"), QStringLiteral("1")}};
  request.sendTimeout = std::chrono::seconds(15);
  request.receiveTimeout = std::chrono::seconds(15);
  // An exception thrown while the detail is read is caught in sendInvoiceScanRaw and returned with
  // the "Extract failed: " prefix.
  co_return co_await sendInvoiceScanRaw<InvoiceScanDetailDto>(
      api_, std::move(request), QStringLiteral("extract"), QStringLiteral("Extract failed: "),
      [](const Json &data) -> InvoiceScanCallResult<InvoiceScanDetailDto> { return Ok(InvoiceScanDetailDto::fromJson(data)); });
}

QCoro::Task<InvoiceScanCallResult<InvoiceScanDetailDto>> InvoiceScansClient::get(QString scanId) {
  const Result<QString, InvoiceScanError> path = invoiceScanPath(scanId, QString());
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return readInvoiceScanAnswer<InvoiceScanDetailDto>(answer, QStringLiteral("get"), &InvoiceScanDetailDto::fromJson);
}

QCoro::Task<InvoiceScanCallResult<QList<InvoiceScanSummaryDto>>> InvoiceScansClient::list() {
  ApiCallOptions options;
  // Asks for the first page only, with a limit of 50; no further page is fetched.
  options.query = ApiQuery{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/invoice-scans"), std::move(options));
  co_return readInvoiceScanAnswer<QList<InvoiceScanSummaryDto>>(answer, QStringLiteral("list"), [](const Json &data) {
    QList<InvoiceScanSummaryDto> scans;
    // A missing "items" array gives an empty list, not an error.
    if (const Json *items = asArray(data, "items")) {
      for (const Json &entry : *items) {
        // Elements that are not objects are skipped, but a WireFieldTypeError raised by one entry
        // fails the whole list.
        if (entry.is_object()) scans.append(InvoiceScanSummaryDto::fromJson(entry));
      }
    }
    return scans;
  });
}

// A timeout or network failure comes back as transient even though the booking may have gone
// through, so a caller must not take that error as proof that nothing was booked.
QCoro::Task<InvoiceScanCallResult<InvoiceConfirmResult>> InvoiceScansClient::confirm(QString scanId, InvoiceConfirmBody body) {
  const Result<QString, InvoiceScanError> path = invoiceScanPath(scanId, QStringLiteral("/confirm"));
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(), body.toJson(), sentOnce);
  co_return readInvoiceScanAnswer<InvoiceConfirmResult>(answer, QStringLiteral("confirm"), &InvoiceConfirmResult::fromJson);
}

// Watching the API client ties this client to it, so a change there builds a new one. Without an
// API client the value is null, which users of the provider must check before calling.
const Provider<std::shared_ptr<InvoiceScansClient>> invoiceScansClientProvider{
    QStringLiteral("invoiceScansClientProvider"), [](Ref &ref) -> std::shared_ptr<InvoiceScansClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<InvoiceScansClient>(std::move(api));
    }};

}  // namespace tavro
