#include "tavrolinde_mobile/src/state/oauth_service.h"

namespace tavro {

QString oauthProviderWireName(OAuthProvider provider) {
  return provider == OAuthProvider::apple ? QStringLiteral("apple") : QStringLiteral("google");
}

OAuthException::OAuthException(QString message, QString code)
    : std::runtime_error(QStringLiteral("OAuthException(%1: %2)").arg(code, message).toStdString()),
      message_(std::move(message)),
      code_(std::move(code)) {}

QString OAuthException::toString() const { return QStringLiteral("OAuthException(%1: %2)").arg(code_, message_); }

}  // namespace tavro
