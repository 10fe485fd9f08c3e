// Loyalty as the payment sheet and the settings page ask the state against a loopback server: nothing without
// a workspace; signed in, the rules and a customer's points read afresh each time, and the rules saved and
// answered as the server kept them.
#include "tavrolinde_mobile/src/state/loyalty.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using LoyaltyStateTest = AuthFlowTest;

// No workspace is activated here, so the three calls come back as an empty optional rather than as
// a Result holding an error. A caller can therefore tell "nothing could be asked" from "the server
// refused". The request count is checked last so that it covers all three calls.
TEST_F(LoyaltyStateTest, WithoutAWorkspaceNothingIsSent) {
  EXPECT_FALSE(canAskLoyalty(*container));
  EXPECT_FALSE(run(readLoyaltyProgramNow(*container)).has_value());
  EXPECT_FALSE(run(readLoyaltyAccountNow(*container, QStringLiteral("cus_1"))).has_value());
  EXPECT_FALSE(run(saveLoyaltyProgram(*container, LoyaltyProgram{})).has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LoyaltyStateTest, TheRulesAndPointsAreReadEachTimeAndTheRulesSavedAsTheServerKeptThem) {
  activate("shop");
  ASSERT_TRUE(canAskLoyalty(*container));
  // The two answers are used up in the order they are queued: the first read gets the disabled
  // rules with 1 point per 100, the second the enabled rules with 2. A second read that reused the
  // first answer would still show enabled as false.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"),
                 okData(parsed(R"({"enabled": false, "earn_points_per_100": 1, "redeem_paisa_per_point": 100, "min_redeem_points": 50})")));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"),
                 okData(parsed(R"({"enabled": true, "earn_points_per_100": 2, "redeem_paisa_per_point": 100, "min_redeem_points": 50})")));
  const std::optional<Result<LoyaltyProgram, LoyaltyError>> before = run(readLoyaltyProgramNow(*container));
  // Both levels are checked before value() is used: the optional is empty when nothing could be
  // asked, and the Result may still hold an error.
  ASSERT_TRUE(before && before->isOk());
  EXPECT_FALSE(before->value().enabled);
  const std::optional<Result<LoyaltyProgram, LoyaltyError>> after = run(readLoyaltyProgramNow(*container));
  ASSERT_TRUE(after && after->isOk());
  EXPECT_TRUE(after->value().enabled) << "read afresh, not from the first answer";
  EXPECT_EQ(after->value().earnPointsPer100, 2);

  server.route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/cus_1"),
               okData(parsed(R"({"points_balance": 1250, "lifetime_points": 4000, "ledger": {"items": []}})")));
  const std::optional<Result<LoyaltyAccount, LoyaltyError>> account = run(readLoyaltyAccountNow(*container, QStringLiteral("cus_1")));
  ASSERT_TRUE(account && account->isOk());
  EXPECT_EQ(account->value().pointsBalance, 1250);

  // The answer deliberately differs from what is sent: the test asks for a minimum of 0 and the
  // server answers 1. Reading 1 back shows that the saved rules come from the answer and are not
  // an echo of the argument.
  server.route(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"),
               okData(parsed(R"({"enabled": true, "earn_points_per_100": 5, "redeem_paisa_per_point": 100, "min_redeem_points": 1})")));
  LoyaltyProgram wanted;
  wanted.enabled = true;
  wanted.earnPointsPer100 = 5;
  wanted.redeemPaisaPerPoint = 100;
  wanted.minRedeemPoints = 0;
  const std::optional<Result<LoyaltyProgram, LoyaltyError>> saved = run(saveLoyaltyProgram(*container, wanted));
  ASSERT_TRUE(saved && saved->isOk());
  EXPECT_EQ(saved->value().minRedeemPoints, 1) << "the rules as the server kept them";
  const QList<test::LoopbackHttpRequest> puts = requestsTo("PUT", "/api/loyalty/program");
  ASSERT_EQ(puts.size(), 1);
  // The body is compared with the rules as wanted, so the 0 must reach the server unchanged; the 1
  // appears in the answer alone.
  EXPECT_EQ(puts.last().bodyJson(), wanted.toWriteJson());
}

}  // namespace
}  // namespace tavro::auth_flow_test
