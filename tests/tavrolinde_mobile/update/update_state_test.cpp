// The update state over the updater seam: the unsupported updater of this machine, and a supported fake
// that reports events and answers checks as the test says.
#include "tavrolinde_mobile/src/update/update_state.h"

#include "tavrolinde_mobile/src/services/app_services.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_auto_update.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tavro {
namespace {

// Reports reach the state through the event loop, not inside the call to report(), so a test has
// to drain before it reads the result. Three passes give events posted while another is being
// handled a turn as well.
void drainUpdateEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Member order matters here: the container is handed the raw address of the clock, so the clock is
// declared first and is destroyed after the container.
class UpdateStateTest : public ::testing::Test {
 protected:
  // Kept under the fake's own type so a test can set answers and send reports, while the container
  // gets the same object through its base class pointer.
  std::shared_ptr<FakeAutoUpdateService> updater = std::make_shared<FakeAutoUpdateService>();
  test::FakeClock clock;
  ProviderContainer container{{overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(updater)),
                               overrideWithValue(clockProvider, static_cast<Clock *>(&clock))}};

  UpdateUiState ui() { return container.read(updateUiStateProvider); }
  // This read also has an effect: it starts following the updater. A test that needs events caught
  // during a check must call it before the check begins.
  std::optional<QString> waiting() { return container.read(availableUpdateProvider); }
};

// No overrides are given, so the container supplies its own service rather than the fake. The test
// holds where that service answers false to isSupported().
TEST(UpdateStateUnsupported, ThisMachineHasNoUpdaterSoEverythingStaysIdle) {
  ProviderContainer container;
  const auto service = container.read(autoUpdateProvider);
  EXPECT_FALSE(service->isSupported());
  EXPECT_EQ(test::awaitTask(startManualUpdateCheck(container)), UpdateCheckResult::notSupported);
  // The whole state is compared with a default one, so a refused check must leave no phase,
  // version, notes or check time behind.
  EXPECT_EQ(container.read(updateUiStateProvider), UpdateUiState{});
  EXPECT_EQ(container.read(availableUpdateProvider), std::nullopt);
}

TEST_F(UpdateStateTest, UnsupportedFakeAnswersAtOnceWithoutTouchingTheUpdater) {
  updater->supported = false;
  EXPECT_EQ(test::awaitTask(startManualUpdateCheck(container)), UpdateCheckResult::notSupported);
  // An empty channel list and a zero call count show that the support test comes before both init
  // and check.
  EXPECT_TRUE(updater->initChannels.isEmpty());
  EXPECT_EQ(updater->checkCalls, 0);
  // Even an offer reported by an unsupported updater must change neither the phase nor the waiting
  // version.
  updater->report(UpdateEvent::available(QStringLiteral("2.0.0")));
  drainUpdateEvents();
  EXPECT_EQ(ui().phase, UpdatePhase::idle);
  EXPECT_EQ(waiting(), std::nullopt);
}

TEST_F(UpdateStateTest, ManualCheckInitialisesStableAndSettlesThePhase) {
  struct Case {
    UpdateCheckResult result;
    UpdatePhase phase;
  };
  const Case cases[] = {{UpdateCheckResult::upToDate, UpdatePhase::upToDate},
                        {UpdateCheckResult::feedUnavailable, UpdatePhase::noFeed},
                        {UpdateCheckResult::checkFailed, UpdatePhase::failed},
                        // The events carry an offer; without one the check stays as it was marked.
                        {UpdateCheckResult::available, UpdatePhase::checking}};
  // Each case gets its own fake and container. With shared ones the second pass would find two
  // entries in initChannels, two check calls and the phase left by the first.
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    auto fresh = std::make_shared<FakeAutoUpdateService>();
    fresh->checkResult = c.result;
    ProviderContainer own({overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(fresh)),
                           overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
    EXPECT_EQ(test::awaitTask(startManualUpdateCheck(own)), c.result);
    EXPECT_EQ(fresh->initChannels, QStringList{QStringLiteral("stable")});
    EXPECT_EQ(fresh->checkCalls, 1);
    const UpdateUiState state = own.read(updateUiStateProvider);
    EXPECT_EQ(state.phase, c.phase);
    // The check time is stamped when the check settles. For upToDate both sides are true; for
    // available the phase is still checking, so both sides are false.
    EXPECT_EQ(state.lastCheckedAt.has_value(), c.phase != UpdatePhase::checking);
  }
}

TEST_F(UpdateStateTest, AFailingInitOrCheckEndsInFailedWithTheTime) {
  // The first pass fails in init, so the check is not reached and checkCalls stays 0. The second
  // pass gets through init and fails in the one check call.
  for (const bool initFails : {true, false}) {
    SCOPED_TRACE(initFails);
    auto fresh = std::make_shared<FakeAutoUpdateService>();
    fresh->failInit = initFails;
    fresh->failCheck = !initFails;
    ProviderContainer own({overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(fresh)),
                           overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
    EXPECT_EQ(test::awaitTask(startManualUpdateCheck(own)), UpdateCheckResult::checkFailed);
    // The fake records the channel even when init fails, so this proves the attempt was made in
    // both passes.
    EXPECT_EQ(fresh->initChannels, QStringList{QStringLiteral("stable")});
    EXPECT_EQ(fresh->checkCalls, initFails ? 0 : 1);
    const UpdateUiState state = own.read(updateUiStateProvider);
    EXPECT_EQ(state.phase, UpdatePhase::failed);
    // The stamp comes from the injected clock, so it can be compared exactly. An empty optional
    // would not equal the time, so this also proves that a failed check is stamped.
    EXPECT_EQ(state.lastCheckedAt, clock.nowUtc().toLocalTime());
  }
}

TEST_F(UpdateStateTest, AnOfferDuringTheCheckIsNotOverwrittenByItsResult) {
  updater->eventsDuringCheck = {UpdateEvent::checkStarted(),
                                UpdateEvent::available(QStringLiteral("2.1.0"), QStringLiteral("Faster receipts"))};
  updater->checkResult = UpdateCheckResult::upToDate;  // a stale answer arriving before the events
  waiting();  // the root view starts following the updater at start-up
  // The caller gets the updater's own answer, upToDate, while the state below ends in available:
  // the returned result and the shown phase may differ when an offer arrives during the check.
  EXPECT_EQ(test::awaitTask(startManualUpdateCheck(container)), UpdateCheckResult::upToDate);
  drainUpdateEvents();
  const UpdateUiState state = ui();
  EXPECT_EQ(state.phase, UpdatePhase::available);
  EXPECT_EQ(state.version, QStringLiteral("2.1.0"));
  EXPECT_EQ(waiting(), QStringLiteral("2.1.0"));
}

TEST_F(UpdateStateTest, TheWaitingVersionFollowsTheUpdatersReports) {
  EXPECT_EQ(waiting(), std::nullopt);
  updater->report(UpdateEvent::available(QStringLiteral("2.0.0")));
  drainUpdateEvents();
  EXPECT_EQ(waiting(), QStringLiteral("2.0.0"));
  // Both reports are drained together, so what counts is the end value: a started check followed
  // by a download leaves 2.0.1 waiting in place of 2.0.0.
  updater->report(UpdateEvent::checkStarted());
  updater->report(UpdateEvent::downloaded(QStringLiteral("2.0.1")));
  drainUpdateEvents();
  EXPECT_EQ(waiting(), QStringLiteral("2.0.1"));
  // An error withdraws the waiting version, although the reducer keeps the version in the UI state
  // when it moves to failed. The waiting version is therefore more than a copy of that field.
  updater->report(UpdateEvent::error(QStringLiteral("signature did not match")));
  drainUpdateEvents();
  EXPECT_EQ(waiting(), std::nullopt);
}

TEST(UpdateEventReducer, PhasesAndKeptFields) {
  const QDateTime earlier = QDateTime::fromSecsSinceEpoch(1000);
  // The two times differ so that each expected state shows whether the reducer kept the old check
  // time (1000) or stamped the new one (5000).
  const QDateTime now = QDateTime::fromSecsSinceEpoch(5000);
  const UpdateUiState offered{UpdatePhase::available, QStringLiteral("2.0.0"), QStringLiteral("Notes"), earlier};
  struct Case {
    const char *what;
    UpdateEvent event;
    UpdateUiState expected;
  };
  // Every row starts from the same offered state. Only a started check keeps the earlier time. An
  // offer without notes clears the old ones, so the notes for 2.0.0 are not shown beside 3.0.0.
  // For errors the phase is chosen from the message text, and the capitals in UP TO DATE show that
  // letter case does not matter there.
  const Case cases[] = {
      {"check started keeps everything", UpdateEvent::checkStarted(),
       {UpdatePhase::checking, QStringLiteral("2.0.0"), QStringLiteral("Notes"), earlier}},
      {"a new offer starts afresh", UpdateEvent::available(QStringLiteral("3.0.0")),
       {UpdatePhase::available, QStringLiteral("3.0.0"), std::nullopt, now}},
      {"downloaded keeps the notes", UpdateEvent::downloaded(QStringLiteral("2.0.0")),
       {UpdatePhase::readyToInstall, QStringLiteral("2.0.0"), QStringLiteral("Notes"), now}},
      {"install ready", UpdateEvent::installReady(),
       {UpdatePhase::readyToInstall, QStringLiteral("2.0.0"), QStringLiteral("Notes"), now}},
      {"no-update message", UpdateEvent::error(QStringLiteral("You're UP TO DATE")),
       {UpdatePhase::upToDate, QStringLiteral("2.0.0"), QStringLiteral("Notes"), now}},
      {"unwritable location", UpdateEvent::error(QStringLiteral("Installed on a Read-only or a temporary location")),
       {UpdatePhase::cannotSelfUpdate, QStringLiteral("2.0.0"), QStringLiteral("Notes"), now}},
      {"other error", UpdateEvent::error(QStringLiteral("network down")),
       {UpdatePhase::failed, QStringLiteral("2.0.0"), QStringLiteral("Notes"), now}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reduceUpdateEvent(offered, c.event, now), c.expected);
  }
}

TEST(UpdateReleaseNotes, FeedHtmlBecomesPlainLines) {
  struct Case {
    std::optional<QString> html;
    std::optional<QString> text;
  };
  // Tags match in either letter case, list items become bullet lines, and runs of spaces and tabs
  // shrink to one space. Entities are decoded after the tags are removed: decoded first,
  // &lt;script&gt; would turn into a tag and vanish instead of staying as text. Markup with
  // nothing readable in it gives no value rather than an empty string.
  const Case cases[] = {
      {QStringLiteral("<ul><li class=\"x\"><b>Faster</b> receipts</li><LI>Fixes&nbsp;for stock &amp; sales</LI></ul>"),
       QStringLiteral("• Faster receipts\n• Fixes for stock & sales")},
      {QStringLiteral("<p> </p>"), std::nullopt},
      {QStringLiteral("Line one<br>Line two<BR />Line  \t three</div><h2>Title</H2>"),
       QStringLiteral("Line one\nLine two\nLine three\nTitle")},
      {QStringLiteral("&lt;script&gt; &quot;quoted&quot; &#39;a&apos;"), QStringLiteral("<script> \"quoted\" 'a'")},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.html.value_or(QStringLiteral("(none)")).toStdString());
    EXPECT_EQ(sanitizeReleaseNotes(c.html), c.text);
  }
}

TEST(UpdateReleaseNotes, AnOffersNotesAreCleanedAndKeptThroughTheDownload) {
  const QDateTime now = QDateTime::fromSecsSinceEpoch(5000);
  // The reducer itself cleans the notes when it takes in an offer, so the state holds plain text
  // from then on.
  UpdateUiState state = reduceUpdateEvent(
      UpdateUiState{}, UpdateEvent::available(QStringLiteral("2.1.0"), QStringLiteral("<p>New <i>reports</i></p>")), now);
  EXPECT_EQ(state.releaseNotes, QStringLiteral("New reports"));
  // The download report brings no notes, so the ones from the offer must survive, while the check
  // time moves from 5000 to 5060 seconds.
  state = reduceUpdateEvent(state, UpdateEvent::downloaded(QStringLiteral("2.1.0")), now.addSecs(60));
  EXPECT_EQ(state, (UpdateUiState{UpdatePhase::readyToInstall, QStringLiteral("2.1.0"), QStringLiteral("New reports"),
                                  now.addSecs(60)}));
}

TEST(UpdateServiceEvents, ADisposedUpdaterReportsNothingMore) {
  FakeAutoUpdateService updater;
  int seen = 0;
  QObject::connect(&updater, &AutoUpdateService::updateEvent, [&seen](const UpdateEvent &) { ++seen; });
  updater.report(UpdateEvent::installReady());
  updater.dispose();  // before the queued report is delivered
  updater.report(UpdateEvent::checkStarted());
  // Without this drain the count would be 0 whatever dispose() did, because queued reports are
  // delivered by the event loop.
  drainUpdateEvents();
  EXPECT_EQ(seen, 0);
}

TEST(UpdateLastCheckedLabel, WholeUnitsRoundedDownInBothLanguages) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-11T20:00:00Z"), Qt::ISODate);
  // Units are cut, not rounded: 90 seconds is 1.5 minutes and reads 1m, and 86399 seconds, one
  // short of a day, reads 23h. Below a minute there is no number. The Bengali texts use Bengali
  // digits.
  struct Case {
    qint64 agoSeconds;
    const char *en;
    const char *bn;
  } cases[] = {
      {59, "Checked just now", "এইমাত্র যাচাই করা হয়েছে"},
      {61, "Checked 1m ago", "১ মিনিট আগে যাচাই করা হয়েছে"},
      {90, "Checked 1m ago", "১ মিনিট আগে যাচাই করা হয়েছে"},
      {5 * 60, "Checked 5m ago", "৫ মিনিট আগে যাচাই করা হয়েছে"},
      {59 * 60, "Checked 59m ago", "৫৯ মিনিট আগে যাচাই করা হয়েছে"},
      {61 * 60, "Checked 1h ago", "১ ঘণ্টা আগে যাচাই করা হয়েছে"},
      {3 * 3600, "Checked 3h ago", "৩ ঘণ্টা আগে যাচাই করা হয়েছে"},
      {86399, "Checked 23h ago", "২৩ ঘণ্টা আগে যাচাই করা হয়েছে"},
      {25 * 3600, "Checked 1d ago", "১ দিন আগে যাচাই করা হয়েছে"},
      {12 * 86400, "Checked 12d ago", "১২ দিন আগে যাচাই করা হয়েছে"},
      {-5 * 60, "Checked just now", "এইমাত্র যাচাই করা হয়েছে"},
  };
  for (const Case &c : cases) {
    // A negative age gives a time after now: -300 puts the check five minutes ahead, as can happen
    // when the clock is set back, and the label must then read just now, not a negative count.
    const QDateTime checked = now.addSecs(-c.agoSeconds);
    EXPECT_EQ(lastCheckedLabel(checked, now, false), QString::fromUtf8(c.en)) << c.agoSeconds;
    EXPECT_EQ(lastCheckedLabel(checked, now, true), QString::fromUtf8(c.bn)) << c.agoSeconds;
  }
  // Without a check time there is no label at all, which callers must tell apart from an empty
  // text.
  EXPECT_EQ(lastCheckedLabel(std::nullopt, now, false), std::nullopt);
}

}  // namespace
}  // namespace tavro
