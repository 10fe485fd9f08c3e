// Resending an invite from the profile over a loopback server: the confirmation, the one request, the result
// sheet in its forms with copy and WhatsApp sharing, and each refusal's dialog or notice.
#include "tests/tavrolinde_mobile/screens/users/staff_screens_test_support.h"

#include "tavrolinde_mobile/src/screens/users/invite/resend_invite_flow.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::staff_screens_test {
namespace {

// The id in this path must match the one in rina() and in the profile's GET route. If one changes
// alone, the loopback server no longer answers for the user being shown.
const char *kResendPath = "/api/users/usr_rina/invite/resend";

// The status is pending but the expiry has passed, so the profile has to work out for itself that
// the invite has expired. Passing a null phone leaves the key out of the JSON altogether, which is
// how the tests get a user without a number.
Json rina(const char *phone = "017-1234 5678") {
  Json user = staffJson("usr_rina", "Rina Das", "rina@shop.bd", "cashier");
  if (phone) user["phone"] = phone;
  user["invite_status"] = "pending";
  user["invite_expires_at"] = "2026-06-01T05:00:00Z";  // an hour ago
  user["invite_email_status"] = "bounced";
  return user;
}

// Opens Rina's profile with the resend button showing.
bool openProfile(StaffRig &rig, const Json &user = rina(), bool bengali = false) {
  // The route has to be in place before the screen opens, because opening it triggers the read. A
  // false result means that the resend button never showed, so callers assert on it before
  // clicking anything.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_rina"), okData(Json{{"user", user}}));
  rig.openDetail(QStringLiteral("usr_rina"), bengali);
  return rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-action-resend")); });
}

// True means only that the confirmation was clicked, not that a request was sent or answered.
// Callers wait for the outcome they expect themselves.
bool confirmResend(StaffRig &rig) {
  rig.click(QStringLiteral("invite-action-resend"));
  if (!rig.waitFor(QStringLiteral("invite-resend-confirm-cta"))) return false;
  rig.click(QStringLiteral("invite-resend-confirm-cta"));
  return true;
}

// The answer is registered first so that it is ready whenever the confirmation is clicked. The
// steps are chained with &&, so a failed one skips the rest. Success is the result sheet
// appearing, so tests that expect a refusal or a timeout run the steps on their own.
bool resendAnswered(StaffRig &rig, const LoopbackHttpResponse &answer, bool bengali = false, const Json &user = rina()) {
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kResendPath), answer);
  return openProfile(rig, user, bengali) && confirmResend(rig) &&
         rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-resend-result")); });
}

TEST(ResendInviteFlowTest, CancellingTheConfirmationSendsNothing) {
  StaffRig rig;
  ASSERT_TRUE(openProfile(rig));
  rig.click(QStringLiteral("invite-action-resend"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("invite-resend-confirm")));
  rig.click(QStringLiteral("invite-resend-confirm-cancel"));
  ASSERT_TRUE(rig.waitGone(QStringLiteral("invite-resend-confirm")));
  // Waiting for a request that must not come gives a stray one time to arrive. Checking the list
  // right after the cancel would pass even if the request were just about to go out.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("POST", kResendPath).isEmpty(); }, 150)) << "cancel sent the invite";
  EXPECT_TRUE(rig.requests("POST", kResendPath).isEmpty());
}

TEST(ResendInviteFlowTest, ALinkAndCodeAreShownOnceToCopyAndShare) {
  StaffRig rig;
  ASSERT_TRUE(resendAnswered(rig, okData(Json{{"setup_url", "https://setup.shop.example/s/abc123"}, {"setup_token", "K7Q-22M"},
                                              {"limit", 3}, {"remaining", 2}})));
  EXPECT_EQ(rig.requests("POST", kResendPath).size(), 1);
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-setup-link")), QStringLiteral("https://setup.shop.example/s/abc123"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-setup-code")), QStringLiteral("K7Q-22M"));
  // The host in the notice is taken from the setup link, here setup.shop.example. Without a usable
  // host the sheet falls back to a general sentence, as the next test shows.
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-browser-notice")),
            QStringLiteral("They open it on setup.shop.example in a web browser. There is no setup screen inside this app."));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-resends-left")), QStringLiteral("2 of 3 resends left today"));
  for (const char *key : {"invite-copy-link", "invite-share-whatsapp", "invite-copy-code"}) EXPECT_TRUE(rig.shows(QString::fromLatin1(key))) << key;
  EXPECT_FALSE(rig.shows(QStringLiteral("invite-resend-no-link")));

  rig.click(QStringLiteral("invite-copy-link"));
  // The clipboard is shared by the whole application, so it is read straight after each click. The
  // code copied next replaces the link.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://setup.shop.example/s/abc123"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Setup link copied"); }));
  rig.click(QStringLiteral("invite-copy-code"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("K7Q-22M"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Setup code copied"); }));

  rig.click(QStringLiteral("invite-share-whatsapp"));
  ASSERT_EQ(rig.launcher->launched.size(), 1);
  const QUrl chat = rig.launcher->launched[0];
  EXPECT_EQ(chat.host(), QStringLiteral("wa.me"));
  // The separators are dropped and the leading 0 gives way to the country code 880: 017-1234 5678
  // becomes 01712345678 and then 8801712345678.
  EXPECT_EQ(chat.path(), QStringLiteral("/8801712345678"));
  // Full decoding turns the percent escapes back into spaces and line breaks, so the message can
  // be compared as the reader will see it. The link has to stand on a line of its own, between a
  // line break and an empty line.
  const QString message = QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
  EXPECT_TRUE(message.startsWith(QStringLiteral("Hi Rina Das — your Tavrolinde staff account is ready to set up.")));
  EXPECT_TRUE(message.contains(QStringLiteral(":\nhttps://setup.shop.example/s/abc123\n\n")));
  EXPECT_TRUE(message.endsWith(QStringLiteral("It stops working 24 hours after it was sent.")));

  // The launcher now reports failure. The user gets a notice and the sheet stays open, so the link
  // and code can still be copied; the close click below depends on that.
  rig.launcher->opens = false;
  rig.click(QStringLiteral("invite-share-whatsapp"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Could not open WhatsApp"); }));
  rig.click(QStringLiteral("invite-resend-result-close"));
  EXPECT_TRUE(rig.waitGone(QStringLiteral("invite-resend-result")));
}

TEST(ResendInviteFlowTest, TheSheetKeepsToWhatTheServerGave) {
  struct Case {
    const char *what;
    Json answer;
    QStringList shown;
    QStringList hidden;
    const char *notice;
  };
  const char *anyHost = "They open it in a web browser. There is no setup screen inside this app.";
  // The count of resends left needs both numbers: the first row has only the limit, the last only
  // the remainder, and neither shows it. A link of two spaces counts as no link. Text that is no
  // address is still shown and can be shared, but it has no host to name, so the general notice is
  // used.
  const Case cases[] = {
      {"code only", Json{{"setup_token", "K7Q"}, {"limit", 3}},
       {"invite-setup-code", "invite-copy-code"},
       {"invite-setup-link", "invite-copy-link", "invite-share-whatsapp", "invite-resends-left", "invite-resend-no-link"},
       anyHost},
      {"neither", Json{{"setup_url", "  "}},
       {"invite-resend-no-link"},
       {"invite-setup-link", "invite-setup-code", "invite-copy-link", "invite-copy-code"},
       anyHost},
      {"a link that is no address", Json{{"setup_url", "not a link"}, {"remaining", 1}},
       {"invite-setup-link", "invite-share-whatsapp"},
       {"invite-resend-no-link", "invite-resends-left"},
       anyHost},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case keeps the sheet and the recorded requests of one answer from leaking
    // into the next.
    StaffRig rig;
    ASSERT_TRUE(resendAnswered(rig, okData(c.answer)));
    for (const QString &key : c.shown) EXPECT_TRUE(rig.shows(key)) << key.toStdString();
    for (const QString &key : c.hidden) EXPECT_FALSE(rig.shows(key)) << key.toStdString();
    EXPECT_EQ(rig.textOf(QStringLiteral("invite-browser-notice")), QString::fromLatin1(c.notice));
  }
  StaffRig rig;
  // A code alone is enough to keep the message about a missing link away; it belongs only to an
  // answer with neither.
  ASSERT_TRUE(resendAnswered(rig, okData(Json{{"setup_token", "K7Q"}})));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-resend-no-link")), QStringLiteral("<none>"));
}

TEST(ResendInviteFlowTest, InBengaliTheCountsAndTheMessageAreBengali) {
  StaffRig rig;
  // The null phone matters further down: with no number to address, the share link has to open
  // WhatsApp without a recipient.
  ASSERT_TRUE(resendAnswered(rig, okData(Json{{"setup_url", "https://setup.shop.example/s/x"}, {"limit", 3}, {"remaining", 2}}), true,
                             rina(nullptr)));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-resends-left")), QStringLiteral("আজ ৩টির মধ্যে ২টি আবার-পাঠানো বাকি"));
  rig.click(QStringLiteral("invite-share-whatsapp"));
  ASSERT_EQ(rig.launcher->launched.size(), 1);
  const QUrl chat = rig.launcher->launched[0];
  // The message sits in the query, so it is removed before comparing. What is left must be the
  // bare address, with no digits in its path.
  EXPECT_EQ(chat.toString(QUrl::RemoveQuery), QStringLiteral("https://wa.me/")) << "no phone: the chat picker";
  const QString message = QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
  EXPECT_TRUE(message.startsWith(QStringLiteral("হ্যালো Rina Das — আপনার Tavrolinde স্টাফ অ্যাকাউন্ট")));
  EXPECT_TRUE(message.endsWith(QStringLiteral("পাঠানোর ২৪ ঘণ্টা পর লিংকটি আর কাজ করবে না।")));
}

TEST(ResendInviteFlowTest, AnAnswerThatNeverComesIsOneRequestAndAWarning) {
  StaffRig rig;
  // The server takes the request but never completes an answer, so the client has to give up by
  // itself and show the timeout dialog.
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kResendPath), LoopbackHttpResponse::stalled());
  ASSERT_TRUE(openProfile(rig));
  ASSERT_TRUE(confirmResend(rig));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", kResendPath).size() == 1; }));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-resend-timeout")); }));
  // After a timeout the client cannot know whether the server already acted, and a second POST
  // could send a second invite. The extra wait gives an automatic retry time to show up before the
  // count is checked again.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("POST", kResendPath).size() > 1; }, 200)) << "never sent again by the client";
  EXPECT_EQ(rig.requests("POST", kResendPath).size(), 1) << "never sent again by the client";
  // At least two labels means that the dialog explains itself beyond a bare title, without tying
  // the test to the wording.
  EXPECT_TRUE(rig.visible(QStringLiteral("invite-resend-timeout"))->findChildren<QLabel *>().size() >= 2);
  rig.click(QStringLiteral("invite-resend-timeout-close"));
  EXPECT_TRUE(rig.waitGone(QStringLiteral("invite-resend-timeout")));
}

TEST(ResendInviteFlowTest, EachRefusalHasItsDialog) {
  struct Case {
    LoopbackHttpResponse answer;
    const char *dialog;
    const char *title;
    const char *text;
  };
  // The dialog is chosen by the error code and not by the HTTP status alone, since the two 409
  // answers lead to different ones. A retry time of 3600 seconds becomes 1h; without it the
  // wording stays vague. A null text means that only the title is checked for that row.
  const Case cases[] = {
      {refusal(403, "forbidden", "No"), "invite-forbidden", "Not allowed for this account", nullptr},
      {refusal(409, "user_inactive", "Inactive"), "invite-user-inactive", "Reactivate them first", nullptr},
      {refusal(409, "already_accepted", "Done"), "invite-already-accepted", "Already set up", nullptr},
      {refusal(429, "rate_limited", "Slow down", Json{{"retry_after_seconds", 3600}}), "invite-rate-limited", "Too many resends",
       "Wait 1h before resending again."},
      {refusal(429, "rate_limited", "Slow down"), "invite-rate-limited", "Too many resends", "Wait a while before resending again."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dialog);
    StaffRig rig;
    rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kResendPath), c.answer);
    ASSERT_TRUE(openProfile(rig));
    ASSERT_TRUE(confirmResend(rig));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QString::fromLatin1(c.dialog)); }));
    QStringList texts;
    // The dialog's labels are gathered whatever their names, and a match has to be a label's whole
    // text. The assertion above has already made sure that the dialog is there to search.
    for (QLabel *label : rig.visible(QString::fromLatin1(c.dialog))->findChildren<QLabel *>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title))) << texts.join(" | ").toStdString();
    if (c.text) {
      EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join(" | ").toStdString();
    }
    EXPECT_EQ(rig.requests("POST", kResendPath).size(), 1);
    // A refusal must not also open the result sheet, which would suggest that a new link had been
    // made.
    EXPECT_FALSE(rig.shows(QStringLiteral("invite-resend-result")));
  }
}

TEST(ResendInviteFlowTest, WithoutAConnectionItSaysSo) {
  StaffRigOptions options;
  // With no API client the confirmation still comes first, and the notice about the connection
  // appears only after it is accepted.
  options.apiClient = false;
  StaffRig rig(options);
  UserDetailScreen *screen = rig.openDetail(QStringLiteral("usr_mock_cash"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-detail-body")));
  // The flow is started directly, without going through the button, and not waited for. It cannot
  // finish until the confirmation is clicked, and this test does that itself a few lines down.
  fireAndForget(screen->resendInvite(), QStringLiteral("test-resend"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("invite-resend-confirm-cta")));
  rig.click(QStringLiteral("invite-resend-confirm-cta"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("Resending an invite needs a connection."); }));
}

TEST(ResendInviteFlowTest, AfterASuccessTheCardShowsTheNewState) {
  StaffRig rig;
  int reads = 0;
  // The first read gives the expired, bounced invite and later reads the renewed one. The new
  // expiry and the resend count are not in the POST answer, so the card can show them only if the
  // profile is read again after the success.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_rina"), [&reads](const LoopbackHttpRequest &) {
    Json user = rina();
    if (++reads > 1) {
      user["invite_expires_at"] = "2026-06-02T06:00:00Z";
      user["invite_email_status"] = "queued";
      user["invite_resend_count"] = 1;
    }
    return okData(Json{{"user", user}});
  });
  rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kResendPath),
                   okData(Json{{"setup_url", "https://setup.shop.example/s/n"}, {"invite_email_status", "queued"}}));
  rig.openDetail(QStringLiteral("usr_rina"));
  // Seeing the expired state first proves that the pending state at the end is a change and was
  // not there from the start.
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-state-expired")); }));
  ASSERT_TRUE(confirmResend(rig));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-resend-result")); }));
  rig.click(QStringLiteral("invite-resend-result-close"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-state-pending")); }));
  // From 06:00 on 1 June to 06:00 on 2 June is exactly 24 hours, which reads 1d. Since units are
  // cut down, a moment less would read 23h, so this depends on the rig's fixed time.
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-validity")), QStringLiteral("1d left to set up"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-email-status-title")), QStringLiteral("Email queued"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invite-email-meta")), QStringLiteral("Resent 1×"));
}

TEST(ResendInviteFlowTest, TheShareAddressFallsBackToTheChatPicker) {
  EXPECT_EQ(inviteShareUrl(QStringLiteral("017-1234 5678"), QStringLiteral("Hi")), QStringLiteral("https://wa.me/8801712345678?text=Hi"));
  // 12345 cannot be made into a full mobile number, so it is left out and the address opens the
  // chat picker, just as with no phone at all. A space in the message is written as %20, not as a
  // plus sign.
  EXPECT_EQ(inviteShareUrl(QStringLiteral("12345"), QStringLiteral("a b")), QStringLiteral("https://wa.me/?text=a%20b"));
  EXPECT_EQ(inviteShareUrl(std::nullopt, QStringLiteral("x")), QStringLiteral("https://wa.me/?text=x"));
}

}  // namespace
}  // namespace tavro::staff_screens_test
