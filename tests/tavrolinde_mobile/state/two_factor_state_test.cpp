// Two-factor sign-in as the state turns it on and off against a loopback server: nothing without a
// workspace; signed in, the status read, enrolment confirmed with the secret and the code, and turned off.
#include "tavrolinde_mobile/src/state/two_factor.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using TwoFactorStateTest = AuthFlowTest;

// Calls the two-factor functions first without a workspace and then with one. Their results have
// two layers: an empty optional means nothing was asked, while a filled one holds the server's
// success or refusal. The later checks therefore test the optional before isOk or isErr. In the
// second test the secret returned by starting an enrolment is passed on to the confirmation, so
// those two calls depend on their order.
TEST_F(TwoFactorStateTest, WithoutAWorkspaceNothingIsSent) {
  EXPECT_FALSE(canAskTwoFactor(*container));
  EXPECT_FALSE(run(readTwoFactorStatus(*container)).has_value());
  EXPECT_FALSE(run(startTwoFactorEnrolment(*container)).has_value());
  EXPECT_FALSE(run(confirmTwoFactorEnrolment(*container, QStringLiteral("123456"), QString(), QStringLiteral("S"))).has_value());
  EXPECT_FALSE(run(turnOffTwoFactor(*container, QStringLiteral("123456"))).has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TwoFactorStateTest, TheStatusIsReadAndAnEnrolmentIsConfirmedThenTurnedOff) {
  activate("shop");
  ASSERT_TRUE(canAskTwoFactor(*container));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), okData(parsed(R"({"two_factor_enabled": false})")));
  const std::optional<TwoFactorResult<bool>> status = run(readTwoFactorStatus(*container));
  ASSERT_TRUE(status && status->isOk());
  EXPECT_FALSE(status->value());

  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"),
               okData(parsed(R"({"secret": "JBSWY3DPEHPK3PXP", "otpauth_url": "otpauth://totp/shop?secret=JBSWY3DPEHPK3PXP"})")));
  const std::optional<TwoFactorResult<TwoFactorInit>> started = run(startTwoFactorEnrolment(*container));
  ASSERT_TRUE(started && started->isOk());
  EXPECT_EQ(started->value().secret, QStringLiteral("JBFHX9CSUMMI2IFV"));

  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), okData(Json::object()));
  // The secret is taken from the started enrolment because the enable request sends it back
  // together with the code and the password.
  const std::optional<TwoFactorResult<void>> enabled =
      run(confirmTwoFactorEnrolment(*container, QStringLiteral("482913"), QStringLiteral("hunter2"), started->value().secret));
  ASSERT_TRUE(enabled && enabled->isOk());
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/enable").last().bodyJson(),
            (Json{{"secret", "JBFHX9CSUMMI2IFV"}, {"code", "482913"}, {"password", "hunter2"}}));

  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/disable"), errorCode(422, "invalid_2fa", "Wrong code"));
  // A refusal still fills the optional, and the server's error code comes through unchanged for
  // the caller to act on.
  const std::optional<TwoFactorResult<void>> refused = run(turnOffTwoFactor(*container, QStringLiteral("000000")));
  ASSERT_TRUE(refused && refused->isErr());
  EXPECT_EQ(refused->error().code(), std::optional<QString>(QStringLiteral("invalid_2fa")));
  // Turning off sends the code alone, with no secret or password.
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/disable").last().bodyJson(), (Json{{"code", "000000"}}));
}

}  // namespace
}  // namespace tavro::auth_flow_test
