// Bearer tokens on requests, the refresh at "/api/auth/token", the replay and the sign-out.
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include "tavrolinde_mobile/src/services/report_error.h"

namespace tavro::test::api_client_support {
namespace auth_test {

using Response = LoopbackHttpResponse;

// Answers 200 to the given bearer token and a terminal 401 to anything else.
LoopbackHttpHandler acceptsOnly(QByteArray bearer) {
  // The token is captured by value because the handler runs long after this function has returned.
  // The whole header is compared, so a request without one is refused as well.
  return [bearer](const LoopbackHttpRequest &r) {
    if (r.header("Authorization") == "Bearer " + bearer) return okData(Json::object({{"fine", true}}));
    return errorCode(401, "unauthenticated", "Session expired");
  };
}

// Without a second argument the key is left out altogether, which stands for a server that renews
// the bearer but not the refresh token.
LoopbackHttpResponse refreshed(const char *token, const char *refreshToken = nullptr) {
  Json data = Json::object({{"token", token}});
  if (refreshToken) data["refresh_token"] = refreshToken;
  return okData(data);
}

// Each test stores tokens, sends calls and then looks at up to three traces: the requests to the
// token path, the keys left in the store and the slugs the sign-out callback was given. Together
// they tell a refresh, a kept session and a sign-out apart.
class AuthInterceptorTest : public ApiClientFixture {
 protected:
  // The callback holds a pointer to the fixture and appends to its list, so a client made here
  // must not call back after the test has ended.
  std::shared_ptr<ApiClient> counted(const QString &slug = QStringLiteral("shop")) {
    return makeClient(slug, [this](const QString &s) { notified.append(s); });
  }
  // This counts requests a test posts to that path itself, not just the refreshes a client starts
  // on its own.
  QList<LoopbackHttpRequest> tokenRequests() const { return server.requestsTo("POST", "/api/auth/token"); }

  // One entry per callback, shared by the clients of a test, so a sign-out announced twice shows
  // up as a second entry.
  QStringList notified;
};

TEST_F(AuthInterceptorTest, StoredBearerGoesOnRequestsButNotOnTheSignInPath) {
  storeTokens("shop", "b-1", std::nullopt);
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  const auto client = makeClient();
  EXPECT_TRUE(run(client->getJson(QStringLiteral("/api/items"))).isOk());
  // The same client with the same stored token is used, so the path alone decides that the header
  // is left off.
  EXPECT_TRUE(run(client->postJson(QStringLiteral("/api/auth/login"), Json::object())).isOk());
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(0).header("Authorization"), QByteArray("Bearer b-1"));
  EXPECT_FALSE(server.request(1).headers.contains("Authorization"));

  // The signed-out client reads "jwt_" and nothing was ever stored there.
  const auto signedOut = makeClient(QString());
  EXPECT_TRUE(run(signedOut->getJson(QStringLiteral("/api/items"))).isOk());
  EXPECT_FALSE(server.request(2).headers.contains("Authorization"));
}

TEST_F(AuthInterceptorTest, NoBearerReachesAnotherOrigin) {
  // The refresh token is needed for the checks below to mean anything: without it a client could
  // not refresh anyway, and the lack of a token request would prove nothing.
  storeTokens("shop", "b-1", QStringLiteral("r-1"));
  // This server has its own port, which is enough to make it another origin.
  LoopbackHttpServer other;
  ASSERT_TRUE(other.isListening());
  other.route("GET", "/img/logo.png", errorCode(401, "unauthenticated"));
  other.route("GET", "/api/items", okData(Json::object()));
  const auto client = counted();

  // An absolute URL is requested as it stands and is not joined to the client's own origin.
  EXPECT_TRUE(run(client->getJson(other.url("/api/items").toString())).isOk());
  // A refusal from another origin is not ours to heal: no refresh, no sign-out.
  EXPECT_TRUE(run(client->getJson(other.url("/img/logo.png").toString())).isErr());
  ASSERT_EQ(other.requestCount(), 2);
  for (const LoopbackHttpRequest &r : other.requests()) EXPECT_FALSE(r.headers.contains("Authorization"));
  EXPECT_TRUE(tokenRequests().isEmpty());
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("b-1"));
  EXPECT_TRUE(notified.isEmpty());
}

TEST_F(AuthInterceptorTest, OriginsCompareSchemeHostAndPort) {
  struct Row {
    const char *a;
    const char *b;
    bool same;
  };
  // A missing port equals the default one, so https with 443 matches https without a port, and the
  // case of the host does not matter. The ".evil.test" row would pass if the origin were compared
  // as a text prefix. A bare path has no scheme or host and so matches nothing.
  const Row rows[] = {
      {"https://api.example.com", "https://api.example.com/api/x", true},
      {"https://api.example.com", "https://API.example.com:443/api/x", true},
      {"https://api.example.com", "http://api.example.com/api/x", false},
      {"https://api.example.com", "https://api.example.com:8443/api/x", false},
      {"https://api.example.com", "https://api.example.com.evil.test/api/x", false},
      {"http://127.0.0.1:4000", "http://127.0.0.1:4001/api/x", false},
      {"http://127.0.0.1:4000", "/api/x", false},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(isSameOrigin(QUrl(QString::fromLatin1(row.a)), QUrl(QString::fromLatin1(row.b))), row.same)
        << row.a << " vs " << row.b;
  }
}

TEST_F(AuthInterceptorTest, ConcurrentRefusalsOnTwoClientsShareOneRefresh) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  server.route("GET", "/api/items", acceptsOnly("new"));
  // The delay keeps the refresh open long enough for the second refusal to arrive while it is
  // still running. With an instant answer the second client might simply find the new token in the
  // store.
  server.route("POST", "/api/auth/token", refreshed("new", "r-2").withDelay(300));
  const auto first = counted();
  const auto second = counted();  // a second instance for the same workspace

  // Both calls are started before either is waited for. Running them one after the other would let
  // the first finish its refresh before the second was sent.
  Running<ApiResult> a = startTask(first->getJson(QStringLiteral("/api/items")));
  Running<ApiResult> b = startTask(second->getJson(QStringLiteral("/api/items")));
  finish(a, b);
  ASSERT_TRUE(a.done() && b.done());
  EXPECT_TRUE(a.value().isOk());
  EXPECT_TRUE(b.value().isOk());

  ASSERT_EQ(tokenRequests().size(), 1);
  // The refresh carries the refused bearer in its header and the refresh token in its body.
  const LoopbackHttpRequest refresh = tokenRequests().front();
  EXPECT_EQ(readString(refresh.bodyJson(), "refresh_token"), QStringLiteral("r-1"));
  EXPECT_EQ(refresh.header("Authorization"), QByteArray("Bearer old"));

  const QList<LoopbackHttpRequest> items = server.requestsTo("GET", "/api/items");
  // Each of the two calls is sent twice: once with the old bearer and refused, once more after the
  // shared refresh.
  ASSERT_EQ(items.size(), 4);
  int replays = 0;
  for (const LoopbackHttpRequest &r : items) {
    // The retry header is what marks a replay. A request without it must be a first attempt and so
    // must still carry the old bearer.
    if (!r.headers.contains("X-Session-Retry")) {
      EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer old"));
      continue;
    }
    ++replays;
    EXPECT_EQ(r.header("X-Session-Retry"), QByteArray("1"));
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer new"));
  }
  EXPECT_EQ(replays, 2);
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("new"));
  EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-2"));
  EXPECT_TRUE(notified.isEmpty());
}

TEST_F(AuthInterceptorTest, ReusedRefreshTokenSignsOutOnceForAllWhoWaited) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  server.route("GET", "/api/items", acceptsOnly("new"));
  // This refusal gives its code as a plain text under "error", not as an object with a "code" key.
  // It ends the session all the same.
  server.route("POST", "/api/auth/token",
               Response::json(401, R"({"ok":false,"error":"token_reused"})").withDelay(300));
  const auto first = counted();
  const auto second = counted();

  // The path merely ends in "refresh" and is not the token path, so its refusal must be handled
  // like that of an ordinary call. It is a POST, so the shared wait is tried with a second method
  // too.
  server.route("POST", "/api/items/refresh", acceptsOnly("new"));
  Running<ApiResult> a = startTask(first->getJson(QStringLiteral("/api/items")));
  Running<ApiResult> b = startTask(second->postJson(QStringLiteral("/api/items/refresh"), Json::object()));
  finish(a, b);
  ASSERT_TRUE(a.done() && b.done());
  // Both callers get the refusal of their own request. The "token_reused" answer belongs to the
  // refresh and is not passed on.
  EXPECT_EQ(a.value().error(), AuthApiError::unauthorized(QStringLiteral("Session expired")));
  EXPECT_EQ(b.value().error(), AuthApiError::unauthorized(QStringLiteral("Session expired")));

  EXPECT_EQ(tokenRequests().size(), 1);
  EXPECT_EQ(stored("refresh_token_shop"), std::nullopt);
  EXPECT_EQ(stored("jwt_shop"), std::nullopt);
  // Two clients waited on the failed refresh, and each has its own callback, yet the slug is
  // announced once.
  EXPECT_EQ(notified, QStringList{QStringLiteral("shop")});
}

TEST_F(AuthInterceptorTest, SecondFactorRefusalIsLeftAlone) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  // A 401 with this code asks for another step and does not end the session. It reaches the caller
  // as a validation error with the code kept, so the caller can tell it from an expired session.
  server.route("POST", "/api/auth/2fa", Response::json(401, R"({"error":{"code":"2fa_required","message":"Code?"}})"));
  const auto client = counted();
  const ApiResult result = run(client->postJson(QStringLiteral("/api/auth/2fa"), Json::object()));
  EXPECT_EQ(result.error(), AuthApiError::validation(QStringLiteral("2fa_required"), QStringLiteral("Code?")));
  EXPECT_TRUE(tokenRequests().isEmpty());
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("old"));
  EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-1"));
  EXPECT_TRUE(notified.isEmpty());
}

// The pre-login client is the active workspace's client when there is one: a wrong password there must
// leave that workspace signed in.
TEST_F(AuthInterceptorTest, RefusedSignInNeverSignsTheActiveWorkspaceOut) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  const auto client = counted();
  // On the sign-in path neither code may touch the session, although "invalid_credentials" counts
  // as terminal on other paths. Both tokens are stored, so a refresh would have been possible.
  for (const char *code : {"invalid_credentials", "unauthenticated"}) {
    SCOPED_TRACE(code);
    server.enqueue("POST", "/api/auth/login", errorCode(401, code, "Wrong phone or password"));
    const ApiResult result = run(client->postJson(QStringLiteral("/api/auth/login"), Json::object()));
    EXPECT_EQ(result.error(), AuthApiError::unauthorized(QStringLiteral("Wrong phone or password")));
  }
  EXPECT_TRUE(tokenRequests().isEmpty());
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("old"));
  EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-1"));
  EXPECT_TRUE(notified.isEmpty());
}

TEST_F(AuthInterceptorTest, TerminalRefusalOnTheRefreshPathSignsOutWithoutRotating) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  // The call goes to the refresh path itself. If its refusal started a refresh, that would post to
  // the same path and be refused again.
  server.route("POST", "/api/auth/token", errorCode(401, "unauthenticated"));
  const auto client = counted();
  const ApiResult result = run(client->postJson(QStringLiteral("/api/auth/token"), Json::object()));
  EXPECT_TRUE(result.error().isUnauthorized());
  EXPECT_EQ(tokenRequests().size(), 1);  // the caller's own, no rotation of our making
  EXPECT_EQ(stored("jwt_shop"), std::nullopt);
  EXPECT_EQ(notified, QStringList{QStringLiteral("shop")});
}

TEST_F(AuthInterceptorTest, PassingRefreshFailureKeepsTheSession) {
  // None of these answers proves that the session is over. The first has status 200 but "ok"
  // false, and the last claims success with a text where the object holding the token should be.
  const std::vector<std::pair<const char *, Response>> answers = {
      {"refresh_retry", errorCode(200, "refresh_retry")},
      {"server_down", Response::json(503, R"({"error":"maintenance"})")},
      {"unknown_code", errorCode(400, "something_new")},
      {"data_not_an_object", Response::json(200, R"({"ok":true,"data":"token"})")},
  };
  for (const auto &[name, answer] : answers) {
    SCOPED_TRACE(name);
    storeTokens("shop", "old", QStringLiteral("r-1"));
    server.route("GET", "/api/items", errorCode(401, "unauthenticated", "Session expired"));
    server.enqueue("POST", "/api/auth/token", answer);
    const auto client = counted();
    // The server's log grows across the rows, so each row counts from where the last one ended.
    // The difference of one also shows that a 503 to the refresh is not tried again.
    const int before = int(tokenRequests().size());
    const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
    // The caller sees its first refusal and nothing about the failed refresh. With the tokens
    // still stored, a later call can try to refresh again.
    EXPECT_EQ(result.error(), AuthApiError::unauthorized(QStringLiteral("Session expired")));
    EXPECT_EQ(int(tokenRequests().size()) - before, 1);
    EXPECT_EQ(stored("jwt_shop"), QStringLiteral("old"));
    EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-1"));
  }
  EXPECT_TRUE(notified.isEmpty());
}

TEST_F(AuthInterceptorTest, RefreshWithoutANewRefreshTokenKeepsTheOldOne) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  server.route("GET", "/api/items", acceptsOnly("new"));
  // The answer holds no refresh token, so "r-1" has to stay. Deleting it would leave the next
  // expired bearer with nothing to refresh with.
  server.route("POST", "/api/auth/token", refreshed("new"));
  const auto client = counted();
  EXPECT_TRUE(run(client->getJson(QStringLiteral("/api/items"))).isOk());
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("new"));
  EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-1"));
}

TEST_F(AuthInterceptorTest, NoRefreshTokenSignsOut) {
  storeTokens("shop", "old", std::nullopt);
  server.route("GET", "/api/items", Response::text(401, "nope", "text/html"));  // not JSON: terminal
  const auto client = counted();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
  // The body is not JSON and gives no message, so the error falls back to the text "Unauthorized".
  EXPECT_EQ(result.error(), AuthApiError::unauthorized(QStringLiteral("Unauthorized")));
  EXPECT_TRUE(tokenRequests().isEmpty());
  EXPECT_EQ(stored("jwt_shop"), std::nullopt);
  EXPECT_EQ(notified, QStringList{QStringLiteral("shop")});
}

// After a successful refresh the caller gets the replay's own outcome.
TEST_F(AuthInterceptorTest, ReplayOutcomeIsWhatTheCallerGets) {
  struct Row {
    const char *name;
    Response replayAnswer;
    AuthApiError expected;
    bool signedOut;
  };
  // Signing out does not follow from the error type. "session_revoked" reaches the caller as a
  // validation error and still ends the session, while the 404 and 500 leave it in place. The last
  // row has no message, so its text becomes "HTTP 500".
  const std::vector<Row> rows = {
      {"refused_again", errorCode(401, "session_revoked", "Revoked"),
       AuthApiError::validation(QStringLiteral("session_revoked"), QStringLiteral("Revoked")), true},
      {"not_found", errorCode(404, "not_found", "Gone"),
       AuthApiError::validation(QStringLiteral("not_found"), QStringLiteral("Gone")), false},
      {"server_error", Response::json(500, R"({"error":"boom"})"),
       AuthApiError::server(500, QStringLiteral("boom"), QStringLiteral("HTTP 500")), false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // The list and the server's log live as long as the test, so entries of earlier rows would
    // spoil the counts below.
    notified.clear();
    storeTokens("shop", "old", QStringLiteral("r-1"));
    // The queued answers are used in order: the first refuses the original request, the second
    // meets the replay.
    server.enqueue("GET", "/api/items", {errorCode(401, "unauthenticated", "Session expired"), row.replayAnswer});
    server.enqueue("POST", "/api/auth/token", refreshed("new"));
    const int before = int(tokenRequests().size());
    const auto client = counted();
    const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
    EXPECT_EQ(result.error(), row.expected);
    EXPECT_EQ(int(tokenRequests().size()) - before, 1);  // a refused replay is never rotated again
    // The new bearer is stored before the replay's outcome is known, so a 404 or 500 still leaves
    // "new" behind. Only a terminal refusal removes it. The cast is needed because std::nullopt
    // and a QString have no common type in a conditional expression.
    EXPECT_EQ(stored("jwt_shop"), row.signedOut ? std::nullopt : std::optional<QString>(QStringLiteral("new")));
    EXPECT_EQ(notified.size(), row.signedOut ? 1 : 0);
  }
}

TEST_F(AuthInterceptorTest, StaleBearerIsReplayedWithTheStoredOneWithoutRefreshing) {
  storeTokens("shop", "old", QStringLiteral("r-1"));
  server.route("GET", "/api/items", [this](const LoopbackHttpRequest &r) {
    // The replay ends here. The first request carries "old" and goes on to the refusal below, with
    // the store changed just before.
    if (r.header("Authorization") == "Bearer new") return okData(Json::object());
    // Another request rotated while this one was on its way.
    [[maybe_unused]] auto done = store->write(QStringLiteral("jwt_shop"), QStringLiteral("new"));
    return errorCode(401, "unauthenticated");
  });
  const auto client = counted();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
  EXPECT_TRUE(result.isOk());
  // "r-1" is still stored, so the client could have refreshed. It did not, because the stored
  // bearer already differed from the one that was refused.
  EXPECT_TRUE(tokenRequests().isEmpty());
  ASSERT_EQ(server.requestCount("GET", "/api/items"), 2);
  EXPECT_EQ(server.requestsTo("GET", "/api/items").at(1).header("X-Session-Retry"), QByteArray("1"));
}

TEST_F(AuthInterceptorTest, SignedOutClientCannotRotate) {
  const auto client = makeClient(QString());
  // An empty slug has no session to renew, so the call reports this without sending a request.
  EXPECT_EQ(awaitTask(client->rotateSession()), RotateResult::unavailable);
  EXPECT_EQ(awaitTask(client->readRefreshToken()), std::nullopt);
  EXPECT_TRUE(tokenRequests().isEmpty());
}

TEST_F(AuthInterceptorTest, TokenOperationsUseTheKeysOfTheSlug) {
  const auto signedOut = makeClient(QString());
  // The key comes from the slug passed in and not from the client's own, so a client without a
  // workspace can store the tokens of one.
  awaitTask(signedOut->saveJwtForSlug(QStringLiteral("shop"), QStringLiteral("b-9")));
  awaitTask(signedOut->saveRefreshTokenForSlug(QStringLiteral("shop"), QStringLiteral("r-9")));
  EXPECT_EQ(stored("jwt_shop"), QStringLiteral("b-9"));
  EXPECT_EQ(stored("refresh_token_shop"), QStringLiteral("r-9"));

  // Both clients share one store, so this one reads what the other has just written.
  const auto client = makeClient(QStringLiteral("shop"));
  EXPECT_EQ(awaitTask(client->readJwt()), QStringLiteral("b-9"));
  EXPECT_EQ(awaitTask(client->readRefreshToken()), QStringLiteral("r-9"));
  awaitTask(client->saveRefreshTokenForSlug(QStringLiteral("shop"), QString()));  // empty deletes
  EXPECT_EQ(stored("refresh_token_shop"), std::nullopt);
  awaitTask(client->clearJwt());
  EXPECT_EQ(awaitTask(client->readJwt()), std::nullopt);
  EXPECT_EQ(deviceIdStorageKey("shop"), QStringLiteral("device_id_shop"));
  EXPECT_EQ(deviceJwtStorageKey("shop"), QStringLiteral("device_jwt_shop"));
}

// A key provider whose platform refuses: every store operation fails as the platform's failure.
class RefusingKeyProvider final : public SecretKeyProvider {
 public:
  SecretKey masterKey() override { throw SecureStoreError(QStringLiteral("keychain access denied")); }
};

TEST_F(AuthInterceptorTest, StoreFailureSendsWithoutATokenAndIsReported) {
  // The sink below writes into this local list by reference, so it must be taken out again before
  // the test returns.
  QList<ErrorReport> reports;
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &r) { reports.append(r); });
  // The store has to be replaced before the client is made, because makeClient hands over the one
  // held at that moment. The subfolder keeps it apart from the store SetUp opened.
  store = std::make_shared<SecureStore>(folder.path() + QStringLiteral("/refusing"),
                                        std::make_unique<RefusingKeyProvider>());
  server.route("GET", "/api/items", okData(Json::object()));
  const auto client = counted();
  const ApiResult result = run(client->getJson(QStringLiteral("/api/items")));
  // Restoring comes before the checks, since a failed ASSERT returns at once and would leave the
  // sink pointing at a dead list.
  setErrorReportSink(previous);

  EXPECT_TRUE(result.isOk());
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_FALSE(server.request(0).headers.contains("Authorization"));
  // The unreadable token costs one report and the bearer header, not the request itself.
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports.front().source, QStringLiteral("manual"));
  // The report joins the platform's message and a context tag that names the step that failed.
  EXPECT_EQ(reports.front().text, QStringLiteral("keychain access denied\n[context: auth.token_read_keychain_denied]"));
}

TEST_F(AuthInterceptorTest, TerminalTestReadsTheCode) {
  const auto response = [](const char *body) {
    HttpResponse r;
    r.status = 401;
    r.headers.add("Content-Type", "application/json");
    r.body = body;
    return r;
  };
  // A 401 counts as terminal unless its code says otherwise, so a body that cannot be read and an
  // error without a code both end the session.
  EXPECT_TRUE(isTerminalUnauthorized(response("not json"), u"/api/x"));
  EXPECT_TRUE(isTerminalUnauthorized(response(R"({"error":{}})"), u"/api/x"));
  EXPECT_TRUE(isTerminalUnauthorized(response(R"({"error":"invalid_credentials"})"), u"/api/x"));
  // The same body as in the check before, judged by its path: at sign-in it means a wrong
  // password, elsewhere a session that no longer holds.
  EXPECT_FALSE(isTerminalUnauthorized(response(R"({"error":"invalid_credentials"})"), u"/api/auth/login"));
  // These codes refuse one input or ask for a further step. Treating any of them as terminal would
  // sign a user out over, say, a mistyped password.
  for (const char *code : {"2fa_required", "2fa_setup_required", "invalid_2fa", "device_repair_required",
                           "invalid_password", "invalid_or_expired_token", "invalid_credential", "reauth_required"}) {
    const std::string body = std::string(R"({"error":{"code":")") + code + "\"}}";
    EXPECT_FALSE(isTerminalUnauthorized(response(body.c_str()), u"/api/x")) << code;
  }
}

}  // namespace auth_test
}  // namespace tavro::test::api_client_support
