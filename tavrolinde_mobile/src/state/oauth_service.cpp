/*
 * Holds the sign-in parts that need no browser: wire names, the exception, the service provider
 * and the request for linked accounts. setOAuthServiceBuilder() has to run before
 * oauthServiceProvider is first read, because the provider's evaluation fetches the builder from
 * FloorHook and calls it with its own `ref`.
 */
#include "tavrolinde_mobile/src/state/oauth_service.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

QString oauthProviderWireName(OAuthProvider provider) {
  return provider == OAuthProvider::apple ? QStringLiteral("apple") : QStringLiteral("google");
}

// The base class is initialised before the members, so its text is formatted while `message` and
// `code` are still whole; only then are they moved.
OAuthException::OAuthException(QString message, QString code)
    : std::runtime_error(QStringLiteral("OAuthException(%1: %2)").arg(code, message).toStdString()),
      message_(std::move(message)),
      code_(std::move(code)) {}

QString OAuthException::toString() const { return QStringLiteral("OAuthException(%1: %2)").arg(code_, message_); }

void setOAuthServiceBuilder(OAuthServiceBuilder builder) { FloorHook<OAuthServiceBuilder>::set(std::move(builder)); }

const Provider<std::shared_ptr<OAuthService>> oauthServiceProvider{
    QStringLiteral("oauthServiceProvider"), [](Ref &ref) -> std::shared_ptr<OAuthService> {
      return FloorHook<OAuthServiceBuilder>::wired("oauthServiceProvider: no service builder wired (wireFloors)")(ref);
    }};

QCoro::Task<std::optional<Json>> fetchLinkedIdentities(ProviderContainer &container) {
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client) co_return std::nullopt;
  const ApiResult answer = co_await client->getJson(QStringLiteral("/api/auth/oauth/identities"));
  if (answer.isErr()) co_return std::nullopt;
  co_return answer.value();
}

}  // namespace tavro
