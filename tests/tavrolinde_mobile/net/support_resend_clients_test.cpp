// The verification e-mail resend and the public support clients: requests as sent, answers and refusals as
// read, time-outs, and no bearer token even while a workspace is signed in.
#include "tavrolinde_mobile/src/net/public_support_client.h"
#include "tavrolinde_mobile/src/net/resend_verification_client.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include "tests/support/loopback_api_client.h"
#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

namespace tavro::test::api_client_support {
namespace support_resend_test {

using namespace std::chrono_literals;
using Response = LoopbackHttpResponse;

// Runs the verification e-mail resend and the public support clients against a loopback server and
// compares the requests that arrive with the results that come back. The table tests queue one
// canned answer, run one call to its end and check it before the next row, so answers and calls
// pair up by order. Stalled routes are for the time-outs, which are reached by moving the
// fixture's timers and not by waiting. The last test reads both clients from a signed-in container
// and uses a second server to catch a followed redirect.
class ResendVerificationClientTest : public PreLoginClientFixture {
 protected:
  // The default slug has a space on each side, so the body check in the first test also proves
  // that it is trimmed. A refused slug throws because the ASSERT macros of GoogleTest return
  // without a value and cannot be used in a function that returns one.
  std::shared_ptr<ResendVerificationClient> client(const QString &slug = QStringLiteral(" my-shop ")) {
    auto made = ResendVerificationClient::create(slug, server.origin(), timers);
    if (made.isErr()) throw std::runtime_error("slug refused");
    return made.value();
  }
};

// Any 2xx row is a success even when its body cannot be read. The 4xx rows other than 429 all come
// out as notFound, also 400 and 403, and the 302 and 5xx rows as server. The message is the body's
// text where there is one, otherwise "HTTP" and the status.
TEST_F(ResendVerificationClientTest, ReadsEachAnswerByItsStatus) {
  using Kind = ResendVerificationErrorKind;
  // A row with `ok` set expects success and its error fields are not looked at. A row with
  // std::nullopt expects an error, and the fields it leaves out keep their defaults, so a 404 row
  // also demands zero seconds, limit and remaining.
  struct Case {
    const char *name;
    Response response;
    std::optional<ResendVerificationResponse> ok;
    Kind kind = Kind::network;
    const char *message = "";
    qint64 retryAfter = 0, limit = 0, remaining = 0;
  };
  // Counts may be numbers or digit texts: "4" reads as 4, 2.9 is cut to 2, and "5 " with its
  // trailing space is no number and gives 0. The wait of a 429 comes from the body if it is above
  // zero, then from the header, then from the default of 60. So body 0 with header 45 gives 45,
  // while a header of 0 with no body value is taken as it is and gives 0, not 60.
  const Case cases[] = {
      {"budget", Response::json(200, R"({"ok":true,"limit":5,"remaining":"4"})"), ResendVerificationResponse{5, 4}},
      {"unreadable budget", Response::json(200, R"({"limit":"5 ","remaining":2.9})"), ResendVerificationResponse{0, 2}},
      {"not json", Response::text(200, "sent"), ResendVerificationResponse{0, 0}},
      {"rate limited by body", Response::json(429, R"({"error":"too_many","retry_after_seconds":120,"limit":3,"remaining":0})"),
       std::nullopt, Kind::rateLimited, "too_many", 120, 3, 0},
      {"header of 0", Response::json(429, "{}").addHeader("Retry-After", "0"), std::nullopt, Kind::rateLimited,
       "rate_limited", 0},
      {"body 0 then header", Response::json(429, R"({"retry_after_seconds":0,"limit":"3"})").addHeader("Retry-After", "45"),
       std::nullopt, Kind::rateLimited, "rate_limited", 45, 3},
      {"no seconds anywhere", Response::text(429, "slow down"), std::nullopt, Kind::rateLimited, "rate_limited", 60},
      {"unknown workspace", Response::json(404, R"({"message":"No such workspace"})"), std::nullopt, Kind::notFound,
       "No such workspace"},
      {"error text", Response::json(400, R"({"error":"bad_slug"})"), std::nullopt, Kind::notFound, "bad_slug"},
      {"refusal without body", Response::empty(403), std::nullopt, Kind::notFound, "HTTP 403"},
      {"server message", Response::json(500, R"({"message":"boom"})"), std::nullopt, Kind::server, "boom"},
      {"server without body", Response::text(503, "down"), std::nullopt, Kind::server, "HTTP 503"},
      // A redirect is no answer of the API: nothing says the e-mail went out.
      {"redirect", Response::empty(302).addHeader("Location", "https://elsewhere.example/"), std::nullopt,
       Kind::server, "HTTP 302"},
  };
  // One client serves all rows, so a refusal must leave nothing behind that changes how the next
  // answer is read.
  const auto resend = client();
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/auth/resend-verification", c.response);
    const ResendVerificationResult result = run(resend->resend());
    if (c.ok) {
      // GoogleTest evaluates the streamed text only when the check fails, so error() is not called
      // on a successful result.
      ASSERT_TRUE(result.isOk()) << c.name << ": " << result.error().message.toStdString();
      EXPECT_EQ(result.value(), *c.ok) << c.name;
      continue;
    }
    ASSERT_TRUE(result.isErr()) << c.name;
    // The whole error is built and compared at once, so a stray value in a field that the row does
    // not mention fails too.
    ResendVerificationError expected;
    expected.kind = c.kind;
    expected.message = QString::fromUtf8(c.message);
    expected.retryAfterSeconds = c.retryAfter;
    expected.limit = c.limit;
    expected.remaining = c.remaining;
    EXPECT_EQ(result.error(), expected) << c.name << ": " << result.error().message.toStdString();
  }
  // Exactly one request per row: the client does not try again on its own, not even after a 429 or
  // 503, and does not turn the redirect into a second request here.
  ASSERT_EQ(server.requestCount(), int(std::size(cases)));
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(sent.method, QStringLiteral("POST"));
  EXPECT_EQ(sent.target, QByteArray("/api/auth/resend-verification"));
  // The full key list is compared, so an additional field in the body would fail the test.
  EXPECT_EQ(requestBodyKeys(sent), QStringList{"virarozi"});
  EXPECT_EQ(sent.bodyJson()["virarozi"], "my-shop");
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
  EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json"));
}

// Covers the two ways to get no answer at all: a server that takes the request and stays silent,
// and an origin that refuses the connection.
TEST_F(ResendVerificationClientTest, TransportFailuresAreNetworkErrors) {
  server.route("POST", "/api/auth/resend-verification", Response::stalled());
  const std::optional<ResendVerificationResult> late = runPastTimeout(client()->resend(), 8s);
  // The optional is tested before it is read, so a call that is still running after the 8 seconds
  // fails here instead of being dereferenced empty.
  ASSERT_TRUE(late && late->isErr());
  EXPECT_EQ(late->error().typeName(), QStringLiteral("ResendVerificationNetworkError"));
  EXPECT_EQ(late->error().message, QStringLiteral("Request timed out"));

  // This client gets its own origin, because the fixture's server is listening and would accept
  // the connection.
  auto refused = ResendVerificationClient::create(
      QStringLiteral("shop"), refusingLoopbackOrigin(), timers);
  const ResendVerificationResult down = run(refused.value()->resend());
  ASSERT_TRUE(down.isErr());
  EXPECT_EQ(down.error().kind, ResendVerificationErrorKind::network);
  // Only the time-out has a fixed message. For a refused connection the test asks for some text
  // and leaves its wording open.
  EXPECT_FALSE(down.error().message.isEmpty());
}

// Refused are a leading hyphen, capitals, the empty text and a line break inside the slug. Spaces
// around a valid slug are accepted, as the default of client() shows. The error carries the slug
// as it was given, so a caller can show what was refused.
TEST_F(ResendVerificationClientTest, ASlugTheRuleRefusesMakesNoClient) {
  for (const char *slug : {"-shop", "My-Shop", "", "shop\nx"}) {
    const auto made = ResendVerificationClient::create(QString::fromUtf8(slug), server.origin(), timers);
    ASSERT_TRUE(made.isErr()) << slug;
    EXPECT_EQ(made.error(), (InvalidArgument{QStringLiteral("slug"), QStringLiteral("invalid RFC-1035 subdomain"),
                                            QString::fromUtf8(slug)}));
  }
  // The provider has no error to hand out: a refused slug reads as nullptr, so its readers must
  // check for null. For a valid slug, a second read from the same container gives the same client
  // object.
  ProviderContainer container(services());
  EXPECT_EQ(container.read(resendVerificationClientProvider(QStringLiteral("-shop"))), nullptr);
  const auto shop = container.read(resendVerificationClientProvider(QStringLiteral("shop")));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(container.read(resendVerificationClientProvider(QStringLiteral("shop"))), shop);
}

class PublicSupportClientTest : public PreLoginClientFixture {
 protected:
  // Making this client cannot fail and takes no slug, since the slug is an argument of submit()
  // that may be blank.
  PublicSupportClient support() { return PublicSupportClient(server.origin(), timers); }
};

TEST_F(PublicSupportClientTest, SubmitSendsTrimmedFieldsInOrderAndLeavesBlanksOut) {
  // A route keeps answering, so this one registration serves both submits, whereas enqueue() in
  // the table tests supplies one answer per call.
  server.route("POST", "/api/public/support-requests", Response::json(201, R"({"ok":true})"));
  const PublicSupportClient client = support();
  // The arguments run business type, e-mail, phone, kind, message, slug, which is not the order of
  // the body. Five neighbouring arguments are plain texts, so a swap would compile and only the
  // checks of the body would show it.
  EXPECT_TRUE(run(client.submit(QStringLiteral("pharmacy"), QStringLiteral("  Owner@Shop.example "), QStringLiteral("  "),
                                QStringLiteral("login_help"), QStringLiteral("  Cannot sign in \n"),
                                QStringLiteral(" my-shop ")))
                  .isOk());
  EXPECT_TRUE(run(client.submit(QStringLiteral(" gadget "), QString(), QStringLiteral(" 01712 345678 "),
                                QStringLiteral("other"), QStringLiteral("হ্যালো"), QStringLiteral("   ")))
                  .isOk());

  ASSERT_EQ(server.requestCount(), 2);
  const LoopbackHttpRequest &first = server.request(0);
  // The phone was two spaces and its key is missing altogether, not sent as an empty text. The
  // keys come in the order of the wire format, and the e-mail is trimmed but keeps its capitals.
  EXPECT_EQ(requestBodyKeys(first), (QStringList{"business_type", "kind", "slug", "contact_email", "message"}));
  EXPECT_EQ(first.bodyJson()["contact_email"], "Owner@Shop.example");
  EXPECT_EQ(first.bodyJson()["slug"], "my-shop");
  EXPECT_EQ(first.bodyJson()["message"], "Cannot sign in");
  EXPECT_EQ(first.header("Accept"), QByteArray("application/json"));
  const LoopbackHttpRequest &second = server.request(1);
  // The null e-mail and the slug of three spaces are left out alike, so null and blank mean the
  // same for optional fields.
  EXPECT_EQ(requestBodyKeys(second), (QStringList{"business_type", "kind", "contact_phone", "message"}));
  EXPECT_EQ(second.bodyJson()["business_type"], " gadget ");  // sent as given
  EXPECT_EQ(second.bodyJson()["contact_phone"], "01712 345678");
  EXPECT_EQ(second.bodyJson()["message"], "হ্যালো");
}

// A 2xx answer counts as accepted unless its body says `ok` false, so plain text passes. Here a
// 400 is a server error, while the resend client reports it as notFound.
TEST_F(PublicSupportClientTest, SubmitAnswersAndRefusals) {
  using Kind = PublicSupportErrorKind;
  struct Case {
    const char *name;
    Response response;
    std::optional<PublicSupportError> error;
  };
  // Builds the expected error for a row. The seconds default to 0, which the rows other than 429
  // must then match.
  const auto error = [](Kind kind, const char *message, qint64 seconds = 0) {
    return std::optional<PublicSupportError>(PublicSupportError{kind, QString::fromUtf8(message), seconds});
  };
  // The wait is looked up in the opposite order to the resend client: header first, then body,
  // then a default of 3600 and not 60. Header 30 beats body 99, and "soon" is no number, so the
  // body's "12" is used. The body's "12 " has a trailing space, is refused as a number and leaves
  // 3600.
  const Case cases[] = {
      {"accepted", Response::json(201, R"({"ok":true,"data":{"id":"sr_1"}})"), std::nullopt},
      {"plain text", Response::text(200, "thanks"), std::nullopt},
      {"ok false", Response::json(200, R"({"ok":false,"error":{"code":"spam"}})"), error(Kind::server, "Request rejected")},
      {"header seconds", Response::json(429, R"({"retry_after_seconds":99})").addHeader("Retry-After", "30"),
       error(Kind::rateLimited, "rate_limited", 30)},
      {"body seconds", Response::json(429, R"({"retry_after_seconds":120})"), error(Kind::rateLimited, "rate_limited", 120)},
      {"header not a number", Response::json(429, R"({"retry_after_seconds":"12"})").addHeader("Retry-After", "soon"),
       error(Kind::rateLimited, "rate_limited", 12)},
      {"neither", Response::json(429, R"({"retry_after_seconds":"12 "})"), error(Kind::rateLimited, "rate_limited", 3600)},
      {"refused with message", Response::json(400, R"({"message":"Message too short"})"),
       error(Kind::server, "Message too short")},
      {"server down", Response::empty(500), error(Kind::server, "HTTP 500")},
      {"redirect", Response::empty(302).addHeader("Location", "https://elsewhere.example/"), error(Kind::server, "HTTP 302")},
  };
  const PublicSupportClient client = support();
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/public/support-requests", c.response);
    const PublicSupportResult result = run(client.submit(QStringLiteral("pharmacy"), QString(), QString(),
                                                         QStringLiteral("other"), QStringLiteral("help"), QString()));
    if (!c.error) {
      EXPECT_TRUE(result.isOk()) << c.name << ": " << result.error().message.toStdString();
      continue;
    }
    ASSERT_TRUE(result.isErr()) << c.name;
    EXPECT_EQ(result.error(), *c.error) << c.name << ": " << result.error().message.toStdString();
  }

  // Registered after the loop, when the rows have used up the queued answers, so that the next
  // submit meets the silent route.
  server.route("POST", "/api/public/support-requests", Response::stalled());
  const std::optional<PublicSupportResult> late = runPastTimeout(
      client.submit(QStringLiteral("pharmacy"), QString(), QString(), QStringLiteral("other"), QStringLiteral("help"), QString()),
      8s);
  ASSERT_TRUE(late && late->isErr());
  EXPECT_EQ(late->error(), (PublicSupportError{Kind::network, QStringLiteral("Request timed out"), 0}));
}

// fetchContact() returns a plain contact and no error type, so a refused, unreadable or late
// answer looks the same to the caller as a workspace that publishes nothing.
TEST_F(PublicSupportClientTest, ContactIsReadTrimmedAndEveryFailureGivesTheEmptyContact) {
  struct Case {
    const char *name;
    Response response;
    SupportContact expected;
  };
  // Blank text and JSON null both become an absent field, and the rest is trimmed. A phone given
  // as a number empties the contact. The 404 row has a well-formed phone in its body, which shows
  // that the status is checked before the data is used.
  const Case cases[] = {
      {"published", Response::json(200, R"({"ok":true,"data":{"phone":" +880 9610-000111 ","whatsapp":"  ",
                                            "hours_en":"Sat-Thu 9am-9pm","hours_bn":null}})"),
       SupportContact{QStringLiteral("+880 9610-000111"), std::nullopt, QStringLiteral("Sat-Thu 9am-9pm"), std::nullopt}},
      {"data not an object", Response::json(200, R"({"ok":true,"data":[{"phone":"1"}]})"), SupportContact{}},
      {"phone of the wrong type", Response::json(200, R"({"data":{"phone":9610000111}})"), SupportContact{}},
      {"not json", Response::text(200, "<html>"), SupportContact{}},
      {"refused", Response::json(404, R"({"data":{"phone":"1"}})"), SupportContact{}},
  };
  const PublicSupportClient client = support();
  for (const Case &c : cases) {
    server.enqueue("GET", "/api/support-contact", c.response);
    EXPECT_EQ(run(client.fetchContact()), c.expected) << c.name;
  }
  EXPECT_EQ(server.request(0).method, QStringLiteral("GET"));
  EXPECT_EQ(server.request(0).header("Accept"), QByteArray("application/json"));

  server.route("GET", "/api/support-contact", Response::stalled());
  const std::optional<SupportContact> late = runPastTimeout(client.fetchContact(), 8s);
  // The empty contact alone would not prove that the call ended, so the optional is checked first.
  ASSERT_TRUE(late);
  EXPECT_TRUE(late->isEmpty());
}

// The parser itself throws on a list where a text belongs, while fetchContact() answers a wrong
// type with the empty contact. Code that calls fromJson() directly has to handle the exception.
TEST(SupportContactTest, AValueThatIsNotATextIsATypeError) {
  EXPECT_THROW(SupportContact::fromJson(Json::parse(R"({"hours_bn":["9-5"]})")), WireFieldTypeError);
  EXPECT_TRUE(SupportContact::fromJson(Json::object()).isEmpty());
}

// The redirects point to a second server that records what reaches it. Status 307 keeps method and
// body, so a client that followed it would post the e-mail address or the support message to the
// other origin.
TEST_F(PreLoginClientFixture, SupportAndResendSendNoBearerWhileSignedInAndFollowNoRedirect) {
  LoopbackHttpServer elsewhere;
  ASSERT_TRUE(elsewhere.isListening());
  const QByteArray location = elsewhere.url(QStringLiteral("/caught")).toString().toUtf8();
  server.route("POST", "/api/auth/resend-verification", Response::empty(307).addHeader("Location", location));
  server.route("POST", "/api/public/support-requests", Response::empty(307).addHeader("Location", location));
  server.route("GET", "/api/support-contact", Response::empty(302).addHeader("Location", location));

  const auto container = signedInContainer();
  // Proves that the container really is signed in. Without that, a missing Authorization header
  // below would say nothing.
  ASSERT_NE(container->read(apiClientProvider), nullptr);
  const auto resend = container->read(resendVerificationClientProvider(QStringLiteral("shop")));
  const auto support = container->read(publicSupportClientProvider(QStringLiteral("shop")));
  ASSERT_NE(resend, nullptr);
  ASSERT_NE(support, nullptr);
  EXPECT_TRUE(run(resend->resend()).isErr());
  EXPECT_TRUE(run(support->submit(QStringLiteral("pharmacy"), QString(), QString(), QStringLiteral("other"),
                                  QStringLiteral("help"), QStringLiteral("shop")))
                  .isErr());
  // There is no error to ask for here, so the empty contact is the sign that the redirect was not
  // read as an answer.
  EXPECT_TRUE(run(support->fetchContact()).isEmpty());

  ASSERT_EQ(server.requestCount(), 3);
  for (const LoopbackHttpRequest &request : server.requests()) {
    EXPECT_FALSE(request.headers.contains("Authorization")) << request.target.toStdString();
  }
  // A followed redirect would arrive a little later, so the event loop runs for a short while
  // before the count is taken. Checking at once could pass too early.
  processEventsUntil([&] { return elsewhere.requestCount() > 0; }, 50);
  EXPECT_EQ(elsewhere.requestCount(), 0);
}

}  // namespace support_resend_test
}  // namespace tavro::test::api_client_support
