// A signed-out program against a loopback server: the test world (the container with its encrypted store and
// database in a temporary folder, the fake clock and timers, the API origin on the server) and an
// outside-account service the test scripts. Flows run to their end with the client's back-off waits stepped
// over on the fake timers.
#pragma once

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"


#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <variant>

namespace tavro::auth_flow_test {

using test::LoopbackHttpResponse;

// Answers each sign-in with the next scripted outcome: a token, a cancel (none) or an exception.
class ScriptedOAuthService final : public OAuthService {
 public:
  using Outcome = std::variant<OAuthIdToken, std::nullopt_t, OAuthException>;
  std::deque<Outcome> outcomes;
  int calls = 0;

  QCoro::Task<std::optional<OAuthIdToken>> signIn(OAuthProvider) override {
    ++calls;
    if (outcomes.empty()) throw std::logic_error("no scripted outcome");
    Outcome next = outcomes.front();
    outcomes.pop_front();
    if (const auto *error = std::get_if<OAuthException>(&next)) throw *error;
    if (const auto *token = std::get_if<OAuthIdToken>(&next)) co_return *token;
    co_return std::nullopt;
  }
  // As this platform's service: Google only.
  bool isSupported(OAuthProvider provider) const override { return provider == OAuthProvider::google; }
};

// A compact token with these claims (no signature check happens on the device).
inline QString jwtWith(const Json &claims) {
  const auto part = [](const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  return part(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') + part(dumpJsonBytes(claims)) +
         QStringLiteral(".c2ln");
}

inline LoopbackHttpResponse okData(const Json &data) { return test::api_client_support::okData(data); }
inline LoopbackHttpResponse errorCode(int status, const char *code, const char *message = nullptr) {
  return test::api_client_support::errorCode(status, code, message);
}
inline Json parsed(const char *text) { return parseJson(std::string_view(text)).value(); }

class AuthFlowTest : public ::testing::Test, protected test::TestWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isListening());
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.push_back(report); });
    makeContainer();
  }
  void TearDown() override {
    // A catalog pull the sign-in started writes its status into the container: let it end first.
    test::processEventsUntil([&] {
      return !std::holds_alternative<TenantCatalogSyncRunning>(container->read(tenantCatalogSyncStatusProvider));
    });
    container.reset();
    setErrorReportSink(previousSink);
  }

  virtual std::shared_ptr<SecureStore> makeStore() { return secrets.store; }

  void makeContainer() {
    store = makeStore();
    std::vector<Override> extra{overrideWithValue(secureStoreProvider, store)};
    if (scriptOAuth) extra.push_back(overrideWithValue(oauthServiceProvider, std::shared_ptr<OAuthService>(oauth)));
    extra.insert(extra.end(), extraOverrides.begin(), extraOverrides.end());
    TestWorld::makeContainer(std::move(extra));
  }

  AuthNotifier &auth() { return container->notifier(authNotifierProvider); }
  WorkspacesNotifier &workspaces() { return container->notifier(workspacesProvider); }
  const AuthState &state() { return auth().state(); }
  std::optional<QString> activeSlug() {
    const auto active = workspaces().active();
    return active ? std::optional<QString>(active->slug) : std::nullopt;
  }

  // Saves and activates a workspace on the server.
  void activate(const char *slug) {
    test::activateWorkspace(*container, Workspace{QString::fromLatin1(slug), server.origin()});
  }

  // Runs a flow to its end, stepping over the client's back-off waits; rethrows what the flow threw.
  template <class T>
  T run(QCoro::Task<T> task) {
    auto outcome = std::make_shared<std::optional<T>>();
    auto error = std::make_shared<std::exception_ptr>();
    auto finished = std::make_shared<bool>(false);
    QCoro::Task<void> driver = [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> out,
                                  std::shared_ptr<std::exception_ptr> failure,
                                  std::shared_ptr<bool> done) -> QCoro::Task<void> {
      try {
        out->emplace(co_await std::move(inner));
      } catch (...) {
        *failure = std::current_exception();
      }
      *done = true;
    }(std::move(task), outcome, error, finished);
    for (int guard = 0; guard < 20 && !*finished; ++guard) {
      const bool settled = test::processEventsUntil([&] {
        if (*finished) return true;
        const std::optional<qint64> due = timers.nextDueMicros();
        return due && *due - clock.nowMicros() <= 1000 * 1000;
      });
      if (!settled || *finished) break;
      timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    if (!*finished) throw std::runtime_error("the flow did not finish");
    if (*error) std::rethrow_exception(*error);
    return std::move(**outcome);
  }
  void runVoid(QCoro::Task<void> task) {
    (void)run([](QCoro::Task<void> inner) -> QCoro::Task<bool> {
      co_await std::move(inner);
      co_return true;
    }(std::move(task)));
  }

  std::optional<QString> stored(const QString &key) { return test::awaitTask(store->read(key)); }
  void putSecret(const QString &key, const QString &value) { test::awaitTask(store->write(key, value)); }

  // The requests that reached a path, in order.
  QList<test::LoopbackHttpRequest> requestsTo(const char *method, const char *path) const {
    QList<test::LoopbackHttpRequest> found;
    for (int i = 0; i < server.requestCount(); ++i) {
      const test::LoopbackHttpRequest &request = server.request(i);
      if (request.method == QLatin1String(method) && request.path == QLatin1String(path)) found.push_back(request);
    }
    return found;
  }
  QString onlyBody(const char *method, const char *path) const {
    const auto found = requestsTo(method, path);
    if (found.size() != 1) return QStringLiteral("<%1 requests>").arg(found.size());
    return QString::fromUtf8(found.front().body);
  }

  void drainEvents() { test::processEventsUntil([] { return false; }, 20); }

  std::shared_ptr<SecureStore> store;
  std::shared_ptr<ScriptedOAuthService> oauth = std::make_shared<ScriptedOAuthService>();
  // Set before SetUp: more overrides for the container, and whether the scripted service stands in for the
  // platform's outside-account sign-in.
  std::vector<Override> extraOverrides;
  bool scriptOAuth = true;
  std::vector<ErrorReport> reports;
  ErrorReportSink previousSink;
};

}  // namespace tavro::auth_flow_test
