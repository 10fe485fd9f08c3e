// The bulk prices client on a loopback API origin: page queries, lenient row reading, the save body and
// its 500-row cap, and the error family.
#include "tavrolinde_mobile/src/net/bulk_prices_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {
namespace bulk_prices_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Runs the bulk prices client against the fixture's loopback server and checks both directions:
// the query and JSON it sends, and the pages, save results and errors it reads back. SetUp stores
// a token and builds a client for each fixture test; a test then registers an answer, runs the
// client's call to its end, and inspects either the recorded request or the returned result. The
// map of staged edits and the wire form of a single edit are checked on their own, with no
// request.
class BulkPricesClientTest : public ApiClientFixture {
 protected:
  // The base fixture is set up before its helpers are used. The tokens are stored under "shop",
  // the same workspace the unreachable client in the last test is given along with this store.
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    client = std::make_shared<BulkPricesClient>(makeClient());
  }
  // Keeps the items as a list, not a map, so a comparison also catches a wrong order, a repeated
  // parameter or one that should have been left out.
  static QList<QPair<QString, QString>> queryOf(const LoopbackHttpRequest &request) {
    QList<QPair<QString, QString>> items;
    for (const auto &item : request.query.queryItems()) items.append({item.first, item.second});
    return items;
  }
  std::shared_ptr<BulkPricesClient> client;
};

TEST_F(BulkPricesClientTest, PagesAskThirtyAndLeaveOutABlankSearchAndCursor) {
  server.route("GET", "/api/products/bulk-prices", okData(Json{{"items", Json::array()}}));
  (void)run(client->fetchPage(QStringLiteral("   "), QString()));
  // A search of three spaces counts as no search: the query has no "q" at all, not an empty one.
  EXPECT_EQ(queryOf(server.requests().last()), (QList<QPair<QString, QString>>{{"limit", "30"}}));
  (void)run(client->fetchPage(QStringLiteral(" napa "), QStringLiteral("c2")));
  // The search goes out trimmed, " napa " as "napa", while the cursor is passed on unchanged.
  EXPECT_EQ(queryOf(server.requests().last()),
            (QList<QPair<QString, QString>>{{"limit", "30"}, {"q", "napa"}, {"cursor", "c2"}}));
}

TEST_F(BulkPricesClientTest, RowsAreReadLenientlyWithTheirOwnIntegerRule) {
  server.route("GET", "/api/products/bulk-prices",
               okData(Json{{"items",
                            {{{"id", "p1"}, {"name", "Napa"}, {"listed", 1}, {"stock_on_hand", "5"},
                              {"unit_price_minor", 250.9}, {"sellable_pack_factor", "10"}, {"brand", nullptr},
                              {"pack_size", 10}, {"price_field", "unit_price"}},
                             {{"id", "p2"}, {"listed", "true"}, {"stock_on_hand", 7}, {"warranty_days", 365}},
                             "junk"}},
                           {"columns", {"name", 3, "unit_price"}},
                           {"can_view_cost", true},
                           {"has_more", "yes"},
                           {"next_cursor", "c2"}}));
  const BulkPricePage page = run(client->fetchPage(QString())).value();
  // Three entries came in and two rows come out: the text "junk" is skipped and does not fail the
  // page.
  ASSERT_EQ(page.rows.size(), 2);
  EXPECT_TRUE(page.rows[0].listed);
  EXPECT_EQ(page.rows[0].stockOnHand, 0) << "a numeric text is not a number";
  // The fraction is cut off, not rounded: 250.9 gives 250, where rounding would give 251.
  EXPECT_EQ(page.rows[0].unitPriceMinor, 250);
  // The text "10" is not read as a number here either, but the fallback is 1, not the 0 that the
  // stock count falls to.
  EXPECT_EQ(page.rows[0].sellablePackFactor, 1);
  EXPECT_EQ(page.rows[0].brand, std::nullopt);
  // The row names neither how it is sold nor its status, so these two hold defaults.
  EXPECT_EQ(page.rows[0].soldBy, QStringLiteral("each"));
  EXPECT_EQ(page.rows[0].status, QStringLiteral("active"));
  EXPECT_FALSE(page.rows[1].listed) << "\"true\" as text is not listed";
  EXPECT_EQ(page.rows[1].stockOnHand, 7);
  EXPECT_EQ(page.rows[1].name, QString());
  // The number 3 among the column names is dropped and the names around it keep their order.
  EXPECT_EQ(page.columns, (QStringList{"name", "unit_price"}));
  EXPECT_TRUE(page.canViewCost);
  // Only the text "yes" was sent, which does not count as true, even though a next cursor is
  // present.
  EXPECT_FALSE(page.hasMore);
  EXPECT_EQ(page.nextCursor, QStringLiteral("c2"));

  // Routing the same path again replaces the earlier answer. A null brand was accepted above as no
  // brand; the number 7 is refused, and it takes the whole page with it.
  server.route("GET", "/api/products/bulk-prices", okData(Json{{"items", {{{"id", "p1"}, {"brand", 7}}}}}));
  const BulkPriceResult<BulkPricePage> bad = run(client->fetchPage(QString()));
  ASSERT_TRUE(bad.isErr());
  EXPECT_EQ(bad.error().kind(), BulkPriceErrorKind::server) << "a text field of another type fails the read";
}

TEST_F(BulkPricesClientTest, EditsGoOutInMapOrderAtMostFiveHundredWithTheAttestation) {
  // The answer mixes good and odd values on purpose: a 1 where a boolean belongs, a stray text
  // among the results, a count written as 1.0 and a null count.
  server.route("PATCH", "/api/products/bulk-prices",
               okData(Json{{"results", {{{"product_id", "p0"}, {"ok", true}, {"changed", true}},
                                        {{"product_id", "p1"}, {"ok", 1}, {"error", "not_found"}, {"message", "gone"}},
                                        "junk"}},
                           {"applied", 1},
                           {"failed", 1.0},
                           {"unchanged", nullptr}}));
  BulkPriceEditMap edits;
  for (int i = 0; i < 650; ++i) {
    BulkPriceEdit edit;
    // The empty edit is staged between p2 and p3, well inside the first 500, so counting it
    // towards the cap would show in the last row sent.
    if (i == 3) {
      edits.set(QStringLiteral("empty"), BulkPriceEdit{});  // skipped, not counted
    }
    edit.unitPriceMinor = 1000 + i;
    edits.set(QStringLiteral("p%1").arg(i), edit);
  }
  const BulkPriceSaveResult saved =
      run(client->saveEdits(edits, QStringLiteral("hash"), QStringLiteral("u_mgr"))).value();
  const Json body = server.requests().last().bodyJson();
  ASSERT_EQ(body["rows"].size(), 500u);
  EXPECT_EQ(body["rows"][0], (Json{{"product_id", "p0"}, {"unit_price_minor", 1000}}));
  // With the empty edit left out, row 499 is p499. Had it taken up a row, p498 would stand here.
  EXPECT_EQ(body["rows"][499]["product_id"], "p499");
  // Collects the keys as they come in the body. Sorted by name, "rows" would be last, so this also
  // pins the order of writing.
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"rows", "manager_pin_hash", "manager_user_id"}));
  EXPECT_EQ(body["manager_pin_hash"], "hash");
  ASSERT_EQ(saved.outcomes.size(), 2);
  EXPECT_TRUE(saved.outcomes[0].ok);
  EXPECT_FALSE(saved.outcomes[1].ok) << "only JSON true is ok";
  EXPECT_EQ(saved.outcomes[1].error, QStringLiteral("not_found"));
  EXPECT_EQ(saved.applied, 1);
  // The server's 1.0 is read as the whole number 1.
  EXPECT_EQ(saved.failed, 1);
  EXPECT_EQ(saved.rowsWritten, 0);

  // The count is taken first because the save above already made a request. An edit map with
  // nothing but empty edits succeeds with a default result.
  const int before = server.requestCount();
  BulkPriceEditMap onlyEmpty;
  onlyEmpty.set(QStringLiteral("p1"), BulkPriceEdit{});
  EXPECT_EQ(run(client->saveEdits(onlyEmpty, QStringLiteral("hash"), QStringLiteral("u"))).value(), BulkPriceSaveResult{});
  EXPECT_EQ(server.requestCount(), before) << "nothing to send, no request";
}

// The map keeps the order edits were staged in (the order they go out), and finds each product's edit after
// edits before it were staged again, removed one by one or dropped in a pass.
TEST(BulkPriceEditMapTest, FindsEachEditInStagingOrderThroughRemovals) {
  const auto priced = [](qint64 minor) {
    BulkPriceEdit edit;
    edit.unitPriceMinor = minor;
    return edit;
  };
  const auto order = [](const BulkPriceEditMap &map) {
    QStringList ids;
    for (const auto &entry : map.entries()) ids << entry.first;
    return ids.join(QLatin1Char(','));
  };
  BulkPriceEditMap map;
  for (int i = 0; i < 6; ++i) map.set(QStringLiteral("p%1").arg(i), priced(100 + i));
  // Setting an id already in the map replaces its edit, so the price becomes 900 without a second
  // entry.
  map.set(QStringLiteral("p2"), priced(900));
  EXPECT_EQ(order(map), QStringLiteral("p0,p1,p2,p3,p4,p5")) << "staged again keeps its place";
  ASSERT_NE(map.find(QStringLiteral("p2")), nullptr);
  EXPECT_EQ(map.find(QStringLiteral("p2"))->unitPriceMinor, 900);

  map.remove(QStringLiteral("p1"));
  map.remove(QStringLiteral("absent"));
  // The predicate picks by content, not by id: price 103 belongs to p3, staged as 100 + 3. The
  // removal of "absent" before it must change nothing.
  map.removeWhere([](const QString &, const BulkPriceEdit &edit) { return edit.unitPriceMinor == 103; });
  EXPECT_EQ(order(map), QStringLiteral("p0,p2,p4,p5"));
  EXPECT_FALSE(map.contains(QStringLiteral("p1")));
  EXPECT_FALSE(map.contains(QStringLiteral("p3")));
  // Looks up every survivor, since the removals shift places: p4 was fifth and is now third, and a
  // stale position would return a neighbour's price.
  const std::pair<const char *, qint64> kept[] = {{"p0", 100}, {"p2", 900}, {"p4", 104}, {"p5", 105}};
  for (const auto &[id, minor] : kept) {
    const BulkPriceEdit *found = map.find(QString::fromLatin1(id));
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(found->unitPriceMinor, minor) << id;
  }
  map.set(QStringLiteral("p1"), priced(7));
  EXPECT_EQ(order(map), QStringLiteral("p0,p2,p4,p5,p1")) << "staged after a removal goes last";
  EXPECT_EQ(map.find(QStringLiteral("p1"))->unitPriceMinor, 7);
  // An entry from before the latest addition must still be found with its own price.
  EXPECT_EQ(map.find(QStringLiteral("p5"))->unitPriceMinor, 105);
}

TEST_F(BulkPricesClientTest, TheWireFormOfAnEdit) {
  struct Case {
    const char *name;
    BulkPriceEdit edit;
    Json wire;
  };
  BulkPriceEdit clearBrand;
  // Both the clear flag and a brand text are set; the flag wins and the wire carries null, not
  // "Acme".
  clearBrand.clearBrand = true;
  clearBrand.brand = QStringLiteral("Acme");
  BulkPriceEdit statusOnly;
  statusOnly.status = QStringLiteral("archived");
  BulkPriceEdit everything;
  everything.unitPriceMinor = 500;
  everything.compareAtPriceMinor = 600;
  everything.category = QStringLiteral("Pain relief");
  // Clearing the warranty writes an explicit null, and listed = false is written too. A field that
  // was never set, such as the brand here, is left out.
  everything.clearWarranty = true;
  everything.listed = false;
  const QList<Case> cases = {
      {"a cleared brand", clearBrand, Json{{"product_id", "p1"}, {"brand", nullptr}}},
      {"status alone", statusOnly, Json{{"product_id", "p1"}, {"status", "archived"}}},
      {"in key order", everything,
       Json{{"product_id", "p1"}, {"unit_price_minor", 500}, {"compare_at_price_minor", 600},
            {"category", "Pain relief"}, {"warranty_days", nullptr}, {"listed", false}}},
  };
  // Comparing the dumped text makes the order of the keys count as well as their values.
  for (const Case &c : cases) EXPECT_EQ(c.edit.toWire(QStringLiteral("p1")).dump(), c.wire.dump()) << c.name;
}

TEST_F(BulkPricesClientTest, FailuresMapToTheBulkPriceFamily) {
  Json refusal = {{"ok", false},
                  {"error", {{"code", "manager_pin_required"}, {"message", "PIN needed"}}},
                  {"details", {{"pin_reason", "price change over 20%"}}}};
  // Each enqueued answer serves one request, so the failures in this test are lined up one call at
  // a time.
  server.enqueue("PATCH", "/api/products/bulk-prices", LoopbackHttpResponse::json(403, refusal));
  BulkPriceEditMap edits;
  BulkPriceEdit edit;
  edit.listed = true;
  edits.set(QStringLiteral("p1"), edit);
  const BulkPriceError pin = run(client->saveEdits(edits, QString(), QString())).error();
  EXPECT_TRUE(pin.needsManagerPin());
  EXPECT_EQ(pin.typeName(), QStringLiteral("BulkPriceValidationError"));
  // The details stand beside "error" in the answer, not inside it, and must survive into the error
  // object.
  EXPECT_EQ(readString(pin.details().value(), "pin_reason"), QStringLiteral("price change over 20%"));
  // The validation kind alone does not ask for a PIN.
  EXPECT_FALSE(BulkPriceError(BulkPriceErrorKind::validation, QString(), QStringLiteral("x")).needsManagerPin());

  // The bodies of the 401 and the 500 are plain text, so the class has to come from the status.
  server.enqueue("GET", "/api/products/bulk-prices", LoopbackHttpResponse::text(401, "no"));
  EXPECT_EQ(run(client->fetchPage(QString())).error().typeName(), QStringLiteral("BulkPriceUnauthorizedError"));
  server.enqueue("GET", "/api/products/bulk-prices", LoopbackHttpResponse::text(500, "boom"));
  EXPECT_EQ(run(client->fetchPage(QString())).error().typeName(), QStringLiteral("BulkPriceServerError"));

  // This origin refuses connections, so there is no status to go by and the failure is a network
  // error.
  BulkPricesClient unreachable(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  EXPECT_EQ(run(unreachable.fetchPage(QString())).error().typeName(), QStringLiteral("BulkPriceNetworkError"));
  EXPECT_EQ(BulkPriceError::missingWorkspace().message(), QStringLiteral("No active workspace"));
}

}  // namespace bulk_prices_client_test
}  // namespace tavro
