/*
 * Sends the two magic-link requests and reduces every answer to an outcome value. Both coroutines
 * build a JSON body, leave out optional members that are empty, and await one POST. A failed
 * request for a link keeps only whether a Turnstile token is needed, while a failed redemption
 * goes through magicConsumeOutcomeFor, which sorts it by error kind first and by code second. No
 * member is touched after the await.
 */
#include "tavrolinde_mobile/src/net/magic_link_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"

#include <initializer_list>

namespace tavro {

namespace magic_link_detail {

// An error without a code is compared as an empty string and so matches none of the candidates
// passed in this file.
bool codeIsOneOf(const AuthApiError &error, std::initializer_list<const char *> codes) {
  const QString code = error.code().value_or(QString());
  for (const char *candidate : codes) {
    if (code == QLatin1String(candidate)) return true;
  }
  return false;
}

}  // namespace magic_link_detail

QString MagicConsumeOutcome::typeName() const {
  switch (kind) {
    case MagicConsumeKind::success: return QStringLiteral("MagicConsumeSuccess");
    case MagicConsumeKind::twoFactorRequired: return QStringLiteral("MagicConsume2faRequired");
    case MagicConsumeKind::invalid2fa: return QStringLiteral("MagicConsumeInvalid2fa");
    case MagicConsumeKind::invalidToken: return QStringLiteral("MagicConsumeInvalidToken");
    case MagicConsumeKind::tenantClosed: return QStringLiteral("MagicConsumeTenantClosed");
    case MagicConsumeKind::error: return QStringLiteral("MagicConsumeError");
  }
  // Reached only when kind holds a value outside the enumerators, as every named one returns
  // above.
  return QStringLiteral("MagicConsumeOutcome");
}

// The same code can mean different things under different error kinds, so the kind is tested
// first. For example, "tenant_suspended" gives tenantClosed as a validation or a server error, but
// "tenant_closed" does so only as a validation error; as a server error it ends as the general
// error with its message.
MagicConsumeOutcome magicConsumeOutcomeFor(const AuthApiError &error) {
  using magic_link_detail::codeIsOneOf;
  using K = MagicConsumeKind;
  if (error.isValidation()) {
    if (codeIsOneOf(error, {"2fa_required"})) return MagicConsumeOutcome::of(K::twoFactorRequired);
    if (codeIsOneOf(error, {"invalid_2fa", "invalid_totp"})) return MagicConsumeOutcome::of(K::invalid2fa, error.message());
    // These codes share one outcome without a message, so a screen cannot tell an expired link
    // from an unknown one.
    if (codeIsOneOf(error, {"invalid_or_expired_token", "invalid_token", "not_found", "http_error"})) {
      return MagicConsumeOutcome::of(K::invalidToken);
    }
    if (codeIsOneOf(error, {"tenant_closed", "tenant_suspended", "tenant_archived"})) {
      return MagicConsumeOutcome::of(K::tenantClosed, error.message());
    }
    return MagicConsumeOutcome::of(K::error, error.message());
  }
  // The code is ignored here: any unauthorized answer means the token was not accepted.
  if (error.isUnauthorized()) return MagicConsumeOutcome::of(K::invalidToken);
  if (error.isServer() && codeIsOneOf(error, {"tenant_suspended"})) {
    return MagicConsumeOutcome::of(K::tenantClosed, error.message());
  }
  return MagicConsumeOutcome::of(K::error, error.message());
}

QCoro::Task<MagicRequestOutcome> MagicLinkClient::request(QString email, std::optional<QString> turnstileToken) const {
  Json body = Json::object({{"email", utf8FromQString(email)}});
  // The member is left out, not sent empty, when the client names no workspace.
  if (!slug_.isEmpty()) body["virarozi"] = utf8FromQString(slug_);
  body["source"] = "app";
  if (turnstileToken && !turnstileToken->isEmpty()) body["turnstile_token"] = utf8FromQString(*turnstileToken);
  // The local copy keeps the API client alive while the coroutine is suspended, even if this
  // object is destroyed meanwhile.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult result = co_await api->postJson(QStringLiteral("/api/auth/magic-link/request"), std::move(body));
  if (result.isOk()) co_return MagicRequestOutcome::accepted;
  const AuthApiError &error = result.error();
  // Comparing the optionals directly means an error without a code does not match and falls
  // through to failed.
  if (error.isValidation() && error.code() == std::optional<QString>(QStringLiteral("turnstile_required"))) {
    co_return MagicRequestOutcome::turnstileRequired;
  }
  co_return MagicRequestOutcome::failed;
}

QCoro::Task<MagicConsumeOutcome> MagicLinkClient::consume(QString token, std::optional<QString> totp) const {
  Json body = Json::object({{"token", utf8FromQString(token)}});
  if (!slug_.isEmpty()) body["virarozi"] = utf8FromQString(slug_);
  // An empty code is treated like a missing one, so the server sees no "totp" member at all.
  if (totp && !totp->isEmpty()) body["totp"] = utf8FromQString(*totp);
  body["app_vertical"] = utf8FromQString(appFlavorVertical());
  // Held locally for the same reason as in request: the call must not depend on this object
  // outliving the await.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult result = co_await api->postJson(QStringLiteral("/api/auth/magic-link/consume"), std::move(body));
  if (result.isOk()) co_return MagicConsumeOutcome::success(result.value());
  co_return magicConsumeOutcomeFor(result.error());
}

}  // namespace tavro
