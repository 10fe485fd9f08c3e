// The outbox as the program wires it from providers: a queued write arms the shared drain, the drain goes
// through the active workspace's client to a loopback push server, and the sync health state (change
// counter, refused-credentials flag, failed count, banner, last rejection) follows what the pushes did.
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sale_server_ids.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/sync_server_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavro::outbox_providers_test {
namespace {

using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Each slug is used in three places: as the active workspace, as the workspace of the queued rows,
// and in the store key of that shop's token. The two must differ, or rows and tokens could not be
// told apart.
const QString kShopA = QStringLiteral("shop-a");
const QString kShopB = QStringLiteral("shop-b");

// The workspace the test makes active; activeWorkspaceProvider follows it.
const StateProvider<std::optional<Workspace>> outboxProvidersWorkspace{
    QStringLiteral("outboxProvidersWorkspace"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// Runs the real providers over fake time and a loopback server. Time moves only when a test
// advances the timers, so a queued write stays unsent until fireDrain(), while HTTP traffic still
// needs the event loop to run.
class OutboxProviders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(server_.server().isListening());
    store_ = std::make_shared<SecureStore>(QDir(folder_.path()).filePath(QStringLiteral("store")));
    // A different token per shop lets the Authorization header of a push show which workspace's
    // client sent it.
    test::awaitTask(store_->write(QStringLiteral("jwt_") + kShopA, QStringLiteral("token-a")));
    test::awaitTask(store_->write(QStringLiteral("jwt_") + kShopB, QStringLiteral("token-b")));
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is gone.
    previousSink_ = setErrorReportSink([this](const ErrorReport &report) { reports_.append(report.text); });
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appDatabasePathProvider, QDir(folder_.path()).filePath(QStringLiteral("pos.sqlite3"))),
        overrideWithValue(secureStoreProvider, store_),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock_)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers_)),
        overrideWith(activeWorkspaceProvider,
                     [](Ref &ref) -> std::optional<Workspace> { return ref.watch(outboxProvidersWorkspace); }),
    });
    // The database is awaited before any test body runs, because building the sync throws when the
    // database is not available. The last test of the file shows that case.
    database_ = test::awaitTask(container_->future(appDatabaseProvider));
    ASSERT_TRUE(database_);
    activate(kShopA);
    // Listening from the start, as the screen showing the banner does, so every change is seen.
    ASSERT_FALSE(bannerVisible());
  }

  // The listener goes before the container it listens to, and the sink is restored last, so a
  // report made while the container is torn down still lands in reports_.
  void TearDown() override {
    banner_.reset();
    container_.reset();
    setErrorReportSink(previousSink_);
  }

  // Both shops point at the same server, so pushCount() and pushedLocalIds() run on across a
  // switch. Only the token and the row ids tell the shops apart.
  void activate(const QString &slug) {
    Workspace workspace;
    workspace.slug = slug;
    workspace.workerUrl = server_.origin();
    container_->set(outboxProvidersWorkspace, workspace);
  }

  std::shared_ptr<OutboxWriter> writer() { return container_->read(outboxWriterProvider); }
  // Read from the container on each call, since a workspace switch or an invalidation replaces the
  // object. A test that needs the earlier instance must hold its own pointer.
  std::shared_ptr<OutboxSync> sync() { return container_->read(outboxSyncProvider); }
  qint64 bumps() { return container_->read(syncHealthBumpProvider); }
  qint64 failedCount() { return container_->read(failedOutboxCountProvider); }

  // The banner is an auto-dispose provider: a listener keeps it alive, as the screen showing it does.
  bool bannerVisible() {
    // Subscribes once, at the call in SetUp. The value at that moment is not recorded, so
    // bannerChanges_ holds changes only: a banner that appears and goes again leaves true, false.
    if (!banner_) {
      banner_.emplace(container_->listen(syncHealthBannerVisibleProvider, [this](const auto &, const bool &next) {
        bannerChanges_.append(next);
      }));
    }
    return container_->read(syncHealthBannerVisibleProvider);
  }

  // Lets the armed drain timer fire and waits for the drain it starts (and its re-arming) to finish.
  void fireDrain() {
    // Advancing by exactly the time left reaches the armed timer and no further, so a drain that
    // arms itself again stays pending for the next call. A failed ASSERT here leaves this helper
    // only; the calling test runs on.
    const std::optional<qint64> due = timers_.nextDueMicros();
    ASSERT_TRUE(due) << "no drain is armed";
    timers_.advance(std::chrono::microseconds(*due - clock_.nowMicros()));
    const std::shared_ptr<OutboxSync> current = sync();
    ASSERT_TRUE(test::processEventsUntil([&] { return !current->isDraining(); })) << "the drain never ended";
  }
  // How far ahead the armed drain is.
  qint64 armedInMicros() {
    // With nothing armed the result is -1, which fails a lower bound such as 800000.
    const std::optional<qint64> due = timers_.nextDueMicros();
    return due ? *due - clock_.nowMicros() : -1;
  }

  struct RowState {
    QString status;
    qint64 attempts = 0;
    std::optional<QString> lastError;
  };
  RowState row(const QString &localId) {
    const auto found = database_->connection().queryOne(
        QStringLiteral("SELECT status, attempt_count, last_error FROM outbox WHERE local_id = ?"), localId);
    // The placeholder equals no real status, so a missing row fails the comparison with a readable
    // message instead of dereferencing an empty result.
    if (!found) return RowState{QStringLiteral("<missing>"), 0, std::nullopt};
    return RowState{(*found)[0].asText(), (*found)[1].asInt(), (*found)[2].asOptionalText()};
  }
  int reportsUnder(const char *context) const {
    int n = 0;
    for (const QString &text : reports_) {
      // The closing bracket is part of the match, so a longer context that merely starts with the
      // same words is not counted.
      n += text.contains(QStringLiteral("[context: ") + QString::fromUtf8(context) + QLatin1Char(']'));
    }
    return n;
  }
  QList<QByteArray> pushAuthorizations() {
    QList<QByteArray> values;
    // One value per push request, refused ones included, so a test can compare the whole list with
    // the pushes it expects.
    for (const test::LoopbackHttpRequest &request :
         server_.server().requestsTo(QStringLiteral("POST"), QString::fromUtf8(test::SyncServerFixture::kPushPath))) {
      values.append(request.header("Authorization"));
    }
    return values;
  }

  QTemporaryDir folder_;
  // timers_ is built on clock_, and the container holds plain pointers to both. They are declared
  // before container_ so that they outlive it.
  test::FakeClock clock_;
  test::FakeTimerFactory timers_{clock_};
  test::SyncServerFixture server_;
  std::shared_ptr<SecureStore> store_;
  std::unique_ptr<ProviderContainer> container_;
  std::shared_ptr<AppDatabase> database_;
  ErrorReportSink previousSink_;
  QStringList reports_;
  std::optional<ProviderSubscription> banner_;
  QList<bool> bannerChanges_;
};

TEST_F(OutboxProviders, QueuedWritesArmTheSharedDrainWhichSendsThemUnderTheWorkspaceToken) {
  // Setting up must leave no timer behind, or the count of one after the writes would prove
  // nothing.
  ASSERT_EQ(timers_.pendingTimerCount(), 0);
  const qint64 bumpsBefore = bumps();
  QStringList ids;
  // Seven rows are more than one push carries: the first drain takes five and the second the
  // remaining two.
  for (int i = 0; i < 7; ++i) ids.append(writer()->enqueue(QStringLiteral("customer.create"), {{"n", i}}, kShopA));

  // Every write bumps the counter and re-arms the one drain timer; nothing goes before it fires.
  EXPECT_EQ(bumps(), bumpsBefore + 7);
  EXPECT_EQ(timers_.pendingTimerCount(), 1);
  // The bounds allow one second give or take a fifth, so the test does not depend on the exact
  // delay chosen.
  EXPECT_GE(armedInMicros(), 800000);
  EXPECT_LE(armedInMicros(), 1200000);
  EXPECT_EQ(server_.pushCount(), 0);

  fireDrain();
  ASSERT_EQ(server_.pushedLocalIds().size(), 1);
  // The five oldest rows go first, in the order they were queued.
  EXPECT_EQ(server_.pushedLocalIds()[0], ids.mid(0, 5));
  // Rows remain, so the drain armed itself again.
  EXPECT_EQ(timers_.pendingTimerCount(), 1);
  fireDrain();
  ASSERT_EQ(server_.pushedLocalIds().size(), 2);
  EXPECT_EQ(server_.pushedLocalIds()[1], ids.mid(5, 2));
  EXPECT_EQ(timers_.pendingTimerCount(), 0) << "nothing left: the chain stops";

  for (const QString &id : ids) {
    EXPECT_EQ(row(id).status, QStringLiteral("sent")) << id.toStdString();
    EXPECT_EQ(server_.applyCount(id), 1) << id.toStdString();
  }
  // Two drains made two pushes, each with the token of shop A.
  EXPECT_EQ(pushAuthorizations(), (QList<QByteArray>{"Bearer token-a", "Bearer token-a"}));
  // The device id comes from the container's store, made there on the first push.
  const std::optional<QString> deviceId = test::awaitTask(store_->read(QString::fromUtf8(kInstallDeviceIdKey)));
  ASSERT_TRUE(deviceId);
  EXPECT_EQ(QString::fromStdString(server_.pushBodies()[0]["device_id"].get<std::string>()), *deviceId);
  // Each drain outcome is a change of sync health too.
  EXPECT_EQ(bumps(), bumpsBefore + 7 + server_.pushCount());
  EXPECT_EQ(failedCount(), 0);
  EXPECT_FALSE(bannerVisible());
}

TEST_F(OutboxProviders, RejectedRowShowsInTheFailedCountBannerAndLastRejectionUntilARetryGetsItThrough) {
  const std::optional<RejectedRecord> noRejection = container_->read(lastRejectionProvider);
  EXPECT_EQ(noRejection, std::nullopt);
  const QString good = writer()->enqueue(QStringLiteral("customer.create"), {{"name", "Rahim"}}, kShopA);
  const QString bad = writer()->enqueue(QStringLiteral("customer.create"), {{"name", ""}}, kShopA);
  // The refusal is meant for one push only, since the retry at the end of the test has to be
  // accepted.
  server_.reject(bad, {{"kind", "customer.create"}, {"reason", "invalid_payload"}, {"message", "name is required"}}, 1);

  fireDrain();
  EXPECT_EQ(row(good).status, QStringLiteral("sent"));
  // One rejection leaves the row pending, yet it counts as failed below. The failed count
  // therefore covers more than rows whose status is "failed".
  EXPECT_EQ(row(bad).status, QStringLiteral("pending"));
  EXPECT_EQ(row(bad).lastError, std::optional<QString>(QStringLiteral("rejected:invalid_payload")));
  // The count and the banner follow the drain's bump; nobody invalidated them.
  EXPECT_EQ(failedCount(), 1);
  EXPECT_TRUE(bannerVisible());
  // A single entry: the accepted row in the same push did not make the banner flicker.
  EXPECT_EQ(bannerChanges_, QList<bool>{true});
  // The rejection reaches the last-rejection notice through the shared events controller.
  ASSERT_TRUE(test::processEventsUntil([&] { return container_->read(lastRejectionProvider).has_value(); }));
  EXPECT_EQ(container_->read(lastRejectionProvider),
            std::optional<RejectedRecord>(RejectedRecord{QStringLiteral("customer.create"),
                                                         QStringLiteral("invalid_payload"),
                                                         QStringLiteral("name is required"), bad}));

  // The rejected row waits in the queue with its back-off; the user's retry asks for a drain at once.
  const std::optional<OutboxRecord> failed = [&]() -> std::optional<OutboxRecord> {
    // Anything but exactly one row gives nullopt, so the ASSERT below stops the test before failed
    // is dereferenced.
    const QList<OutboxRecord> rows = writer()->failedRows(kShopA);
    return rows.size() == 1 ? std::optional<OutboxRecord>(rows[0]) : std::nullopt;
  }();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->localId, bad);
  // The requeue takes the outbox row's own id, not the local id that the other helpers look rows
  // up by.
  ASSERT_TRUE(writer()->requeueFailed(failed->id, kShopA));
  EXPECT_LE(armedInMicros(), 1200000) << "a retry re-arms the drain at attempt 0";
  EXPECT_EQ(failedCount(), 0) << "the retry's own bump recounts";
  EXPECT_EQ(container_->read(lastRejectionProvider), std::nullopt) << "the notice goes with its row put right";
  fireDrain();
  EXPECT_EQ(row(bad).status, QStringLiteral("sent"));
  EXPECT_EQ(failedCount(), 0);
  EXPECT_FALSE(bannerVisible());
  EXPECT_EQ(bannerChanges_, (QList<bool>{true, false}));
}

TEST_F(OutboxProviders, FailedCountIsTheActiveWorkspacesAndZeroWithoutOne) {
  // A row of each workspace turned "failed" (as ten refusals leave it), and one only pending.
  auto failedRow = [&](const QString &workspace) {
    const QString id = writer()->enqueue(QStringLiteral("customer.create"), Json::object(), workspace);
    // Written straight to the table, past the writer, so the change counter does not move and the
    // count is not told of it.
    database_->connection().execute(
        QStringLiteral("UPDATE outbox SET status = 'failed', attempt_count = 10, last_error = 'http_422' "
                       "WHERE local_id = ?"),
        id);
    return id;
  };
  // One failed row for shop A and two for shop B, so a count taken from the wrong workspace, or
  // from both (three), shows at once.
  failedRow(kShopA);
  failedRow(kShopB);
  failedRow(kShopB);
  writer()->enqueue(QStringLiteral("customer.create"), Json::object(), kShopA);
  // The last write bumped after the status changes above, so the count is current.
  EXPECT_EQ(failedCount(), 1);
  EXPECT_TRUE(bannerVisible());

  activate(kShopB);
  // No row was written since the last check, so the step from 1 to 2 comes from the switch alone.
  EXPECT_EQ(failedCount(), 2);
  EXPECT_TRUE(bannerVisible());

  container_->set(outboxProvidersWorkspace, std::nullopt);
  // The failed rows are still in the table; without an active workspace none of them is counted.
  EXPECT_EQ(failedCount(), 0);
  EXPECT_FALSE(bannerVisible());
}

TEST_F(OutboxProviders, RefusedOperatorTokenRaisesTheAuthFlagUntilAPushIsAccepted) {
  struct Case {
    int status;
    const char *lastError;
  };
  // Both cases run in one fixture, so the second also shows that the flag can rise again after an
  // accepted push cleared it.
  const Case cases[] = {{401, "operator_auth_401"}, {403, "operator_auth_403"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    reports_.clear();
    const QString id = writer()->enqueue(QStringLiteral("customer.create"), Json::object(), kShopA);
    const QByteArray refusal = R"({"ok":false,"error":"unauthorized"})";
    // Two refusals for the first two drains. The third finds none queued and gets the server's
    // normal answer.
    server_.server().enqueue(QStringLiteral("POST"), QString::fromUtf8(test::SyncServerFixture::kPushPath),
                             {LoopbackHttpResponse::json(c.status, refusal), LoopbackHttpResponse::json(c.status, refusal)});
    const int pushesBefore = server_.pushCount();

    fireDrain();
    EXPECT_TRUE(container_->read(syncAuthBrokenProvider));
    EXPECT_TRUE(bannerVisible()) << "the refused token alone shows the banner";
    // Unlike a rejected row, a row held back by a refused token has a last error but is not
    // counted as failed.
    EXPECT_EQ(failedCount(), 0);
    // Held, not counted: the rows wait for a sign-in, with the drain backing off meanwhile.
    EXPECT_EQ(row(id).status, QStringLiteral("pending"));
    EXPECT_EQ(row(id).attempts, 0);
    EXPECT_EQ(row(id).lastError, std::optional<QString>(QString::fromUtf8(c.lastError)));
    // Two seconds give or take a fifth, twice the delay that follows a fresh write.
    EXPECT_GE(armedInMicros(), 1600000);
    EXPECT_LE(armedInMicros(), 2400000);

    fireDrain();
    EXPECT_TRUE(container_->read(syncAuthBrokenProvider));
    EXPECT_EQ(reportsUnder("sync.auth_broken"), 1) << "reported once while it stays refused";

    // The server takes the token again: the next push clears the flag and the banner.
    fireDrain();
    // Two refused pushes and the accepted one.
    EXPECT_EQ(server_.pushCount(), pushesBefore + 3);
    EXPECT_EQ(row(id).status, QStringLiteral("sent"));
    EXPECT_FALSE(container_->read(syncAuthBrokenProvider));
    EXPECT_FALSE(bannerVisible());
    EXPECT_EQ(timers_.pendingTimerCount(), 0);
  }
  // One true and false pair per case. The second refusal of each case adds nothing, because the
  // banner was already showing.
  EXPECT_EQ(bannerChanges_, (QList<bool>{true, false, true, false}));
}

TEST_F(OutboxProviders, SwitchingWorkspaceRebuildsTheSyncOnTheNewClientAndDropsTheOldTimer) {
  // Holding the first sync keeps its memory in use, so the pointer comparison below cannot be
  // fooled by a new object at the same address.
  const std::shared_ptr<OutboxSync> first = sync();
  const QString rowA = writer()->enqueue(QStringLiteral("customer.create"), Json::object(), kShopA);
  ASSERT_EQ(timers_.pendingTimerCount(), 1);

  activate(kShopB);
  const std::shared_ptr<OutboxSync> second = sync();
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(timers_.pendingTimerCount(), 0) << "the old workspace's drain must not fire later";

  const QString rowB = writer()->enqueue(QStringLiteral("customer.create"), Json::object(), kShopB);
  fireDrain();
  ASSERT_EQ(server_.pushedLocalIds().size(), 1);
  // Row A is older and still pending, but a drain sends rows of its own workspace only.
  EXPECT_EQ(server_.pushedLocalIds()[0], QStringList{rowB});
  EXPECT_EQ(pushAuthorizations(), QList<QByteArray>{"Bearer token-b"});
  EXPECT_EQ(row(rowB).status, QStringLiteral("sent"));
  EXPECT_EQ(row(rowA).status, QStringLiteral("pending")) << "another workspace's rows wait for it";

  // Back in the first workspace its row goes on the next queued write.
  activate(kShopA);
  const QString rowA2 = writer()->enqueue(QStringLiteral("customer.create"), Json::object(), kShopA);
  fireDrain();
  ASSERT_EQ(server_.pushedLocalIds().size(), 2);
  // Both rows fit into one push, and the one left over from before the switch goes first.
  EXPECT_EQ(server_.pushedLocalIds()[1], (QStringList{rowA, rowA2}));
  EXPECT_EQ(pushAuthorizations().last(), QByteArray("Bearer token-a"));
}

TEST_F(OutboxProviders, AnAnswerThatArrivesAfterTheSyncWasRebuiltIsStillApplied) {
  // This pointer keeps the sync alive after the provider has let go of it, while its push is still
  // waiting for an answer.
  const std::shared_ptr<OutboxSync> sending = sync();
  const QString sale = writer()->enqueue(QStringLiteral("sales"), Json{{"local_sale_no", "L-7"}}, kShopA);
  server_.acceptWith(sale, Json{{"sale_no", "S-0042"}});
  const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
  // With the answer held, the server has the push while the drain is still suspended, which is the
  // moment the rebuild has to hit.
  server_.holdAnswersUntil(gate);
  QCoro::Task<int> pushing = sending->drainOnce();
  ASSERT_TRUE(test::processEventsUntil([&] { return server_.pushCount() == 1; }));

  container_->invalidate(outboxSyncProvider);
  const std::shared_ptr<OutboxSync> rebuilt = sync();
  ASSERT_NE(rebuilt.get(), sending.get());
  gate->release();
  // The result is the number of rows sent: the replaced sync finished its own push.
  EXPECT_EQ(test::awaitTask(std::move(pushing)), 1);

  EXPECT_EQ(row(sale).status, QStringLiteral("sent"));
  // The receipt waiting on this push reads what it taught, and a later void finds the sale by its server id.
  EXPECT_EQ(sending->saleNoFor(sale), std::optional<QString>(QStringLiteral("S-0042")));
  // The loopback server names the sale "srv_" plus its local id, and the answer must have stored
  // that link in the database.
  EXPECT_EQ(localSaleIdForServerId(database_->connection(), kShopA, QStringLiteral("srv_") + sale),
            std::optional<QString>(sale));
  // The rebuilt sync reads the row as sent from the shared database, so it makes no request and
  // the push count stays at 1.
  EXPECT_EQ(test::awaitTask(rebuilt->drainOnce()), 0) << "nothing is left to push again";
  EXPECT_EQ(server_.pushCount(), 1);
}

TEST(OutboxProvidersWithoutDatabase, FailedCountAndBannerStayQuietWhenTheDatabaseDidNotOpen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A file where the database's folder should be: opening fails.
  QFile blocker(QDir(folder.path()).filePath(QStringLiteral("blocker")));
  // Opening for writing creates the empty file; its content does not matter, only that a file
  // holds the name the path needs as a folder.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const auto store = std::make_shared<SecureStore>(QDir(folder.path()).filePath(QStringLiteral("store")));
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  // A container of its own, because the fixture's SetUp requires a database that opens.
  ProviderContainer container({
      overrideWithValue(appDatabasePathProvider, QDir(folder.path()).filePath(QStringLiteral("blocker/pos.sqlite3"))),
      overrideWithValue(secureStoreProvider, store),
      overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
      overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
      overrideWith(activeWorkspaceProvider,
                   [](Ref &ref) -> std::optional<Workspace> { return ref.watch(outboxProvidersWorkspace); }),
  });
  Workspace workspace;
  workspace.slug = kShopA;
  workspace.workerUrl = QStringLiteral("http://127.0.0.1:9");
  container.set(outboxProvidersWorkspace, workspace);
  EXPECT_THROW(test::awaitTask(container.future(appDatabaseProvider)), SqliteError);

  // The count falls back to 0 instead of passing the database error on to whoever shows it.
  EXPECT_EQ(container.read(failedOutboxCountProvider), 0);
  // Set by hand, since no sync can be built here to raise the flag after a refused push.
  container.set(syncAuthBrokenProvider, true);
  const ProviderSubscription banner = container.listen(syncHealthBannerVisibleProvider, [](const auto &, const bool &) {});
  EXPECT_TRUE(container.read(syncHealthBannerVisibleProvider)) << "the refused token still shows without a database";
  container.set(syncAuthBrokenProvider, false);
  EXPECT_FALSE(container.read(syncHealthBannerVisibleProvider));
  // The sync itself has no such fallback: reading it without a database throws.
  EXPECT_THROW(container.read(outboxSyncProvider), ProviderException);
}

}  // namespace
}  // namespace tavro::outbox_providers_test
