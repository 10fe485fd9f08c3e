// The help assistant against a loopback server: the history each question carries, the quota line, the
// rate-limit and failure turns, the fallback notes, the ticket offer, the suggestions, Enter and clearing
// while a question is out, and the typing indicator with and without motion.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/screens/support/help/help_assistant_panel_p.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::support_test {

namespace {

// The reply body of an ordinary AI answer: no sources, no offer to escalate, mode "ai". Without a
// rate the "rate" key is left out altogether, not sent as null; the quota checks need exactly that
// for a reply that reports nothing.
Json assistantAnswer(const std::string &answer, Json rate = nullptr) {
  Json data{{"answer", answer}, {"sources", Json::array()}, {"escalate", false}, {"mode", "ai"}};
  if (!rate.is_null()) data["rate"] = std::move(rate);
  return data;
}

// Asks through the field and the Ask button, and waits for the answer's turn.
void askAndWait(SupportFixture &f, const QString &question) {
  // The count is taken before sending, because a finished exchange adds two turns: the question,
  // then either the answer or the error that took its place. It therefore suits only a panel with
  // nothing out and nobody clearing it meanwhile.
  const qsizetype before = f.help()->turns().size();
  f.typePlain("ai-input", question);
  f.click("ai-send");
  // A failed ASSERT leaves this helper but not the test that called it, so the question is printed
  // to show which of several exchanges stalled.
  ASSERT_TRUE(f.settleUntil([&] { return f.help()->turns().size() == before + 2; })) << question.toStdString();
}

}  // namespace

TEST(HelpAssistant, SevenExchangesSendTheLastSixTurnsNeverTheNewQuestionAndErrorTurnsSendOnlyTheirQuestion) {
  SupportFixture f;
  int asked = 0;
  // The reply is chosen by the running count, so answers carry the number of their question: the
  // second request fails and the third is still "Answer 3".
  f.server.route(QStringLiteral("POST"), kAskPath, [&asked](const LoopbackHttpRequest &) {
    ++asked;
    if (asked == 2) return errorCode(500, "internal");
    return okData(assistantAnswer("Answer " + std::to_string(asked) + " from Tavrolinde"));
  });
  f.openPage(QStringLiteral("/home/help"));
  // The spaces around the text are there to be trimmed: "  Question 1 " must arrive as "Question
  // 1". Each pass waits for its two turns, so the requests reach the server in the order of their
  // numbers.
  for (int i = 1; i <= 7; ++i) askAndWait(f, QStringLiteral("  Question %1 ").arg(i));
  const QList<LoopbackHttpRequest> sent = f.sent("POST", kAskPath);
  // Must stop here on a mismatch, since at(2) below is read by position.
  ASSERT_EQ(sent.size(), 7);
  // With nothing said before, the key itself is missing; an empty array would fail this.
  EXPECT_FALSE(Json(sent.first().bodyJson()).contains("history"));
  EXPECT_EQ(Json(sent.first().bodyJson())["question"], "Question 1");
  EXPECT_EQ(Json(sent.first().bodyJson())["locale"], "en");
  // The failed second exchange gave its question only.
  EXPECT_EQ(Json(sent.at(2).bodyJson())["history"],
            Json::parse(R"([{"role":"user","content":"Question 1"},{"role":"assistant","content":"Answer 1 from Tavrolinde"},
                            {"role":"user","content":"Question 2"}])"));
  const Json last = sent.last().bodyJson();
  EXPECT_EQ(last["question"], "Question 7");
  // By question 7 the usable turns are Q1 A1 Q2 Q3 A3 Q4 A4 Q5 A5 Q6 A6, eleven in all as the
  // failed exchange left no answer. The last six start at Q4. The new question travels in its own
  // field, and the answers go back spelling Tavrolinde just as the server sent it.
  EXPECT_EQ(last["history"], Json::parse(R"([{"role":"user","content":"Question 4"},{"role":"assistant","content":"Answer 4 from Tavrolinde"},
                                             {"role":"user","content":"Question 5"},{"role":"assistant","content":"Answer 5 from Tavrolinde"},
                                             {"role":"user","content":"Question 6"},{"role":"assistant","content":"Answer 6 from Tavrolinde"}])"));
  // Answers show with the brand filled in, only the latest keyed "ai-answer".
  EXPECT_EQ(f.shownNamed(QStringLiteral("ai-answer")).size(), 1);
  // The comparison stops before the brand, so it holds whichever name is filled in.
  EXPECT_TRUE(f.label("ai-answer").startsWith(QStringLiteral("Answer 7 from ")));
}

TEST(HelpAssistant, TheQuotaLineFollowsTheReportsAndARateLimitTurnsItToZeroInTheWarningColours) {
  for (const bool bengali : {false, true}) {
    SettingsSetup setup;
    setup.bengali = bengali;
    SupportFixture f(setup);
    // Three replies used up in order, one for each question below: one that reports 19 of 20 left,
    // one that reports nothing, and one failure. Reordering them changes what every later line
    // expects.
    f.server.enqueue(QStringLiteral("POST"), kAskPath,
                     QList<LoopbackHttpResponse>{okData(assistantAnswer("One", Json{{"limit", 20}, {"remaining", 19}, {"window_seconds", 300}})),
                                                 okData(assistantAnswer("Two")), errorCode(500, "internal")});
    f.openPage(QStringLiteral("/home/help"));
    // No question has been asked yet, so the 20 and the 5 minutes are what the panel shows before
    // any report. The Bengali line keeps Western digits here, unlike the article counts of the
    // help centre.
    EXPECT_EQ(f.label("ai-quota-text"), bengali ? QStringLiteral("প্রতি 5 মিনিটে সর্বোচ্চ 20টি প্রশ্ন") : QStringLiteral("Up to 20 questions every 5 min"));
    askAndWait(f, QStringLiteral("a"));
    const QString left = bengali ? QStringLiteral("20টির মধ্যে 19টি প্রশ্ন বাকি") : QStringLiteral("19 of 20 questions left");
    EXPECT_EQ(f.label("ai-quota-text"), left);
    askAndWait(f, QStringLiteral("b"));
    EXPECT_EQ(f.label("ai-quota-text"), left) << "a reply without rate leaves the line";
    askAndWait(f, QStringLiteral("c"));
    EXPECT_EQ(f.label("ai-quota-text"), left) << "another failure keeps the quota";
    // A failure is a turn of its own whose message sits in error, which is why askAndWait could
    // wait for it like for an answer.
    EXPECT_EQ(*f.help()->turns().last().error,
              bengali ? QStringLiteral("সহকারীর সাথে সংযোগ করা যায়নি। অনুগ্রহ করে আবার চেষ্টা করুন।") : QStringLiteral("Couldn't reach the assistant. Please try again."));
  }
  // A fresh panel whose very first reply is the rate limit, so "0 of 20" can't be left over from
  // an earlier report: the limit of 20 is the one shown before any report, and only the remainder
  // drops.
  SupportFixture f;
  f.server.route(QStringLiteral("POST"), kAskPath, errorCode(429, "rate_limited"));
  f.openPage(QStringLiteral("/home/help"));
  askAndWait(f, QStringLiteral("fast"));
  EXPECT_EQ(f.label("ai-quota-text"), QStringLiteral("0 of 20 questions left"));
  // The warning is a property of the surrounding "ai-quota" widget, while the words are in its
  // "ai-quota-text" label.
  EXPECT_TRUE(f.shown("ai-quota")->property("warning").toBool());
  EXPECT_EQ(f.label("ai-answer"), QStringLiteral("You're asking a bit fast. Please wait a moment and try again."));
  EXPECT_EQ(f.shown("ai-copy"), nullptr) << "no copy for an error";
  // Sending does not look at the quota.
  f.typePlain("ai-input", QStringLiteral("again"));
  EXPECT_TRUE(f.enabled("ai-send"));
}

TEST(HelpAssistant, FallbackRepliesShowTheirNoteSourcesOpenTheReaderAndEscalatingKeepsTheConversation) {
  SupportFixture f;
  // Both replies are fallbacks and differ in their reason: "empty_answer" brings the plain
  // fallback note, "provider_down" the note that the assistant is unavailable. Only the second has
  // text and asks to escalate.
  f.server.enqueue(QStringLiteral("POST"), kAskPath,
                   QList<LoopbackHttpResponse>{
                       okData(Json{{"answer", ""}, {"mode", "fallback"}, {"fallback_reason", "empty_answer"},
                                   {"sources", Json::array({Json{{"slug", "first-sale"}, {"title", "First sale in Tavrolinde"}}})}}),
                       okData(Json{{"answer", "General steps"}, {"mode", "fallback"}, {"fallback_reason", "provider_down"}, {"escalate", true},
                                   {"sources", Json::array({Json{{"slug", "refunds"}, {"title", "Refunds"}}})}})});
  // The article's title differs from the title its source carries, "First sale in Tavrolinde", so
  // the reader's heading below shows that the article itself was fetched by the slug.
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/first-sale"),
                 okData(Json{{"category", "pos"}, {"title_en", "First sale"}, {"body_en", "Open New sale."}}));
  f.openPage(QStringLiteral("/home/help"));
  askAndWait(f, QStringLiteral("empty?"));
  EXPECT_TRUE(f.label("ai-answer").isEmpty());
  // An empty answer still counts as a turn, but there is nothing to copy.
  EXPECT_EQ(f.shown("ai-copy"), nullptr);
  EXPECT_NE(f.shown("ai-note-fallback"), nullptr);
  EXPECT_EQ(f.shown("ai-note-unavailable"), nullptr);
  ASSERT_NE(f.shown("ai-source-first-sale"), nullptr);
  f.click("ai-source-first-sale");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
  EXPECT_EQ(f.label("help-article-reader-title"), QStringLiteral("First sale"));
  f.click("help-article-close");
  // Gives the reader time to go away before the field beneath it is typed into again.
  f.settle(60);
  askAndWait(f, QStringLiteral("down?"));
  EXPECT_NE(f.shown("ai-note-unavailable"), nullptr);
  // The copy button is back although this is a fallback too: it depends on there being text, not
  // on the mode.
  EXPECT_NE(f.shown("ai-copy"), nullptr);
  ASSERT_NE(f.shown("ai-escalate"), nullptr);
  f.click("ai-escalate");
  ASSERT_TRUE(f.settleUntil([&] { return f.router().location() == QStringLiteral("/home/support/new"); }));
  // The ticket form was opened on top of the help page, so one pop returns to it.
  f.router().pop();
  // The result is ignored because the assertion after it reports a page that never came back;
  // help() is asked again instead of keeping a pointer from before the navigation.
  f.settleUntil([&] { return f.help() != nullptr; });
  ASSERT_NE(f.help(), nullptr);
  // Two questions and two answers, all still there after leaving the page and coming back.
  EXPECT_EQ(f.help()->turns().size(), 4);
  EXPECT_EQ(f.label("ai-answer"), QStringLiteral("General steps"));
}

TEST(HelpAssistant, ASuggestionSendsItselfAndEmptiesTheFieldEnterWhileBusyKeepsTheTextAndClearingLeavesTheTypingBubble) {
  SupportFixture f;
  // Holds the reply back until release(), so the panel stays busy for as long as the checks need.
  // Without it the answer could land before Enter and the clear button are tried.
  auto gate = test::LoopbackHttpGate::create();
  f.server.route(QStringLiteral("POST"), kAskPath, okData(assistantAnswer("Late answer")).heldBy(gate));
  f.openPage(QStringLiteral("/home/help"));
  EXPECT_FALSE(f.enabled("ai-send"));
  f.typePlain("ai-input", QStringLiteral("   \n  "));
  EXPECT_FALSE(f.enabled("ai-send")) << "spaces and line breaks only";
  // typePlain adds to what the field holds, so the blank text has to go before the next typing.
  f.question()->clear();
  f.typePlain("ai-input", QStringLiteral("typed text"));
  f.click("ai-suggestion-1");
  ASSERT_TRUE(f.settleUntil([&] { return f.count("POST", kAskPath) == 1; }));
  // The suggestion's own words are sent, not the "typed text" waiting in the field, which is
  // dropped.
  EXPECT_EQ(f.lastBody("POST", kAskPath)["question"], "How do I process a refund?");
  EXPECT_TRUE(f.question()->toPlainText().isEmpty());
  EXPECT_TRUE(f.help()->busy());
  f.typePlain("ai-input", QStringLiteral("next"));
  QTest::keyClick(f.question(), Qt::Key_Return);
  // Expects the wait to run out. Looking once right after the key press would miss a question sent
  // a few events later, so the loop is kept turning for a while and either sign of sending ends it
  // early.
  EXPECT_FALSE(f.settleUntil([&] { return f.question()->toPlainText() != QStringLiteral("next") || f.count("POST", kAskPath) > 1; }, 40))
      << "a question was sent while one runs";
  EXPECT_EQ(f.question()->toPlainText(), QStringLiteral("next"));
  EXPECT_EQ(f.count("POST", kAskPath), 1);
  // The field holds "next" at this point, so text is not what is lacking: the button is off
  // because a question is out.
  EXPECT_FALSE(f.enabled("ai-send"));
  ASSERT_NE(f.shown("ai-clear"), nullptr);
  f.click("ai-clear");
  // Clearing removes the turns but does not call off the request, so the panel is empty and busy
  // at once. That is why the typing bubble stays while the suggestions, which belong to an idle
  // empty panel, do not return.
  EXPECT_TRUE(f.help()->turns().isEmpty());
  EXPECT_NE(f.shown("ai-typing"), nullptr);
  EXPECT_EQ(f.shown("ai-question"), nullptr);
  EXPECT_EQ(f.shown("ai-suggestions"), nullptr);
  EXPECT_EQ(f.shown("ai-clear"), nullptr);
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return !f.help()->busy(); }));
  // One turn and not two: the late answer is added without the question that was cleared away, so
  // askAndWait's count would never be reached here.
  ASSERT_EQ(f.help()->turns().size(), 1);
  EXPECT_EQ(f.label("ai-answer"), QStringLiteral("Late answer"));
  EXPECT_EQ(f.shown("ai-typing"), nullptr);
  // Enter with a question and nothing out sends it.
  QTest::keyClick(f.question(), Qt::Key_Return);
  ASSERT_TRUE(f.settleUntil([&] { return f.count("POST", kAskPath) == 2; }));
  EXPECT_EQ(f.lastBody("POST", kAskPath)["question"], "next");
}

TEST(HelpAssistant, AShortQuestionAndAnswerStayOnOneLineALongAnswerWrapsWithinTheBubble) {
  SupportFixture f;
  // A sentence of 79 characters four times over, 315 once the last space is trimmed: far more than
  // one line of a bubble at most 320 wide.
  const QString longAnswer = QStringLiteral("Open Sales, find the sale and tap Refund; the money goes back the way it came. ").repeated(4).trimmed();
  f.server.route(QStringLiteral("POST"), kAskPath, okData(assistantAnswer(longAnswer.toStdString())));
  f.openPage(QStringLiteral("/home/help"));
  f.typePlain("ai-input", QStringLiteral("Refund?"));
  f.click("ai-send");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("ai-answer") != nullptr; }));
  // The label exists before its final layout, and the heights below are only worth reading after
  // it.
  f.settle(60);
  QLabel *question = nullptr;
  // The question is found by its text, since "ai-question" names the bubble around it and not the
  // label.
  for (QLabel *label : f.shown("ai-question")->findChildren<QLabel *>()) {
    if (label->text() == QLatin1String("Refund?")) question = label;
  }
  ASSERT_TRUE(question);
  // Less than two line heights leaves room for padding around a single line and still rules out a
  // second one.
  EXPECT_LT(question->height(), 2 * question->fontMetrics().lineSpacing()) << "a one-word question folded onto several lines";
  auto *answer = f.shown<QLabel>("ai-answer");
  EXPECT_GE(answer->height(), 2 * answer->fontMetrics().lineSpacing()) << "a long answer wraps";
  EXPECT_LE(f.shown("ai-bubble")->width(), 320);
}

TEST(HelpAssistant, TheTypingBubbleIsTextUnderReducedMotionAndThreeDotsPulsingOtherwise) {
  {
    SupportFixture f;  // it asks for reduced motion
    // The argument is the language and not the motion: false reads English, true Bengali. Whether
    // the bubble moves comes from the shared accessibility flags, so the flag must be changed
    // before the second bubble is made.
    HelpTypingBubble still(false);
    EXPECT_FALSE(still.animates());
    ASSERT_NE(still.findChild<QLabel *>(QStringLiteral("ai-typing-text")), nullptr);
    EXPECT_EQ(still.findChild<QLabel *>(QStringLiteral("ai-typing-text"))->text(), QStringLiteral("Assistant is typing…"));
    AccessibilityFlags::instance().setReducedMotion(false);
    HelpTypingBubble moving(true);
    EXPECT_TRUE(moving.animates());
    // The dots carry no words, so the accessible name is what tells a screen reader that an answer
    // is coming.
    EXPECT_EQ(moving.findChild<QLabel *>(QStringLiteral("ai-typing-text")), nullptr);
    EXPECT_EQ(moving.accessibleName(), QStringLiteral("সহকারী লিখছে…"));
  }
  // Around the cycle dot 2 peaks (t = 5/6), then dot 1 400 ms later (1/6), then dot 0 (1/2); each stays
  // between 30 % and full opacity.
  EXPECT_NEAR(HelpTypingBubble::dotOpacity(5.0 / 6, 2), 1.0, 1e-9);
  EXPECT_NEAR(HelpTypingBubble::dotOpacity(1.0 / 6, 1), 1.0, 1e-9);
  EXPECT_NEAR(HelpTypingBubble::dotOpacity(0.5, 0), 1.0, 1e-9);
  // Half a cycle away from its peak at 1/2, dot 0 is at its faintest. The peaks lie a third of a
  // cycle apart, as from 5/6 round to 1/6, so steps of 400 ms make a cycle of 1200 ms.
  EXPECT_NEAR(HelpTypingBubble::dotOpacity(0.0, 0), 0.3, 1e-9);
  for (double t = 0; t < 1; t += 0.05) {
    for (int i = 0; i < 3; ++i) {
      // No tolerance here, unlike the peaks above: a curve that dips under 0.3 by a rounding error
      // fails.
      EXPECT_GE(HelpTypingBubble::dotOpacity(t, i), 0.3);
      EXPECT_LE(HelpTypingBubble::dotOpacity(t, i), 1.0);
    }
  }
}

// The question field stands one line high with no scroll bar while empty, keeps that height at the first
// keystroke in either script, grows to three lines and only then scrolls; emptied, it is back to one line.
TEST(HelpAssistant, TheQuestionFieldGrowsFromOneLineToThreeAndScrollsOnlyPastThem) {
  for (const bool bengali : {false, true}) {
    SettingsSetup setup;
    setup.bengali = bengali;
    SupportFixture f(setup);
    f.openPage(QStringLiteral("/home/help"));
    auto *field = f.shown<QPlainTextEdit>("ai-input");
    ASSERT_NE(field, nullptr);
    // The height is settled before it is taken as the measure for all that follows.
    f.settle(30);
    const int empty = field->height();
    // One line of text plus the document's margin above and below it. The viewport is compared
    // with this, not the whole field, as the frame takes room of its own.
    const int oneLine = field->fontMetrics().lineSpacing() + int(field->document()->documentMargin() * 2);
    EXPECT_FALSE(field->verticalScrollBar()->isVisible()) << "no scroll bar while empty";
    EXPECT_GE(field->viewport()->height(), oneLine) << "the empty field holds a whole line";
    f.typePlain("ai-input", QStringLiteral("H"));
    EXPECT_EQ(field->height(), empty) << "the first keystroke moves nothing";
    f.typePlain("ai-input", QStringLiteral("ow do I print? প্রিন্ট"));
    EXPECT_EQ(field->height(), empty);
    EXPECT_FALSE(field->verticalScrollBar()->isVisible());
    // The line break goes into the text as typed; it does not send the question.
    f.typePlain("ai-input", QStringLiteral("\nsecond"));
    const int two = field->height();
    EXPECT_GT(two, empty);
    f.typePlain("ai-input", QStringLiteral("\nthird"));
    const int three = field->height();
    EXPECT_GT(three, two);
    EXPECT_FALSE(field->verticalScrollBar()->isVisible()) << "three lines still show whole";
    // Five lines against a limit of three: the height must equal the three-line one exactly, and
    // the scroll bar takes over from there.
    f.typePlain("ai-input", QStringLiteral("\nfourth\nfifth"));
    EXPECT_EQ(field->height(), three) << "no taller than three lines";
    EXPECT_TRUE(field->verticalScrollBar()->isVisible()) << "past three lines the field scrolls";
    field->selectAll();
    // Emptied by a key press as a user would do it, so the shrinking is seen to follow an edit and
    // not just a call that resets the field.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->height(), empty);
    EXPECT_FALSE(field->verticalScrollBar()->isVisible());
  }
}

// A source is one row: its document icon, its title and its chevron side by side on one line.
TEST(HelpAssistant, ASourcesTitleStandsBetweenItsIconAndItsChevron) {
  SupportFixture f;
  f.server.enqueue(QStringLiteral("POST"), kAskPath,
                   okData(Json{{"answer", "Open Sales and tap Refund."}, {"mode", "ai"}, {"escalate", false},
                               {"sources", Json::array({Json{{"slug", "refunds"}, {"title", "Refunds and voids in Tavrolinde"}}})}}));
  f.openPage(QStringLiteral("/home/help"));
  askAndWait(f, QStringLiteral("refund?"));
  QWidget *row = f.shown("ai-source-refunds");
  ASSERT_NE(row, nullptr);
  auto *title = row->findChild<LineCappedLabel *>(QStringLiteral("ai-source-title"));
  ASSERT_NE(title, nullptr);
  QList<QLabel *> icons;
  for (QLabel *label : row->findChildren<QLabel *>()) {
    // The row's text labels have no pixmap, which leaves the two pictures.
    if (!label->pixmap().isNull()) icons.append(label);
  }
  // Guards the access to icons[0] and icons[1] below.
  ASSERT_EQ(icons.size(), 2);
  // findChildren gives no order on screen, so left and right are settled by position first.
  std::sort(icons.begin(), icons.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
  const QRect text = title->geometry();
  // geometry() is measured within the parent, so these comparisons need the icons and the title to
  // be laid out in the same one.
  EXPECT_LE(icons[0]->geometry().right(), text.left()) << "the icon before the title";
  EXPECT_GE(icons[1]->geometry().left(), text.right()) << "the chevron after it";
  for (QLabel *icon : icons) {
    EXPECT_NEAR(icon->geometry().center().y(), text.center().y(), 3) << "on the title's line";
  }
  EXPECT_EQ(title->shownLines(), QStringList{QStringLiteral("Refunds and voids in Tavrolinde")});
}

}  // namespace tavro::support_test
