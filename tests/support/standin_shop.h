// A demo shop of the api stand-in signed in on the device, and the outbox sync to it wired as the program wires
// it: what the tests that push the device's outbox to the stand-in and compare its books share. A test's fixture
// derives from it beside its gtest base (and its device world, where it has one); the stand-in, the sync and the
// shop's names are its members, under the names the tests reach them by.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tests/support/api_standin/api_standin.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tavro {
class Clock;
class OutboxWriter;
class TimerFactory;
}  // namespace tavro

namespace tavro::test {

class StandinShop {
  // First, so that it goes last: the stand-in keeps its state in it until it goes.
  QTemporaryDir standinFolder_;

 public:
  using Json = ApiStandin::Json;

  StandinShop();
  // Disposes the sync before the stand-in goes.
  ~StandinShop();
  StandinShop(const StandinShop &) = delete;
  StandinShop &operator=(const StandinShop &) = delete;

  // The login's credentials; `totp` for the accounts that ask a second factor.
  static Json credentials(const char *email, const char *password, const char *totp = nullptr);

  // A stand-in of its own (each call a fresh server over a fresh state folder, the one before and its sync
  // gone) for the shop `workspace`, the sessions' tokens to be kept in `store`. Nobody is signed in yet. A
  // stand-in that does not listen fails the test fatally: call it under ASSERT_NO_FATAL_FAILURE.
  void openStandin(std::shared_ptr<SecureStore> store, const char *workspace);
  // Signs `credentials`' person in to the shop, the token kept in the store as the sign-in screen keeps it;
  // `userId` follows when it is answered. The answer, for the caller to assert on.
  ApiResult signInAs(const Json &credentials);
  // openStandin and signInAs, a refused sign-in failing the test fatally with the server's message.
  void startShop(std::shared_ptr<SecureStore> store, const char *workspace, const Json &credentials);

  // A client of the shop on the system's timers, sending the token the sign-in kept.
  std::shared_ptr<ApiClient> shopClient() const;

  // The sync's configuration as the program gives it, for the test to add its own to: `writer` and `client`, the
  // shop's store, a rejected-records controller, a real HTTP transport and a fixed jitter; the test's timers and
  // clock where it gives them, the system's otherwise.
  OutboxSync::Config syncConfig(std::shared_ptr<OutboxWriter> writer, std::shared_ptr<ApiClient> client,
                                TimerFactory *timers = nullptr, const Clock *clock = nullptr) const;
  // `sync`, made of `config` (the one before disposed).
  OutboxSync &startSync(OutboxSync::Config config);
  // Drains until a drain sends nothing, `rounds` drains at the most.
  static void drainAll(OutboxSync &outbox, int rounds);
  void drainAll(int rounds) { drainAll(*sync, rounds); }
  // Disposes and drops `sync`.
  void stopSync();

  std::unique_ptr<ApiStandin> standin;
  std::unique_ptr<OutboxSync> sync;
  // The shop's workspace, and the person signed in last.
  QString slug;
  QString userId;

 private:
  int opened_ = 0;
  std::shared_ptr<SecureStore> store_;
};

}  // namespace tavro::test
