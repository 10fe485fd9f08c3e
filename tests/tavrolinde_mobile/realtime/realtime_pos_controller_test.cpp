// The counter's live events: batch figures into the local database and the cart, debounced and spaced
// stock re-fetches and catalog pulls, the lifecycle, and following the workspace's channel.
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tests/support/await_task.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/realtime/realtime_test_support.h"

#include <QTimeZone>

namespace tavro::test::realtime_support {
namespace controller_test {

inline const StateProvider<std::optional<Workspace>> posTestWorkspaceProvider{
    QStringLiteral("posTestWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// One run of a recorded action with the fake time at which it started. Catalog pulls leave ids
// empty because they are not tied to products.
struct Call {
  qint64 atMicros = 0;
  QStringList ids;
};

// The call is noted before the delay, so atMicros is the start of the run and not its end, which
// the spacing checks depend on. With takes at zero the action is finished at once; otherwise it
// counts as running until the test advances the timers past it.
QCoro::Task<void> recordCall(QList<Call> *calls, const FakeClock *clock, TimerFactory *timers,
                             std::chrono::milliseconds takes, QStringList ids) {
  calls->append(Call{clock->nowMicros(), std::move(ids)});
  if (takes.count() > 0) co_await timers->delay(takes);
}

// The database, the secure store and the websocket traffic are real; time, the two fetch actions,
// the promotions source and the cart's stock sink are replaced, so tests can read what the
// controller asked for and when.
class RealtimePosControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(ws.isListening());
    database = folder.open(clock);
    // One product with one batch of 40 is the starting stock. Tests tell a batch the device holds,
    // b-1, from an unknown one by this row.
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size,"
                                " stock_tracked, updated_at) VALUES ('p-napa', 'SKU-1', 'Napa', 1200, 1000, 10, 1, ?)"),
                 QStringLiteral("2025-01-01T00:00:00.000Z"));
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
                                " VALUES ('b-1', 'p-napa', 'NP-1', '2026-01-31', 40, '2025-01-01T00:00:00.000Z')"));
    store = std::make_shared<SecureStore>(folder.folder() + QStringLiteral("/store"));
    // The tokens are stored under the workspace slug, so activating shop-a or shop-b decides which
    // bearer, and with it which tenant, the channel uses.
    awaitTask(store->write(QStringLiteral("jwt_shop-a"), tenantToken("vz_a")));
    awaitTask(store->write(QStringLiteral("jwt_shop-b"), tenantToken("vz_b")));
    // Built last because its overrides take the database, store and clock as they are now.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(secureStoreProvider, store),
        overrideWithValue(appDatabaseProvider, database),
        overrideWith(activeWorkspaceProvider,
                     [](Ref &ref) -> std::optional<Workspace> { return ref.watch(posTestWorkspaceProvider); }),
        overrideWithValue(stockRefetchProvider,
                          StockRefetchAction([this](QStringList ids) {
                            // refetchTakes is read when the action is called, not when the
                            // container is built, so a test may change it later.
                            return recordCall(&refetches, &clock, &timers, refetchTakes, std::move(ids));
                          })),
        overrideWithValue(catalogRefreshProvider, CatalogRefreshAction([this] {
                            return recordCall(&refreshes, &clock, &timers, refreshTakes, {});
                          })),
        // The shop's promotions as the server holds them now, read like the real client: once per read.
        overrideWith(activePromotionsProvider,
                     [this](Ref) -> QCoro::Task<QList<PromotionRule>> {
                       // Counting the reads lets a test tell a list that was not fetched again
                       // from one that was fetched and had not changed.
                       ++promotionReads;
                       co_return serverPromotions;
                     }),
        overrideWithValue(posCartLiveBatchStockProvider, LiveBatchStockSink([this](const QString &batch, qint64 qty) {
                            cart.append({batch, qty});
                          })),
    });
  }
  void TearDown() override {
    // Released here and not left to the destructor: the overrides write to lists declared after
    // the container, which would be destroyed before it. It also has to go before the database is
    // closed.
    container.reset();
    database->close();
  }

  SqliteDatabase &db() { return database->connection(); }
  // Reads the row itself, so it shows what was stored and not what the controller believes. The
  // batch must exist, as the result is used without a check.
  qint64 batchStock(const char *id) {
    return db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), QString::fromLatin1(id))->at(0).asInt();
  }
  // Both workspaces share one server address, so a switch shows in a new connection and a
  // different bearer, not in a different host.
  void activate(const char *slug) {
    container->set(posTestWorkspaceProvider,
                   Workspace{QString::fromLatin1(slug), QStringLiteral("http://127.0.0.1:%1").arg(ws.port())});
  }
  RealtimePosController &controller() { return *container->read(realtimePosControllerProvider); }

  // Events built here are handed straight to applyEvent, past the socket and the client's tenant
  // check. Tests that need the check send frames through the server instead.
  static RealtimeEvent stockEvent(const Json &payload) {
    return RealtimeEvent(RealtimeEventType::stockChanged, QStringLiteral("vz_a"), std::nullopt, QString(), payload);
  }
  static RealtimeEvent productEvent(const Json &payload) {
    return RealtimeEvent(RealtimeEventType::productChanged, QStringLiteral("vz_a"), std::nullopt, QString(), payload);
  }
  static RealtimeEvent forProduct(const char *id) { return stockEvent(Json::object({{"product_id", id}})); }

  // Seconds since the fixture's start on the fake clock.
  static double secondsOf(qint64 micros) { return double(micros - FakeClock::kDefaultStartMicros) / 1e6; }
  // Empty when no timer is pending, so comparing it with a number fails in that case instead of
  // passing by chance.
  std::optional<double> nextDueIn() const {
    const std::optional<qint64> due = timers.nextDueMicros();
    if (!due) return std::nullopt;
    return double(*due - clock.nowMicros()) / 1e6;
  }

  test::TempAppDatabase folder;
  LoopbackWebSocketServer ws;
  FakeClock clock;
  FakeTimerFactory timers{clock};
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<SecureStore> store;
  std::unique_ptr<ProviderContainer> container;
  QList<Call> refetches;
  QList<Call> refreshes;
  std::chrono::milliseconds refetchTakes{0};
  std::chrono::milliseconds refreshTakes{0};
  QList<std::pair<QString, qint64>> cart;
  QList<PromotionRule> serverPromotions;
  int promotionReads = 0;
};

TEST_F(RealtimePosControllerTest, ABurstOfStockEventsBecomesOneSpacedReFetch) {
  RealtimePosController &ctl = controller();
  // The events fall at 0, 100, 200, 300 and 400 ms and the loop ends at 500 ms. Another 499 ms
  // reach 999 ms, where nothing may have run yet; had later events restarted the debounce, the run
  // would come at 1400 ms instead of 1000.
  for (const char *id : {"p-2", "p-1", "p-2", "p-3", "p-1"}) {
    ctl.applyEvent(forProduct(id));
    timers.advance(100ms);
  }
  // Repeated ids are kept once, in the order they first came.
  EXPECT_EQ(ctl.pendingProductIds(), (QStringList{"p-2", "p-1", "p-3"}));
  timers.advance(499ms);
  EXPECT_TRUE(refetches.isEmpty());
  timers.advance(1ms);
  ASSERT_EQ(refetches.size(), 1);
  EXPECT_DOUBLE_EQ(secondsOf(refetches[0].atMicros), 1.0);  // one second after the first event
  EXPECT_EQ(refetches[0].ids, (QStringList{"p-2", "p-1", "p-3"}));
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());

  // Ten seconds after that run started a new id waits the other twenty.
  timers.advance(10s);
  ctl.applyEvent(forProduct("p-4"));
  // Two limits apply and the later one wins: the debounce ends in 1 second, but the run started at
  // second 1 blocks the next until second 31, and it is now second 11.
  EXPECT_EQ(nextDueIn(), 20.0);
  timers.advance(20s);
  ASSERT_EQ(refetches.size(), 2);
  EXPECT_DOUBLE_EQ(secondsOf(refetches[1].atMicros), 31.0);

  // 29.5 seconds after a start only the debounce is left.
  timers.advance(29500ms);
  ctl.applyEvent(forProduct("p-5"));
  // It is second 60.5, and the run started at 31 allows the next from 61. That is half a second
  // away, so the one second of debounce is the longer limit.
  EXPECT_EQ(nextDueIn(), 1.0);
}

TEST_F(RealtimePosControllerTest, ABatchFigureGoesToTheRowAndTheCartAndQueuesNothing) {
  RealtimePosController &ctl = controller();
  // Zero is a real figure and means sold out, so a test for a set value must not treat it as
  // missing. The product is named too, yet nothing is queued, because the figure already settles
  // the stock.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"b-1","new_qty":0,"product_id":"p-napa"})")));
  EXPECT_EQ(batchStock("b-1"), 0);
  EXPECT_EQ(cart, (QList<std::pair<QString, qint64>>{{"b-1", 0}}));
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  EXPECT_EQ(timers.pendingTimerCount(), 0);

  // A negative figure is no figure: the product is re-fetched instead.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"b-1","new_qty":-1,"product_id":"p-napa"})")));
  EXPECT_EQ(ctl.pendingProductIds(), QStringList{"p-napa"});
  EXPECT_EQ(cart.size(), 1);

  // A row update that fails still updates the cart.
  db().exec(QStringLiteral("CREATE TRIGGER batches_locked BEFORE UPDATE ON batches BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
  // The trigger aborts the UPDATE, so the row keeps its 0 while the cart still hears 12. The
  // figure comes as text here and is read as a number.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"b-1","new_qty":"12"})")));
  EXPECT_EQ(batchStock("b-1"), 0);
  EXPECT_EQ(cart.last(), (std::pair<QString, qint64>{"b-1", 12}));
}

// A figure for a lot the device does not hold yet (a goods receipt finalized on the server since the last
// pull): the product's stock is fetched, so the new lot reaches the device; the cart still hears the figure,
// and a lot the device holds is never fetched again.
TEST_F(RealtimePosControllerTest, AFigureForALotTheDeviceDoesNotHoldFetchesTheProductsStock) {
  RealtimePosController &ctl = controller();
  // There is no row bat_rcv_9, so an update would change nothing; the controller has to notice
  // that and queue the product.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"bat_rcv_9","new_qty":50,"product_id":"p-napa"})")));
  EXPECT_EQ(ctl.pendingProductIds(), QStringList{"p-napa"});
  EXPECT_EQ(cart, (QList<std::pair<QString, qint64>>{{"bat_rcv_9", 50}}));
  // This is the first fetch, so the debounce alone decides when it runs.
  timers.advance(1s);
  ASSERT_EQ(refetches.size(), 1);
  EXPECT_EQ(refetches[0].ids, QStringList{"p-napa"});

  // The same product again, but with a batch that has a row: the row is updated and the fetch
  // queue stays empty.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"b-1","new_qty":30,"product_id":"p-napa"})")));
  EXPECT_EQ(batchStock("b-1"), 30);
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  // Without a product named there is nothing to fetch.
  ctl.applyEvent(stockEvent(Json::parse(R"({"batch_id":"bat_rcv_10","new_qty":5})")));
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  // Long enough for the debounce and the 30 second spacing to pass, so a fetch wrongly queued
  // would have run by now.
  timers.advance(60s);
  EXPECT_EQ(refetches.size(), 1);
}

TEST_F(RealtimePosControllerTest, AProductChangeDuringAPullGivesExactlyOneMoreFifteenSecondsAfterTheFirstBegan) {
  RealtimePosController &ctl = controller();
  ctl.applyEvent(productEvent(Json::object()));  // no product id: nothing
  EXPECT_FALSE(ctl.isCatalogDirty());
  EXPECT_EQ(timers.pendingTimerCount(), 0);

  // Makes the pull occupy seconds 1 to 6, so that the changes below fall in the middle of it.
  refreshTakes = 5s;
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-1"}})));
  timers.advance(1s);
  ASSERT_EQ(refreshes.size(), 1);
  timers.advance(1s);  // the pull is still running
  // Both changes come at second 2, during the pull. They may be missing from what it fetches, so
  // the catalog must be dirty again when it ends, but two changes still mean one further pull.
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-2"}})));
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-3"}})));
  timers.advance(60s);
  ASSERT_EQ(refreshes.size(), 2);
  EXPECT_DOUBLE_EQ(secondsOf(refreshes[0].atMicros), 1.0);
  // Spacing counts from the start of the previous pull, 1 + 15 = 16; counted from its end it would
  // be 21. The long step above also shows that no third pull follows.
  EXPECT_DOUBLE_EQ(secondsOf(refreshes[1].atMicros), 16.0);
  EXPECT_FALSE(ctl.isCatalogDirty());
}

TEST_F(RealtimePosControllerTest, PauseKeepsQueuedWorkResumeReArmsItAndStopDropsIt) {
  activate("shop-a");
  RealtimePosController &ctl = controller();
  ctl.start();
  ASSERT_TRUE(ctl.isStarted());
  ASSERT_TRUE(ws.waitForConnections(1));
  // Queued work of both kinds, so the pause, the resume and the stop are each checked for stock
  // fetches and for catalog pulls.
  ctl.applyEvent(forProduct("p-1"));
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-1"}})));
  ctl.onAppPaused();
  ASSERT_TRUE(ws.waitForClosed(0));
  // Well past the one second debounce: a timer left armed by the pause would have fired.
  timers.advance(5s);
  EXPECT_TRUE(refetches.isEmpty());
  EXPECT_TRUE(refreshes.isEmpty());

  ctl.onAppResumed();
  ASSERT_TRUE(ws.waitForConnections(2));
  // The kept work gets a new debounce from the moment of the resume. It does not run at once,
  // though its first deadline has long passed.
  timers.advance(1s);
  ASSERT_EQ(refetches.size(), 1);
  EXPECT_EQ(refetches[0].ids, QStringList{"p-1"});
  EXPECT_EQ(refreshes.size(), 1);

  ctl.applyEvent(forProduct("p-2"));
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-2"}})));
  ctl.stop();
  EXPECT_FALSE(ctl.isStarted());
  ASSERT_TRUE(ws.waitForClosed(1));
  // Past the 30 and the 15 second spacing, so work that survived stop() would show up as a second
  // run.
  timers.advance(60s);
  EXPECT_EQ(refetches.size(), 1);
  EXPECT_EQ(refreshes.size(), 1);
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  EXPECT_FALSE(ctl.isCatalogDirty());
}

TEST_F(RealtimePosControllerTest, OtherEventsChangeNothingAndPaymentsArePublished) {
  RealtimePosController &ctl = controller();
  for (const RealtimeEventType type : {RealtimeEventType::saleCreated, RealtimeEventType::orderUpdated,
                                       RealtimeEventType::stockLow, RealtimeEventType::unknown}) {
    // The payload names a product, a batch and a valid figure, so acting on the content without
    // looking at the type would change something that is checked below.
    ctl.applyEvent(RealtimeEvent(type, QStringLiteral("vz_a"), std::nullopt, QString(),
                                 Json::parse(R"({"product_id":"p-1","batch_id":"b-1","new_qty":3})")));
  }
  EXPECT_EQ(batchStock("b-1"), 40);
  EXPECT_TRUE(cart.isEmpty());
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  EXPECT_FALSE(ctl.isCatalogDirty());
  EXPECT_EQ(timers.pendingTimerCount(), 0);
  EXPECT_EQ(container->read(clearedPaymentProvider), std::nullopt);

  // A failed payment is published through the same provider as a cleared one. The provider text is
  // trimmed, 25050.0 becomes the whole number 25050, and the order id comes from the event because
  // the payload has none.
  ctl.applyEvent(RealtimeEvent(RealtimeEventType::paymentFailed, QStringLiteral("vz_a"), std::nullopt, QString(),
                               Json::parse(R"({"provider":" bkash ","amount_minor":25050.0,"sale_id":"s-1"})"),
                               QStringLiteral("o-9")));
  EXPECT_EQ(container->read(clearedPaymentProvider),
            (ClearedPayment{QStringLiteral("bkash"), 25050, QStringLiteral("s-1"), QStringLiteral("o-9")}));
}

TEST_F(RealtimePosControllerTest, StartWithoutAWorkspaceWaitsForTheResume) {
  RealtimePosController &ctl = controller();
  ctl.start();
  EXPECT_FALSE(ctl.isStarted());
  // A workspace that appears after a refused start opens nothing by itself, as the controller is
  // not started and so does not follow it.
  activate("shop-a");
  processEventsUntil([&] { return ws.handshakeCount() > 0; }, 50);
  EXPECT_EQ(ws.handshakeCount(), 0);
  // The resume makes good the start that could not happen earlier, and the bearer shows that the
  // workspace set meanwhile is the one used.
  ctl.onAppResumed();
  EXPECT_TRUE(ctl.isStarted());
  ASSERT_TRUE(ws.waitForConnections(1));
  EXPECT_EQ(ws.connection(0).header("Authorization"), (QStringLiteral("Bearer ") + tenantToken("vz_a")).toUtf8());
}

// The server's live figure does not hold the sales the device has not sent yet: the batch and the cart get
// the figure less those movements, never below nothing; movements already sent, or of another workspace,
// are in the figure.
TEST_F(RealtimePosControllerTest, ALiveFigureIsTheServersLessTheMovementsNotYetSent) {
  activate("shop-a");
  RealtimePosController &ctl = controller();
  ctl.start();
  ASSERT_TRUE(ws.waitForConnections(1));
  // The server side must see the connection open before it can send figures over it.
  ASSERT_TRUE(processEventsUntil([&] { return ws.connection(0).open; }));
  OutboxWriter writer(database, {}, clock);
  // Writes a sale the way the till leaves it: an outbox entry and a stock movement tied together
  // by the same local id. Whether a movement still counts as unsent is decided by the outbox
  // entry, which this test marks by that id.
  const auto movement = [&](const char *workspace, qint64 delta) {
    const QString localId = writer.enqueue(QStringLiteral("stock_movements"),
                                           Json::object({{"batch_id", "b-1"}, {"delta", delta}, {"reason", "sale"}}),
                                           QString::fromLatin1(workspace));
    db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, "
                                "reason, sale_local_id, created_at) VALUES (?, ?, 'b-1', 'p-napa', ?, 'sale', 's-1', ?)"),
                 QString::fromLatin1(workspace), localId, delta, isoUtcNow(clock));
    return localId;
  };
  movement("shop-a", -3);
  movement("shop-b", -4);
  // The argument is evaluated first, so the movement of -5 is queued and then marked as sent by
  // this statement.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id = ?"), movement("shop-a", -5));

  // Waits until the cart has heard the figure. The batch row is read right after that, so these
  // checks rely on the row being written no later than the cart is told.
  const auto send = [&](const char *payload) {
    const qsizetype before = cart.size();
    ws.sendText(0, frameOf(Json::array({eventJson("stock.changed", "vz_a", Json::parse(payload))})));
    return processEventsUntil([&] { return cart.size() > before; });
  };
  // Of the three movements just the -3 of shop-a counts: the -4 belongs to the other workspace and
  // the -5 is already sent. 40 - 3 = 37.
  ASSERT_TRUE(send(R"({"batch_id":"b-1","new_qty":40,"product_id":"p-napa"})"));
  EXPECT_EQ(batchStock("b-1"), 37);
  EXPECT_EQ(cart.last(), (std::pair<QString, qint64>{"b-1", 37}));
  // 2 - 3 would be -1, so the result is held at 0 for the row and the cart alike.
  ASSERT_TRUE(send(R"({"batch_id":"b-1","new_qty":2,"product_id":"p-napa"})"));
  EXPECT_EQ(batchStock("b-1"), 0);
  EXPECT_EQ(cart.last(), (std::pair<QString, qint64>{"b-1", 0}));
}

TEST_F(RealtimePosControllerTest, AFigureThatComesWhileTheSaleIsPushedTakesTheSaleOffOnce) {
  activate("shop-a");
  RealtimePosController &ctl = controller();
  ctl.start();
  ASSERT_TRUE(ws.waitForConnections(1));
  ASSERT_TRUE(processEventsUntil([&] { return ws.connection(0).open; }));
  // A sale of 1 from the batch of 40, its row carried by a push that waits for its answer.
  OutboxWriter writer(database, {}, clock);
  const QString localId = writer.enqueue(QStringLiteral("stock_movements"),
                                         Json::object({{"batch_id", "b-1"}, {"delta", -1}, {"reason", "sale"}}),
                                         QStringLiteral("shop-a"));
  db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, "
                              "reason, sale_local_id, created_at) VALUES ('shop-a', ?, 'b-1', 'p-napa', -1, 'sale', 's-1', ?)"),
               localId, isoUtcNow(clock));
  // The local stock already has the sale taken off, as it has on the device once a sale is rung
  // up.
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 39 WHERE id = 'b-1'"));
  const qint64 row = db().queryOne(QStringLiteral("SELECT id FROM outbox WHERE local_id = ?"), localId)->at(0).asInt();
  // In flight means the row is on its way but not yet marked as sent. The server may already have
  // counted it, so a figure arriving now must not have it taken off again.
  writer.setInFlight({row}, true);

  // The server has taken the sale and tells of the figure before its answer comes.
  ws.sendText(0, frameOf(Json::array({eventJson("stock.changed", "vz_a",
                                                Json::parse(R"({"batch_id":"b-1","new_qty":39,"product_id":"p-napa"})"))})));
  ASSERT_TRUE(processEventsUntil([&] { return !cart.isEmpty(); }));
  // The server's 39 already holds the sale. Treating the row as unsent would subtract it a second
  // time and give 38.
  EXPECT_EQ(batchStock("b-1"), 39);
  EXPECT_EQ(cart.last(), (std::pair<QString, qint64>{"b-1", 39}));

  // The answer written as the drain writes it.
  OutboxMarks marks;
  marks.sent = {row};
  // Marked as sent before the in-flight flag is cleared, so that there is no moment in which the
  // row looks unsent and would be taken off an arriving figure.
  writer.applyMarks(marks);
  writer.setInFlight({row}, false);
  // Neither the mark nor the end of the push touches the stock, which was already right.
  EXPECT_EQ(batchStock("b-1"), 39);
}

TEST_F(RealtimePosControllerTest, AWorkspaceSwitchMovesToTheNewChannelAndOnlyItsTenantsEventsApply) {
  activate("shop-a");
  RealtimePosController &ctl = controller();
  ctl.start();
  ASSERT_TRUE(ws.waitForConnections(1));
  // Work queued for the old shop. Fetching it after the switch would ask the new shop for products
  // it never reported.
  ctl.applyEvent(forProduct("p-old"));
  ctl.applyEvent(productEvent(Json::object({{"product_id", "p-old"}})));

  activate("shop-b");
  ASSERT_TRUE(ws.waitForClosed(0));
  ASSERT_TRUE(ws.waitForConnections(2));
  EXPECT_EQ(ws.connection(1).header("Authorization"), (QStringLiteral("Bearer ") + tenantToken("vz_b")).toUtf8());
  EXPECT_TRUE(ctl.pendingProductIds().isEmpty());
  EXPECT_FALSE(ctl.isCatalogDirty());

  // Waits for the old connection to be gone as well, so the frames below can reach the controller
  // through the new channel alone.
  ASSERT_TRUE(processEventsUntil([&] { return ws.connection(1).open && ws.openConnectionCount() == 1; }));
  // The old tenant's event on the new channel: its figure of 1 must not reach a batch that happens
  // to have the same id in the new shop.
  ws.sendText(1, frameOf(Json::array({eventJson("stock.changed", "vz_a", Json::parse(R"({"batch_id":"b-1","new_qty":1})"))})));
  ws.sendText(1, frameOf(Json::array({eventJson("stock.changed", "vz_b", Json::parse(R"({"batch_id":"b-1","new_qty":7})"))})));
  ASSERT_TRUE(processEventsUntil([&] { return !cart.isEmpty(); }));
  processEventsUntil([&] { return cart.size() > 1; }, 50);
  EXPECT_EQ(cart, (QList<std::pair<QString, qint64>>{{"b-1", 7}}));
  EXPECT_EQ(batchStock("b-1"), 7);
  // Runs past both debounces and spacings, so timers left over from shop-a would have fired.
  timers.advance(60s);
  EXPECT_TRUE(refetches.isEmpty());
  EXPECT_TRUE(refreshes.isEmpty());
}

}  // namespace controller_test
}  // namespace tavro::test::realtime_support

namespace tavro::test::realtime_support::controller_test {
namespace {

// A discountValue of 1000 means ten percent here: it takes 1200 off a price of 12000. The open
// time window keeps the rule valid whatever the fake clock shows.
PromotionRule tenPercentOff(const char *name) {
  PromotionRule rule;
  rule.id = QStringLiteral("promo-1");
  rule.name = QString::fromUtf8(name);
  rule.discountType = PromoDiscountType::percent;
  rule.discountValue = 1000;
  rule.startsAt = 0;
  rule.endsAt = std::numeric_limits<qint64>::max();
  return rule;
}

}  // namespace

// The owner makes a promotion while the till is open (and ends it later): the till reads the shop's
// promotions when it opens and every minute after, so the line it covers is discounted without a sign-in.
TEST_F(RealtimePosControllerTest, AnOpenTillFollowsTheShopsPromotionsAsTheyChange) {
  // Built by hand and not read from the database, with a pack size of 1 and a round price of
  // 12000, so the expected discount can be worked out at a glance.
  Product tomato;
  tomato.id = QStringLiteral("p-napa");
  tomato.name = QStringLiteral("Tomato");
  tomato.sellingPriceMinor = Money(12000);
  tomato.mrpMinor = Money(12000);
  tomato.packSize = 1;
  Batch batch;
  batch.id = QStringLiteral("b-1");
  batch.productId = tomato.id;
  batch.batchNo = QStringLiteral("NP-1");
  batch.expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
  batch.stockQty = 40;
  // The promotions are awaited before the line is added, so the line is priced with a loaded,
  // empty list and the zero discount below is a true starting point.
  PosCartNotifier &till = container->notifier(posCartProvider);
  (void)awaitTask(container->future(activePromotionsProvider));
  ASSERT_TRUE(till.addLine(tomato, batch, {40}));
  ASSERT_EQ(till.state().lines[0].promoDiscountMinor, 0);

  // Made on the server after the till read its list: the till's next read brings it.
  serverPromotions = {tenPercentOff("Tomato week 10% off")};
  activate("shop-a");
  RealtimePosController &ctl = controller();
  ctl.start();
  ASSERT_TRUE(ctl.isStarted());
  // No fake time passes here: starting the controller is enough to have the list read again, and a
  // line already in the cart is repriced. Ten percent of 12000 is 1200, which leaves 10800.
  ASSERT_TRUE(processEventsUntil([&] { return till.state().lines[0].promoDiscountMinor == 1200; }));
  EXPECT_EQ(till.state().lines[0].promoName, QStringLiteral("Tomato week 10% off"));
  EXPECT_EQ(till.state().total().minor(), 10800);

  // Ended while the till stays open: within the minute the line rings full price again.
  serverPromotions.clear();
  // Noted after the list has been emptied, so that a read from here on would bring the change.
  const int readsBefore = promotionReads;
  // One second short of the minute: the till must still show the old discount, although the server
  // has already dropped the promotion.
  timers.advance(59s);
  processEventsUntil([&] { return promotionReads > readsBefore; }, 20);
  EXPECT_EQ(till.state().lines[0].promoDiscountMinor, 1200) << "not read again before the minute is up";
  // Completes the minute since the start. The read it triggers finds an empty list, and the
  // discount leaves the line without a change to the cart.
  timers.advance(1s);
  ASSERT_TRUE(processEventsUntil([&] { return till.state().lines[0].promoDiscountMinor == 0; }));
  EXPECT_EQ(till.state().total().minor(), 12000);

  // A closed till reads nothing more.
  ctl.stop();
  const int readsClosed = promotionReads;
  // Five further reads would fall into this span if the minute timer had survived the stop.
  timers.advance(5min);
  processEventsUntil([&] { return promotionReads > readsClosed; }, 20);
  EXPECT_EQ(promotionReads, readsClosed);
}

}  // namespace tavro::test::realtime_support::controller_test
