// The loyalty client against a loopback server: lenient numbers, the ledger, the save body's ranges and the
// error family.
#include "tavrolinde_mobile/src/net/loyalty_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Checks how the loyalty client reads accounts and program rules, what it sends on a save and
// which errors it returns. Numbers are read leniently while the enabled flag is read strictly, and
// the two are tested apart. The save test feeds the program it has just read back into the update,
// so values missing or out of range in the first answer show up in the request body.
class LoyaltyClientTest : public ApiClientFixture {};

TEST_F(LoyaltyClientTest, AnAccountReadsLenientNumbersAndItsLedger) {
  Json ledger = Json::object();
  // The text entry is skipped, leaving two of three, and the entry without a reason reads as
  // "adjust". Negative points are kept as they are.
  ledger["items"] = Json::array({Json::object({{"id", "l1"}, {"delta_points", -40}, {"reason", "redeem"}, {"created_at", 1700000000}}),
                                 Json::object({{"id", "l2"}, {"delta_points", 12}}), "not an entry"});
  // A number may come as text or with a fraction: "120" and 120.7 both read as 120, the fraction
  // being cut off.
  Json account = Json::object({{"customer_id", "c 1"}, {"points_balance", "120"}, {"lifetime_points", 120.7}, {"ledger", ledger}});
  // The space in the customer id must travel as %20 for this answer to be found.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/c%201"), okData(account));
  LoyaltyClient client(makeClient());
  const auto result = run(client.fetchAccount(QStringLiteral("c 1")));
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().pointsBalance, 120);
  EXPECT_EQ(result.value().lifetimePoints, 120);
  ASSERT_EQ(result.value().ledger.size(), 2);
  EXPECT_EQ(result.value().ledger[0].deltaPoints, -40);
  EXPECT_EQ(result.value().ledger[1].reason, QStringLiteral("adjust"));
  const LoopbackHttpRequest &request = server.requests().back();
  // The caller names no page, so the client itself asks for the first 50 ledger entries.
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
}

TEST_F(LoyaltyClientTest, TheRulesReadStrictlyEnabledAndSaveWithinTheirRanges) {
  // The text "true" is not the boolean true and must read as disabled, so that a badly typed
  // answer cannot switch the program on.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"),
                 okData(Json::object({{"enabled", "true"}, {"earn_points_per_100", 2500}, {"redeem_paisa_per_point", 0}})));
  server.enqueue(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"),
                 okData(Json::object({{"enabled", true}, {"earn_points_per_100", 1000}, {"redeem_paisa_per_point", 1}, {"min_redeem_points", 1}})));
  LoyaltyClient client(makeClient());
  const auto read = run(client.fetchProgram());
  ASSERT_TRUE(read.isOk());
  EXPECT_FALSE(read.value().enabled);
  // The edit keeps the other values as read. The redeem rate of 0 and the absent minimum therefore
  // both go out as 1, and the -3 set below goes out as 0.
  LoyaltyProgram program = read.value();
  program.enabled = true;
  program.earnPointsPer100 = -3;
  const auto saved = run(client.updateProgram(program));
  ASSERT_TRUE(saved.isOk());
  // The result comes from the server's answer to the PUT, not from the program passed in.
  EXPECT_TRUE(saved.value().enabled);
  const Json body = server.requestsTo(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"))[0].bodyJson();
  EXPECT_EQ(body.dump(), R"({"enabled":true,"earn_points_per_100":0,"redeem_paisa_per_point":1,"min_redeem_points":1})");
}

TEST_F(LoyaltyClientTest, FailuresMapToTheLoyaltyFamily) {
  // A 403 with an ordinary code is a validation error here, and the code is kept for the caller.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), errorCode(403, "forbidden", "No access"));
  LoyaltyClient client(makeClient());
  const auto refused = run(client.fetchProgram());
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("LoyaltyValidationError"));
  EXPECT_EQ(refused.error().code, QStringLiteral("forbidden"));
  // A route, unlike a queued answer, resets every attempt, so the result stays the same however
  // often the client tries the read.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"),
               [](const LoopbackHttpRequest &) { return LoopbackHttpResponse::connectionReset(); });
  const auto offline = run(client.fetchProgram());
  ASSERT_TRUE(offline.isErr());
  EXPECT_EQ(offline.error().typeName(), QStringLiteral("LoyaltyNetworkError"));
}

}  // namespace
}  // namespace tavro::test::api_client_support
