// The inventory home's speed, with real widgets offscreen over a real database file of 100,000 products with
// three batches each.
//
// BM_InventoryHomeQueryChange: a new search text set on the inventory query until the Products tab shows its
// 50 cards laid out. Argument 0 offline as the program meets it (the server's port refuses; the first page
// fell back to the device's own products after the client's retries, so each search asks once and falls
// back at once), 1 from a loopback server answering a page of 50, 2 the device's own products read without
// asking the server (the inventory home's own share). Reported as p95_ms; the target is under 50 ms. Outside
// the timing, the device's own page is checked row by row against the plain statement's.
//
// BM_InventoryHomeFilterRebuild: the Products tab over 5,000 loaded products rebuilt after a quick filter
// change (duplicates, filtering, cards kept by id, layout), switching between two device-side filters (out of
// stock: 500 products; expired: the products of the expired batches among the 200 the batch list holds).
// Reported as p95_ms, with the tab's own share before the layout pass as rebuild_p95_ms; the target is under
// 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_http.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/fts_query.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::inventory_home_bench {

[[maybe_unused]] QApplication *const kInventoryHomeBenchApplication = ::tavro::bench::benchApplication();

const char *const kWords[] = {"Napa", "Seclo", "Fexo", "Ace", "Monas", "Losec", "Maxpro", "Zimax"};

// The shop: 100,000 own products with three batches each, every tenth product out of stock.
bench::BenchStore &bigShop() {
  static bench::BenchStore *shop = bench::seededShop({
      .product = [](int n) -> bench::SeedColumns {
        return {{"sku", bench::seededProductId(n)}, {"name", QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(n)},
                {"generic_name", QStringLiteral("Generic %1").arg(n % 500)}, {"manufacturer", QStringLiteral("Maker %1").arg(n % 40)},
                {"mrp_minor", 1000}, {"selling_price_minor", 900}, {"is_catalog_ref", 0}};
      },
      .batchesPerProduct = 3,
      .batch = [](int n, int k) -> bench::SeedColumns {
        return {{"expiry_date", QStringLiteral("20%1-06-30").arg(26 + k)}, {"stock_qty", qint64(n % 10 == 0 ? 0 : k + 1)}, {"cost_minor", 10}};
      },
  });
  return *shop;
}

// A page of 50 products for "/api/products" whose ids carry the search text, so every search brings new
// cards; every other path an empty list. Served keep-alive on 127.0.0.1 (bench_http.h).
Json searchPage(const QUrl &url) {
  const QString q = QUrlQuery(url).queryItemValue(QStringLiteral("q"));
  Json items = Json::array();
  if (url.path() == QLatin1String("/api/products")) {
    for (int n = 0; n < 50; ++n) {
      const QString id = QStringLiteral("%1_%2").arg(q.isEmpty() ? QStringLiteral("all") : QString(q).replace(QLatin1Char(' '), QLatin1Char('_'))).arg(n);
      items.push_back(Json{{"id", id.toStdString()}, {"brand_name", QStringLiteral("%1 %2").arg(q).arg(n).toStdString()},
                           {"generic_name", "Paracetamol"}, {"strength", "500 mg"}, {"manufacturer", "Square"},
                           {"mrp_paisa", 1000 + n}, {"price_paisa", 900}, {"stock_on_hand", n % 30}});
    }
  }
  const Json body = {{"ok", true}, {"data", {{"items", items}, {"has_more", false}}}};
  return body;
}

// The inventory home of a signed-in pharmacy against `origin`, in a themed window offscreen.
struct Home {
  explicit Home(const QString &origin, bool deviceOnly = false) {
    store = std::make_shared<SecureStore>(folder.path());
    ApiClient::Config config;
    config.workerUrl = origin;
    config.slug = QStringLiteral("shop");
    config.store = store;
    AuthUser user;
    user.id = QStringLiteral("usr_owner");
    user.role = QStringLiteral("owner");
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, std::make_shared<ApiClient>(std::move(config))),
        overrideWithValue(appDatabaseProvider, bigShop().database()),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)),
        overrideWithValue(businessTypeProvider, BusinessVertical::virarozi),
        overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), origin})),
    };
    if (deviceOnly) {
      overrides.push_back(overrideWith(inventoryProvider, [](Ref ref) -> QCoro::Task<InventorySnapshot> {
        const InventoryQuery query = ref.watch(inventoryQueryProvider);
        co_return cachedInventoryPage(bigShop().connection(), query.q);
      }));
    }
    container = std::make_unique<ProviderContainer>(std::move(overrides));
    router = std::make_unique<Router>(*container, std::vector<Route>{}, RouteRedirect{});
    window = std::make_unique<QMainWindow>();
    applyThemeTo(window.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window->resize(1000, 800);
    screen = new InventoryScreen(*container, router.get(), window.get());
    window->setCentralWidget(screen);
    window->show();
    pages = std::make_unique<ProviderSubscription>(container->listen(
        inventoryProvider, [this](const auto &, const AsyncValue<InventorySnapshot> &next) {
          if (next.hasValue() && !next.isLoading()) ++arrived;
        }));
  }
  ~Home() {
    pages.reset();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    router.reset();
    container.reset();
  }

  // Sets the search text and waits until the tab shows the new page laid out; milliseconds taken.
  double search(const QString &text) {
    const int before = arrived;
    QElapsedTimer timer;
    timer.start();
    container->set(inventoryQueryProvider, container->read(inventoryQueryProvider).copyWith({.q = text, .page = 1}));
    settle(before);
    return double(timer.nsecsElapsed()) / 1e6;
  }

  void settle(int before) {
    InventoryProductsTab *tab = screen->productsTab();
    // Bounded by time, not by turns: a turn with nothing pending returns at once, while a refused connection
    // and its retries take seconds on a busy machine.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      const InventoryListState &list = container->notifier(inventoryListControllerProvider).state();
      // Until the list has loaded the screen shows its shimmer over the tabs, and no card is visible.
      if (arrived > before && list.hasLoaded && !list.isLoading && tab->inputs().snapshot.products == list.products) break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tab->scrollArea()->widget()->layout()->activate();
  }

  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<Router> router;
  std::unique_ptr<QMainWindow> window;
  InventoryScreen *screen = nullptr;
  std::unique_ptr<ProviderSubscription> pages;
  int arrived = 0;
};

// Whether the cards the tab shows are the leading rows of the plain list, one per row, top to bottom: the
// same layout whatever the tab keeps or skips to get there.
bool cardsFollowRows(InventoryProductsTab *tab, const QList<inventory::Product> &products) {
  int shown = 0;
  int lastTop = -1;
  for (const InventoryListRow &row : buildInventoryListRows(products, false)) {
    InventoryProductCard *card = tab->card(std::get<InventoryProductRow>(row).id);
    if (!card || !card->isVisible()) break;
    if (card->y() <= lastTop) return false;
    lastTop = card->y();
    ++shown;
  }
  int visible = 0;
  for (QWidget *child : tab->findChildren<QWidget *>()) {
    if (dynamic_cast<InventoryProductCard *>(child) && child->isVisible()) ++visible;
  }
  return shown > 0 && visible == shown;
}

// The device's own page for `search` as the plain statement reads it: every match with its stock summed,
// sorted by name, the first 50 kept.
QList<inventory::Product> plainCachedPage(const QString &search) {
  const QString match = buildFtsMatchExpression(search).value_or(QString());
  QList<inventory::Product> out;
  for (const SqlRow &row : bigShop().connection().query(
           QStringLiteral("SELECT p.id, p.name, p.manufacturer, p.selling_price_minor, p.mrp_minor,"
                          " (SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b WHERE b.product_id = p.id)"
                          " FROM products p WHERE p.status <> 'archived' AND p.is_catalog_ref = 0 AND p.rowid IN"
                          " (SELECT rowid FROM products_fts WHERE products_fts MATCH ?) ORDER BY p.name LIMIT ?"),
           match, qint64(InventoryQuery::kLimit))) {
    inventory::Product p;
    p.id = row.at(0).asText();
    p.name = row.at(1).asText();
    p.manufacturer = row.at(2).asText();
    p.pricePaisa = row.at(3).asInt();
    p.mrpPaisa = row.at(4).asInt();
    p.stockOnHand = row.at(5).asInt();
    out.append(p);
  }
  return out;
}

// Whether the page listed holds the plain statement's rows, in its order, with the same names, prices and stock.
bool sameAsThePlainPage(const QList<inventory::Product> &listed, const QString &search) {
  const QList<inventory::Product> plain = plainCachedPage(search);
  if (plain.isEmpty() || plain.size() != listed.size()) return false;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    const inventory::Product &a = plain.at(i);
    const inventory::Product &b = listed.at(i);
    if (a.id != b.id || a.name != b.name || a.manufacturer != b.manufacturer || a.pricePaisa != b.pricePaisa ||
        a.mrpPaisa != b.mrpPaisa || a.stockOnHand != b.stockOnHand) {
      return false;
    }
  }
  return true;
}

// A port nothing listens on: connections are refused, which the list takes as offline.
QString refusedOrigin() { return QStringLiteral("http://127.0.0.1:%1").arg(test::refusingLoopbackPort()); }

void BM_InventoryHomeQueryChange(benchmark::State &state) {
  registerBundledFonts();
  bigShop();
  const bool fromServer = state.range(0) == 1;
  bench::KeepAliveJsonServer server(searchPage);
  Home home(fromServer ? server.origin() : refusedOrigin(), state.range(0) == 2);
  home.settle(-1);
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    // Offline the texts are full-text prefixes over the shop's own names ("napa 1", "seclo 12", ...).
    const QString text = QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(1 + n % 97);
    ++n;
    const double ms = home.search(text);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    const InventoryListState &list = home.container->notifier(inventoryListControllerProvider).state();
    if (!cardsFollowRows(home.screen->productsTab(), list.products)) {
      state.SkipWithError("the cards shown are not the page's rows");
      return;
    }
    // The device's own page, checked against the plain statement outside the timing.
    if (!fromServer && !sameAsThePlainPage(list.products, text)) {
      state.SkipWithError("the device's page differs from the plain statement's");
      return;
    }
  }
  state.counters["cards"] = double(home.screen->productsTab()->shownProducts().size());
  const char *const variants[] = {"offline", "from the server", "the device's own"};
  bench::reportTarget(state, std::string("inventory home query change (") + variants[state.range(0)] + ")", samples, 50);
}
BENCHMARK(BM_InventoryHomeQueryChange)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_InventoryHomeFilterRebuild(benchmark::State &state) {
  registerBundledFonts();
  bigShop();
  Home home(refusedOrigin());
  home.settle(-1);
  // 5,000 loaded products: every tenth out of stock, every tenth (another tenth) with an expired batch.
  InventorySnapshot snapshot;
  QList<inventory::Batch> batches;
  for (int n = 0; n < 5000; ++n) {
    inventory::Product p;
    p.id = QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0'));
    p.name = QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(n);
    p.genericName = QStringLiteral("Generic %1").arg(n % 500);
    p.manufacturer = QStringLiteral("Maker %1").arg(n % 40);
    p.mrpPaisa = 1000;
    p.pricePaisa = 900;
    p.stockOnHand = n % 10 == 0 ? 0 : 5 + n % 40;
    snapshot.products.append(p);
  }
  InventoryProductsTab *tab = home.screen->productsTab();
  // The expired filter needs the batch list (the device's own, after the refused server's retries).
  QElapsedTimer waited;
  waited.start();
  while (tab->batches().isEmpty() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const InventoryFilter other = InventoryFilter::expired;
  // Build every card once so the measured rebuilds keep them by id, as the home does after the first view.
  tab->setInputs({.snapshot = snapshot, .filter = InventoryFilter::all});
  QCoreApplication::processEvents();
  std::vector<double> samples;
  std::vector<double> rebuilds;
  int n = 0;
  for (auto _ : state) {
    const InventoryFilter filter = n++ % 2 == 0 ? InventoryFilter::outOfStock : other;
    QElapsedTimer timer;
    timer.start();
    tab->setInputs({.snapshot = snapshot, .filter = filter});
    rebuilds.push_back(double(timer.nsecsElapsed()) / 1e6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tab->scrollArea()->widget()->layout()->activate();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    if (!cardsFollowRows(tab, filterInventoryProducts(snapshot.products, filter, tab->batches(), QDateTime::currentDateTimeUtc()))) {
      state.SkipWithError("the cards shown are not the filtered rows");
      return;
    }
    QCoreApplication::processEvents();  // deferred deletes of the previous build, outside the measurement
  }
  bench::reportTarget(state, "inventory home filter rebuild over 5,000 products", samples, 16);
  state.counters["rebuild_p95_ms"] = bench::p95(rebuilds);  // the tab's own work, before the layout pass
  state.counters["shown"] = double(tab->shownProducts().size());
  state.counters["batches"] = double(tab->batches().size());
}
BENCHMARK(BM_InventoryHomeFilterRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::inventory_home_bench
