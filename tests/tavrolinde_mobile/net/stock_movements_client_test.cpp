// The stock movements client against a loopback server: the page query and the ledger rows as read.
#include "tavrolinde_mobile/src/net/stock_movements_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::stock_movements_client_test {

using namespace test::api_client_support;

// Checks the stock movements client in both directions: the exact query string it sends for a page
// and its filters, and how ledger rows, the page flag and errors come back. SetUp gives each test
// its own client over the fixture's loopback server. Requests are recorded in call order, which is
// how a test finds the query belonging to a call.
class StockMovementsClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<StockMovementsClient>(makeClient());
  }
  std::shared_ptr<StockMovementsClient> client;
};

TEST_F(StockMovementsClientTest, TheQueryCarriesOnlyTheGivenFilters) {
  server.route("GET", "/api/stock-movements", okData(Json::object()));
  // An empty text and std::nullopt both mean that no filter was given, and neither leaves an empty
  // parameter in the query. The empty object served here also shows that a page without items is a
  // success.
  ASSERT_TRUE(run(client->list(1, QStringLiteral("br_1"), QString(), std::nullopt)).isOk());
  ASSERT_TRUE(run(client->list(3, QString(), QStringLiteral("p1"), QStringLiteral("sale"))).isOk());
  // The raw bytes are compared, so the order of the parameters is fixed along with their values.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("page=1&limit=50&branch_id=br_1"));
  EXPECT_EQ(server.request(1).rawQuery, QByteArray("page=3&limit=50&product_id=p1&type=sale"));
}

// The kind is taken from "kind", then from "type", and is "adjust" when both are absent: m1 has
// neither, m2 has a type, and in m3 the kind wins over the type.
TEST_F(StockMovementsClientTest, MovementsAreReadWithTheirDefaults) {
  Json items = Json::array();
  items.push_back(Json{{"id", "m1"}, {"qty_delta", -3}, {"created_at", 1700000000}, {"reason_code", "expired"}});
  // A JSON null batch number reads as no batch, not as an empty text.
  items.push_back(Json{{"id", "m2"}, {"type", "receive"}, {"qty_delta", 2.7}, {"batch_no", nullptr}});
  items.push_back(Json{{"id", "m3"}, {"kind", "sale"}, {"type", "receive"}, {"qty_delta", -2.7}});
  items.push_back(Json("x"));
  server.enqueue("GET", "/api/stock-movements",
                 {okData(Json{{"items", items}, {"has_more", true}}), okData(Json{{"page", 2}}),
                  okData(Json{{"items", Json::array({Json{{"id", "m"}, {"qty_delta", "3"}}})}})});
  const auto first = run(client->list(1));
  ASSERT_TRUE(first.isOk()) << first.error().message().toStdString();
  const auto &rows = first.value().items;
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(first.value().hasMore);
  EXPECT_EQ(rows[0].kind, QStringLiteral("adjust"));
  EXPECT_EQ(rows[0].qtyDelta, -3);
  EXPECT_EQ(rows[0].createdAt, 1700000000);
  EXPECT_EQ(rows[0].reasonCode, QStringLiteral("expired"));
  EXPECT_EQ(rows[1].kind, QStringLiteral("receive"));
  EXPECT_EQ(rows[1].qtyDelta, 2);
  EXPECT_FALSE(rows[1].batchNo.has_value());
  EXPECT_EQ(rows[2].kind, QStringLiteral("sale"));
  // Rounding down would turn -2.7 into -3 and overstate the loss.
  EXPECT_EQ(rows[2].qtyDelta, -2) << "a fraction is cut toward zero";

  const auto empty = run(client->list(2));
  ASSERT_TRUE(empty.isOk());
  EXPECT_TRUE(empty.value().items.isEmpty());
  EXPECT_FALSE(empty.value().hasMore) << "no has_more is the last page";

  const auto wrongKind = run(client->list(3));
  ASSERT_TRUE(wrongKind.isErr()) << "a quantity given as text fails the read";
  EXPECT_EQ(wrongKind.error().code(), QStringLiteral("unexpected_answer"));
}

TEST_F(StockMovementsClientTest, FailuresAreTheApiClientsOwn) {
  server.route("GET", "/api/stock-movements", errorCode(403, "forbidden", "Not allowed"));
  const auto refused = run(client->list(1));
  ASSERT_TRUE(refused.isErr());
  // The whole error is compared, so its kind, code and message must pass through the client
  // unchanged.
  EXPECT_EQ(refused.error(), AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("Not allowed")));
}

}  // namespace tavro::stock_movements_client_test
