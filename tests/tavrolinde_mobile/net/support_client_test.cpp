// The support and help client against a loopback server: tickets and their strict list, the two edits with
// their own answers, articles in two languages with the brand, the assistant's history and reply, and the
// error mapping.
#include "tavrolinde_mobile/src/net/support_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Scripts a loopback server and checks how the support and help client reads answers, words its
// requests and sorts failures into error types. Each test builds its client from the fixture,
// queues or routes the answers, runs the call to its end and compares the result, often together
// with the recorded request. The table-driven tests queue one answer just before each call, so
// answer and expectation stay paired.
class SupportClientTest : public ApiClientFixture {};

TEST_F(SupportClientTest, TicketsReadTheirDefaultsAndTimes) {
  const Json items = Json::array({Json::object({{"id", "t1"}, {"ticket_no", 1042}, {"subject", "Printer"}, {"created_at", 1748566800},
                                                {"last_message_at", 1748566800123LL}}),
                                  Json::object({{"id", "t2"}, {"created_at", "2025-05-30T01:00:00Z"}, {"last_message_at", 0}}), 5});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/support/tickets"), okData(Json::object({{"items", items}})));
  const SupportResult<SupportTicketsPage> page = run(SupportClient(makeClient()).listTickets(QStringLiteral("print"), QStringLiteral("open")));
  ASSERT_TRUE(page.isOk());
  const QList<SupportTicket> &tickets = page.value().tickets;
  ASSERT_EQ(tickets.size(), 2);
  EXPECT_EQ(tickets[0].ticketNo, QStringLiteral("1042"));
  // 1748566800 is taken as seconds and becomes 1748566800000, while the 13-digit 1748566800123
  // checked next is already in milliseconds and stays as it is.
  EXPECT_EQ(tickets[0].createdAtMs, 1748566800000LL);
  EXPECT_EQ(tickets[0].lastMessageAt(), QDateTime::fromMSecsSinceEpoch(1748566800123LL, Qt::UTC));
  EXPECT_EQ(tickets[1].category, QStringLiteral("other"));
  EXPECT_EQ(tickets[1].status, QStringLiteral("open"));
  // The text 2025-05-30T01:00:00Z names the same instant as the first ticket's number, so both
  // forms must end in one value.
  EXPECT_EQ(tickets[1].createdAtMs, 1748566800000LL);
  // A time of 0 means no message yet and must not turn into a date in 1970.
  EXPECT_EQ(tickets[1].lastMessageAt(), std::nullopt);
  // The raw query fixes the order too: status goes before q, although listTickets takes the search
  // text first.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("page=1&limit=50&status=open&q=print"));
}

TEST_F(SupportClientTest, AnUnreadableTicketListIsAServerError) {
  // A single field of the wrong kind, or an items value that is no list, fails the whole page.
  // That is stricter than the bare 5 in the test above, which is only skipped.
  for (const Json &data : {Json::object({{"items", Json::array({Json::object({{"subject", 12}})})}}),
                           Json::object({{"items", "none"}})}) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/support/tickets"), okData(data));
    const SupportResult<SupportTicketsPage> page = run(SupportClient(makeClient()).listTickets());
    ASSERT_TRUE(page.isErr()) << data.dump();
    EXPECT_EQ(page.error().typeName(), QStringLiteral("SupportServerError"));
    EXPECT_EQ(page.error().status, 500);
    EXPECT_TRUE(page.error().message.startsWith(QStringLiteral("Malformed tickets response: "))) << page.error().message.toStdString();
  }
}

TEST_F(SupportClientTest, EditsReadTheirOwnAnswers) {
  const QString path = QStringLiteral("/api/support/tickets/t1");
  // Both edits go to the same path with PATCH and share this table. A 403 outranks its body: even
  // with the code not_found it is forbidden, and only the wording differs between edit and status
  // change. A refusal inside a 200 is still an error, and an error object counts without an ok
  // flag; with no message, its code "stale" becomes the text.
  struct Case {
    const char *what;
    bool status;  // a status change, else an edit
    LoopbackHttpResponse response;
    const char *type;
    // Null where the text depends on the network layer; then only the prefix "PATCH failed: " is
    // checked.
    const char *message;
    // Any non-null value marks a case that must succeed, and type and message are then not looked
    // at. The empty string is such a value: an id of 4 is no text, yet the edit succeeds with an
    // empty result.
    const char *value;
  } cases[] = {
      {"403 edit", false, errorCode(403, "not_found", "Nope"), "SupportForbiddenError", "You cannot edit this ticket", nullptr},
      {"403 status", true, LoopbackHttpResponse::text(403, "no"), "SupportForbiddenError", "You cannot change this ticket", nullptr},
      {"not_found string", true, LoopbackHttpResponse::json(200, Json::object({{"ok", false}, {"error", "not_found"}})),
       "SupportNotFoundError", "not_found", nullptr},
      {"other code", false, errorCode(200, "closed", "Ticket closed"), "SupportValidationError", "Ticket closed", nullptr},
      {"error status without ok", true, LoopbackHttpResponse::json(409, Json::object({{"error", Json::object({{"code", "stale"}})}})),
       "SupportValidationError", "stale", nullptr},
      {"not JSON", false, LoopbackHttpResponse::text(200, "ok"), "SupportServerError", "Response was not JSON", nullptr},
      {"dropped", true, LoopbackHttpResponse::connectionReset(), "SupportNetworkError", nullptr, nullptr},
      {"status done", true, okData(Json::object({{"status", "resolved"}})), nullptr, nullptr, "resolved"},
      {"edit done", false, LoopbackHttpResponse::json(200, Json::object({{"id", "t1"}})), nullptr, nullptr, "t1"},
      {"edit without id", false, okData(Json::object({{"id", 4}})), nullptr, nullptr, ""},
  };
  SupportClient client(makeClient());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.enqueue(QStringLiteral("PATCH"), path, c.response);
    SupportTicketPatch patch;
    patch.priority = QStringLiteral("high");
    const SupportResult<QString> result =
        c.status ? run(client.patchStatus(QStringLiteral("t1"), QStringLiteral("resolved"))) : run(client.patchTicket(QStringLiteral("t1"), patch));
    if (c.value) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value(), QLatin1String(c.value));
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    if (c.message) {
      EXPECT_EQ(result.error().message, QLatin1String(c.message));
    } else {
      EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("PATCH failed: ")));
    }
  }
  // One request for each case, counting those that failed or were dropped, so a single automatic
  // retry would break the equality.
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), path), int(std::size(cases))) << "no edit is sent twice";
  // Only priority was set on the patch, and fields left unset do not reach the body. Requests 0
  // and 1 belong to the first two cases, an edit and a status change.
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"priority", "high"}}));
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"status", "resolved"}}));
}

TEST_F(SupportClientTest, ApiErrorsMapByCodeAndStatus) {
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
    // Only the server error carries the HTTP status; the other types leave it at 0. A known code
    // decides before the status does, as with too_many_requests under a 422, and a plain text
    // answer is sorted by status alone.
    int status;
  } cases[] = {{errorCode(401, "session_expired", "Out"), "SupportUnauthorizedError", 0},
               {errorCode(422, "too_many_requests", "Slow"), "SupportRateLimitedError", 0},
               {errorCode(400, "subject_required", "Subject"), "SupportValidationError", 0},
               {LoopbackHttpResponse::text(429, "slow down"), "SupportRateLimitedError", 0},
               {LoopbackHttpResponse::text(404, "gone"), "SupportNotFoundError", 0},
               {LoopbackHttpResponse::text(403, "no"), "SupportForbiddenError", 0},
               {errorCode(500, "boom", "Down"), "SupportServerError", 500}};
  SupportClient client(makeClient());
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/support/tickets/t1"), c.response);
    const SupportResult<SupportTicketDetail> result = run(client.getTicket(QStringLiteral("t1")));
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    EXPECT_EQ(result.error().status, c.status);
  }
}

TEST_F(SupportClientTest, A502IsAServerErrorWithItsStatus) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles/a"), LoopbackHttpResponse::text(502, "bad gateway"));
  const SupportResult<HelpArticleDetail> result = run(SupportClient(makeClient()).getArticle(QStringLiteral("a")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("SupportServerError"));
  // This is the status that was received, whereas the 500 of an unreadable ticket list is set by
  // the client.
  EXPECT_EQ(result.error().status, 502);
}

TEST_F(SupportClientTest, ArticlesPickTheirLanguageAndTheBrand) {
  const Json items = Json::array({Json::object({{"id", "h1"}, {"slug", "start"}, {"title_en", "Start with Tavrolinde"}, {"title_bn", ""},
                                                {"source", "tenant"}}),
                                  Json::object({{"id", "h2"}, {"title_bn", "শুরু"}})});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(Json::object({{"items", items}})));
  const SupportResult<QList<HelpArticle>> list = run(SupportClient(makeClient()).listArticles());
  ASSERT_TRUE(list.isOk());
  ASSERT_EQ(list.value().size(), 2);
  const HelpArticle &first = list.value()[0];
  // A title that is empty or missing in one language falls back to the other: h1 has text only in
  // title_en and h2 only in title_bn. The product name inside the text is replaced by the brand
  // passed in.
  EXPECT_EQ(first.title(QStringLiteral("PhoneMart"), true), QStringLiteral("Start with PhoneMart"));
  EXPECT_EQ(first.title(QStringLiteral("Tavrolinde"), false), QStringLiteral("Start with Tavrolinde"));
  EXPECT_TRUE(first.isTenantSourced());
  EXPECT_EQ(list.value()[1].title(std::nullopt, false), QString::fromUtf8("শুরু"));
  EXPECT_EQ(list.value()[1].source, QStringLiteral("platform"));
  // Without filters no query is sent at all, unlike the ticket list with its page and limit.
  EXPECT_TRUE(server.request(0).rawQuery.isEmpty());
}

TEST_F(SupportClientTest, TheAssistantGetsTheLastSixTurnsAndItsReplyIsRead) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/support/ai"),
               okData(Json::object({{"answer", "Open Settings"}, {"sources", Json::array({Json::object({{"slug", "s"}}), 1})},
                                    {"rate", Json::object({{"limit", 20}, {"remaining", 19.0}})}})));
  QList<AssistantTurn> history;
  // Odd turns are the user's and even ones the assistant's, and each content is its own number, so
  // the cut can be read from the body: of 1 to 9 the last six are 4 to 9, starting with the
  // assistant's 4.
  for (int i = 1; i <= 9; ++i) history.append({i % 2 ? QStringLiteral("user") : QStringLiteral("assistant"), QString::number(i)});
  SupportClient client(makeClient());
  const SupportResult<AssistantReply> reply = run(client.ask(QStringLiteral("How?"), history, QStringLiteral("bn")));
  ASSERT_TRUE(reply.isOk());
  // The answer names no mode, so "ai" is the default.
  EXPECT_EQ(reply.value().mode, QStringLiteral("ai"));
  EXPECT_FALSE(reply.value().isFallback());
  EXPECT_EQ(reply.value().sources.size(), 1);
  // The server wrote 19.0; a whole number in floating form is accepted as an integer.
  EXPECT_EQ(reply.value().remaining, 19);
  const Json sent = server.request(0).bodyJson();
  ASSERT_EQ(sent["history"].size(), 6u);
  EXPECT_EQ(sent["history"][0], Json::object({{"role", "assistant"}, {"content", "4"}}));
  EXPECT_EQ(sent["history"][5]["content"], "9");
  EXPECT_EQ(sent["locale"], "bn");
  ASSERT_TRUE(run(client.ask(QStringLiteral("Hi"), {}, QStringLiteral("en"))).isOk());
  // An empty history leaves its key out and is not sent as an empty list.
  EXPECT_FALSE(server.request(1).bodyJson().contains("history"));
}

TEST_F(SupportClientTest, FallbacksAreUnavailableOnlyForARealReason) {
  // A null reason leaves the key out of the object, so the last check below covers a fallback that
  // gives no reason.
  const auto reply = [](Json reason) {
    Json object = Json::object({{"mode", "fallback"}});
    if (!reason.is_null()) object["fallback_reason"] = std::move(reason);
    return AssistantReply::fromJson(object);
  };
  EXPECT_TRUE(reply("empty_answer").isFallback());
  // An empty answer is a fallback, but the assistant did respond, so it does not count as
  // unavailable.
  EXPECT_FALSE(reply("empty_answer").isUnavailable());
  EXPECT_TRUE(reply("provider_down").isUnavailable());
  EXPECT_FALSE(reply(nullptr).isUnavailable());
}

TEST_F(SupportClientTest, CreatingATicketIsSentOnceEvenWhenItsAnswerIsLost) {
  // The connection drops after the request has arrived, so the client cannot know whether the
  // ticket was stored. Sending it again could create a second one, which is why the count must
  // stay at 1.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/support/tickets"), LoopbackHttpResponse::connectionReset());
  const SupportResult<SupportTicketDetail> result =
      run(SupportClient(makeClient()).createTicket({QStringLiteral("Printer"), QStringLiteral("No paper feed"), QStringLiteral("hardware")}));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("SupportNetworkError"));
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"subject", "Printer"}, {"body", "No paper feed"}, {"category", "hardware"}}));
}

}  // namespace
}  // namespace tavro::test::api_client_support
