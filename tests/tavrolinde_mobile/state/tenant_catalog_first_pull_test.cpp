// The first full pull of a workspace is tried again until it completes: a real migrated database file, the
// catalog on loopback HTTP, fake timers that the test moves through the API client's time-outs and the
// keeper's waits.
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"

#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavro::test {

namespace tenant_catalog_first_pull_test {

LoopbackHttpResponse refusedPage() {
  return LoopbackHttpResponse::json(500, R"({"ok":false,"error":{"code":"boom","message":"exploded"}})");
}

QCoro::Task<void> startFirstPull(ProviderContainer &container) { co_await triggerTenantCatalogSync(container, true); }

}  // namespace tenant_catalog_first_pull_test

using tenant_catalog_first_pull_test::refusedPage;
using tenant_catalog_first_pull_test::startFirstPull;
using namespace std::chrono_literals;

class TenantCatalogFirstPullTest : public CatalogSyncFixture {
 protected:
  using Phase = TenantCatalogFirstPull::Phase;

  TenantCatalogFirstPull firstPull() { return container->read(tenantCatalogFirstPullProvider); }

  // Moves the fake time to the next timer that falls due and runs it.
  void runNextTimer() {
    const std::optional<qint64> due = timers.nextDueMicros();
    ASSERT_TRUE(due.has_value()) << "no timer is waiting";
    timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
  }

  // Runs the event loop until the keeper's state meets `done` (real time only guards against a hang).
  bool settleUntil(const std::function<bool(const TenantCatalogFirstPull &)> &done) {
    return processEventsUntil([&] { return done(firstPull()); });
  }

  // Times of the product page requests on the fake clock, milliseconds after the first.
  std::vector<qint64> productRequestTimes() const {
    std::vector<qint64> times;
    for (const qint64 at : productArrivals) times.push_back((at - productArrivals.front()) / 1000);
    return times;
  }

  void SetUp() override {
    CatalogSyncFixture::SetUp();
    QObject::connect(&server.http(), &LoopbackHttpServer::requestReceived, &server.http(),
                     [this](const LoopbackHttpRequest &request) {
                       if (request.path == QLatin1String("/api/products")) productArrivals.push_back(clock.nowMicros());
                     });
    container->read(tenantCatalogFirstPullProvider);
  }

  std::vector<qint64> productArrivals;
};

// The shape seen on a loaded machine: the sign-in's pull timed out on its first page, three attempts of
// eight seconds each, and nothing ever asked again; the counter stayed empty.
TEST_F(TenantCatalogFirstPullTest, AFirstPullThatTimedOutIsTriedAgainAndCompletes) {
  server.generate(150, 1, 0);
  for (int i = 0; i < 3; ++i) server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
  EXPECT_EQ(firstPull().phase, Phase::pending);

  fireAndForget(startFirstPull(*container), QStringLiteral("test.sign_in_pull"));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The request is out (and stalls) before its time-out is let run; then the client's short wait.
    ASSERT_TRUE(processEventsUntil([&] { return int(productArrivals.size()) == attempt; })) << attempt;
    runNextTimer();
    if (attempt < 3) {
      ASSERT_TRUE(processEventsUntil([&] { return timers.nextDueMicros() && *timers.nextDueMicros() - clock.nowMicros() < 1'000'000; }));
      runNextTimer();
    }
  }
  ASSERT_TRUE(settleUntil([](const TenantCatalogFirstPull &p) { return p.phase == Phase::failed; }));
  TenantCatalogFirstPull failed = firstPull();
  EXPECT_EQ(failed.kind, QStringLiteral("timeout"));
  EXPECT_TRUE(failed.message.startsWith(QStringLiteral("products page=1 failed"))) << failed.message.toStdString();
  EXPECT_EQ(failed.failures, 1);
  ASSERT_TRUE(failed.retryAtMillis.has_value());
  EXPECT_EQ(*failed.retryAtMillis - clock.nowMillis(), 2000);
  EXPECT_EQ(rowCount("products"), 0);
  EXPECT_FALSE(meta(kCatalogSyncedAtKey).has_value());

  // Two seconds on, the keeper pulls again, and this time the server answers.
  runNextTimer();
  ASSERT_TRUE(settleUntil([](const TenantCatalogFirstPull &p) { return p.phase == Phase::complete; }))
      << int(firstPull().phase);
  EXPECT_EQ(status(), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  EXPECT_EQ(rowCount("products"), 150);
  EXPECT_EQ(rowCount("batches"), 150);
  EXPECT_EQ(meta(kCatalogLastWorkspaceKey), QStringLiteral("city-pharma"));
  EXPECT_EQ(timers.pendingTimerCount(), 0) << "nothing more is waiting once the first pull is in";
}

TEST_F(TenantCatalogFirstPullTest, TheWaitDoublesUpToAMinuteAndEndsWithTheFirstCompletedPull) {
  EXPECT_EQ(tenantCatalogFirstPullBackoff(1), 2s);
  EXPECT_EQ(tenantCatalogFirstPullBackoff(5), 32s);
  EXPECT_EQ(tenantCatalogFirstPullBackoff(6), 60s);
  EXPECT_EQ(tenantCatalogFirstPullBackoff(40), 60s);

  server.generate(20, 1, 0);
  constexpr int kFailures = 8;
  for (int i = 0; i < kFailures; ++i) server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), refusedPage());
  EXPECT_EQ(pull().index(), TenantCatalogSyncStatus(TenantCatalogSyncFailed{}).index());
  for (int failure = 1; failure <= kFailures; ++failure) {
    ASSERT_TRUE(settleUntil([&](const TenantCatalogFirstPull &p) { return p.failures == failure && p.retryAtMillis; }));
    EXPECT_EQ(firstPull().phase, Phase::failed);
    runNextTimer();
    ASSERT_TRUE(processEventsUntil([&] { return int(productArrivals.size()) == failure + 1; })) << failure;
  }
  ASSERT_TRUE(settleUntil([](const TenantCatalogFirstPull &p) { return p.phase == Phase::complete; }));
  EXPECT_EQ(productRequestTimes(), (std::vector<qint64>{0, 2000, 6000, 14000, 30000, 62000, 122000, 182000, 242000}));
  EXPECT_EQ(rowCount("products"), 20);

  // Once in, a failed pull is the delta's to mend: the mirror serves the counter meanwhile.
  server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), refusedPage());
  EXPECT_EQ(pull(true).index(), TenantCatalogSyncStatus(TenantCatalogSyncFailed{}).index());
  EXPECT_FALSE(processEventsUntil([&] { return firstPull().phase != Phase::complete; }, 50)) << "a failed pull after the first undid it";
  EXPECT_EQ(firstPull().phase, Phase::complete);
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

TEST_F(TenantCatalogFirstPullTest, ProgressIsToldAndRetryNowDoesNotWaitForTheNextTry) {
  server.generate(120, 1, 0);
  server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), refusedPage());
  std::vector<TenantCatalogFirstPull> seen;
  auto subscription = container->listen(tenantCatalogFirstPullProvider,
                                        [&](const auto &, const TenantCatalogFirstPull &next) { seen.push_back(next); });
  (void)pull();
  ASSERT_EQ(firstPull().phase, Phase::failed);
  EXPECT_EQ(timers.pendingTimerCount(), 1);

  container->notifier(tenantCatalogFirstPullProvider).retryNow();
  ASSERT_TRUE(settleUntil([](const TenantCatalogFirstPull &p) { return p.phase == Phase::complete; }));
  EXPECT_EQ(productArrivals.size(), 3u) << "the first, failed page and the two pages of the retry";
  EXPECT_EQ(productRequestTimes().back(), 0) << "the retry did not wait";
  EXPECT_EQ(timers.pendingTimerCount(), 0) << "the waiting try was called off";
  // The running counts went by on the way.
  const auto running = std::find_if(seen.begin(), seen.end(), [](const TenantCatalogFirstPull &p) {
    return p.phase == Phase::running && p.products == 120 && p.batches == 120;
  });
  EXPECT_NE(running, seen.end());
}

TEST_F(TenantCatalogFirstPullTest, AnotherWorkspaceStartsWithNoFailuresAndNoWorkspaceTellsNothing) {
  server.generate(10, 1, 0);
  server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), refusedPage());
  (void)pull();
  ASSERT_EQ(firstPull().failures, 1);

  activate(QStringLiteral("dhaka-meds"));
  EXPECT_EQ(firstPull().phase, Phase::failed) << "the last status stands until the new workspace's pull reports";
  EXPECT_EQ(firstPull().failures, 0);
  EXPECT_EQ(timers.pendingTimerCount(), 0) << "the old workspace's try is called off";

  deactivate();
  EXPECT_EQ(firstPull().phase, Phase::none);
  EXPECT_FALSE(firstPull().outstanding());
}

}  // namespace tavro::test
