/*
 * Parses the server's prescription JSON into RxDetail values and runs the calls that read,
 * validate, reject and attach a picture to a prescription. fetchDetail and moveOn both turn the id
 * into a path segment before sending, and report failures through RxError::fromApi. validate and
 * reject differ only in the action, body and fallback status they hand to moveOn. uploadImage
 * reports failure as an empty optional instead. The providers at the end tie the client to the
 * current API client and turn error results into thrown RxFailures.
 */
#include "tavrolinde_mobile/src/net/prescriptions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>

namespace tavro {

namespace prescriptions_client_detail {

// Elements that are not strings are skipped and later ones move up: ["a", 5, "b"] gives "a", "b".
// Positions in two lists read this way therefore match only if neither had an element skipped.
QStringList textList(const Json &object, const char *key) {
  QStringList texts;
  if (const Json *list = asArray(object, key)) {
    for (const Json &item : *list) {
      if (const std::optional<QString> text = readString(item)) texts.append(*text);
    }
  }
  return texts;
}

// T needs a static fromJson taking a Json object. Elements that are not objects are dropped, while
// an object with missing members still becomes an item, with the defaults of T::fromJson.
template <class T>
QList<T> objectList(const Json &object, const char *key) {
  QList<T> items;
  if (const Json *list = asArray(object, key)) {
    for (const Json &item : *list) {
      if (item.is_object()) items.append(T::fromJson(item));
    }
  }
  return items;
}

// Only a present epoch above 0 is a time.
std::optional<qint64> positiveEpoch(const Json &object, const char *key) {
  const qint64 value = toEpochOrZero(object, key);
  if (value > 0) return value;
  return std::nullopt;
}

}  // namespace prescriptions_client_detail

namespace rxcd = prescriptions_client_detail;

// A missing id becomes an empty string, while the other fields stay unset, so a caller can tell
// "not given" from "given as empty". The values are positional and nearly all of one type, so a
// swapped pair would still compile.
RxDetailItem RxDetailItem::fromJson(const Json &object) {
  return RxDetailItem{readString(object, "id").value_or(QString()), readString(object, "product_id"),
                      readString(object, "generic_text"),          readString(object, "dosage_text"),
                      readString(object, "qty_text"),              readString(object, "instructions")};
}

// An unset class equals neither letter and gives false. The comparison is case-sensitive: "a" does
// not count.
bool NcdWarning::isNcdAB() const { return ncdClass == QLatin1String("A") || ncdClass == QLatin1String("B"); }

NcdWarning NcdWarning::fromJson(const Json &object) {
  return NcdWarning{readString(object, "prescription_item_id").value_or(QString()), readString(object, "product_id"),
                    readString(object, "ncd_class"), readBool(object, "is_antibiotic").value_or(false),
                    readString(object, "min_license_grade")};
}

bool RxDetail::isPendingReview() const { return status == QLatin1String("pending_review"); }
// Any other status gives false, including "pending_review", "voided" and a value this client does
// not know.
bool RxDetail::canCreateOrder() const {
  return status == QLatin1String("validated") || status == QLatin1String("dispensed");
}
// False for an empty warning list, so a prescription whose answer had no "ncd_warnings" counts as
// having none.
bool RxDetail::hasNcdAB() const {
  return std::any_of(ncdWarnings.begin(), ncdWarnings.end(), [](const NcdWarning &w) { return w.isNcdAB(); });
}
bool RxDetail::hasAntibiotic() const {
  return std::any_of(ncdWarnings.begin(), ncdWarnings.end(), [](const NcdWarning &w) { return w.isAntibiotic; });
}

RxDetail RxDetail::fromJson(const Json &object) {
  RxDetail rx;
  rx.id = readString(object, "id").value_or(QString());
  rx.customerId = readString(object, "customer_id");
  rx.customerName = readString(object, "customer_name");
  rx.customerPhone = readString(object, "customer_phone");
  rx.deliveryAddress = readString(object, "delivery_address");
  rx.doctorName = readString(object, "doctor_name");
  rx.doctorPhone = readString(object, "doctor_phone");
  rx.rxDate = rxcd::positiveEpoch(object, "rx_date");
  rx.rxNo = readString(object, "rx_no");
  rx.imageR2Keys = rxcd::textList(object, "image_r2_keys");
  rx.imageTokens = rxcd::textList(object, "image_tokens");
  rx.ocrText = readString(object, "ocr_text");
  rx.ocrStatus = readString(object, "ocr_status");
  // A prescription without a readable status counts as waiting for review: isPendingReview is then
  // true and canCreateOrder false, so a missing status cannot open the way to an order.
  rx.status = readString(object, "status").value_or(QStringLiteral("pending_review"));
  rx.validatedByUserId = readString(object, "validated_by_user_id");
  rx.validatedAt = rxcd::positiveEpoch(object, "validated_at");
  rx.dispensedAt = rxcd::positiveEpoch(object, "dispensed_at");
  rx.notes = readString(object, "notes");
  // Unlike the optional times above, these two are plain numbers, and 0 means that the server gave
  // none.
  rx.createdAt = toEpochOrZero(object, "created_at");
  rx.updatedAt = toEpochOrZero(object, "updated_at");
  rx.items = rxcd::objectList<RxDetailItem>(object, "items");
  rx.ncdWarnings = rxcd::objectList<NcdWarning>(object, "ncd_warnings");
  return rx;
}

QString RxError::typeName() const {
  switch (kind) {
    case RxErrorKind::request: return QStringLiteral("RxRequestError");
    case RxErrorKind::server: return QStringLiteral("RxServerError");
    case RxErrorKind::unauthorized: return QStringLiteral("RxUnauthorizedError");
    case RxErrorKind::network: break;
  }
  // The network kind leaves the switch by its break and gets its name here, which also gives the
  // function a value on every path.
  return QStringLiteral("RxNetworkError");
}

QString RxError::toString() const { return typeName() + QLatin1Char('(') + code + QStringLiteral(": ") + message + QLatin1Char(')'); }

// Only a validation error keeps the server's own code, empty when it gave none; the other kinds
// get a fixed code. Whatever is not validation, server or unauthorized ends up as network, so a
// new API error kind would read as a network failure until it gets a branch here.
RxError RxError::fromApi(const AuthApiError &error) {
  if (error.isValidation()) return RxError{RxErrorKind::request, error.message(), error.code().value_or(QString())};
  if (error.isServer()) return RxError{RxErrorKind::server, error.message(), QStringLiteral("server_error")};
  if (error.isUnauthorized()) return RxError{RxErrorKind::unauthorized, error.message(), QStringLiteral("unauthenticated")};
  return RxError{RxErrorKind::network, error.message(), QStringLiteral("network")};
}

// The id is taken by value so that the coroutine frame owns it; a reference could outlive the
// caller's string once the task suspends.
QCoro::Task<Result<RxDetail, RxError>> PrescriptionsClient::fetchDetail(QString id) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("prescription id"));
  if (segment.isErr()) co_return Err(RxError::fromApi(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/prescriptions/") + segment.value());
  if (answer.isErr()) co_return Err(RxError::fromApi(answer.error()));
  co_return Ok(RxDetail::fromJson(answer.value()));
}

// Not a coroutine itself: it hands back moveOn's task.
QCoro::Task<Result<QString, RxError>> PrescriptionsClient::validate(QString id) {
  return moveOn(std::move(id), "/validate", Json::object(), "validated");
}

QCoro::Task<Result<QString, RxError>> PrescriptionsClient::reject(QString id, QString reason) {
  Json body = Json::object();
  const QString trimmed = trimText(reason);
  if (!trimmed.isEmpty()) body["reason"] = jsonText(trimmed);
  return moveOn(std::move(id), "/reject", std::move(body), "voided");
}

QCoro::Task<std::optional<QString>> PrescriptionsClient::uploadImage(QString prescriptionLocalId, CapturedPhoto image) {
  const WorkerPath path = WorkerPaths::prescriptionImage(prescriptionLocalId);
  // A local id that gives no path and a picture without bytes end here with nothing sent. The
  // caller sees the same empty result as for a refusal.
  if (path.isErr() || image.bytes.isEmpty()) co_return std::nullopt;
  MultipartUpload upload;
  upload.path = path.value();
  upload.form.addFile(QStringLiteral("file"), QStringLiteral("prescription.") + mediaFileExtension(image.contentType),
                      image.contentType, image.bytes);
  upload.sendTimeout = kImageTimeout;
  upload.receiveTimeout = kImageTimeout;
  const std::optional<Json> answer = co_await sendMultipart(*api_, std::move(upload));
  if (!answer) co_return std::nullopt;
  const Json *ok = findField(*answer, "ok");
  // Only an explicit false counts as a refusal. An answer with "ok" missing or not a boolean goes
  // on, and the key decides.
  if (ok && ok->is_boolean() && !ok->get<bool>()) co_return std::nullopt;
  const Json *data = findField(*answer, "data");
  std::optional<QString> key = data && data->is_object() ? readString(*data, "image_r2_key") : std::nullopt;
  // An empty key is turned into none, so a result that is present always holds a non-empty key.
  if (key && key->isEmpty()) key.reset();
  co_return key;
}

// action and assumed are plain pointers, and assumed is read only after the request has been
// answered. They must outlive the task, as the string literals passed by validate and reject do.
QCoro::Task<Result<QString, RxError>> PrescriptionsClient::moveOn(QString id, const char *action, Json body,
                                                                const char *assumed) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("prescription id"));
  if (segment.isErr()) co_return Err(RxError::fromApi(segment.error()));
  const QString path = QStringLiteral("/api/prescriptions/") + segment.value() + QLatin1String(action);
  const ApiResult answer = co_await api_->postKept(path, std::move(body));
  if (answer.isErr()) co_return Err(RxError::fromApi(answer.error()));
  // A successful answer without a readable status is taken to have reached the assumed one:
  // validate then returns "validated".
  co_return Ok(readString(answer.value(), "status").value_or(QString::fromLatin1(assumed)));
}

const Provider<std::shared_ptr<PrescriptionsClient>> prescriptionsClientProvider{
    QStringLiteral("prescriptionsClientProvider"), [](Ref &ref) -> std::shared_ptr<PrescriptionsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      // The origin is read while api still holds the client; the next line moves it away.
      const QString origin = api->workerUrl();
      return std::make_shared<PrescriptionsClient>(std::move(api), origin);
    }};

const FutureProviderFamily<RxDetail, QString> rxDetailProvider{
    QStringLiteral("rxDetailProvider"),
    [](Ref ref, QString id) -> QCoro::Task<RxDetail> {
      // This local pointer keeps the client alive across the co_await, even if the provider is
      // rebuilt in the meantime.
      const std::shared_ptr<PrescriptionsClient> client = ref.watch(prescriptionsClientProvider);
      if (!client) throw RxFailure(RxError{RxErrorKind::unauthorized, QStringLiteral("No active workspace"), QStringLiteral("unauthenticated")});
      Result<RxDetail, RxError> detail = co_await client->fetchDetail(std::move(id));
      // The provider's value is a plain RxDetail, so a failure can leave only as an exception.
      if (detail.isErr()) throw RxFailure(detail.error());
      co_return detail.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
