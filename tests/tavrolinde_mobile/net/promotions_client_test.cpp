// The promotions clients against a loopback server: the counter's quiet read, and the back office's list,
// changes and look-ups with the failures they raise.
#include "tavrolinde_mobile/src/net/promotions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// The collection path. GET lists and POST creates on it, while a single promotion is addressed by
// its id as one more segment.
const QString kList = QStringLiteral("/api/promotions");

class PromotionsClientTest : public ApiClientFixture {
 protected:
  // The base fixture is set up first, then the tokens are stored. The change test later expects
  // the stored text back as "Bearer token" in the Authorization header.
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
  }

  // The message a call raised, or "<none>" when it succeeded.
  template <class T>
  static QString raisedBy(QCoro::Task<T> task) {
    try {
      awaitTask(std::move(task));
    } catch (const PromotionsApiException &failure) {
      return failure.message();
    }
    return QStringLiteral("<none>");
  }
};

TEST_F(PromotionsClientTest, TheCountersReadFailsQuietlyAndReadsRulesLeniently) {
  // Three resets are queued so that a read which tries again after a dropped connection still
  // meets nothing but failures.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"),
                 {LoopbackHttpResponse::connectionReset(), LoopbackHttpResponse::connectionReset(),
                  LoopbackHttpResponse::connectionReset()});
  PromotionsClient client(makeClient());
  EXPECT_EQ(run(client.fetchActive()), std::nullopt) << "a failed read is no list, not an empty one";

  // Each field here probes a fallback: "brand" is no known scope and becomes all, "Fixed" with a
  // capital is not matched and becomes percent, 12.9 loses its fraction to give 12, and the absent
  // starts_at reads as 0.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"), okData(Json::parse(R"({"promotions": [
    {"id": "p1", "scope_type": "brand", "discount_type": "Fixed", "discount_value": 12.9, "ends_at": 99}]})")));
  // A failed read turns into an empty list here, so the size check below stops the test before
  // rules[0] is touched.
  const QList<PromotionRule> rules = run(client.fetchActive()).value_or(QList<PromotionRule>{});
  ASSERT_EQ(rules.size(), 1);
  EXPECT_EQ(rules[0].scopeType, PromoScopeType::all);
  EXPECT_EQ(rules[0].discountType, PromoDiscountType::percent);
  EXPECT_EQ(rules[0].discountValue, 12);
  EXPECT_EQ(rules[0].startsAt, 0);
  EXPECT_EQ(rules[0].endsAt, 99);
}

TEST_F(PromotionsClientTest, TheListSendsTheFilterOnlyWhenThereIsOneAndKeepsWireTexts) {
  // Three members arrive and two are kept. The empty object is still a promotion, filled with
  // defaults, while the bare string is skipped. scope_type "category" stays as text here, unlike
  // the counter's rules, which turn it into an enum.
  server.route(QStringLiteral("GET"), kList, okData(Json::parse(R"({"promotions": [
    {"id": "p1", "name": "Eid", "scope_type": "category", "scope_value": "Analgesic", "scope_display_name": "Pain",
     "discount_type": "fixed", "discount_value": 500.7, "starts_at": 1700000000000, "branch_id": "b1",
     "status": "paused", "priority": 2},
    {}, "not a promotion"]})")));
  PromotionsManagementClient client(makeClient());
  const QList<PromotionAdmin> all = awaitTask(client.list(std::nullopt));
  // A null string inside a filled optional must count as no filter, the same as nullopt; otherwise
  // an empty status would be sent.
  awaitTask(client.list(QString()));
  awaitTask(client.list(QStringLiteral("paused")));
  ASSERT_EQ(all.size(), 2);
  // The whole struct is compared, so every member takes part: 500.7 is cut to 500, the start in
  // the trillions needs a 64-bit integer, and the 0 after it is the absent ends_at.
  EXPECT_EQ(all[0], (PromotionAdmin{"p1", "Eid", "category", QStringLiteral("Analgesic"), QStringLiteral("Pain"), "fixed",
                                    500, 1700000000000, 0, QStringLiteral("b1"), "paused", 2}));
  EXPECT_EQ(all[1], PromotionAdmin{}) << "absent keys take the defaults all, percent and active";
  const QList<LoopbackHttpRequest> sent = server.requestsTo(QStringLiteral("GET"), kList);
  // Raw queries are compared as bytes, so the order counts too: status goes before the fixed limit
  // of 200.
  EXPECT_EQ(sent[0].rawQuery, QByteArray("limit=200"));
  EXPECT_EQ(sent[1].rawQuery, QByteArray("limit=200"));
  EXPECT_EQ(sent[2].rawQuery, QByteArray("status=paused&limit=200"));
}

TEST_F(PromotionsClientTest, ListAndCreateRaiseTheApiClientsMessage) {
  server.route(QStringLiteral("GET"), kList, errorCode(403, "forbidden", "Managers only"));
  server.route(QStringLiteral("POST"), kList, errorCode(400, "invalid_scope", "Pick a product"));
  PromotionsManagementClient client(makeClient());
  // The raised text is the message of the error body, not its code "forbidden" or the status 403.
  EXPECT_EQ(raisedBy(client.list(std::nullopt)), QStringLiteral("Managers only"));
  const Json body = Json::parse(R"({"name": "Eid", "scope_type": "all", "status": "active"})");
  EXPECT_EQ(raisedBy(client.create(body)), QStringLiteral("Pick a product"));
  // The given JSON goes out unchanged and compact. This is a byte comparison, so an added space or
  // a moved key would fail it.
  EXPECT_EQ(server.requestsTo(QStringLiteral("POST"), kList)[0].body, QByteArray(R"({"name":"Eid","scope_type":"all","status":"active"})"));

  // Routing the path again replaces the 403. The priority is text where a number is read, and that
  // type error must come out as a PromotionsApiException, since raisedBy catches nothing else.
  server.route(QStringLiteral("GET"), kList, okData(Json::parse(R"({"promotions": [{"id": "p1", "priority": "high"}]})")));
  EXPECT_TRUE(raisedBy(client.list(std::nullopt)).startsWith(QStringLiteral("Unexpected answer: ")))
      << "a wrongly typed key is raised, not thrown past the screen's handler";
}

TEST_F(PromotionsClientTest, AChangeSucceedsOnlyOnASuccessStatusWithoutARefusal) {
  struct Case {
    LoopbackHttpResponse reply;
    const char *raised;
  };
  // The text is picked in steps. An error object gives its message, else its code, else "failed";
  // an error that is a plain string is used as it is; a top-level message comes next; with none of
  // these the method and HTTP status are named. A 200 with ok false is still a refusal, whereas a
  // 200 without an ok key and an empty 204 are successes.
  const Case cases[] = {
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "not_found"}})"), "not_found"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"message": "Ended already", "code": "ended"}})"),
       "Ended already"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {}})"), "failed"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": "paused"})"), "paused"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "message": "No"})"), "No"},
      {LoopbackHttpResponse::json(200, R"({"id": "p1"})"), "<none>"},
      {LoopbackHttpResponse::empty(204), "<none>"},
      {LoopbackHttpResponse::text(500, "Internal Server Error"), "PATCH failed: HTTP 500"},
      {LoopbackHttpResponse::json(500, R"({})"), "PATCH failed: HTTP 500"},
      {LoopbackHttpResponse::json(404, R"({"message": "gone"})"), "gone"},
      {LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "conflict"}})"), "conflict"},
  };
  PromotionsManagementClient client(makeClient());
  for (const Case &c : cases) {
    // One reply is queued for one call, so each case is matched with its own answer as long as a
    // change is sent once.
    server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"), c.reply);
    EXPECT_EQ(raisedBy(client.update(QStringLiteral("p1"), Json{{"status", "paused"}})), QString::fromLatin1(c.raised))
        << c.reply.status << " " << c.reply.body.toStdString();
  }
  const LoopbackHttpRequest &patch = server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"))[0];
  EXPECT_EQ(patch.body, QByteArray(R"({"status":"paused"})"));
  EXPECT_EQ(patch.header("Authorization"), QByteArray("Bearer token"));

  server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/promotions/p1"),
                 {LoopbackHttpResponse::json(200, R"({"ok": true})"), LoopbackHttpResponse::text(502, "Bad Gateway")});
  EXPECT_EQ(raisedBy(client.end(QStringLiteral("p1"))), QStringLiteral("<none>"));
  EXPECT_EQ(raisedBy(client.end(QStringLiteral("p1"))), QStringLiteral("DELETE failed: HTTP 502"));
  const QList<LoopbackHttpRequest> deletes = server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/api/promotions/p1"));
  EXPECT_EQ(deletes.size(), 2) << "sent once each, never retried";
  EXPECT_TRUE(deletes[0].body.isEmpty());

  // Only the start of the text is checked, because what follows describes the transport failure
  // and carries no HTTP status.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"), LoopbackHttpResponse::connectionReset());
  EXPECT_TRUE(raisedBy(client.update(QStringLiteral("p1"), Json::object())).startsWith(QStringLiteral("PATCH failed: ")));
}

TEST_F(PromotionsClientTest, AnIdIsOneEncodedSegmentAndOneThatCannotBeIsRefusedUnsent) {
  // The slash becomes %2F and the question mark %3F. Left raw, "a/b?c" would reach the path a/b
  // with a query c, which is a different resource.
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/a%2Fb%3Fc"), okData(Json::object()));
  PromotionsManagementClient client(makeClient());
  EXPECT_EQ(raisedBy(client.update(QStringLiteral("a/b?c"), Json::object())), QStringLiteral("<none>"));
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/a%2Fb%3Fc")), 1);
  // The count is taken after the one valid change, so the comparison at the end covers just the
  // three refused ids.
  const int before = server.requestCount();
  EXPECT_EQ(raisedBy(client.update(QString(), Json::object())), QStringLiteral("The promotion id is empty"));
  // Dot segments are resolved away when a URL is normalised, so ".." would climb to the parent
  // path and "." would address the collection. Encoding cannot help, as dots are unreserved
  // characters, so the id is refused instead.
  EXPECT_EQ(raisedBy(client.end(QStringLiteral(".."))), QStringLiteral("The promotion id cannot be a path segment"));
  EXPECT_EQ(raisedBy(client.end(QStringLiteral("."))), QStringLiteral("The promotion id cannot be a path segment"));
  EXPECT_EQ(server.requestCount(), before);
}

TEST_F(PromotionsClientTest, ProductSearchAndFacetsFailQuietlyAndKeepOnlyUsableEntries) {
  // Two of six entries survive. prd_1 has a null name and takes its brand name. prd_2 has an empty
  // name, which is not replaced by "Ace", so it is dropped. The entries without an id, with an
  // empty id and of the wrong type go as well.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), okData(Json::parse(R"({"items": [
    {"id": "prd_1", "name": null, "brand_name": "Napa"}, {"id": "prd_2", "name": "", "brand_name": "Ace"},
    {"id": "prd_3", "name": "Seclo 20"}, {"name": "No id"}, {"id": "", "name": "Empty id"}, "prd_4"]})")));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), errorCode(500, "boom"));
  PromotionsManagementClient client(makeClient());
  // A blank search is answered with an empty list before a request is made, so the queued replies
  // stay in place for the next calls.
  EXPECT_TRUE(awaitTask(client.searchProducts(QStringLiteral("   "))).isEmpty());
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(awaitTask(client.searchProducts(QStringLiteral(" napa "))),
            (QList<PromotionProductHit>{{"prd_1", "Napa"}, {"prd_3", "Seclo 20"}}));
  // The term is trimmed before it is sent: " napa " goes out as q=napa.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("q=napa&limit=20"));
  EXPECT_TRUE(run(client.searchProducts(QStringLiteral("napa"))).isEmpty());

  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products/facets"), okData(Json::parse(R"({
    "brands": ["Analgesic", " Square "], "therapeutic_classes": ["  Analgesic ", "", "  ", 5, "Antacid"]})")));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products/facets"), errorCode(403, "forbidden"));
  // Therapeutic classes come before brands, whatever their order in the answer. Texts are trimmed,
  // and blank ones and the number 5 are dropped. "Analgesic" stays twice because it is in both
  // lists and duplicates are not merged.
  EXPECT_EQ(awaitTask(client.categoryFacets()), (QStringList{"Analgesic", "Antacid", "Analgesic", "Square"}));
  EXPECT_TRUE(awaitTask(client.categoryFacets()).isEmpty());
}

TEST_F(PromotionsClientTest, TheListProviderReloadsOnABumpAndFailsWithTheRaisedError) {
  // One answer is queued for each load: the first listen, the first bump and the second bump.
  server.enqueue(QStringLiteral("GET"), kList,
                 {okData(Json::parse(R"({"promotions": [{"id": "p1"}]})")),
                  okData(Json::parse(R"({"promotions": [{"id": "p1"}, {"id": "p2"}]})")),
                  errorCode(403, "forbidden", "Managers only")});
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  std::vector<int> sizes;
  const auto subscription = container.listen(promotionsListProvider(QStringLiteral("active")),
                                             [&](const auto &, const AsyncValue<QList<PromotionAdmin>> &next) {
                                               // A reload can carry the earlier value while it is
                                               // still loading. Such states are left out, so sizes
                                               // grows by one for each finished load and the waits
                                               // below can count on it.
                                               if (next.hasValue() && !next.isLoading()) sizes.push_back(int(next.value().size()));
                                             });
  ASSERT_TRUE(processEventsUntil([&] { return sizes.size() == 1; }));
  // The refresh counter's value has no meaning of its own; a changed number is what makes the list
  // load again, and it keeps the same "active" filter.
  container.update(promotionsRefreshProvider, [](int n) { return n + 1; });
  ASSERT_TRUE(processEventsUntil([&] { return sizes.size() == 2; }));
  EXPECT_EQ(sizes, (std::vector<int>{1, 2}));
  EXPECT_EQ(server.request(1).query.queryItemValue(QStringLiteral("status")), QStringLiteral("active"));

  container.update(promotionsRefreshProvider, [](int n) { return n + 1; });
  // The failed load adds nothing to sizes, so the wait looks at the provider's error state. The
  // future is read after that and must rethrow the typed exception.
  ASSERT_TRUE(processEventsUntil([&] { return container.read(promotionsListProvider(QStringLiteral("active"))).hasError(); }));
  EXPECT_THROW(awaitTask(container.future(promotionsListProvider(QStringLiteral("active")))), PromotionsApiException);

  // Without an API client the list and the facets complete empty instead of failing, and the
  // management client itself is null, which callers have to check.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, nullptr)});
  EXPECT_TRUE(awaitTask(signedOut.future(promotionsListProvider(std::nullopt))).isEmpty());
  EXPECT_TRUE(awaitTask(signedOut.future(promotionCategoryFacetsProvider)).isEmpty());
  EXPECT_EQ(signedOut.read(promotionsManagementClientProvider), nullptr);
}

}  // namespace
}  // namespace tavro::test::api_client_support
