// The notifications client against a loopback server: lenient notifications and pages, the unread count,
// the marking calls and the cleanup path as written.
#include "tavrolinde_mobile/src/net/notifications_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

class NotificationsClientTest : public ApiClientFixture {};

TEST_F(NotificationsClientTest, APageReadsItsNotificationsLeniently) {
  // Of these six entries three survive. An id without a kind, a kind without an id and a bare
  // number are dropped, while bad values in the other members are replaced by defaults and the
  // notification stays.
  const Json items = Json::array({
      Json::object({{"id", "n1"}, {"kind", "stock.low"}, {"severity", "warning"}, {"created_at", "1748566800"}, {"read", "1"},
                    {"payload", Json::object({{"product", "Napa"}})}, {"branch_id", "b1"}}),
      Json::object({{"id", "n2"}, {"kind", "sale.big"}, {"severity", "urgent"}, {"created_at", "2025-05-30T01:00:00Z"},
                    {"read", 1}, {"payload", Json::array({1, 2})}}),
      Json::object({{"id", "n3"}, {"kind", "x"}, {"created_at", 1748566800.7}, {"read", "yes"}}),
      Json::object({{"id", "n4"}}),
      Json::object({{"kind", "y"}}),
      17,
  });
  server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
               okData(Json::object({{"items", items}, {"has_more", "true"}, {"next_cursor", "c2"}})));
  const NotificationsResult<NotificationsPage> page = run(NotificationsClient(makeClient()).fetchPage(QStringLiteral("c1")));
  ASSERT_TRUE(page.isOk());
  const QList<AppNotification> &list = page.value().items;
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].severity, NotificationSeverity::warning);
  // Seconds sent as text are read like a number, and so is the text "1" for the read flag below.
  EXPECT_EQ(list[0].createdAt, 1748566800);
  EXPECT_TRUE(list[0].read);
  EXPECT_EQ(list[0].payload, Json::object({{"product", "Napa"}}));
  // A severity the client does not know, here "urgent", becomes info, as a missing one does for
  // n3.
  EXPECT_EQ(list[1].severity, NotificationSeverity::info);
  EXPECT_EQ(list[1].createdAt, 0) << "ISO text is not read";
  // The payload is an object for every caller: a list in its place is replaced by an empty object.
  EXPECT_EQ(list[1].payload, Json::object());
  EXPECT_TRUE(list[1].read);
  EXPECT_EQ(list[2].createdAt, 1748566800);
  // The text "yes" does not count as true, so the notification stays unread, whereas the number 1
  // marked n2 as read.
  EXPECT_FALSE(list[2].read);
  EXPECT_EQ(list[2].severity, NotificationSeverity::info);
  // copyWith hands back a changed copy. The list is const here, so the notification in it keeps
  // its own flag.
  EXPECT_TRUE(list[2].copyWith(true).read);
  EXPECT_TRUE(page.value().hasMore);
  EXPECT_EQ(page.value().nextCursor, QStringLiteral("c2"));
  // The raw query is compared, so the order counts too: limit first, then the cursor.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("limit=20&cursor=c1"));
  EXPECT_EQ(toString(NotificationSeverity::critical), QStringLiteral("NotificationSeverity.critical"));
}

TEST_F(NotificationsClientTest, HasMoreIsLenientAndAnEmptyCursorEnds) {
  // True is accepted as a boolean, as the number 1, or as exactly "true" or "1" in text. Other
  // spellings such as "TRUE" and "yes" read as false, so a strange value ends the paging.
  struct Case {
    Json hasMore;
    bool more;
  } cases[] = {{"true", true}, {"1", true}, {1, true}, {true, true}, {"TRUE", false}, {"yes", false}, {0, false}, {nullptr, false}};
  NotificationsClient client(makeClient());
  for (const Case &c : cases) {
    // The dumped value keeps its quotes, so a failure shows whether the text "1" or the number 1
    // was at fault.
    SCOPED_TRACE(c.hasMore.dump());
    // The answer has no items at all and the page is still read. The empty next_cursor must come
    // back as no cursor, or a caller would ask for the next page with an empty one.
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notifications"),
                   okData(Json::object({{"has_more", c.hasMore}, {"next_cursor", ""}})));
    const NotificationsResult<NotificationsPage> page = run(client.fetchPage());
    ASSERT_TRUE(page.isOk());
    EXPECT_EQ(page.value().hasMore, c.more);
    EXPECT_EQ(page.value().nextCursor, std::nullopt);
  }
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("limit=20"));
}

TEST_F(NotificationsClientTest, CountsAndMarksReadTheirNumbers) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"),
               okData(Json::object({{"count", "99"}, {"capped", 1}})));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/read-all"), okData(Json::object()));
  // The id n/1 holds a slash, which must be sent as %2F. Left as it is, it would split the id into
  // two path segments and miss this route.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/n%2F1/read"), okData(Json::object()));
  server.route(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/cleanup"), okData(Json::object({{"removed", 4}})));
  NotificationsClient client(makeClient());
  // The count is sent as text and the capped flag as a number, and both are read: "99" gives 99
  // and 1 gives true.
  EXPECT_EQ(run(client.fetchUnreadCount()).value(), (UnreadCount{99, true}));
  EXPECT_EQ(run(client.markAllRead()).value(), 0) << "no \"marked\" is none marked";
  EXPECT_TRUE(run(client.markRead(QStringLiteral("n/1"))).isOk());
  EXPECT_EQ(run(client.clearRead()).value(), 4);
  // Number 3 because of the order of the calls above: the count is 0, the mark for all 1, the
  // single mark 2 and the cleanup 3. A call added between them shifts these indexes.
  const LoopbackHttpRequest &cleanup = server.request(3);
  EXPECT_EQ(cleanup.target, QByteArray("/api/notifications/cleanup?mode=read"));
  EXPECT_TRUE(server.request(1).body.isEmpty());
  EXPECT_TRUE(server.request(2).body.isEmpty());
}

TEST_F(NotificationsClientTest, ErrorsAreUnauthorizedOrRequestAndAMarkIsSentOnce) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/notifications/unread-count"), errorCode(401, "session_expired", "Signed out"));
  // The connection drops before an answer comes, so the client cannot know whether the mark was
  // stored. It reports the failure and does not send the POST again, as the count at the end
  // shows.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/notifications/n1/read"), LoopbackHttpResponse::connectionReset());
  NotificationsClient client(makeClient());
  const NotificationsResult<UnreadCount> count = run(client.fetchUnreadCount());
  ASSERT_TRUE(count.isErr());
  EXPECT_EQ(count.error().typeName(), QStringLiteral("NotificationsUnauthorizedError"));
  const NotificationsResult<void> mark = run(client.markRead(QStringLiteral("n1")));
  ASSERT_TRUE(mark.isErr());
  // A dropped connection is given as a request error here; the type name does not set it apart as
  // a network failure.
  EXPECT_EQ(mark.error().typeName(), QStringLiteral("NotificationsRequestError"));
  EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/notifications/n1/read")), 1);
}

}  // namespace
}  // namespace tavro::test::api_client_support
