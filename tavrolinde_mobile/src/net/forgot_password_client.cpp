/*
 * Makes one password-reset request and folds every outcome into a ForgotPasswordResult. create()
 * uses the slug only as a gate and keeps the origin; requestReset() normalises its two inputs and
 * passes them to sendReset(), which makes the call. A status outside 200 to 299 goes to
 * statusError(), the rest to readAnswer(). Transport failures and exceptions both end as the
 * network kind, so awaiting code has only the Result to look at.
 */
#include "tavrolinde_mobile/src/net/forgot_password_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/plain_http.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace forgot_password_detail {

using Kind = ForgotPasswordErrorKind;

// The status stays empty here; statusError() alone fills it in.
ForgotPasswordError resetError(Kind kind, QString message) { return ForgotPasswordError{kind, std::move(message), std::nullopt}; }

// Once "error" is an object, the top-level "message" is no longer looked at:
// {"error":{"code":"x"},"message":"y"} gives "x", and an error object with neither field gives
// "unknown".
QString refusalMessage(const Json &body) {
  const Json *error = findField(body, "error");
  if (error && error->is_object()) {
    if (std::optional<QString> message = readString(*error, "message")) return *message;
    return readString(*error, "code").value_or(QStringLiteral("unknown"));
  }
  if (error) {
    if (std::optional<QString> text = readString(*error)) return *text;
  }
  return readString(body, "message").value_or(QStringLiteral("unknown"));
}

// The data's value when it has one, else the body's.
std::optional<qint64> budgetValue(const Json *data, const Json &body, std::string_view key) {
  const Json *value = data ? findField(*data, key) : nullptr;
  // An explicit null in the data counts as missing, so {"data":{"limit":null},"limit":5} takes the
  // body's limit.
  if (!value || value->is_null()) value = findField(body, key);
  return looseWireInteger(value);
}

// Throws WireFieldTypeError for a field of the wrong kind.
ForgotPasswordResult readAnswer(const HttpResponse &response) {
  const std::optional<Json> body = plainResponseObject(response);
  if (!body) return Err(resetError(Kind::server, QStringLiteral("Response was not JSON")));
  const Json *ok = findField(*body, "ok");
  // Only a boolean false is a refusal; an answer without "ok" goes on as a success. The status was
  // 2xx, so the error carries none.
  if (ok && ok->is_boolean() && !ok->get<bool>()) return Err(resetError(Kind::notFound, refusalMessage(*body)));
  const Json *data = findField(*body, "data");
  if (data && !data->is_object()) data = nullptr;
  if (data) {
    // The values are dropped. These reads are made for the throw on a field of the wrong kind.
    if (!wireBool(*data, "accepted")) wireBool(*data, "sent");
    wireText(*data, "email");
  }
  return Ok(ForgotPasswordResponse{budgetValue(data, *body, "limit"), budgetValue(data, *body, "remaining")});
}

// 404 and 429 both give notFound, 503 gives server; the stored status is what tells the first two
// apart.
ForgotPasswordError statusError(const HttpResponse &response) {
  const std::optional<Json> body = plainResponseObject(response);
  const std::optional<QString> message = body ? readString(*body, "message") : std::nullopt;
  const QString text = message.value_or(httpStatusMessage(response.status));
  ForgotPasswordError error =
      resetError(response.status >= 400 && response.status <= 499 ? Kind::notFound : Kind::server, text);
  error.status = response.status;
  return error;
}

// The arguments are taken by value so that they live in the coroutine across the wait. `timers` is
// a bare pointer and must outlive the call.
QCoro::Task<ForgotPasswordResult> sendReset(QString origin, TimerFactory *timers, Json body) {
  // The try covers reading the answer as well as the call, so a 200 with a wrongly typed field
  // also ends as the network kind.
  try {
    PlainHttpCall call;
    call.method = QByteArrayLiteral("POST");
    call.origin = std::move(origin);
    call.path = QStringLiteral("/api/auth/forgot-password");
    call.body = std::move(body);
    call.timeout = ForgotPasswordClient::kTimeout;
    const HttpResult result = co_await sendPlainHttp(timers, std::move(call));
    if (result.isErr()) co_return Err(resetError(Kind::network, plainFailureMessage(result.error())));
    const HttpResponse &response = result.value();
    if (response.status < 200 || response.status > 299) co_return Err(statusError(response));
    co_return readAnswer(response);
  } catch (const std::exception &e) {
    co_return Err(resetError(Kind::network, unexpectedFailureMessage(&e)));
  } catch (...) {
    co_return Err(resetError(Kind::network, unexpectedFailureMessage(nullptr)));
  }
}

}  // namespace forgot_password_detail

QString ForgotPasswordError::typeName() const {
  switch (kind) {
    case ForgotPasswordErrorKind::notFound: return QStringLiteral("ForgotPasswordNotFoundError");
    case ForgotPasswordErrorKind::server: return QStringLiteral("ForgotPasswordServerError");
    case ForgotPasswordErrorKind::network: return QStringLiteral("ForgotPasswordNetworkError");
  }
  // Reached only for a value outside the enumerators.
  return QStringLiteral("ForgotPasswordError");
}

Result<std::shared_ptr<ForgotPasswordClient>, InvalidArgument> ForgotPasswordClient::create(const QString &slug,
                                                                                           QString origin,
                                                                                           TimerFactory &timers) {
  // The address is not used, only the verdict on the slug. The slug is not stored either:
  // requestReset() is given its own.
  const Result<QString, InvalidArgument> checked = workerUrlForSlug(slug);
  if (checked.isErr()) return Err(checked.error());
  // The constructor is private, so std::make_shared cannot reach it.
  return Ok(std::shared_ptr<ForgotPasswordClient>(new ForgotPasswordClient(std::move(origin), timers)));
}

// Not a coroutine itself: it builds the body at once and hands sendReset() a copy of the origin,
// so the running task does not refer back to this client.
QCoro::Task<ForgotPasswordResult> ForgotPasswordClient::requestReset(QString email, QString slug) const {
  Json body = Json::object({{"slug", utf8FromQString(trimText(slug).toLower())},
                            {"email", utf8FromQString(trimText(email).toLower())}});
  return forgot_password_detail::sendReset(origin_, timers_, std::move(body));
}

const ProviderFamily<std::shared_ptr<ForgotPasswordClient>, QString> forgotPasswordClientProvider{
    QStringLiteral("forgotPasswordClientProvider"),
    [](Ref &ref, const QString &slug) -> std::shared_ptr<ForgotPasswordClient> {
      auto client = ForgotPasswordClient::create(slug, ref.watch(defaultApiOriginProvider), *ref.watch(timerFactoryProvider));
      // The reason for a refusal is lost here; users of the provider have to check for null.
      return client.isOk() ? client.value() : nullptr;
    }};

}  // namespace tavro
