// The distribution client against a loopback server: the create body, the order list and the PIN-guarded
// transitions, whose refusals come back unchanged.
#include "tavrolinde_mobile/src/net/distribution_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::distribution_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

class DistributionClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<DistributionClient>(makeClient());
  }
  std::shared_ptr<DistributionClient> client;
};

TEST_F(DistributionClientTest, CreateSendsTheLinesAndTrimmedNotes) {
  // The two answers are served in turn, one per create call. The first wraps its data in the
  // envelope and the second is the bare object; the client must read both.
  server.enqueue("POST", "/api/distribution-orders",
                 {okData(Json{{"id", "do_1"}, {"distribution_no", "DO-0001"}}),
                  LoopbackHttpResponse::json(200, Json{{"id", "do_2"}, {"distribution_no", "DO-0002"}})});
  const QList<DistributionLineInput> lines = {{QStringLiteral("b1"), QStringLiteral("br_2"), 5},
                                              {QStringLiteral("b2"), QStringLiteral("br_3"), 1}};
  // Notes of three spaces trim to nothing. The body is compared as a whole below, so a "notes" key
  // with an empty or null value would fail the test.
  const auto wrapped = run(client->create(QStringLiteral("br_1"), lines, QStringLiteral("   ")));
  ASSERT_TRUE(wrapped.isOk());
  EXPECT_EQ(wrapped.value(), (DistributionCreateResult{QStringLiteral("do_1"), QStringLiteral("DO-0001")}));
  const Json expected = Json{{"from_branch_id", "br_1"},
                             {"lines", Json::array({Json{{"batch_id", "b1"}, {"to_branch_id", "br_2"}, {"qty", 5}},
                                                    Json{{"batch_id", "b2"}, {"to_branch_id", "br_3"}, {"qty", 1}}})}};
  EXPECT_EQ(server.request(0).bodyJson(), expected) << "blank notes are left out";

  const auto bare = run(client->create(QStringLiteral("br_1"), {}, QStringLiteral("  urgent  ")));
  ASSERT_TRUE(bare.isOk());
  EXPECT_EQ(bare.value().distributionNo, QStringLiteral("DO-0002"));
  EXPECT_EQ(server.request(1).bodyJson()["notes"], "urgent");
  // An empty list of lines is still sent, as []. Unlike blank notes, it is not left out, and the
  // client does not refuse it.
  EXPECT_EQ(server.request(1).bodyJson()["lines"], Json::array());
}

TEST_F(DistributionClientTest, OrdersAreListedWithDraftAsTheDefault) {
  // The second order has no status and must count as a draft. It has no created_at either, which
  // is allowed. The bare 5 is no object and is skipped, so two of the three items remain.
  Json items = Json::array({Json{{"id", "do_1"}, {"status", "finalized"}, {"created_at", 1700000000}},
                            Json{{"id", "do_2"}, {"from_branch_id", "br_1"}}, Json(5)});
  server.enqueue("GET", "/api/distribution-orders",
                 {okData(Json{{"items", items}}),
                  okData(Json{{"items", Json::array({Json{{"id", "do"}, {"created_at", "today"}}})}})});
  const auto listed = run(client->list());
  ASSERT_TRUE(listed.isOk()) << listed.error().message().toStdString();
  ASSERT_EQ(listed.value().items.size(), 2);
  EXPECT_FALSE(listed.value().items[0].isDraft());
  EXPECT_TRUE(listed.value().items[1].isDraft());
  EXPECT_EQ(listed.value().items[1].fromBranchId, QStringLiteral("br_1"));
  // list() was given no limit, so 100 is its default. The raw query also shows that no other
  // parameter is sent.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("limit=100"));
  // This call takes the second queued answer. Its one order is not skipped: the wrong type in
  // created_at fails the whole list.
  EXPECT_TRUE(run(client->list()).isErr()) << "a created_at given as text fails the read";
}

TEST_F(DistributionClientTest, TransitionsSendThePinHashAndReturnRefusalsUnchanged) {
  // The first finalize takes the refusal and the second the success, so the same call succeeds
  // once the server accepts it.
  server.enqueue("POST", "/api/distribution-orders/do_1/finalize",
                 {errorCode(403, "manager_pin_invalid", "Wrong PIN"), okData(Json{{"status", "finalized"}})});
  server.enqueue("POST", "/api/distribution-orders/do%2F1/cancel", okData(Json::object()));
  const auto refused = run(client->finalize(QStringLiteral("do_1"), QStringLiteral("hash")));
  ASSERT_TRUE(refused.isErr());
  // Comparing whole errors shows that the 403 is not turned into a general forbidden error: the
  // server's code and message both reach the caller.
  EXPECT_EQ(refused.error(), AuthApiError::validation(QStringLiteral("manager_pin_invalid"), QStringLiteral("Wrong PIN")));
  EXPECT_EQ(server.request(0).bodyJson(), (Json{{"manager_pin_hash", "hash"}}));
  EXPECT_TRUE(run(client->finalize(QStringLiteral("do_1"), QStringLiteral("hash"))).isOk());
  EXPECT_TRUE(run(client->cancel(QStringLiteral("do/1"), QStringLiteral("hash"))).isOk());
  // The two finalize calls were requests 0 and 1. The slash in the id "do/1" must stay encoded, or
  // it would add a path segment.
  EXPECT_EQ(server.request(2).path, QStringLiteral("/api/distribution-orders/do%2F1/cancel"));
}

}  // namespace tavro::distribution_client_test
