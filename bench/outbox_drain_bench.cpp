// The outbox's throughput: BM_OutboxEnqueueAndDrain1000Sales records 1,000 sales (3 lines, 2 tenders: 9
// rows each) into a real database file and drains them through the real push path to a loopback server
// that accepts every record; it reports rows per second of the drain and of the writing.
// BM_OutboxBacklogDrainPauses opens such a file again, as the program does after it was killed, and lets the
// drain timer push the backlog: it reports how long the first push took to go and the longest pause between
// two pushes (batch after batch: far under the timer's pace of a batch every 0.8 s or more). The longest
// pause of each run is its sample, so that the target line holds the worst pause: under 700 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"

namespace tavro::outbox_drain_bench {

// QCoreApplication keeps references to `argc` and `argv`, so they are static and live as long as
// it does. An application that already exists is used as it is, since a process can have only one.
QCoreApplication &application() {
  static int argc = 1;
  static char name[] = "outbox_drain_bench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

// Accepts every pushed record; HTTP/1.1 keep-alive with Content-Length bodies.
class BenchPushServer {
 public:
  BenchPushServer() {
    // Port 0 lets the system choose a free port, and `origin` reads back the one it chose.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // One signal can stand for several waiting connections, so all of them are taken. Each
      // socket gets its own buffer, kept alive by the lambda connected to that socket.
      while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [self = this, socket, buffer] {
          buffer->append(socket->readAll());
          // One read can bring part of a request or more than one. The loop answers each complete
          // request and returns at the first incomplete one, whose bytes stay in the buffer until
          // more arrive.
          for (;;) {
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            // Only this copy of the head is lowercased, so the header is found in any letter case
            // while the body keeps its own.
            const QByteArray head = buffer->left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            // The 15 is the length of "content-length:". A request without that header counts as
            // having no body. When it is the last header no line end follows it, and the negative
            // length makes `mid` take the rest of the head.
            const qsizetype length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            // With a head of 120 bytes and a body of 300, the request is complete at 424 bytes,
            // the 4 being the blank line between them.
            if (buffer->size() < end + 4 + length) return;
            const QByteArray body = buffer->mid(end + 4, length);
            // Only the pauses benchmark starts the clock, so the throughput benchmark shares this
            // server without recording times.
            if (self->clock.isValid()) self->pushedAtMs.append(self->clock.elapsed());
            buffer->remove(0, end + 4 + length);
            Json records = Json::array();
            if (const auto request = parseJson(body); request && request->is_object()) {
              for (const Json &record : (*request)["records"]) {
                // Each record gets its own local_id and kind back, which ties the answer to the
                // record sent. The server_id is the same for all. A body that isn't a JSON object
                // is still answered, with an empty list.
                records.push_back({{"local_id", record["local_id"]}, {"kind", record["kind"]}, {"server_id", "srv"}});
              }
            }
            const QByteArray bytes = dumpJsonBytes(Json{{"ok", true}, {"data", {{"records", records}}}});
            socket->write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ") +
                          QByteArray::number(bytes.size()) + QByteArrayLiteral("\r\n\r\n") + bytes);
          }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  // When each push arrived, in milliseconds on `clock`.
  QList<qint64> pushedAtMs;
  QElapsedTimer clock;

 private:
  // Declared last, the server is destroyed first, together with the sockets it owns, so no handler
  // can run after the list and the clock it writes to are gone.
  QTcpServer server_;
};

// The lines come to 1 x 1000 + 2 x 1000 + 3 x 1000 = 6000, which the two tenders of 3000 pay
// exactly. A change to the lines needs a matching change here to keep the sale paid in full.
SaleInput benchSale() {
  SaleInput sale;
  sale.workspaceId = QStringLiteral("shop-a");
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  sale.branch = branch;
  sale.localSaleNo = QStringLiteral("L-1");
  for (int i = 1; i <= 3; ++i) {
    CartLine line;
    line.product.id = QStringLiteral("p%1").arg(i);
    line.product.name = line.product.id;
    line.product.packSize = 1;
    line.batch.id = QStringLiteral("b%1").arg(i);
    line.qty = i;
    line.unitPrice = Money(1000);
    sale.cart.lines.append(line);
  }
  Payment cash;
  cash.amount = Money(3000);
  Payment card;
  card.kind = PaymentKind::card;
  card.amount = Money(3000);
  sale.tenders = {cash, card};
  return sale;
}

// The three products the bench sale sells, "p1" to "p3", a batch "b1" to "b3" each.
void seedSold(SqliteDatabase &db) {
  // The seeding counts from 0 and the sale's ids from 1, so index 0 becomes "p1" and "b1".
  const auto numbered = [](const char *prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n + 1); };
  bench::seedProducts(db, {
      .count = 3,
      .id = [&](int n) { return numbered("p", n); },
      .product = [&](int n) -> bench::SeedColumns {
        return {{"sku", numbered("p", n)}, {"name", numbered("p", n)}, {"mrp_minor", 1}, {"selling_price_minor", 1},
                {"updated_at", "x"}};
      },
      .batchesPerProduct = 1,
      .batch = [](int, int) -> bench::SeedColumns { return {{"expiry_date", "2030-01-01"}, {"stock_qty", 100000000}, {"updated_at", "x"}}; },
      .batchId = [&](const QString &, int n, int) { return numbered("b", n); },
      .batchNo = [](int, int) { return QStringLiteral("B"); },
  });
}

void BM_OutboxBacklogDrainPauses(benchmark::State &state) {
  application();
  BenchPushServer server;
  double firstPushMs = 0, longestPauseMs = 0, pushes = 0;
  std::vector<double> longestPauses;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchStore shop;
    {
      // The inner block closes the database and lets go of the writer and of its own pointer
      // before `reopen`, so the drain starts from what is in the file and not from anything left
      // in memory.
      const auto database = shop.database();
      seedSold(database->connection());
      OutboxWriter writer(database);
      const SaleInput sale = benchSale();
      for (int i = 0; i < 1000; ++i) writer.enqueueSale(sale);
      database->close();
    }
    const auto database = shop.reopen();
    auto store = std::make_shared<SecureStore>(shop.filePath(QStringLiteral("store")));
    // The token is written, and the write waited for, before the client and the sync are made. Its
    // key ends in the same slug that the client is given below.
    QCoro::waitFor(store->write(QStringLiteral("jwt_shop-a"), QStringLiteral("token")));
    ApiClient::Config clientConfig;
    clientConfig.workerUrl = server.origin();
    clientConfig.slug = QStringLiteral("shop-a");
    clientConfig.store = store;
    auto writer = std::make_shared<OutboxWriter>(database);
    OutboxSync::Config config;
    config.writer = writer;
    config.client = std::make_shared<ApiClient>(clientConfig);
    config.store = store;
    OutboxSync sync(config);
    // The server outlives the runs, so the times of an earlier run are dropped here.
    server.pushedAtMs.clear();
    state.ResumeTiming();

    // The clock starts right before the drain is scheduled, so the first recorded time is itself
    // the wait for the first push.
    server.clock.start();
    sync.scheduleDrain(0);
    QElapsedTimer guard;
    guard.start();
    // An empty outbox isn't enough to stop, as a drain may still be finishing its work. The client
    // and the server both live on this thread, so each moves forward only while the events are
    // processed here; the guard ends a drain that never finishes.
    while ((writer->pendingCount(QStringLiteral("shop-a")) > 0 || sync.isDraining()) && guard.elapsed() < 600000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    state.PauseTiming();
    if (writer->pendingCount(QStringLiteral("shop-a")) > 0) {
      state.SkipWithError("the backlog did not drain within 600 s");
      // The break skips the end of the loop body, so the sync is disposed of here as well.
      sync.dispose();
      break;
    }
    if (!server.pushedAtMs.isEmpty()) {
      firstPushMs = std::max(firstPushMs, double(server.pushedAtMs.first()));
      double runPause = 0;
      // Pushes at 40, 95 and 300 ms give pauses of 55 and 205, so the run's sample is 205. A run
      // with a single push gives 0, and one with none gives no sample.
      for (qsizetype i = 1; i < server.pushedAtMs.size(); ++i) {
        runPause = std::max(runPause, double(server.pushedAtMs.at(i) - server.pushedAtMs.at(i - 1)));
      }
      longestPauses.push_back(runPause);
      longestPauseMs = std::max(longestPauseMs, runPause);
      pushes += double(server.pushedAtMs.size());
    }
    // An invalid clock stops the server from recording until the next run starts it again.
    server.clock.invalidate();
    sync.dispose();
    database->close();
    state.ResumeTiming();
  }
  state.counters["first_push_ms"] = firstPushMs;
  state.counters["longest_pause_ms"] = longestPauseMs;
  state.counters["pushes"] = pushes;
  bench::reportTarget(state, "the longest pause between two pushes of a killed program's backlog", longestPauses, 700);
}
BENCHMARK(BM_OutboxBacklogDrainPauses)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OutboxEnqueueAndDrain1000Sales(benchmark::State &state) {
  application();
  BenchPushServer server;
  double drainRows = 0, drainSeconds = 0, writeSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchStore shop;
    const auto database = shop.database();
    seedSold(database->connection());
    auto store = std::make_shared<SecureStore>(shop.filePath(QStringLiteral("store")));
    QCoro::waitFor(store->write(QStringLiteral("jwt_shop-a"), QStringLiteral("token")));
    ApiClient::Config clientConfig;
    clientConfig.workerUrl = server.origin();
    clientConfig.slug = QStringLiteral("shop-a");
    clientConfig.store = store;
    auto writer = std::make_shared<OutboxWriter>(database);
    OutboxSync::Config config;
    config.writer = writer;
    config.client = std::make_shared<ApiClient>(clientConfig);
    config.store = store;
    OutboxSync sync(config);
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    const SaleInput sale = benchSale();
    for (int i = 0; i < 1000; ++i) writer->enqueueSale(sale);
    writeSeconds += timer.nsecsElapsed() / 1e9;
    timer.restart();
    int sent = 0;
    for (;;) {
      // `waitFor` runs the event loop while it waits, which lets the server on this same thread
      // answer the push. The drain is repeated until a call reports that it sent nothing.
      const int n = QCoro::waitFor(sync.drainOnce());
      if (n == 0) break;
      sent += n;
    }
    drainSeconds += timer.nsecsElapsed() / 1e9;
    drainRows += sent;
    state.PauseTiming();
    sync.dispose();
    database->close();
    state.ResumeTiming();
  }
  state.counters["drain_rows_per_s"] = drainSeconds > 0 ? drainRows / drainSeconds : 0;
  // Both rates divide the same count, the rows drained, so the writing rate is right only when
  // everything written was also pushed. The test for zero avoids a division by zero when no time
  // was measured.
  state.counters["write_rows_per_s"] = writeSeconds > 0 ? drainRows / writeSeconds : 0;
}
BENCHMARK(BM_OutboxEnqueueAndDrain1000Sales)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace tavro::outbox_drain_bench
