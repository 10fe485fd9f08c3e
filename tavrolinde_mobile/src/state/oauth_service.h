// Sign-in through an outside account (Google, Apple): the browser flow that ends in an identity token the
// server exchanges for a session.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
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
  // Whether this platform can sign in with the provider (the screens offer only these).
  virtual bool isSupported(OAuthProvider provider) const {
    (void)provider;
    return false;
  }
};

// The service of this platform, built by the browser sign-in (auth/google_desktop_sign_in.h): Google
// through the browser when a desktop client id is configured, never Apple. Rebuilt when the window title (the
// app name the browser's completion page shows) changes.
extern const Provider<std::shared_ptr<OAuthService>> oauthServiceProvider;

// Builds oauthServiceProvider's value inside its evaluation; the browser sign-in, a floor above, hands it here
// once at start (the composition root, wireFloors()). Reading the provider before then is a programming fault.
using OAuthServiceBuilder = std::function<std::shared_ptr<OAuthService>(Ref &ref)>;
void setOAuthServiceBuilder(OAuthServiceBuilder builder);

// The signed-in user's linked outside accounts as the server lists them (GET "/api/auth/oauth/identities");
// none when nobody is signed in or the list could not be had.
QCoro::Task<std::optional<Json>> fetchLinkedIdentities(ProviderContainer &container);

}  // namespace tavro
