// The browser sign-in against a loopback server standing in for Google's token endpoint, with a fake
// browser that follows the redirect over a real socket.
#include "tavrolinde_mobile/src/auth/google_desktop_sign_in.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <variant>

namespace tavro::sign_in_screen_test {
namespace {

// Joins three parts with dots in the shape of an id token. The first two are base64url without
// padding, as tokens carry them; the third is a fixed filler, so the result only suits code that
// reads the payload.
QString tokenWithPayload(const QByteArray &payload) {
  const auto part = [](const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  return part("{\"alg\":\"RS256\"}") + QLatin1Char('.') + part(payload) + QStringLiteral(".sig");
}

TEST(GoogleSignInPieces, RandomCharactersRejectHighBytesAndTheChallengeFollowsTheRfcExample) {
  // There are 66 characters to draw from and 198 is 3 * 66, the largest multiple a byte can hold.
  // Keeping 198 to 255 would make the first 58 characters likelier than the rest. Six bytes are
  // just enough here: two are rejected and four give a character, and one more draw would read an
  // empty deque.
  std::deque<quint8> bytes{198, 255, 197, 0, 65, 66};
  const QString drawn = randomUnreserved(4, [&] {
    const quint8 next = bytes.front();
    bytes.pop_front();
    return next;
  });
  EXPECT_EQ(drawn, QStringLiteral("~A~A"));  // 198 and 255 drawn again; 197 % 66 = 65; 66 % 66 = 0
  // The challenge is the SHA-256 of the verifier in base64url without padding, so its 32 bytes
  // become 43 characters.
  EXPECT_EQ(codeChallengeS256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
  const struct {
    const char *name;
    QString token;
    std::optional<QString> email;
  } tokens[] = {
      {"an e-mail", tokenWithPayload(R"({"email":"rahima@shop.example"})"), QStringLiteral("rahima@shop.example")},
      {"no e-mail", tokenWithPayload(R"({"sub":"1"})"), std::nullopt},
      {"an empty e-mail", tokenWithPayload(R"({"email":""})"), std::nullopt},
      {"not JSON", tokenWithPayload("not json"), std::nullopt},
      {"two parts", QStringLiteral("abc.def"), std::nullopt},
  };
  for (const auto &t : tokens) EXPECT_EQ(emailFromIdToken(t.token), t.email) << t.name;
  const QString page = QString::fromUtf8(oauthCompletionPage(QStringLiteral("A<b>&\"c\""), false));
  EXPECT_TRUE(page.contains(QStringLiteral("<title>A&lt;b&gt;&amp;&quot;c&quot;</title>")));
  // The name stands in three places, the title among them. A place that inserted it unescaped
  // would lower this count.
  EXPECT_EQ(page.count(QStringLiteral("A&lt;b&gt;&amp;&quot;c&quot;")), 3);
  EXPECT_TRUE(page.contains(QStringLiteral("Sign-in complete")));
  EXPECT_TRUE(QString::fromUtf8(oauthCompletionPage(QStringLiteral("X"), true)).contains(QStringLiteral("Sign-in cancelled")));
}

// Runs a whole sign-in inside the test process, with fake time. A test calls start(), which
// returns once the browser was handed an address, then plays the browser with follow() and ends
// with waitFinished(). The outcome tells three endings apart from a running sign-in: monostate
// means still running, an empty optional means no token came, and otherwise it holds the token or
// the exception.
class GoogleSignInTest : public ::testing::Test {
 protected:
  using Outcome = std::variant<std::monostate, std::optional<OAuthIdToken>, OAuthException>;

  // A fatal failure here keeps the test body from running against a token endpoint that is not
  // there.
  void SetUp() override { ASSERT_TRUE(google.isListening()); }

  // An empty secret is left out of the token request, any other is sent with it. The setup points
  // back into the fixture through the browser callback and the timers, so it must not outlive the
  // test.
  GoogleDesktopSignInSetup setup(const char *secret = "") {
    GoogleDesktopSignInSetup s;
    s.settings.authorizationOrigin = QStringLiteral("https://accounts.example");
    s.settings.tokenOrigin = google.origin();
    s.settings.clientId = QStringLiteral("client-1.apps");
    s.settings.clientSecret = QString::fromLatin1(secret);
    s.openInBrowser = [this](const QUrl &url) { return browser.launch(url); };
    s.timers = &timers;
    return s;
  }

  void start(GoogleDesktopSignInSetup s) {
    // Without this reset a second sign-in in the same test would count as finished at once, with
    // the result of the first.
    outcome = std::monostate{};
    fireAndForgetInto(googleDesktopLoopbackSignIn(QStringLiteral("Tavrolinde"), std::move(s)));
    ASSERT_TRUE(test::processEventsUntil([&] { return !browser.launched.isEmpty(); }));
  }
  void fireAndForgetInto(QCoro::Task<std::optional<OAuthIdToken>> task) {
    // The fixture and the task are passed as parameters, not captured. Parameters live in the
    // coroutine's own frame, whereas captures live in the lambda object, which is gone at the end
    // of this statement while the coroutine may still be suspended.
    [](GoogleSignInTest *self, QCoro::Task<std::optional<OAuthIdToken>> inner) -> QCoro::Task<void> {
      try {
        self->outcome = co_await std::move(inner);
      } catch (const OAuthException &error) {
        // Only this exception type becomes an outcome. Any other leaves monostate in place, and
        // the test then fails in waitFinished().
        self->outcome = error;
      }
    }(this, std::move(task));
  }
  bool finished() const { return !std::holds_alternative<std::monostate>(outcome); }
  bool waitFinished() { return test::processEventsUntil([&] { return finished(); }); }

  QUrl opened() const { return browser.launched.back(); }
  QUrl redirect() const { return QUrl(queryOf(opened(), "redirect_uri")); }
  QString state() const { return queryOf(opened(), "state"); }
  BrowserAnswer follow(const QString &query) { return browserGet(quint16(redirect().port()), QStringLiteral("/?") + query); }
  QString rightState() const { return QString::fromLatin1(QUrl::toPercentEncoding(state())); }

  test::LoopbackHttpServer google;
  // Must stay above the timers, which are built from it: members are initialised in the order they
  // are declared.
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  FakeUrlLauncher browser;
  Outcome outcome;
};

TEST_F(GoogleSignInTest, OnlyTheRedirectWithTheStateIsTakenAndItsCodeIsExchanged) {
  const QString idToken = tokenWithPayload(R"({"email":"rahima@shop.example"})");
  Json answer = Json::object();
  answer["id_token"] = idToken.toStdString();
  google.route(QStringLiteral("POST"), QStringLiteral("/token"), test::LoopbackHttpResponse::json(200, answer));
  start(setup());
  EXPECT_EQ(opened().path(), QStringLiteral("/o/oauth2/v2/auth"));
  QStringList keys;
  for (const auto &item : QUrlQuery(opened()).queryItems()) keys << item.first;
  // Compared in full and in order, so an added, dropped or moved parameter fails here.
  EXPECT_EQ(keys, (QStringList{"response_type", "client_id", "redirect_uri", "scope", "state", "code_challenge",
                               "code_challenge_method", "access_type", "prompt"}));
  EXPECT_EQ(queryOf(opened(), "scope"), QStringLiteral("openid email"));
  EXPECT_EQ(queryOf(opened(), "code_challenge_method"), QStringLiteral("S256"));
  EXPECT_EQ(redirect().host(), QStringLiteral("127.0.0.1"));
  EXPECT_TRUE(redirect().path().isEmpty());
  EXPECT_EQ(queryOf(opened(), "redirect_uri"), QStringLiteral("http://127.0.0.1:%1").arg(redirect().port()));
  EXPECT_EQ(state().size(), 32);

  // Anything but the browser's redirect is refused, and the wait goes on.
  for (const QString &query : {QStringLiteral("state=forged&code=c1"), QStringLiteral("code=c1")}) {
    const BrowserAnswer refused = follow(query);
    EXPECT_EQ(refused.status, 400) << query.toStdString();
  }
  // This one has the right state, but another path and no code, and it must not end the wait
  // either.
  EXPECT_EQ(browserGet(quint16(redirect().port()), QStringLiteral("/favicon.ico?state=") + rightState()).status, 400);
  EXPECT_FALSE(finished());
  // None of the refused requests may have led to a token request, not even the one that brought a
  // code.
  EXPECT_EQ(google.requestCount(), 0);

  const BrowserAnswer taken = follow(QStringLiteral("state=") + rightState() + QStringLiteral("&code=auth-code"));
  EXPECT_EQ(taken.status, 200);
  EXPECT_TRUE(taken.body.contains("Sign-in complete"));
  ASSERT_TRUE(waitFinished());
  const auto *token = std::get_if<std::optional<OAuthIdToken>>(&outcome);
  // The first check fails if the outcome is an exception or still open, the second if the sign-in
  // ended without a token. Both must hold before the token is read.
  ASSERT_TRUE(token && *token);
  EXPECT_EQ((*token)->idToken, idToken);
  EXPECT_EQ((*token)->email, QStringLiteral("rahima@shop.example"));
  ASSERT_EQ(google.requestCount(), 1);
  const QUrlQuery form(QString::fromUtf8(google.request(0).body));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("code")), QStringLiteral("auth-code"));
  // The address is percent-encoded inside the form, and the default decoding may leave some
  // escapes in place. It has to equal the one the browser was sent with, since OAuth ties the code
  // to that address.
  EXPECT_EQ(form.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), queryOf(opened(), "redirect_uri"));
  // Hashing the verifier sent now must give the challenge sent earlier, which shows that both
  // requests belong to the same sign-in.
  EXPECT_EQ(codeChallengeS256(form.queryItemValue(QStringLiteral("code_verifier"))), queryOf(opened(), "code_challenge"));
  EXPECT_FALSE(form.hasQueryItem(QStringLiteral("client_secret")));
  EXPECT_EQ(google.request(0).header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST_F(GoogleSignInTest, RefusalsStallsAndSilenceEndAsTheirFailures) {
  google.route(QStringLiteral("POST"), QStringLiteral("/token"),
               test::LoopbackHttpResponse::json(400, R"({"error": "invalid_grant"})"));
  // Google reports an error: the browser reads "cancelled", the sign-in fails as sdk_error.
  start(setup("s3cret"));
  const BrowserAnswer cancelled = follow(QStringLiteral("state=") + rightState() + QStringLiteral("&error=access_denied"));
  EXPECT_TRUE(cancelled.body.contains("Sign-in cancelled"));
  ASSERT_TRUE(waitFinished());
  ASSERT_TRUE(std::holds_alternative<OAuthException>(outcome));
  EXPECT_EQ(std::get<OAuthException>(outcome).code(), QStringLiteral("sdk_error"));

  // A token answer without an id token.
  start(setup("s3cret"));
  follow(QStringLiteral("state=") + rightState() + QStringLiteral("&code=c"));
  ASSERT_TRUE(waitFinished());
  ASSERT_TRUE(std::holds_alternative<OAuthException>(outcome));
  EXPECT_EQ(std::get<OAuthException>(outcome).code(), QStringLiteral("no_id_token"));
  // The endpoint's 400 does not become a failure of its own kind: the answer is still read, and
  // its error field ends up in the brackets.
  EXPECT_EQ(std::get<OAuthException>(outcome).message(), QStringLiteral("Google token exchange returned no id_token (invalid_grant)"));
  EXPECT_EQ(QUrlQuery(QString::fromUtf8(google.requests().back().body)).queryItemValue(QStringLiteral("client_secret")),
            QStringLiteral("s3cret"));

  // A token endpoint that never answers fails after 15 seconds instead of holding the screen.
  google.route(QStringLiteral("POST"), QStringLiteral("/token"), test::LoopbackHttpResponse::stalled());
  start(setup());
  follow(QStringLiteral("state=") + rightState() + QStringLiteral("&code=c"));
  // The count is two because the cancelled sign-in never reached the endpoint and the one after it
  // did so once. Waiting for the request first makes the time below run against the token exchange
  // and not against the wait for the redirect.
  ASSERT_TRUE(test::processEventsUntil([&] { return google.requestCount() == 2; }));
  timers.advance(std::chrono::seconds(14));
  // Fake time stands at 14 seconds; this short real wait lets the event loop deliver a timeout
  // that fired too early.
  EXPECT_FALSE(test::processEventsUntil([&] { return finished(); }, 30)) << "gave up before 15 seconds";
  EXPECT_FALSE(finished());
  timers.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitFinished());
  ASSERT_TRUE(std::holds_alternative<OAuthException>(outcome));
  EXPECT_EQ(std::get<OAuthException>(outcome).code(), QStringLiteral("sdk_error"));

  // No redirect within 180 seconds: none, and the listener is gone.
  start(setup());
  const quint16 port = quint16(redirect().port());
  timers.advance(std::chrono::seconds(180));
  ASSERT_TRUE(waitFinished());
  const auto *none = std::get_if<std::optional<OAuthIdToken>>(&outcome);
  ASSERT_TRUE(none);
  // Running out of time gives an empty result and not an exception, so a caller can tell it from a
  // failure.
  EXPECT_FALSE(*none);
  EXPECT_EQ(browserGet(port, QStringLiteral("/?state=x")).status, 0);

  // A browser that will not open.
  browser.opens = false;
  outcome = std::monostate{};
  // Fake time is not moved after this, so a sign-in that went on waiting for a redirect would
  // never finish.
  fireAndForgetInto(googleDesktopLoopbackSignIn(QStringLiteral("Tavrolinde"), setup()));
  ASSERT_TRUE(waitFinished());
  ASSERT_TRUE(std::holds_alternative<OAuthException>(outcome));
  EXPECT_EQ(std::get<OAuthException>(outcome).code(), QStringLiteral("sdk_error"));
}

TEST(OAuthServiceWindowsTest, GoogleOnlyAndOnlyWithAClientId) {
  const OAuthServiceWindows unconfigured;
  EXPECT_FALSE(unconfigured.isSupported(OAuthProvider::google));
  // The function only has to be present for Google to count as supported; nothing here calls it.
  const OAuthServiceWindows configured([]() -> QCoro::Task<std::optional<OAuthIdToken>> { co_return std::nullopt; });
  EXPECT_TRUE(configured.isSupported(OAuthProvider::google));
  EXPECT_FALSE(configured.isSupported(OAuthProvider::apple));
  OAuthServiceWindows service;
  for (const OAuthProvider provider : {OAuthProvider::google, OAuthProvider::apple}) {
    try {
      (void)test::awaitTask(service.signIn(provider));
      // Reached only when signIn returns instead of throwing. It records the failure without
      // leaving the loop, so the other provider is still tried.
      ADD_FAILURE() << "no failure";
    } catch (const OAuthException &error) {
      EXPECT_EQ(error.code(), QStringLiteral("unsupported"));
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
