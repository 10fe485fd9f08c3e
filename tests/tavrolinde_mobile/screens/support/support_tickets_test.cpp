// The support tickets list, the new-ticket form and the ticket thread in the real shell against a loopback
// server: what each list key asks, the empty and failed states, the card's words and date, ids as one
// path segment, the form's limits and hand-over to the thread, and the thread's actions by status and role.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/screens/support/support_status_p.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_tickets_screen.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::support_test {

namespace {

// Builds one item of the list answer. The creation time is fixed at noon UTC on 2 March 2026, as
// milliseconds since the epoch, so local zones from UTC-12 to just below UTC+12 put it on the same
// calendar day and the date texts compared later hold there.
Json ticketRow(const char *id, const char *status, const char *category, Json lastMessageAt = nullptr) {
  Json row{{"id", id}, {"ticket_no", "1042"}, {"subject", "Printer stops"}, {"category", category}, {"status", status},
           {"created_at", QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()}};
  // Without a last message the key is left out of the row altogether, not sent as null; the date
  // test relies on such a row falling back to its creation date.
  if (!lastMessageAt.is_null()) row["last_message_at"] = std::move(lastMessageAt);
  return row;
}

// The ticket's path as the server received it: the id as one segment.
QString ticketPath(const QString &id) { return kTicketsPath + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id)); }

}  // namespace

// The running total of list requests carries this test: 1 on opening, 3 after two typed letters, 4
// when the search is hidden, 5 after the Closed chip. A step that asks twice, or not at all,
// breaks the exact count that follows it.
TEST(SupportTicketsList, EveryTrimmedChangeAsksAtOnceHidingTheSearchReturnsAndTheSameChipAsksNothing) {
  SupportFixture f;
  f.openPage(QStringLiteral("/home/support"));
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kTicketsPath) == 1; }));
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "limit"), QStringLiteral("50"));
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "page"), QStringLiteral("1"));
  // With no search there is no q key in the request at all, which is told apart here from a q sent
  // with nothing in it.
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "q"), QStringLiteral("<absent>"));
  f.click("support-search-toggle");
  EXPECT_TRUE(f.shown("support-search")->hasFocus());
  // The letters go in separately to show that a search waits for no pause in typing: one request
  // for "a", one for "ab", and with the opening request that makes 3.
  f.type("support-search", QStringLiteral("a"));
  f.type("support-search", QStringLiteral("b"));
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kTicketsPath) == 3; }));
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "q"), QStringLiteral("ab"));
  // The field now holds "ab " but the trimmed search is still "ab", so there is nothing new to
  // ask.
  f.type("support-search", QStringLiteral(" "));
  // An expected false needs the full bounded wait: it gives an unwanted request time to arrive,
  // where a count read straight away could pass too early. The exact count is checked again
  // afterwards.
  EXPECT_FALSE(f.settleUntil([&] { return f.count("GET", kTicketsPath) > 3; }, 80)) << "a trailing blank is no new search";
  EXPECT_EQ(f.count("GET", kTicketsPath), 3);
  // An empty answer to a search gets its own state with no button. The first-ticket state with its
  // action, checked at the end, belongs to an empty list without a search.
  ASSERT_NE(f.shown("support-tickets-no-match"), nullptr);
  EXPECT_EQ(f.shown<EmptyState>("support-tickets-no-match")->actionButton(), nullptr);
  // Hiding the field also drops what was typed in it, so the list is asked a fourth time, now
  // without q. Otherwise the list would stay narrowed by a search the user can't see.
  f.click("support-search-toggle");
  EXPECT_EQ(f.shown("support-search"), nullptr);
  EXPECT_TRUE(f.settleUntil([&] { return f.count("GET", kTicketsPath) == 4; }));
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "q"), QStringLiteral("<absent>"));
  f.click("support-filter-closed");
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kTicketsPath) == 5; }));
  EXPECT_EQ(f.lastQuery("GET", kTicketsPath, "status"), QStringLiteral("closed"));
  // The chips work as a choice, not as a toggle: a second click on the selected one neither clears
  // the filter nor reloads, and the chip stays selected.
  f.click("support-filter-closed");
  EXPECT_FALSE(f.settleUntil([&] { return f.count("GET", kTicketsPath) > 5; }, 80)) << "the selected chip again reloaded";
  EXPECT_EQ(f.count("GET", kTicketsPath), 5);
  EXPECT_TRUE(f.shown<FilterChip>("support-filter-closed")->isSelectedChip());
  // Closed, nothing, no search: the first-ticket empty state with its action.
  auto *empty = f.shown<EmptyState>("support-tickets-empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No support tickets yet"));
  empty->actionButton()->click();
  EXPECT_TRUE(f.settleUntil([&] { return f.router().location() == QStringLiteral("/home/support/new"); }));
}

// The id "t/1?x" is chosen because a raw slash would split the path and a raw question mark would
// start a query. Encoded, it travels as "t%2F1%3Fx", one segment.
TEST(SupportTicketsList, CardsShowTheLastMessageDateOrTheCreationDateUnknownStatusesMutedAndOpenTheirIdAsOneSegment) {
  SupportFixture f;
  const qint64 lastMessage = QDateTime(QDate(2026, 4, 9), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  // The first row pairs an unknown status and category with a last message; the second has known
  // words and no last message. Between them they take both branches of the date, the category and
  // the badge text.
  f.server.route(QStringLiteral("GET"), kTicketsPath,
                 okData(Json{{"items", Json::array({ticketRow("t/1?x", "weird", "x", lastMessage), ticketRow("t2", "resolved", "billing")})}}));
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t/1?x")), okData(supportTicket("t/1?x")));
  f.openPage(QStringLiteral("/home/support"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shownNamed(QStringLiteral("support-ticket-tile")).size() == 2; }));
  const QList<QWidget *> cards = f.shownNamed(QStringLiteral("support-ticket-tile"));
  const auto textIn = [](QWidget *card, const char *name) { return card->findChild<QLabel *>(QString::fromLatin1(name))->text(); };
  // The last message wins over the creation date: the first row was created on 2 March as well,
  // yet shows 9 April.
  EXPECT_EQ(textIn(cards.at(0), "support-ticket-date"), QStringLiteral("Apr 9, 2026"));
  EXPECT_EQ(textIn(cards.at(1), "support-ticket-date"), QStringLiteral("Mar 2, 2026"));
  // A category the app doesn't know is shown as Other, whereas an unknown status keeps the
  // server's own word on the badge.
  EXPECT_EQ(textIn(cards.at(0), "support-ticket-category"), QStringLiteral("Other"));
  EXPECT_EQ(textIn(cards.at(1), "support-ticket-category"), QStringLiteral("Billing"));
  auto *badge = cards.at(0)->findChild<SupportStatusBadge *>(QStringLiteral("support-status-badge"));
  EXPECT_EQ(badge->text(), QStringLiteral("weird"));
  // The colours are asked of the tone function directly, since the badge's text alone wouldn't
  // show that an unknown status is drawn muted.
  EXPECT_EQ(supportStatusTones(QStringLiteral("weird")).text, ColorToken::fgMuted);
  EXPECT_EQ(supportStatusTones(QStringLiteral("weird")).background, ColorToken::surfaceSunken);
  QTest::mouseClick(cards.at(0), Qt::LeftButton);
  // The count is taken on the encoded path, so a card that opened the raw id would leave it at 0
  // and fail here.
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", ticketPath(QStringLiteral("t/1?x"))) == 1; }));
  auto *thread = f.shown<SupportTicketDetailScreen>("support-ticket-detail-screen");
  ASSERT_NE(thread, nullptr);
  // The screen must hold the decoded id again. If it kept the encoded form, encoding it once more
  // for a request would turn "%2F" into "%252F".
  EXPECT_EQ(thread->ticketId(), QStringLiteral("t/1?x"));
}

TEST(SupportTicketsList, AFailedLoadShowsRetryAndGoesToTheCrashLog) {
  std::vector<ErrorReport> reports;
  // The setter hands back the sink it replaces, which is kept so that later tests report where
  // they did before. The lambda holds a reference to `reports`, so it must not stay installed once
  // this test has returned.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  {
    // The fixture lives in a block of its own, so it is torn down while the capturing sink and the
    // vector behind it still exist.
    SupportFixture f;
    f.server.route(QStringLiteral("GET"), kTicketsPath, errorCode(500, "internal"));
    f.openPage(QStringLiteral("/home/support"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-tickets-error") != nullptr; }));
    EXPECT_EQ(f.shown<EmptyState>("support-tickets-error")->setup().title, QStringLiteral("Couldn't load tickets"));
    // The route is replaced before the button is pressed, so the retry meets a working server and
    // the error state has to give way to a card.
    f.server.route(QStringLiteral("GET"), kTicketsPath, okData(Json{{"items", Json::array({ticketRow("t1", "open", "pos")})}}));
    f.shown<EmptyState>("support-tickets-error")->actionButton()->click();
    EXPECT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-tile") != nullptr; }));
  }
  setErrorReportSink(previous);
  ASSERT_FALSE(reports.empty());
  // Only the end of the text is compared: the context tag is fixed, while what comes before it
  // describes the particular failure.
  EXPECT_TRUE(reports.front().text.endsWith(QStringLiteral("[context: support.tickets_load_failed]")));
}

// The first argument chooses Bengali when true. The "x" cases pin the fallbacks: an unknown
// category reads as Other and an unknown priority as Normal, in the language asked for.
TEST(SupportTicketsWords, LabelsOfStatusCategoryAndPriorityInBothLanguages) {
  EXPECT_EQ(supportStatusLabel(true, QStringLiteral("resolved")), QStringLiteral("সমাধান হয়েছে"));
  EXPECT_EQ(supportCategoryLabel(false, QStringLiteral("sync")), QStringLiteral("Sync"));
  EXPECT_EQ(supportCategoryLabel(true, QStringLiteral("x")), QStringLiteral("অন্যান্য"));
  EXPECT_EQ(supportPriorityLabel(false, QStringLiteral("x")), QStringLiteral("Normal"));
  EXPECT_EQ(supportPriorityLabel(true, QStringLiteral("urgent")), QStringLiteral("জরুরি"));
}

TEST(SupportTicketNew, SubjectAndMessageRulesAndTheMessageLimit) {
  SupportFixture f;
  f.openPage(QStringLiteral("/home/support/new"));
  struct Case {
    const char *subject;
    const char *message;
    bool valid;
  };
  // The subject needs three characters after trimming: " ab " has four as typed but counts as two,
  // so it is refused. A message of blanks and line breaks counts as empty, and a single letter is
  // enough.
  for (const Case &c : {Case{"ab", "help", false}, Case{" ab ", "help", false}, Case{"abc", "", false}, Case{"abc", "  \n \n", false},
                        Case{"abc", "x", true}}) {
    // Typing adds to what a field already holds, so both are emptied first; otherwise the second
    // case would be judged on the text of the first as well.
    f.shown<QLineEdit>("support-subject")->clear();
    f.shown<QPlainTextEdit>("support-body")->clear();
    f.type("support-subject", QString::fromLatin1(c.subject));
    f.typePlain("support-body", QString::fromLatin1(c.message));
    EXPECT_EQ(f.enabled("support-new-save"), c.valid) << c.subject << "|" << c.message;
  }
  auto *body = f.shown<QPlainTextEdit>("support-body");
  // The limit is filled in one go and only the character beyond it is typed, which shows both that
  // exactly 8000 are accepted and that one more key press changes nothing.
  body->setPlainText(QString(8000, QLatin1Char('m')));
  f.settle();
  EXPECT_EQ(body->toPlainText().size(), 8000);
  QTest::keyClicks(body, QStringLiteral("n"));
  EXPECT_EQ(body->toPlainText().size(), 8000) << "the 8001st is refused";
  EXPECT_EQ(f.shown<QLineEdit>("support-subject")->maxLength(), 200);
}

TEST(SupportTicketNew, ACreatedTicketReplacesTheFormAndTheOpenerListsItAndSignedOutKeepsTheForm) {
  SupportFixture f;
  // Stands in for the server's table. The list route captures it by reference and reads it at
  // request time, so the list is empty when first opened and holds the new ticket after the POST.
  Json stored = Json::array();
  f.server.route(QStringLiteral("GET"), kTicketsPath, [&stored](const LoopbackHttpRequest &) { return okData(Json{{"items", stored}}); });
  f.server.route(QStringLiteral("POST"), kTicketsPath, [&stored](const LoopbackHttpRequest &request) {
    stored.push_back(ticketRow("t9", "open", "other"));
    Json created = supportTicket("t9", "open", "other");
    // The answer echoes the subject that was sent, as a server would, in place of the one the
    // ticket helper fills in.
    created["subject"] = request.bodyJson()["subject"];
    return okData(created);
  });
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t9")), okData(supportTicket("t9")));
  f.openPage(QStringLiteral("/home/support"));
  f.click("support-new");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-subject") != nullptr; }));
  // Blanks around the subject, and a blank and line break around the message, are typed on
  // purpose: the body compared below must carry both trimmed. No category is picked, so "other"
  // there is the form's default.
  f.type("support-subject", QStringLiteral("  Drawer stuck  "));
  f.typePlain("support-body", QStringLiteral(" It will not open \n"));
  f.click("support-new-save");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-detail-screen") != nullptr; }));
  EXPECT_EQ(f.snack(), QStringLiteral("Ticket created"));
  EXPECT_EQ(f.lastBody("POST", kTicketsPath), (Json{{"subject", "Drawer stuck"}, {"body", "It will not open"}, {"category", "other"}}));
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/support/t9"));
  // One step back has to reach the list. Had the thread been pushed above the form instead of
  // replacing it, this would land on the filled form, and saving there could create the ticket
  // twice.
  f.router().pop();
  // The list was empty when it was left, so a card can only appear here if the list has asked the
  // server again.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-tile") != nullptr; }));
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/support"));
}

TEST(SupportTicketNew, WithoutAClientTheErrorIsNotSignedInAndTheFormStays) {
  SettingsSetup setup;
  // With no client there is nothing to send through, so the failure has to come from the app
  // itself and not from a server's answer.
  setup.client = false;
  SupportFixture f(setup);
  f.openPage(QStringLiteral("/home/support/new"));
  ASSERT_NE(f.shown("support-subject"), nullptr);
  f.type("support-subject", QStringLiteral("Scanner"));
  f.typePlain("support-body", QStringLiteral("Beeps twice"));
  f.click("support-new-save");
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Not signed in"));
  EXPECT_EQ(f.shown<QLineEdit>("support-subject")->text(), QStringLiteral("Scanner"));
  EXPECT_EQ(f.shown<QPlainTextEdit>("support-body")->toPlainText(), QStringLiteral("Beeps twice"));
  // Save must be usable again after the failure, with both texts still in place, so the user can
  // try once more without retyping.
  EXPECT_TRUE(f.enabled("support-new-save"));
}

// A language switched while the list or a thread is open: no English text is left where the page has a
// Bengali one, a search or reply as typed stays and nothing is asked of the server again.
TEST(SupportLanguage, ALanguageSwitchTurnsTheOpenListAndThreadBengali) {
  // The locale is shared by the whole process. A destructor puts it back even when an ASSERT
  // returns from the middle of the test, so later tests don't run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *page;
    QString path;
    // Object name of a widget that exists once the server's answer is on the page; texts collected
    // before that would miss the content.
    const char *ready;
  } cases[] = {{"the list", QStringLiteral("/home/support"), "support-ticket-tile"},
               {"a thread", QStringLiteral("/home/support/t1"), "support-ticket-header"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Runs the same steps for three fixtures: an English reference, a Bengali reference and the
    // page that is switched live. The texts can only be compared because all three are served the
    // same data.
    const auto opened = [&](SupportFixture &f) {
      f.server.route(QStringLiteral("GET"), kTicketsPath,
                     okData(Json{{"items", Json::array({ticketRow("t1", "open", "pos"), ticketRow("t2", "resolved", "billing")})}}));
      f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")),
                     okData(supportTicket("t1", "open", "pos",
                                          Json::array({supportMessage("m1", "virarozi", "Rahim", "The printer stops"),
                                                       supportMessage("m2", "platform", nullptr, "Please restart it")}))));
      f.openPage(c.path);
      // An EXPECT and not an ASSERT, because the lambda returns a value and a fatal assertion can
      // only be used where the function returns void.
      EXPECT_TRUE(f.settleUntil([&] { return !f.shownNamed(QString::fromLatin1(c.ready)).isEmpty(); }));
      f.settle(60);
      return test::settledTextsIn(f.app->routerView()->currentPage());
    };
    SettingsSetup inBengali;
    inBengali.bengali = true;
    SupportFixture english;
    const QSet<QString> englishTexts = opened(english);
    SupportFixture bengali(inBengali);
    const QSet<QString> bengaliTexts = opened(bengali);
    // This one starts in the default language like the English reference; only it gets typed text
    // and the live switch, so the references stay as they were collected.
    SupportFixture f;
    opened(f);
    const bool list = c.path == QLatin1String("/home/support");
    if (list) {
      f.click("support-search-toggle");
      f.type("support-search", QStringLiteral("Printer"));
    } else {
      f.typePlain("support-reply-body", QStringLiteral("still stuck"));
    }
    // The typed search makes the list ask again, so the cards are awaited a second time. The
    // request count below must be read after that answer, or the search's own request would look
    // like one caused by the switch.
    ASSERT_TRUE(f.settleUntil([&] { return !f.shownNamed(QString::fromLatin1(c.ready)).isEmpty(); }));
    f.settle(60);
    const int asked = f.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left =
        test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(f.app->routerView()->currentPage()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: given the English page itself, the helper must find something left over.
    // If it found nothing there, the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_FALSE(f.shownNamed(QString::fromLatin1(c.ready)).isEmpty());
    if (list) {
      EXPECT_EQ(f.shown<QLineEdit>("support-search")->text(), QStringLiteral("Printer"));
    } else {
      EXPECT_EQ(f.shown<QPlainTextEdit>("support-reply-body")->toPlainText(), QStringLiteral("still stuck"));
    }
    EXPECT_EQ(f.server.requestCount(), asked) << "nothing is asked again";
    // Goes back to English before the next case builds its fixtures; the destructor only acts at
    // the end of the whole test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// A language switched while the help page (a category chosen, an exchange with the assistant, a question being
// typed) or the new-ticket form (subject, category and message filled) is open: no English text is left
// where the page has a Bengali one, what was typed and chosen stays, and nothing is asked of the server again.
TEST(SupportLanguage, ALanguageSwitchTurnsTheHelpPageAndTheNewTicketFormBengali) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *page;
    QString path;
    const char *ready;
    // `fill` runs on all three pages, so the references contain the same input and exchange as the
    // switched page; `check` runs only on the switched one, after the language has changed.
    std::function<void(SupportFixture &)> fill;
    std::function<void(SupportFixture &)> check;
  } cases[] = {
      {"help", QStringLiteral("/home/help"), "help-category-pos",
       [](SupportFixture &f) {
         f.click("help-category-pos");
         f.typePlain("ai-input", QStringLiteral("How do I print labels?"));
         f.click("ai-send");
         // One exchange makes two turns, the question and its answer. Waiting for both keeps the
         // answer from arriving after the texts and the request count have been taken.
         EXPECT_TRUE(f.settleUntil([&] { return f.help()->turns().size() == 2; }));
         // A second question is typed but not sent, so the page has both a finished exchange and a
         // draft to lose when the language changes.
         f.typePlain("ai-input", QStringLiteral("and barcodes"));
       },
       [](SupportFixture &f) {
         EXPECT_TRUE(f.shown<FilterChip>("help-category-pos")->isSelectedChip());
         EXPECT_EQ(f.question()->toPlainText(), QStringLiteral("and barcodes"));
         EXPECT_EQ(f.help()->turns().size(), 2);
       }},
      {"new ticket", QStringLiteral("/home/support/new"), "support-subject",
       [](SupportFixture &f) {
         f.type("support-subject", QStringLiteral("Drawer stuck"));
         // Chosen and later checked by index, since the wording of the entry changes with the
         // language. Index 1 differs from the first entry, so a combo box rebuilt and reset to its
         // start would be noticed.
         f.shown<QComboBox>("support-category")->setCurrentIndex(1);
         f.typePlain("support-body", QStringLiteral("It will not open"));
       },
       [](SupportFixture &f) {
         EXPECT_EQ(f.shown<QLineEdit>("support-subject")->text(), QStringLiteral("Drawer stuck"));
         EXPECT_EQ(f.shown<QComboBox>("support-category")->currentIndex(), 1);
         EXPECT_EQ(f.shown<QPlainTextEdit>("support-body")->toPlainText(), QStringLiteral("It will not open"));
         EXPECT_TRUE(f.enabled("support-new-save"));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](SupportFixture &f) {
      f.server.route(QStringLiteral("GET"), kArticlesPath,
                     okData(articlesOf({helpArticle("vat", "billing", "VAT returns", "ভ্যাট রিটার্ন"), helpArticle("refunds", "pos", "Refunds", "রিফান্ড"),
                                        helpArticle("kit", "pos", "Our own checklist", "", "tenant")})));
      f.server.route(QStringLiteral("POST"), kAskPath,
                     okData(Json{{"answer", "Open Labels"}, {"sources", Json::array()}, {"escalate", true}, {"mode", "fallback"},
                                 {"rate", {{"limit", 20}, {"remaining", 19}}}}));
      f.openPage(c.path);
      EXPECT_TRUE(f.settleUntil([&] { return !f.shownNamed(QString::fromLatin1(c.ready)).isEmpty(); }));
      // Unlike in the test of the list and the thread, the input is part of the shared steps. The
      // exchange adds texts of its own, and the references need them for the comparison to cover
      // them.
      c.fill(f);
      f.settle(60);
      return test::settledTextsIn(f.app->routerView()->currentPage());
    };
    SettingsSetup inBengali;
    inBengali.bengali = true;
    SupportFixture english;
    const QSet<QString> englishTexts = opened(english);
    SupportFixture bengali(inBengali);
    const QSet<QString> bengaliTexts = opened(bengali);
    SupportFixture f;
    opened(f);
    // Read after the page is filled, so the question sent to the assistant is already counted and
    // only requests caused by the switch can raise the number.
    const int asked = f.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left =
        test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(f.app->routerView()->currentPage()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Runs after the switch and before the locale goes back to English, so it sees the state the
    // first switch left behind.
    c.check(f);
    EXPECT_EQ(f.server.requestCount(), asked) << "nothing is asked again";
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// The menu follows the status and the rights follow the role: open and pending offer the same two
// steps, resolved can be reopened or closed, closed can only be reopened, and an unknown status
// offers none though the ticket can still be edited.
TEST(SupportTicketThread, StatusesOfferTheirTransitionsAndACashierOnlyReplies) {
  struct Case {
    const char *role;
    const char *status;
    QStringList items;
    bool edit;
  };
  for (const Case &c : {Case{"owner", "open", {"Resolve", "Close ticket"}, true}, Case{"admin", "pending", {"Resolve", "Close ticket"}, true},
                        Case{"pharmacist", "resolved", {"Reopen ticket", "Close ticket"}, true}, Case{"owner", "closed", {"Reopen ticket"}, true},
                        Case{"owner", "weird", {}, true}, Case{"cashier", "open", {}, false}}) {
    SettingsSetup setup;
    setup.user = SettingsUser{QString::fromLatin1(c.role)};
    SupportFixture f(setup);
    f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")), okData(supportTicket("t1", c.status)));
    f.openPage(QStringLiteral("/home/support/t1"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-header") != nullptr; })) << c.status;
    EXPECT_EQ(f.shown("support-edit") != nullptr, c.edit) << c.role << " " << c.status;
    QStringList items;
    // A missing menu leaves the list empty, so the cases that expect no items accept either no
    // menu button or a menu without entries. Where items are expected their order counts too.
    if (auto *menu = f.shown<QToolButton>("support-status-menu")) {
      for (QAction *action : menu->menu()->actions()) items << action->text();
    }
    EXPECT_EQ(items, c.items) << c.role << " " << c.status;
    // The reply field is expected in all six cases, the closed ticket and the cashier included.
    EXPECT_NE(f.shown("support-reply-body"), nullptr);
  }
}

TEST(SupportTicketThread, AReplyIsSentTrimmedAndReloadsAndARefusedStatusChangeNamesTheRole) {
  SupportFixture f;
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")), okData(supportTicket("t1")));
  f.server.route(QStringLiteral("POST"), ticketPath(QStringLiteral("t1")) + QStringLiteral("/messages"), okData(Json{{"id", "m9"}}));
  f.server.route(QStringLiteral("PATCH"), ticketPath(QStringLiteral("t1")), LoopbackHttpResponse::json(403, Json{{"ok", false}}));
  f.openPage(QStringLiteral("/home/support/t1"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-header") != nullptr; }));
  EXPECT_NE(f.shown("support-thread-empty"), nullptr);
  // Blanks alone don't count as a reply, so the send button stays disabled until there is
  // something left after trimming.
  f.typePlain("support-reply-body", QStringLiteral("   "));
  EXPECT_FALSE(f.enabled("support-reply-send"));
  f.typePlain("support-reply-body", QStringLiteral("hi "));
  f.click("support-reply-send");
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Reply sent"); }));
  EXPECT_EQ(f.lastBody("POST", ticketPath(QStringLiteral("t1")) + QStringLiteral("/messages")), (Json{{"body", "hi"}}));
  EXPECT_TRUE(f.shown<QPlainTextEdit>("support-reply-body")->toPlainText().isEmpty());
  // The first read came from opening the thread, the second from the reload after the reply. The
  // route still serves the ticket without messages, so the count is the evidence, not the bubbles.
  EXPECT_TRUE(f.settleUntil([&] { return f.count("GET", ticketPath(QStringLiteral("t1"))) >= 2; }));
  // The action is triggered directly in the menu, without opening it as a popup, which would run
  // its own event handling.
  f.shown<QToolButton>("support-status-menu")->menu()->findChild<QAction *>(QStringLiteral("support-status-resolved"))->trigger();
  // Waits for these exact words and not just for a message, since "Reply sent" may still be
  // showing when the refusal arrives.
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Your role can't change this ticket's status."); }));
  EXPECT_EQ(f.lastBody("PATCH", ticketPath(QStringLiteral("t1"))), (Json{{"status", "resolved"}}));
}

TEST(SupportTicketThread, AShortMessageStaysOnOneLineAndALongOneWrapsWithinItsBubble) {
  SupportFixture f;
  // The sentence and its blank are 48 characters, so eight of them make 384, and 383 once the last
  // blank is trimmed: far too long for one line of a phone-wide bubble.
  const QString longBody = QStringLiteral("The printer stops after one line every morning. ").repeated(8).trimmed();
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")),
                 okData(supportTicket("t1", "open", "pos",
                                      Json::array({supportMessage("m1", "platform", nullptr, "Check the paper width in Printers & hardware, then print a test page."),
                                                   supportMessage("m2", "virarozi", nullptr, longBody.toStdString().c_str())}))));
  f.openPage(QStringLiteral("/home/support/t1"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shownNamed(QStringLiteral("support-message-body")).size() >= 2; }));
  // Label heights are final only after the layout has run with the real width, so they are read
  // after a further settling.
  f.settle(60);
  const QList<QWidget *> bodies = f.shownNamed(QStringLiteral("support-message-body"));
  ASSERT_EQ(bodies.size(), 2);
  auto *shortBody = qobject_cast<QLabel *>(bodies.at(0));
  auto *longLabel = qobject_cast<QLabel *>(bodies.at(1));
  ASSERT_TRUE(shortBody && longLabel);
  // One line's spacing is the yardstick: a height below two of them means the text sits on one
  // line, two or more mean it has wrapped. This keeps the test independent of the font in use.
  const int line = shortBody->fontMetrics().lineSpacing();
  EXPECT_LT(shortBody->height(), 2 * line) << "a message that fits the thread is folded onto several lines";
  EXPECT_GE(longLabel->height(), 2 * line) << "a long message wraps";
  // A bubble may take 82% of the window's width. The extra 1 allows for rounding: a window 390
  // wide gives 319.8, cut to 319, so up to 320 passes.
  EXPECT_LE(longLabel->parentWidget()->width(), int(f.window.width() * 0.82) + 1);
}

TEST(SupportTicketThread, NamesFollowTheAuthorKindAndTheShopSitsOnTheRightInTheAccentColour) {
  SettingsSetup setup;
  setup.vertical = BusinessVertical::gadget;
  SupportFixture f(setup);
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")),
                 okData(supportTicket("t1", "open", "pos",
                                      Json::array({supportMessage("m1", "virarozi", nullptr, "Ours"), supportMessage("m2", "platform", nullptr, "Desk"),
                                                   supportMessage("m3", "ai", nullptr, "Bot"), supportMessage("m4", "platform", "Nusrat", "Named"),
                                                   supportMessage("m5", "mystery", "Rahim", "Unknown kind")}))));
  f.openPage(QStringLiteral("/home/support/t1"));
  // The name is used as a prefix here, which also finds the labels inside the bubbles, so five
  // hits are a lower bound and not the number of messages.
  ASSERT_TRUE(f.settleUntil([&] { return f.shownNamed(QStringLiteral("support-message-")).size() >= 5; }));
  QStringList names;
  QStringList sides;
  QWidget *content = f.shown("support-thread-content");
  for (QWidget *bubble : f.shownNamed(QStringLiteral("support-message-"))) {
    // Keeps the bubbles themselves and skips their inner parts, such as the body and name labels,
    // which share the prefix and would add extra entries to both lists.
    if (bubble->objectName() != QStringLiteral("support-message-own") && bubble->objectName() != QStringLiteral("support-message-desk")) continue;
    auto *name = bubble->findChild<QLabel *>(QStringLiteral("support-message-name"));
    // A dash marks a bubble without a name label, so that a missing name still takes its place in
    // the list and later entries don't shift.
    names << (name ? name->text() : QStringLiteral("-"));
    // The bubble's centre is mapped into the thread's content, because its own coordinates start
    // at 0 wherever it sits. In a content 360 wide, a centre at 250 lies beyond 180 and counts as
    // right.
    const int middle = bubble->mapTo(content, bubble->rect().center()).x();
    sides << (middle > content->width() / 2 ? QStringLiteral("right") : QStringLiteral("left"));
  }
  // A given author name wins. Without one, the desk and the assistant get a fixed name and the
  // shop's own message gets none. An unknown author kind shows its given name and sits on the
  // shop's side.
  EXPECT_EQ(names, (QStringList{"-", "Brindexa Support", "Assistant", "Nusrat", "Rahim"}));
  EXPECT_EQ(sides, (QStringList{"right", "left", "left", "left", "right"}));
  EXPECT_EQ(static_cast<TonePanel *>(f.shown("support-message-own"))->fill(), ColorToken::accentSubtle);
}

TEST(SupportTicketEdit, TheFormSendsOnlyWhatChangedAndKnowsWhenSaveMaySend) {
  SupportTicketDetail ticket;
  ticket.subject = QStringLiteral("Printer");
  ticket.category = QStringLiteral("x");
  ticket.priority = QStringLiteral("normal");
  // The form is tried on plain values, without a page or server. An unknown category has no entry
  // to select, so the form starts at "other", which already differs from the ticket and makes a
  // patch on its own.
  SupportTicketEditForm unknown(ticket);
  EXPECT_EQ(unknown.category, QStringLiteral("other"));
  EXPECT_TRUE(unknown.canSave()) << "an unknown category already counts as changed";
  EXPECT_EQ(unknown.patch().toJson(), (Json{{"category", "other"}}));
  ticket.category = QStringLiteral("pos");
  SupportTicketEditForm form(ticket);
  EXPECT_FALSE(form.canSave());
  // The subject is compared after trimming, so "  Printer " equals "Printer" and leaves nothing to
  // send.
  form.subject = QStringLiteral("  Printer ");
  EXPECT_FALSE(form.canSave()) << "spaces only";
  form.subject = QStringLiteral("ab");
  EXPECT_TRUE(form.showsSubjectError());
  EXPECT_FALSE(form.canSave());
  // An empty subject blocks saving like a short one but shows no error, so clearing the field to
  // start over isn't met with a complaint.
  form.subject = QString();
  EXPECT_FALSE(form.showsSubjectError());
  EXPECT_FALSE(form.canSave());
  // The subject is back at the ticket's value, so the patch must hold the priority alone; fields
  // that were touched and restored don't go out.
  form.subject = QStringLiteral("Printer");
  form.priority = QStringLiteral("urgent");
  EXPECT_EQ(form.patch().toJson(), (Json{{"priority", "urgent"}}));
}

TEST(SupportTicketEdit, TheSheetSavesAPatchCancelSendsNothingAndARefusalNamesTheRole) {
  SupportFixture f;
  // The unknown category makes the sheet open with a change already pending: it shows Other and
  // Save is enabled before anything is typed.
  Json ticket = supportTicket("t1", "open", "weird");
  f.server.route(QStringLiteral("GET"), ticketPath(QStringLiteral("t1")), okData(ticket));
  f.server.route(QStringLiteral("PATCH"), ticketPath(QStringLiteral("t1")), LoopbackHttpResponse::json(403, Json{{"ok", false}}));
  f.openPage(QStringLiteral("/home/support/t1"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit") != nullptr; }));
  f.click("support-edit");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit-sheet") != nullptr; }));
  EXPECT_EQ(f.shown<QComboBox>("support-edit-category")->currentText(), QStringLiteral("Other"));
  EXPECT_TRUE(f.enabled("support-edit-save"));
  f.click("support-edit-cancel");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit-sheet") == nullptr; }));
  // Cancelling is tested while there is something to save, so a sheet that saved on closing would
  // be caught by this wait.
  EXPECT_FALSE(f.settleUntil([&] { return f.count("PATCH", ticketPath(QStringLiteral("t1"))) > 0; }, 80)) << "cancel saved";
  EXPECT_EQ(f.count("PATCH", ticketPath(QStringLiteral("t1"))), 0);
  f.click("support-edit");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit-sheet") != nullptr; }));
  // Replaces the field's text instead of adding to it, so the subject is exactly "ab", one short
  // of the minimum.
  f.retype("support-edit-subject", QStringLiteral("ab"));
  EXPECT_NE(f.shown("support-edit-subject-error"), nullptr);
  EXPECT_FALSE(f.enabled("support-edit-save"));
  f.retype("support-edit-subject", QString());
  EXPECT_EQ(f.shown("support-edit-subject-error"), nullptr);
  EXPECT_FALSE(f.enabled("support-edit-save"));
  // Puts back the subject the ticket came with. The field was edited three times, yet the patch
  // below carries only the category, since values are compared and not edits.
  f.retype("support-edit-subject", QStringLiteral("Printer stops after one line"));
  f.click("support-edit-save");
  // A refused edit is answered with the same words as a refused status change, although this patch
  // carries no status.
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Your role can't change this ticket's status."); }));
  EXPECT_EQ(f.lastBody("PATCH", ticketPath(QStringLiteral("t1"))), (Json{{"category", "other"}}));
}

}  // namespace tavro::support_test
