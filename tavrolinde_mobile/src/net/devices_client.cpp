/*
 * Calls the device endpoints and turns each outcome into a value or a DevicesError. The writes
 * build a path and a JSON body and share one coroutine, write, which sends them under an intent
 * key, records whether an answer came, unwraps the envelope and passes the data to a reader given
 * by the caller. Writes on one device first encode its id and end early when that fails. The list
 * takes the JSON route instead, and its errors are translated from AuthApiError. Readers may throw
 * on a field of the wrong type; both routes catch that and report it as a network error.
 */
#include "tavrolinde_mobile/src/net/devices_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QTimeZone>

#include <exception>
#include <functional>

namespace tavro {

namespace devices_client_detail {

using DataResult = Result<Json, DevicesError>;

DevicesError devicesError(DevicesErrorKind kind, QString message, QString code = {}, int status = 0) {
  return DevicesError{kind, std::move(message), std::move(code), status};
}

// Accepts two shapes: a nested {"error": {"code": ..., "message": ...}} and a flat {"error":
// "code", "message": ...}. The message falls back to the code, and the code to "unknown", so the
// error has a text even when the server sent none.
DevicesError envelopeError(const Json &body) {
  QString code = QStringLiteral("unknown");
  std::optional<QString> message;
  if (const Json *error = asObject(body, "error")) {
    code = readString(*error, "code").value_or(code);
    message = readString(*error, "message");
  } else {
    if (const std::optional<QString> text = readString(body, "error")) code = *text;
    message = readString(body, "message");
  }
  const QString text = message.value_or(code);
  // For these two the kind says everything, so the code is dropped; PIN and validation errors keep
  // it for the caller to tell cases apart.
  if (code == QLatin1String("not_found")) return devicesError(DevicesErrorKind::notFound, text);
  if (code == QLatin1String("forbidden")) return devicesError(DevicesErrorKind::forbidden, text);
  // The prefix test takes in longer codes too: "pin_invalid_x" is a PIN error just as
  // "pin_invalid" is.
  if (code == QLatin1String("invalid_pin") || code == QLatin1String("pin_not_set") ||
      code.startsWith(QLatin1String("pin_invalid"))) {
    return devicesError(DevicesErrorKind::pin, text, code);
  }
  return devicesError(DevicesErrorKind::validation, text, code);
}

DataResult decodeBody(const std::optional<Json> &body) {
  if (!body || !body->is_object()) {
    // The 500 is set here and not taken from the answer: a 200 with an unreadable body is reported
    // as a server error as well.
    return Err(devicesError(DevicesErrorKind::server, QStringLiteral("Response was not JSON"), {}, 500));
  }
  if (const Json *ok = findField(*body, "ok"); ok && ok->is_boolean() && !ok->get<bool>()) {
    return Err(envelopeError(*body));
  }
  // Both wrapped and flat answers work: {"ok": true, "data": {"revoked": true}} and {"ok": true,
  // "revoked": true} let the reader find "revoked" at the top level.
  const Json *data = asObject(*body, "data");
  return Ok(data ? *data : *body);
}

// Used when there is no envelope to read, so the status alone decides. 503 becomes a server error
// that carries 503; a status below 500 without its own case, such as 409, becomes a network error
// without a status.
DevicesError statusError(int status) {
  switch (status) {
    case 401: return devicesError(DevicesErrorKind::unauthorized, QStringLiteral("Unauthorized"));
    case 403: return devicesError(DevicesErrorKind::forbidden, QStringLiteral("Forbidden"));
    case 404: return devicesError(DevicesErrorKind::notFound, QStringLiteral("Not found"));
    default: break;
  }
  if (status >= 500) return devicesError(DevicesErrorKind::server, QStringLiteral("Server error"), {}, status);
  return devicesError(DevicesErrorKind::network, QStringLiteral("Network error"));
}

// Serves the list only. Refusals may arrive as a validation error with a code or as a server error
// with a status, so forbidden and not found are recognised in both forms and callers see one kind
// for each.
DevicesError fromAuthError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return devicesError(DevicesErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QString());
      if (code == QLatin1String("not_found")) return devicesError(DevicesErrorKind::notFound, error.message());
      if (code == QLatin1String("forbidden")) return devicesError(DevicesErrorKind::forbidden, error.message());
      return devicesError(DevicesErrorKind::validation, error.message(), code);
    }
    case AuthApiErrorKind::server:
      if (error.status() == 403) return devicesError(DevicesErrorKind::forbidden, error.message());
      if (error.status() == 404) return devicesError(DevicesErrorKind::notFound, error.message());
      return devicesError(DevicesErrorKind::server, error.message(), {}, error.status());
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    // Time-outs, lost connections and cancelled calls share the network kind; only the message
    // tells them apart.
    case AuthApiErrorKind::cancelled: break;
  }
  return devicesError(DevicesErrorKind::network, error.message());
}

// One write through the API client's raw exchange, its answer read into the success value.
template <class T>
QCoro::Task<DevicesResult<T>> write(std::shared_ptr<ApiClient> api, std::shared_ptr<PendingIntents> intents,
                                    QByteArray method, QString path, Json body, QString prefix,
                                    std::function<T(const Json &)> reader) {
  // The try block spans the exchange and the reader. An error with the caller's prefix can
  // therefore come after the server has answered, and does not prove that the write was not
  // carried out.
  try {
    ApiRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    // The body has to be in place before the content is taken below, because that content
    // identifies the write.
    request.body = dumpJsonBytes(body);
    // Sent again as it was after a lost answer, it is the same pairing or revocation.
    const QByteArray content = PendingIntents::contentOf(request);
    // The request is moved away here, which is why its content was taken beforehand; the same
    // bytes are needed again to settle the intent.
    const HttpResult result = co_await api->sendBooking(std::move(request), intents->keyFor(content));
    // Stands before the early returns so that failures and refusals are settled too, not just
    // successes. An exception from the exchange skips it.
    intents->settle(content, PendingIntents::answered(result));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return Err(devicesError(DevicesErrorKind::network, message.isEmpty() ? QStringLiteral("Network error") : message));
    }
    const HttpResponse &response = result.value();
    const std::optional<Json> json = decodeResponseJson(response);
    const bool success = response.status >= 200 && response.status <= 299;
    // A failure status without a JSON object has no code or message to offer, so the status
    // chooses the error.
    if (!success && !(json && json->is_object())) co_return Err(statusError(response.status));
    const DataResult data = decodeBody(json);
    if (data.isErr()) co_return Err(data.error());
    co_return Ok(reader(data.value()));
  } catch (const std::exception &e) {
    co_return Err(devicesError(DevicesErrorKind::network, prefix + QString::fromUtf8(e.what())));
  } catch (...) {
    co_return Err(devicesError(DevicesErrorKind::network, prefix + QStringLiteral("unknown error")));
  }
}

// The device writes are plain functions that return the task of write, and a function cannot mix
// return with co_return. This small coroutine gives them a task that holds just the error, without
// sending anything.
template <class T>
QCoro::Task<DevicesResult<T>> refused(DevicesError error) {
  co_return Err(std::move(error));
}

// Gives the path up to and including the encoded id; callers append the action, such as "/revoke".
// On failure the code is the one from the path check, or "invalid_id" when it has none.
Result<QString, DevicesError> deviceSegment(const QString &deviceId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(deviceId, QStringLiteral("device id"));
  if (segment.isErr()) {
    return Err(devicesError(DevicesErrorKind::validation, segment.error().message(),
                            segment.error().code().value_or(QStringLiteral("invalid_id"))));
  }
  return Ok(QStringLiteral("/api/devices/") + segment.value());
}

// The value in quotes, with backslashes and quotes escaped and control characters written as JSON escapes
// (a raw tab or newline would make the scanner refuse the whole text).
QString quotedQrValue(const QString &value) {
  // One pass over the UTF-16 units, so a backslash added as an escape is never escaped again: a"b
  // becomes "a\"b". Characters from 0x20 on, Bengali included, are copied as they are.
  QString out = QStringLiteral("\"");
  for (const QChar c : value) {
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\')) {
      out += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('"')) {
      out += QStringLiteral("\\\"");
    } else if (u < 0x20) {
      switch (u) {
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        default: out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')); break;
      }
    } else {
      out += c;
    }
  }
  return out + QLatin1Char('"');
}

// An absent value is the bare word null, while an empty text is a pair of quotes, so the scanner
// can tell them apart. The key is not escaped and must be plain text.
QString qrEntry(const char *key, const std::optional<QString> &value) {
  return QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":") +
         (value ? quotedQrValue(*value) : QStringLiteral("null"));
}

}  // namespace devices_client_detail

using namespace devices_client_detail;

QString DevicesError::typeName() const {
  switch (kind) {
    case DevicesErrorKind::network: return QStringLiteral("DevicesNetworkError");
    case DevicesErrorKind::server: return QStringLiteral("DevicesServerError");
    case DevicesErrorKind::notFound: return QStringLiteral("DevicesNotFoundError");
    case DevicesErrorKind::forbidden: return QStringLiteral("DevicesForbiddenError");
    case DevicesErrorKind::unauthorized: return QStringLiteral("DevicesUnauthorizedError");
    case DevicesErrorKind::validation: return QStringLiteral("DevicesValidationError");
    case DevicesErrorKind::pin: return QStringLiteral("DevicesPinError");
  }
  return QStringLiteral("DevicesError");
}

PairTokenResult PairTokenResult::fromJson(const Json &data) {
  // The value is not kept, yet the check still lets a wrong type fail the decoding.
  checkWireNumber(data, "expires_at");
  return PairTokenResult{wireText(data, "token").value_or(QString()),
                         wireText(data, "branch_id").value_or(QString()),
                         wireText(data, "kind").value_or(QString()),
                         wireText(data, "slug"),
                         wireText(data, "base_url"),
                         wireWholeNumber(data, "expires_in_seconds").value_or(0)};
}

// Joined by hand, which fixes the key order. With no base URL, slug "demo", token "t1", kind "pos"
// and branch "b1" the text is {"v":1,"u":null,"s":"demo","t":"t1","k":"pos","b":"b1"}. Changing a
// key or the order changes what scanners receive.
QString PairTokenResult::qrPayload() const {
  return QStringLiteral("{\"v\":1,") + qrEntry("u", baseUrl) + QLatin1Char(',') + qrEntry("s", slug) +
         QLatin1Char(',') + qrEntry("t", token) + QLatin1Char(',') + qrEntry("k", kind) + QLatin1Char(',') +
         qrEntry("b", branchId) + QLatin1Char('}');
}

std::optional<qint64> deviceLastSeenMillis(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> number = readWholeNumber(*value);
    if (!number || *number == 0) return std::nullopt;
    // 1,700,000,000 is below the limit, so it is taken as seconds and becomes 1,700,000,000,000;
    // that larger number is already in milliseconds and stays as it is.
    return *number >= 100'000'000'000LL ? *number : *number * 1000;
  }
  if (const std::optional<QString> text = readString(*value)) {
    // An offset or "Z" in the text fixes the instant; Qt reads a text without either as local
    // time.
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (at.isValid()) return at.toMSecsSinceEpoch();
  }
  return std::nullopt;
}

ManagedDevice ManagedDevice::fromJson(const Json &object) {
  // These two results are dropped on purpose: the calls are there for the type check, which throws
  // for a field of the wrong type. "last_seen_at" is read leniently instead, and a wrong type
  // there just leaves it absent.
  wireText(object, "branch_id");
  wireText(object, "app_version");
  std::optional<QString> id = wireText(object, "id");
  if (!id) id = wireText(object, "device_id");
  std::optional<QString> status = wireText(object, "status");
  // "revoked" is consulted only when there is no status; a status that was sent wins even if the
  // flag disagrees.
  if (!status) status = wireBool(object, "revoked").value_or(false) ? QStringLiteral("revoked") : QStringLiteral("active");
  return ManagedDevice{id.value_or(QString()),
                       wireText(object, "name").value_or(QString()),
                       wireText(object, "kind").value_or(QString()),
                       *status,
                       wireText(object, "os"),
                       wireBool(object, "has_pending_fingerprint").value_or(false),
                       deviceLastSeenMillis(findField(object, "last_seen_at"))};
}

std::optional<QDateTime> ManagedDevice::lastSeenAt() const {
  if (!lastSeenMillis) return std::nullopt;
  // The result is in UTC, so a caller that shows it must convert it to the user's time zone.
  return QDateTime::fromMSecsSinceEpoch(*lastSeenMillis, QTimeZone::utc());
}

QCoro::Task<DevicesResult<PairTokenResult>> DevicesClient::mintPairToken(QString branchId, QString kind) {
  // Asks for 15 minutes, which is 900 seconds, but the result carries the lifetime the server
  // states, or 0 when it states none.
  const Json body = Json::object({{"branch_id", utf8FromQString(branchId)},
                                  {"kind", utf8FromQString(kind)},
                                  {"expires_in_minutes", 15}});
  // write takes its arguments by value because this function returns before the exchange has to be
  // over. The shared pointers likewise keep the API client and the intents alive if this client
  // goes away meanwhile.
  return write<PairTokenResult>(api_, intents_, QByteArrayLiteral("POST"), QStringLiteral("/api/devices/pair-token"), body,
                                QStringLiteral("pair-token failed: "), &PairTokenResult::fromJson);
}

QCoro::Task<DevicesResult<ManagedDevicesPage>> DevicesClient::listDevices() {
  ApiCallOptions options;
  // One request for the first 50 devices; the paging fields of the answer are checked for type but
  // not kept.
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/devices"), std::move(options));
  if (answer.isErr()) co_return Err(fromAuthError(answer.error()));
  try {
    const Json &data = answer.value();
    checkWireNumber(data, "page");
    checkWireNumber(data, "limit");
    wireBool(data, "has_more");
    ManagedDevicesPage page;
    const Json *devices = asArray(data, "devices");
    // "items" is a fallback for an answer without a "devices" array. With neither, the page is
    // empty and still a success.
    if (!devices) devices = asArray(data, "items");
    if (devices) {
      for (const Json &item : *devices) {
        // Entries that are not objects are skipped, but an object with a field of the wrong type
        // throws and fails the whole list.
        if (item.is_object()) page.devices.append(ManagedDevice::fromJson(item));
      }
    }
    co_return Ok(std::move(page));
  } catch (const std::exception &e) {
    co_return Err(devicesError(DevicesErrorKind::network, QStringLiteral("Unexpected: ") + QString::fromUtf8(e.what())));
  }
}

QCoro::Task<DevicesResult<QString>> DevicesClient::renameDevice(QString deviceId, QString name) {
  const Result<QString, DevicesError> path = deviceSegment(deviceId);
  if (path.isErr()) return refused<QString>(path.error());
  const Json body = Json::object({{"name", utf8FromQString(name)}});
  // The reader captures the name by copy, since it runs when the answer arrives and the parameter
  // may be gone by then.
  return write<QString>(api_, intents_, QByteArrayLiteral("PATCH"), path.value(), body,
                                    QStringLiteral("rename failed: "), [name](const Json &data) {
                                      return wireText(data, "name").value_or(name);
                                    });
}

QCoro::Task<DevicesResult<bool>> DevicesClient::revokeDevice(QString deviceId, QString managerPinHash,
                                                             QString managerUserId, std::optional<QString> reason) {
  const Result<QString, DevicesError> path = deviceSegment(deviceId);
  if (path.isErr()) return refused<bool>(path.error());
  Json body = Json::object({{"manager_pin_hash", utf8FromQString(managerPinHash)},
                            {"manager_user_id", utf8FromQString(managerUserId)}});
  // An empty reason is treated like none and the key is left out.
  if (reason && !reason->isEmpty()) body["reason"] = utf8FromQString(*reason);
  // Ok(false) is possible: the call went through, but the answer did not confirm the revocation.
  // Callers must look at the value and not only at the absence of an error.
  return write<bool>(api_, intents_, QByteArrayLiteral("POST"), path.value() + QStringLiteral("/revoke"), body,
                                 QStringLiteral("revoke failed: "),
                                 [](const Json &data) { return wireBool(data, "revoked").value_or(false); });
}

QCoro::Task<DevicesResult<bool>> DevicesClient::approveRepair(QString deviceId) {
  const Result<QString, DevicesError> path = deviceSegment(deviceId);
  if (path.isErr()) return refused<bool>(path.error());
  return write<bool>(api_, intents_, QByteArrayLiteral("POST"), path.value() + QStringLiteral("/repair-approve"),
                                 Json::object(), QStringLiteral("repair-approve failed: "), [](const Json &data) {
                                   // Comparing optionals makes a missing status false, so only an
                                   // explicit "active" counts as approved.
                                   return wireText(data, "status") == std::optional<QString>(QStringLiteral("active"));
                                 });
}

const Provider<std::shared_ptr<DevicesClient>> devicesClientProvider{
    QStringLiteral("devicesClientProvider"), [](Ref &ref) -> std::shared_ptr<DevicesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client the provider yields null, which callers must check. Each client made
      // below gets its own PendingIntents, so unanswered writes are not carried over to a new one.
      if (!api) return nullptr;
      return std::make_shared<DevicesClient>(std::move(api));
    }};

}  // namespace tavro
