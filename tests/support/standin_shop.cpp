#include "tests/support/standin_shop.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <gtest/gtest.h>

namespace tavro::test {

StandinShop::StandinShop() = default;

StandinShop::~StandinShop() { stopSync(); }

StandinShop::Json StandinShop::credentials(const char *email, const char *password, const char *totp) {
  Json credentials{{"email", email}, {"password", password}};
  if (totp) credentials["totp"] = totp;
  return credentials;
}

void StandinShop::openStandin(std::shared_ptr<SecureStore> store, const char *workspace) {
  stopSync();
  standin.reset();
  userId.clear();
  ASSERT_TRUE(standinFolder_.isValid());
  store_ = std::move(store);
  slug = QString::fromLatin1(workspace);
  // The counter gives each server a state folder of its own: standin-0 for the first call,
  // standin-1 for the second.
  standin = std::make_unique<ApiStandin>(ApiStandin::Options{standinFolder_.filePath(QStringLiteral("standin-%1").arg(opened_++))});
  ASSERT_TRUE(standin->isListening());
}

ApiResult StandinShop::signInAs(const Json &credentials) {
  const ApiResult login = signInAtStandin(*standin, store_, slug, credentials);
  // A refused sign-in leaves userId as it was; an answer without a user or an id makes it empty.
  if (login.isOk()) userId = QString::fromStdString(login.value().value("user", Json::object()).value("id", std::string()));
  return login;
}

void StandinShop::startShop(std::shared_ptr<SecureStore> store, const char *workspace, const Json &credentials) {
  ASSERT_NO_FATAL_FAILURE(openStandin(std::move(store), workspace));
  const ApiResult login = signInAs(credentials);
  ASSERT_TRUE(login.isOk()) << login.error().message().toStdString();
}

std::shared_ptr<ApiClient> StandinShop::shopClient() const {
  return makeLoopbackApiClient(standin->origin(), store_, systemTimerFactory(), slug);
}

OutboxSync::Config StandinShop::syncConfig(std::shared_ptr<OutboxWriter> writer, std::shared_ptr<ApiClient> client,
                                           TimerFactory *timers, const Clock *clock) const {
  OutboxSync::Config config;
  config.writer = std::move(writer);
  config.client = std::move(client);
  config.store = store_;
  config.events = std::make_shared<RejectedEventsController>();
  if (timers) config.timers = timers;
  if (clock) config.clock = clock;
  config.transport = std::make_shared<HttpTransport>();
  // A fixed seed keeps the jitter from differing between runs.
  config.jitterSeed = 7u;
  return config;
}

OutboxSync &StandinShop::startSync(OutboxSync::Config config) {
  stopSync();
  sync = std::make_unique<OutboxSync>(std::move(config));
  return *sync;
}

void StandinShop::drainAll(OutboxSync &outbox, int rounds) {
  // With rounds at 3, drains giving 5, 2, 0 end on the empty one; 5, 2, 1 end at the limit,
  // perhaps with records still waiting, and nothing reports it.
  for (int round = 0; round < rounds && awaitTask(outbox.drainOnce()) > 0; ++round) {
  }
}

void StandinShop::stopSync() {
  if (sync) sync->dispose();
  sync.reset();
}

}  // namespace tavro::test
