// The catalogue alerts list against a workspace on a loopback server: paging to the total, an empty page
// ending the list, kind changes superseding a running load, and a failed further page asked for again.
#include "tavrolinde_mobile/src/state/catalog_alerts_list.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"

#include <gtest/gtest.h>

namespace tavro::catalog_alerts_list_test {

using branches_test::BranchesServer;
using test::awaitTask;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Builds one page of the server's answer. The total is given apart from the count, so a page can
// claim more alerts than it holds. The start number keeps ids distinct between pages: a count of 1
// from 30 gives recall_30, following recall_0 to recall_29.
Json alertsOf(int count, const char *kind, int total, int from = 0) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    items.push_back(Json{{"id", std::string(kind) + "_" + std::to_string(from + i)}, {"kind", kind}});
  }
  return Json{{"ok", true}, {"data", Json{{"items", items}, {"total", total}}}};
}

// A missing or unreadable page parameter gives 0, which the handlers below do not treat as the
// first page.
int pageOf(const LoopbackHttpRequest &request) { return request.query.queryItemValue(QStringLiteral("page")).toInt(); }

struct AlertsFixture : BranchesServer {
  // Signing in gives the controller a workspace to load from; the last test uses the plain server
  // to go without one.
  AlertsFixture() { signIn(); }
  CatalogAlertsController &controller() { return container.notifier(catalogAlertsControllerProvider); }
  CatalogAlertsState state() { return container.read(catalogAlertsControllerProvider); }
};

// The total decides whether more is to come: 30 of 31 leaves one, 31 of 31 none. A page without
// items also ends the list, since with a claimed total of 50 and nothing arriving, each further
// load would ask in vain.
TEST(CatalogAlertsListTest, PagesUntilTheTotalAndAnEmptyPageEndsTheList) {
  AlertsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), [](const LoopbackHttpRequest &r) {
    return LoopbackHttpResponse::json(200, pageOf(r) == 1 ? alertsOf(30, "recall", 31) : alertsOf(1, "recall", 31, 30));
  });
  awaitTask(f.controller().loadMore());  // a fresh list loads its first page
  EXPECT_EQ(f.state().items.size(), 30);
  EXPECT_TRUE(f.state().hasMore);
  EXPECT_TRUE(f.state().hasLoaded);
  awaitTask(f.controller().loadMore());
  EXPECT_EQ(f.state().items.size(), 31);
  EXPECT_FALSE(f.state().hasMore);
  EXPECT_EQ(f.state().page, 2);
  awaitTask(f.controller().loadMore());
  // Three calls to loadMore but two requests: the last call finds the list complete and sends
  // nothing.
  EXPECT_EQ(f.server.requestCount(), 2) << "no further page once all are in";
  EXPECT_EQ(f.server.request(1).query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));

  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"),
                 LoopbackHttpResponse::json(200, alertsOf(0, "recall", 50)));
  awaitTask(f.controller().refresh());
  EXPECT_TRUE(f.state().items.isEmpty());
  EXPECT_FALSE(f.state().hasMore) << "an empty page ends paging whatever the total";
}

TEST(CatalogAlertsListTest, AKindChangeSupersedesAFurtherPageInFlight) {
  AlertsFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), [](const LoopbackHttpRequest &r) {
    if (r.query.queryItemValue(QStringLiteral("kinds")) == QLatin1String("recall")) {
      return LoopbackHttpResponse::json(200, alertsOf(2, "recall", 2));
    }
    if (pageOf(r) == 1) return LoopbackHttpResponse::json(200, alertsOf(30, "mrp_corrected", 60));
    // The delay keeps page two on its way long enough for the filter to change before it arrives.
    return LoopbackHttpResponse::json(200, alertsOf(30, "mrp_corrected", 60, 30)).withDelay(300);
  });
  awaitTask(f.controller().refresh());
  ASSERT_EQ(f.state().items.size(), 30);
  auto pageTwo = f.controller().loadMore();
  // Page two must have reached the server before the filter changes, otherwise no load would be in
  // flight to supersede.
  ASSERT_TRUE(f.server.waitForRequests(2));
  f.container.set(catalogAlertsFilterProvider, CatalogAlertsFilter::recalls);
  // The superseded load still has to finish, or whoever waits for it would hang.
  awaitTask(std::move(pageTwo));
  test::processEventsUntil([&] { return !f.state().isLoading && f.server.requestCount() >= 3; });
  // The condition is never true, so this runs the event loop for the full 400 ms, longer than the
  // 300 ms delay of page two.
  test::processEventsUntil([] { return false; }, 400);  // let the late page arrive
  const CatalogAlertsState shown = f.state();
  // Two recalls and nothing else: the 30 late corrections must not be added to the new list.
  ASSERT_EQ(shown.items.size(), 2);
  for (const CatalogAlert &alert : shown.items) EXPECT_EQ(alert.kind, CatalogAlertKind::recall);
  EXPECT_FALSE(shown.isLoadingMore);
  // Requests count from 0, so this is the third, after both pages of corrections. The new kind
  // starts again at page 1.
  EXPECT_EQ(f.server.request(2).query.queryItemValue(QStringLiteral("kinds")), QStringLiteral("recall"));
  EXPECT_EQ(f.server.request(2).query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));

  const int before = f.server.requestCount();
  f.container.set(catalogAlertsFilterProvider, CatalogAlertsFilter::recalls);
  // Here running out of time is the expected result: the event loop gets 100 ms in which a wrongly
  // started load could send its request.
  EXPECT_FALSE(test::processEventsUntil([&] { return f.server.requestCount() > before; }, 100)) << "the same filter again does nothing";
  EXPECT_EQ(f.server.requestCount(), before) << "the same filter again does nothing";
}

TEST(CatalogAlertsListTest, AFailedFurtherPageKeepsTheListAndIsAskedForAgain) {
  AlertsFixture f;
  // Only the first request for page two is refused, so the same route serves both the failure and
  // the retry.
  int secondPageCalls = 0;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog-alerts"), [&](const LoopbackHttpRequest &r) {
    if (pageOf(r) == 1) return LoopbackHttpResponse::json(200, alertsOf(30, "publish", 45));
    if (++secondPageCalls == 1) {
      return LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", Json{{"code", "bad"}, {"message", "Try later"}}}});
    }
    return LoopbackHttpResponse::json(200, alertsOf(15, "publish", 45, 30));
  });
  awaitTask(f.controller().refresh());
  awaitTask(f.controller().loadMore());
  EXPECT_EQ(f.state().error, QStringLiteral("Try later"));
  EXPECT_EQ(f.state().items.size(), 30);
  // The page number moves on only when a page has arrived. Staying at 1 is what makes the next
  // call ask for page 2 again instead of skipping to 3.
  EXPECT_EQ(f.state().page, 1);
  awaitTask(f.controller().loadMore());
  EXPECT_EQ(pageOf(f.server.request(2)), 2) << "the retry asks for the same page";
  EXPECT_EQ(f.state().items.size(), 45);
  // A successful retry must also clear the message of the failure before it.
  EXPECT_FALSE(f.state().error.has_value());
}

// Having no workspace is a finished, empty state and not a failure: the list counts as loaded, so
// a screen need not wait for it, and nothing is sent.
TEST(CatalogAlertsListTest, WithoutAWorkspaceTheListIsEmptyWithoutError) {
  BranchesServer f;
  awaitTask(f.container.notifier(catalogAlertsControllerProvider).refresh());
  const CatalogAlertsState state = f.container.read(catalogAlertsControllerProvider);
  EXPECT_TRUE(state.hasLoaded);
  EXPECT_TRUE(state.items.isEmpty());
  EXPECT_FALSE(state.hasMore);
  EXPECT_FALSE(state.error.has_value());
  EXPECT_EQ(f.server.requestCount(), 0);
  EXPECT_EQ(catalogAlertsFilterName(CatalogAlertsFilter::mrpCorrections), QStringLiteral("CatalogAlertsFilter.mrpCorrections"));
}

}  // namespace tavro::catalog_alerts_list_test
