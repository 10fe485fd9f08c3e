// The website analytics client against a loopback server: the six report queries, the lenient readers and
// the figures they derive, and the failures it throws.
#include "tavrolinde_mobile/src/net/storefront_analytics_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

namespace tavro::test::api_client_support {
namespace storefront_analytics_client_test {

using Response = LoopbackHttpResponse;

// Runs the website analytics client against a loopback server, checking the query of each report,
// the figures derived from lenient JSON, and the exceptions raised on failure. Answers are written
// as JSON text, parsed here and wrapped as data by the server. A test starts a fetch as a
// coroutine and waits for it through the fixture, which hands back the report itself. A failure
// therefore surfaces as a thrown error, not as a result to inspect. The text must be valid JSON,
// since the parse result is dereferenced unchecked.
Json parsed(const char *text) { return *parseJson(std::string_view(text)); }

class StorefrontAnalyticsTest : public TimedApiClientFixture {
 protected:
  // Each call builds a new client, yet all of them talk to the fixture's one server, so queued
  // answers and recorded requests carry on from one client to the next.
  StorefrontAnalyticsClient client() { return StorefrontAnalyticsClient(makeClient()); }

  // The query items of request `index` in order.
  QList<std::pair<QString, QString>> queryOf(int index) const { return server.request(index).query.queryItems(); }

  // Takes the task by value and moves it on, as a coroutine task has a single owner. An exception
  // thrown inside the fetch leaves through here, which the failure test relies on.
  template <class T>
  T fetched(QCoro::Task<T> task) {
    return awaitTask(std::move(task));
  }
};

using Query = QList<std::pair<QString, QString>>;

TEST_F(StorefrontAnalyticsTest, EachReportAsksForItsRangeInOrder) {
  // An empty object answers each path, so the calls below also show that no report needs a field
  // to be present.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  StorefrontAnalyticsClient analytics = client();
  (void)fetched(analytics.fetchOverview(AnalyticsRange::d7));
  (void)fetched(analytics.fetchOverview(AnalyticsRange::d30, true));
  (void)fetched(analytics.fetchSales(AnalyticsRange::d90));
  (void)fetched(analytics.fetchFunnel(AnalyticsRange::d365));
  (void)fetched(analytics.fetchSearchTerms(AnalyticsRange::d7));
  (void)fetched(analytics.fetchGeoTraffic(AnalyticsRange::d30));
  (void)fetched(analytics.fetchTopProducts(AnalyticsRange::d90, ProductSort::purchases));
  // Row i belongs to the i-th fetch above, so a new call and its row must be added at the same
  // position. "compare" appears just in the second row, where the flag was passed: it is left out
  // when false, not sent as 0.
  const struct {
    const char *path;
    Query query;
  } expected[] = {
      {"/api/analytics/overview", {{"range", "7d"}}},
      {"/api/analytics/overview", {{"range", "30d"}, {"compare", "1"}}},
      {"/api/analytics/sales", {{"range", "90d"}}},
      {"/api/analytics/funnel", {{"range", "365d"}}},
      {"/api/analytics/search-terms", {{"range", "7d"}}},
      {"/api/analytics/traffic", {{"dimension", "geo"}, {"range", "30d"}}},
      {"/api/analytics/top-products", {{"range", "90d"}, {"sort", "purchases"}}},
  };
  // This has to stop the test on a mismatch, because the loop below indexes the recorded requests
  // up to the table's size.
  ASSERT_EQ(server.requestCount(), int(std::size(expected)));
  for (int i = 0; i < int(std::size(expected)); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(server.request(i).path, expected[i].path);
    EXPECT_EQ(queryOf(i), expected[i].query);
  }
}

TEST_F(StorefrontAnalyticsTest, TheOverviewReadsBothPeriodsAndItsAverageOrder) {
  // The odd values are deliberate: "1200" is read as a number, 900.7 is cut to 900, true as a
  // percentage becomes 0, and so does the unreadable text "x" among the previous sessions.
  server.enqueue("GET", "/api/analytics/overview",
                 okData(parsed(R"({"range":"30d","compare_mode":"previous","sessions":"1200","unique_visitors":900.7,
                     "orders":3,"revenue_minor":1000,"conversion_rate_pct":"2.5","returning_rate_pct":true,
                     "previous":{"orders":2,"revenue_minor":5,"sessions":"x"}})")));
  const AnalyticsOverview overview = fetched(client().fetchOverview(AnalyticsRange::d30, true));
  EXPECT_EQ(overview.current.sessions, 1200);
  EXPECT_EQ(overview.current.uniqueVisitors, 900);
  EXPECT_EQ(overview.current.aovMinor(), 333);
  EXPECT_DOUBLE_EQ(overview.current.conversionRatePct, 2.5);
  EXPECT_DOUBLE_EQ(overview.current.returningRatePct, 0);
  ASSERT_TRUE(overview.previous.has_value());
  // The earlier period derives its own average from its own figures: 5 / 2 is 2.5, which rounds to
  // 3. For the current one, 1000 / 3 is 333.33 and gives 333.
  EXPECT_EQ(overview.previous->aovMinor(), 3);
  EXPECT_EQ(overview.previous->sessions, 0);

  // A comparison was asked for, but "previous" is a text and not an object. The report then has no
  // earlier period, and the fetch still succeeds.
  server.enqueue("GET", "/api/analytics/overview", okData(parsed(R"({"revenue_minor":5000,"previous":"none"})")));
  const AnalyticsOverview alone = fetched(client().fetchOverview(AnalyticsRange::d30, true));
  EXPECT_FALSE(alone.previous.has_value());
  EXPECT_EQ(alone.current.aovMinor(), 0) << "no orders, no average";
}

TEST(OverviewMetricsTest, TheAverageOrderRoundsHalfAwayFromZero) {
  struct Case {
    qint64 revenue;
    qint64 orders;
    qint64 expected;
  };
  // Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. The last two rows
  // guard the division: zero or negative orders give 0 instead of a crash or an average with a
  // flipped sign.
  const Case cases[] = {{1000, 3, 333}, {5, 2, 3}, {7, 2, 4}, {1001, 2, 501}, {-5, 2, -3}, {999, 0, 0}, {10, -1, 0}};
  for (const Case &c : cases) {
    OverviewMetrics metrics;
    metrics.revenueMinor = c.revenue;
    metrics.orders = c.orders;
    EXPECT_EQ(metrics.aovMinor(), c.expected) << c.revenue << " / " << c.orders;
  }
}

TEST_F(StorefrontAnalyticsTest, SalesAndFunnelKnowWhenTheyAreEmpty) {
  // Three fetches use these in turn. The first has two days without takings but four orders and
  // must still count as empty, so neither the number of rows nor the orders decide it. The last
  // has a text as its series, which reads as no days at all.
  server.enqueue("GET", "/api/analytics/sales",
                 {okData(parsed(R"({"series":[{"day":"2025-01-01","gross_minor":0},{"gross_minor":"0"}],"orders":"4"})")),
                  okData(parsed(R"({"series":[{"gross_minor":0},{"gross_minor":120}],"total_gross_minor":120})")),
                  okData(parsed(R"({"series":"none"})"))});
  const SalesReport zeros = fetched(client().fetchSales(AnalyticsRange::d7));
  EXPECT_EQ(zeros.series.size(), 2);
  EXPECT_TRUE(zeros.isEmpty());
  EXPECT_EQ(zeros.orders, 4);
  const SalesReport some = fetched(client().fetchSales(AnalyticsRange::d7));
  EXPECT_FALSE(some.isEmpty());
  EXPECT_EQ(some.totalGrossMinor, 120);
  EXPECT_TRUE(fetched(client().fetchSales(AnalyticsRange::d7)).isEmpty());

  // A funnel with steps is empty as long as their values are all zero, and one with no steps gives
  // a maximum of 0, so a caller can ask for it without checking first. In the second answer the
  // text "40" must be compared as a number to beat 7.
  server.enqueue("GET", "/api/analytics/funnel",
                 {okData(parsed(R"({"steps":[{"step":"view","value":0},{"step":"cart","value":0}]})")),
                  okData(parsed(R"({"steps":[{"step":"view","value":"40","rate_of_sessions_pct":"12.5"},
                      {"step":"buy","value":7}],"conversion_rate_pct":1.75})")),
                  okData(Json::object())});
  const FunnelReport flat = fetched(client().fetchFunnel(AnalyticsRange::d30));
  EXPECT_TRUE(flat.isEmpty());
  EXPECT_EQ(flat.maxValue(), 0);
  const FunnelReport funnel = fetched(client().fetchFunnel(AnalyticsRange::d30));
  EXPECT_FALSE(funnel.isEmpty());
  EXPECT_EQ(funnel.maxValue(), 40);
  EXPECT_DOUBLE_EQ(funnel.steps[0].rateOfSessionsPct, 12.5);
  EXPECT_DOUBLE_EQ(funnel.conversionRatePct, 1.75);
  const FunnelReport none = fetched(client().fetchFunnel(AnalyticsRange::d30));
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.maxValue(), 0);
}

TEST_F(StorefrontAnalyticsTest, RowsKeepTheServersOrderAndReadTheirFieldsLeniently) {
  // The trailing "x" is no object and is dropped, leaving three rows. The row without a key is
  // kept, with an empty key.
  server.route("GET", "/api/analytics/traffic",
               okData(parsed(R"({"total_sessions":9,"rows":[{"key":"bd","count":"5","purchases":1},{"count":2},
                   {"key":"Us","views":3.9},"x"]})")));
  server.route("GET", "/api/analytics/search-terms",
               okData(parsed(R"({"rows":[{"term":"napa","searches":12},{"term":7,"searches":"3"}]})")));
  const GeoTrafficReport geo = fetched(client().fetchGeoTraffic(AnalyticsRange::d7));
  ASSERT_EQ(geo.rows.size(), 3);
  // Country keys are brought to upper case on reading, so "bd" and "Us" become BD and US whatever
  // the server sends.
  EXPECT_EQ(geo.rows[0].key, "BD");
  EXPECT_EQ(geo.rows[0].count, 5);
  EXPECT_EQ(geo.rows[1].key, QString());
  EXPECT_EQ(geo.rows[2].key, "US");
  EXPECT_EQ(geo.rows[2].views, 3);
  const SearchTermsReport terms = fetched(client().fetchSearchTerms(AnalyticsRange::d7));
  ASSERT_EQ(terms.rows.size(), 2);
  EXPECT_EQ(terms.rows[0].term, "napa");
  // Conversion goes one way: the text "3" is accepted as a number of searches, but the number 7 is
  // not turned into a term. The row stays with an empty term.
  EXPECT_EQ(terms.rows[1].term, QString());
  EXPECT_EQ(terms.rows[1].searches, 3);
}

TEST_F(StorefrontAnalyticsTest, TopProductsWithoutANameAreLabelledByTheirShortId) {
  // A null name, an empty one, a missing one and a number all lead to the label for a removed
  // product. The label drops one leading "prd_" from the id and keeps at most eight characters, so
  // a short id such as x7z stays whole.
  server.route("GET", "/api/analytics/top-products",
               okData(parsed(R"({"rows":[
                   {"product_id":"prd_abcdefghijkl","views":9,"view_to_buy_pct":"12.5"},
                   {"product_id":"x7z","name":"","view_to_buy_pct":{"a":1}},
                   {"product_id":"prd_prd_12345678","name":null},
                   {"product_id":"p1","name":"নাপা ৫০০","purchases":"2","add_to_carts":4},
                   {"product_id":"p2","name":5}]})")));
  const TopProductsReport top = fetched(client().fetchTopProducts(AnalyticsRange::d7, ProductSort::views));
  ASSERT_EQ(top.rows.size(), 5);
  EXPECT_FALSE(top.isEmpty());
  EXPECT_EQ(top.rows[0].label(false), "Removed product · abcdefgh");
  EXPECT_EQ(top.rows[0].label(true), "মুছে ফেলা পণ্য · abcdefgh");
  EXPECT_DOUBLE_EQ(top.rows[0].viewToBuyPct, 12.5);
  EXPECT_EQ(top.rows[1].name, std::nullopt) << "an empty name counts as none";
  EXPECT_EQ(top.rows[1].label(false), "Removed product · x7z");
  EXPECT_DOUBLE_EQ(top.rows[1].viewToBuyPct, 0);
  // prd_prd_12345678 loses its first prefix and becomes prd_12345678, whose first eight characters
  // are prd_1234.
  EXPECT_EQ(top.rows[2].label(false), "Removed product · prd_1234") << "one prefix only";
  EXPECT_EQ(top.rows[3].label(true), "নাপা ৫০০");
  EXPECT_EQ(top.rows[3].purchases, 2);
  EXPECT_EQ(top.rows[4].label(false), "Removed product · p2");
  // Routing the same path again replaces the earlier answer, so this fetch sees a report without
  // rows.
  server.route("GET", "/api/analytics/top-products", okData(Json::object()));
  EXPECT_TRUE(fetched(client().fetchTopProducts(AnalyticsRange::d7, ProductSort::views)).isEmpty());
}

TEST_F(StorefrontAnalyticsTest, FailuresAreThrownAsTheStorefrontFamily) {
  struct Case {
    const char *name;
    Response response;
    const char *typeName;
    const char *message;
  };
  const Case cases[] = {
      {"refusal", errorCode(403, "forbidden", "Website analytics is not on your plan"), "StorefrontServerError",
       "Website analytics is not on your plan"},
      {"server failure", Response::text(500, "boom"), "StorefrontServerError", "HTTP 500"},
      {"not JSON", Response::text(200, "<html>"), "StorefrontServerError", "Response was not JSON"},
      {"session", Response::text(401, "who"), "StorefrontUnauthorized", "Unauthorized"},
  };
  // The route is replaced on each turn, and SCOPED_TRACE names the case in any failure message.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", "/api/analytics/funnel", c.response);
    try {
      (void)fetched(client().fetchFunnel(AnalyticsRange::d7));
      FAIL() << "no report from a failure";
    } catch (const StorefrontAnalyticsError &error) {
      // The catch takes the family's base type by reference, so the type name is what tells a lost
      // session from a server error.
      EXPECT_EQ(error.typeName(), c.typeName);
      EXPECT_EQ(error.message(), c.message);
      // Comparing with QString() rules out both a null and an empty text: each of these failures
      // must have words to show the user.
      EXPECT_NE(humanErrorText(ErrorValue(error), false), QString());
    }
  }
}

TEST_F(StorefrontAnalyticsTest, ATimeOutIsThrownAsANetworkError) {
  server.route("GET", "/api/analytics/sales", Response::stalled());
  // The client is a by-value parameter, so it lives in the coroutine's frame until the fetch ends;
  // a reference could outlive the temporary passed in below. Just the network error is caught, and
  // any other exception escapes and fails the test.
  auto caught = [](StorefrontAnalyticsClient analytics) -> QCoro::Task<QString> {
    try {
      (void)co_await analytics.fetchSales(AnalyticsRange::d7);
    } catch (const StorefrontNetworkError &error) {
      co_return error.typeName() + QStringLiteral(": ") + error.message();
    }
    co_return QStringLiteral("no error");
  };
  const std::optional<QString> outcome = runPastTimeouts(caught(client()), 3);
  // The outcome is optional, so a run that gave no text fails this comparison as well.
  EXPECT_EQ(outcome, QStringLiteral("StorefrontNetworkError: Request timed out after 8s"));
}

TEST_F(StorefrontAnalyticsTest, TheClientNeedsAWorkspace) {
  // With no API client the provider gives null instead of a client that can't send, so its users
  // have to check for null.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(storefrontAnalyticsClientProvider), nullptr);
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_NE(signedIn.read(storefrontAnalyticsClientProvider), nullptr);
}

}  // namespace storefront_analytics_client_test
}  // namespace tavro::test::api_client_support
