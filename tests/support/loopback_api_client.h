// A workspace's API client as the tests make it: against a server of their own on 127.0.0.1 (a loopback
// server, the stand-in, or a port that refuses every connection), its tokens in the test's own encrypted
// store, its time-outs and back-off waits on the timers the test names.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>

#include <memory>

namespace tavro::test {

// "http://127.0.0.1:<port>" on refusingLoopbackPort(): a workspace whose server cannot be reached.
QString refusingLoopbackOrigin();

// A client of workspace `slug` (empty: the signed-out client, as before a sign-in) at `origin`. `timers` is
// usually the test's fake factory; systemTimerFactory() where the test lets real time run. `onUnauthorized`
// is called when a 401 cannot be healed.
std::shared_ptr<ApiClient> makeLoopbackApiClient(const QString &origin, std::shared_ptr<SecureStore> store,
                                                 TimerFactory &timers, const QString &slug = {},
                                                 ApiClient::OnUnauthorized onUnauthorized = {});

// A client of `slug` at the API stand-in's `origin`, signed in there as `email` with `password` (and the
// authenticator's code `totp` of a demo login that has one): the bearer token the stand-in gave is kept in
// `store`. The token stays empty when the sign-in is refused, and every call of the client is then refused.
std::shared_ptr<ApiClient> signedInStandinClient(const QString &origin, std::shared_ptr<SecureStore> store, TimerFactory &timers,
                                                 const QString &slug, const QString &email, const QString &password,
                                                 const QString &totp = {});

}  // namespace tavro::test
