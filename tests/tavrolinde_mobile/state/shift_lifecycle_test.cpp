// The shift lifecycle over the real shifts client, a real local shift store on a database file and a
// loopback server that keeps one open shift per branch and can be taken down.
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tests/support/background_answer.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

namespace tavro::test::api_client_support {
namespace shift_lifecycle_test {

using Response = LoopbackHttpResponse;

const QString kBranch = QStringLiteral("brn_1");
const QString kShop = QStringLiteral("shop");

// Tests change this state directly: they set down to cut the server off and edit openByBranch to
// stand for shifts opened or closed elsewhere.
struct ShiftServer {
  // Branch id to the id of its open shift. A branch without an entry has no open shift.
  QMap<QString, QString> openByBranch;
  bool down = false;
  // Never goes back, so a branch opened again after a close gets a new id: shf_1, then shf_2.
  int nextId = 1;

  // The opening float is 2000 whatever the client asked for, so a float read from a shift opened
  // online says nothing about the request.
  static Json shiftJson(const QString &id, const QString &branch, const char *status) {
    return Json{{"id", utf8FromQString(id)}, {"branch_id", utf8FromQString(branch)}, {"opened_at", 1735689600},
                {"opening_float_minor", 2000}, {"status", status}};
  }

  Response answer(const LoopbackHttpRequest &request) {
    // Checked before any path, so every request fails alike. The controller reports this 500 as
    // being offline.
    if (down) return Response::json(500, Json{{"ok", false}});
    // Anchored to match the whole path; the capture is the shift id, for example shf_7 in
    // /api/shifts/shf_7/close.
    static const QRegularExpression closePath(QRegularExpression::anchoredPattern(QStringLiteral("/api/shifts/([^/]+)/close")));
    if (request.path == QLatin1String("/api/shifts/current")) {
      const QString branch = request.query.queryItemValue(QStringLiteral("branch_id"));
      // Having no open shift is a successful answer with a null shift, not a 404.
      return okData(Json{{"shift", openByBranch.contains(branch) ? shiftJson(openByBranch.value(branch), branch, "open") : Json()}});
    }
    if (request.path == QLatin1String("/api/shifts/open")) {
      const QString branch = qStringFromUtf8(request.bodyJson().value("branch_id", std::string()));
      if (openByBranch.contains(branch)) return errorCode(409, "shift_already_open", "A shift is already open");
      const QString id = QStringLiteral("shf_%1").arg(nextId++);
      openByBranch.insert(branch, id);
      return okData(shiftJson(id, branch, "open"));
    }
    const QRegularExpressionMatch match = closePath.match(request.path);
    if (match.hasMatch()) {
      // A reverse lookup from shift id to branch. QMap::key gives an empty string when no entry
      // has that value, so an id this server never issued is also answered as already closed.
      const QString branch = openByBranch.key(match.captured(1));
      if (branch.isEmpty()) return errorCode(409, "shift_already_closed", "Shift is already closed");
      openByBranch.remove(branch);
      // Fixed amounts, whatever the request counted: 2000 float plus 8000 sales make 10000
      // expected, and 9950 counted leaves a variance of -50.
      return okData(Json{{"opening_float_minor", 2000}, {"cash_sales_minor", 8000}, {"expected_cash_minor", 10000},
                         {"counted_cash_minor", 9950}, {"variance_minor", -50}});
    }
    return errorCode(404, "not_found");
  }
};

class ShiftLifecycleTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    database = databaseFile.open(clock);
    shiftStore = std::make_shared<LocalShiftStore>(database, clock);
    api = makeClient(kShop);
    client = std::make_shared<ShiftsClient>(api);
    // The handler looks at the model on each request, so changes a test makes to it later take
    // effect at once.
    server.setDefaultHandler([this](const LoopbackHttpRequest &request) { return model.answer(request); });
  }

  // Returns only after load() has finished, so the state can be checked right away. Each call
  // makes a new controller on the same store and server, much like the app being started again. A
  // null client or an empty branch stands for a missing one.
  std::shared_ptr<ShiftLifecycleController> controller(std::shared_ptr<ShiftsClient> with, QString branch = kBranch,
                                                       QString workspace = kShop) {
    auto made = std::make_shared<ShiftLifecycleController>(std::move(with), std::move(branch), shiftStore,
                                                           std::move(workspace), QStringLiteral("usr_1"));
    runVoid(made->load());
    return made;
  }
  // Wraps the void task in one that yields a bool, so that run has a value to return. The task is
  // passed as a parameter and not captured, because a parameter lives in the coroutine frame while
  // the temporary lambda's captures would not.
  void runVoid(QCoro::Task<void> task) {
    run([](QCoro::Task<void> inner) -> QCoro::Task<bool> {
      co_await std::move(inner);
      co_return true;
    }(std::move(task)));
  }
  // Counts the operations of one kind in the store's table. COUNT(*) gives a row even when nothing
  // matches, so there is a first column to read.
  qint64 opsOf(const char *kind) {
    return database->connection()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM shift_ops WHERE kind = ?"), QString::fromLatin1(kind))
        ->at(0)
        .asInt();
  }
  // Empty when the device has no current shift for this branch, also after a close that still
  // waits to be sent.
  std::optional<LocalShift> record() { return shiftStore->currentLocal(kBranch, kShop); }
  // Compares only the end of the path, so a test can count closes without knowing the shift id.
  int requestsEndingWith(const char *suffix) {
    int n = 0;
    for (const LoopbackHttpRequest &r : server.requests()) n += r.path.endsWith(QLatin1String(suffix)) ? 1 : 0;
    return n;
  }
  // Builds a new container on each call, so the answer reflects the server and the store as they
  // are now and not an earlier result. The branch has to be set before the provider is read.
  std::optional<Shift> currentShift() {
    ProviderContainer container({overrideWithValue(shiftsClientProvider, client), overrideWithValue(apiClientProvider, api),
                                 overrideWithValue(localShiftStoreProvider, shiftStore)});
    BranchContext branch;
    branch.branchId = kBranch;
    container.set(branchContextProvider, branch);
    return run(container.future(currentShiftProvider));
  }

  ShiftServer model;
  // Declared before the database and the store, and so destroyed after the fixture has let go of
  // both.
  test::TempAppDatabase databaseFile;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<LocalShiftStore> shiftStore;
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<ShiftsClient> client;
};

TEST_F(ShiftLifecycleTest, WithoutAClientOrABranch) {
  auto none = controller(nullptr, kBranch, QString());
  EXPECT_EQ(none->state().kind, ShiftLifecycleKind::error);
  EXPECT_EQ(none->state().error, std::optional<ShiftError>(ShiftError::noClient()));
  // With no client, open() returns the error and leaves the state exactly as load() set it.
  const ShiftLifecycleState before = none->state();
  EXPECT_EQ(run(none->open(1000)), std::optional<ShiftError>(ShiftError::noClient()));
  EXPECT_EQ(none->state(), before);

  // A missing branch is no error: the state is ready without a shift, and nothing is sent.
  auto noBranch = controller(client, QString());
  EXPECT_EQ(noBranch->state(), ShiftLifecycleState::ready(std::nullopt));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ShiftLifecycleTest, OpeningOnlineAndWhenAlreadyOpen) {
  auto shifts = controller(client);
  EXPECT_EQ(shifts->state(), ShiftLifecycleState::ready(std::nullopt));
  // An empty optional from open() or close() means success.
  EXPECT_EQ(run(shifts->open(2000)), std::nullopt);
  ASSERT_TRUE(shifts->state().shift);
  EXPECT_EQ(shifts->state().shift->id, QStringLiteral("shf_1"));

  auto second = controller(client);
  EXPECT_EQ(run(second->open(500)), std::nullopt);  // the server's open shift is picked up
  EXPECT_EQ(second->state().shift->id, QStringLiteral("shf_1"));
  EXPECT_FALSE(second->state().busy);
  // An open settled with the server leaves no operation behind for a later replay.
  EXPECT_EQ(opsOf("open"), 0);
}

TEST_F(ShiftLifecycleTest, OpeningOfflineShowsTheLocalShiftAndReusesIt) {
  model.down = true;
  auto shifts = controller(client);
  // Loading fails because the server is down and there is no local shift to show, yet open() still
  // works from this error state.
  EXPECT_EQ(shifts->state().kind, ShiftLifecycleKind::error);
  EXPECT_EQ(run(shifts->open(3000)), std::nullopt);
  ASSERT_TRUE(shifts->state().shift && record());
  // Until the server's id is known, the shift goes by its local id.
  EXPECT_EQ(shifts->state().shift->id, record()->localId);
  EXPECT_EQ(shifts->state().shift->status, QStringLiteral("open"));
  EXPECT_EQ(shifts->state().shift->openingFloatMinor, 3000);
  // A second open succeeds but changes nothing: the float stays 3000, not 9999, and still only one
  // open waits to be sent.
  EXPECT_EQ(run(shifts->open(9999)), std::nullopt);
  EXPECT_EQ(shifts->state().shift->openingFloatMinor, 3000);
  EXPECT_EQ(opsOf("open"), 1);

  // Still offline after the reconciler learnt the server's id: the server's id is shown.
  shiftStore->recordServerShiftId(kBranch, QStringLiteral("shf_77"), kShop);
  runVoid(shifts->load());
  EXPECT_EQ(shifts->state(), ShiftLifecycleState::ready(shiftFromLocal(*record())));
  EXPECT_EQ(shifts->state().shift->id, QStringLiteral("shf_77"));
}

TEST_F(ShiftLifecycleTest, ClosingOfflineOnlyWhatTheDeviceOpened) {
  ASSERT_EQ(run(controller(client)->open(2000)), std::nullopt);
  model.down = true;
  auto shifts = controller(client);
  ASSERT_EQ(shifts->state().kind, ShiftLifecycleKind::error);  // no local shift to fall back on
  // The server comes back just long enough for load() to see shf_1, so the close below starts from
  // a ready state with a shift the device has no record of.
  model.down = false;
  runVoid(shifts->load());
  const ShiftLifecycleState ready = shifts->state();
  model.down = true;
  // The device did not open this shift, so an offline close is refused instead of queued, and the
  // panel returns to the state it had before.
  const std::optional<ShiftError> refused = run(shifts->close(5000, QStringLiteral("shf_1")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind(), ShiftErrorKind::offline);
  EXPECT_EQ(shifts->state(), ready);

  // Removes shf_1 on the server, which is still down. The shift opened next therefore exists only
  // on this device.
  model.openByBranch.clear();
  auto local = controller(client);
  ASSERT_EQ(run(local->open(1500)), std::nullopt);
  const QString localId = record()->localId;
  ASSERT_EQ(run(local->close(5000, localId)), std::nullopt);
  ASSERT_EQ(local->state().kind, ShiftLifecycleKind::closed);
  // Offline only the opening float and the counted cash are known; the remaining fields keep their
  // defaults because the sales figures come from the server.
  ShiftCloseResult expected;
  expected.openingFloatMinor = 1500;
  expected.countedCashMinor = 5000;
  EXPECT_EQ(local->state().closeResult, std::optional<ShiftCloseResult>(expected));
  // The shift stops being the current one at once, although its close still waits to be sent.
  EXPECT_EQ(record(), std::nullopt);
  EXPECT_EQ(opsOf("close"), 1);
}

TEST_F(ShiftLifecycleTest, AShiftWhoseOpenStillWaitsClosesOnTheDeviceAlsoOnline) {
  model.down = true;
  auto shifts = controller(client);
  ASSERT_EQ(run(shifts->open(1000)), std::nullopt);
  model.down = false;
  const int before = requestsEndingWith("/close");
  // The server is reachable but has not yet received the open, so it would not know the local id.
  // The close is therefore queued after the open, and no close request goes out.
  ASSERT_EQ(run(shifts->close(4000, shifts->state().shift->id)), std::nullopt);
  EXPECT_EQ(requestsEndingWith("/close"), before);
  EXPECT_EQ(opsOf("close"), 1);
  EXPECT_EQ(shifts->state().kind, ShiftLifecycleKind::closed);
}

TEST_F(ShiftLifecycleTest, AServerCloseAfterTheReplayLeavesNoShift) {
  model.down = true;
  auto shifts = controller(client);
  ASSERT_EQ(run(shifts->open(2000)), std::nullopt);
  model.down = false;
  ShiftReconciler reconciler(shiftStore, client, kShop);
  // One operation is replayed, the waiting open. It gives the record its server id.
  EXPECT_EQ(run(reconciler.drainOnce()), 1);
  ASSERT_TRUE(record() && record()->serverShiftId);
  EXPECT_EQ(currentShift()->id, *record()->serverShiftId);

  // The controller still shows the local id from before the replay. Loading again switches it to
  // the server's id, so that the close goes to the server.
  runVoid(shifts->load());
  ASSERT_EQ(run(shifts->close(9950, shifts->state().shift->id)), std::nullopt);
  // The variance is the server's 9950 - 10000 = -50. A close queued on the device would not have
  // it.
  EXPECT_EQ(shifts->state().closeResult->varianceMinor, std::optional<qint64>(-50));
  EXPECT_EQ(record(), std::nullopt);
  EXPECT_EQ(currentShift(), std::nullopt);
  EXPECT_EQ(opsOf("close"), 0);
}

TEST_F(ShiftLifecycleTest, ARecordTheServerNoLongerHasGoesAway) {
  // Accepted by the server, then closed elsewhere: the next look finds no shift and drops the record.
  shiftStore->openLocal(kBranch, QStringLiteral("usr_1"), 1000, kShop);
  // The server id is what makes this record droppable: it says the server had accepted the shift,
  // so an answer without one means it is over.
  shiftStore->recordServerShiftId(kBranch, QStringLiteral("shf_gone"), kShop);
  auto shifts = controller(client);
  EXPECT_EQ(shifts->state(), ShiftLifecycleState::ready(std::nullopt));
  EXPECT_EQ(record(), std::nullopt);

  // Whose open still waits: kept and shown.
  shiftStore->openLocal(kBranch, QStringLiteral("usr_1"), 1000, kShop);
  // No server id this time, so an answer without a shift only means that the open has not arrived
  // yet.
  EXPECT_EQ(currentShift(), std::optional<Shift>(shiftFromLocal(*record())));
  model.down = true;
  EXPECT_EQ(controller(client)->state(), ShiftLifecycleState::ready(shiftFromLocal(*record())));
}

TEST_F(ShiftLifecycleTest, AlreadyClosedOnTheServerDropsTheRecord) {
  shiftStore->openLocal(kBranch, QStringLiteral("usr_1"), 1000, kShop);
  // The model has no entry for shf_5, so closing it gets the shift_already_closed answer.
  shiftStore->recordServerShiftId(kBranch, QStringLiteral("shf_5"), kShop);
  model.down = true;
  auto shifts = controller(client);  // offline: the local shift is shown
  ASSERT_EQ(shifts->state().shift->id, QStringLiteral("shf_5"));
  model.down = false;
  // Already closed counts as success. The state is ready without a shift and not closed, since
  // there are no closing amounts to show.
  EXPECT_EQ(run(shifts->close(1000, QStringLiteral("shf_5"))), std::nullopt);
  EXPECT_EQ(record(), std::nullopt);
  EXPECT_EQ(shifts->state(), ShiftLifecycleState::ready(std::nullopt));
}

// The controller is rebuilt while its close is on its way: the caller is told what the server answered, not
// that the shift is closed.
TEST_F(ShiftLifecycleTest, ACloseWhoseControllerIsRebuiltMidRequestIsDecidedByItsAnswer) {
  ProviderContainer container({overrideWithValue(shiftsClientProvider, client), overrideWithValue(apiClientProvider, api),
                               overrideWithValue(localShiftStoreProvider, shiftStore),
                               overrideWithValue(currentUserProvider, std::optional<AuthUser>())});
  BranchContext branch;
  branch.branchId = kBranch;
  container.set(branchContextProvider, branch);
  model.openByBranch.insert(kBranch, QStringLiteral("shf_7"));
  // Keeps the provider listened to for the whole test, including the rebuild.
  const ProviderSubscription kept = container.listen(shiftLifecycleControllerProvider, [](const auto &, const auto &) {});
  ASSERT_TRUE(processEventsUntil([&] { return container.read(shiftLifecycleControllerProvider).kind == ShiftLifecycleKind::ready; }));
  // The delay keeps the close unanswered long enough for the invalidation below to fall in
  // between.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/shf_7/close"),
               errorCode(403, "manager_pin_required", "A manager must approve this close").withDelay(200));
  const auto answer = answerInBackground(container.notifier(shiftLifecycleControllerProvider).close(1000, QStringLiteral("shf_7")));
  // The request has to reach the server before the invalidation; otherwise the rebuild would not
  // happen in the middle of the close.
  ASSERT_TRUE(processEventsUntil([&] { return requestsEndingWith("/close") == 1; }));
  container.invalidate(shiftLifecycleControllerProvider);
  ASSERT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
  // The outer optional says that the close has finished, the inner one holds its error. An empty
  // inner value would mean success.
  ASSERT_TRUE(answer->has_value()) << "the refused close was reported as done";
  EXPECT_EQ((*answer)->kind(), ShiftErrorKind::rejected);
  EXPECT_TRUE(model.openByBranch.contains(kBranch));
}

}  // namespace shift_lifecycle_test
}  // namespace tavro::test::api_client_support

namespace tavro::test::api_client_support::shift_lifecycle_test {

TEST_F(ShiftLifecycleTest, AnAnswerThatCannotBeReadGivesThePanelBack) {
  auto shifts = controller(client);
  ASSERT_EQ(shifts->state(), ShiftLifecycleState::ready(std::nullopt));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"),
               okData(Json{{"id", "shf_1"}, {"branch_id", "brn_1"}, {"opening_float_minor", "lots"}, {"status", "open"}}));
  // An unreadable answer is thrown out of the task and not returned as a ShiftError, so a caller
  // has to handle both. The state still goes back to what it was.
  EXPECT_THROW(run(shifts->open(2000)), ShiftDecodeError);
  EXPECT_EQ(shifts->state(), ShiftLifecycleState::ready(std::nullopt));

  // Only the open path has a fixed answer, so load() still asks the model and finds this shift.
  model.openByBranch.insert(kBranch, QStringLiteral("shf_7"));
  runVoid(shifts->load());
  ASSERT_TRUE(shifts->state().shift);
  const ShiftLifecycleState open = shifts->state();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/shf_7/close"), okData(Json{{"cash_sales_minor", "x"}}));
  EXPECT_THROW(run(shifts->close(100, QStringLiteral("shf_7"))), ShiftDecodeError);
  EXPECT_EQ(shifts->state(), open);
  // Were busy left set after the throw, the panel would stay locked.
  EXPECT_FALSE(shifts->state().busy);
}

}  // namespace tavro::test::api_client_support::shift_lifecycle_test
