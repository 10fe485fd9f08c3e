/*
 * Turns two prescription endpoints into typed results: one call asks for a reading, the other
 * fetches a page of summaries. Both build a request, await the raw exchange and pass it to
 * `readAnswer`, which yields the envelope's data or an RxOcrError; the `fromJson` readers then
 * fill the structs. Those readers are lenient, with absent fields left empty and list entries that
 * are not objects dropped, so a partly odd answer still gives a result. A std::exception thrown in
 * either exchange ends as a network error.
 */
#include "tavrolinde_mobile/src/net/rx_ocr_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <exception>

namespace tavro {

namespace rx_ocr_client_detail {

// Null and "" give none; a string itself; any other value its JSON text (5 gives "5").
std::optional<QString> looseText(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (const std::optional<QString> text = readString(*value)) {
    // Only zero length counts as none; a text of blanks is kept as it came.
    if (text->isEmpty()) return std::nullopt;
    return text;
  }
  return dumpJson(*value);
}

// Builds a T from each object in the array under `key` and skips other entries: [{…}, 5, {…}]
// gives two items. Without an array the list is empty, so a caller cannot tell a missing list from
// an empty one. T needs a static `fromJson`.
template <class T>
QList<T> objects(const Json &object, const char *key) {
  QList<T> items;
  if (const Json *list = asArray(object, key)) {
    for (const Json &item : *list) {
      if (item.is_object()) items.append(T::fromJson(item));
    }
  }
  return items;
}

RxOcrError errorOf(RxOcrErrorKind kind, QString message, QString code = {}) {
  return RxOcrError{kind, std::move(message), std::move(code)};
}

// The error may be an object with a "code" or the bare code itself:
// {"error":{"code":"ai_timeout"}} and {"error":"ai_timeout"} both give "ai_timeout". Anything else
// gives an empty code, which `fromCode` files under server.
QString codeOf(const Json *error) {
  if (!error) return {};
  if (error->is_object()) return readString(*error, "code").value_or(QString());
  return readString(*error).value_or(QString());
}

// When "error" is an object only its own "message" is read:
// {"error":{"code":"x"},"message":"Busy"} gives "Request failed". The top-level text counts only
// when "error" is not an object.
QString messageOf(const Json &body) {
  const Json *error = asObject(body, "error");
  return readString(error ? *error : body, "message").value_or(QStringLiteral("Request failed"));
}

// Codes are matched exactly, case included. Just aiFailed and the server fallback keep the code,
// since the other kinds stand on their own; a code not listed here, or an empty one, ends as
// server.
RxOcrError fromCode(const QString &code, const QString &message) {
  const auto is = [&](std::initializer_list<const char *> codes) {
    for (const char *c : codes) {
      if (code == QLatin1String(c)) return true;
    }
    return false;
  };
  if (is({"ai_unavailable"})) return errorOf(RxOcrErrorKind::aiUnavailable, message);
  if (is({"ai_timeout", "ai_error", "ai_unparseable"})) return errorOf(RxOcrErrorKind::aiFailed, message, code);
  if (is({"no_image", "image_not_found", "not_found"})) return errorOf(RxOcrErrorKind::noImage, message);
  if (is({"image_too_large"})) return errorOf(RxOcrErrorKind::imageTooLarge, message);
  if (is({"unauthenticated", "session_expired", "invalid_credentials"})) return errorOf(RxOcrErrorKind::unauthorized, message);
  return errorOf(RxOcrErrorKind::server, message, code);
}

RxOcrError fromFailure(const HttpFailure &failure) {
  // A timeout on this side gets the same kind and code as the server's own "ai_timeout", so
  // callers can treat both alike.
  if (failure.kind == HttpFailureKind::timeout) {
    return errorOf(RxOcrErrorKind::aiFailed, QString::fromUtf8("The AI read timed out — try again"), QStringLiteral("ai_timeout"));
  }
  if (failure.kind == HttpFailureKind::cancelled) return errorOf(RxOcrErrorKind::network, QStringLiteral("Request cancelled"));
  return errorOf(RxOcrErrorKind::network, failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

// The data object of an exchange, or its error.
Result<Json, RxOcrError> readAnswer(const HttpResult &result) {
  if (result.isErr()) return Err(fromFailure(result.error()));
  const HttpResponse &response = result.value();
  const std::optional<Json> body = jsonObjectBody(response);
  // The status is judged before the body is required, so a failure without a readable object still
  // gets a text, such as "HTTP 502".
  if (!isSuccessStatus(response.status)) {
    const QString code = body ? codeOf(findField(*body, "error")) : QString();
    const QString message = body ? messageOf(*body) : QStringLiteral("HTTP %1").arg(response.status);
    // A 401 is unauthorized whatever code the body holds, so it is settled before `fromCode`.
    // Other failure statuses are sorted by code alone: a 404 with "not_found" is noImage, a 404
    // without a code is server.
    if (response.status == 401) return Err(errorOf(RxOcrErrorKind::unauthorized, message));
    return Err(fromCode(code, message));
  }
  if (!body) return Err(errorOf(RxOcrErrorKind::server, QStringLiteral("Response was not JSON")));
  // An answer can refuse under a success status too. The comparison is with an optional, so a
  // missing "ok" is not false and the answer passes.
  if (readBool(*body, "ok") == false) return Err(fromCode(codeOf(findField(*body, "error")), messageOf(*body)));
  return Ok(Json(rawAnswerData(*body)));
}

}  // namespace rx_ocr_client_detail

namespace rocd = rx_ocr_client_detail;

OcrProductCandidate OcrProductCandidate::fromJson(const Json &object) {
  return OcrProductCandidate{readString(object, "product_id"), readString(object, "name").value_or(QString()),
                             rocd::looseText(object, "strength"), looseWireInteger(object, "mrp_minor")};
}

// A missing raw text becomes empty, while missing guesses stay none: a quantity the server did not
// guess can be told apart from 0. A strength sent as the number 500 is kept as the text "500".
OcrLine OcrLine::fromJson(const Json &object) {
  OcrLine line;
  line.rawText = readString(object, "raw_text").value_or(QString());
  line.nameGuess = rocd::looseText(object, "name_guess");
  line.strength = rocd::looseText(object, "strength");
  line.form = rocd::looseText(object, "form");
  line.dosageInstruction = rocd::looseText(object, "dosage_instruction");
  line.qtyGuess = looseWireInteger(object, "qty_guess");
  line.candidates = rocd::objects<OcrProductCandidate>(object, "candidates");
  return line;
}

OcrResult OcrResult::fromJson(const Json &object) {
  OcrResult result;
  result.id = readString(object, "id").value_or(QString());
  result.ocrStatus = readString(object, "ocr_status");
  // `!= false` holds for an empty optional as well, which is how a missing flag leaves the reading
  // assistive.
  result.assistiveOnly = readBool(object, "assistive_only") != false;
  result.doctorName = rocd::looseText(object, "doctor_name");
  result.doctorPhone = rocd::looseText(object, "doctor_phone");
  result.lines = rocd::objects<OcrLine>(object, "lines");
  return result;
}

QString ServerPrescriptionSummary::shortId() const {
  QString tail = id;
  // For "rx_a1b2c3d4e5" the cut is 2 and the tail has ten characters, so the result is "b2c3d4e5".
  // When the "_" is the last character the whole id stays the source: "rx_" gives "rx_".
  const qsizetype cut = id.lastIndexOf(QLatin1Char('_'));
  if (cut >= 0 && cut + 1 < id.size()) tail = id.mid(cut + 1);
  return tail.size() <= 8 ? tail : tail.right(8);
}

ServerPrescriptionSummary ServerPrescriptionSummary::fromJson(const Json &object) {
  ServerPrescriptionSummary summary;
  summary.id = readString(object, "id").value_or(QString());
  summary.status = readString(object, "status").value_or(QString());
  summary.ocrStatus = readString(object, "ocr_status").value_or(QString());
  summary.customerName = rocd::looseText(object, "customer_name");
  summary.customerPhone = rocd::looseText(object, "customer_phone");
  summary.doctorName = rocd::looseText(object, "doctor_name");
  const std::optional<qint64> seconds = looseWireInteger(object, "created_at");
  // The number is read as Unix seconds: 86400 gives 2 January 1970, 00:00 UTC.
  if (seconds && *seconds > 0) summary.createdAt = QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
  return summary;
}

QString RxOcrError::typeName() const {
  switch (kind) {
    case RxOcrErrorKind::aiUnavailable: return QStringLiteral("RxOcrAiUnavailable");
    case RxOcrErrorKind::aiFailed: return QStringLiteral("RxOcrAiFailed");
    case RxOcrErrorKind::noImage: return QStringLiteral("RxOcrNoImage");
    case RxOcrErrorKind::imageTooLarge: return QStringLiteral("RxOcrImageTooLarge");
    case RxOcrErrorKind::unauthorized: return QStringLiteral("RxOcrUnauthorized");
    case RxOcrErrorKind::server: return QStringLiteral("RxOcrServerError");
    case RxOcrErrorKind::missingWorkspace: return QStringLiteral("RxOcrMissingWorkspace");
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case RxOcrErrorKind::network: break;
  }
  return QStringLiteral("RxOcrNetworkError");
}

QCoro::Task<Result<OcrResult, RxOcrError>> RxOcrClient::run(QString prescriptionId) {
  const QString id = trimText(prescriptionId);
  if (id.isEmpty()) co_return Err(rocd::errorOf(RxOcrErrorKind::noImage, QStringLiteral("Missing prescription id")));
  // The id becomes part of the path, so it has to pass as one segment first. A refusal ends as
  // noImage, like a blank id, and no request is built.
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("prescription id"));
  if (segment.isErr()) co_return Err(rocd::errorOf(RxOcrErrorKind::noImage, segment.error().message()));
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/prescriptions/") + segment.value() + QStringLiteral("/ocr");
    // The reading comes back in this same answer, so the request gets its own limits of 45
    // seconds; the list call below sets none.
    request.sendTimeout = kReadTimeout;
    request.receiveTimeout = kReadTimeout;
    const HttpResult result = co_await api_->send(std::move(request));
    Result<Json, RxOcrError> data = rocd::readAnswer(result);
    if (data.isErr()) co_return Err(data.error());
    co_return Ok(OcrResult::fromJson(data.value()));
  } catch (const std::exception &fault) {
    co_return Err(rocd::errorOf(RxOcrErrorKind::network, QStringLiteral("Unexpected: ") + QString::fromUtf8(fault.what())));
  }
}

QCoro::Task<Result<QList<ServerPrescriptionSummary>, RxOcrError>> RxOcrClient::listServerPrescriptions() {
  try {
    ApiRequest request;
    request.path = QStringLiteral("/api/prescriptions");
    request.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("30")}};
    const HttpResult result = co_await api_->send(std::move(request));
    Result<Json, RxOcrError> data = rocd::readAnswer(result);
    if (data.isErr()) co_return Err(data.error());
    QList<ServerPrescriptionSummary> summaries;
    // The loop keeps the temporary list alive until it ends, so its elements can be moved out.
    for (ServerPrescriptionSummary &summary : rocd::objects<ServerPrescriptionSummary>(data.value(), "items")) {
      // `fromJson` gives an empty id when the server sent none, and `run` would refuse such an
      // entry. The result can therefore be shorter than the page.
      if (!summary.id.isEmpty()) summaries.append(std::move(summary));
    }
    co_return Ok(std::move(summaries));
  } catch (const std::exception &fault) {
    co_return Err(rocd::errorOf(RxOcrErrorKind::network, QStringLiteral("Unexpected: ") + QString::fromUtf8(fault.what())));
  }
}

const Provider<std::shared_ptr<RxOcrClient>> rxOcrClientProvider{
    QStringLiteral("rxOcrClientProvider"), [](Ref &ref) -> std::shared_ptr<RxOcrClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an api client there is nothing to send through; readers of the provider must test
      // for null.
      if (!api) return nullptr;
      return std::make_shared<RxOcrClient>(std::move(api));
    }};

}  // namespace tavro
