/*
 * Supplies the default sign-in service, which refuses every provider, and the exception type that
 * carries a message and a machine code.
 */
#include "tavrolinde_mobile/src/auth/oauth_service.h"

namespace tavro {

namespace oauth_service_detail {

class UnsupportedOAuthService final : public OAuthService {
 public:
  QCoro::Task<std::optional<OAuthIdToken>> signIn(OAuthProvider) override {
    throw OAuthException(QStringLiteral("Signing in with this account is not available on this computer yet."),
                         QStringLiteral("unsupported"));
    // The co_return makes this a coroutine, so the exception arrives when the task is awaited, not
    // at the call.
    co_return std::nullopt;
  }
};

}  // namespace oauth_service_detail

QString oauthProviderWireName(OAuthProvider provider) {
  return provider == OAuthProvider::apple ? QStringLiteral("apple") : QStringLiteral("google");
}

// The base is built first, so it reads both strings before they are moved into the members.
OAuthException::OAuthException(QString message, QString code)
    : std::runtime_error(QStringLiteral("OAuthException(%1: %2)").arg(code, message).toStdString()),
      message_(std::move(message)),
      code_(std::move(code)) {}

QString OAuthException::toString() const { return QStringLiteral("OAuthException(%1: %2)").arg(code_, message_); }

const Provider<std::shared_ptr<OAuthService>> oauthServiceProvider{
    QStringLiteral("oauthServiceProvider"),
    [](Ref &) -> std::shared_ptr<OAuthService> { return std::make_shared<oauth_service_detail::UnsupportedOAuthService>(); }};

}  // namespace tavro
