// The support and help state against a loopback server: ticket and article caches per key, the refresh
// counter that reloads every open ticket view after a change, the controller's error family, the
// assistant's history, the crash-log entry of a failed ticket list, and the support contact.
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_mobile/src/state/support_contact.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tests/tavrolinde_mobile/state/integrations_test_support.h"

namespace tavro::test::integrations_support {
namespace {

using Response = LoopbackHttpResponse;

const QString kTickets = QStringLiteral("/api/support/tickets");
const QString kArticles = QStringLiteral("/api/help/articles");

// The time is taken as Json and not as a number, so that a test can also send it as milliseconds
// or text.
Json ticketJson(const char *id, Json createdAt = Json(1700000000)) {
  return Json{{"id", id}, {"ticket_no", "T-1"}, {"subject", "Printer"}, {"created_at", std::move(createdAt)}};
}

// Gives each test a fresh container, a server that knows one ticket and one article, and a record
// of the error reports. A test that needs another answer routes the same method and path again.
class SupportStateTest : public IntegrationsStateFixture {
 protected:
  void SetUp() override {
    IntegrationsStateFixture::SetUp();
    // The sink captures this fixture, so the one it replaces is kept and put back in TearDown; a
    // report made later would otherwise reach a destroyed object.
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.push_back(report); });
    makeContainer();
    server.route("GET", kTickets, okData(Json{{"items", Json::array({ticketJson("t1")})}}));
    server.route("GET", "/api/support/tickets/t1", okData(ticketJson("t1")));
    server.route("GET", kArticles, okData(Json{{"items", Json::array({Json{{"slug", "printing"}, {"title_en", "Printing"}}})}}));
  }
  void TearDown() override { setErrorReportSink(previousSink); }

  SupportActionsController &actions() { return *container().read(supportActionsControllerProvider); }
  int bumps() { return container().read(supportCacheBumpProvider); }

  // The message the provider failed with; empty when it gave a value.
  template <class T>
  QString failureMessage(const FutureProvider<T> &provider) {
    // A null pointer means the provider gave a value. Otherwise the error is thrown again, since
    // the type inside an exception_ptr can be told apart just by catching it.
    const std::exception_ptr error = failure(provider);
    if (!error) return QString();
    try {
      std::rethrow_exception(error);
    } catch (const SupportProviderError &support) {
      return support.message();
    } catch (...) {
    }
    // An error of another type gets a fixed text, so a comparison with the expected message fails
    // visibly and the error can't pass for success, which is the empty string.
    return QStringLiteral("<another error>");
  }

  // Waits for the watched providers to have asked `expected` times in all.
  bool settlesAt(int expected) {
    // Works in two steps: wait until the count is reached, then keep the event loop running for a
    // short while with a condition that is never met, so that a surplus request has time to
    // arrive. With 4 expected, a fifth request in that time makes the result false. The count
    // covers all requests the server has had, not those since the last call.
    const bool reached = processEventsUntil([&] { return server.requestCount() >= expected; });
    processEventsUntil([] { return false; }, 50);
    return reached && server.requestCount() == expected;
  }

  std::vector<ErrorReport> reports;
  ErrorReportSink previousSink;
};

TEST_F(SupportStateTest, SignedOutListsAreEmptyAndEverythingElseIsNotSignedIn) {
  switchClient(nullptr);
  EXPECT_TRUE(value(supportTicketsProvider(SupportTicketsQuery{})).tickets.isEmpty());
  EXPECT_TRUE(value(helpArticlesProvider(HelpArticlesQuery{QStringLiteral("print")})).isEmpty());
  EXPECT_EQ(failureMessage(supportTicketProvider(QStringLiteral("t1"))), QStringLiteral("Not signed in"));
  EXPECT_EQ(failureMessage(helpArticleProvider(QStringLiteral("printing"))), QStringLiteral("Not signed in"));
  // One expected value serves four actions, so they must agree in both kind and message. A view
  // can then treat being signed out alike, whichever action was tried.
  const SupportActionError notSignedIn{SupportActionErrorKind::noClient, QStringLiteral("Not signed in")};
  EXPECT_EQ(run(actions().setStatus(QStringLiteral("t1"), QStringLiteral("closed"))).error(), notSignedIn);
  EXPECT_EQ(run(actions().reply(QStringLiteral("t1"), QStringLiteral("hello"))).error(), notSignedIn);
  EXPECT_EQ(run(actions().editTicket(QStringLiteral("t1"), SupportTicketPatch{})).error(), notSignedIn);
  EXPECT_EQ(run(actions().createTicket(SupportTicketInput{})).error(), notSignedIn);
  const SupportActionResult<AssistantReply> asked = run(actions().ask(QStringLiteral("How?"), {}, QStringLiteral("en")));
  EXPECT_EQ(asked.error().typeName(), QStringLiteral("SupportActionNoClient"));
  // Checked after all the calls above, so it covers the lists too: their empty values came without
  // asking the server.
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(bumps(), 0);
}

TEST_F(SupportStateTest, EqualKeysShareOneRequestAndAnotherStatusAsksAgain) {
  const SupportTicketsQuery open{QStringLiteral("open"), QStringLiteral("printer")};
  // A separate object with the same fields, as two widgets would build it. Sharing must rest on
  // the fields and not on the object, and equal keys must hash alike to be found in a hash table.
  const SupportTicketsQuery sameAgain{QStringLiteral("open"), QStringLiteral("printer")};
  EXPECT_EQ(qHash(open), qHash(sameAgain));
  keepWatched(supportTicketsProvider(open));
  keepWatched(supportTicketsProvider(sameAgain));
  // Two watches but one request. If the second key had made its own entry, the count would settle
  // at 2 and this would fail.
  ASSERT_TRUE(settlesAt(1));
  const LoopbackHttpRequest &first = server.request(0);
  EXPECT_EQ(first.query.queryItemValue("status"), QStringLiteral("open"));
  EXPECT_EQ(first.query.queryItemValue("q"), QStringLiteral("printer"));
  // The query above names no limit; the state adds the page size itself.
  EXPECT_EQ(first.query.queryItemValue("limit"), QStringLiteral("50"));

  // Differs from the first key in the status alone, which is enough for an entry and a request of
  // its own.
  keepWatched(supportTicketsProvider(SupportTicketsQuery{QStringLiteral("closed"), QStringLiteral("printer")}));
  ASSERT_TRUE(settlesAt(2));
  EXPECT_EQ(server.request(1).query.queryItemValue("status"), QStringLiteral("closed"));

  keepWatched(helpArticlesProvider(HelpArticlesQuery{QStringLiteral("vat")}));
  keepWatched(helpArticlesProvider(HelpArticlesQuery{QStringLiteral("vat")}));
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(server.request(2).query.queryItemValue("q"), QStringLiteral("vat"));
}

TEST_F(SupportStateTest, AChangeReloadsEveryWatchedTicketViewOnceAndAQuestionNothing) {
  // Two ticket lists, one single ticket and one article list: four first loads, of which the three
  // ticket views follow the counter.
  keepWatched(supportTicketsProvider(SupportTicketsQuery{}));
  keepWatched(supportTicketsProvider(SupportTicketsQuery{QStringLiteral("open"), QString()}));
  keepWatched(supportTicketProvider(QStringLiteral("t1")));
  keepWatched(helpArticlesProvider(HelpArticlesQuery{}));
  ASSERT_TRUE(settlesAt(4));

  server.route("POST", "/api/support/tickets/t1/messages", okData(Json{{"id", "msg_7"}}));
  // The counter is read straight after co_await, inside the same coroutine, because a read after
  // run() could not tell whether it rose before or after the result came back. The lambda captures
  // nothing and takes what it needs as parameters, which live in the coroutine's frame.
  auto replyThenCounter = [](SupportActionsController &controller, ProviderContainer &state) -> QCoro::Task<std::pair<QString, int>> {
    const SupportActionResult<QString> sent = co_await controller.reply(QStringLiteral("t1"), QStringLiteral("Still broken"));
    co_return std::pair<QString, int>{sent.isOk() ? sent.value() : QString(), state.read(supportCacheBumpProvider)};
  };
  const std::pair<QString, int> replied = run(replyThenCounter(actions(), container()));
  EXPECT_EQ(replied.first, QStringLiteral("msg_7"));
  EXPECT_EQ(replied.second, 1) << "raised before the result comes back";
  // Four first loads, one POST for the reply and three reloads make 8 requests.
  ASSERT_TRUE(settlesAt(4 + 1 + 3));
  // Two watched lists, each loaded at the start and once more after the reply.
  EXPECT_EQ(count("GET", "/api/support/tickets"), 4);
  EXPECT_EQ(count("GET", "/api/support/tickets/t1"), 2);
  EXPECT_EQ(count("GET", "/api/help/articles"), 1) << "articles do not follow the counter";

  server.route("POST", "/api/support/ai", okData(Json{{"answer", "Restart it"}, {"rate", Json{{"limit", 20}, {"remaining", 19}}}}));
  const SupportActionResult<AssistantReply> asked = run(actions().ask(QStringLiteral("Printer?"), {}, QStringLiteral("bn")));
  ASSERT_TRUE(asked.isOk());
  EXPECT_EQ(asked.value().remaining, 19);
  // Just the question's own POST is added, giving 9: asking the assistant changes no ticket, so no
  // view loads again.
  EXPECT_TRUE(settlesAt(4 + 1 + 3 + 1));
  EXPECT_EQ(bumps(), 1);

  server.route("PATCH", "/api/support/tickets/t1", okData(Json{{"status", "closed"}}));
  EXPECT_EQ(run(actions().setStatus(QStringLiteral("t1"), QStringLiteral("closed"))).value(), QStringLiteral("closed"));
  EXPECT_EQ(bumps(), 2);
  // The status change adds its PATCH and three more reloads to the 9 before it, 13 in all.
  EXPECT_TRUE(settlesAt(4 + 1 + 3 + 1 + 1 + 3));
}

TEST_F(SupportStateTest, FailedChangesKeepTheirClassAndReloadNothing) {
  // The cases pair a coded error body with plain text. With a code, the server's message is kept;
  // without one, the status decides the kind and the message becomes "HTTP" and the number, so a
  // bare 403 is still forbidden and a bare 500 is failed.
  const struct {
    const char *name;
    Response answer;
    SupportActionError expected;
  } cases[] = {
      {"forbidden code", errorCode(403, "forbidden", "Not yours"), {SupportActionErrorKind::forbidden, "Not yours"}},
      {"forbidden status", Response::text(403, "no"), {SupportActionErrorKind::forbidden, "HTTP 403"}},
      {"rate limited", errorCode(429, "rate_limited", "Slow down"), {SupportActionErrorKind::rateLimited, "Slow down"}},
      {"validation", errorCode(400, "body_required", "Write something"), {SupportActionErrorKind::failed, "Write something"}},
      {"server", Response::text(500, "boom"), {SupportActionErrorKind::failed, "HTTP 500"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.route("POST", "/api/support/tickets/t1/messages", c.answer);
    const SupportActionResult<QString> sent = run(actions().reply(QStringLiteral("t1"), QStringLiteral("hi")));
    ASSERT_TRUE(sent.isErr());
    EXPECT_EQ(sent.error(), c.expected) << sent.error().message.toStdString();
  }
  server.route("PATCH", "/api/support/tickets/t1", Response::text(403, "no"));
  const SupportActionResult<QString> status = run(actions().setStatus(QStringLiteral("t1"), QStringLiteral("closed")));
  // The same bare 403 gave "HTTP 403" for a reply. A status change puts its own sentence in place
  // of that text.
  EXPECT_EQ(status.error(), (SupportActionError{SupportActionErrorKind::forbidden, QStringLiteral("You cannot change this ticket")}));
  EXPECT_EQ(count("PATCH", "/api/support/tickets/t1"), 1) << "a ticket edit is sent once";
  server.route("POST", "/api/support/ai", errorCode(429, "rate_limited", "Too many questions"));
  EXPECT_EQ(run(actions().ask(QStringLiteral("?"), {}, QStringLiteral("en"))).error().typeName(),
            QStringLiteral("SupportActionRateLimited"));
  // Covers all the failures above: the counter rises on success alone, so a refused change doesn't
  // make the open views load again.
  EXPECT_EQ(bumps(), 0);
}

TEST_F(SupportStateTest, TheAssistantHearsTheLastSixTurnsWithoutTheFailedOnes) {
  QList<AssistantChatTurn> chat;
  for (int i = 1; i <= 5; ++i) {
    chat.append({AssistantChatKind::question, QStringLiteral("q%1").arg(i)});
    // The third question fails, so its place is taken by an error entry and the chat holds ten
    // entries, nine of them usable.
    if (i == 3) {
      chat.append({AssistantChatKind::error, QStringLiteral("Couldn't reach the assistant.")});
    } else {
      chat.append({AssistantChatKind::answer, QStringLiteral("a%1").arg(i)});
    }
  }
  const QList<AssistantTurn> history = assistantHistoryOf(chat);
  // Dropping the error leaves q1 a1 q2 a2 q3 q4 a4 q5 a5. The question that failed stays, so q3 at
  // index 4 is followed directly by q4 at index 5.
  ASSERT_EQ(history.size(), 9);
  EXPECT_EQ(history.at(4).role, QStringLiteral("user"));
  EXPECT_EQ(history.at(4).content, QStringLiteral("q3"));
  EXPECT_EQ(history.at(5).content, QStringLiteral("q4")) << "the failed turn is left out";

  server.route("POST", "/api/support/ai", okData(Json{{"answer", "ok"}}));
  // All nine turns are handed over; ask() does the cutting to six. That leaves index 3 onwards, so
  // the history sent starts with the answer a2 and not with a question. The new question q6
  // travels in its own field and does not count as a turn.
  ASSERT_TRUE(run(actions().ask(QStringLiteral("q6"), history, QStringLiteral("bn"))).isOk());
  const Json sent = server.requestsTo("POST", "/api/support/ai").front().bodyJson();
  EXPECT_EQ(sent, parseJson(std::string_view(R"({"question":"q6","locale":"bn","history":[
      {"role":"assistant","content":"a2"},{"role":"user","content":"q3"},{"role":"user","content":"q4"},
      {"role":"assistant","content":"a4"},{"role":"user","content":"q5"},{"role":"assistant","content":"a5"}]})"))
                      .value_or(Json()))
      << sent.dump();
}

TEST_F(SupportStateTest, OnlyAFailedTicketListGoesToTheCrashLog) {
  // Each of the four loads is given an error, so that the difference in logging can come just from
  // which provider failed.
  server.route("GET", kTickets, errorCode(500, "db_down", "Tickets are unavailable"));
  server.route("GET", "/api/support/tickets/t9", errorCode(404, "not_found", "No such ticket"));
  server.route("GET", kArticles, errorCode(400, "bad_query", "Bad search"));
  server.route("GET", "/api/help/articles/gone", errorCode(404, "not_found", "No such article"));
  EXPECT_EQ(failureMessage(supportTicketsProvider(SupportTicketsQuery{})), QStringLiteral("Tickets are unavailable"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports.front().text.contains(QStringLiteral("Tickets are unavailable")));
  // The context is the last line of the report's text, after the error itself, hence endsWith and
  // not contains.
  EXPECT_TRUE(reports.front().text.endsWith(QStringLiteral("\n[context: support.tickets_load_failed]"))) << reports.front().text.toStdString();
  EXPECT_EQ(failureMessage(supportTicketProvider(QStringLiteral("t9"))), QStringLiteral("No such ticket"));
  EXPECT_EQ(failureMessage(helpArticlesProvider(HelpArticlesQuery{})), QStringLiteral("Bad search"));
  EXPECT_EQ(failureMessage(helpArticleProvider(QStringLiteral("gone"))), QStringLiteral("No such article"));
  EXPECT_EQ(reports.size(), 1u) << "the other loads are not logged";
}

TEST_F(SupportStateTest, TicketTimesAreSecondsMillisecondsOrText) {
  // Three spellings of a time, and a string where a ticket object belongs. The string is skipped
  // without failing the page, so four items give three tickets.
  server.route("GET", kTickets, okData(Json{{"items", Json::array({ticketJson("a", 1700000000), ticketJson("b", 1700000000123LL),
                                                                   ticketJson("c", "2026-03-01T10:15:00Z"), "junk"})}}));
  const SupportTicketsPage page = value(supportTicketsProvider(SupportTicketsQuery{}));
  ASSERT_EQ(page.tickets.size(), 3);
  // 1700000000 is taken as seconds and multiplied by 1000, while the thirteen-digit value below is
  // already in milliseconds and stays as it is.
  EXPECT_EQ(page.tickets.at(0).createdAtMs, 1700000000000LL);
  EXPECT_EQ(page.tickets.at(1).createdAtMs, 1700000000123LL);
  // The Z in the text means UTC, so the expected moment is built in UTC as well; local time would
  // make the result depend on the machine.
  EXPECT_EQ(page.tickets.at(2).createdAtMs, QDateTime(QDate(2026, 3, 1), QTime(10, 15), Qt::UTC).toMSecsSinceEpoch());
}

TEST_F(SupportStateTest, TheContactsHoursFollowTheLanguage) {
  // The last two fields are the English and the Bengali hours, in that order.
  const SupportContact englishOnly{QStringLiteral("+8801700000000"), std::nullopt, QStringLiteral("9am-9pm"), std::nullopt};
  const SupportContact bengaliOnly{std::nullopt, std::nullopt, std::nullopt, QStringLiteral("সকাল ৯টা-রাত ৯টা")};
  const SupportContact both{std::nullopt, std::nullopt, QStringLiteral("9am-9pm"), QStringLiteral("সকাল ৯টা")};
  // The fallback runs one way: Bengali readers get the English hours when there are no Bengali
  // ones, but English readers get nothing when just Bengali hours exist.
  EXPECT_EQ(englishOnly.hoursFor(QStringLiteral("bn")), QStringLiteral("9am-9pm"));
  EXPECT_EQ(bengaliOnly.hoursFor(QStringLiteral("en")), std::nullopt);
  EXPECT_EQ(bengaliOnly.hoursFor(QStringLiteral("bn")), QStringLiteral("সকাল ৯টা-রাত ৯টা"));
  EXPECT_EQ(both.hoursFor(QStringLiteral("bn")), QStringLiteral("সকাল ৯টা"));
  // A language other than Bengali is treated as English.
  EXPECT_EQ(both.hoursFor(QStringLiteral("fr")), QStringLiteral("9am-9pm"));
}

TEST_F(SupportStateTest, TheContactIsEmptyRatherThanAnErrorUnlessItsValuesAreNotText) {
  server.route("GET", "/api/support-contact",
               okData(Json{{"phone", " 09612-000000 "}, {"whatsapp", "   "}, {"hours_en", "Sat-Thu 9-9"}}));
  const SupportContact read = value(supportContactProvider);
  // Spaces around the phone are trimmed, a WhatsApp value of nothing but spaces counts as absent,
  // and so does the missing hours_bn.
  EXPECT_EQ(read, (SupportContact{QStringLiteral("09612-000000"), std::nullopt, QStringLiteral("Sat-Thu 9-9"), std::nullopt}));

  // Without this the provider would go on giving the contact it has already loaded, and the new
  // route would never be asked.
  container().invalidate(supportContactProvider);
  server.route("GET", "/api/support-contact", errorCode(503, "unavailable", "Down"));
  EXPECT_TRUE(value(supportContactProvider).isEmpty()) << "a failed load is the empty record";

  container().invalidate(supportContactProvider);
  server.route("GET", "/api/support-contact", okData(Json{{"phone", 9612000000LL}}));
  // A failed request is hidden behind the empty record, but a successful answer with the wrong
  // type is passed on as an error.
  EXPECT_TRUE(failure(supportContactProvider)) << "a number for the phone is a fault of the answer";

  switchClient(nullptr);
  // The count is taken after the client is removed, so the two comparisons show that the empty
  // contact came without a request.
  const int asked = server.requestCount();
  EXPECT_TRUE(value(supportContactProvider).isEmpty());
  EXPECT_EQ(server.requestCount(), asked);
}

}  // namespace
}  // namespace tavro::test::integrations_support
