// Opening stock over a real database file and a loopback server: the staged rows and their draft, the
// chunked import with accepted, deduped, failed and missing rows, a restart, and rows staged before the
// database opened or in another workspace.
#include "tavrolinde_mobile/src/state/opening_stock.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/dhaka_time_input.h"
#include "tests/support/booking_route.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QSet>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavro::opening_stock_test {

using test::LoopbackHttpResponse;
using test::awaitTask;
using test::tillTestWorkspace;

// Accepts every row of a chunk (the listed ids deduped), or answers with `reply` for the chunk numbers in it.
struct ImportServer {
  test::LoopbackHttpServer http;
  QSet<QString> deduped;
  // Ids left out of the results, although the chunk itself is answered as accepted.
  QSet<QString> missing;
  // Keyed by the order of arrival, counted from 1. A repeated attempt takes a number of its own,
  // so a reply set for 2 goes to the second request whichever rows it carries.
  QHash<int, LoopbackHttpResponse> replies;
  QList<qint64> chunkSizes;
  // What chunksTotal returned as each request arrived, which shows the controller's progress in
  // the middle of a run.
  QList<qint64> totalsSeen;
  // Set by the fixture, since this struct does not know the controller; while it is empty, no
  // totals are recorded.
  std::function<qint64()> chunksTotal;

  ImportServer() {
    // The handler captures this, so the object must stay where it was built; the fixture holds it
    // as a member.
    http.route(QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), [this](const test::LoopbackHttpRequest &request) {
      const Json body = request.bodyJson();
      chunkSizes.append(qint64(body["rows"].size()));
      if (chunksTotal) totalsSeen.append(chunksTotal());
      const int chunk = int(chunkSizes.size());
      // The size is recorded before this point, so an attempt that is answered with a scripted
      // reply or cut off still shows in chunkSizes.
      if (replies.contains(chunk)) return replies.value(chunk);
      Json results = Json::array();
      for (const Json &row : body["rows"]) {
        const QString id = QString::fromStdString(row["client_row_id"].get<std::string>());
        if (missing.contains(id)) continue;
        results.push_back(Json{{"client_row_id", row["client_row_id"]}, {"ok", true}, {"deduped", deduped.contains(id)},
                               {"product_id", "prd_1"}});
      }
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"results", results}}}});
    });
  }
};

class OpeningStockTest : public ::testing::Test {
 protected:
  OpeningStockTest()
      : store(std::make_shared<SecureStore>(storeFolder.path())), till({overrideWithValue(secureStoreProvider, store)}) {
    // Set before the provider is first listened to, so the controller starts in shop-a, with the
    // loopback server as its origin.
    till.container->set(tillTestWorkspace, std::optional<Workspace>(Workspace{QStringLiteral("shop-a"), server.http.origin()}));
    keep = till.container->listen(openingStockControllerProvider, [](const auto &...) {});
    server.chunksTotal = [this] { return stock().state().chunksTotal; };
  }
  // Looked up on each call, because a change of workspace or an invalidated provider puts another
  // controller in place and a kept reference would still mean the old one.
  OpeningStockController &stock() { return till.container->notifier(openingStockControllerProvider); }
  // Hands back the row as it was staged, after clamping and with its clientRowId, which the tests
  // need to edit the row or to script its answer.
  OpeningStockRow add(const QString &name, qint64 qty = 1, qint64 mrp = 1000) {
    OpeningStockController::NewRow row;
    row.name = name;
    row.qty = qty;
    row.mrpPaisa = mrp;
    return stock().addRow(row);
  }
  // nullopt means that the workspace has no draft row at all, which is how the tests see that a
  // draft was deleted and not just emptied.
  std::optional<QString> storedDraft(const char *workspace = "shop-a") {
    const auto row = till.db().queryOne(QStringLiteral("SELECT rows_json FROM opening_stock_drafts WHERE workspace_id = ?"),
                                        QString::fromLatin1(workspace));
    return row ? std::optional<QString>(row->at(0).asText()) : std::nullopt;
  }

  ImportServer server;
  // Members are built in the order declared here: the folder before the store that asks for its
  // path, and the store before the till that takes it as an override.
  QTemporaryDir storeFolder;
  std::shared_ptr<SecureStore> store;
  test::TillFixture till;
  // Declared last and so released first, while the container inside till still exists.
  ProviderSubscription keep;
};

TEST_F(OpeningStockTest, RowsAreClampedEditedAndValued) {
  // Out of range values are corrected, not refused: a quantity of 0 becomes 1 and a price of -5
  // becomes 0.
  const OpeningStockRow clamped = add(QStringLiteral("Napa"), 0, -5);
  EXPECT_EQ(clamped.qty, 1);
  EXPECT_EQ(clamped.mrpPaisa, 0);
  // The id joins the clock's microseconds and a number, 0 for this first row. The comparison
  // relies on the fixture's clock not having moved since the row was added.
  EXPECT_EQ(clamped.clientRowId, QStringLiteral("os_%1_0").arg(till.clock.nowMicros()));
  // Without this the clamped row would stay at index 0, and rows[1] below would be another row.
  stock().clear();
  const OpeningStockRow plain = add(QStringLiteral("Napa"), 2, 1000);
  const OpeningStockRow priced = add(QStringLiteral("Seclo"), 3, 500);
  OpeningStockEdit edit;
  edit.qty = 3;
  edit.mrpPaisa = 500;
  edit.sellPricePaisa = 400;
  stock().updateRow(priced.clientRowId, edit);
  // A row counts at its sell price if it has one and otherwise at mrpPaisa: 2 x 1000 for the plain
  // row plus 3 x 400 for the edited one makes 3200.
  EXPECT_EQ(stock().state().totalValuePaisa(), 3200);
  edit.sellPricePaisa = 450;
  edit.clearSellPrice = true;
  stock().updateRow(priced.clientRowId, edit);
  EXPECT_EQ(stock().state().rows[1].sellPricePaisa, std::nullopt) << "clearing wins over a new price";
  EXPECT_TRUE(storedDraft()->contains(QLatin1String("Seclo"))) << "every change is saved";

  const QDateTime now = till.clock.nowUtc();
  OpeningStockRow expiry = plain;
  // Noon of yesterday's UTC date, read as Dhaka time, is 06:00 UTC, since Dhaka is six hours
  // ahead. That lies at least 18 hours before now, so the row has expired whatever the time of
  // day.
  expiry.expiresAt = dhakaWallClockToUtc(QDateTime(now.addDays(-1).date(), QTime(12, 0))).toSecsSinceEpoch();
  EXPECT_TRUE(expiry.isExpired(now));
  // This row was given no expiry, and such a row does not count as expired.
  EXPECT_FALSE(plain.isExpired(now));
}

TEST_F(OpeningStockTest, TwoHundredFiftyRowsGoInChunksOfAHundredAndLeaveWhenAccepted) {
  for (int n = 0; n < 250; ++n) add(QStringLiteral("Row %1").arg(n));
  const OpeningStockImportSummary summary = awaitTask(stock().import());
  EXPECT_EQ(server.chunkSizes, (QList<qint64>{100, 100, 50}));
  // The total is already 3 when the first chunk arrives and does not shrink as accepted rows
  // leave; it returns to 0 only once the run is over.
  EXPECT_EQ(server.totalsSeen, (QList<qint64>{3, 3, 3}));
  // The figures are the imported, the deduped and the failed rows, followed by the reason for
  // stopping early.
  EXPECT_EQ(summary, (OpeningStockImportSummary{250, 0, 0, std::nullopt}));
  EXPECT_TRUE(stock().state().rows.isEmpty());
  EXPECT_EQ(stock().state().chunksTotal, 0);
  EXPECT_FALSE(stock().state().importing);
  EXPECT_EQ(storedDraft(), std::nullopt) << "the draft goes with the last row";
}

TEST_F(OpeningStockTest, DedupedAndMissingRowsAreCountedApart) {
  const OpeningStockRow a = add(QStringLiteral("A"));
  const OpeningStockRow b = add(QStringLiteral("B"));
  add(QStringLiteral("C"));
  // The ids exist only once the rows are staged, so the server is told about them after the add.
  server.deduped = {b.clientRowId};
  // Of three rows A and C count as imported and B as deduped. A deduped row leaves the list like
  // an imported one, since the server has it.
  EXPECT_EQ(awaitTask(stock().import()), (OpeningStockImportSummary{2, 1, 0, std::nullopt}));
  EXPECT_TRUE(stock().state().rows.isEmpty());
  EXPECT_EQ(storedDraft(), std::nullopt);

  const OpeningStockRow lost = add(QStringLiteral("D"));
  server.missing = {lost.clientRowId};
  // A row the answer does not mention counts as failed and stays in the list, because nothing says
  // that the server took it.
  EXPECT_EQ(awaitTask(stock().import()).failed, 1);
  ASSERT_EQ(stock().state().rows.size(), 1);
  EXPECT_EQ(stock().state().rows[0].lastError, QStringLiteral("no_result"));
  OpeningStockEdit edit;
  edit.qty = 2;
  stock().updateRow(lost.clientRowId, edit);
  EXPECT_EQ(stock().state().rows[0].lastError, std::nullopt) << "an edit clears the stale error";
}

TEST_F(OpeningStockTest, AFailedChunkStopsTheRunAndMarksOnlyItsRows) {
  for (int n = 0; n < 250; ++n) add(QStringLiteral("Row %1").arg(n));
  // A chunk is a keyed booking, so the client asks again after each short back-off on the fake timers: the
  // second chunk is cut off on every one of its three attempts.
  for (const int attempt : {2, 3, 4}) server.replies.insert(attempt, LoopbackHttpResponse::connectionReset());
  // Started, not awaited: the back-off waits on the fake timers, which the loop below has to
  // advance, so a plain await would stall at the first retry.
  auto running = test::api_client_support::startTask(stock().import());
  ASSERT_TRUE(test::processEventsUntil([&] {
    // Steps the timers only while one is pending and the run is not over; otherwise the loop just
    // waits for the network.
    if (!running.done() && till.timers.pendingTimerCount() > 0) till.timers.advance(std::chrono::milliseconds(50));
    return running.done();
  }));
  const OpeningStockImportSummary summary = running.value();
  EXPECT_EQ(server.chunkSizes, (QList<qint64>{100, 100, 100, 100})) << "the failed chunk's three attempts, no chunk after it";
  ASSERT_TRUE(summary.abortReason.has_value());
  // Of the 250 rows 100 were accepted, 100 failed, and the last 50 were not sent and appear in
  // neither figure.
  EXPECT_EQ(summary.imported, 100);
  EXPECT_EQ(summary.failed, 100);
  const QList<OpeningStockRow> rows = stock().state().rows;
  // The accepted hundred have left, so the failed rows are now at 0 to 99 and the unsent ones from
  // 100 on.
  ASSERT_EQ(rows.size(), 150);
  EXPECT_EQ(rows[0].name, QStringLiteral("Row 100"));
  EXPECT_EQ(rows[0].lastError, summary.abortReason);
  EXPECT_EQ(rows[99].lastError, summary.abortReason);
  EXPECT_EQ(rows[100].name, QStringLiteral("Row 200"));
  // A row that was not sent carries no error, as nothing went wrong with it.
  EXPECT_EQ(rows[100].lastError, std::nullopt);
  EXPECT_TRUE(storedDraft()->contains(QLatin1String("Row 249")));
}

// A chunk booked by the server whose every answer was lost: the rows stay, and pressing import again sends
// the same chunk under the same key, so the server answers what it booked the first time (the rows imported,
// not "already added"); other rows are another chunk and another booking.
TEST_F(OpeningStockTest, ARerunAfterALostAnswerSendsTheChunkUnderItsFirstKey) {
  const OpeningStockRow a = add(QStringLiteral("Napa"), 5);
  const OpeningStockRow b = add(QStringLiteral("Seclo"), 2);
  // Every result says deduped false, so a replay of this answer counts the rows as imported and
  // not as already added.
  const auto answerFor = [](const QList<OpeningStockRow> &rows) {
    Json results = Json::array();
    for (const OpeningStockRow &row : rows) {
      results.push_back(Json{{"client_row_id", utf8FromQString(row.clientRowId)}, {"ok", true}, {"deduped", false}});
    }
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"results", results}}}});
  };
  // The client's own three attempts are all cut off after the work is done.
  test::BookingRoute route(server.http, QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), answerFor({a, b}),
                           test::BookingRoute::Loss::drop, 3);
  // Runs one whole import, stepping the fake timers through any back-off between the client's
  // attempts.
  const auto importNow = [&] {
    auto running = test::api_client_support::startTask(stock().import());
    EXPECT_TRUE(test::processEventsUntil([&] {
      if (!running.done() && till.timers.pendingTimerCount() > 0) till.timers.advance(std::chrono::milliseconds(50));
      return running.done();
    }));
    return running.value();
  };
  const OpeningStockImportSummary lost = importNow();
  ASSERT_TRUE(lost.abortReason.has_value());
  ASSERT_EQ(stock().state().rows.size(), 2) << "nothing is known to be imported";
  // The three lost answers are used up here, so the next request is the first to get its answer
  // through.
  ASSERT_EQ(route.requests(), 3);

  EXPECT_EQ(importNow(), (OpeningStockImportSummary{2, 0, 0, std::nullopt}));
  // Four requests but one booking: the fourth is answered from what the first attempt booked.
  EXPECT_EQ(route.bookings(), 1);
  ASSERT_EQ(route.requests(), 4);
  // The key stays the same across the client's own retries and across a second press of import, so
  // it cannot be made anew for each run.
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
  EXPECT_TRUE(stock().state().rows.isEmpty());

  // The name and quantity match the first row's, but it is staged anew with its own clientRowId,
  // so the two chunks differ.
  const OpeningStockRow c = add(QStringLiteral("Napa"), 5);
  // Takes over the path from the first route, whose recorded keys stay readable for the comparison
  // below.
  test::BookingRoute next(server.http, QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), answerFor({c}),
                          test::BookingRoute::Loss::drop, 0);
  EXPECT_EQ(importNow(), (OpeningStockImportSummary{1, 0, 0, std::nullopt}));
  ASSERT_EQ(next.keys().size(), 1);
  EXPECT_NE(next.keys().first(), route.keys().first()) << "other rows, another booking";
}

TEST_F(OpeningStockTest, AControllerDroppedDuringItsImportLivesUntilTheAnswerAndThenStaysQuiet) {
  add(QStringLiteral("Row 1"));
  // Holds the answer back until it is released, so the rebuild below is certain to fall within the
  // request.
  const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
  server.replies.insert(1, LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"results", Json::array()}}}})
                               .heldBy(gate));
  // Weak, so that the test can watch how long the controller lives without keeping it alive
  // itself.
  const std::weak_ptr<const StateNotifierBase> running = stock().weak_from_this();
  // A QCoro task runs at once up to its first wait, so the import is under way though nothing
  // awaits it yet.
  QCoro::Task<OpeningStockImportSummary> import = stock().import();
  ASSERT_TRUE(test::processEventsUntil([&] { return server.chunkSizes.size() == 1; }));

  // The provider is rebuilt while the chunk is on its way: the old controller is unmounted.
  till.container->invalidate(openingStockControllerProvider);
  // Asking for the notifier makes the container build the replacement, which has to be a different
  // object.
  ASSERT_NE(&stock(), running.lock().get());
  // The container lets go of a replaced notifier on the next turn of the event loop.
  EXPECT_FALSE(test::processEventsUntil([&] { return running.expired(); }, 50)) << "the import holds its own controller across the request";
  EXPECT_FALSE(running.expired()) << "the import holds its own controller across the request";

  gate->release();
  // The answer names no rows, which in a mounted controller would count Row 1 as failed. The
  // default summary shows that the dropped one did not evaluate it.
  EXPECT_EQ(awaitTask(std::move(import)), OpeningStockImportSummary{});
  // The import held the last reference, so the old controller goes once the task has finished.
  EXPECT_TRUE(running.expired());
  EXPECT_FALSE(stock().state().importing);
}

TEST_F(OpeningStockTest, TheDraftSurvivesARestartAndACorruptOneIsDropped) {
  add(QStringLiteral("Napa"), 4, 250);
  // A second container over the same database stands for the restarted app: the stored draft is
  // all the two share.
  ProviderContainer restarted({overrideWithValue(appDatabaseProvider, till.database),
                               overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> {
                                 // The id has to match the one the draft was saved under; no
                                 // origin is given, as nothing is sent.
                                 return Workspace{QStringLiteral("shop-a")};
                               })});
  auto held = restarted.listen(openingStockControllerProvider, [](const auto &...) {});
  ASSERT_EQ(restarted.notifier(openingStockControllerProvider).state().rows.size(), 1);
  EXPECT_EQ(restarted.notifier(openingStockControllerProvider).state().rows[0].qty, 4);

  // This is valid JSON of the wrong shape, a number where the list of rows belongs, so parsing
  // alone does not catch it.
  till.db().execute(QStringLiteral("UPDATE opening_stock_drafts SET rows_json = '{\"rows\": 1}'"));
  ProviderContainer corrupt({overrideWithValue(appDatabaseProvider, till.database),
                             overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> {
                               return Workspace{QStringLiteral("shop-a")};
                             })});
  auto heldCorrupt = corrupt.listen(openingStockControllerProvider, [](const auto &...) {});
  EXPECT_TRUE(corrupt.notifier(openingStockControllerProvider).state().rows.isEmpty());
  // Loading also deletes the unreadable draft, so the next start does not meet it again.
  EXPECT_EQ(storedDraft(), std::nullopt);
}

TEST_F(OpeningStockTest, RowsStayWithTheirWorkspace) {
  add(QStringLiteral("Napa for A"));
  till.container->set(tillTestWorkspace, std::optional<Workspace>(Workspace{QStringLiteral("shop-b"), server.http.origin()}));
  // The new workspace has a draft of its own, still empty, while the row for A waits in the stored
  // draft of shop-a.
  EXPECT_TRUE(stock().state().rows.isEmpty());
  add(QStringLiteral("Seclo for B"));
  EXPECT_FALSE(storedDraft("shop-b")->contains(QLatin1String("Napa")));
  awaitTask(stock().import());
  // A single row was sent: the import in B took nothing staged in A.
  EXPECT_EQ(server.chunkSizes, (QList<qint64>{1}));
  till.container->set(tillTestWorkspace, std::optional<Workspace>(Workspace{QStringLiteral("shop-a"), server.http.origin()}));
  ASSERT_EQ(stock().state().rows.size(), 1);
  EXPECT_EQ(stock().state().rows[0].name, QStringLiteral("Napa for A"));
}

TEST(OpeningStockOpenTest, RowsStagedBeforeTheDatabaseOpensJoinTheStoredDraft) {
  test::TempAppDatabase folder;
  std::shared_ptr<AppDatabase> database = folder.open();
  // Saved straight through the repository, before any controller exists. An id and a name are
  // enough for a draft row to be read.
  OpeningStockDraftRepository(database->connection(), QStringLiteral("shop-a"))
      .save({*OpeningStockRow::fromDraftJson(Json{{"client_row_id", "os_1_0"}, {"name", "Stored"}})}, std::nullopt,
            QStringLiteral("2026-01-01T00:00:00.000Z"));
  ProviderContainer container({
      overrideWith(appDatabaseProvider,
                   [database](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                     // The delay opens a window in which the controller exists without a database.
                     // With the database there at once, the early row would simply follow a
                     // finished load.
                     co_await QCoro::sleepFor(std::chrono::milliseconds(30));
                     co_return database;
                   }),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop-a")}; }),
  });
  auto held = container.listen(openingStockControllerProvider, [](const auto &...) {});
  // One reference serves the whole test: the controller has to take in the database without being
  // replaced, since until then the early row lives only in its state.
  OpeningStockController &stock = container.notifier(openingStockControllerProvider);
  OpeningStockController::NewRow early;
  early.name = QStringLiteral("Early");
  stock.addRow(early);
  EXPECT_EQ(stock.state().rows.size(), 1);
  awaitTask(container.future(appDatabaseProvider));
  // An open database does not yet mean a merged draft, so the second row is waited for, not read
  // at once.
  ASSERT_TRUE(test::processEventsUntil([&] { return stock.state().rows.size() == 2; }));
  // The stored rows come first and those staged early follow, though the early one was the first
  // this controller held.
  EXPECT_EQ(stock.state().rows[0].name, QStringLiteral("Stored"));
  EXPECT_EQ(stock.state().rows[1].name, QStringLiteral("Early"));
  // A fresh repository reads the table itself, so this shows that the merged list was saved and
  // not just displayed.
  const OpeningStockDraftRepository::Draft stored =
      OpeningStockDraftRepository(database->connection(), QStringLiteral("shop-a")).load();
  EXPECT_EQ(stored.rows.size(), 2) << "nothing stored was written over";
  database->close();
}

}  // namespace tavro::opening_stock_test
