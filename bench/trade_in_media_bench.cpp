// A buyback's 100 MB consent video: its digest read from the file piece by piece, and its upload
// from the file to a loopback server that throws the bytes away. Reports the time and how far resident
// memory rose above what the process held before (a video held whole would add its own size, so the memory's
// target is half of it; the times have no target and are printed beside it).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/trade_in_media_client.h"
#include "tests/support/await_task.h"

#include "bench/bench_memory.h"
#include "bench/bench_stats.h"

namespace tavro::trade_in_media_bench {

// Writes a 104,857,600-byte file to a temporary folder, then hashes it in one benchmark and
// uploads it in the other, sampling seconds and memory growth for each run. Growth is the peak
// resident size after the work less the resident size just before it, both read from the process
// status. The upload goes to a server object inside this same process, so whatever that server
// held would count as growth too; it therefore drops the body as it reads. The file is written
// before the loops, outside the timed work.
constexpr qint64 kVideoBytes = 100LL * 1024 * 1024;

QCoreApplication &application() {
  // Qt keeps referring to argc and argv for as long as the application lives, so they are static.
  // An existing instance is reused, because a process may have only one.
  static int argc = 1;
  static char name[] = "trade_in_media_bench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *app = QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

// A figure of /proc/self/status in megabytes ("VmHWM:", "VmRSS:"); -1 where the system has none.
double statusMegabytes(const QByteArray &field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // The field is passed with its colon, and what follows it is a number in kB: "VmRSS: 51200 kB"
  // is cut to "51200" and gives 50.0.
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return -1;
}

bool resetResidentHighWater() { return bench::resetPeakMemory(); }  // keeps the run's peak so far

QString writeVideo(const QTemporaryDir &folder) {
  const QString path = folder.filePath(QStringLiteral("consent_video.webm"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QByteArray piece(1024 * 1024, Qt::Uninitialized);
  // Fills the uninitialised block with a repeating 256-byte pattern, as the cast to char keeps
  // just the low eight bits.
  for (qsizetype i = 0; i < piece.size(); ++i) piece[i] = char(i * 31);
  // The block size divides the total exactly, so 100 writes of 1 MiB reach the full size; another
  // block size could overshoot it.
  for (qint64 written = 0; written < kVideoBytes; written += piece.size()) file.write(piece);
  return path;
}

// Reads a request's head, counts its body away by Content-Length, then answers {"ok": true}.
class DiscardingServer {
 public:
  DiscardingServer() {
    // Port 0 lets the system pick a free port, which origin() reads back, so origin() is of use
    // only after this call.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto head = std::make_shared<QByteArray>();
        // Marks the phase of the connection: -1 while the request's head is being collected,
        // otherwise the number of body bytes still to come. Both values are shared pointers
        // because they must outlive this handler and last from one readyRead to the next.
        auto left = std::make_shared<qint64>(-1);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, left] {
          while (socket->bytesAvailable() > 0) {
            if (*left < 0) {
              head->append(socket->read(4096));
              const qsizetype end = head->indexOf("\r\n\r\n");
              // A head may arrive in several pieces. What has come so far stays in the buffer and
              // the search is repeated when more bytes are there.
              if (end < 0) continue;
              // Stays 0 for a request without a Content-Length, which is then answered as soon as
              // its head is complete.
              qint64 length = 0;
              for (const QByteArray &line : head->left(end).split('\n')) {
                if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
              }
              *left = length - (head->size() - (end + 4));
              // The read that completes the head may already contain body bytes, hence the
              // subtraction above: with a 200-byte head in a 4,096-byte read, 3,896 bytes are body
              // and 104,853,704 remain. Clearing the buffer readies it for the next request on
              // this connection.
              head->clear();
            } else {
              *left -= socket->read(qMin<qint64>(*left, 1 << 20)).size();
            }
            // Tested after both branches, so a body that ended within the head's read is answered
            // too. Going back to -1 afterwards lets a kept-open connection carry another request.
            if (*left == 0) {
              const QByteArray body = "{\"ok\":true,\"data\":{}}";
              socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                            "\r\n\r\n" + body);
              *left = -1;
            }
          }
        });
        // The signal comes from the socket itself, so deletion is deferred until control is back
        // in the event loop; the handler and its shared state go with the socket.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

 private:
  QTcpServer server_;
};

void BM_ConsentVideoDigest100MB(benchmark::State &state) {
  application();
  QTemporaryDir folder;
  const QString path = writeVideo(folder);
  std::vector<double> seconds;
  std::vector<double> growth;
  for (auto _ : state) {
    const double before = statusMegabytes("VmRSS:");
    // The high-water mark otherwise covers the process's whole life, and an earlier, larger peak
    // would hide what this run adds.
    resetResidentHighWater();
    const auto start = std::chrono::steady_clock::now();
    const QString digest = test::awaitTask(sha256HexOfFileStreamed(path));
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // With 60 MB before and a peak of 64 MB the growth is 4; holding the file whole would add
    // about 100 and miss the target of 50.
    growth.push_back(statusMegabytes("VmHWM:") - before);
    // A SHA-256 digest is 32 bytes, so 64 hex digits; any other length fails the run.
    if (digest.size() != 64) state.SkipWithError("no digest");
  }
  bench::reportBaseline(state, seconds, "s");
  bench::reportTarget(state, "100 MB consent video hashed from its file, memory", growth, 50, "MB");
}
BENCHMARK(BM_ConsentVideoDigest100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConsentVideoUpload100MB(benchmark::State &state) {
  application();
  QTemporaryDir folder;
  const QString path = writeVideo(folder);
  // Declared before the client, so it is listening when its address is read and is destroyed after
  // the client.
  DiscardingServer server;
  ApiClient::Config config;
  config.workerUrl = server.origin();
  config.slug = QStringLiteral("bench-shop");
  // The store lives inside the temporary folder and is removed with it, leaving nothing for a
  // later run to find.
  config.store = std::make_shared<SecureStore>(folder.path() + QStringLiteral("/store"));
  TradeInMediaClient client(std::make_shared<ApiClient>(std::move(config)));
  QueuedTradeInMedia video;
  video.kind = QStringLiteral("consent_video");
  video.filePath = path;
  video.contentType = QStringLiteral("video/webm");
  std::vector<double> seconds;
  std::vector<double> growth;
  for (auto _ : state) {
    const double before = statusMegabytes("VmRSS:");
    resetResidentHighWater();
    const auto start = std::chrono::steady_clock::now();
    const bool accepted = test::awaitTask(client.uploadOne(QStringLiteral("tin_bench"), video));
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    growth.push_back(statusMegabytes("VmHWM:") - before);
    if (!accepted) state.SkipWithError("the upload was not accepted");
  }
  bench::reportBaseline(state, seconds, "s");
  bench::reportTarget(state, "100 MB consent video uploaded from its file, memory", growth, 50, "MB");
}
BENCHMARK(BM_ConsentVideoUpload100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace tavro::trade_in_media_bench
