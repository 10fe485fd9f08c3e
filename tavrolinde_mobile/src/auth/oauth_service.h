// Sign-in through an outside account (Google, Apple): the browser flow that ends in an identity token the
// server exchanges for a session.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// In this order.
enum class OAuthProvider { google, apple };

// "google", "apple".
QString oauthProviderWireName(OAuthProvider provider);

struct OAuthIdToken {
  QString idToken;
  std::optional<QString> email;

  bool operator==(const OAuthIdToken &) const = default;
};

// The browser flow or the code exchange failed.
class OAuthException : public std::runtime_error {
 public:
  OAuthException(QString message, QString code);

  const QString &message() const { return message_; }
  const QString &code() const { return code_; }
  // "OAuthException(<code>: <message>)".
  QString toString() const;

 private:
  QString message_;
  QString code_;
};

class OAuthService {
 public:
  virtual ~OAuthService() = default;
  // The identity token of the account the user chose; none when the user cancelled. Throws OAuthException.
  virtual QCoro::Task<std::optional<OAuthIdToken>> signIn(OAuthProvider provider) = 0;
};

// The service of this platform. Until the browser flow exists here every sign-in fails with code
// "unsupported".
extern const Provider<std::shared_ptr<OAuthService>> oauthServiceProvider;

}  // namespace tavro
