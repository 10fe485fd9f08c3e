// The batch and write-off actions against a loopback server and a real database file: what reaches the
// server, what the device's "batches" table holds afterwards, and how refusals and failures come back.
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/write_off_actions.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

#include <algorithm>

namespace tavro::batch_actions_test {

using test::LoopbackHttpResponse;
using test::awaitTask;
using test::api_client_support::errorCode;
using test::api_client_support::okData;

// The database starts with two lots chosen so that changes show. b1 holds 3 with both flags set,
// so a cleared flag or a lowered quantity is visible, and b2 holds 10 with both flags clear. Each
// row's updated_at is the word 'before', which no clock produces, so a test can tell an untouched
// row from a rewritten one even when the other columns hold equal values.
class StockActionsTest : public test::CatalogSyncFixture {
 protected:
  // The base set-up has to run first, because the inserts go straight to db(). Products are
  // written before batches, as each batch row names its product by id.
  void SetUp() override {
    test::CatalogSyncFixture::SetUp();
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at)"
                                " VALUES ('p1', 'p1', 'Napa', 100, 100, 'x'), ('p2', 'p2', 'Seclo', 100, 100, 'x')"));
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor,"
                                " is_recalled, is_cold_chain, updated_at) VALUES"
                                " ('b1', 'p1', 'NAPA-01', '2027-01-01', 3, 50, 1, 1, 'before'),"
                                " ('b2', 'p2', 'SECLO-07', '2027-02-01', 10, 50, 0, 0, 'before')"));
  }
  // The controller is looked up in the container on each call, not kept in a member, so a test
  // that calls deactivate() first gets it from the container as it stands afterwards.
  BatchActionsController &batches() { return *container->read(batchActionsControllerProvider); }
  WriteOffActionsController &writeOffs() { return *container->read(writeOffActionsControllerProvider); }
  SqlValue column(const char *name, const char *id = "b1") { return cell("batches", name, QString::fromLatin1(id)); }
  // Built from the fixture's own clock, so a row's updated_at can be compared for exact equality.
  // That holds only while the clock has not moved between the action and the check.
  QString now() { return isoUtcNow(clock); }
  // The product is p1 whatever batch is asked for. With "b2" the request therefore names p1 beside
  // a lot of p2, and the local row is still found, by batch id. A test that wants the pair to
  // match sets productId itself.
  static WriteOffRequest writeOff(qint64 qty, const char *batchId = "b1") {
    return WriteOffRequest{QString::fromLatin1(batchId), QStringLiteral("p1"), qty, WriteOffReasonCode::expired,
                           std::nullopt, QStringLiteral("hash"), QStringLiteral("usr_1")};
  }
  test::LoopbackHttpServer &http() { return server.http(); }
};

// All four actions need a workspace. The first three share one error type and the write-off has
// its own, but both carry the same message. No route is set up here, and the request count of 0
// together with b1's unchanged 3 and recall flag shows that the refusal comes before both the
// network and the table.
TEST_F(StockActionsTest, WithoutAWorkspaceNothingIsSentOrWritten) {
  deactivate();
  const auto created = awaitTask(batches().createBatch(BatchCreateBody{}));
  const auto flagged = awaitTask(batches().setFlags(QStringLiteral("b1"), std::nullopt, false));
  const auto adjusted = awaitTask(batches().adjustBatch(QStringLiteral("b1"), 40, std::nullopt, QStringLiteral("count"),
                                                        QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
  const auto written = awaitTask(writeOffs().submit(writeOff(1), IntentKey::fresh()));
  for (const BatchActionError &error : {created.error(), flagged.error(), adjusted.error()}) {
    EXPECT_EQ(error.typeName(), QStringLiteral("BatchActionOffline"));
    EXPECT_EQ(error.message(), QStringLiteral("No connection to the worker"));
  }
  ASSERT_TRUE(written.isErr());
  EXPECT_EQ(written.error().toString(), QStringLiteral("WriteOffActionOffline(No connection to the worker)"));
  EXPECT_EQ(http().requestCount(), 0);
  EXPECT_EQ(column("stock_qty").asInt(), 3);
  EXPECT_EQ(column("is_recalled").asInt(), 1);
}

// The new row is built from the server's answer, not from the body sent, which is left at its
// defaults here. The answer's expiry 1773165600 is 2026-03-10 18:00 UTC, which is midnight on
// 2026-03-11 in Dhaka at UTC+6, and the day is what the table keeps.
TEST_F(StockActionsTest, ACreatedBatchIsAddedOnceWithItsDhakaExpiryDay) {
  const Json fresh = {{"id", "b9"},          {"product_id", "p1"}, {"batch_no", "NAPA-09"}, {"expiry_date", 1773165600},
                      {"stock_qty", 24},     {"is_recalled", false}, {"is_sample", true}};
  // This answer reuses the id b1, which the table already holds, and disagrees with that row on
  // purpose. Its other batch number and its expiry of 0 must not reach the row, while its quantity
  // and recall flag must.
  const Json known = {{"id", "b1"},      {"product_id", "p1"},   {"batch_no", "OTHER"}, {"expiry_date", 0},
                      {"stock_qty", 12}, {"is_recalled", false}, {"is_sample", false}};
  // The two answers are used up in order, so the first createBatch gets b9 and the second gets b1.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches"), {okData(fresh), okData(known)});
  const auto created = awaitTask(batches().createBatch(BatchCreateBody{}));
  ASSERT_TRUE(created.isOk());
  EXPECT_EQ(created.value(), QStringLiteral("b9"));
  EXPECT_EQ(column("expiry_date", "b9").asText(), QStringLiteral("2026-03-11")) << "18:00 UTC is the next Dhaka day";
  EXPECT_EQ(column("stock_qty", "b9").asInt(), 24);
  EXPECT_EQ(column("is_sample", "b9").asInt(), 1);
  // The answer says nothing about the cold chain, and a new row then gets 0.
  EXPECT_EQ(column("is_cold_chain", "b9").asInt(), 0);
  EXPECT_EQ(column("updated_at", "b9").asText(), now());

  // Counted after b9 was added, so the comparison covers the second call alone.
  const qint64 before = rowCount("batches");
  ASSERT_TRUE(awaitTask(batches().createBatch(BatchCreateBody{})).isOk());
  EXPECT_EQ(rowCount("batches"), before) << "an id already held is updated, not duplicated";
  EXPECT_EQ(column("stock_qty").asInt(), 12);
  EXPECT_EQ(column("is_recalled").asInt(), 0);
  // Batch number, expiry and cold chain stay as the device had them. Had the whole answer been
  // copied over, the number would be OTHER, and the expiry of 0 would have replaced 2027-01-01.
  EXPECT_EQ(column("batch_no").asText(), QStringLiteral("NAPA-01"));
  EXPECT_EQ(column("expiry_date").asText(), QStringLiteral("2027-01-01"));
  EXPECT_EQ(column("is_cold_chain").asInt(), 1);
}

// An absent optional means "leave this flag": it is missing from the body sent and its column
// keeps its value. An explicit false is sent and stored as 0. The wire name is_cold_chain_broken
// lands in the local column is_cold_chain.
TEST_F(StockActionsTest, FlagsWriteOnlyTheColumnsGiven) {
  struct Case {
    const char *name;
    std::optional<bool> coldChainBroken;
    std::optional<bool> recalled;
    Json body;
    qint64 recalledAfter;
    qint64 coldChainAfter;
    bool touched;
  };
  // Each case starts from both flags at 1, so the two numbers read as what is left: 0 and 1 after
  // lifting only the recall, 1 and 0 after clearing only the cold chain. With neither given, an
  // empty object is still sent, but the row keeps its old updated_at.
  const QList<Case> cases = {
      {"recall lifted", std::nullopt, false, Json{{"is_recalled", false}}, 0, 1, true},
      {"cold chain cleared", false, std::nullopt, Json{{"is_cold_chain_broken", false}}, 1, 0, true},
      {"both", false, false, Json{{"is_recalled", false}, {"is_cold_chain_broken", false}}, 0, 0, true},
      {"neither", std::nullopt, std::nullopt, Json::object(), 1, 1, false},
  };
  http().route(QStringLiteral("PATCH"), QStringLiteral("/api/batches/b1"), okData(Json{{"id", "b1"}}));
  for (const Case &c : cases) {
    // The cases share one row, so it is put back first. Without that, a flag cleared by an earlier
    // case would still be 0 and could hide a column that was wrongly left alone or wrongly
    // written.
    db().execute(QStringLiteral("UPDATE batches SET is_recalled = 1, is_cold_chain = 1, updated_at = 'before' WHERE id = 'b1'"));
    // The count before the call is also the index of the request the call is about to make, which
    // is how its body is picked out below.
    const int asked = http().requestCount();
    const auto flagged = awaitTask(batches().setFlags(QStringLiteral("b1"), c.coldChainBroken, c.recalled));
    ASSERT_TRUE(flagged.isOk()) << c.name;
    EXPECT_EQ(flagged.value(), QStringLiteral("b1"));
    // This has to stop the test on failure, because the next line reads the request at that index.
    ASSERT_EQ(http().requestCount(), asked + 1) << c.name;
    EXPECT_EQ(http().request(asked).bodyJson(), c.body) << c.name;
    EXPECT_EQ(column("is_recalled").asInt(), c.recalledAfter) << c.name;
    EXPECT_EQ(column("is_cold_chain").asInt(), c.coldChainAfter) << c.name;
    EXPECT_EQ(column("updated_at").asText(), c.touched ? now() : QStringLiteral("before")) << c.name;
  }
}

// The server has the last word on the quantity. The first call sends 40, the answer says 38 with a
// change of 35 from 3, and 38 is what the table and the result must show.
TEST_F(StockActionsTest, AnAdjustmentKeepsTheQuantityTheServerAnswered) {
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches/b1/adjust"),
                 {okData(Json{{"id", "b1"}, {"stock_qty", 38}, {"qty_delta", 35}}),
                  okData(Json{{"id", "b1"}, {"stock_qty", 20}, {"qty_delta", -18}})});
  const auto adjusted = awaitTask(batches().adjustBatch(QStringLiteral("b1"), 40, std::nullopt, QStringLiteral("count"),
                                                        QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
  ASSERT_TRUE(adjusted.isOk());
  EXPECT_EQ(adjusted.value().qtyDelta, 35);
  EXPECT_EQ(column("stock_qty").asInt(), 38);
  // No cost was passed, so the row keeps its 50. The second call passes 75, and since the answer
  // carries no cost, the 75 stored there comes from the call itself.
  EXPECT_EQ(column("cost_minor").asInt(), 50);
  ASSERT_TRUE(awaitTask(batches().adjustBatch(QStringLiteral("b1"), 20, 75, QStringLiteral("recount"),
                                              QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()))
                  .isOk());
  EXPECT_EQ(column("stock_qty").asInt(), 20);
  EXPECT_EQ(column("cost_minor").asInt(), 75);
  EXPECT_EQ(column("updated_at").asText(), now());
}

// Refusals the server explains come back as rejected with its code and message. The plain-text 401
// has neither, so it gets the code "unauthorized" and the message "Not permitted" and not its body
// "no". A 500 counts as a network failure: it keeps the server's message but carries no code.
TEST_F(StockActionsTest, RefusalsAndFailuresMapAndLeaveTheTableAlone) {
  struct Case {
    LoopbackHttpResponse answer;
    const char *type;
    const char *message;
    std::optional<QString> code;
  };
  const QList<Case> cases = {
      {errorCode(404, "not_found", "No such batch"), "BatchActionRejected", "No such batch", QStringLiteral("not_found")},
      {errorCode(422, "manager_pin_invalid", "Wrong PIN"), "BatchActionRejected", "Wrong PIN",
       QStringLiteral("manager_pin_invalid")},
      {LoopbackHttpResponse::text(401, "no"), "BatchActionRejected", "Not permitted", QStringLiteral("unauthorized")},
      {errorCode(500, "internal", "Broken"), "BatchActionNetwork", "Broken", std::nullopt},
  };
  for (const Case &c : cases) {
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/batches/b1/adjust"), c.answer);
    // A quantity and a cost that both differ from the row's are sent, so a change stored before
    // the answer was known would show in either column.
    const auto adjusted = awaitTask(batches().adjustBatch(QStringLiteral("b1"), 40, 90, QStringLiteral("count"),
                                                          QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
    ASSERT_TRUE(adjusted.isErr()) << c.type;
    EXPECT_EQ(adjusted.error().typeName(), QString::fromLatin1(c.type));
    EXPECT_EQ(adjusted.error().message(), QString::fromLatin1(c.message));
    EXPECT_EQ(adjusted.error().code(), c.code);
  }
  // Checked once after the loop: nothing resets the row between cases, so a write made by one of
  // the four would have replaced 'before'.
  EXPECT_EQ(column("stock_qty").asInt(), 3);
  EXPECT_EQ(column("cost_minor").asInt(), 50);
  EXPECT_EQ(column("updated_at").asText(), QStringLiteral("before"));
}

// The lookup reads the device's table directly, with no task to wait for. Spaces and tabs around
// the number are dropped, letter case counts, the same number under another product is no match,
// and input that is blank after trimming finds nothing.
TEST_F(StockActionsTest, ALocalBatchNumberIsFoundTrimmedWithinItsProduct) {
  EXPECT_TRUE(batches().localBatchNoExists(QStringLiteral("  NAPA-01\t"), QStringLiteral("p1")));
  EXPECT_FALSE(batches().localBatchNoExists(QStringLiteral("NAPA-01"), QStringLiteral("p2")));
  EXPECT_FALSE(batches().localBatchNoExists(QStringLiteral("napa-01"), QStringLiteral("p1")));
  EXPECT_FALSE(batches().localBatchNoExists(QStringLiteral("   "), QStringLiteral("p1")));
}

TEST_F(StockActionsTest, AWriteOffLowersTheLocalQuantityNeverBelowZero) {
  // The answer gives a value but no quantity, so the device works out the new stock from its own
  // row: 3 less 5 stops at 0, and 10 less 4 leaves 6.
  http().route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), okData(Json{{"total_value_minor", 250}}));
  const auto five = awaitTask(writeOffs().submit(writeOff(5), IntentKey::fresh()));
  ASSERT_TRUE(five.isOk());
  EXPECT_EQ(five.value().totalValueMinor, 250);
  EXPECT_EQ(column("stock_qty").asInt(), 0);
  EXPECT_EQ(column("updated_at").asText(), now());
  ASSERT_TRUE(awaitTask(writeOffs().submit(writeOff(4, "b2"), IntentKey::fresh())).isOk());
  EXPECT_EQ(column("stock_qty", "b2").asInt(), 6);
  // The write-off of 4 has just stamped this row, so the marker is put back. Only then can the
  // write-off of 0 be shown to leave updated_at alone as well as the quantity.
  db().execute(QStringLiteral("UPDATE batches SET updated_at = 'before' WHERE id = 'b2'"));
  ASSERT_TRUE(awaitTask(writeOffs().submit(writeOff(0, "b2"), IntentKey::fresh())).isOk());
  EXPECT_EQ(column("stock_qty", "b2").asInt(), 6);
  EXPECT_EQ(column("updated_at", "b2").asText(), QStringLiteral("before")) << "a quantity of 0 changes nothing";
}

TEST_F(StockActionsTest, AWriteOffRefusedOrCutOffLeavesTheTableAlone) {
  // Counts the requests and also picks the answer. The handler below holds this counter, the
  // answers and the keys by reference, so they have to live as long as requests can arrive.
  int arrived = 0;
  QList<LoopbackHttpResponse> answers = {LoopbackHttpResponse::text(401, "no"),
                                         errorCode(422, "manager_pin_invalid", "Wrong PIN"),
                                         LoopbackHttpResponse::connectionReset()};
  QList<QByteArray> keys;
  http().route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), [&](const test::LoopbackHttpRequest &request) {
    keys.append(request.header("Idempotency-Key"));
    // The index stops at 2: the first request gets the 401, the second the 422, and the third and
    // later ones the reset connection, so each retry is cut off again.
    return answers.at(std::min(arrived++, 2));
  });
  const auto unauthorized = awaitTask(writeOffs().submit(writeOff(1), IntentKey::fresh()));
  ASSERT_TRUE(unauthorized.isErr());
  EXPECT_EQ(unauthorized.error().typeName(), QStringLiteral("WriteOffActionRejected"));
  EXPECT_EQ(unauthorized.error().code(), QStringLiteral("unauthorized"));
  EXPECT_EQ(unauthorized.error().toString(), QStringLiteral("WriteOffActionRejected(Not permitted)"));
  const auto wrongPin = awaitTask(writeOffs().submit(writeOff(1), IntentKey::fresh()));
  ASSERT_TRUE(wrongPin.isErr());
  EXPECT_EQ(wrongPin.error().code(), QStringLiteral("manager_pin_invalid"));
  // Cut off, it is asked again under its key after each back-off on the fake timers.
  auto dropping = test::api_client_support::startTask(writeOffs().submit(writeOff(1), IntentKey::fresh()));
  // The condition itself moves the fake timers 50 ms on each time it is asked, so back-off waits
  // run out without real waiting. It looks at done() again afterwards, because the advance may
  // have finished the task.
  ASSERT_TRUE(test::processEventsUntil([&] {
    if (!dropping.done()) timers.advance(std::chrono::milliseconds(50));
    return dropping.done();
  }));
  const auto &dropped = dropping.value();
  ASSERT_TRUE(dropped.isErr());
  EXPECT_EQ(dropped.error().typeName(), QStringLiteral("WriteOffActionNetwork"));
  // One request for the 401, one for the 422 and three for the dropped write-off make 5. It must
  // stop the test on failure, as keys 2 to 4 are read next. Those are the dropped write-off's
  // attempts, and equal keys let a server recognise them as one write.
  ASSERT_EQ(arrived, 5) << "a write-off cut off is asked again, under its key";
  EXPECT_EQ(keys[2], keys[3]);
  EXPECT_EQ(keys[3], keys[4]);
  EXPECT_EQ(column("stock_qty").asInt(), 3);
  EXPECT_EQ(column("updated_at").asText(), QStringLiteral("before"));
}

// The server's books of one batch for the online stock writes: an adjustment sets the figure it is sent, a
// write-off lowers it; a push applies the movements of the rows it carries, once.
class BookedStockTest : public StockActionsTest {
 protected:
  // These routes keep a running figure, where the tests above use fixed answers. The device's
  // figure can then be compared with a server that reacts to what it was sent.
  void SetUp() override {
    StockActionsTest::SetUp();
    http().route(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust"), [this](const test::LoopbackHttpRequest &r) {
      const qint64 before = serverStock;
      // The new figure is stored before the hook runs, so a hook that reads serverStock sees the
      // stock after the write. The change is worked out from the figure held before: 10 set to 9
      // answers -1.
      serverStock = r.bodyJson()["new_qty"].get<qint64>();
      // The hook is taken out of the member before it is called, so it runs for one write only and
      // a later case starts without it.
      if (duringWrite) std::exchange(duringWrite, {})();
      return okData(Json{{"id", "b2"}, {"stock_qty", serverStock}, {"qty_delta", serverStock - before}});
    });
    http().route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), [this](const test::LoopbackHttpRequest &r) {
      // Only the first line's quantity is taken off, which is enough because the requests made
      // here write off a single lot. The answer holds no stock figure, so the device has to lower
      // its own.
      serverStock -= r.bodyJson()["lines"][0]["qty"].get<qint64>();
      if (duringWrite) std::exchange(duringWrite, {})();
      return okData(Json{{"total_value_minor", 0}});
    });
  }

  // Every unsent row answered as sent, its movements of the batch on the server's books.
  void push() {
    // A movement belongs to the outbox row named by outbox_local_id or, when that is null, to the
    // row that shares its own local_id. Deltas are signed, so an unsent sale of 2 adds -2.
    // COALESCE gives 0 when nothing is waiting.
    serverStock += db().queryOne(QStringLiteral("SELECT COALESCE(SUM(sm.delta), 0) FROM stock_movements sm JOIN outbox o "
                                                "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) "
                                                "WHERE sm.batch_id = 'b2' AND o.status <> 'sent'"))
                       ->at(0)
                       .asInt();
    // Has to follow the sum, which counts only rows not yet sent. Marking them here is also what
    // makes a second push add nothing.
    db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  }

  qint64 device() { return column("stock_qty", "b2").asInt(); }

  // An offline sale of 2 from b2, queued as the checkout queues it.
  QString sellTwo() {
    // Goes through the same outbox writer and database file the actions read. Queuing the sale
    // lowers the device's figure at once, from 10 to 8, while serverStock stays at 10 until
    // push().
    SaleInput sale;
    sale.workspaceId = QStringLiteral("city-pharma");
    BranchContext branch;
    branch.branchId = QStringLiteral("br-a");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-1");
    sale.cart.lines = {outbox_test::stockLine(QStringLiteral("p2"), QStringLiteral("b2"), 2)};
    Payment cash;
    cash.amount = Money(2000);
    sale.tenders = {cash};
    return OutboxWriter(database, {}, clock).enqueueSale(sale);
  }

  // No cost is passed, so only the quantity is at stake. The argument is what was counted on the
  // shelf, which can differ from the figure sent when moves are still waiting.
  BatchActionResult<AdjustBatchResult> adjust(qint64 counted) {
    return awaitTask(batches().adjustBatch(QStringLiteral("b2"), counted, std::nullopt, QStringLiteral("count"),
                                           QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
  }

  // Equal to b2's seeded quantity, so both sides agree before the first move. A test that resets
  // one has to reset the other.
  qint64 serverStock = 10;
  std::function<void()> duringWrite;  // runs once on the server, after the write and before its answer
};

// A count is taken on a shelf that unsent moves have already left, while the server has yet to
// hear of them. The figure sent has to allow for those moves, or the later push would take them
// off a second time.
TEST_F(BookedStockTest, ACountWithMovesNotYetPushedIsWhatTheBatchHoldsAfterSync) {
  struct Case {
    const char *name;
    std::function<void()> unsentMove;  // 2 off the shelf of b2, not yet pushed
  };
  const QList<Case> cases = {
      {"an offline sale", [this] { sellTwo(); }},
      {"a sent transfer",
       [this] {
         StockTransfersRepository transfers(database, clock);
         const auto draft = transfers.create(QStringLiteral("u-1"), QStringLiteral("br-a"),
                                             {StockTransferDraftItem{QStringLiteral("b2"), QStringLiteral("p2"), 2}},
                                             std::nullopt, QStringLiteral("br-b"), {}, QStringLiteral("city-pharma"));
         // A failed assertion in here leaves only this lambda, not the test, so the loop checks
         // for a fatal failure after calling it.
         ASSERT_TRUE(draft.isOk());
         ASSERT_TRUE(transfers.send(draft.value().localId, QStringLiteral("4321"), QStringLiteral("mgr"),
                                    QStringLiteral("city-pharma"))
                         .isOk());
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Movements and outbox rows left by the previous case would count as unsent moves again or be
    // summed by push(), so both tables are emptied before the quantities are set back to 10.
    db().execute(QStringLiteral("DELETE FROM outbox"));
    db().execute(QStringLiteral("DELETE FROM stock_movements"));
    db().execute(QStringLiteral("UPDATE batches SET stock_qty = 10, branch_id = 'br-a' WHERE id = 'b2'"));
    serverStock = 10;
    c.unsentMove();
    if (HasFatalFailure()) return;
    ASSERT_EQ(device(), 8);
    EXPECT_EQ(batches().deviceStockOf(QStringLiteral("b2")), 8) << "the sheet counts from the shelf's figure";

    // With 2 unsent, a count of 7 reaches the server as 9. It answers a change of -1 from its 10,
    // while the result and the device show the 7 counted. The push then takes the 2 off, and 9
    // becomes 7 on both sides.
    const auto adjusted = adjust(7);
    ASSERT_TRUE(adjusted.isOk());
    EXPECT_EQ(adjusted.value().stockQty, 7) << "the result shows the count confirmed";
    EXPECT_EQ(adjusted.value().qtyDelta, -1);
    EXPECT_EQ(device(), 7);

    push();
    EXPECT_EQ(serverStock, 7);
    // The server's next figure changes nothing on the device.
    EXPECT_EQ(applyLiveBatchStock(db(), QStringLiteral("b2"), serverStock, QStringLiteral("city-pharma")), 7);
  }
}

// While the sale is on its way, the server may or may not have taken its 2 off, so no figure sent
// could be right in both cases. The count is refused on the device, and both sides keep their
// numbers: 10 on the server and 8 here.
TEST_F(BookedStockTest, ACountIsRefusedWhileTheBatchsMovesAreBeingPushed) {
  sellTwo();
  db().execute(QStringLiteral("UPDATE outbox SET in_flight = 1"));
  const int asked = http().requestCount();
  const auto adjusted = adjust(8);
  ASSERT_TRUE(adjusted.isErr());
  EXPECT_EQ(adjusted.error().code(), QStringLiteral("stock_moves_unsent"));
  EXPECT_EQ(http().requestCount(), asked) << "nothing was sent";
  EXPECT_EQ(serverStock, 10);
  EXPECT_EQ(device(), 8);
}

// The same change can reach the device by its answer, by a live figure and by a catalogue page,
// and it must count once. A write-off of 3 from 10 has to end at 7: taking 3 off again after the
// live 7 would give 4, and trusting the late page would bring back 10.
TEST_F(BookedStockTest, AWriteOrItsLiveFigureOrAnOlderPageInAnyOrderLeaveTheServersFigure) {
  struct Case {
    const char *name;
    bool adjustment;     // an adjustment 10 -> 4, else a write-off of 3
    bool liveFirst;      // the server's live figure after the write reaches the device before the answer
    bool olderPageLast;  // a batches page built before the write is written after the answer
  };
  const QList<Case> cases = {
      {"write-off, live figure first", false, true, false},
      {"write-off, older page last", false, false, true},
      {"write-off, live figure first, older page last", false, true, true},
      {"adjustment, live figure first", true, true, false},
      {"adjustment, older page last", true, false, true},
      {"adjustment, live figure first, older page last", true, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    db().execute(QStringLiteral("UPDATE batches SET stock_qty = 10 WHERE id = 'b2'"));
    serverStock = 10;
    // Built while serverStock is still 10. The value is copied into the page, so it stays 10 when
    // the write changes the server's figure.
    const Json olderPage = Json::array({Json{{"id", "b2"}, {"product_id", "p2"}, {"batch_no", "SECLO-07"},
                                             {"expiry_date", "2027-02-01"}, {"stock_qty", serverStock}}});
    // Has to be taken before the write, since it stands for the moment the page was built. It is
    // handed over with the page later, so that the page's 10 does not replace the newer figure.
    const CatalogPageBasis basis = takeCatalogPageBasis(db(), QStringLiteral("city-pharma"));
    if (c.liveFirst) {
      // The hook reads serverStock when it runs, not when it is set up, so it delivers the figure
      // after the write: 7 or 4.
      duringWrite = [this] { applyLiveBatchStock(db(), QStringLiteral("b2"), serverStock, QStringLiteral("city-pharma")); };
    }
    if (c.adjustment) {
      ASSERT_TRUE(adjust(4).isOk());
    } else {
      // The helper fills in p1, so the product is corrected to the one b2 belongs to.
      WriteOffRequest request = writeOff(3, "b2");
      request.productId = QStringLiteral("p2");
      ASSERT_TRUE(awaitTask(writeOffs().submit(request, IntentKey::fresh())).isOk());
    }
    if (c.olderPageLast) writeBatchesPage(db(), olderPage, QStringLiteral("city-pharma"), basis);
    EXPECT_EQ(serverStock, c.adjustment ? 4 : 7);
    EXPECT_EQ(device(), serverStock);
  }
}

}  // namespace tavro::batch_actions_test
