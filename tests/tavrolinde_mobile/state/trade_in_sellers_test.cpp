// The used-device sellers registry: its page reading, the paging controller with its filters against a
// loopback server, and one seller's past buybacks.
#include "tavrolinde_mobile/src/state/trade_in_sellers.h"

#include "tests/tavrolinde_mobile/state/controller_test_support.h"

namespace tavro::test::api_client_support {
namespace trade_in_sellers_test {

using Response = LoopbackHttpResponse;

// Exercises the sellers registry in three parts: JSON pages and rows are parsed directly, the
// controller is driven through requests to a loopback server, and one seller's buybacks are
// fetched by a free function. In the controller tests an answer is queued before the call that
// uses it; the checks then compare request targets by index and read the resulting state. This
// helper builds the answers, numbering rows from the first index, so a first of 5 with a count of
// 1 gives just sk_5. Without a cursor the next_cursor key is left out rather than set to null.
Json sellersPage(int first, int count, std::optional<std::string> cursor, int total = 0) {
  Json items = Json::array();
  for (int i = first; i < first + count; ++i) {
    items.push_back(Json{{"seller_key", "sk_" + std::to_string(i)}, {"seller_name", "Seller " + std::to_string(i)}});
  }
  Json data{{"items", items}, {"totals", Json{{"count", total}}}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

QStringList keysOf(const QList<TradeInSellerRow> &rows) {
  QStringList keys;
  for (const TradeInSellerRow &row : rows) keys.append(row.sellerKey);
  return keys;
}

TEST(TradeInSellersModels, HasMoreCursorAndTotals) {
  struct Case {
    const char *json;
    bool hasMore;
    std::optional<QString> cursor;
    qint64 total;
  };
  // More pages need a usable cursor and no has_more of false. A lone cursor "c2" therefore gives
  // true, has_more true without a cursor gives false, and an explicit false wins although the
  // cursor is still kept. An empty cursor reads as missing. A count of 12.0 becomes 12, and totals
  // that are not an object give 0 instead of an exception.
  const Case cases[] = {
      {R"({"has_more": true})", false, std::nullopt, 0},
      {R"({"next_cursor": "c2"})", true, QStringLiteral("c2"), 0},
      {R"({"has_more": false, "next_cursor": "c2"})", false, QStringLiteral("c2"), 0},
      {R"({"has_more": true, "next_cursor": ""})", false, std::nullopt, 0},
      {R"({"totals": {"count": 12.0}})", false, std::nullopt, 12},
      {R"({"totals": 12})", false, std::nullopt, 0},
  };
  for (const Case &c : cases) {
    const TradeInSellersPage page = parseTradeInSellersPage(Json::parse(c.json));
    EXPECT_EQ(page.hasMore, c.hasMore) << c.json;
    EXPECT_EQ(page.nextCursor, c.cursor) << c.json;
    EXPECT_EQ(page.totalCount, c.total) << c.json;
  }
}

TEST(TradeInSellersModels, RowsEpochsAndWrongTypes) {
  // A missing key becomes an empty string, a fractional count is cut from 3.9 to 3, and text in a
  // date field does not make the row throw.
  const TradeInSellerRow seconds = TradeInSellerRow::fromJson(Json::parse(
      R"({"seller_name": "  ", "seller_phone": " 01711 ", "intake_count": 3.9, "total_payout_minor": 1250000,
          "last_intake_at": 1714552200, "first_intake_at": "kept out", "id_hmac_status": "ok"})"));
  EXPECT_EQ(seconds.sellerKey, QString());
  EXPECT_EQ(seconds.trimmedName(), std::nullopt);
  EXPECT_EQ(seconds.trimmedPhone(), std::optional<QString>(QStringLiteral("01711")));
  EXPECT_EQ(seconds.intakeCount, 3);
  // Nothing in the JSON names the unit, so it has to follow from the size of the number:
  // 1714552200 as seconds and 1714552200000 as milliseconds must give the same UTC instant.
  const TradeInSellerRow millis = TradeInSellerRow::fromJson(Json::parse(R"({"last_intake_at": 1714552200000})"));
  EXPECT_EQ(seconds.lastIntakeAt, millis.lastIntakeAt);
  EXPECT_EQ(millis.lastIntakeAt, QDateTime::fromSecsSinceEpoch(1714552200, Qt::UTC));
  // Dates are lenient: zero, negative and text values mean no date.
  for (const char *none : {R"({"last_intake_at": 0})", R"({"last_intake_at": -4})", R"({"last_intake_at": "2024-05-01"})"}) {
    EXPECT_EQ(TradeInSellerRow::fromJson(Json::parse(none)).lastIntakeAt, std::nullopt) << none;
  }
  // Text and count fields are strict instead. A wrong type throws, and the controller relies on
  // that to report a malformed page.
  for (const char *bad : {R"({"seller_name": 5})", R"({"id_hmac_status": true})", R"({"intake_count": "3"})"}) {
    EXPECT_THROW(TradeInSellerRow::fromJson(Json::parse(bad)), std::exception) << bad;
  }
}

// A state that no page can give (more pages, no cursor) is put in place directly.
struct SellersWithState : TradeInSellersController {
  using TradeInSellersController::TradeInSellersController;
  void put(TradeInSellersState next) { setState(std::move(next)); }
};

class TradeInSellersControllerTest : public ListControllerTest<TradeInSellersController> {
 protected:
  QString listPath() const override { return QStringLiteral("/api/trade-ins/sellers"); }
};

TEST_F(TradeInSellersControllerTest, NidReplacesTheTextFilterAndClearReloads) {
  enqueue(okData(sellersPage(1, 2, std::nullopt, 2)));
  // The spaces around the text are trimmed before it goes into the query, so the target carries
  // q=rahim.
  runCall([](TradeInSellersController &c) { return c.applySearch(QStringLiteral(" rahim ")); });
  enqueue(okData(sellersPage(5, 1, std::nullopt, 1)));
  runCall([](TradeInSellersController &c) { return c.applyNid(QStringLiteral("  123 ")); });
  EXPECT_EQ(server.request(0).target, QByteArray("/api/trade-ins/sellers?limit=50&q=rahim"));
  // The nid request carries no q, and appliedQ is emptied too, so the two filters do not combine.
  EXPECT_EQ(server.request(1).target, QByteArray("/api/trade-ins/sellers?limit=50&nid=123"));
  EXPECT_EQ(state().appliedQ, QString());
  EXPECT_EQ(state().totalCount, 1);
  enqueue(okData(sellersPage(1, 3, "c2", 40)));
  runCall([](TradeInSellersController &c) { return c.clearFilters(); });
  EXPECT_EQ(server.request(2).target, QByteArray("/api/trade-ins/sellers?limit=50"));
  EXPECT_FALSE(state().hasActiveFilter());
  // With no filter left to clear, the second call sends nothing and the count stays at 3.
  runCall([](TradeInSellersController &c) { return c.clearFilters(); });
  EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(TradeInSellersControllerTest, LoadMoreRefreshesFirstAppendsAndStopsWithoutACursor) {
  enqueue(okData(sellersPage(1, 2, "c2", 9)));
  // On a controller that has not started, loadMore fetches the first page rather than doing
  // nothing.
  runCall([](TradeInSellersController &c) { return c.loadMore(); });
  EXPECT_TRUE(state().started);
  // The answer claims more pages but gives no cursor. Its row is appended after sk_1 and sk_2, its
  // total of 10 replaces 9, and hasMore ends false, so the following loadMore sends no request.
  enqueue(okData(Json::parse(R"({"items": [{"seller_key": "sk_3"}], "has_more": true, "totals": {"count": 10}})")));
  runCall([](TradeInSellersController &c) { return c.loadMore(); });
  EXPECT_EQ(server.request(1).target, QByteArray("/api/trade-ins/sellers?limit=50&cursor=c2"));
  EXPECT_EQ(keysOf(state().items), (QStringList{"sk_1", "sk_2", "sk_3"}));
  EXPECT_EQ(state().totalCount, 10);
  EXPECT_FALSE(state().hasMore);
  runCall([](TradeInSellersController &c) { return c.loadMore(); });
  EXPECT_EQ(server.requestCount(), 2);

  // hasMore still true but no cursor: only the flag changes.
  auto other = std::make_shared<SellersWithState>(makeClient());
  other->put(TradeInSellersState{}.copyWith({.started = true, .hasMore = true}));
  awaitTask(other->loadMore());
  EXPECT_FALSE(other->state().hasMore);
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(TradeInSellersControllerTest, AFilterDuringASlowLoadSupersedesIt) {
  enqueue(okData(sellersPage(1, 2, "c2", 2)).withDelay(300));
  Running<bool> slow = start([](TradeInSellersController &c) { return c.refresh(); });
  // The slow request has to reach the server before the filter starts; otherwise the two could
  // arrive in the other order and take each other's answers.
  ASSERT_TRUE(server.waitForRequests(1));
  enqueue(okData(sellersPage(90, 1, std::nullopt, 1)));
  Running<bool> filtered = start([](TradeInSellersController &c) { return c.applySearch(QStringLiteral("karim")); });
  finish(filtered, slow);
  // The unfiltered page arrives about 300 ms late with sk_1 and sk_2. It must be dropped, or it
  // would overwrite the filtered row and leave a list that does not match appliedQ.
  EXPECT_EQ(keysOf(state().items), QStringList{QStringLiteral("sk_90")});
  EXPECT_EQ(state().appliedQ, QStringLiteral("karim"));
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(server.request(1).target, QByteArray("/api/trade-ins/sellers?limit=50&q=karim"));
}

TEST_F(TradeInSellersControllerTest, EveryFailureEndsTheLoadAndKeepsTheRows) {
  enqueue(okData(sellersPage(1, 2, "c2", 5)));
  runCall([](TradeInSellersController &c) { return c.refresh(); });
  // One bad row rejects the whole page: nothing is appended and the two earlier rows stay.
  enqueue(okData(Json::parse(R"({"items": [{"seller_name": 7}], "next_cursor": "c3"})")));
  runCall([](TradeInSellersController &c) { return c.loadMore(); });
  EXPECT_FALSE(state().isLoadingMore);
  ASSERT_TRUE(state().error);
  EXPECT_TRUE(state().error->startsWith(QStringLiteral("Malformed sellers page: ")));
  EXPECT_EQ(state().items.size(), 2);
  // A failed refresh also keeps the old rows, although a successful one replaces them.
  enqueue(okData(Json::parse(R"({"items": [{"intake_count": "x"}]})")));
  runCall([](TradeInSellersController &c) { return c.refresh(); });
  EXPECT_FALSE(state().isLoading);
  EXPECT_TRUE(state().error);
  EXPECT_EQ(state().items.size(), 2);
  enqueue(errorCode(400, "bad_query", "Bad query"));
  runCall([](TradeInSellersController &c) { return c.refresh(); });
  // A refusal by the server shows its own message, without the prefix used for malformed pages.
  EXPECT_EQ(state().error, std::optional<QString>(QStringLiteral("Bad query")));
  // The list recovers: the next refresh loads.
  enqueue(okData(sellersPage(7, 1, std::nullopt, 1)));
  runCall([](TradeInSellersController &c) { return c.refresh(); });
  EXPECT_EQ(keysOf(state().items), QStringList{QStringLiteral("sk_7")});
  EXPECT_EQ(state().error, std::nullopt);
}

TEST_F(TradeInSellersControllerTest, SellerIntakes) {
  const auto api = makeClient();
  // A blank search succeeds with an empty list and sends no request.
  EXPECT_TRUE(run(fetchSellerIntakes(api, QStringLiteral("   "))).value().isEmpty());
  EXPECT_EQ(server.requestCount(), 0);
  // This is not the path from listPath(), so the answer is queued on the server directly. The bare
  // 4 among the items is skipped, which leaves one row.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"),
                 okData(Json::parse(R"({"items": [{"id": "tin_1", "imei": "356938035643809"}, 4]})")));
  const auto rows = run(fetchSellerIntakes(api, QStringLiteral(" 01711000000 ")));
  ASSERT_EQ(rows.value().size(), 1);
  EXPECT_EQ(server.request(0).target, QByteArray("/api/trade-ins?limit=50&q=01711000000"));
  // Items that are an object instead of an array make the call fail, unlike a single bad entry.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), okData(Json::parse(R"({"items": {}})")));
  EXPECT_TRUE(run(fetchSellerIntakes(api, QStringLiteral("x"))).isErr());
  // A null client gives an empty page, not an error.
  EXPECT_TRUE(run(fetchTradeInSellersPage(nullptr, QStringLiteral("ra"))).value().items.isEmpty());
}

}  // namespace trade_in_sellers_test
}  // namespace tavro::test::api_client_support
