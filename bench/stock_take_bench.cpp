// The stock take's counting screen on the real widgets offscreen over a real database file.
//
// BM_StockTakeRecordedCountRedraw: a take of 5,000 lines is on screen; each recorded count brings a new
// bundle with that line counted, which the screen draws keeping every tile (only the counted line's texts,
// the progress and the footer change), then paints. Reports the 95th percentile of one redraw against the
// 16 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_lines_view_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::stock_take_bench {

[[maybe_unused]] QApplication *const kStockTakeBenchApplication = ::tavro::bench::benchApplication();

constexpr int kLines = 5000;

void BM_StockTakeRecordedCountRedraw(benchmark::State &state) {
  bench::BenchStore store;
  const QString path = store.path();
  QString localId;
  std::vector<StockTakeBundle> bundles;
  {
    const std::shared_ptr<AppDatabase> database = store.database();
    SqliteDatabase &db = database->connection();
    bench::seedProducts(db, {
        .count = kLines,
        .id = [](int i) { return QStringLiteral("p%1").arg(i, 5, 10, QChar(u'0')); },
        .product = [](int i) -> bench::SeedColumns {
          return {{"sku", QStringLiteral("SKU-p%1").arg(i, 5, 10, QChar(u'0'))},
                  {"name", QStringLiteral("Napa %1 mg tablet").arg(i, 5, 10, QChar(u'0'))},
                  {"mrp_minor", 12000},
                  {"selling_price_minor", 11000},
                  {"pack_size", 1}};
        },
        .batchesPerProduct = 1,
        .batch = [](int i, int) -> bench::SeedColumns {
          return {{"expiry_date", QDate(2027, 1, 1).addDays(i % 700).toString(Qt::ISODate)}, {"stock_qty", qint64(10 + i % 40)}};
        },
        .batchId = [](const QString &productId, int, int) { return QStringLiteral("b") + productId; },
        .batchNo = [](int i, int) { return QStringLiteral("NX-%1").arg(i); },
    });
    StockTakesRepository repo(database);
    localId = repo.create(std::nullopt, QStringLiteral("usr_owner"), QStringLiteral("bench-shop")).value().localId;
    const StockTake take = *repo.getByLocalId(localId, QStringLiteral("bench-shop"));
    // The bundles each recorded count brings, one more line counted each time.
    for (int i = 0; i < 40; ++i) {
      (void)repo.updateLineCount(QStringLiteral("bp%1").arg(i * 97, 5, 10, QChar(u'0')), qint64(i), localId, QStringLiteral("bench-shop"));
      bundles.push_back(StockTakeBundle{take, repo.itemsFor(localId, QStringLiteral("bench-shop"))});
    }
    database->close();
  }
  AuthUser owner;
  owner.id = QStringLiteral("usr_owner");
  owner.role = QStringLiteral("owner");
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(appDatabasePathProvider, path),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("bench-shop"), QString()}; }),
      overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
      overrideWith(businessTypeProvider, [](Ref &) { return BusinessVertical::virarozi; }),
  });
  while (!readyAppDatabase(container.read(appDatabaseProvider))) QCoreApplication::processEvents();
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1000, 900);
  window.show();
  auto *screen = new StockTakeDetailScreen(container, nullptr, localId, &window);
  window.setCentralWidget(screen);
  // Made after the window showed, the screen shows only when told; else the grab paints no line at all.
  screen->show();
  // Tiles are made as their rows near the view: the first line's tile tells the take is drawn.
  while (!screen->tileFor(QStringLiteral("bp00000"))) QCoreApplication::processEvents();
  std::vector<double> millis;
  std::size_t next = 0;
  for (auto _ : state) {
    const StockTakeBundle &bundle = bundles[next++ % bundles.size()];
    QElapsedTimer timer;
    timer.start();
    screen->showBundle(bundle);
    QImage painted = window.grab().toImage();
    benchmark::DoNotOptimize(painted);
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  // What the fast path shows must be what a full list showed: the lines in the bundle's order, each tile
  // right below the one above, the counted lines with their counts; and at the end of the scroll the last lines.
  const auto checkShown = [&](const StockTakeBundle &bundle) -> QString {
    StockTakeLinesView *view = screen->linesView();
    if (view->endShown() <= view->firstShown()) return QStringLiteral("no line shown");
    int bottom = -1;
    for (int row = view->firstShown(); row < view->endShown(); ++row) {
      const StockTakeItem &item = bundle.items.at(row);
      StockTakeLineTile *tile = screen->tileFor(item.batchId);
      if (!tile || !tile->isVisible()) return QStringLiteral("line %1 not shown").arg(row);
      if (bottom >= 0 && tile->y() != bottom + StockTakeLinesView::kSpacing) return QStringLiteral("line %1 misplaced").arg(row);
      if (tile->height() < tile->sizeHint().height()) return QStringLiteral("line %1 squashed").arg(row);
      bottom = tile->geometry().bottom() + 1;
      const QString shows = tile->countField()->text();
      if (shows != (item.countedQty ? QString::number(*item.countedQty) : QString())) return QStringLiteral("line %1 shows %2").arg(row).arg(shows);
    }
    return QString();
  };
  const StockTakeBundle &last = bundles[(next + bundles.size() - 1) % bundles.size()];
  QString fault = checkShown(last);
  auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("stock-take-lines"));
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  if (fault.isEmpty()) fault = checkShown(last);
  if (fault.isEmpty() && screen->linesView()->endShown() != kLines) fault = QStringLiteral("the last line is not shown at the end");
  if (!fault.isEmpty()) state.SkipWithError(fault.toStdString().c_str());
  bench::reportTarget(state, "stock take count recorded on 5,000 lines, redrawn", millis, 16);
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_StockTakeRecordedCountRedraw)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::stock_take_bench
