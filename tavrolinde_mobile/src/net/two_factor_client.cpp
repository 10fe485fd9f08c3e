/*
 * Reads, enrols, turns on and turns off the second factor through the API client, and classifies
 * the refusals. The secret that init returns is not stored here: the caller holds it and passes it
 * back to enable with a code. Calls whose answer body does not matter share postForNothing, and
 * the two predicates at the end are meant for the errors these calls return.
 */
#include "tavrolinde_mobile/src/net/two_factor_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

namespace two_factor_detail {

// Both the validation kind and the exact code must match; an error carrying no code matches
// nothing.
bool isValidationCode(const AuthApiError &error, const char *code) {
  return error.isValidation() && error.code() == std::optional<QString>(QString::fromLatin1(code));
}

// Takes the client by value, so the coroutine keeps it alive while waiting. Only success or
// failure is passed on; the body is dropped.
QCoro::Task<TwoFactorResult<void>> postForNothing(std::shared_ptr<ApiClient> api, QString path, Json body) {
  const ApiResult result = co_await api->postJson(std::move(path), std::move(body));
  if (result.isErr()) co_return Err(result.error());
  co_return Ok();
}

}  // namespace two_factor_detail

QCoro::Task<TwoFactorResult<bool>> TwoFactorClient::fetchStatus() const {
  // The local copy keeps the ApiClient alive across the await even if this TwoFactorClient is
  // destroyed meanwhile.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult result = co_await api->getJson(QStringLiteral("/api/auth/me"));
  if (result.isErr()) co_return Err(result.error());
  // When no boolean can be read the factor is reported as off, not as an error.
  co_return Ok(readBool(result.value(), "two_factor_enabled") == std::optional<bool>(true));
}

QCoro::Task<TwoFactorResult<TwoFactorInit>> TwoFactorClient::init() const {
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult result = co_await api->postJson(QStringLiteral("/api/auth/2fa/init"), Json::object());
  if (result.isErr()) co_return Err(result.error());
  const std::optional<QString> secret = readString(result.value(), "secret");
  const std::optional<QString> url = readString(result.value(), "otpauth_url");
  if (!secret || secret->isEmpty() || !url) {
    co_return Err(AuthApiError::server(500, std::nullopt, QStringLiteral("2FA init response was malformed")));
  }
  co_return Ok(TwoFactorInit{*secret, *url});
}

// Not a coroutine itself: it builds the body and returns the helper's task, so nothing touches
// this object after the return.
QCoro::Task<TwoFactorResult<void>> TwoFactorClient::enable(QString code, QString password, QString secret) const {
  Json body = Json::object({{"secret", utf8FromQString(secret)}, {"code", utf8FromQString(code)}});
  if (!password.isEmpty()) body["password"] = utf8FromQString(password);
  return two_factor_detail::postForNothing(api_, QStringLiteral("/api/auth/2fa/enable"), std::move(body));
}

QCoro::Task<TwoFactorResult<void>> TwoFactorClient::disable(QString code) const {
  return two_factor_detail::postForNothing(api_, QStringLiteral("/api/auth/2fa/disable"),
                                           Json::object({{"code", utf8FromQString(code)}}));
}

bool isExpectedTwoFactorRejection(const AuthApiError &error) {
  return two_factor_detail::isValidationCode(error, "invalid_2fa") ||
         two_factor_detail::isValidationCode(error, "not_enrolled");
}

bool isTwoFactorReauthRequired(const AuthApiError &error) {
  return two_factor_detail::isValidationCode(error, "reauth_required");
}

const Provider<std::shared_ptr<TwoFactorClient>> twoFactorClientProvider{
    QStringLiteral("twoFactorClientProvider"), [](Ref &ref) -> std::shared_ptr<TwoFactorClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The methods use api_ without a null check, so no TwoFactorClient is made without an API
      // client.
      if (!api) return nullptr;
      return std::make_shared<TwoFactorClient>(std::move(api));
    }};

}  // namespace tavro
