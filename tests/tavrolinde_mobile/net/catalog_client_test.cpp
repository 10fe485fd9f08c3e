// The medicine catalogue client against two loopback servers: the workspace's API origin and the catalog
// origin, whose health check carries no token.
#include "tavrolinde_mobile/src/net/catalog_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {

// GoogleTest finds this by argument-dependent lookup, so it stands in tavro beside the error and
// not in the test's own namespace. Without it a failed comparison would not show type, message and
// status in readable form.
inline void PrintTo(const CatalogError &error, std::ostream *out) {
  *out << error.typeName().toStdString() << "(\"" << error.message().toStdString() << "\", status " << error.status()
       << ")";
}

namespace catalog_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using test::LoopbackHttpServer;
using test::processEventsUntil;

// Holds two clients on the same catalog origin, one with a workspace API client and one without.
// Both take the fixture's timers and clock, so a test decides when a time-out falls and what "now"
// is.
class CatalogClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the token storage and makeClient() used below
    // belong to it.
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    // The trailing slash is on purpose: the health path and the image links must still come out
    // with a single slash after the origin.
    client = std::make_shared<CatalogClient>(catalogServer.origin() + QStringLiteral("/"), makeClient(), timers, clock);
    // The null API client stands for a user without a workspace. Calls that need one must answer
    // with an error and not touch the pointer.
    signedOut = std::make_shared<CatalogClient>(catalogServer.origin(), nullptr, timers, clock);
  }

  // Builds a product with enough fields to be kept by the dump reader. The extra fields are
  // applied last.
  static Json product(const char *id, Json extra = Json::object()) {
    Json item = {{"id", id},
                 {"brand_name", std::string("Brand ") + id},
                 {"manufacturer_id", "mfr_1"},
                 {"base_uom", "tablet"},
                 {"updated_at", "2025-01-02T03:04:05.000Z"}};
    // Assigning by key lets an extra replace a base value as well as add one, so a test can pass
    // an unreadable updated_at over the good one.
    for (auto it = extra.begin(); it != extra.end(); ++it) item[it.key()] = it.value();
    return item;
  }

  // Declared before the clients, so it is destroyed after them.
  LoopbackHttpServer catalogServer;
  std::shared_ptr<CatalogClient> client;
  std::shared_ptr<CatalogClient> signedOut;
};

TEST_F(CatalogClientTest, HealthAsksTheCatalogOriginWithoutAToken) {
  // An empty error means that the check must succeed.
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    std::optional<CatalogError> error;
  };
  // An unreadable answer is reported with status 500 even though HTTP said 200, while an "ok":
  // false answer keeps its 200 and an error status stays as it is. A missing total makes the
  // payload malformed, and db_ready does not stand in for it.
  const QList<Case> cases = {
      {"version and total", okData(Json{{"latest_version", 42}, {"total_products", 1000}}), std::nullopt},
      {"no total, whatever db_ready says", okData(Json{{"latest_version", 42}, {"db_ready", true}}),
       CatalogError::server(QStringLiteral("health payload malformed"), 500)},
      {"not JSON", LoopbackHttpResponse::text(200, "up"), CatalogError::server(QStringLiteral("non-JSON response"), 500)},
      {"ok false", LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", "maintenance"}}),
       CatalogError::server(QStringLiteral("maintenance"), 200)},
      {"an error status", LoopbackHttpResponse::text(503, "down"), CatalogError::server(QStringLiteral("HTTP 503"), 503)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    catalogServer.enqueue("GET", "/api/health", c.response);
    const CatalogResult<CatalogHealth> health = run(client->health());
    if (c.error) {
      ASSERT_TRUE(health.isErr());
      EXPECT_EQ(health.error(), *c.error);
    } else {
      ASSERT_TRUE(health.isOk());
      EXPECT_EQ(health.value().latestVersion, 42);
    }
  }
  // One request per case: even the 503 is not tried again.
  EXPECT_EQ(catalogServer.requestCount(), int(cases.size()));
  EXPECT_FALSE(catalogServer.request(0).headers.contains("Authorization"));
  EXPECT_EQ(catalogServer.request(0).header("Accept"), QByteArray("application/json"));
  EXPECT_EQ(catalogServer.request(0).path, QStringLiteral("/api/health")) << "one slash after a trailing-slash origin";
  // The workspace's own server has seen nothing, so the health check does not depend on being
  // signed in there.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CatalogClientTest, RefusalsKeepTheirCodeWithAStatusDerivedFromIt) {
  // Here status is what the error must report, which can differ from the HTTP status of the
  // response beside it.
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    int status;
    std::optional<qint64> wait;
    std::optional<qint64> cap;
  };
  // Carries a retry_after_seconds too, although the browse cap case expects no wait from it.
  const Json cap = {{"cap", 2500}, {"scope", "medicine"}, {"scope_label", "Medicines"}, {"retry_after_seconds", 5}};
  const auto refusal = [](int status, const char *code, const Json &details) {
    return LoopbackHttpResponse::json(
        status, Json{{"ok", false}, {"error", {{"code", code}, {"message", "refused"}}}, {"details", details}});
  };
  // The code outranks the HTTP status: the browse cap turns a 403 into 400, and a revoked token
  // turns a 403 into 401. The wait is kept for rate_limited, cut from 12.7 to 12 seconds, and
  // dropped for bad_query, which sends the same detail. The cap case keeps its 2500 but not its 5
  // seconds.
  const QList<Case> cases = {
      {"daily browse cap", refusal(403, "catalog_daily_browse_limit", cap), 400, std::nullopt, 2500},
      {"rate limited", refusal(429, "rate_limited", Json{{"retry_after_seconds", 12.7}}), 429, 12, std::nullopt},
      {"another code keeps no wait", refusal(400, "bad_query", Json{{"retry_after_seconds", 12.7}}), 400, std::nullopt,
       std::nullopt},
      {"not found", refusal(404, "not_found", Json::object()), 404, std::nullopt, std::nullopt},
      {"revoked token", refusal(403, "token_revoked", Json::object()), 401, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("GET", "/api/catalog/search", c.response);
    // The server's count runs on through the whole loop, so each case measures from its own
    // starting point.
    const int before = server.requestCount();
    const CatalogResult<QList<CatalogSearchItem>> result = run(client->search(QStringLiteral("napa")));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(server.requestCount(), before + 1) << "a single attempt";
    EXPECT_EQ(result.error().status(), c.status);
    EXPECT_EQ(result.error().retryAfterSeconds, c.wait);
    EXPECT_EQ(result.error().cap, c.cap);
  }
  // Repeats the cap refusal to check the code and the two scope fields, which the table does not
  // cover.
  server.enqueue("GET", "/api/catalog/search", refusal(403, "catalog_daily_browse_limit", cap));
  const CatalogError capped = run(client->search(QStringLiteral("napa"))).error();
  EXPECT_EQ(capped.code(), QStringLiteral("catalog_daily_browse_limit"));
  EXPECT_EQ(capped.scope, QStringLiteral("medicine"));
  EXPECT_EQ(capped.scopeLabel, QStringLiteral("Medicines"));

  server.enqueue("GET", "/api/catalog/search", LoopbackHttpResponse::stalled());
  const int sentBefore = server.requestCount();
  Running<CatalogResult<QList<CatalogSearchItem>>> slow = startTask(client->search(QStringLiteral("napa")));
  ASSERT_TRUE(server.waitForRequests(sentBefore + 1));
  // The time-out must be armed before the clock moves. Advancing earlier would let the nine
  // seconds pass before the deadline was set, and the search would then hang until the wait below
  // gave up.
  ASSERT_TRUE(processEventsUntil([&] { return timers.nextDueMicros().has_value(); }));
  timers.advance(std::chrono::seconds(9));
  ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error(), CatalogError::network(QStringLiteral("catalog request timed out")));
}

TEST_F(CatalogClientTest, SearchTrimsBuildsImageLinksAndNeedsAWorkspace) {
  const int before = server.requestCount();
  // A blank query gives an empty list without a request. The signed-out client gives the same, so
  // the blank check comes before the workspace check, and the 401 below needs a real query.
  EXPECT_TRUE(run(client->search(QStringLiteral("   "))).value().isEmpty());
  EXPECT_TRUE(run(signedOut->search(QStringLiteral("   "))).value().isEmpty());
  EXPECT_EQ(server.requestCount(), before);
  EXPECT_EQ(run(signedOut->search(QStringLiteral("napa"))).error(),
            CatalogError::server(QStringLiteral("catalog search requires a signed-in workspace"), 401));

  // The second item has no brand name and is left out, so three items give two hits. The third has
  // an empty image key, which counts as no image and must not turn into a link.
  server.route("GET", "/api/catalog/search",
               okData(Json{{"items",
                            {{{"id", "c1"}, {"brand_name", "Napa"}, {"image_r2_key", "img/c1.webp"}, {"mrp_minor", 250.9}},
                             {{"id", "c2"}},
                             {{"id", "c3"}, {"brand_name", "Ace"}, {"image_r2_key", ""}}}}}));
  const QList<CatalogSearchItem> hits = run(client->search(QStringLiteral("  napa "))).value();
  ASSERT_EQ(hits.size(), 2);
  // The search is answered by the workspace's server, but the link points at the catalog origin.
  // The slash inside the key is kept as a path separator, not encoded.
  EXPECT_EQ(hits[0].imageUrl, catalogServer.origin() + QStringLiteral("/api/catalog/image/img/c1.webp"));
  EXPECT_EQ(hits[0].mrpMinor, 250);
  EXPECT_FALSE(hits[1].imageUrl);
  const LoopbackHttpRequest &sent = server.requests().last();
  // The query arrives trimmed. The type "brand" and the limit of 12 come from the client, as the
  // caller gave neither.
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q")), QStringLiteral("napa"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("type")), QStringLiteral("brand"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("12"));
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer bearer-1"));

  // Items that are not a list are an error, so a broken answer cannot pass for a search without
  // hits.
  server.route("GET", "/api/catalog/search", okData(Json{{"items", "none"}}));
  EXPECT_EQ(run(client->search(QStringLiteral("napa"))).error().message(), QStringLiteral("search items not a list"));
}

TEST_F(CatalogClientTest, ADumpPageKeepsReadableProductsAndEndsWithoutHasMore) {
  // Two products are kept out of four entries. The third lacks a manufacturer and the fourth is no
  // object. The third's bad date is not what drops it, since the first has an unreadable date as
  // well and stays.
  server.route("GET", "/api/catalog/full", [](const LoopbackHttpRequest &) {
    return okData(Json{{"items",
                        {product("c1", {{"updated_at", "yesterday"}, {"generic_name", "  "}, {"strength", " 500 mg "}}),
                         product("c2", {{"status", ""}, {"mrp_minor", 120.7}}),
                         Json{{"id", "c3"}, {"brand_name", "No maker"}, {"base_uom", "tablet"}, {"updated_at", "x"}},
                         "junk"}},
                       {"next_cursor", "cur-2"}});
  });
  const CatalogPage page = run(client->fetchFull(QStringLiteral("cur-1"))).value();
  ASSERT_EQ(page.products.size(), 2);
  // The exact comparison works because the client reads the fixture's clock and not the system's.
  EXPECT_EQ(page.products[0].updatedAt, clock.nowUtc().toLocalTime()) << "an unreadable date is now";
  // A generic name of blanks counts as absent, while the strength below is trimmed and kept. An
  // empty status falls back to "active", and a price of 120.7 is cut to 120.
  EXPECT_FALSE(page.products[0].genericName);
  EXPECT_EQ(page.products[0].strength, QStringLiteral("500 mg"));
  EXPECT_EQ(page.products[1].status, QStringLiteral("active"));
  EXPECT_EQ(page.products[1].mrpMinor, 120);
  EXPECT_EQ(page.nextCursor, QStringLiteral("cur-2"));
  EXPECT_FALSE(page.hasMore) << "no has_more ends the dump even with a cursor";
  const LoopbackHttpRequest &sent = server.requests().last();
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("cur-1"));

  // A page whose items are not a list fails as a whole with status 500, instead of reading as an
  // empty page that would end the dump early.
  server.route("GET", "/api/catalog/full", okData(Json{{"items", Json::object()}}));
  EXPECT_EQ(run(client->fetchFull()).error(), CatalogError::server(QStringLiteral("items not a list"), 500));
  EXPECT_EQ(run(signedOut->fetchFull()).error(),
            CatalogError::server(QStringLiteral("catalog dump requires a signed-in workspace"), 401));
}

TEST_F(CatalogClientTest, ManufacturersAreWalkedToTheEndWithinFiftyOnePages) {
  // The first page, asked for without a cursor, has one usable manufacturer: m2 has an empty name
  // and m3 has none. The second page repeats m1 under a new name and claims more without giving a
  // cursor.
  server.route("GET", "/api/catalog/manufacturers", [](const LoopbackHttpRequest &request) {
    if (!request.query.hasQueryItem(QStringLiteral("cursor"))) {
      return okData(Json{{"items", {{{"id", "m1"}, {"name", "Square"}}, {{"id", "m2"}, {"name", ""}}, {{"id", "m3"}}}},
                         {"has_more", true},
                         {"next_cursor", "p2"}});
    }
    return okData(Json{{"items", {{{"id", "m1"}, {"name", "Square Pharma"}}, {{"id", "m4"}, {"name", "Beximco"}}}},
                       {"has_more", true}});
  });
  const QHash<QString, QString> names = run(client->fetchManufacturers()).value();
  // The later page wins for a repeated id, so m1 ends as "Square Pharma".
  EXPECT_EQ(names, (QHash<QString, QString>{{QStringLiteral("m1"), QStringLiteral("Square Pharma")},
                                            {QStringLiteral("m4"), QStringLiteral("Beximco")}}));
  EXPECT_EQ(server.requestsTo("GET", "/api/catalog/manufacturers").size(), 2) << "more without a cursor ends";

  int pages = 0;
  // Each answer promises more and gives a new cursor, so neither a missing nor a repeated cursor
  // can stop the walk. What remains is the page limit.
  server.route("GET", "/api/catalog/manufacturers", [&pages](const LoopbackHttpRequest &) {
    ++pages;
    return okData(Json{{"items", Json::array()}, {"has_more", true}, {"next_cursor", "p" + std::to_string(pages)}});
  });
  // Running over the limit is an error; the caller does not get a partial map that looks complete.
  EXPECT_EQ(run(client->fetchManufacturers()).error(),
            CatalogError::server(QStringLiteral("manufacturers paginated > 50 pages"), 500));
  EXPECT_EQ(pages, 51);
}

TEST_F(CatalogClientTest, ADetailNeedsItsIdAndBrand) {
  // The route holds the encoded id, so the test also fails if the slash in "c/1" is sent as it is.
  // A pack size of 10.0 reads as the whole number 10, and an empty image link counts as none.
  server.route("GET", "/api/catalog/product/c%2F1",
               okData(Json{{"id", "c/1"}, {"brand_name", "Napa"}, {"pack_size", 10.0}, {"image_url", ""}}));
  const CatalogProductDetail detail = run(client->fetchProduct(QStringLiteral("c/1"))).value();
  EXPECT_EQ(detail.packSize, 10);
  EXPECT_FALSE(detail.imageUrl);
  EXPECT_FALSE(detail.rxRequired);
  // HTTP says 200, but without a brand name the detail is malformed and reported with status 500.
  server.route("GET", "/api/catalog/product/c2", okData(Json{{"id", "c2"}}));
  EXPECT_EQ(run(client->fetchProduct(QStringLiteral("c2"))).error(),
            CatalogError::server(QStringLiteral("product detail malformed"), 500));
}

}  // namespace catalog_client_test
}  // namespace tavro
