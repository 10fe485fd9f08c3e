// The network stock client against a loopback server: the search query as sent and the stock per branch
// as read.
#include "tavrolinde_mobile/src/net/network_stock_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::network_stock_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

class NetworkStockClientTest : public ApiClientFixture {
 protected:
  // The base SetUp has to come first, so that makeClient is called on a fixture that is already
  // set up.
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<NetworkStockClient>(makeClient());
  }
  std::shared_ptr<NetworkStockClient> client;
};

TEST_F(NetworkStockClientTest, TheSearchTextIsTrimmedAndBlankSendsNoQuery) {
  server.route("GET", "/api/inventory/network-stock", okData(Json{{"items", Json::array()}}));
  // A search of spaces alone is still sent, since it lists the stock without a filter. It has no q
  // at all, not an empty one, while page and limit go along as usual.
  ASSERT_TRUE(run(client->search(QStringLiteral("   "))).isOk());
  ASSERT_TRUE(run(client->search(QStringLiteral("  napa "))).isOk());
  const auto &blank = server.request(0).query;
  EXPECT_FALSE(blank.hasQueryItem("q"));
  EXPECT_EQ(blank.queryItemValue("page"), QStringLiteral("1"));
  EXPECT_EQ(blank.queryItemValue("limit"), QStringLiteral("50"));
  EXPECT_EQ(server.request(1).query.queryItemValue("q"), QStringLiteral("napa"));
}

TEST_F(NetworkStockClientTest, StockIsReadPerBranchWithDefaults) {
  // Three entries of falling quality: a full product, a product with nothing but its id, and a
  // bare number. The first product's branches repeat the pattern with a full branch, one without
  // in_transit_qty, and a text that is no branch.
  Json items = Json::array();
  items.push_back(Json{{"product_id", "p1"},
                       {"brand_name", "Napa"},
                       {"total_stock_qty", 12.9},
                       {"total_in_transit_qty", 3},
                       {"branches", Json::array({Json{{"branch_id", "b1"}, {"stock_qty", 7}, {"in_transit_qty", 3}},
                                                 Json{{"branch_id", "b2"}, {"stock_qty", 5.5}}, Json("x")})}});
  items.push_back(Json{{"product_id", "p2"}});
  items.push_back(Json(3));
  server.route("GET", "/api/inventory/network-stock", okData(Json{{"items", items}, {"has_more", true}}));
  const auto result = run(client->search(QString()));
  ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
  const auto &rows = result.value().items;
  // The bare number is dropped without failing the page, so three entries give two rows.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].totalStockQty, 12);
  EXPECT_EQ(rows[0].totalInTransitQty, 3);
  ASSERT_EQ(rows[0].branches.size(), 2);
  // The quantity 5.5 is cut to 5 and the missing transit quantity becomes 0. The text after it in
  // the list adds no branch, which is why the size above is 2.
  EXPECT_EQ(rows[0].branches[1], (BranchStock{QStringLiteral("b2"), 5, 0}));
  // Missing members fall back to an empty list, zero and empty text, so a caller need not tell an
  // absent value from an empty one.
  EXPECT_TRUE(rows[1].branches.isEmpty());
  EXPECT_EQ(rows[1].totalStockQty, 0);
  EXPECT_TRUE(rows[1].manufacturer.isEmpty());
}

TEST_F(NetworkStockClientTest, FailuresAreTheApiClientsOwn) {
  // The two answers are used up in order, one for each search below. If the client sent a refused
  // search again, it would take the second answer and the first check would fail.
  server.enqueue("GET", "/api/inventory/network-stock",
                 {errorCode(403, "forbidden", "Not for this role"),
                  okData(Json{{"items", Json::array({Json{{"product_id", 5}}})}})});
  const auto refused = run(client->search(QString()));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error(), AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("Not for this role")));
  // Leniency ends at the id: an entry that is no object is skipped, but an object whose product_id
  // has the wrong type fails the whole answer, and no rows are returned.
  const auto wrongKind = run(client->search(QString()));
  ASSERT_TRUE(wrongKind.isErr()) << "a product id that is a number fails the read";
  EXPECT_EQ(wrongKind.error().code(), QStringLiteral("unexpected_answer"));
}

}  // namespace tavro::network_stock_client_test
