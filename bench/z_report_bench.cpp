// The Z report of a busy day: BM_ZReportDayOf5000Sales has a loopback server compute the day's summary from
// 5,000 generated sales on every request, generates the report through the real client and state, and prints
// it through the network printer to a loopback raw-TCP printer. The whole run should stay under one second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/bench_http.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/state/z_receipt.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

namespace tavro::z_report_bench {

// Runs a day's report from request to paper against two loopback peers, so the time covers the
// HTTP exchange, the client's state and the printing. ZBenchServer answers with summaryOf over a
// fixed list of sales, ZReportController fetches that answer, and ZReportPrintController sends the
// resulting state through LanThermalPrinter to SinkPrinter, which only counts bytes. The peers,
// the store and the clients last for the whole bench, while both controllers are made anew each
// round. The application must exist before any of these sockets are used.
QCoreApplication &zApplication() {
  // QCoreApplication keeps a reference to argc and the argv pointer, so these must live as long as
  // it does; locals on the stack would dangle.
  static int argc = 1;
  static char name[] = "z_report_bench";
  static char *argv[] = {name, nullptr};
  // Qt allows one application object per process, so one that another bench already created is
  // reused. The object made here is never deleted.
  static QCoreApplication *app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

struct GeneratedSale {
  const char *provider;
  int cashier;
  qint64 totalMinor;
  bool refunded;
};

std::vector<GeneratedSale> generatedDay() {
  static const char *providers[] = {"cash", "bkash", "nagad", "card", "on_account"};
  std::vector<GeneratedSale> sales;
  // Fixed arithmetic, so each run gets the same day: 1,000 sales per provider, 715 for cashiers 0
  // and 1 and 714 for the other five, and 52 refunds (i = 0, 97, ... 4947). The amounts run from
  // 5,000 to 5,000 + 4,999 * 37 = 189,963.
  for (int i = 0; i < 5000; ++i) sales.push_back({providers[i % 5], i % 7, 5000 + (i * 37) % 200000, i % 97 == 0});
  return sales;
}

// What the server answers: the day's totals worked out from the sales on every request.
Json summaryOf(const std::vector<GeneratedSale> &sales) {
  // Each pair holds a count and a sum, and operator[] starts a new one at zero. The map is sorted
  // by key, so the breakdown comes out as bkash, card, cash, nagad, on_account, whatever the order
  // of the sales.
  std::map<std::string, std::pair<qint64, qint64>> providers;
  std::map<int, std::pair<qint64, qint64>> cashiers;
  qint64 total = 0, refunds = 0, refundTotal = 0;
  for (const GeneratedSale &sale : sales) {
    total += sale.totalMinor;
    auto &p = providers[sale.provider];
    ++p.first;
    p.second += sale.totalMinor;
    auto &c = cashiers[sale.cashier];
    ++c.first;
    c.second += sale.totalMinor;
    // A refunded sale stays in the sales total and in both breakdowns; its amount is added to the
    // refunds as well, not taken off the sales.
    if (sale.refunded) {
      ++refunds;
      refundTotal += sale.totalMinor;
    }
  }
  Json payments = Json::array();
  for (const auto &[provider, figures] : providers) {
    payments.push_back({{"provider", provider}, {"count", figures.first}, {"total_minor", figures.second}});
  }
  Json people = Json::array();
  for (const auto &[cashier, figures] : cashiers) {
    people.push_back({{"cashier_user_id", "usr_" + std::to_string(cashier)},
                      {"cashier_name", "Cashier " + std::to_string(cashier)},
                      {"count", figures.first},
                      {"total_minor", figures.second}});
  }
  Json data{{"date", "2025-01-01"},
            {"sales", {{"count", sales.size()}, {"total_minor", total}}},
            {"refunds", {{"count", refunds}, {"total_minor", refundTotal}}},
            {"payment_breakdown", payments},
            {"cashier_breakdown", people},
            {"first_sale_at", 1735700000},
            {"last_sale_at", 1735740000}};
  return Json{{"ok", true}, {"data", data}};
}

// The server of the day's summary, keep-alive on 127.0.0.1 (bench_http.h), whatever the path asked for.
class ZBenchServer {
 public:
  ZBenchServer() : sales_(generatedDay()), server_([this](const QUrl &) { return summaryOf(sales_); }) {}
  QString origin() const { return server_.origin(); }

 private:
  // Declared before the server because the server's callback reads it: the sales are ready before
  // the server starts and are still there while it is destroyed.
  std::vector<GeneratedSale> sales_;
  bench::KeepAliveJsonServer server_;
};

// Takes every byte and drops it.
class SinkPrinter {
 public:
  SinkPrinter() {
    // Port 0 lets the system pick a free port; port() then tells the printer which one it got.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // One newConnection signal may stand for several waiting connections, so the loop takes them
      // until none is left.
      while (QTcpSocket *socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { received_ += socket->readAll().size(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  int port() const { return server_.serverPort(); }
  qint64 received() const { return received_; }

 private:
  QTcpServer server_;
  qint64 received_ = 0;
};

void BM_ZReportDayOf5000Sales(benchmark::State &state) {
  zApplication();
  ZBenchServer server;
  SinkPrinter sink;
  QTemporaryDir dir;
  auto store = std::make_shared<SecureStore>(QDir(dir.path()).filePath(QStringLiteral("store")));
  // waitFor spins an event loop until the task ends. Later in the bench that is also what lets
  // SinkPrinter, which lives on this thread, accept and read while printNow is waiting.
  QCoro::waitFor(store->write(QStringLiteral("jwt_shop"), QStringLiteral("token")));
  ApiClient::Config config;
  config.workerUrl = server.origin();
  config.slug = QStringLiteral("shop");
  config.store = store;
  auto client = std::make_shared<ZReportClient>(std::make_shared<ApiClient>(config));
  auto printer = std::make_shared<LanThermalPrinter>(QStringLiteral("127.0.0.1"), sink.port(), systemTimerFactory());
  std::vector<double> samples;
  for (auto _ : state) {
    // Stands first in the body, so it is destroyed last, after the round's report and print
    // controllers.
    bench::SampleTimer timed(samples);
    auto report = std::make_shared<ZReportController>(client, QStringLiteral("shop"), store);
    QCoro::waitFor(report->generate());
    // Without this check and the one after printing, a round that failed early would pass for a
    // fast one. Returning here also skips the report of the target.
    if (!report->state().isReady()) {
      state.SkipWithError("the report was not generated");
      return;
    }
    // The print controller reads the state through this callback, and the captured shared pointer
    // keeps the report alive as long as the callback exists.
    ZReportPrintController print(nullptr, printer, [report] { return report->state(); }, QStringLiteral("Lazz Pharma"),
                                 std::nullopt, std::nullopt, QStringLiteral("Nasrin Akter"));
    const ZReportPrintOutcome outcome = QCoro::waitFor(print.printNow(QStringLiteral("bn"), ReceiptWidth::mm80));
    if (outcome.kind != ZReportPrintOutcomeKind::ok) {
      state.SkipWithError("the report was not printed");
      return;
    }
  }
  bench::reportTarget(state, "Z report of a day of 5,000 sales generated and printed", samples, 1000);
  // A sum over all rounds of the bench, not the size of one receipt, because the sink is never
  // reset.
  state.counters["bytes_printed"] = double(sink.received());
}
BENCHMARK(BM_ZReportDayOf5000Sales)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace tavro::z_report_bench
