// A session at the api stand-in as the sign-in screen leaves it: the login answered and its token kept in the
// secure store under the workspace, so an ApiClient for that workspace sends it.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include "platform/secure_store.h"

#include <memory>

namespace tavro::test {

// Posts `credentials` (e-mail, password, a second factor's "totp" where the account asks one) to the stand-in's
// login and, when it is answered, keeps the answer's token for `slug` in `store`. Gives back the answer, for the
// caller to assert on and read the user from.
inline ApiResult signInAtStandin(const ApiStandin &standin, const std::shared_ptr<SecureStore> &store, const QString &slug,
                                 const ApiStandin::Json &credentials) {
  const auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory());
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"), credentials));
  if (login.isOk()) {
    awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", ""))));
  }
  return login;
}

}  // namespace tavro::test
