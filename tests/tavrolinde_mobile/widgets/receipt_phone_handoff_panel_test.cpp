// The phone hand-off panel on the fake clock and timers against a loopback server: polls that never
// overlap while a download hangs, the session's end and its moving expiry, the failures logged once in the
// crash log (a real store, read back) and never with the capture token, stalled photos offered again by a
// new session, the panel going away while minting or while active, and its countdown and draft ids.
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::receipt_phone_handoff_panel_test {

using receiving_test::ReceivingRig;
using test::LoopbackHttpGate;
using test::LoopbackHttpResponse;
using test::purchasing_support::CrashLogCapture;

// Puts the data in the envelope of ok and data that the fixture's successful JSON answers share.
LoopbackHttpResponse handoffData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// A Qt message handler is a plain function pointer, so the lambda installed as one cannot capture
// anything; the lines go through this static list. It outlives a single test and has to be cleared
// before use.
QStringList &handoffLogLines() {
  static QStringList lines;
  return lines;
}

// Time moves only when a test advances the rig's timers, while network answers arrive through the
// event loop, so tests alternate between advancing and settling. rig must stay the first member,
// because crashes is built from its clock.
class HandoffPanelTest : public ::testing::Test {
 protected:
  // Sets up the answers for a working session that ends 600 seconds from the fake now, in whole
  // seconds. A test changes one by routing the same method and path again.
  void SetUp() override {
    expires = rig.clock.nowMicros() / 1'000'000 + 600;
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                     handoffData(Json{{"token", "secret-token"}, {"capture_url", "https://capture.example/cap"}, {"expires_at", expires}}));
    staged(expires);
    rig.server.route(QStringLiteral("GET"), objectPath, LoopbackHttpResponse::text(200, QByteArray("JPEG"), QByteArray("image/jpeg")));
    // Clearing a photo fails by default, so it stays staged and later polls list it again. The
    // tests on repeated offers depend on this.
    rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/receipt-handoff/staging/rcpt_t/photos/ph1"), LoopbackHttpResponse::text(500, "no"));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/revoke"), handoffData(Json::object()));
  }
  // Calling this again in mid-test changes what the next poll reads, such as a later expiry or an
  // ended session. The bytes value of 4 is the length of the JPEG body served for the photo.
  void staged(qint64 expiry, bool live = true) {
    rig.server.route(QStringLiteral("GET"), readbackPath,
                     handoffData(Json{{"photos", Json::array({Json{{"id", "ph1"}, {"content_type", "image/jpeg"}, {"bytes", 4}, {"uploaded_at", 1}}})},
                                      {"session", {{"live", live}, {"expires_at", expiry}}}}));
  }
  // taken is the host's answer to every photo: true accepts it, false refuses it.
  ReceiptPhoneHandoffPanel *open(bool taken) {
    ReceiptPhoneHandoffPanel::Config config;
    config.draftId = QStringLiteral("rcpt_t");
    config.idleHint = QStringLiteral("Scan a QR with any phone — every sheet you photograph stacks up here.");
    config.onCapture = [this, taken](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
      // Recorded before the answer is given, so captures counts offers, including refused ones.
      captures.append(capture);
      co_return taken;
    };
    config.onActiveChanged = [this](bool active) { activeChanges.append(active); };
    panel = rig.show([&](QWidget *parent) { return new ReceiptPhoneHandoffPanel(*rig.container, config, parent); }, {560, 260});
    return panel;
  }
  // The fatal assertion leaves only this helper, not the test that called it.
  void start() {
    rig.click(QStringLiteral("receipt-phone-handoff-mint"));
    ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  }
  int count(const char *method, const QString &path) { return rig.server.requestCount(QString::fromLatin1(method), path); }
  int reads() { return count("GET", readbackPath); }
  // Advances one poll interval of 4 seconds. Pass false when no read is due, or the helper would
  // wait for one in vain. The waits' results are ignored, so a test must check the counts itself.
  void poll(bool expectRead = true) {
    const int before = reads();
    rig.timers.advance(std::chrono::seconds(4));
    if (expectRead) {
      rig.settleUntil([&] { return reads() > before; });
      // The poll's answer is taken in before the next one: a poll that comes while one runs is skipped.
      rig.settleUntil([&] { return !panel->isPolling(); });
    }
    rig.settle(60);
  }
  // Matches by substring, so context may be any part of the logged message.
  QStringList entries(const CrashLogCapture &log, const QString &context) {
    return log.messages().filter(context);
  }

  ReceivingRig rig;
  CrashLogCapture crashes{rig.clock};
  const QString readbackPath = QStringLiteral("/api/receipt-handoff/staging/rcpt_t/photos");
  const QString objectPath = QStringLiteral("/api/receipt-handoff/staging/rcpt_t/photos/ph1/object");
  qint64 expires = 0;
  // Dangles once a test has deleted the panel; start() and poll() read it and must not be called
  // after that.
  ReceiptPhoneHandoffPanel *panel = nullptr;
  QList<ReceiptHandoffCapture> captures;
  QList<bool> activeChanges;
};

// The gate holds the photo's download open, so the first poll cannot finish. Three further
// intervals then pass without a second read, and polling goes on after the release.
TEST_F(HandoffPanelTest, PollsNeverOverlapWhileADownloadHangs) {
  const auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), objectPath,
                   LoopbackHttpResponse::text(200, QByteArray("JPEG"), QByteArray("image/jpeg")).heldBy(gate));
  open(true);
  start();
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return count("GET", objectPath) == 1; }));
  for (int i = 0; i < 3; ++i) poll(false);
  EXPECT_EQ(reads(), 1) << "the next polls wait for the download";
  gate->release();
  ASSERT_TRUE(rig.settleUntil([&] { return captures.size() == 1; }));
  // The server must have refused the clear before the next poll, as that is what leaves the photo
  // staged for a second listing.
  ASSERT_TRUE(rig.settleUntil([&] { return count("DELETE", QStringLiteral("/api/receipt-handoff/staging/rcpt_t/photos/ph1")) == 1; }));
  rig.settle(60);
  // The clear failed: the photo is staged again at the next poll and not offered twice.
  poll();
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(captures.size(), 1);
  EXPECT_EQ(panel->received(), 1);
}

// A moved expiry changes the countdown only, while the host hears just of the start and the end.
// The session starts at 600 seconds, 10:00; adding 300 and taking off the 4 that the poll advanced
// leaves 896, which is 14:56.
TEST_F(HandoffPanelTest, ALaterExpiryMovesTheCountdownWithoutTellingTheHost) {
  open(true);
  start();
  EXPECT_TRUE(rig.textOf(QStringLiteral("receipt-phone-handoff-countdown")).startsWith(QStringLiteral("Session ends in 10:00 — ")));
  staged(expires + 300);
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return panel->session()->expiresAt == expires + 300; }));
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.textOf(QStringLiteral("receipt-phone-handoff-countdown")).startsWith(QStringLiteral("Session ends in 14:56 — "));
  }));
  EXPECT_TRUE(rig.textOf(QStringLiteral("receipt-phone-handoff-countdown")).startsWith(QStringLiteral("Session ends in 14:56 — ")))
      << rig.textOf(QStringLiteral("receipt-phone-handoff-countdown")).toStdString();
  EXPECT_EQ(activeChanges, QList<bool>{true});
  // The expiry still lies ahead here, so it is the live flag that ends the session.
  staged(expires + 300, false);
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return !panel->isActive(); }));
  // A further interval after the end shows that nothing is left running that could tell the host
  // again.
  poll(false);
  // The inner parentheses keep the macro from splitting its arguments at the comma in the braces.
  EXPECT_EQ(activeChanges, (QList<bool>{true, false})) << "told once";
  EXPECT_EQ(rig.timers.nextDueMicros(), std::nullopt) << "both timers stopped";
}

TEST_F(HandoffPanelTest, AFailingDownloadIsLoggedOnceAndNeverWithTheToken) {
  // The handler is global to the process, so the previous one is kept and put back before the
  // checks.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
    handoffLogLines().append(text);
  });
  handoffLogLines().clear();
  rig.server.route(QStringLiteral("GET"), objectPath, LoopbackHttpResponse::text(404, "gone"));
  open(true);
  start();
  for (int i = 0; i < 3; ++i) poll();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(captures.isEmpty());
  // Retrying and logging are separate: three polls make three downloads, but only the first
  // failure gives a log entry.
  EXPECT_EQ(count("GET", objectPath), 3) << "tried again at every poll";
  EXPECT_EQ(entries(crashes, QStringLiteral("receipt_handoff.download")).size(), 1);
  // Looks through both the crash log and the Qt messages, since the token or the capture address
  // could leak by either route.
  const QStringList everything = crashes.messages() + handoffLogLines();
  for (const QString &line : everything) {
    EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("capture.example"))) << line.toStdString();
  }
}

// A failed mint must leave the panel as it was before the click: button enabled, no timer running
// and the host told nothing, because no session ever began.
TEST_F(HandoffPanelTest, AFailedMintSaysSoOnceAndLetsTheUserRetry) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"), LoopbackHttpResponse::text(503, "down"));
  open(true);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return !panel->isMinting(); }));
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.textOf(QStringLiteral("receipt-phone-handoff-hint")).isEmpty(); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("receipt-phone-handoff-hint")), QStringLiteral("Couldn't start phone capture — check the connection and retry."));
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("receipt-phone-handoff-mint"))->isEnabled());
  EXPECT_EQ(entries(crashes, QStringLiteral("receipt_handoff.mint")).size(), 1);
  EXPECT_TRUE(activeChanges.isEmpty());
  EXPECT_EQ(rig.timers.nextDueMicros(), std::nullopt);
}

// A refused photo is offered three times and then set aside, so four polls give three captures and
// one log entry. The count belongs to the session: stopping and minting anew hides the stalled
// message and offers the photo a fourth time.
TEST_F(HandoffPanelTest, AStalledPhotoIsOfferedAgainByANewSession) {
  open(false);
  start();
  for (int i = 0; i < 4; ++i) poll();
  EXPECT_EQ(captures.size(), 3);
  EXPECT_EQ(rig.textOf(QStringLiteral("receipt-phone-handoff-stalled")),
            QStringLiteral("1 photo(s) couldn't be added here — they are still staged; fix the problem and start a new QR."));
  EXPECT_EQ(entries(crashes, QStringLiteral("receipt_handoff.apply")).size(), 1) << "logged once";
  rig.click(QStringLiteral("receipt-phone-handoff-stop"));
  // Waits for the old session's revoke to arrive before the new one is started.
  ASSERT_TRUE(rig.settleUntil([&] { return count("POST", QStringLiteral("/api/receipt-handoff/revoke")) == 1; }));
  start();
  EXPECT_EQ(rig.visible(QStringLiteral("receipt-phone-handoff-stalled")), nullptr);
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return captures.size() == 4; }));
}

TEST_F(HandoffPanelTest, GoingAwayWhileMintingLeavesNoTimersAndRevokesNothing) {
  const auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                   handoffData(Json{{"token", "secret-token"}, {"capture_url", "https://capture.example/cap"}, {"expires_at", expires}}).heldBy(gate));
  open(true);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  // The request must have reached the server before the panel goes, or there would be no late
  // answer to test.
  ASSERT_TRUE(rig.settleUntil([&] { return count("POST", QStringLiteral("/api/receipt-handoff/mint")) == 1; }));
  delete panel;
  gate->release();
  // Expects the wait to run out: the late answer gets 150 to cause a revoke or a call to the host,
  // and neither may come.
  EXPECT_FALSE(rig.settleUntil([&] { return count("POST", QStringLiteral("/api/receipt-handoff/revoke")) > 0 || !activeChanges.isEmpty(); }, 150))
      << "the gone panel took the late answer";
  // The exchange's own time-out runs on the same timers until its answer is read.
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.timers.nextDueMicros().has_value(); })) << "a timer outlived the panel";
  EXPECT_EQ(rig.timers.nextDueMicros(), std::nullopt);
  EXPECT_EQ(count("POST", QStringLiteral("/api/receipt-handoff/revoke")), 0);
  EXPECT_TRUE(activeChanges.isEmpty());
}

TEST_F(HandoffPanelTest, GoingAwayWhileActiveRevokesTheSession) {
  open(true);
  start();
  delete panel;
  ASSERT_TRUE(rig.settleUntil([&] { return count("POST", QStringLiteral("/api/receipt-handoff/revoke")) == 1; }));
  // The revoke is the latest request once it has been counted, so last() is the one to read. It
  // names the session by draft id and does not carry the token.
  const QList<test::LoopbackHttpRequest> &requests = rig.server.requests();
  EXPECT_EQ(requests.last().bodyJson(), (Json{{"draft_id", "rcpt_t"}}));
  // The revoke's own time-out runs on the same timers until its answer is read.
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.timers.nextDueMicros().has_value(); })) << "the panel's timers went with it";
  EXPECT_EQ(rig.timers.nextDueMicros(), std::nullopt) << "the panel's timers went with it";
}

TEST(HandoffCountdown, ReadsMinutesAndSecondsWithinTwoHours) {
  struct Row {
    qint64 left;
    const char *text;
  };
  // The first argument is the expiry and the second is now, both in seconds. What is left is held
  // between 0 and 7200, so 7300 reads 120:00 and -40 reads 00:00, and minutes run past 59 instead
  // of turning into hours.
  for (const Row &row : {Row{7300, "120:00"}, Row{7200, "120:00"}, Row{65, "01:05"}, Row{0, "00:00"}, Row{-40, "00:00"}}) {
    EXPECT_EQ(receiptHandoffCountdown(1'000'000 + row.left, 1'000'000), QString::fromLatin1(row.text)) << row.left;
  }
}

TEST(HandoffDraftId, IsTheTimeInBase36AndAThirtyBitMix) {
  test::FakeClock clock;
  // A fixed time makes both parts of the id predictable, as the expected values below come from
  // the clock alone.
  clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
  const QString id = newReceiptHandoffDraftId(clock);
  const QRegularExpressionMatch parts = QRegularExpression(QStringLiteral("^rcpt_([0-9a-z]+)_([0-9a-z]+)$")).match(id);
  ASSERT_TRUE(parts.hasMatch()) << id.toStdString();
  bool ok = false;
  EXPECT_EQ(parts.captured(1).toLongLong(&ok, 36), clock.nowMicros());
  const qint64 mix = parts.captured(2).toLongLong(&ok, 36);
  EXPECT_TRUE(ok);
  EXPECT_LT(mix, qint64(1) << 30);
  // The shift folds the bits from 30 upwards onto the lower ones, and the mask keeps 30 bits,
  // which is why the mix stays below 1 << 30.
  EXPECT_EQ(mix, (clock.nowMicros() ^ (clock.nowMicros() >> 30)) & 0x3FFFFFFF);
}

}  // namespace tavro::receipt_phone_handoff_panel_test
