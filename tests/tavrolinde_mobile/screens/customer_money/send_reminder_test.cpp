// The "Remind" button over a loopback server: its tooltip from the last reminder (loaded once), the notice
// after each kind of answer, and the refusals.
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tests/support/render_checks.h"

#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// Both paths contain the id that openButton gives to the button. Another id there would send the
// requests past these routes.
const QString kReminders = QStringLiteral("/api/customers/cus_1/reminders");
const QString kRemind = QStringLiteral("/api/customers/cus_1/remind");

// The button is created with the parent the rig hands in, so that parent deletes it and the tests
// keep only a plain pointer. The window is 600 wide because the last test needs a button wider
// than 300.
SendReminderButton *openButton(MoneyRig &rig, bool bengali = false) {
  return rig.show(
      [&](QWidget *parent) { return new SendReminderButton(*rig.container, QStringLiteral("cus_1"), QStringLiteral("Anwar"), parent); },
      {600, 300}, bengali);
}

TEST(SendReminderTest, TheTooltipTellsTheLastReminderLoadedOnce) {
  // The same second count stands in the "a time" answer below. The expected text is built with the
  // shared date function, so this test checks that the right moment reaches the tooltip and not
  // how a date is written.
  const QDateTime sent = QDateTime::fromSecsSinceEpoch(1747720800, Qt::UTC);
  const QString expected = QStringLiteral("Last reminded: ") +
                           formatDhakaSkeletons(sent, {QStringLiteral("yMMMd"), QStringLiteral("jm")}, QLocale(QStringLiteral("en_BD")));
  // An empty list, a time of zero and an entry without a time all count as never reminded.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    bool known;
  } cases[] = {{"none", okData(Json{{"items", Json::array()}}), false},
               {"zero", okData(Json{{"items", Json::array({Json{{"sent_at", 0}}})}}), false},
               {"without sent_at", okData(Json{{"items", Json::array({Json{{"channel", "sms"}}})}}), false},
               {"a time", okData(Json{{"items", Json::array({Json{{"sent_at", 1747720800}}})}}), true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MoneyRig rig;
    rig.server.route(QStringLiteral("GET"), kReminders, c.answer);
    SendReminderButton *button = openButton(rig);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers/cus_1/reminders").size() == 1; }));
    if (c.known) {
      // The result is left unchecked on purpose: if the text never comes, the EXPECT_EQ below
      // fails and prints the tooltip that was found instead.
      rig.settleUntil([&] { return button->toolTip() == expected; });
    } else {
      rig.settle(100);  // the answer names no reminder: the tooltip it opened with stays
    }
    EXPECT_EQ(button->toolTip(), c.known ? expected : QStringLiteral("Never reminded"));
    button->update();
    // Here the wait is expected to run out. The repaint asked for just before must not cause a
    // second request within that time.
    EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers/cus_1/reminders").size() > 1; }, 50)) << "asked once";
    EXPECT_EQ(rig.requests("GET", "/api/customers/cus_1/reminders").size(), 1) << "asked once";
  }
  EXPECT_EQ(lastRemindedTooltip(std::nullopt, true), QStringLiteral("কখনো মনে করানো হয়নি"));
}

TEST(SendReminderTest, TheNoticeFollowsTheAnswerByPrecedence) {
  // Which fact wins when an answer carries several: no_credit and failed come before log_only, and
  // log_only comes before sent. An answer without a status but with sent_at counts as sent. The
  // remaining credits are added to the no_credit and sent notices, but a failed reminder leaves
  // them out even though the answer has them.
  const struct {
    Json answer;
    const char *notice;
  } cases[] = {
      {Json{{"status", "no_credit"}, {"remaining_credits", 3}}, "Out of SMS credits — reminder not sent. · 3 credits left"},
      {Json{{"status", "failed"}, {"log_only", true}, {"remaining_credits", 3}}, "Reminder failed to send."},
      {Json{{"status", "sent"}, {"log_only", true}, {"sent_at", 1747720800}}, "Logged — no SMS gateway configured."},
      {Json{{"sent_at", 1747720800}, {"remaining_credits", 41}}, "Reminder sent · Anwar · 41 credits left"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notice);
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kRemind, okData(c.answer));
    SendReminderButton *button = openButton(rig);
    rig.click(QStringLiteral("customer-send-reminder"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QString::fromUtf8(c.notice));
    EXPECT_TRUE(button->isEnabled()) << "stays enabled after a reminder";
    // The tooltip moves on exactly when the answer has a sent_at. The no_credit and failed answers
    // have none, so the button still says that nobody was reminded.
    EXPECT_EQ(button->toolTip() == QStringLiteral("Never reminded"), !c.answer.contains("sent_at"));
  }
  RemindResult bengali;
  bengali.remainingCredits = 3;
  bengali.status = QStringLiteral("no_credit");
  // The Bengali notice keeps the credit count in Latin digits.
  EXPECT_EQ(remindSuccessText(bengali, QStringLiteral("আনোয়ার"), true), QStringLiteral("SMS ক্রেডিট শেষ — মনে করিয়ে দেওয়া হয়নি। · বাকি ক্রেডিট: 3"));
}

// An answer whose fields are not what the button reads (a number given as text, a list given as an object) is
// an error the button tells, never a throw that leaves it disabled with its spinner running.
TEST(SendReminderTest, AnAnswerOfTheWrongShapeIsToldAndTheButtonIsUsableAgain) {
  // Each answer has one field of the wrong type. The first also has a valid status of "sent",
  // which must not be enough to report success.
  const Json answers[] = {Json{{"status", "sent"}, {"sent_at", "1747720800"}}, Json{{"status", 3}}, Json{{"remaining_credits", "lots"}}};
  for (const Json &answer : answers) {
    SCOPED_TRACE(answer.dump());
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kRemind, okData(answer));
    SendReminderButton *button = openButton(rig);
    rig.click(QStringLiteral("customer-send-reminder"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("The server's answer could not be read — check the last reminder before sending again."));
    EXPECT_TRUE(button->isEnabled());
    // The spinner remains a child of the button after it stops, so finding it proves nothing.
    // isVisibleTo asks whether it would show inside the button.
    auto *spinner = button->findChild<ButtonSpinner *>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisibleTo(button)) << "the spinner stopped";
  }
}

TEST(SendReminderTest, RefusalsReadAsTheirMessages) {
  // The first two codes have texts of their own and drop the server's message. A code without one,
  // such as sms_blocked, puts the server's message after "Reminder failed: ".
  const struct {
    LoopbackHttpResponse answer;
    const char *notice;
  } cases[] = {
      {refusal(429, "recently_reminded", "Too soon"), "A reminder was already sent in the last 72 hours."},
      {refusal(400, "no_due", "Nothing owed"), "This customer has no outstanding due."},
      {refusal(400, "sms_blocked", "Number is on the block list"), "Reminder failed: Number is on the block list"},
      {LoopbackHttpResponse::connectionReset(), "You are offline. Sending a reminder needs a connection."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notice);
    MoneyRig rig;
    rig.server.route(QStringLiteral("POST"), kRemind, c.answer);
    openButton(rig);
    rig.click(QStringLiteral("customer-send-reminder"));
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QString::fromUtf8(c.notice));
  }
  MoneyRig signedOut(false);
  openButton(signedOut);
  signedOut.click(QStringLiteral("customer-send-reminder"));
  ASSERT_TRUE(signedOut.settleUntil([&] { return !signedOut.snackText().isEmpty(); }));
  EXPECT_EQ(signedOut.snackText(), QStringLiteral("Sign in to send a reminder."));
  // The list covers every kind of request, so a signed-out button neither sends the reminder nor
  // asks for the last one.
  EXPECT_TRUE(signedOut.server.requests().isEmpty());
}

// While the reminder goes the button keeps its word and shows its ring where the bell stood, next to the word,
// not at the button's far left.
TEST(SendReminderTest, WhileTheReminderGoesItsRingStandsWhereTheBellWas) {
  MoneyRig rig;
  const auto gate = test::LoopbackHttpGate::create();
  // The held answer keeps the button in its sending state for as long as the checks below need,
  // instead of racing a fast loopback reply.
  rig.server.route(QStringLiteral("POST"), kRemind, okData(Json{{"sent_at", 1747720800}, {"remaining_credits", 41}}).heldBy(gate));
  SendReminderButton *button = openButton(rig);
  ASSERT_GT(button->width(), 300) << "a wide button, where the far left and the words' side stand apart";
  rig.click(QStringLiteral("customer-send-reminder"));
  ButtonSpinner *ring = nullptr;
  // The spinner may exist before it is shown, so the wait asks for both. The pointer is kept
  // outside the lambda because the last check uses it again after the reply.
  ASSERT_TRUE(rig.settleUntil([&] {
    ring = button->findChild<ButtonSpinner *>();
    return ring && ring->isVisibleTo(button);
  }));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), QStringLiteral("Remind"));
  // The style centres the icon's place and the word together: the ring stands just before the middle.
  EXPECT_GT(ring->geometry().left(), button->width() / 4);
  EXPECT_LT(ring->geometry().right(), button->rect().center().x());
  EXPECT_EQ(test::busyIndicatorFindings(rig.window(), rig.window()), QStringList());
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_FALSE(ring->isVisibleTo(button));
}

}  // namespace
}  // namespace tavro::customer_money_test
