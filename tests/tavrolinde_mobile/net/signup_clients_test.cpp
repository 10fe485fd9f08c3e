// The sign-up clients: phone verification, address availability and the phone number rule.
#include "tavrolinde_mobile/src/net/signup_phone_otp_client.h"
#include "tavrolinde_mobile/src/net/slug_availability_client.h"

#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

namespace tavro::test::api_client_support {
namespace signup_clients_test {

using namespace std::chrono_literals;
using Response = LoopbackHttpResponse;
using Kind = SignupPhoneOtpErrorKind;

// Separators such as spaces, dashes, brackets and the plus sign are dropped before the digits are
// judged. A national number has 11 digits and gains 88 in front: 01712345678 becomes
// 8801712345678. A number that already has the 13-digit form is kept. The land line also has 11
// digits, so it is its prefix that gets it refused, not its length; the last ASCII number has 14
// digits.
TEST(NormalizeBdMsisdnTest, NationalAndInternationalFormsBecomeThirteenDigits) {
  struct Case {
    const char *typed;
    // Empty when the number must be refused.
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"01712 345678", QStringLiteral("8801712345678")},
      {"+880 1712-345678", QStringLiteral("8801712345678")},
      {"8801712345678", QStringLiteral("8801712345678")},
      {"(017) 1234 5678", QStringLiteral("8801712345678")},
      {"0171234567", std::nullopt},      // 10 digits
      {"017123456789", std::nullopt},    // 12 digits
      {"02 9123 4567 8", std::nullopt},  // a land line
      {"88017123456789", std::nullopt},
      {"", std::nullopt},
      {"০১৭১২৩৪৫৬৭৮", std::nullopt},  // Bengali digits are not the digits the service reads
  };
  // The typed text is read as UTF-8 because one row holds Bengali digits.
  for (const Case &c : cases) EXPECT_EQ(normalizeBdMsisdn(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

class SignupPhoneOtpClientTest : public PreLoginClientFixture {
 protected:
  // Each call gives a new client that shares the fixture's server and timers, which lets a test
  // move time past the client's limit without waiting for it.
  SignupPhoneOtpClient otp() { return SignupPhoneOtpClient(server.origin(), timers); }
};

TEST_F(SignupPhoneOtpClientTest, RequestsAreSentWithOnlyTheKeysThatHaveValues) {
  // The answer holds nothing but ok, so the delay and the delivery compared below come from the
  // client's own fallbacks.
  server.route("POST", "/api/signup/phone-otp/request", Response::json(200, R"({"ok":true})"));
  server.route("POST", "/api/signup/phone-otp/verify",
               Response::json(200, R"({"ok":true,"verify_ticket":"vt_1","phone_e164":"+8801712345678"})"));
  const SignupPhoneOtpClient client = otp();
  // All three values are given, so all three keys must appear; the last argument is sent as
  // virarozi_name.
  const auto first = run(client.requestCode(QStringLiteral("8801712345678"), QStringLiteral("pharmacy"),
                                            QStringLiteral("রহমান ফার্মেসি")));
  // The two null strings must leave their keys out altogether, not send them empty.
  const auto bare = run(client.requestCode(QStringLiteral("8801712345678"), QString(), QString()));
  // A third argument is passed here as well, but the body compared below holds only phone and
  // code.
  const auto verified =
      run(client.verifyCode(QStringLiteral("8801712345678"), QStringLiteral("123456"), QStringLiteral("pharmacy")));
  ASSERT_TRUE(first.isOk() && bare.isOk());
  // 60 seconds and "sent" are what a bare success reads as.
  EXPECT_EQ(first.value(), (SignupPhoneOtpRequestResult{60, QStringLiteral("sent")}));
  ASSERT_TRUE(verified.isOk()) << verified.error().message.toStdString();
  EXPECT_EQ(verified.value(), (SignupPhoneOtpVerifyResult{QStringLiteral("vt_1"), QStringLiteral("+8801712345678")}));

  // Checked before the requests are picked by index, since the indexes below rely on all three
  // having arrived in the order of the calls.
  ASSERT_EQ(server.requestCount(), 3);
  // Lists are compared, so the order of the keys counts as well as their names.
  EXPECT_EQ(requestBodyKeys(server.request(0)), (QStringList{"phone", "business_type", "virarozi_name"}));
  EXPECT_EQ(server.request(0).bodyJson()["virarozi_name"], "রহমান ফার্মেসি");
  EXPECT_EQ(requestBodyKeys(server.request(1)), QStringList{"phone"});
  EXPECT_EQ(requestBodyKeys(server.request(2)), (QStringList{"phone", "code"}));
  EXPECT_EQ(server.request(2).bodyJson()["code"], "123456");
  for (const LoopbackHttpRequest &request : server.requests()) {
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.header("Accept"), QByteArray("application/json"));
  }
}

TEST_F(SignupPhoneOtpClientTest, RequestAnswersAndRefusals) {
  struct Case {
    const char *name;
    Response response;
    // Holds a value in the rows that must succeed, and this decides which branch of the loop runs;
    // the error member is then left at its default and not looked at.
    std::optional<SignupPhoneOtpRequestResult> ok;
    SignupPhoneOtpError error;
  };
  // The seconds stay 0 for the kinds that carry no waiting time.
  const auto fail = [](Kind kind, const char *message, qint64 seconds = 0) {
    return SignupPhoneOtpError{kind, QString::fromUtf8(message), seconds};
  };
  // The resend delay drops its fraction (45.7 gives 45) and accepts a numeric text, but "30 " with
  // its trailing space falls back to 60. For the wait after a 429, the body's 90 wins over the
  // header's 5, and a missing value or a header of 0 gives 60. Success needs a JSON true, not the
  // text "true". An unknown code keeps its message under the server kind, a missing message is
  // replaced by the code, and a 502 is a network error even when its body names a known code.
  const Case cases[] = {
      {"sent by whatsapp", Response::json(200, R"({"ok":true,"resend_after_seconds":45.7,"delivery":"whatsapp"})"),
       SignupPhoneOtpRequestResult{45, QStringLiteral("whatsapp")}, {}},
      {"seconds as text", Response::json(200, R"({"ok":true,"resend_after_seconds":"30"})"),
       SignupPhoneOtpRequestResult{30, QStringLiteral("sent")}, {}},
      {"seconds not a number", Response::json(200, R"({"ok":true,"resend_after_seconds":"30 "})"),
       SignupPhoneOtpRequestResult{60, QStringLiteral("sent")}, {}},
      {"too soon, header", Response::json(429, R"({"ok":false,"code":"resend_too_soon"})").addHeader("Retry-After", "45"),
       std::nullopt, fail(Kind::resendTooSoon, "resend_too_soon", 45)},
      {"too soon, nothing", Response::json(429, R"({"ok":false,"code":"resend_too_soon"})"), std::nullopt,
       fail(Kind::resendTooSoon, "resend_too_soon", 60)},
      {"rate limited, body", Response::json(429, R"({"ok":false,"code":"rate_limited","message":"Slow down","retry_after_seconds":"90"})")
                                 .addHeader("Retry-After", "5"),
       std::nullopt, fail(Kind::rateLimited, "Slow down", 90)},
      {"rate limited, header 0", Response::json(429, R"({"ok":false,"code":"rate_limited"})").addHeader("Retry-After", "0"),
       std::nullopt, fail(Kind::rateLimited, "rate_limited", 60)},
      {"invalid phone", Response::json(400, R"({"ok":false,"code":"invalid_phone","message":"Bad number"})"), std::nullopt,
       fail(Kind::invalidPhone, "Bad number")},
      {"ok not true", Response::json(200, R"({"ok":"true"})"), std::nullopt, fail(Kind::server, "unknown")},
      {"code not a text", Response::json(400, R"({"ok":false,"code":7})"), std::nullopt, fail(Kind::server, "unknown")},
      {"other code", Response::json(409, R"({"ok":false,"code":"phone_taken","message":"Used"})"), std::nullopt,
       fail(Kind::server, "Used")},
      {"not json", Response::text(404, "not here"), std::nullopt, fail(Kind::server, "Response was not JSON")},
      {"redirect", Response::empty(302).addHeader("Location", "https://elsewhere.example/"), std::nullopt,
       fail(Kind::server, "Response was not JSON")},
      {"bad gateway", Response::json(502, R"({"ok":false,"code":"invalid_phone"})"), std::nullopt,
       fail(Kind::network, "HTTP 502")},
  };
  const SignupPhoneOtpClient client = otp();
  for (const Case &c : cases) {
    // Queued one at a time, so each case gets its own answer on the same path and from the same
    // client.
    server.enqueue("POST", "/api/signup/phone-otp/request", c.response);
    const auto result = run(client.requestCode(QStringLiteral("8801712345678"), QString(), QString()));
    if (c.ok) {
      // The text after the assertion is evaluated only when it fails, so error() is not called on
      // a successful result.
      ASSERT_TRUE(result.isOk()) << c.name << ": " << result.error().message.toStdString();
      EXPECT_EQ(result.value(), *c.ok) << c.name;
    } else {
      // A fatal check comes first because the next line reads the error, which a successful result
      // does not have.
      ASSERT_TRUE(result.isErr()) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name << ": " << result.error().typeName().toStdString() << " "
                                         << result.error().message.toStdString();
    }
  }
}

// An ok answer is not enough to verify a phone: the ticket must be a text that is not empty, and
// the phone must be a text too. Either failing gives the same server error.
TEST_F(SignupPhoneOtpClientTest, VerifyNeedsATicketAndMapsItsCodes) {
  struct Case {
    const char *name;
    Response response;
    Kind kind;
    const char *message;
  };
  // The kind follows the code in the body, and a refusal without a message shows its code instead.
  // The 502 has no body at all and still becomes a network error that names its status.
  const Case cases[] = {
      {"empty ticket", Response::json(200, R"({"ok":true,"verify_ticket":"","phone_e164":"+8801712345678"})"),
       Kind::server, "Verify response missing ticket"},
      {"phone not a text", Response::json(200, R"({"ok":true,"verify_ticket":"vt","phone_e164":8801712345678})"),
       Kind::server, "Verify response missing ticket"},
      {"wrong code", Response::json(400, R"({"ok":false,"code":"invalid_code","message":"Wrong code"})"),
       Kind::invalidCode, "Wrong code"},
      {"expired", Response::json(410, R"({"ok":false,"code":"expired"})"), Kind::expired, "expired"},
      {"too many", Response::json(429, R"({"ok":false,"code":"too_many_attempts"})"), Kind::tooManyAttempts,
       "too_many_attempts"},
      {"bad gateway", Response::empty(502), Kind::network, "HTTP 502"},
  };
  const SignupPhoneOtpClient client = otp();
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/signup/phone-otp/verify", c.response);
    // The code typed here does not matter, as the queued answer alone decides the outcome.
    const auto result = run(client.verifyCode(QStringLiteral("8801712345678"), QStringLiteral("000000"), QString()));
    ASSERT_TRUE(result.isErr()) << c.name;
    EXPECT_EQ(result.error().kind, c.kind) << c.name << ": " << result.error().typeName().toStdString();
    EXPECT_EQ(result.error().message, QString::fromUtf8(c.message)) << c.name;
  }
  // The type name follows from the kind alone; no message is set here.
  EXPECT_EQ(SignupPhoneOtpError{Kind::network}.typeName(), QStringLiteral("SignupPhoneOtpNetworkError"));
}

TEST_F(SignupPhoneOtpClientTest, TimesOutAfterFifteenSeconds) {
  server.route("POST", "/api/signup/phone-otp/request", Response::stalled());
  // The temporary client lives until the end of this whole expression, so it is still there while
  // runPastTimeout drives the task. Keeping the task and running it in a later statement would
  // leave it without its client.
  const auto late =
      runPastTimeout(otp().requestCode(QStringLiteral("8801712345678"), QString(), QString()), 15s);
  // The outer value is empty if the task has not ended, so it is tested before the result inside
  // is read.
  ASSERT_TRUE(late && late->isErr());
  EXPECT_EQ(late->error(), (SignupPhoneOtpError{Kind::network, QStringLiteral("Request timed out"), 0}));
}

class SlugAvailabilityClientTest : public PreLoginClientFixture {
 protected:
  // Like the phone client's helper, this hands over the fixture's timers, which the time limit
  // check at the end of the next test but one depends on.
  SlugAvailabilityClient slugs() { return SlugAvailabilityClient(server.origin(), timers); }
};

TEST_F(SlugAvailabilityClientTest, SendsTheNormalisedSlugAndReadsTheAnswer) {
  // The answers are used in the order they are queued. In the first, the suggestions 5 and null
  // are not texts and are skipped, which leaves the two shop names.
  server.enqueue("GET", "/api/signup/check-slug",
                 Response::json(200, R"({"ok":true,"data":{"slug":"my-shop","hostname":"my-shop.example","available":false,
                                        "reason":"taken","suggestions":["my-shop-2",5,null,"my-shop-bd"]}})"));
  server.enqueue("GET", "/api/signup/check-slug", Response::json(200, R"({"ok":true,"data":{"available":true}})"));
  const SlugAvailabilityClient client = slugs();
  // The spaces and the capitals must be gone by the time the slug is in the query: " My-Shop " is
  // sent as my-shop.
  const auto taken = run(client.check(QStringLiteral(" My-Shop "), QStringLiteral("pharmacy")));
  const auto free = run(client.check(QStringLiteral("new-shop"), QString()));
  // An empty optional is the only sign of failure, so both are checked before they are
  // dereferenced.
  ASSERT_TRUE(taken && free);
  EXPECT_EQ(*taken, (SlugAvailability{QStringLiteral("my-shop.example"), false, QStringLiteral("taken"),
                                      QStringList{"my-shop-2", "my-shop-bd"}}));
  // The available flag alone makes a usable answer; the host name, reason and suggestions may all
  // be absent.
  EXPECT_EQ(*free, (SlugAvailability{QString(), true, std::nullopt, {}}));
  ASSERT_EQ(server.requestCount(), 2);
  // The raw query is compared, which fixes the order of the parameters; without a business type
  // its parameter is left out.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("slug=my-shop&business_type=pharmacy"));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("slug=new-shop"));
  EXPECT_EQ(server.request(0).header("Accept"), QByteArray("application/json"));
}

// The check reports no cause of failure, so a bad answer, a refused slug and a timeout all look
// alike to the caller.
TEST_F(SlugAvailabilityClientTest, EveryMalformedOrFailedAnswerIsNone) {
  // Flags must be JSON booleans. A suggestions member that is not a list spoils the whole answer,
  // unlike a stray item inside a list, and so does a slug or host name of the wrong type. The last
  // three carry a good body sent as plain text, a good body under status 503, and a redirect.
  const Response cases[] = {
      Response::json(200, R"({"ok":true,"data":{"available":"true"}})"),
      Response::json(200, R"({"ok":false,"data":{"available":true}})"),
      Response::json(200, R"({"ok":true,"data":[true]})"),
      Response::json(200, R"({"ok":true,"data":{"available":true,"suggestions":"a,b"}})"),
      Response::json(200, R"({"ok":true,"data":{"available":true,"slug":5}})"),
      Response::json(200, R"({"ok":true,"data":{"available":true,"hostname":false}})"),
      Response::text(200, R"({"ok":true,"data":{"available":true}})"),
      Response::json(503, R"({"ok":true,"data":{"available":true}})"),
      Response::empty(302).addHeader("Location", "https://elsewhere.example/"),
  };
  const SlugAvailabilityClient client = slugs();
  for (size_t i = 0; i < std::size(cases); ++i) {
    server.enqueue("GET", "/api/signup/check-slug", cases[i]);
    // The index is printed because the cases have no names.
    EXPECT_EQ(run(client.check(QStringLiteral("shop"), QString())), std::nullopt) << i;
  }
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));

  // These slugs are refused before sending: a leading dash, nothing but spaces, no text, and an
  // underscore. The unchanged request count below proves it, since the result alone would look the
  // same as a failed request.
  for (const char *refused : {"-shop", "   ", "", "shop_1"}) {
    EXPECT_EQ(run(client.check(QString::fromUtf8(refused), QString())), std::nullopt) << refused;
  }
  EXPECT_EQ(server.requestCount(), int(std::size(cases)));  // nothing sent for those

  server.route("GET", "/api/signup/check-slug", Response::stalled());
  // The limit is 5 seconds here, against 15 for the phone client.
  const auto late = runPastTimeout(client.check(QStringLiteral("shop"), QString()), 5s);
  ASSERT_TRUE(late);
  // Two optionals are nested: the outer one says that the task ended, the inner one is the
  // client's own answer, which must be empty.
  EXPECT_EQ(*late, std::nullopt);
}

// Both clients are taken from a signed-in container instead of being built by hand, so the test
// covers what the providers hand out.
TEST_F(PreLoginClientFixture, SignupClientsSendNoBearerWhileSignedIn) {
  server.route("POST", "/api/signup/phone-otp/request", Response::json(200, R"({"ok":true})"));
  server.route("GET", "/api/signup/check-slug", Response::json(200, R"({"ok":true,"data":{"available":true}})"));
  const auto container = signedInContainer();
  // Proves that the session is really active; without one, a missing Authorization header would
  // say nothing.
  ASSERT_NE(container->read(apiClientProvider), nullptr);
  const auto otp = container->read(signupPhoneOtpClientProvider);
  const auto slugs = container->read(slugAvailabilityClientProvider);
  EXPECT_TRUE(run(otp->requestCode(QStringLiteral("8801712345678"), QString(), QString())).isOk());
  EXPECT_TRUE(run(slugs->check(QStringLiteral("shop"), QString())).has_value());
  // Makes sure that the loop below has both requests to look at and cannot pass on an empty list.
  ASSERT_EQ(server.requestCount(), 2);
  for (const LoopbackHttpRequest &request : server.requests()) {
    EXPECT_FALSE(request.headers.contains("Authorization")) << request.target.toStdString();
  }
}

}  // namespace signup_clients_test
}  // namespace tavro::test::api_client_support
