// The online orders list and the notification panel under load: 500 orders already loaded and made, one
// more page of 20 appended and laid out; the panel opened on 200 notifications, built, laid out and painted.
// Reported as p95_ms; the target for each is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/orders_list_controller.h"
#include "tavrolinde_mobile/src/screens/notifications/notifications_panel_p.h"
#include "tavrolinde_mobile/src/screens/orders/orders_screen_p.h"
#include "tavrolinde_mobile/src/state/notifications.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::orders_notifications_bench {

// This runs while the program's globals are initialised, because a QApplication must exist before
// the first widget is made. Nothing reads the pointer afterwards.
[[maybe_unused]] QApplication *const kOrdersBenchApplication = ::tavro::bench::benchApplication();

// Handling one event can post others, hence several passes. Deferred deletions are sent by hand,
// since `processEvents` called outside a running event loop leaves them waiting.
void ordersSettle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list's state set from outside, without a server.
class PresetOrders final : public OrdersListController {
 public:
  using OrdersListController::OrdersListController;
  void put(OrdersListState state) { setState(std::move(state)); }
};

// It does for the notifications what PresetOrders does for the orders: `put` replaces the whole
// state at once, and the inherited constructors let the provider override build it from a Ref.
class PresetNotifications final : public NotificationsController {
 public:
  using NotificationsController::NotificationsController;
  void put(NotificationsState state) { setState(std::move(state)); }
};

// `loadingMore`: the next page is on its way, so reaching the end asks for nothing more.
OrdersListState ordersState(int count, bool hasMore, bool loadingMore) {
  OrdersListState state;
  state.started = true;
  state.hasMore = hasMore;
  state.isLoadingMore = loadingMore;
  // Pages hold 20 orders: 500 orders are page 25, and 520 are page 26.
  state.page = count / 20;
  // Each item depends on its index alone, so a state of 520 begins with the same 500 orders as a
  // state of 500. That makes the second `put` an append and not a new list.
  for (int i = 0; i < count; ++i) {
    OrderListItem item;
    item.id = QStringLiteral("ord_%1").arg(i);
    item.orderNo = QStringLiteral("WEB-%1").arg(10000 + i);
    item.customerPhone = QStringLiteral("+880 1711-%1").arg(100000 + i);
    item.totalMinor = 1'250'050 + i;
    // The two remainders run at different lengths, 7 and 4, so every pairing of them turns up
    // within 28 rows. The enums must have values for 0 to 6 and 0 to 3.
    item.orderStatus = OrderStatus(i % 7);
    item.paymentStatus = OrderPaymentStatus(i % 4);
    // Each order is ten minutes older than the one before it, so the list runs from newest to
    // oldest.
    item.placedAt = 1'736'920'000 - i * 600;
    state.items.append(item);
  }
  return state;
}

// The caller owns the window. It is themed, sized and shown before any timing, and the runs then
// only swap its central widget.
QMainWindow *benchWindow() {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  auto *window = new QMainWindow;
  applyThemeTo(window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window->resize(1100, 900);
  window->show();
  ordersSettle();
  return window;
}

void BM_OrdersListAppendsAPageTo500(benchmark::State &state) {
  std::unique_ptr<QMainWindow> window(benchWindow());
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        overrideWith(ordersListControllerProvider, [](Ref &ref) { return std::make_shared<PresetOrders>(ref); }),
    });
    auto *screen = new OrdersScreen(*container, nullptr, window.get());
    window->setCentralWidget(screen);
    // The cast holds only because the override above makes a PresetOrders; without that override
    // it would be undefined behaviour.
    auto &controller = static_cast<PresetOrders &>(container->notifier(ordersListControllerProvider));
    controller.put(ordersState(500, true, true));
    QScrollBar *bar = screen->list()->verticalScrollBar();
    // Every row made, the list at its end: where the next page arrives.
    for (int i = 0; i < 200 && screen->madeRows() < 500; ++i) {
      ordersSettle();
      bar->setValue(bar->maximum());
    }
    // The last rows made can move the end of the list once they are laid out, so it settles and
    // scrolls once more before the timing.
    ordersSettle();
    bar->setValue(bar->maximum());
    ordersSettle();
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    controller.put(ordersState(520, false, false));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // A layout request still in the queue is delivered now, so that the grab below paints the rows
    // in their final places. The grab makes the painting part of the sample without waiting for
    // the window's own update.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(screen->list()->viewport()->grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);

    state.PauseTiming();
    // This is checked after the timed part, so that the check itself costs the sample nothing. A
    // run that fails marks the whole benchmark as failed.
    if (screen->madeRows() < 500) {
      state.SkipWithError("the 500 rows were not made");
      break;
    }
    // `takeCentralWidget` hands ownership to the caller, hence the delete. The screen was built on
    // the container, so it must be gone before the container is reset.
    delete window->takeCentralWidget();
    ordersSettle();
    container.reset();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "orders list page appended to 500", samples, 16);
}
BENCHMARK(BM_OrdersListAppendsAPageTo500)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NotificationsPanelWith200(benchmark::State &state) {
  std::unique_ptr<QMainWindow> window(benchWindow());
  NotificationsState loaded;
  loaded.started = true;
  loaded.hasMore = true;
  loaded.cursor = QStringLiteral("c200");
  // A load that runs keeps the panel's own first refresh from replacing the list.
  loaded.isLoading = true;
  const char *kinds[] = {"order_placed", "stock_digest", "shift_closed", "void_refund", "expiry_warning"};
  for (int i = 0; i < 200; ++i) {
    AppNotification n;
    n.id = QStringLiteral("ntf_%1").arg(i);
    n.kind = QString::fromLatin1(kinds[i % 5]);
    // Every third notification is read, 67 of the 200, so the panel has both sorts to draw. All of
    // them carry the same payload, whatever their kind.
    n.read = i % 3 == 0;
    n.createdAt = 1'736'920'000 - i * 3600;
    n.payload = Json{{"order_no", "WEB-2001"}, {"total_minor", 125050}, {"item_count", 3}, {"low_stock_count", 7}, {"drift_minor", -2500}};
    loaded.items.append(n);
  }
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        overrideWith(notificationsControllerProvider, [loaded](Ref &ref) {
          auto controller = std::make_shared<PresetNotifications>(ref);
          // The state is put in before the container hands out the controller, so the panel finds
          // the 200 notifications when it first asks. The lambda holds its own copy of `loaded`,
          // and each run starts from the same list.
          controller->put(loaded);
          return controller;
        }),
    });
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    // Building the panel is inside the sample here, unlike the orders screen above, because
    // opening it is what is measured.
    auto *panel = new NotificationsPanel(*container, nullptr, {}, window.get());
    window->setCentralWidget(panel);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window->grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);

    state.PauseTiming();
    // This asks only that some rows were made, not all 200; an empty panel would give a fast but
    // meaningless sample.
    if (panel->madeRows() == 0) {
      state.SkipWithError("no rows were made");
      break;
    }
    delete window->takeCentralWidget();
    ordersSettle();
    container.reset();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "notification panel of 200 opened", samples, 16);
}
BENCHMARK(BM_NotificationsPanelWith200)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::orders_notifications_bench
