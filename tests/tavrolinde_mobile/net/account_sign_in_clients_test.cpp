// The sign-in clients around the API client: magic link, two-factor and passkey, and the password reset
// without a sign-in.
#include "tavrolinde_mobile/src/net/forgot_password_client.h"
#include "tavrolinde_mobile/src/net/magic_link_client.h"
#include "tavrolinde_mobile/src/net/passkey_client.h"
#include "tavrolinde_mobile/src/net/two_factor_client.h"
#include "tavrolinde_mobile/src/state/client_providers.h"

#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

namespace tavro::test::api_client_support {
namespace account_sign_in_test {

using namespace std::chrono_literals;
using Response = LoopbackHttpResponse;

class MagicLinkClientTest : public PreLoginClientFixture {};

// Each row queues one answer, makes one request and checks both the outcome and the body that went
// out. Optional fields are left out of the body when there is nothing to send, not sent as empty
// strings.
TEST_F(MagicLinkClientTest, RequestSendsOnlyWhatItHasAndReadsTheHumanCheck) {
  const MagicLinkClient shop(makeClient(), QStringLiteral("shop"));
  // An empty slug is the signed-out case: the body then has no "virarozi" key, as the second row
  // expects.
  const MagicLinkClient signedOut(makeClient(QString()), QString());
  struct Case {
    const char *name;
    const MagicLinkClient *client;
    // Both std::nullopt and an empty QString must leave turnstile_token out. The first row passes
    // the empty string and later rows pass nullopt.
    std::optional<QString> turnstile;
    Response response;
    MagicRequestOutcome outcome;
    // QStringList equality depends on order, so these lists fix the order of the keys as well as
    // their presence.
    QStringList keys;
  };
  // The human check needs both a refusal status and the code: turnstile_required with 400 gives
  // turnstileRequired, but the same code with 500 is a plain failed.
  const Case cases[] = {
      {"accepted", &shop, QString(), okData(Json::object()), MagicRequestOutcome::accepted, {"email", "virarozi", "source"}},
      {"with a token", &signedOut, QStringLiteral("tt-1"), okData(Json::object()), MagicRequestOutcome::accepted,
       {"email", "source", "turnstile_token"}},
      {"human check", &shop, std::nullopt, errorCode(400, "turnstile_required"), MagicRequestOutcome::turnstileRequired,
       {"email", "virarozi", "source"}},
      {"other refusal", &shop, std::nullopt, errorCode(400, "invalid_email"), MagicRequestOutcome::failed,
       {"email", "virarozi", "source"}},
      {"server fault", &shop, std::nullopt, errorCode(500, "turnstile_required"), MagicRequestOutcome::failed,
       {"email", "virarozi", "source"}},
  };
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/auth/magic-link/request", c.response);
    EXPECT_EQ(run(c.client->request(QStringLiteral(" Owner@Shop.example"), c.turnstile)), c.outcome) << c.name;
    const LoopbackHttpRequest &sent = server.requests().last();
    EXPECT_EQ(requestBodyKeys(sent), c.keys) << c.name;
    EXPECT_EQ(sent.bodyJson()["email"], " Owner@Shop.example") << c.name;  // as given
    EXPECT_EQ(sent.bodyJson()["source"], "app") << c.name;
  }
  // These two lines address requests by position, so they rely on "accepted" and "with a token"
  // staying the first two rows.
  EXPECT_EQ(server.request(0).bodyJson()["virarozi"], "shop");
  EXPECT_EQ(server.request(1).bodyJson()["turnstile_token"], "tt-1");
}

// Consume folds status, error code and message into one outcome. All error rows run first through
// a client with a slug and a code, then one success runs through a signed-out client without a
// code.
TEST_F(MagicLinkClientTest, ConsumeTurnsEveryAnswerIntoAnOutcome) {
  using K = MagicConsumeKind;
  struct Case {
    const char *name;
    Response response;
    K kind;
    // Text expected in the outcome, not the text the server sent. It is empty for
    // twoFactorRequired and invalidToken, so "Code needed" and "Old" are dropped, while
    // invalid2fa, tenantClosed and error keep theirs.
    const char *message;
  };
  // A recognised code decides the kind even on a server fault: tenant_suspended with 503 is
  // tenantClosed, while boom with 500 is error. A refusal that carries no code, such as the 410 or
  // the plain-text 401, counts as a bad link. An unrecognised code such as tenant_Closed becomes
  // error and keeps its message "Odd".
  const Case cases[] = {
      {"two-factor needed", errorCode(400, "2fa_required", "Code needed"), K::twoFactorRequired, ""},
      {"wrong totp", errorCode(400, "invalid_totp", "Wrong code"), K::invalid2fa, "Wrong code"},
      {"wrong 2fa", errorCode(422, "invalid_2fa", "Wrong"), K::invalid2fa, "Wrong"},
      {"expired", errorCode(400, "invalid_or_expired_token", "Old"), K::invalidToken, ""},
      {"not found", errorCode(404, "not_found"), K::invalidToken, ""},
      {"refusal without a code", Response::json(410, R"({"message":"gone"})"), K::invalidToken, ""},
      {"unauthorized", Response::text(401, "no"), K::invalidToken, ""},
      {"archived", errorCode(403, "tenant_archived", "Closed"), K::tenantClosed, "Closed"},
      {"other code", errorCode(400, "tenant_Closed", "Odd"), K::error, "Odd"},
      {"suspended server", errorCode(503, "tenant_suspended", "Suspended"), K::tenantClosed, "Suspended"},
      {"other server code", errorCode(500, "boom", "Broken"), K::error, "Broken"},
  };
  const MagicLinkClient client(makeClient(), QStringLiteral("shop"));
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/auth/magic-link/consume", c.response);
    const MagicConsumeOutcome outcome = run(client.consume(QStringLiteral("ml_1"), QStringLiteral("123456")));
    EXPECT_EQ(outcome, MagicConsumeOutcome::of(c.kind, QString::fromUtf8(c.message)))
        << c.name << ": " << outcome.typeName().toStdString() << " " << outcome.message.toStdString();
  }
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));  // a suspended workspace is no outage to retry

  // Queued only after the loop, because the count above must cover the error rows alone and queued
  // answers are used up in order.
  server.enqueue("POST", "/api/auth/magic-link/consume", okData(Json::parse(R"({"token":"jwt-1","user":{"id":"u"}})")));
  const MagicLinkClient signedOut(makeClient(QString()), QString());
  const MagicConsumeOutcome success = run(signedOut.consume(QStringLiteral("ml_2"), QString()));
  EXPECT_EQ(success.typeName(), QStringLiteral("MagicConsumeSuccess"));
  EXPECT_EQ(success.data, Json::parse(R"({"token":"jwt-1","user":{"id":"u"}})"));

  // Request 0 came from the client with a slug and a code, so it has all four keys. The last one
  // had neither, and only token and app_vertical remain.
  EXPECT_EQ(requestBodyKeys(server.request(0)), (QStringList{"token", "virarozi", "totp", "app_vertical"}));
  // Here "virarozi" is a fixed value of app_vertical. It is also the name of the key that carries
  // the slug, so the two must not be mixed up.
  EXPECT_EQ(server.request(0).bodyJson()["app_vertical"], "virarozi");
  EXPECT_EQ(requestBodyKeys(server.requests().last()), (QStringList{"token", "app_vertical"}));
}

// The same providers are read before and after a workspace becomes active, to show that they
// switch to the other API client.
TEST_F(MagicLinkClientTest, ProvidersUseTheWorkspaceClientOrTheSignedOutOne) {
  ProviderContainer container(services());
  const auto signedOut = container.read(magicLinkClientProvider);
  ASSERT_NE(signedOut, nullptr);
  EXPECT_TRUE(signedOut->slug().isEmpty());
  // Compares pointers: the sign-in client has to share the provider's API client instance, not
  // build an equal one of its own.
  EXPECT_EQ(signedOut->api(), container.read(preLoginApiClientProvider));
  EXPECT_EQ(container.read(passkeyClientProvider)->api(), container.read(preLoginApiClientProvider));
  // Two-factor settings belong to a signed-in workspace, so without one the provider gives null
  // and callers must check for it.
  EXPECT_EQ(container.read(twoFactorClientProvider), nullptr);

  activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()});
  // Read again after the activation, since the pointer held in signedOut still refers to the
  // earlier client.
  const auto shop = container.read(magicLinkClientProvider);
  EXPECT_EQ(shop->slug(), QStringLiteral("shop"));
  EXPECT_EQ(shop->api(), container.read(apiClientProvider));
  EXPECT_EQ(container.read(passkeyClientProvider)->api(), container.read(apiClientProvider));
  EXPECT_NE(container.read(twoFactorClientProvider), nullptr);
}

class TwoFactorClientTest : public PreLoginClientFixture {
 protected:
  // The base set-up runs first because it prepares the fixture that storeTokens uses. The token
  // must be stored before any request, as the last loop of the test expects "Bearer b-1" on every
  // one.
  void SetUp() override {
    PreLoginClientFixture::SetUp();
    storeTokens("shop", "b-1", std::nullopt);
  }
};

TEST_F(TwoFactorClientTest, StatusEnrolmentAndTheirRefusals) {
  const TwoFactorClient client(makeClient());
  server.enqueue("GET", "/api/auth/me", okData(Json::parse(R"({"two_factor_enabled":true})")));
  // The text "true" is not the boolean true. It reads as not enabled, and still as a successful
  // result, since value() is taken from it below.
  server.enqueue("GET", "/api/auth/me", okData(Json::parse(R"({"two_factor_enabled":"true"})")));
  EXPECT_TRUE(run(client.fetchStatus()).value());
  EXPECT_FALSE(run(client.fetchStatus()).value());

  server.enqueue("POST", "/api/auth/2fa/init",
                 okData(Json::parse(R"({"secret":"JBSWY3DP","otpauth_url":"otpauth://totp/shop?secret=JBSWY3DP"})")));
  // Two malformed answers: an empty secret, then a missing otpauth_url. Both must be refused,
  // because enrolment needs the two values together.
  server.enqueue("POST", "/api/auth/2fa/init", okData(Json::parse(R"({"secret":"","otpauth_url":"otpauth://x"})")));
  server.enqueue("POST", "/api/auth/2fa/init", okData(Json::parse(R"({"secret":"S"})")));
  const TwoFactorResult<TwoFactorInit> init = run(client.init());
  ASSERT_TRUE(init.isOk());
  EXPECT_EQ(init.value(), (TwoFactorInit{QStringLiteral("JBSWY3DP"), QStringLiteral("otpauth://totp/shop?secret=JBSWY3DP")}));
  // The client makes this error itself: the HTTP answer was a success, yet it is reported as a
  // server error with status 500 and no code.
  const AuthApiError malformed = AuthApiError::server(500, std::nullopt, QStringLiteral("2FA init response was malformed"));
  EXPECT_EQ(run(client.init()).error(), malformed);
  EXPECT_EQ(run(client.init()).error(), malformed);
  EXPECT_EQ(server.requestsTo("POST", "/api/auth/2fa/init").front().bodyJson(), Json::object());

  // A route keeps answering, unlike a queued answer, so both enable calls below get the same
  // reply.
  server.route("POST", "/api/auth/2fa/enable", okData(Json::object()));
  EXPECT_TRUE(run(client.enable(QStringLiteral("123456"), QString(), QStringLiteral("JBSWY3DP"))).isOk());
  EXPECT_TRUE(run(client.enable(QStringLiteral("123456"), QStringLiteral("pw"), QStringLiteral("JBSWY3DP"))).isOk());
  const QList<LoopbackHttpRequest> enables = server.requestsTo("POST", "/api/auth/2fa/enable");
  // An empty password means the key is absent, not present with an empty value.
  EXPECT_EQ(requestBodyKeys(enables[0]), (QStringList{"secret", "code"}));
  EXPECT_EQ(requestBodyKeys(enables[1]), (QStringList{"secret", "code", "password"}));

  server.enqueue("POST", "/api/auth/2fa/disable", errorCode(400, "invalid_2fa", "Wrong code"));
  server.enqueue("POST", "/api/auth/2fa/disable", errorCode(403, "reauth_required", "Password again"));
  const TwoFactorResult<void> wrong = run(client.disable(QStringLiteral("000000")));
  const TwoFactorResult<void> reauth = run(client.disable(QStringLiteral("111111")));
  ASSERT_TRUE(wrong.isErr() && reauth.isErr());
  EXPECT_EQ(wrong.error(), AuthApiError::validation(QStringLiteral("invalid_2fa"), QStringLiteral("Wrong code")));
  EXPECT_TRUE(isExpectedTwoFactorRejection(wrong.error()));
  EXPECT_FALSE(isTwoFactorReauthRequired(wrong.error()));
  // The two predicates separate "try another code" from "confirm the password again": invalid_2fa
  // satisfies only the first and reauth_required only the second.
  EXPECT_TRUE(isTwoFactorReauthRequired(reauth.error()));
  EXPECT_FALSE(isExpectedTwoFactorRejection(reauth.error()));
  EXPECT_TRUE(isExpectedTwoFactorRejection(AuthApiError::validation(QStringLiteral("not_enrolled"), QString())));
  // The code alone is not enough. The same invalid_2fa inside a server error is not an expected
  // rejection, so the kind of error counts too.
  EXPECT_FALSE(isExpectedTwoFactorRejection(AuthApiError::server(400, QStringLiteral("invalid_2fa"), QString())));
  EXPECT_EQ(requestBodyKeys(server.requestsTo("POST", "/api/auth/2fa/disable").front()), QStringList{"code"});
  for (const LoopbackHttpRequest &request : server.requests()) {
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer b-1")) << request.target.toStdString();
  }
}

class ForgotPasswordClientTest : public PreLoginClientFixture {
 protected:
  // Builds a new client on each call. It takes the fixture's timers, which lets the timeout test
  // run past the limit.
  std::shared_ptr<ForgotPasswordClient> client() {
    return ForgotPasswordClient::create(QStringLiteral("shop"), server.origin(), timers).value();
  }
};

TEST_F(ForgotPasswordClientTest, SendsTrimmedLowerCaseFieldsAndReadsEachAnswer) {
  using Kind = ForgotPasswordErrorKind;
  struct Case {
    const char *name;
    Response response;
    std::optional<ForgotPasswordResponse> ok;
    // The defaults let success rows stop after ok. Kind and message are compared only when ok is
    // empty.
    Kind kind = Kind::network;
    const char *message = "";
  };
  // Budget fields are looked up in data first and then in the body: with data.limit null and a
  // body limit of 3, the result is 3. Numeric text "5" counts as 5, "5 " counts as nothing, and
  // 3.9 is cut to 3. A missing "ok" is still a success. For ok:false the text comes from
  // error.message, then error.code, a plain error string or the body's message, and finally
  // "unknown". By status, 404 and 429 give notFound, while 302 and 503 give server.
  const Case cases[] = {
      {"budget in data", Response::json(200, R"({"ok":true,"data":{"accepted":true,"email":"o@s.example","limit":5,"remaining":4}})"),
       ForgotPasswordResponse{5, 4}},
      {"remaining from the body", Response::json(200, R"({"ok":true,"data":{"sent":true,"limit":"5"},"remaining":2})"),
       ForgotPasswordResponse{5, 2}},
      {"data null falls back", Response::json(200, R"({"ok":true,"data":{"limit":null},"limit":3})"),
       ForgotPasswordResponse{3, std::nullopt}},
      {"text with a space", Response::json(200, R"({"ok":true,"limit":"5 "})"), ForgotPasswordResponse{}},
      {"data not an object", Response::json(200, R"({"data":"queued","limit":3.9})"), ForgotPasswordResponse{3, std::nullopt}},
      {"error message", Response::json(200, R"({"ok":false,"error":{"code":"x","message":"No such account"}})"), std::nullopt,
       Kind::notFound, "No such account"},
      {"error code", Response::json(200, R"({"ok":false,"error":{"code":"unknown_email"}})"), std::nullopt, Kind::notFound,
       "unknown_email"},
      {"error text", Response::json(200, R"({"ok":false,"error":"nope"})"), std::nullopt, Kind::notFound, "nope"},
      {"body message", Response::json(200, R"({"ok":false,"message":"Bad"})"), std::nullopt, Kind::notFound, "Bad"},
      {"nothing said", Response::json(200, R"({"ok":false,"error":{}})"), std::nullopt, Kind::notFound, "unknown"},
      {"not json", Response::text(200, "ok"), std::nullopt, Kind::server, "Response was not JSON"},
      {"wrong type", Response::json(200, R"({"ok":true,"data":{"accepted":"yes"}})"), std::nullopt, Kind::network,
       "Unexpected: \"accepted\" is string, not a boolean"},
      {"not found status", Response::json(404, R"({"message":"Workspace not found"})"), std::nullopt, Kind::notFound,
       "Workspace not found"},
      {"refusal without body", Response::empty(429), std::nullopt, Kind::notFound, "HTTP 429"},
      {"server down", Response::empty(503), std::nullopt, Kind::server, "HTTP 503"},
      {"redirect", Response::empty(302).addHeader("Location", "https://elsewhere.example/"), std::nullopt, Kind::server,
       "HTTP 302"},
  };
  const auto reset = client();
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/auth/forgot-password", c.response);
    const ForgotPasswordResult result = run(reset->requestReset(QStringLiteral("  Owner@Shop.Example "), QStringLiteral(" My-Shop ")));
    if (c.ok) {
      // ASSERT rather than EXPECT, because value() is read on the next line and needs a successful
      // result.
      ASSERT_TRUE(result.isOk()) << c.name << ": " << result.error().message.toStdString();
      EXPECT_EQ(result.value(), *c.ok) << c.name;
    } else {
      ASSERT_TRUE(result.isErr()) << c.name;
      EXPECT_EQ(result.error().kind, c.kind) << c.name << ": " << result.error().typeName().toStdString();
      EXPECT_EQ(result.error().message, QString::fromUtf8(c.message)) << c.name;
      // A refusal by status names it, so that waiting is told apart from an unknown workspace.
      const bool byStatus = c.response.status < 200 || c.response.status > 299;
      // For example, the 429 row expects status 429, while "not json" arrived with 200 and expects
      // no status although it is an error.
      EXPECT_EQ(result.error().status, byStatus ? std::optional<int>(c.response.status) : std::nullopt) << c.name;
    }
  }
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(requestBodyKeys(sent), (QStringList{"slug", "email"}));
  // The client was created for "shop", so this also shows that the slug in the body comes from the
  // argument of requestReset, trimmed and lower-cased.
  EXPECT_EQ(sent.bodyJson()["slug"], "my-shop");
  EXPECT_EQ(sent.bodyJson()["email"], "owner@shop.example");
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));  // nothing retried
}

TEST_F(ForgotPasswordClientTest, TimesOutAfterEightSecondsAndRefusesABadSlug) {
  server.route("POST", "/api/auth/forgot-password", Response::stalled());
  // The temporary client lives until the end of this full expression, so it is still there while
  // runPastTimeout waits for the result.
  const auto late = runPastTimeout(client()->requestReset(QStringLiteral("o@s.example"), QStringLiteral("shop")), 8s);
  ASSERT_TRUE(late && late->isErr());
  // A timeout is a network error without a status, since no answer arrived to take one from.
  EXPECT_EQ(late->error(), (ForgotPasswordError{ForgotPasswordErrorKind::network, QStringLiteral("Request timed out"), std::nullopt}));

  // A trailing hyphen makes the slug invalid, and create reports that as an error. The provider
  // below turns the same failure into null, but accepts " shop " with spaces around it.
  EXPECT_EQ(ForgotPasswordClient::create(QStringLiteral("shop-"), server.origin(), timers).error().message,
            QStringLiteral("invalid RFC-1035 subdomain"));
  ProviderContainer container(services());
  EXPECT_EQ(container.read(forgotPasswordClientProvider(QStringLiteral("shop-"))), nullptr);
  EXPECT_NE(container.read(forgotPasswordClientProvider(QStringLiteral(" shop "))), nullptr);
}

TEST_F(PreLoginClientFixture, PasswordResetSendsNoBearerWhileSignedInAndFollowsNoRedirect) {
  // A second server stands in for the redirect target, so a followed redirect would show up as a
  // request there.
  LoopbackHttpServer elsewhere;
  ASSERT_TRUE(elsewhere.isListening());
  server.route("POST", "/api/auth/forgot-password",
               Response::empty(307).addHeader("Location", elsewhere.url(QStringLiteral("/caught")).toString().toUtf8()));
  const auto container = signedInContainer();
  // Confirms that the container really has a signed-in API client. Otherwise the missing
  // Authorization header below would prove nothing.
  ASSERT_NE(container->read(apiClientProvider), nullptr);
  const auto reset = container->read(forgotPasswordClientProvider(QStringLiteral("shop")));
  ASSERT_NE(reset, nullptr);
  const ForgotPasswordResult result = run(reset->requestReset(QStringLiteral("o@s.example"), QStringLiteral("shop")));
  EXPECT_TRUE(result.isErr());  // a 307 would resend the body elsewhere: the transport ends it instead
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_FALSE(server.request(0).headers.contains("Authorization"));
  // Gives a wrongly followed redirect time to arrive. Without the wait, the count could be read as
  // zero too early.
  processEventsUntil([&] { return elsewhere.requestCount() > 0; }, 50);
  EXPECT_EQ(elsewhere.requestCount(), 0);
}

}  // namespace account_sign_in_test
}  // namespace tavro::test::api_client_support
