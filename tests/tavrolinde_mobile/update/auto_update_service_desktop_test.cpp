// The desktop update service over a fake updater library, probing a loopback feed on fake time: the feed it
// is pointed at, the launch check, manual checks and what each library report turns into.
#include "tavrolinde_mobile/src/update/auto_update_service_desktop.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpResponse;
using test::api_client_support::Running;
using test::api_client_support::startTask;
using test::awaitTask;

// An updater library that records what it is asked and reports what the test makes it report.
class FakeUpdaterLibrary final : public DesktopUpdaterLibrary {
 public:
  QString feedUrl;
  int interval = 0;
  QList<bool> checks;  // inBackground of each request
  bool failRequests = false;
  // Runs inside a foreground request, before it returns.
  std::function<void(DesktopUpdaterListener &)> onForegroundCheck;
  // The pointers are not owned, so an entry is usable only while its listener is alive and
  // registered.
  QList<DesktopUpdaterListener *> listeners;

  void setFeedUrl(const QString &url) override { feedUrl = url; }
  void setScheduledCheckInterval(int seconds) override { interval = seconds; }
  QCoro::Task<void> checkForUpdates(bool inBackground) override {
    // Recorded before the throw below, so a request that fails still counts as asked.
    checks.append(inBackground);
    // Thrown inside a coroutine, the exception is kept in the task and reaches the caller when it
    // awaits, not at the call.
    if (failRequests) throw std::runtime_error("appcast request failed");
    // Nothing suspends here, so the report reaches the listener before the caller even has the
    // task back. Background requests make no report.
    if (!inBackground && onForegroundCheck && !listeners.isEmpty()) onForegroundCheck(*listeners.first());
    co_return;
  }
  void addListener(DesktopUpdaterListener *listener) override { listeners.append(listener); }
  void removeListener(DesktopUpdaterListener *listener) override { listeners.removeAll(listener); }
  // Valid only after a service has registered itself through init(), since first() needs a
  // non-empty list.
  DesktopUpdaterListener &listener() { return *listeners.first(); }
};

// Path only. The query integrity=v1 is checked separately, through feedUrl and the request's
// rawQuery.
const QString kFeedPath = QStringLiteral("/virarozi/windows/stable/appcast.xml");

class AutoUpdateDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isListening());
    server.route(QStringLiteral("GET"), kFeedPath, LoopbackHttpResponse::text(200, "<rss/>", "application/xml"));
    QObject::connect(service.get(), &AutoUpdateService::updateEvent, [this](const UpdateEvent &event) { events.append(event); });
  }
  // Swaps the service but keeps the library, timers and server. Recorded checks, failRequests and
  // onForegroundCheck therefore carry over, and tests that depend on them clear or set them again.
  void make(const QString &origin) {
    service = std::make_shared<AutoUpdateServiceDesktop>(library, origin, &timers);
    events.clear();
    // A connection belongs to the object that emits, so each new service has to be connected
    // again.
    QObject::connect(service.get(), &AutoUpdateService::updateEvent, [this](const UpdateEvent &event) { events.append(event); });
  }
  // The condition never holds, so events are processed until the real time given runs out. Fake
  // time does not move.
  void settle(int ms = 30) { test::processEventsUntil([] { return false; }, ms); }
  // Waits for the check and then lets trailing events arrive, so callers can compare the event
  // list right away. It uses EXPECT because ASSERT cannot be used in a function that returns a
  // value. After a timeout it returns notSupported, which no caller expects, so their comparison
  // fails too.
  UpdateCheckResult finishCheck(Running<UpdateCheckResult> &running) {
    EXPECT_TRUE(test::processEventsUntil([&] { return running.done(); }));
    settle();
    return running.done() ? running.value() : UpdateCheckResult::notSupported;
  }
  QList<UpdateEvent::Kind> kinds() const {
    QList<UpdateEvent::Kind> out;
    for (const UpdateEvent &event : events) out.append(event.kind);
    return out;
  }
  int feedRequests() const {
    int count = 0;
    for (const auto &request : server.requests()) count += request.path == kFeedPath ? 1 : 0;
    return count;
  }

  // Declaration order matters from here on: timers needs clock, and the default service needs
  // library, server and timers, so it has to stay below them. It is also destroyed before them.
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  test::LoopbackHttpServer server;
  std::shared_ptr<FakeUpdaterLibrary> library = std::make_shared<FakeUpdaterLibrary>();
  std::shared_ptr<AutoUpdateServiceDesktop> service = std::make_shared<AutoUpdateServiceDesktop>(library, server.origin(), &timers);
  QList<UpdateEvent> events;
};

TEST_F(AutoUpdateDesktopTest, InitPointsTheLibraryAtTheStableFeedAndChecksEightSecondsLater) {
  EXPECT_EQ(awaitTask(service->checkNow()), UpdateCheckResult::notSupported) << "before init";
  settle();
  EXPECT_TRUE(events.isEmpty());

  // The first call asks for beta, and the second does nothing. The stable URL expected below
  // therefore comes from the beta call: the channel passed in does not change the feed.
  awaitTask(service->init(QStringLiteral("beta")));
  awaitTask(service->init(QStringLiteral("stable")));
  EXPECT_EQ(library->feedUrl, server.origin() + QStringLiteral("/virarozi/windows/stable/appcast.xml?integrity=v1"));
  // In seconds, which is six hours.
  EXPECT_EQ(library->interval, 21600);
  EXPECT_EQ(library->listeners.size(), 1) << "a second init does nothing";
  // 7999 ms and then 1 ms pin the delay at exactly 8000 ms from both sides.
  timers.advance(7999ms);
  EXPECT_TRUE(library->checks.isEmpty());
  timers.advance(1ms);
  settle();
  EXPECT_EQ(library->checks, QList<bool>{true}) << "the launch check runs in the background";
}

TEST_F(AutoUpdateDesktopTest, AFailedLaunchCheckIsAnErrorEventAndNoneRunsAfterDispose) {
  library->failRequests = true;
  awaitTask(service->init(QStringLiteral("stable")));
  timers.advance(8s);
  settle();
  // The error is the only event: the launch check does not emit checkStarted by itself.
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events[0], UpdateEvent::error(QStringLiteral("appcast request failed")));

  make(server.origin());
  awaitTask(service->init(QStringLiteral("stable")));
  // Disposed before the eight seconds are up, so the launch check is still pending. The second
  // call shows that disposing twice is harmless.
  service->dispose();
  service->dispose();
  EXPECT_TRUE(library->listeners.isEmpty());
  // The first service's launch check is still recorded, although it failed, and would spoil the
  // empty check below.
  library->checks.clear();
  timers.advance(8s);
  settle();
  EXPECT_TRUE(library->checks.isEmpty());
  EXPECT_EQ(awaitTask(service->checkNow()), UpdateCheckResult::notSupported);
  EXPECT_THROW(awaitTask(service->init(QStringLiteral("stable"))), StateError);
  // The line above proves that it throws; this block only reads the message and would pass
  // silently if nothing were thrown.
  try {
    awaitTask(service->init(QStringLiteral("stable")));
  } catch (const StateError &error) {
    EXPECT_STREQ(error.what(), "AutoUpdateServiceDesktop.init called after dispose().");
  }
}

TEST_F(AutoUpdateDesktopTest, TwoQuickChecksShareOneProbeOneRequestAndOneResult) {
  awaitTask(service->init(QStringLiteral("stable")));
  library->onForegroundCheck = [](DesktopUpdaterListener &listener) {
    // The first string is the display version and wins over the plain one, so the event carries
    // "2.4.0 (Boishakh)" and not "2.4.0".
    listener.onUpdateAvailable(AppcastItem{QStringLiteral("2.4.0 (Boishakh)"), QStringLiteral("2.4.0"), QStringLiteral("<p>Faster</p>")});
  };
  Running<UpdateCheckResult> first = startTask(service->checkNow());
  // Started before the event loop has run for the first check, so it joins that one.
  Running<UpdateCheckResult> second = startTask(service->checkNow());
  EXPECT_EQ(finishCheck(first), UpdateCheckResult::available);
  EXPECT_EQ(finishCheck(second), UpdateCheckResult::available);
  EXPECT_EQ(feedRequests(), 1);
  EXPECT_EQ(server.requests().first().rawQuery, QByteArray("integrity=v1"));
  // Just the one foreground request: fake time stands still here, so the launch check has not
  // fired.
  EXPECT_EQ(library->checks, QList<bool>{false});
  EXPECT_EQ(kinds(), (QList<UpdateEvent::Kind>{UpdateEvent::Kind::checkStarted, UpdateEvent::Kind::available}));
  EXPECT_EQ(events[1], UpdateEvent::available(QStringLiteral("2.4.0 (Boishakh)"), QStringLiteral("<p>Faster</p>")));
}

TEST_F(AutoUpdateDesktopTest, TheFeedsAnswerDecidesBeforeTheLibraryIsAsked) {
  struct Case {
    const char *what;
    std::function<void()> arrange;
    UpdateCheckResult result;
    QList<UpdateEvent> after;  // the events after UpdateCheckStarted
  };
  const UpdateEvent offline = UpdateEvent::error(QStringLiteral("update feed unreachable (offline?)"));
  // A 404 means there is no feed and adds no error event, while a refused connection is a failed
  // check with one. The queued 404 is answered in place of the fixture's standing route.
  const QList<Case> cases = {
      {"nothing published", [this] { server.enqueue(QStringLiteral("GET"), kFeedPath, LoopbackHttpResponse::empty(404)); },
       UpdateCheckResult::feedUnavailable, {}},
      {"offline", [this] { make(test::api_client_support::refusingLoopbackOrigin()); },
       UpdateCheckResult::checkFailed, {offline}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    make(server.origin());
    // Has to come after make() and before init(): the offline case replaces the service with one
    // on a refusing origin, and that is the one to initialise.
    c.arrange();
    awaitTask(service->init(QStringLiteral("stable")));
    library->checks.clear();
    Running<UpdateCheckResult> running = startTask(service->checkNow());
    EXPECT_EQ(finishCheck(running), c.result);
    EXPECT_TRUE(library->checks.isEmpty()) << "the library is not asked";
    QList<UpdateEvent> expected{UpdateEvent::checkStarted()};
    expected.append(c.after);
    EXPECT_EQ(events, expected);
  }
}

TEST_F(AutoUpdateDesktopTest, AStalledFeedFailsAfterEightSeconds) {
  server.enqueue(QStringLiteral("GET"), kFeedPath, LoopbackHttpResponse::stalled());
  awaitTask(service->init(QStringLiteral("stable")));
  library->checks.clear();
  Running<UpdateCheckResult> running = startTask(service->checkNow());
  // The probe has to be on its way before fake time moves, or the advance could pass before its
  // timeout is set.
  ASSERT_TRUE(server.waitForRequests(1));
  settle();
  // 7 s and then 1 s bracket the probe's limit of eight seconds.
  timers.advance(7s);
  settle();
  EXPECT_FALSE(running.done());
  timers.advance(1s);
  EXPECT_EQ(finishCheck(running), UpdateCheckResult::checkFailed);
  // Looks for false only, since the launch check falls due at the same eight seconds and may have
  // added a true.
  EXPECT_FALSE(library->checks.contains(false)) << "the library is not asked for the manual check";
  EXPECT_EQ(events.last(), UpdateEvent::error(QStringLiteral("update feed unreachable (offline?)")));
}

TEST_F(AutoUpdateDesktopTest, ASilentLibraryFailsAfterThirtySecondsAndALateReportOnlyEmits) {
  awaitTask(service->init(QStringLiteral("stable")));
  Running<UpdateCheckResult> running = startTask(service->checkNow());
  // No report is set up, so the library takes the request and stays silent. Waiting for that
  // request makes sure the thirty seconds are counted from here, not from the probe.
  ASSERT_TRUE(test::processEventsUntil([&] { return library->checks.contains(false); }));
  settle();
  timers.advance(29s);
  settle();
  EXPECT_FALSE(running.done());
  timers.advance(1s);
  EXPECT_EQ(finishCheck(running), UpdateCheckResult::checkFailed);
  // The check has already ended as failed, so this report can change no result and only adds an
  // event. With both versions missing, the text falls back to "unknown".
  library->listener().onUpdateAvailable(AppcastItem{std::nullopt, std::nullopt, std::nullopt});
  settle();
  EXPECT_EQ(events.last(), UpdateEvent::available(QStringLiteral("unknown"))) << "no version: unknown";

  // A failed request is an error event and the check's end.
  library->failRequests = true;
  // Fake time is not advanced for this one, so a request that throws ends the check at once
  // instead of after thirty seconds.
  Running<UpdateCheckResult> failing = startTask(service->checkNow());
  EXPECT_EQ(finishCheck(failing), UpdateCheckResult::checkFailed);
  EXPECT_EQ(events.last(), UpdateEvent::error(QStringLiteral("appcast request failed")));
}

TEST_F(AutoUpdateDesktopTest, EachLibraryReportBecomesItsEventAndResult) {
  struct Case {
    const char *what;
    std::function<void(DesktopUpdaterListener &)> report;
    UpdateCheckResult result;
    // Empty when the report adds nothing after checkStarted, as for an up-to-date result.
    std::optional<UpdateEvent> event;
  };
  // Has no display version, so the plain 2.5.1 is what the events show.
  const AppcastItem item{std::nullopt, QStringLiteral("2.5.1"), std::nullopt};
  // The text decides as well as the callback. "You are Up To Date" counts as up to date even when
  // it arrives as an error, while "feed malformed" is a failure even when it arrives as not
  // available. With no text at all, an error fails as "unknown updater error" and not available
  // means up to date.
  const QList<Case> cases = {
      {"no-update error", [](auto &l) { l.onUpdaterError(QStringLiteral("You are Up To Date")); }, UpdateCheckResult::upToDate, std::nullopt},
      {"error", [](auto &l) { l.onUpdaterError(QStringLiteral("signature mismatch")); }, UpdateCheckResult::checkFailed,
       UpdateEvent::error(QStringLiteral("signature mismatch"))},
      {"error without a message", [](auto &l) { l.onUpdaterError(std::nullopt); }, UpdateCheckResult::checkFailed,
       UpdateEvent::error(QStringLiteral("unknown updater error"))},
      {"not available", [](auto &l) { l.onUpdateNotAvailable(std::nullopt); }, UpdateCheckResult::upToDate, std::nullopt},
      {"not available, newest", [](auto &l) { l.onUpdateNotAvailable(QStringLiteral("You have the newest version")); },
       UpdateCheckResult::upToDate, std::nullopt},
      {"not available, failed", [](auto &l) { l.onUpdateNotAvailable(QStringLiteral("feed malformed")); },
       UpdateCheckResult::checkFailed, UpdateEvent::error(QStringLiteral("feed malformed"))},
      {"available by version", [item](auto &l) { l.onUpdateAvailable(item); }, UpdateCheckResult::available,
       UpdateEvent::available(QStringLiteral("2.5.1"))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    make(server.origin());
    awaitTask(service->init(QStringLiteral("stable")));
    // The library outlives each round, so this overwrites the report left by the previous case.
    library->onForegroundCheck = c.report;
    Running<UpdateCheckResult> running = startTask(service->checkNow());
    EXPECT_EQ(finishCheck(running), c.result);
    QList<UpdateEvent> expected{UpdateEvent::checkStarted()};
    if (c.event) expected.append(*c.event);
    EXPECT_EQ(events, expected);
  }
  // Reports outside a manual check only emit.
  events.clear();
  // The service of the last round is still registered and receives these three. No check is
  // waiting, so there is no result to settle, just one event for each report.
  library->listener().onCheckingForUpdate();
  library->listener().onUpdateDownloaded(item);
  library->listener().onBeforeQuitForUpdate();
  settle();
  EXPECT_EQ(events, (QList<UpdateEvent>{UpdateEvent::checkStarted(), UpdateEvent::downloaded(QStringLiteral("2.5.1")),
                                        UpdateEvent::installReady()}));
}

TEST_F(AutoUpdateDesktopTest, AManualCheckOfflineEndsFailedAndAgainstNoFeedEndsNoFeed) {
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline);
    make(offline ? test::api_client_support::refusingLoopbackOrigin() : server.origin());
    if (!offline) server.enqueue(QStringLiteral("GET"), kFeedPath, LoopbackHttpResponse::empty(404));
    // The overrides make the UI state and the manual check use this round's service and the fake
    // clock.
    ProviderContainer container({overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(service)),
                                 overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
    // The value is dropped on purpose: reading it puts the UI state in place before the check
    // starts.
    container.read(updateUiStateProvider);
    Running<UpdateCheckResult> running = startTask(startManualUpdateCheck(container));
    // The result is ignored because the UI phase is what counts here. The call still fails the
    // test if the check does not end, and it lets the events arrive before the state is read.
    finishCheck(running);
    const UpdateUiState ui = container.read(updateUiStateProvider);
    EXPECT_EQ(ui.phase, offline ? UpdatePhase::failed : UpdatePhase::noFeed);
    // The time is recorded for unsuccessful checks too, both offline and without a feed.
    EXPECT_TRUE(ui.lastCheckedAt.has_value());
  }
}

}  // namespace
}  // namespace tavro
