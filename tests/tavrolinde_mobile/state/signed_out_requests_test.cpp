// The signed-out pages' requests as the state sends them against a loopback server: each goes to the build's
// origin for the slug typed, with no bearer token even while a workspace is signed in, and a slug the rule
// refuses sends nothing.
#include "tavrolinde_mobile/src/state/signed_out_requests.h"

#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

namespace tavro::test::api_client_support {
namespace signed_out_requests_test {

using Response = LoopbackHttpResponse;
using SignedOutRequestsTest = PreLoginClientFixture;

// The container is signed in on purpose: a bearer token exists that could leak into these
// requests, so the empty Authorization header checked at the end means something. The four calls
// run one after another, which fixes the indexes used below: 0 is the reset, 1 the resend, 2 the
// support contact and 3 the support request.
TEST_F(SignedOutRequestsTest, EachRequestCarriesTheTypedSlugAndNoBearer) {
  const auto container = signedInContainer();
  server.route("POST", "/api/auth/forgot-password", Response::json(200, R"({"ok":true,"limit":3,"remaining":2})"));
  server.route("POST", "/api/auth/resend-verification", Response::json(200, R"({"ok":true,"limit":5,"remaining":4})"));
  server.route("GET", "/api/support-contact", Response::json(200, R"({"data":{"phone":"+880 9610-000111"}})"));
  server.route("POST", "/api/public/support-requests", Response::json(201, R"({"ok":true})"));

  const ForgotPasswordResult reset = run(requestPasswordReset(*container, QStringLiteral(" Owner@Shop.Example "), QStringLiteral("my-shop")));
  ASSERT_TRUE(reset.isOk()) << reset.error().message.toStdString();
  // The pair is the limit, then what remains of it, both taken from the scripted body: limit 3,
  // remaining 2.
  EXPECT_EQ(reset.value(), (ForgotPasswordResponse{3, 2}));

  ASSERT_TRUE(canResendVerification(*container, QStringLiteral("my-shop")));
  const ResendVerificationResult resent = run(resendVerification(*container, QStringLiteral("my-shop")));
  ASSERT_TRUE(resent.isOk()) << resent.error().message.toStdString();
  EXPECT_EQ(resent.value(), (ResendVerificationResponse{5, 4}));

  // An empty slug does not stop this call: it still reaches the server and counts as the third of
  // the four requests.
  EXPECT_EQ(run(fetchPublicSupportContact(*container, QString())).phone, std::optional<QString>(QStringLiteral("+880 9610-000111")));
  const PublicSupportResult filed =
      run(submitPublicSupportRequest(*container, QStringLiteral("my-shop"), QStringLiteral("pharmacy"), QStringLiteral(" a@b.example "),
                                     QString(), QStringLiteral("login"), QStringLiteral(" Cannot sign in ")));
  EXPECT_TRUE(filed.isOk());

  // This is an ASSERT because the lines below index the recorded requests and need all four to be
  // there.
  ASSERT_EQ(server.requestCount(), 4);
  EXPECT_EQ(server.request(0).bodyJson()["slug"], "my-shop");
  EXPECT_EQ(server.request(0).bodyJson()["email"], "owner@shop.example");
  EXPECT_EQ(server.request(1).bodyJson()["virarozi"], "my-shop");
  const Json support = server.request(3).bodyJson();
  EXPECT_EQ(support["business_type"], "pharmacy");
  EXPECT_EQ(support["kind"], "login");
  EXPECT_EQ(support["contact_email"], "a@b.example");
  EXPECT_EQ(support["message"], "Cannot sign in");
  // The phone was passed as an empty string, and the key has to be left out of the body rather
  // than sent empty.
  EXPECT_FALSE(support.contains("contact_phone"));
  for (int i = 0; i < server.requestCount(); ++i) {
    EXPECT_TRUE(server.request(i).header("Authorization").isEmpty()) << server.request(i).path.toStdString();
  }
}

// No route is scripted here, and the closing count of zero shows that the slug is checked before
// anything goes out.
TEST_F(SignedOutRequestsTest, ASlugTheRuleRefusesSendsNothing) {
  ProviderContainer container(services());
  // The first test accepts my-shop, so a hyphen as such is allowed; here it comes first, and the
  // slug is refused.
  const ForgotPasswordResult reset = run(requestPasswordReset(container, QStringLiteral("owner@shop.example"), QStringLiteral("-shop")));
  ASSERT_TRUE(reset.isErr());
  EXPECT_EQ(reset.error().kind, ForgotPasswordErrorKind::server);
  // A refusal made on the device has the same kind as a server error but no status, since no
  // answer ever came.
  EXPECT_EQ(reset.error().status, std::nullopt);

  // This differs from the accepted my-shop only in its capitals: unlike the email address, a slug
  // is not put into lower case for the user. The send refuses it too, even when the caller skips
  // this check.
  EXPECT_FALSE(canResendVerification(container, QStringLiteral("My-Shop")));
  const ResendVerificationResult resent = run(resendVerification(container, QStringLiteral("My-Shop")));
  ASSERT_TRUE(resent.isErr());
  EXPECT_EQ(resent.error().kind, ResendVerificationErrorKind::server);
  EXPECT_EQ(server.requestCount(), 0);
}

// Each endpoint answers with a refusal, and each result must keep the detail its page needs: the
// status, the kind or the waiting time.
TEST_F(SignedOutRequestsTest, RefusalsArePassedOnAsTheClientsReadThem) {
  ProviderContainer container(services());
  server.route("POST", "/api/auth/forgot-password", Response::json(429, R"({"message":"Slow down"})"));
  server.route("POST", "/api/auth/resend-verification", Response::json(404, R"({"message":"No such workspace"})"));
  server.route("POST", "/api/public/support-requests",
               Response::json(429, R"({"error":"rate_limited","retry_after_seconds":600})"));
  const ForgotPasswordResult reset = run(requestPasswordReset(container, QStringLiteral("a@b.example"), QStringLiteral("shop")));
  ASSERT_TRUE(reset.isErr());
  EXPECT_EQ(reset.error().status, std::optional<int>(429));
  const ResendVerificationResult resent = run(resendVerification(container, QStringLiteral("shop")));
  ASSERT_TRUE(resent.isErr());
  EXPECT_EQ(resent.error().kind, ResendVerificationErrorKind::notFound);
  // Slug and email are both empty and only a phone is given, yet the request is sent and gets the
  // server's own answer.
  const PublicSupportResult filed = run(submitPublicSupportRequest(container, QString(), QStringLiteral("gadget"), QString(),
                                                                   QStringLiteral("01711000000"), QStringLiteral("other"),
                                                                   QStringLiteral("Help")));
  ASSERT_TRUE(filed.isErr());
  EXPECT_EQ(filed.error().kind, PublicSupportErrorKind::rateLimited);
  // The waiting time comes from retry_after_seconds in the body.
  EXPECT_EQ(filed.error().retryAfterSeconds, 600);
  // Three calls make three requests, so neither of the 429 answers leads to a second try.
  EXPECT_EQ(server.requestCount(), 3);
}

}  // namespace signed_out_requests_test
}  // namespace tavro::test::api_client_support
