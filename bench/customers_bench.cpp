// The customer book's budgets.
// BM_CustomersDeviceSearch: the device copy searched as an offline till does, over 50,000 customers of the
// shop (and 10,000 of another workspace in the same table), one distinct text per iteration: names,
// Bengali names, phone digits, and texts nobody matches (a full pass). Reported as p95_ms; the target is
// under 20 ms.
// BM_CustomersDirectoryLaidOut: the directory's answer laid out and painted as 50 customer cards after the
// list reloads (the overlay's 47 customers over the 3 samples, so no server's time is counted). Reported as
// p95_ms; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen_p.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::customers_bench {

[[maybe_unused]] QApplication *const kCustomersBenchApplication = ::tavro::bench::benchApplication();

const QStringList kGiven{QStringLiteral("Rahim"), QStringLiteral("Karim"), QStringLiteral("Nasrin"), QStringLiteral("Shirin"),
                         QStringLiteral("Anwar"), QStringLiteral("Farhana"), QStringLiteral("Jamal"), QStringLiteral("Sumaiya")};
const QStringList kGivenBn{QStringLiteral("রহিম"), QStringLiteral("করিম"), QStringLiteral("নাসরিন"), QStringLiteral("শিরিন"),
                           QStringLiteral("আনোয়ার"), QStringLiteral("ফারহানা"), QStringLiteral("জামাল"), QStringLiteral("সুমাইয়া")};

Customer benchCustomer(int i) {
  Customer customer;
  customer.id = QStringLiteral("cus_%1").arg(i);
  customer.name = kGiven[i % kGiven.size()] + QStringLiteral(" Uddin %1").arg(i);
  customer.nameBn = kGivenBn[i % kGivenBn.size()] + QStringLiteral(" উদ্দিন");
  customer.phone = QStringLiteral("017%1").arg(10000000 + i * 7, 8, 10, QLatin1Char('0'));
  customer.address = QStringLiteral("House %1, Road 7, Dhanmondi, Dhaka").arg(i);
  customer.onAccountBalanceMinor = -(i % 50) * 10000;
  customer.onAccountLimitMinor = 5000000;
  customer.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + i, Qt::UTC);
  customer.updatedAt = customer.createdAt;
  return customer;
}

void BM_CustomersDeviceSearch(benchmark::State &state) {
  bench::BenchStore store(QStringLiteral("customers.sqlite3"));
  const std::shared_ptr<AppDatabase> database = store.database();
  CustomerRepository repository(database);
  QList<Customer> shop;
  for (int i = 0; i < 50000; ++i) shop.append(benchCustomer(i));
  repository.upsertAll(QStringLiteral("shop"), shop);
  QList<Customer> other;
  for (int i = 0; i < 10000; ++i) other.append(benchCustomer(100000 + i));
  repository.upsertAll(QStringLiteral("other"), other);
  QStringList texts;
  for (int i = 0; i < 20; ++i) {
    texts << kGiven[i % kGiven.size()].left(3 + i % 3).toLower() << kGivenBn[i % kGivenBn.size()].left(2 + i % 2)
          << QStringLiteral("0171%1").arg(i * 37 % 1000) << QStringLiteral("Uddin %1").arg(i * 997)
          << QStringLiteral("nobody%1").arg(i);
  }
  std::vector<double> samples;
  qsizetype next = 0;
  qsizetype found = 0;
  for (auto _ : state) {
    const QString text = texts[next++ % texts.size()];
    QElapsedTimer timer;
    timer.start();
    const QList<Customer> hits = repository.search(QStringLiteral("shop"), text);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    found += hits.size();
    benchmark::DoNotOptimize(hits);
  }
  bench::reportTarget(state, "device's 50,000 customers searched", samples, 20);
  state.counters["hits_per_search"] = samples.empty() ? 0 : double(found) / double(samples.size());
}
BENCHMARK(BM_CustomersDeviceSearch)->Unit(benchmark::kMillisecond)->Iterations(100);

int shownCards(QWidget *window) {
  int cards = 0;
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (widget->objectName().startsWith(QLatin1String("customer-card-")) && widget->isVisibleTo(window)) ++cards;
  }
  return cards;
}

void BM_CustomersDirectoryLaidOut(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  mutateCache(container, [](CustomerOverlay &overlay) {
    for (int i = 0; i < 47; ++i) overlay.put(benchCustomer(i));
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new CustomersScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  const auto settle = [&] {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  settle();
  std::vector<double> samples;
  int cards = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // A change of the overlay reloads the list; the answer comes from the overlay and the samples.
    mutateCache(container, [](CustomerOverlay &) {});
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    settle();
    cards = shownCards(&window);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "customer directory of 50 cards laid out", samples, 16);
  state.counters["cards"] = cards;
}
BENCHMARK(BM_CustomersDirectoryLaidOut)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::customers_bench
