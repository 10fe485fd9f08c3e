// The phone-as-camera panel of a full-KYC buyback against a loopback server: starting a session and its
// failure, polls every 4 seconds that never overlap, captures handed over once per upload, the session's
// expiry and end, the revokes, the failures reported once, and a poll that outlives the session it began in.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_phone_handoff_panel_test {

// Drives the phone capture panel with clicks and a hand-moved clock, and judges it by what the
// loopback server was asked, what the labels say and which captures reached the callback.
// HandoffRig holds the shared state: the panel, the list of offered captures, and two switches
// that decide how the callback answers. A test usually starts a session, puts a staging readback
// in place and then runs a poll, which may lead to a download and an offer to the callback. The
// readback has to be in place before the poll that asks for it.
const QString kMint = QStringLiteral("/api/kyc-handoff/mint");
const QString kRevoke = QStringLiteral("/api/kyc-handoff/revoke");
const QString kStaging = QStringLiteral("/api/trade-ins/staging/hd_test/media");
// The draft id hd_test is part of the path, so it has to match the id that showPanel gives the
// panel.
QString objectPath(const char *kind) { return kStaging + QLatin1Char('/') + QString::fromLatin1(kind) + QStringLiteral("/object"); }

// Now on the rig's clock is 1797228000 (14 December 2026, 06:00 UTC).
constexpr qint64 kNow = 1797228000;

// The expiry is an absolute time in epoch seconds, on the same scale as kNow. The capture URL
// already has a query, so the token has to be joined to it with an ampersand.
LoopbackHttpResponse session(qint64 expiresAt) {
  return dataAnswer(Json{{"token", "tok-1"}, {"capture_url", "https://cap.example/k?x=1"}, {"expires_at", expiresAt}});
}
// The upload time is what tells a new upload from one already handed over: the same kind at 100
// and then at 130 is fetched twice, at 100 and 100 once.
Json staged(const char *kind, qint64 uploadedAt, const char *type = "image/jpeg") {
  return Json{{"kind", kind}, {"content_type", type}, {"bytes", 4}, {"uploaded_at", uploadedAt}};
}
LoopbackHttpResponse readback(Json items, bool live = true, std::optional<qint64> expiresAt = kNow + 300) {
  Json sessionObject{{"live", live}};
  // Without a value the key is left out of the session object, not sent as null.
  if (expiresAt) sessionObject["expires_at"] = *expiresAt;
  return dataAnswer(Json{{"staged", std::move(items)}, {"session", sessionObject}});
}

// The revoke and the two photos get standing routes here, while mint and staging answers are left
// to each test. There is no route for consent_video, so a test that stages it adds its own.
class HandoffRig : public TradeInRig {
 public:
  HandoffRig() {
    server.route(QStringLiteral("POST"), kRevoke, dataAnswer(Json::object()));
    server.route(QStringLiteral("GET"), objectPath("seller_id_front"), LoopbackHttpResponse::text(200, "FRNT", "image/jpeg"));
    server.route(QStringLiteral("GET"), objectPath("seller_selfie"), LoopbackHttpResponse::text(200, "SELF", "image/jpeg"));
  }
  IntakePhoneHandoffPanel *showPanel() {
    panel = show([this](QWidget *parent) {
      return new IntakePhoneHandoffPanel(*container, QStringLiteral("hd_test"),
                                         [this](HandoffCapture capture) -> QCoro::Task<bool> {
                                           // Recorded before the answer is decided, so the list
                                           // counts offers, including those that are refused or
                                           // that throw.
                                           captures.append(capture);
                                           if (throwNext) {
                                             // Cleared before the throw, so the offer after it
                                             // goes through normally.
                                             throwNext = false;
                                             throw std::runtime_error("the form fell over");
                                           }
                                           // Read at the moment of the offer, so a test can change
                                           // its mind between two polls.
                                           co_return accept;
                                         },
                                         parent);
    });
    return panel;
  }
  // The mint answer is queued here, just before the click, so one test can start several sessions
  // in turn. The wait also ends on a failed mint, which leaves the test's own checks to report it.
  void startSession(qint64 expiresAt = kNow + 300) {
    server.enqueue(QStringLiteral("POST"), kMint, session(expiresAt));
    click(QStringLiteral("tradein-phone-handoff-mint"));
    settleUntil([&] { return panel->session().has_value() || panel->mintFailed(); });
  }
  // Moves the clock by one poll interval. The count is taken first so that the wait can see this
  // poll's request reach the server; the extra settle then gives the answer, the downloads and the
  // callback time to run.
  void poll() {
    const int before = server.requestCount(QStringLiteral("GET"), kStaging);
    advance(IntakePhoneHandoffPanel::kPollSeconds * 1000);
    settleUntil([&] { return server.requestCount(QStringLiteral("GET"), kStaging) > before; });
    settle(60);
  }
  int revokes() const { return server.requestCount(QStringLiteral("POST"), kRevoke); }
  int downloads(const char *kind) const { return server.requestCount(QStringLiteral("GET"), objectPath(kind)); }

  IntakePhoneHandoffPanel *panel = nullptr;
  QList<HandoffCapture> captures;
  bool accept = true;
  bool throwNext = false;
};

TEST(TradeInPhoneHandoff, AFailedStartShowsItsLineAndIsLoggedOnce) {
  HandoffRig rig;
  test::purchasing_support::CrashLogCapture crashes(rig.clock);
  rig.showPanel();
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-phone-handoff-hint")), QStringLiteral("Scan a QR with any phone — photos and the video land here live."));
  // A successful answer without expires_at: the panel treats it as no session at all.
  rig.server.enqueue(QStringLiteral("POST"), kMint, dataAnswer(Json{{"token", "t"}, {"capture_url", "u"}}));
  rig.click(QStringLiteral("tradein-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.panel->mintFailed(); }));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-phone-handoff-hint")),
            QStringLiteral("Couldn't start phone capture — check the connection and retry."));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-phone-handoff-qr")));
  ASSERT_EQ(crashes.messages().size(), 1);
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("kyc handoff mint returned no session")));
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("kyc_handoff.mint")));
  EXPECT_TRUE(rig.button(QStringLiteral("tradein-phone-handoff-mint"))->isEnabled()) << "may be pressed again";
}

TEST(TradeInPhoneHandoff, StartWhileMintingDoesNothing) {
  HandoffRig rig;
  auto gate = test::LoopbackHttpGate::create();
  rig.showPanel();
  // The held answer keeps the panel in its minting state for as long as the checks need it.
  rig.server.enqueue(QStringLiteral("POST"), kMint, session(kNow + 300).heldBy(gate));
  rig.click(QStringLiteral("tradein-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), kMint) == 1; }));
  EXPECT_TRUE(rig.panel->isMinting());
  EXPECT_FALSE(rig.button(QStringLiteral("tradein-phone-handoff-mint"))->isEnabled());
  // The button is disabled by now, so start() is called directly to show that the method has its
  // own guard. The gate is still shut, so this call cannot have been helped by the first mint
  // finishing.
  test::awaitTask(rig.panel->start());
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), kMint), 1);
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.panel->session().has_value(); }));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-phone-handoff-qr")));
}

TEST(TradeInPhoneHandoff, ANewerUploadReplacesAndAnUnchangedOneIsNotFetchedAgain) {
  HandoffRig rig;
  rig.showPanel();
  rig.startSession();
  // The three polls see the front at 100, 100 and 130 and the selfie at 100 throughout, so the
  // captures should go 2, 2, 3.
  rig.server.enqueue(QStringLiteral("GET"), kStaging,
                     {readback(Json::array({staged("seller_id_front", 100), staged("seller_selfie", 100)})),
                      readback(Json::array({staged("seller_id_front", 100), staged("seller_selfie", 100)})),
                      readback(Json::array({staged("seller_id_front", 130), staged("seller_selfie", 100)}))});
  rig.poll();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.captures.size() == 2; }));
  EXPECT_EQ(rig.captures.at(0), (HandoffCapture{QStringLiteral("seller_id_front"), QByteArray("FRNT"), QStringLiteral("image/jpeg"), std::nullopt}));
  rig.poll();
  EXPECT_EQ(rig.captures.size(), 2);
  EXPECT_EQ(rig.downloads("seller_id_front"), 1);
  rig.poll();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.captures.size() == 3; }));
  EXPECT_EQ(rig.captures.at(2).kind, QStringLiteral("seller_id_front"));
  // Upload times are compared per kind: the newer front does not cause the selfie to be fetched
  // again.
  EXPECT_EQ(rig.downloads("seller_selfie"), 1);
}

TEST(TradeInPhoneHandoff, PollsNeverOverlapAStalledDownload) {
  HandoffRig rig;
  // The download gets no answer, so the poll that began it stays in progress for the rest of the
  // test.
  rig.server.route(QStringLiteral("GET"), objectPath("consent_video"), LoopbackHttpResponse::stalled());
  rig.server.route(QStringLiteral("GET"), kStaging, readback(Json::array({staged("consent_video", 100, "video/webm")})));
  rig.showPanel();
  rig.startSession();
  rig.poll();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.downloads("consent_video") == 1; }));
  // Five whole intervals pass, 20 seconds in all. The clock is moved directly because poll() would
  // wait for a readback that must not come.
  for (int i = 0; i < 5; ++i) rig.advance(4000);
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), kStaging), 1) << "ticks during the download are skipped";
  EXPECT_EQ(rig.downloads("consent_video"), 1);
}

TEST(TradeInPhoneHandoff, AFailingDownloadIsReportedOnceOverManyPolls) {
  HandoffRig rig;
  test::purchasing_support::CrashLogCapture crashes(rig.clock);
  // The status is a success but there is no body, and the panel counts that as a failed download.
  rig.server.route(QStringLiteral("GET"), objectPath("consent_video"), LoopbackHttpResponse::empty(204));
  rig.server.route(QStringLiteral("GET"), kStaging, readback(Json::array({staged("consent_video", 100, "video/webm")})));
  rig.showPanel();
  rig.startSession();
  for (int i = 0; i < 5; ++i) rig.poll();
  EXPECT_EQ(rig.downloads("consent_video"), 5) << "tried again at every poll";
  EXPECT_TRUE(rig.captures.isEmpty());
  // Five failed tries leave one log entry: the retry goes on, the report does not repeat.
  ASSERT_EQ(crashes.messages().size(), 1);
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("kyc handoff staged download failed: consent_video")));
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("kyc_handoff.download")));
}

TEST(TradeInPhoneHandoff, ARefusedCaptureIsOfferedAgainAndReportedOnce) {
  HandoffRig rig;
  test::purchasing_support::CrashLogCapture crashes(rig.clock);
  // A refusal leaves the upload unmarked, so it is offered again. Polls one and two are refused,
  // poll three is accepted and poll four offers nothing, which makes three offers.
  rig.accept = false;
  rig.server.route(QStringLiteral("GET"), kStaging, readback(Json::array({staged("seller_selfie", 100)})));
  rig.showPanel();
  rig.startSession();
  rig.poll();
  rig.poll();
  EXPECT_EQ(rig.captures.size(), 2);
  rig.accept = true;
  rig.poll();
  rig.poll();
  EXPECT_EQ(rig.captures.size(), 3) << "taken at the third offer, then left alone";
  ASSERT_EQ(crashes.messages().size(), 1);
  EXPECT_TRUE(crashes.messages().at(0).contains(QStringLiteral("kyc handoff capture could not be applied: seller_selfie")));
}

TEST(TradeInPhoneHandoff, TheCountdownFollowsTheServersExpiryAndTheQrStays) {
  HandoffRig rig;
  rig.showPanel();
  // 247 seconds are 4 minutes and 7 seconds, shown before any poll has run.
  rig.startSession(kNow + 247);
  EXPECT_EQ(rig.panel->countdownText(), QStringLiteral("04:07"));
  EXPECT_TRUE(rig.labelText(QStringLiteral("tradein-phone-handoff-countdown")).startsWith(QStringLiteral("Session ends in 04:07 — each upload")));
  const QString qr = rig.panel->session()->qrPayload();
  EXPECT_EQ(qr, QStringLiteral("https://cap.example/k?x=1&t=tok-1"));
  // The first expiry is 10800 seconds after kNow, still far above the 7200 that the display stops
  // at once the poll has used 4 of them. The second is already past and shows as zero, not as a
  // negative time.
  rig.server.enqueue(QStringLiteral("GET"), kStaging, {readback(Json::array(), true, kNow + 3 * 3600), readback(Json::array(), true, kNow - 10)});
  rig.poll();
  EXPECT_EQ(rig.panel->countdownText(), QStringLiteral("120:00")) << "held at two hours";
  // A readback carries an expiry but no token or URL, so following the new expiry must leave the
  // QR as it was.
  EXPECT_EQ(rig.panel->session()->qrPayload(), qr);
  rig.poll();
  EXPECT_EQ(rig.panel->countdownText(), QStringLiteral("00:00"));
  EXPECT_TRUE(rig.panel->session().has_value()) << "open until the server says otherwise";
}

TEST(TradeInPhoneHandoff, ASessionTheServerEndedGoesIdleWithoutARevoke) {
  HandoffRig rig;
  rig.showPanel();
  rig.startSession();
  // The same answer ends the session and lists an upload. The end wins: the upload is not handed
  // over.
  rig.server.enqueue(QStringLiteral("GET"), kStaging, readback(Json::array({staged("seller_selfie", 100)}), false));
  rig.poll();
  EXPECT_FALSE(rig.panel->session().has_value());
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-phone-handoff-mint")));
  EXPECT_TRUE(rig.captures.isEmpty());
  EXPECT_EQ(rig.revokes(), 0);
  // Two more poll intervals, which would have brought two more requests from a running timer.
  rig.advance(8000);
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), kStaging), 1) << "the timers stopped";
}

TEST(TradeInPhoneHandoff, StopAndTheFormClosingEachRevokeOnce) {
  HandoffRig rig;
  rig.showPanel();
  rig.startSession();
  rig.click(QStringLiteral("tradein-phone-handoff-stop"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.revokes() == 1; }));
  EXPECT_FALSE(rig.panel->session().has_value());
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), kRevoke).at(0).bodyJson(), Json({{"draft_id", "hd_test"}}));
  // The same panel can start again after Stop, and this second session is the one still open when
  // the window closes.
  rig.startSession();
  rig.closeWindow();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.revokes() == 2; }));
  // A false result is the pass here: the wait runs its full time without seeing a third revoke.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.revokes() > 2; }, 100)) << "revoked more than once each";
  EXPECT_EQ(rig.revokes(), 2);
}

TEST(TradeInPhoneHandoff, APollThatOutlivesItsSessionHandsNothingOverAndRestoresNothing) {
  HandoffRig rig;
  auto gate = test::LoopbackHttpGate::create();
  rig.showPanel();
  rig.startSession();
  // The readback carries a capture and a new expiry, and is held until Stop has been pressed.
  rig.server.enqueue(QStringLiteral("GET"), kStaging, readback(Json::array({staged("seller_selfie", 100)}), true, kNow + 900).heldBy(gate));
  rig.advance(4000);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), kStaging) == 1; }));
  rig.click(QStringLiteral("tradein-phone-handoff-stop"));
  // The poll resumes with its session already gone. Had it applied the answer without checking for
  // that, the later expiry would have brought the session back and the selfie would have been
  // downloaded.
  gate->release();
  EXPECT_FALSE(rig.settleUntil([&] {
    return !rig.captures.isEmpty() || rig.panel->session().has_value() || rig.downloads("seller_selfie") > 0;
  }, 300)) << "the poll that outlived its session handed a capture over or restored the session";
  EXPECT_TRUE(rig.captures.isEmpty());
  EXPECT_FALSE(rig.panel->session().has_value());
  EXPECT_EQ(rig.downloads("seller_selfie"), 0);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-phone-handoff-mint")));
}

TEST(TradeInPhoneHandoff, ACaptureThatThrowsEndsOnlyThatPoll) {
  HandoffRig rig;
  QStringList escaped;
  // Each error is kept as its tag and its text, so the last check also shows that it escaped from
  // the poll task.
  const UnhandledTaskErrorSink previous = setUnhandledTaskErrorSink([&escaped](const QString &tag, std::exception_ptr error) {
    escaped.append(tag + QStringLiteral(": ") + describeException(error));
  });
  rig.throwNext = true;
  rig.server.route(QStringLiteral("GET"), kStaging, readback(Json::array({staged("seller_selfie", 100)})));
  rig.showPanel();
  rig.startSession();
  rig.poll();
  ASSERT_EQ(rig.captures.size(), 1);
  rig.poll();
  // The throw left the upload unmarked, so the same selfie is offered a second time and is now
  // accepted.
  EXPECT_EQ(rig.captures.size(), 2) << "the next poll runs: the flag was cleared";
  EXPECT_TRUE(rig.panel->session().has_value());
  setUnhandledTaskErrorSink(previous);
  EXPECT_EQ(escaped, QStringList{QStringLiteral("kyc_handoff.poll: the form fell over")});
}

}  // namespace trade_in_phone_handoff_panel_test
}  // namespace tavro::trade_in_test
