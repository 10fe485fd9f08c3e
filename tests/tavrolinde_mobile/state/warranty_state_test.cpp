// Warranty claims as the state asks for and changes them against a loopback server: nothing without a
// workspace, the list and its counts asked together, and a correction that carries the manager's PIN only
// as its attestation hash.
#include "tavrolinde_mobile/src/state/warranty.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <QCryptographicHash>

namespace tavro::auth_flow_test {
namespace {

using WarrantyStateTest = AuthFlowTest;

// The optional that run returns is empty when the state did not ask at all, so each call below is
// checked for emptiness and not for an error value. Default inputs are enough here, because the
// missing workspace ends the call before any input counts.
TEST_F(WarrantyStateTest, WithoutAWorkspaceNothingIsAsked) {
  EXPECT_FALSE(canAskWarranty(*container));
  EXPECT_FALSE(run(readWarrantyClaims(*container, std::nullopt)).has_value());
  EXPECT_FALSE(run(readWarrantyClaim(*container, QStringLiteral("wc_1"))).has_value());
  EXPECT_FALSE(run(lookUpWarrantyDevice(*container, QStringLiteral("356938035643809"), std::nullopt)).has_value());
  EXPECT_FALSE(run(openWarrantyClaim(*container, WarrantyCreateInput{})).has_value());
  EXPECT_FALSE(run(moveWarrantyClaim(*container, QStringLiteral("wc_1"), WarrantyTransitionInput{})).has_value());
  EXPECT_FALSE(run(correctWarrantyClaim(*container, QStringLiteral("wc_1"), WarrantyCorrectInput{}, QStringLiteral("u1"),
                                        QStringLiteral("2468")))
                   .has_value());
  // An empty answer alone could also follow a request that was sent and dropped. The zero shows
  // that the calls stopped before the network.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WarrantyStateTest, TheClaimsOfAStatusComeWithTheCountsAndAFailedCountLeavesTheList) {
  activate("shop");
  ASSERT_TRUE(canAskWarranty(*container));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty"),
               okData(parsed(R"({"items": [{"id": "wc_1", "status": "received"}, {"id": "wc_2", "status": "received"}]})")));
  // The list and the summary have separate routes, so one can be refused while the other answers.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), errorCode(403, "forbidden", "Counts are not yours"));
  const std::optional<WarrantyClaimsRead> read = run(readWarrantyClaims(*container, QStringLiteral("received")));
  // Two layers are unpacked: the outer optional says that a workspace was there to ask for, and
  // the claims and the summary inside each hold their own result. The refused counts leave an
  // error in summary and both records in claims.
  ASSERT_TRUE(read.has_value());
  ASSERT_TRUE(read->claims.isOk()) << read->claims.error().message().toStdString();
  ASSERT_EQ(read->claims.value().size(), 2);
  EXPECT_EQ(read->claims.value().at(1).id, QStringLiteral("wc_2"));
  EXPECT_TRUE(read->summary.isErr());
  // The status given to the read goes to the server as a query parameter, so the server does the
  // filtering.
  EXPECT_EQ(requestsTo("GET", "/api/warranty").last().query.queryItemValue(QStringLiteral("status")), QStringLiteral("received"));
  EXPECT_EQ(requestsTo("GET", "/api/warranty/summary").size(), 1);
}

TEST_F(WarrantyStateTest, ACorrectionCarriesTheManagersAttestationNotThePin) {
  activate("shop");
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/warranty/wc_1"), okData(Json::object()));
  WarrantyCorrectInput input;
  input.reason = QStringLiteral("Typo in the IMEI");
  input.imei = QStringLiteral("356938035643809");
  const std::optional<Result<void, WarrantyError>> corrected =
      run(correctWarrantyClaim(*container, QStringLiteral("wc_1"), input, QStringLiteral("u-manager"), QStringLiteral("2468")));
  ASSERT_TRUE(corrected.has_value());
  EXPECT_TRUE(corrected->isOk());
  const QList<test::LoopbackHttpRequest> sent = requestsTo("PATCH", "/api/warranty/wc_1");
  ASSERT_EQ(sent.size(), 1);
  // The hash is SHA-256 over the user id, a colon and the PIN, here "u-manager:2468", written as
  // lower-case hex. The id in the input makes the same PIN give a different hash for another
  // manager.
  const std::string hash =
      QCryptographicHash::hash(QByteArray("u-manager:2468"), QCryptographicHash::Sha256).toHex().toStdString();
  // The whole body is compared, so a correction field left unset, anything beyond the reason and
  // the IMEI here, must be absent from the request and not sent as null.
  EXPECT_EQ(sent[0].bodyJson(), (Json{{"reason", "Typo in the IMEI"},
                                      {"imei", "356938035643809"},
                                      {"manager_pin_hash", hash},
                                      {"manager_user_id", "u-manager"}}));
  EXPECT_FALSE(sent[0].body.contains("2468")) << "the PIN itself never leaves the device";
}

}  // namespace
}  // namespace tavro::auth_flow_test
