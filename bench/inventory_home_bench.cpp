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
//
// BM_InventoryHomeBatches: the Batches tab over the shop's 300,000 lots, argument 0 offline (the device's own
// lots, read a page at a time from its table) and 1 from a loopback server answering pages of 50 by expiry.
// Four figures: the tab's first frame (a tab made and shown until its first page's tiles are laid out, made
// afresh each time), a search (a lot's number or a product's name set as the home's search until the answer's
// tiles are laid out; outside the timing, offline, the lot named by its number must be listed, though it sits
// past the first pages by expiry), a scroll to the list's end (until the next page's tiles are laid out), each
// under 50 ms (p95); and the tiles held, which must stay under the tab's bound however far it scrolls.
//
// Every bench here reports the process's resident peak beside its time (peak_MB) and holds the heap the home
// holds over what was in use as the bench began under 200 MB (bench_memory.h); BM_InventoryHomeBatches also
// builds the home over an empty shop first and prints what that empty home held beside it (empty_home_MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_http.h"
#include "bench/bench_memory.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"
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
      // Every lot its own number, so a lot is found by it.
      .batchNo = [](int n, int k) { return QStringLiteral("L%1-%2").arg(n).arg(k); },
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
  explicit Home(const QString &origin, bool deviceOnly = false, bench::BenchStore *shop = nullptr) {
    if (!shop) shop = &bigShop();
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
        overrideWithValue(appDatabaseProvider, shop->database()),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)),
        overrideWithValue(businessTypeProvider, BusinessVertical::virarozi),
        overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), origin})),
    };
    if (deviceOnly) {
      overrides.push_back(overrideWith(inventoryProvider, [shop](Ref ref) -> QCoro::Task<InventorySnapshot> {
        const InventoryQuery query = ref.watch(inventoryQueryProvider);
        co_return cachedInventoryPage(shop->connection(), query.q);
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
  const bench::PageMemory memory;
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
    memory.sample();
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
  memory.report(state, std::string("inventory home over 100,000 products and 300,000 lots, searched (") + variants[state.range(0)] + ")", 200);
}
BENCHMARK(BM_InventoryHomeQueryChange)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_InventoryHomeFilterRebuild(benchmark::State &state) {
  registerBundledFonts();
  bigShop();
  const bench::PageMemory memory;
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
    memory.sample();
    QCoreApplication::processEvents();  // deferred deletes of the previous build, outside the measurement
  }
  bench::reportTarget(state, "inventory home filter rebuild over 5,000 products", samples, 16);
  state.counters["rebuild_p95_ms"] = bench::p95(rebuilds);  // the tab's own work, before the layout pass
  state.counters["shown"] = double(tab->shownProducts().size());
  state.counters["batches"] = double(tab->batches().size());
  memory.report(state, "inventory home over 100,000 products and 300,000 lots, filtered", 200);
}
BENCHMARK(BM_InventoryHomeFilterRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Pages of 50 lots by expiry for "/api/batches", 6,000 of them (300,000 lots), narrowed to fewer pages by a
// search; the home's product pages as searchPage.
Json lotPages(const QUrl &url) {
  if (url.path() != QLatin1String("/api/batches")) return searchPage(url);
  const QUrlQuery query(url);
  const QString q = query.queryItemValue(QStringLiteral("q"));
  const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
  const int pages = q.isEmpty() ? 6000 : 3;
  Json items = Json::array();
  for (int i = 0; i < 50 && page <= pages; ++i) {
    const int n = (page - 1) * 50 + i;
    const QString id = QStringLiteral("srv_%1_%2").arg(q.isEmpty() ? QStringLiteral("all") : QString(q).replace(QLatin1Char(' '), QLatin1Char('_'))).arg(n);
    items.push_back(Json{{"id", id.toStdString()}, {"product_id", QStringLiteral("prd_%1").arg(n % 100000, 6, 10, QLatin1Char('0')).toStdString()},
                         {"batch_no", QStringLiteral("L%1-%2").arg(n / 3).arg(n % 3).toStdString()},
                         {"expiry_date", QDate(2026, 1, 1).addDays(n / 100).toString(Qt::ISODate).toStdString()},
                         {"stock_qty", 1 + n % 9}, {"is_recalled", n % 97 == 0}, {"is_sample", n % 89 == 0},
                         {"brand_name", QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(n).toStdString()},
                         {"generic_name", "Paracetamol"}});
  }
  const Json body = {{"ok", true}, {"data", {{"items", items}, {"has_more", page < pages}}}};
  return body;
}

// Runs the event loop until `done`, or 30 s; then the pending layouts.
template <class Done>
bool settleBatchesTab(BatchesTab *tab, Done done) {
  QElapsedTimer waited;
  waited.start();
  bool reached = false;
  while (waited.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if ((reached = done())) break;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (tab->layout()) tab->layout()->activate();
  return reached;
}

// Whether the tab lists its lots and shows a tile for the first of them.
bool tilesShown(BatchesTab *tab) {
  if (tab->shownIds().isEmpty()) return false;
  QWidget *first = tab->tile(tab->shownIds().front());
  return first && first->isVisible();
}

void BM_InventoryHomeBatches(benchmark::State &state) {
  registerBundledFonts();
  bigShop();
  const bool fromServer = state.range(0) == 1;
  // The same home over an empty shop: what the home itself takes, printed beside the big shop's figure.
  double emptyHome = -1;
  {
    bench::BenchStore empty;
    const bench::PageMemory memory;
    Home home(refusedOrigin(), false, &empty);
    home.settle(-1);
    emptyHome = memory.grownMegabytes();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const bench::PageMemory memory;
  bench::KeepAliveJsonServer server(lotPages);
  Home home(fromServer ? server.origin() : refusedOrigin());
  home.settle(-1);
  QTabWidget *tabs = home.screen->tabWidget();
  const int batchesAt = int(home.screen->tabs().indexOf(InventoryTab::batches));
  if (batchesAt < 0) {
    state.SkipWithError("no Batches tab");
    return;
  }
  tabs->setCurrentIndex(batchesAt);
  // The home's own tab reads its first page once (offline: after the client's retries, which tell every
  // later page to ask the refusing server once), as a person meets it before anything here is timed.
  settleBatchesTab(home.screen->batchesTab(), [&] { return tilesShown(home.screen->batchesTab()); });
  std::vector<double> firstFrames;
  std::vector<double> searches;
  std::vector<double> scrolls;
  int mostTiles = 0;
  int n = 0;
  for (auto _ : state) {
    // The tab's first frame: made and shown afresh in the page, until its first page's tiles are laid out,
    // its lots read anew (the pages the home's own tab read are dropped first).
    {
      home.container->invalidate(batchesPagesControllerProvider);
      QCoreApplication::processEvents();
      QElapsedTimer timer;
      timer.start();
      // In the themed window, over the page, where the home's own tab stands.
      BatchesTab *standing = home.screen->batchesTab();
      auto *tab = new BatchesTab(*home.container, home.window.get());
      tab->setGeometry(QRect(standing->mapTo(home.window.get(), QPoint(0, 0)), standing->size()));
      tab->show();
      tab->raise();
      const bool shown = settleBatchesTab(tab, [tab] { return tilesShown(tab); });
      firstFrames.push_back(double(timer.nsecsElapsed()) / 1e6);
      delete tab;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (!shown) {
        state.SkipWithError("the Batches tab showed no lots");
        return;
      }
    }
    BatchesTab *tab = home.screen->batchesTab();
    // A search: a lot's number (every third run a product's name), set as the settled search of the home.
    const int product = 7 + (n * 7919) % 99000;
    const bool byNumber = n % 3 != 2;
    const QString text = byNumber ? QStringLiteral("L%1-2").arg(product) : QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(1 + n % 97);
    ++n;
    {
      QElapsedTimer timer;
      timer.start();
      tab->setQuery(text.toLower());
      const BatchesPagesController &pages = home.container->notifier(batchesPagesControllerProvider);
      const bool shown = settleBatchesTab(tab, [&] {
        const BatchesPagesState &now = pages.state();
        return now.search == text.toLower() && now.hasLoaded && !now.isLoading && (now.batches.isEmpty() || tilesShown(tab));
      });
      searches.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (!shown) {
        const BatchesPagesState &now = pages.state();
        std::fprintf(stderr, "search '%s': state search '%s', loaded %d, loading %d, lots %d, error %s\n", qPrintable(text.toLower()),
                     qPrintable(now.search), now.hasLoaded, now.isLoading, int(now.batches.size()), qPrintable(now.error.value_or(QString())));
        state.SkipWithError("the search was not answered");
        return;
      }
      // Offline the lot named by its number sits on the 2028 pages, past 200,000 lots: it must be listed.
      if (!fromServer && byNumber && !tab->shownIds().contains(bench::seededProductId(product) + QStringLiteral("_b2"))) {
        state.SkipWithError("the lot named by its number was not found");
        return;
      }
    }
    // Back to every lot, then a scroll to the list's end until the next page's tiles are laid out.
    tab->setQuery(QString());
    settleBatchesTab(tab, [&] {
      const BatchesPagesState &now = home.container->notifier(batchesPagesControllerProvider).state();
      return now.search.isEmpty() && now.hasLoaded && !now.isLoading && tilesShown(tab);
    });
    for (int step = 0; step < 3; ++step) {
      const int before = int(tab->shownIds().size());
      QElapsedTimer timer;
      timer.start();
      QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
      bar->setValue(bar->maximum());
      const bool more = settleBatchesTab(tab, [&] {
        if (tab->shownIds().size() <= before) return false;
        QWidget *next = tab->tile(tab->shownIds().at(before));
        return next && next->isVisible();
      });
      scrolls.push_back(double(timer.nsecsElapsed()) / 1e6);
      mostTiles = std::max(mostTiles, tab->tileCount());
      if (!more) {
        state.SkipWithError("the scroll brought no further page");
        return;
      }
    }
    memory.sample();
    if (tab->tileCount() > BatchesTab::kKeptTiles + 40) {
      state.SkipWithError("the tab holds more tiles than its bound");
      return;
    }
    state.SetIterationTime((firstFrames.back() + searches.back() + scrolls.back()) / 1000.0);
  }
  const char *const variants[] = {"offline", "from the server"};
  const std::string variant = std::string(" (") + variants[state.range(0)] + ")";
  bench::reportTarget(state, "inventory Batches tab over 300,000 lots, first frame" + variant, firstFrames, 50);
  bench::reportTarget(state, "inventory Batches tab over 300,000 lots, search" + variant, searches, 50);
  bench::reportTarget(state, "inventory Batches tab over 300,000 lots, scroll to the next page" + variant, scrolls, 50);
  state.counters["first_frame_p95_ms"] = bench::p95(firstFrames);
  state.counters["search_p95_ms"] = bench::p95(searches);
  state.counters["scroll_p95_ms"] = bench::p95(scrolls);
  state.counters["lots_listed"] = double(home.screen->batchesTab()->shownIds().size());
  state.counters["most_tiles"] = mostTiles;
  state.counters["empty_home_MB"] = emptyHome;
  memory.report(state, "inventory home over 100,000 products and 300,000 lots, Batches tab" + variant, 200);
}
BENCHMARK(BM_InventoryHomeBatches)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::inventory_home_bench
