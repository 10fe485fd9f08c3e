// The connected apps page in the real window over a loopback server: the role gate, the empty list and its
// note, the survivor note by the live token count, the questions and what each disconnection sends and
// shows, the Dhaka times, and the guards while disconnections run.
#include "tavrolinde_mobile/src/screens/settings/connected_apps_screen.h"
#include "tests/tavrolinde_mobile/screens/settings/integrations_fixture.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// The three entries differ on purpose: fam_a has every field, fam_b has empty texts and no times,
// and fam_c has a Bengali label. A null time leaves its key out of the JSON, so fam_b exercises
// the page's fallbacks.
Json threeConnections() {
  return Json::array({gptConnection("fam_a", "Shop helper", "client-7f3a", "Rahima Khatun", "2026-01-02T10:00:00Z", "2026-01-05T18:07:00Z"),
                      gptConnection("fam_b", "", "", "", nullptr, nullptr),
                      gptConnection("fam_c", "হিসাব সহকারী", "c-9", "Karim", "2026-01-03T03:07:00Z", "2026-01-05T03:07:00Z")});
}

// The note stands under an empty list as well as a full one, so it can serve as the sign that the
// page is ready in both cases.
void openApps(IntegrationsRig &rig) { rig.open("/home/settings/connected-apps", "gpt-connections-note"); }

QString dialogMessage(IntegrationsRig &rig) {
  rig.fixture.settleUntil([&] { return rig.shows("settings-confirm-message"); });
  return rig.text("settings-confirm-message");
}

TEST(IntegrationsConnectedApps, OnlyAnOwnerOrAdminSeesTheList) {
  for (const char *role : {"manager", "cashier"}) {
    SettingsSetup setup;
    setup.user = SettingsUser{QString::fromLatin1(role)};
    IntegrationsRig rig(setup);
    rig.open("/home/settings/connected-apps", "connected-apps-not-allowed");
    EXPECT_TRUE(rig.showsText(QStringLiteral("Only an owner or admin can manage connected apps.")));
    // Hiding the list is not enough. The role must be checked before loading, so these users cause
    // no request for the connections.
    EXPECT_EQ(rig.count("GET", "/api/gpt/connections"), 0) << role;
  }
}

TEST(IntegrationsConnectedApps, AnEmptyListHasNoDisconnectAllButKeepsTheNote) {
  IntegrationsRig rig;
  openApps(rig);
  EXPECT_TRUE(rig.shows("gpt-connections-empty"));
  EXPECT_TRUE(rig.showsText(QStringLiteral("No connected apps")));
  EXPECT_FALSE(rig.shows("gpt-disconnect-all"));
  // The default answer holds no live token count, so the note ends with the general sentence about
  // shop tokens and not with a number.
  EXPECT_EQ(rig.text("gpt-connections-note-text"),
            QStringLiteral("Disconnecting takes effect immediately. ChatGPT must sign in again before it can read your shop data. Shop access tokens are a "
                           "separate credential and are not revoked here — check Settings → Security."));
}

TEST(IntegrationsConnectedApps, TheSurvivorNoteFollowsTheLiveTokenCount) {
  const struct {
    // An absent count and a count of 0 mean different things. Absent means the server did not say,
    // so the general warning stays; 0 means there are no tokens left to warn about, so the note is
    // empty.
    std::optional<qint64> live;
    QString en;
  } notes[] = {{std::nullopt, QStringLiteral("Shop access tokens are a separate credential and are not revoked here — check Settings → Security.")},
               {0, QString()},
               {1, QStringLiteral("1 shop access token will keep working — those are a separate credential, revoked under Settings → Security.")},
               {2, QStringLiteral("2 shop access tokens will keep working — those are a separate credential, revoked under Settings → Security.")}};
  for (const auto &n : notes) EXPECT_EQ(connectedAppsSurvivorNote(false, n.live), n.en);
  EXPECT_EQ(connectedAppsSurvivorNote(true, 3), QStringLiteral("3টি শপ অ্যাক্সেস টোকেন চালু থাকবে — সেগুলি আলাদা ক্রেডেনশিয়াল, সেটিংস → সিকিউরিটি থেকে বাতিল করুন।"));

  IntegrationsRig rig;
  // The 0 is passed as a number, so it is sent. serveConnections leaves the key out only for null,
  // which would bring back the general sentence.
  rig.serveConnections(Json::array({gptConnection("fam_a", "", "", "", nullptr, nullptr)}), 0);
  openApps(rig);
  EXPECT_EQ(rig.text("gpt-connections-note-text"),
            QStringLiteral("Disconnecting takes effect immediately. ChatGPT must sign in again before it can read your shop data."));
  rig.fixture.click("gpt-disconnect-fam_a");
  EXPECT_EQ(dialogMessage(rig), QStringLiteral("This disconnects ChatGPT. It takes effect immediately and ChatGPT must sign in again. Your other "
                                               "connections are not affected."))
      << "no label names ChatGPT, no client id gives no brackets, a count of 0 no note";
  rig.fixture.click("settings-confirm-cancel");
}

TEST(IntegrationsConnectedApps, TheCardsShowTheirLinesInDhakaTime) {
  // The times are moved six hours ahead to Dhaka: 18:07 UTC on 5 January becomes 12:07 AM on the
  // 6th, and 06:00 UTC becomes 12:00 PM. In the fourth row 20:30 UTC on 31 December becomes 2:30
  // on 1 January 2027, so even the year changes. Bengali names the part of the day instead of AM
  // or PM.
  const struct {
    const char *utc;
    bool bengali;
    QString shown;
  } times[] = {{"2026-01-05T18:07:00Z", false, QStringLiteral("6 Jan 2026, 12:07 AM")},
               {"2026-01-05T03:07:00Z", false, QStringLiteral("5 Jan 2026, 9:07 AM")},
               {"2026-01-05T06:00:00Z", false, QStringLiteral("5 Jan 2026, 12:00 PM")},
               {"2026-12-31T20:30:00Z", true, QStringLiteral("1 জানু 2027, রাত 2:30")},
               {"2026-03-10T11:05:00Z", true, QStringLiteral("10 মার্চ 2026, বিকেল 5:05")}};
  for (const auto &t : times) {
    EXPECT_EQ(connectedAppsDhakaTime(QDateTime::fromString(QString::fromLatin1(t.utc), Qt::ISODate), t.bengali), t.shown) << t.utc;
  }

  IntegrationsRig rig;
  rig.serveConnections(threeConnections(), 2);
  openApps(rig);
  EXPECT_EQ(rig.text("gpt-connection-fam_a-title"), QStringLiteral("Shop helper"));
  EXPECT_EQ(rig.text("gpt-connection-fam_a-by"), QStringLiteral("Rahima Khatun"));
  EXPECT_EQ(rig.text("gpt-connection-fam_a-last-active"), QStringLiteral("6 Jan 2026, 12:07 AM"));
  // An empty label falls back to "ChatGPT", so a card is never without a title.
  EXPECT_EQ(rig.text("gpt-connection-fam_b-title"), QStringLiteral("ChatGPT"));
  EXPECT_EQ(rig.text("gpt-connection-fam_b-last-active"), QStringLiteral("Never"));
  // Missing values are not all treated alike: the last activity reads "Never", while an empty name
  // and a missing connection time drop their rows.
  EXPECT_FALSE(rig.shows("gpt-connection-fam_b-by"));
  EXPECT_FALSE(rig.shows("gpt-connection-fam_b-connected-at"));
}

TEST(IntegrationsConnectedApps, DisconnectAllAsksWithTheCountAndReloadsTheList) {
  {
    IntegrationsRig rig;
    // With a single connection the question must use the singular, "the 1 connection" and "it must
    // sign in again", and add the sentence for the one live token.
    rig.serveConnections(Json::array({gptConnection("fam_a", "Helper", "c1", "", nullptr, nullptr)}), 1);
    openApps(rig);
    rig.fixture.click("gpt-disconnect-all");
    EXPECT_EQ(dialogMessage(rig), QStringLiteral("This disconnects the 1 connection listed here. It takes effect immediately and it must sign in again. "
                                                 "1 shop access token will keep working — those are a separate credential, revoked under Settings → Security."));
    rig.fixture.click("settings-confirm-cancel");
    EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.count("POST", "/api/gpt/connections/revoke") > 0; }, 60)) << "cancel revoked";
    EXPECT_EQ(rig.count("POST", "/api/gpt/connections/revoke"), 0);
  }
  IntegrationsRig rig;
  rig.serveConnections(threeConnections());
  // `instant: false` means the disconnection may lag behind for a token already issued. The
  // success notice then has to carry the warning about up to an hour.
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/connections/revoke"), okData(Json{{"revoked", 3}, {"instant", false}}));
  openApps(rig);
  rig.fixture.click("gpt-disconnect-all");
  // Only the beginning is compared, because the sentence about shop tokens follows it.
  EXPECT_TRUE(dialogMessage(rig).startsWith(
      QStringLiteral("This disconnects all 3 connections listed here. It takes effect immediately and each must sign in again.")));
  // The list is swapped while the question is open, so the reload after confirming finds it empty.
  // The new count of 0 must not affect the notice below: it still has the general sentence, which
  // belongs to the earlier load without a count.
  rig.serveConnections(Json::array(), 0);
  rig.fixture.click("gpt-disconnect-confirm");
  EXPECT_EQ(rig.snack(), QStringLiteral("Disconnected — but one already-issued token may keep working for up to an hour. Shop access tokens are a "
                                        "separate credential and are not revoked here — check Settings → Security."));
  // The whole body is compared, so a stray `family_id` beside `all` would fail as well.
  EXPECT_EQ(rig.lastBody("POST", "/api/gpt/connections/revoke"), (Json{{"all", true}}));
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("gpt-connections-empty"); }));
}

TEST(IntegrationsConnectedApps, ASingleDisconnectSendsItsIdAndItsFailuresReadAsTheirCause) {
  const struct {
    LoopbackHttpResponse answer;
    QString shown;
    // Whether the list is loaded again afterwards. That happens after a success and when the
    // server no longer knows the connection, since the list shown is then out of date. After a
    // refusal or a lost connection it stays as it is.
    bool reloads;
  } cases[] = {
      {okData(Json{{"revoked", 1}}), QStringLiteral("ChatGPT disconnected — it will need to sign in again. 2 shop access tokens will keep working — those "
                                                    "are a separate credential, revoked under Settings → Security."),
       true},
      {errorCode(404, "family_not_found"), QStringLiteral("That connection no longer exists — refreshing the list."), true},
      {errorCode(422, "cannot_revoke"), QStringLiteral("Could not disconnect."), false},
      {LoopbackHttpResponse::connectionReset(), QStringLiteral("You're offline — try again later."), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    IntegrationsRig rig;
    rig.serveConnections(threeConnections(), 2);
    rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/connections/revoke"), c.answer);
    openApps(rig);
    // Taken once the page is open, so that its first load is not mistaken for a reload caused by
    // the disconnection.
    const int loads = rig.count("GET", "/api/gpt/connections");
    rig.fixture.click("gpt-disconnect-fam_a");
    // The client id stands in brackets after the label. The single-card question for an entry
    // without either has neither brackets nor a name of its own.
    EXPECT_TRUE(dialogMessage(rig).startsWith(QStringLiteral("This disconnects Shop helper (client-7f3a). It takes effect immediately and Shop helper must sign in again.")));
    rig.fixture.click("gpt-disconnect-confirm");
    EXPECT_EQ(rig.snack(), c.shown);
    EXPECT_EQ(rig.lastBody("POST", "/api/gpt/connections/revoke"), (Json{{"family_id", "fam_a"}}));
    if (c.reloads) { EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.count("GET", "/api/gpt/connections") > loads; })); }
    // Leaves time for a reload that should not happen to reach the server. Without this pause the
    // check that the count is unchanged could pass too early.
    SettingsFixture::settle(60);
    if (!c.reloads) { EXPECT_EQ(rig.count("GET", "/api/gpt/connections"), loads); }
  }
}

TEST(IntegrationsConnectedApps, ARunningDisconnectHoldsDisconnectAllButNotTheOtherCards) {
  IntegrationsRig rig;
  rig.serveConnections(threeConnections(), 2);
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json{{"revoked", 1}});
  held.gate = gate;
  // The queued answer is meant for the first POST and is held back by the gate, which keeps that
  // disconnection running. The route set next answers the second POST without a gate.
  rig.fixture.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/gpt/connections/revoke"), held);
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/connections/revoke"), okData(Json{{"revoked", 1}}));
  openApps(rig);
  rig.fixture.click("gpt-disconnect-fam_a");
  rig.press("gpt-disconnect-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.count("POST", "/api/gpt/connections/revoke") == 1; }));
  // The page may need a few event loop turns to disable the buttons, hence the wait. The separate
  // checks that follow then tell which of the two failed.
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return !rig.enabled("gpt-disconnect-fam_a") && !rig.enabled("gpt-disconnect-all"); }));
  EXPECT_FALSE(rig.enabled("gpt-disconnect-fam_a"));
  EXPECT_FALSE(rig.enabled("gpt-disconnect-all"));
  EXPECT_TRUE(rig.enabled("gpt-disconnect-fam_c"));
  rig.fixture.click("gpt-disconnect-fam_c");
  rig.press("gpt-disconnect-confirm");
  // The second request arrives while the first is still unanswered, which proves that a running
  // disconnection does not block another card.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.count("POST", "/api/gpt/connections/revoke") == 2; }));
  EXPECT_EQ(rig.lastBody("POST", "/api/gpt/connections/revoke"), (Json{{"family_id", "fam_c"}}));
  // The gate opens only after the checks on the disabled buttons. Earlier, the first disconnection
  // could end and enable "disconnect all" before they had run.
  gate->release();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.enabled("gpt-disconnect-all"); }));
}

}  // namespace
}  // namespace tavro::settings_test
