/*
 * Turns the JSON of the Telegram alert endpoints into plain values and their failures into
 * AlertPrefsError. Loading the status, the test message and the connect link use the client's JSON
 * operations, so their errors arrive as AuthApiError and pass through mapAuthError. The changes
 * build a small body and meet in change(), which gets a raw answer and lets readChangeAnswer judge
 * it. At the end of the chain telegramAlertsStatusProvider takes its client from
 * alertPrefsClientProvider and throws an Err on as an AlertPrefsFailure.
 */
#include "tavrolinde_mobile/src/net/alert_prefs_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace {
// True for true, the number 1 and the texts "1" and "true", as the alert answers read flags.
bool alertPrefsFlag(const Json &object, const char *key) { return alertFlag(findField(object, key)); }
}  // namespace

namespace alert_prefs_client_detail {

AlertPrefsError requestError(QString message) { return AlertPrefsError{AlertPrefsErrorKind::request, std::move(message)}; }

// Only the unauthorized case keeps a kind of its own; the other failures all become request and
// differ by their message alone.
AlertPrefsError mapAuthError(const AuthApiError &error) {
  return AlertPrefsError{error.isUnauthorized() ? AlertPrefsErrorKind::unauthorized : AlertPrefsErrorKind::request,
                         error.message()};
}

// The text a refusal body names: the "error" object's "message", else its "code"; or "error" as a text.
std::optional<QString> refusalText(const Json &body) {
  const Json *error = findField(body, "error");
  if (!error) return std::nullopt;
  if (error->is_object()) {
    // An empty or missing message does not end the search: {"error": {"message": "", "code":
    // "bad_mode"}} gives "bad_mode".
    for (const char *key : {"message", "code"}) {
      const std::optional<QString> text = readString(*error, key);
      if (text && !text->isEmpty()) return text;
    }
    return std::nullopt;
  }
  const std::optional<QString> text = readString(*error);
  if (text && !text->isEmpty()) return text;
  return std::nullopt;
}

// Judges a change in three steps: no answer at all, a status outside success, then a success
// status whose body still refuses. Each failure gets the kind request, since mapAuthError is not
// on this path.
AlertPrefsResult<void> readChangeAnswer(const HttpResult &result) {
  if (result.isErr()) {
    const QString message = result.error().message;
    return Err(requestError(message.isEmpty() ? QStringLiteral("Network error") : message));
  }
  const HttpResponse &response = result.value();
  const std::optional<Json> body = jsonObjectBody(response);
  if (!isSuccessStatus(response.status)) {
    // The server's own words win; the raw failure text stands in when the body is no JSON object
    // or names no error text.
    return Err(requestError((body ? refusalText(*body) : std::nullopt).value_or(rawFailureText(result))));
  }
  // A success status without a JSON object as its body counts as done.
  if (body && readBool(*body, "ok") == false) return Err(requestError(refusalText(*body).value_or(QStringLiteral("Request failed"))));
  return Ok();
}

}  // namespace alert_prefs_client_detail

namespace apcd = alert_prefs_client_detail;

// Gives a changed copy and leaves this one as it was. Passing none clears the channel, which is
// not the same as setting it to "off".
AlertPref AlertPref::withChannel(std::optional<QString> next) const {
  AlertPref copy = *this;
  copy.channel = std::move(next);
  return copy;
}

// {"kind": "x"} alone gives the default channel "off" and no channel, so a caller can tell a
// channel the server left out from one it named.
std::optional<AlertPref> AlertPref::fromJson(const Json &object) {
  const std::optional<QString> kind = readString(object, "kind");
  if (!kind || kind->isEmpty()) return std::nullopt;
  return AlertPref{*kind, readString(object, "default_channel").value_or(QStringLiteral("off")), readString(object, "channel")};
}

// There is no failure result: an absent optional field stays none and an absent array leaves the
// list empty, so one missing part does not cost the caller the rest.
TelegramAlertsStatus TelegramAlertsStatus::fromJson(const Json &object) {
  TelegramAlertsStatus status;
  status.configured = alertPrefsFlag(object, "configured");
  status.connected = alertPrefsFlag(object, "connected");
  status.telegramUsername = readString(object, "telegram_username");
  status.mode = readString(object, "mode");
  status.connectedAt = looseWireInteger(object, "connected_at");
  if (const Json *alerts = asArray(object, "alerts")) {
    for (const Json &item : *alerts) {
      // Unusable entries are dropped one by one, so the list may be shorter than the server's
      // array. The others keep their order, and repeated kinds are not merged.
      if (!item.is_object()) continue;
      if (std::optional<AlertPref> pref = AlertPref::fromJson(item)) status.alerts.append(std::move(*pref));
    }
  }
  if (const Json *quiet = findField(object, "quiet_hours"); quiet && quiet->is_object()) {
    status.quietStartMin = looseWireInteger(*quiet, "quiet_start_min");
    status.quietEndMin = looseWireInteger(*quiet, "quiet_end_min");
  }
  return status;
}

QString AlertPrefsError::typeName() const {
  return kind == AlertPrefsErrorKind::unauthorized ? QStringLiteral("AlertPrefsUnauthorizedError")
                                                   : QStringLiteral("AlertPrefsRequestError");
}

// After the co_await nothing of this object is touched, here and in the other coroutines of the
// class, so the client may be destroyed while a request runs. Keep it so when adding steps after
// an answer.
QCoro::Task<AlertPrefsResult<TelegramAlertsStatus>> AlertPrefsClient::fetchStatus() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/notifications/telegram"));
  if (answer.isErr()) co_return Err(apcd::mapAuthError(answer.error()));
  co_return Ok(TelegramAlertsStatus::fromJson(answer.value()));
}

QCoro::Task<AlertPrefsResult<void>> AlertPrefsClient::updatePref(QString kind, QString channel) {
  Json body = Json::object();
  body["kind"] = jsonText(kind);
  body["channel"] = jsonText(channel);
  return change("PATCH", QStringLiteral("/api/notifications/telegram/prefs"), std::move(body));
}

QCoro::Task<AlertPrefsResult<void>> AlertPrefsClient::updateMode(QString mode) {
  Json body = Json::object();
  body["mode"] = jsonText(mode);
  return change("PATCH", QStringLiteral("/api/notifications/telegram"), std::move(body));
}

QCoro::Task<AlertPrefsResult<void>> AlertPrefsClient::updateQuietHours(std::optional<int> startMin, std::optional<int> endMin) {
  Json body = Json::object();
  // The test is for presence, not for zero: 0 (midnight) is sent as 0 and only none becomes null.
  // A start of 1320 and an end of 420 ask for quiet from 22:00 to 07:00.
  body["quiet_start_min"] = startMin ? Json(*startMin) : Json(nullptr);
  body["quiet_end_min"] = endMin ? Json(*endMin) : Json(nullptr);
  return change("PATCH", QStringLiteral("/api/notifications/telegram/settings"), std::move(body));
}

QCoro::Task<AlertPrefsResult<void>> AlertPrefsClient::disconnect() {
  return change("DELETE", QStringLiteral("/api/notifications/telegram"), std::nullopt);
}

// The raw exchange hands back whatever status the server gave, so a refusal arrives as a value and
// the status has to be checked by readChangeAnswer.
QCoro::Task<AlertPrefsResult<void>> AlertPrefsClient::change(const char *method, QString path, std::optional<Json> body) {
  ApiRequest request = products_client_detail::jsonRequest(method, std::move(path), body);
  const HttpResult result = co_await api_->send(std::move(request));
  co_return apcd::readChangeAnswer(result);
}

QCoro::Task<AlertPrefsResult<AlertTestResult>> AlertPrefsClient::sendTest(QString kind) {
  Json body = Json::object();
  body["kind"] = jsonText(kind);
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  // No intent is passed, so the path and body name it: a second press for the same kind after a
  // lost answer goes under the first key, while another kind gets its own.
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/notifications/telegram/test"),
                                                   std::move(body), sentOnce);
  if (answer.isErr()) co_return Err(apcd::mapAuthError(answer.error()));
  // An answer whose "sent" is false is still Ok; the caller must look at the flag.
  co_return Ok(AlertTestResult{alertPrefsFlag(answer.value(), "sent"), readString(answer.value(), "text").value_or(QString())});
}

QCoro::Task<AlertPrefsResult<TelegramConnectToken>> AlertPrefsClient::createConnectToken() {
  // A write without a key: it is repeated only if it surely never arrived or met a 503, so a
  // time-out ends in an error.
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/notifications/telegram/connect-token"));
  if (answer.isErr()) co_return Err(apcd::mapAuthError(answer.error()));
  const std::optional<QString> link = readString(answer.value(), "deep_link");
  // Checked here so that an Ok token holds a link that is not empty.
  if (!link || link->isEmpty()) co_return Err(apcd::requestError(QStringLiteral("deep_link missing from response")));
  co_return Ok(TelegramConnectToken{*link});
}

const Provider<std::shared_ptr<AlertPrefsClient>> alertPrefsClientProvider{
    QStringLiteral("alertPrefsClientProvider"), [](Ref &ref) -> std::shared_ptr<AlertPrefsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The missing client is passed on as null, so whoever reads this provider has to check for
      // it.
      if (!api) return nullptr;
      return std::make_shared<AlertPrefsClient>(std::move(api));
    }};

const FutureProvider<TelegramAlertsStatus> telegramAlertsStatusProvider{
    QStringLiteral("telegramAlertsStatusProvider"),
    [](Ref ref) -> QCoro::Task<TelegramAlertsStatus> {
      // The local pointer keeps the client alive across the co_await below; the ref is taken by
      // value so that it lives in the coroutine's frame.
      const std::shared_ptr<AlertPrefsClient> client = ref.watch(alertPrefsClientProvider);
      if (!client) throw AlertPrefsFailure(apcd::requestError(QStringLiteral("No active workspace")));
      AlertPrefsResult<TelegramAlertsStatus> status = co_await client->fetchStatus();
      // The task yields a bare status, so an exception is what carries the error out; its kind and
      // message stay readable through error().
      if (status.isErr()) throw AlertPrefsFailure(status.error());
      co_return status.value();
    },
    Lifetime::keepAlive};

}  // namespace tavro
