// One page of a generic server list as the state asks for it and reads it, against a loopback server: the
// request target of each filter, the records of either answer shape, and when further pages are offered.
#include "tavrolinde_mobile/src/state/worker_list_page.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

TEST(WorkerListPage, RequestTargetsOfEachFilter) {
  // The flags after the path open one filter each: the first the search text, the second the
  // supplier, the third the dates. A filter that is set in the query but not opened by its source
  // is left out of the target.
  const WorkerListSource reports{QStringLiteral("/api/reports")};
  const WorkerListSource suppliers{QStringLiteral("/api/suppliers?limit=50"), true};
  const WorkerListSource orders{QStringLiteral("/api/purchase-orders?limit=50"), false, true};
  const WorkerListSource receipts{QStringLiteral("/api/goods-receipts?limit=50"), false, true, true};
  // A path without a query gets "?" before the page, and one that already has a limit gets "&". A
  // path that names no limit counts as 50.
  EXPECT_EQ(workerListUrl(reports, {}), QStringLiteral("/api/reports?page=1"));
  EXPECT_EQ(workerListLimit(reports.path), 50);
  EXPECT_EQ(workerListLimit(QStringLiteral("/api/sales?limit=20&sort=desc")), 20);
  WorkerListQuery q;
  q.page = 3;
  q.query = QStringLiteral("Rahim & Sons");
  q.statusValue = QStringLiteral("active");
  // The search text is percent-encoded, so the "&" in the name becomes %26 and cannot start a new
  // parameter.
  EXPECT_EQ(workerListUrl(suppliers, q), QStringLiteral("/api/suppliers?limit=50&page=3&q=Rahim%20%26%20Sons&status=active"));
  q.supplierId = QStringLiteral("sp/1");
  // Both ends are the same day and still span 1741197600 - 1741111200 = 86400 seconds: from is the
  // start of the day and to is the start of the next one. The day begins six hours ahead of UTC.
  q.from = QDate(2025, 3, 5);
  q.to = QDate(2025, 3, 5);
  // Not searchable, no dates: neither is sent.
  EXPECT_EQ(workerListUrl(orders, q), QStringLiteral("/api/purchase-orders?limit=50&page=3&status=active&supplier_id=sp%2F1"));
  // 4 March 18:00 UTC and 5 March 18:00 UTC.
  EXPECT_EQ(workerListUrl(receipts, q),
            QStringLiteral("/api/goods-receipts?limit=50&page=3&status=active&supplier_id=sp%2F1&from=1741111200&to=1741197600"));
}

class WorkerListPageTest : public AuthFlowTest {
 protected:
  WorkerListPage fetch(const char *path, int page = 1) {
    WorkerListQuery query;
    query.page = page;
    return run(fetchWorkerListPage(*container, WorkerListSource{QString::fromLatin1(path)}, query));
  }
  QStringList ids(const WorkerListPage &page) const {
    QStringList out;
    // A record without a text id shows up as "?", so it cannot slip out of the compared list.
    for (const Json &item : page.items) out << readString(item, "id").value_or(QStringLiteral("?"));
    return out;
  }
};

TEST_F(WorkerListPageTest, WithoutAWorkspaceNothingIsAsked) {
  // Unlike a read that gives an empty answer, this one throws, and it does so before a request is
  // made.
  EXPECT_THROW(fetch("/api/sales"), StateError);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WorkerListPageTest, RecordsOfEitherShapeAndMorePagesAsTheAnswerSaysOrAFullPageShows) {
  activate("shop");
  // Entries that are not objects are dropped, such as the 7 and the "b". If the answer has
  // has_more, that decides: three records against a limit of 2 still mean no further page when it
  // says false. Without it, a page is full when its kept records reach the limit, so {"a", "b"}
  // offers more, while {"a"} beside a dropped "b" does not. An items value that is no list gives
  // an empty page and no error.
  const struct {
    const char *name;
    const char *path;
    const char *answer;
    QStringList ids;
    bool hasMore;
  } cases[] = {
      {"inside data, told", "/api/sales?limit=2",
       R"({"ok": true, "data": {"items": [{"id": "a"}, 7, {"id": "b"}, {"id": "c"}], "has_more": false}})",
       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, false},
      {"inside data, full", "/api/sales?limit=2", R"({"ok": true, "data": {"items": [{"id": "a"}, {"id": "b"}]}})",
       {QStringLiteral("a"), QStringLiteral("b")}, true},
      {"inside data, short", "/api/sales?limit=2", R"({"ok": true, "data": {"items": [{"id": "a"}, "b"]}})",
       {QStringLiteral("a")}, false},
      {"at the top, told", "/api/sales", R"({"ok": true, "items": [{"id": "a"}], "has_more": true})",
       {QStringLiteral("a")}, true},
      {"no list", "/api/sales", R"({"ok": true, "data": {"items": "none"}})", {}, false},
  };
  for (const auto &c : cases) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), LoopbackHttpResponse::json(200, parsed(c.answer)));
    const WorkerListPage page = fetch(c.path, 2);
    EXPECT_EQ(ids(page), c.ids) << c.name;
    EXPECT_EQ(page.hasMore, c.hasMore) << c.name;
  }
  // The last case has no limit in its path, so page 2 is the whole query.
  EXPECT_EQ(requestsTo("GET", "/api/sales").last().target, QByteArray("/api/sales?page=2"));
}

TEST_F(WorkerListPageTest, AFailedPageThrowsTheClientsError) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), errorCode(403, "forbidden", "Not yours"));
  // The exception is caught by hand because its code is checked as well as its type.
  try {
    fetch("/api/sales");
    ADD_FAILURE() << "a refused page is no page";
  } catch (const AuthApiError &error) {
    EXPECT_EQ(error.code(), std::optional<QString>(QStringLiteral("forbidden")));
  }
}

}  // namespace
}  // namespace tavro::auth_flow_test
