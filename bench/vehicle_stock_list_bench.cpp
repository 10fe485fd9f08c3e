// The vehicle stock list, the motors dealer's home, over a large local mirror: 20,000 units (each with its
// product, so every card's title is looked up) in a real database file, read with no server to ask, as the
// list reads the mirror offline.
//
// BM_VehicleStockListOpened times the page as a dealer opens it, from its making in the shown window to its
// first painted frame with the first page of 30 cards: the mirror's page read, the product names looked up,
// the cards made, laid out and painted. Every opening is a sample, the first one included (the fonts' first
// glyphs).
// BM_VehicleStockListNextPage times the list scrolled to its end until the next 30 cards stand painted
// below the ones shown (from 30 shown to 1,830).
// Both targets are one frame (16 ms, the p95). Each stops with an error when the page did not show 30 more
// cards or a card's title is not its product's name.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::vehicle_stock_list_bench {

[[maybe_unused]] QApplication *const kStockListBenchApplication = ::tavro::bench::benchApplication();

constexpr int kUnits = 20000;
const char *const kWorkspace = "bench-motors";

QString productName(int n) { return QStringLiteral("Toyota Axio Hybrid G %1").arg(n); }

// The store both benches read, filled by the first of them.
bench::BenchStore &stockStore() {
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    // Unit n listed a minute after unit n - 1, from 2025-01-01; each its own serialized product.
    const auto listedAt = [](int n) { return isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(1735689600LL + 60LL * n, Qt::UTC)); };
    bench::seedProducts(db, {
        .count = kUnits,
        .product = [&](int n) -> bench::SeedColumns {
          return {{"sku", bench::seededProductId(n)}, {"name", productName(n)}, {"mrp_minor", 0}, {"selling_price_minor", 0},
                  {"pack_size", 1}, {"inventory_mode", "serialized"}, {"updated_at", listedAt(n)}};
        },
    });
    bench::seedRows(db, "vehicle_units", kUnits, [&](int n) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace},
              {"id", QStringLiteral("veh_%1").arg(n, 6, 10, QLatin1Char('0'))},
              {"product_id", bench::seededProductId(n)},
              {"vehicle_class", n % 4 ? "car" : "motorbike"},
              {"vin_chassis", QStringLiteral("NKE165-%1").arg(n)},
              {"year_mfg", 2021},
              {"mileage_km", qint64(12000 + n)},
              {"price_paisa", 245000000},
              {"status", n % 5 ? "available" : "booked"},
              {"listed", qint64(n % 3 == 0)},
              {"created_at", listedAt(n)},
              {"updated_at", listedAt(n)}};
    });
  });
  return filled;
}

// The owner of a motors workspace with no connection: the list reads the mirror.
std::unique_ptr<ProviderContainer> offlineDealer(bench::BenchStore &store) {
  const QString workspace = QString::fromLatin1(kWorkspace);
  AuthUser owner;
  owner.id = QStringLiteral("usr_owner");
  owner.role = QStringLiteral("owner");
  owner.businessType = QStringLiteral("motors");
  return std::make_unique<ProviderContainer>(std::vector<Override>{
      overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
      overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
      overrideWithValue(businessTypeProvider, BusinessVertical::motors),
      overrideWithValue(vehicleUnitsRepositoryProvider, std::make_shared<VehicleUnitsRepository>(store.database(), workspace)),
      overrideWithValue(productRepositoryProvider,
                        std::make_shared<ProductRepository>(store.database(), StockBranchScope::unscoped(), workspace)),
  });
}

// The window the page opens in, themed and shown.
struct ShownWindow {
  ShownWindow() {
    registerBundledFonts();
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(1100, 860);
    column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.show();
    QCoreApplication::processEvents();
  }
  // The posted work done and the frame painted.
  void paint() {
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
  }
  QWidget window;
  QVBoxLayout *column = nullptr;
};

// What a shown page must hold: `cards` cards, the newest unit first with its product's name as its title.
const char *faultOf(const VehicleInventoryScreen &screen, qsizetype cards) {
  const QStringList shown = screen.shownUnitIds();
  if (shown.size() != cards) return "the list does not show the expected cards";
  const QString newest = QStringLiteral("veh_%1").arg(kUnits - 1, 6, 10, QLatin1Char('0'));
  if (shown.constFirst() != newest) return "the newest unit is not first";
  auto *card = screen.findChild<QWidget *>(QStringLiteral("vehicles-unit-") + newest);
  auto *title = card ? card->findChild<QLabel *>(QStringLiteral("vehicles-unit-title")) : nullptr;
  if (!title || !title->text().contains(productName(kUnits - 1))) return "a card's title is not its product's name";
  return nullptr;
}

void BM_VehicleStockListOpened(benchmark::State &state) {
  bench::BenchStore &store = stockStore();
  const std::unique_ptr<ProviderContainer> container = offlineDealer(store);
  ShownWindow shown;
  std::vector<double> samples;
  for (auto _ : state) {
    VehicleInventoryScreen *screen = nullptr;
    {
      bench::SampleTimer sample(samples);
      screen = new VehicleInventoryScreen(*container, nullptr, &shown.window);
      shown.column->addWidget(screen);
      shown.paint();
    }
    const char *fault = faultOf(*screen, VehicleStockList::kPageSize);
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (fault) {
      state.SkipWithError(fault);
      break;
    }
  }
  bench::reportTarget(state, "vehicle stock list opened over 20,000 units, 30 cards painted", samples, 16);
}
BENCHMARK(BM_VehicleStockListOpened)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_VehicleStockListNextPage(benchmark::State &state) {
  bench::BenchStore &store = stockStore();
  const std::unique_ptr<ProviderContainer> container = offlineDealer(store);
  ShownWindow shown;
  auto *screen = new VehicleInventoryScreen(*container, nullptr, &shown.window);
  shown.column->addWidget(screen);
  shown.paint();
  QScrollBar *bar = screen->findChild<QScrollArea *>(QStringLiteral("vehicles-list"))->verticalScrollBar();
  std::vector<double> samples;
  qsizetype cards = screen->shownUnitIds().size();
  for (auto _ : state) {
    {
      bench::SampleTimer sample(samples);
      bar->setValue(bar->maximum());
      shown.paint();
    }
    cards += VehicleStockList::kPageSize;
    if (const char *fault = faultOf(*screen, cards)) {
      state.SkipWithError(fault);
      break;
    }
  }
  bench::reportTarget(state, "vehicle stock list scrolled to its end, the next 30 cards painted", samples, 16);
}
BENCHMARK(BM_VehicleStockListNextPage)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::vehicle_stock_list_bench
