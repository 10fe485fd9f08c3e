// The website analytics providers against a loopback server: one member per report and key, shared by its
// watchers and fetched again once it was left; the queries each report sends; no workspace failing every
// report without a request; one failing report leaving the others.
#include "tavrolinde_mobile/src/state/storefront_analytics.h"

#include "tests/tavrolinde_mobile/state/integrations_test_support.h"

namespace tavro::test::integrations_support {
namespace {

using Response = LoopbackHttpResponse;

// Runs the analytics providers in a container whose client talks to a loopback server, and judges
// them by the requests that arrive. SetUp gives every path a default answer, so a test routes only
// the reports whose content or failure it checks. Watching a provider starts its fetch, dropping
// the last watcher lets the member go, and replacing the client rebuilds what is watched. Errors
// are turned into one line of text, so type and message are compared together.
class StorefrontAnalyticsStateTest : public IntegrationsStateFixture {
 protected:
  void SetUp() override {
    IntegrationsStateFixture::SetUp();
    // The same data answers each report. Tests that look only at paths and queries need no more,
    // and the overview reads its sessions from it.
    server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"sessions", 12}}); });
    makeContainer();
  }

  // The "range" of every request to `path`, in order.
  QStringList rangesAskedOf(const char *path) const {
    // A request without a range adds an empty text, so it would show up in the comparison and not
    // be skipped.
    QStringList ranges;
    for (const LoopbackHttpRequest &request : server.requestsTo(QStringLiteral("GET"), QString::fromLatin1(path))) {
      ranges << request.query.queryItemValue(QStringLiteral("range"));
    }
    return ranges;
  }

  // The error text a report failed with; empty when it gave a report.
  template <class T>
  QString failureText(const FutureProvider<T> &provider) {
    // A null pointer here means the provider gave a report.
    const std::exception_ptr error = failure(provider);
    if (!error) return QString();
    try {
      std::rethrow_exception(error);
    } catch (const StorefrontAnalyticsError &analytics) {
      return analytics.typeName() + QStringLiteral(": ") + analytics.message();
    } catch (...) {
    }
    // An error of any other type becomes this text, so the comparison fails and shows it without
    // the exception leaving the test.
    return QStringLiteral("<another error>");
  }
};

TEST_F(StorefrontAnalyticsStateTest, ARangeLeftAndComeBackToIsFetchedAgain) {
  // Held in an optional so that reset can end the watching at a chosen moment.
  std::optional<ProviderSubscription> watching =
      container().listen(analyticsOverviewProvider(AnalyticsRange::d30), [](const auto &, const auto &) {});
  EXPECT_TRUE(processEventsUntil([&] { return !container().read(analyticsOverviewProvider(AnalyticsRange::d30)).isLoading(); }));
  // The 30-day member loses its only watcher here, before the next range is watched. Its report
  // has already arrived, so a kept copy would need no further request.
  watching.reset();
  watching = container().listen(analyticsOverviewProvider(AnalyticsRange::d7), [](const auto &, const auto &) {});
  EXPECT_TRUE(processEventsUntil([&] { return !container().read(analyticsOverviewProvider(AnalyticsRange::d7)).isLoading(); }));
  watching.reset();
  watching = container().listen(analyticsOverviewProvider(AnalyticsRange::d30), [](const auto &, const auto &) {});
  // If the first report had been kept, the count would stay at 2 and this wait would run out.
  EXPECT_TRUE(processEventsUntil([&] { return rangesAskedOf("/api/analytics/overview").size() == 3; }));
  EXPECT_EQ(rangesAskedOf("/api/analytics/overview"), (QStringList{"30d", "7d", "30d"}));
  const QUrlQuery first = server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/analytics/overview")).front().query;
  EXPECT_EQ(first.queryItemValue(QStringLiteral("compare")), QStringLiteral("1")) << "the overview compares with the period before";
}

TEST_F(StorefrontAnalyticsStateTest, TopProductsShareARequestPerRangeAndSort) {
  // The same key is built a second time below, so sharing must come from equal values and not from
  // using one object.
  const TopProductsKey byViews{AnalyticsRange::d90, ProductSort::views};
  keepWatched(analyticsTopProductsProvider(byViews));
  keepWatched(analyticsTopProductsProvider(TopProductsKey{AnalyticsRange::d90, ProductSort::views}));
  keepWatched(analyticsTopProductsProvider(TopProductsKey{AnalyticsRange::d90, ProductSort::purchases}));
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/analytics/top-products") >= 2; }));
  // The condition is never true, so this only processes events for a while. A surplus third
  // request would have time to arrive before the count is taken.
  processEventsUntil([] { return false; }, 50);
  const QList<LoopbackHttpRequest> asked = server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/analytics/top-products"));
  ASSERT_EQ(asked.size(), 2);
  QStringList sorts;
  for (const LoopbackHttpRequest &request : asked) sorts << request.query.queryItemValue(QStringLiteral("sort"));
  // The two fetches may reach the server in either order, so the sorts are compared sorted.
  sorts.sort();
  EXPECT_EQ(sorts, (QStringList{"purchases", "views"}));
  EXPECT_EQ(asked.front().query.queryItemValue(QStringLiteral("range")), QStringLiteral("90d"));
}

TEST_F(StorefrontAnalyticsStateTest, EachReportAsksForItsOwnPathAndQuery) {
  (void)value(analyticsSalesProvider(AnalyticsRange::d7));
  (void)value(analyticsFunnelProvider(AnalyticsRange::d365));
  (void)value(analyticsSearchTermsProvider(AnalyticsRange::d30));
  (void)value(analyticsGeoProvider(AnalyticsRange::d90));
  EXPECT_EQ(rangesAskedOf("/api/analytics/sales"), QStringList{"7d"});
  EXPECT_EQ(rangesAskedOf("/api/analytics/funnel"), QStringList{"365d"});
  EXPECT_EQ(rangesAskedOf("/api/analytics/search-terms"), QStringList{"30d"});
  // The geo report has no path of its own: it asks the traffic path and names its dimension in the
  // query.
  const QList<LoopbackHttpRequest> geo = server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/analytics/traffic"));
  ASSERT_EQ(geo.size(), 1);
  EXPECT_EQ(geo.front().query.queryItemValue(QStringLiteral("dimension")), QStringLiteral("geo"));
  EXPECT_EQ(geo.front().query.queryItemValue(QStringLiteral("range")), QStringLiteral("90d"));
}

TEST_F(StorefrontAnalyticsStateTest, WithoutAWorkspaceEveryReportFailsAndNothingIsAsked) {
  // Taking the client away stands for having no workspace. The server still runs, so its count of
  // 0 shows that nothing was sent.
  switchClient(nullptr);
  const QString expected = QStringLiteral("StorefrontNetworkError: No active workspace");
  EXPECT_EQ(failureText(analyticsOverviewProvider(AnalyticsRange::d30)), expected);
  EXPECT_EQ(failureText(analyticsSalesProvider(AnalyticsRange::d30)), expected);
  EXPECT_EQ(failureText(analyticsFunnelProvider(AnalyticsRange::d30)), expected);
  EXPECT_EQ(failureText(analyticsTopProductsProvider(TopProductsKey{})), expected);
  EXPECT_EQ(failureText(analyticsSearchTermsProvider(AnalyticsRange::d30)), expected);
  EXPECT_EQ(failureText(analyticsGeoProvider(AnalyticsRange::d30)), expected);
  EXPECT_EQ(server.requestCount(), 0);

  // Signing in rebuilds the members that are watched.
  keepWatched(analyticsSalesProvider(AnalyticsRange::d30));
  switchClient(makeClient());
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/analytics/sales") == 1; }));
}

TEST_F(StorefrontAnalyticsStateTest, OneFailingReportLeavesTheOthers) {
  server.route("GET", "/api/analytics/funnel", errorCode(403, "forbidden", "Funnel is not on your plan"));
  server.route("GET", "/api/analytics/sales", okData(Json{{"total_gross_minor", 125000}, {"orders", 5}}));
  // Both reports are watched before either result is checked, so the failing one and the good one
  // exist in the container together.
  keepWatched(analyticsFunnelProvider(AnalyticsRange::d30));
  keepWatched(analyticsSalesProvider(AnalyticsRange::d30));
  // A refusal by the server has another type than the missing workspace above and keeps the
  // server's own text.
  EXPECT_EQ(failureText(analyticsFunnelProvider(AnalyticsRange::d30)), QStringLiteral("StorefrontServerError: Funnel is not on your plan"));
  EXPECT_EQ(value(analyticsSalesProvider(AnalyticsRange::d30)).orders, 5);
  // The overview has no route in this test and gets the default answer with its 12 sessions.
  EXPECT_EQ(value(analyticsOverviewProvider(AnalyticsRange::d30)).current.sessions, 12);
}

}  // namespace
}  // namespace tavro::test::integrations_support
