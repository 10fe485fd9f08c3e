// The device's use of the live channel. Started by the root view for the whole run (and by the
// point-of-sale screen, which also needs it in a test of its own), it keeps the workspace's channel connected
// whatever page is open and applies what matters to the device's stock and the till:
// - "stock.changed" with a batch figure: written to the local batch and the open cart at once;
// - "stock.changed" without one: the product is queued for a stock re-fetch from the server;
// - "product.changed": a pull of the catalog delta;
// - "payment.cleared" and "payment.failed": published as the latest cleared payment.
// Re-fetches and pulls are collected for a second and spaced (30 and 15 seconds apart), so a burst of
// events costs one request. The shop's promotions are read again when the till opens, on a resume and every
// minute while it stays open, so one the owner makes or ends reaches the lines it covers. Nothing here reports an error: every failure is swallowed and the channel
// reconnects by itself.
//
// The controller follows the active workspace's channel: when it is replaced (a workspace switch), the old
// one's events stop reaching the controller, the work queued for the old workspace is dropped, and the new
// channel is connected when the controller is started and not paused.
#pragma once

#include "tavrolinde_mobile/src/realtime/realtime_client.h"
#include "tavrolinde_mobile/src/realtime/realtime_event.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

struct CatalogRefreshPolicy {
  std::chrono::milliseconds debounce{1000};
  std::chrono::milliseconds minInterval{15000};
  bool operator==(const CatalogRefreshPolicy &) const = default;
};

struct StockRefetchPolicy {
  std::chrono::milliseconds debounce{1000};
  std::chrono::milliseconds minInterval{30000};
  bool operator==(const StockRefetchPolicy &) const = default;
};

// How often an open till reads the shop's promotions again.
struct PromotionsRefreshPolicy {
  std::chrono::milliseconds interval{60000};
  bool operator==(const PromotionsRefreshPolicy &) const = default;
};

extern const Provider<CatalogRefreshPolicy> catalogRefreshPolicyProvider;
extern const Provider<PromotionsRefreshPolicy> promotionsRefreshPolicyProvider;
extern const Provider<StockRefetchPolicy> stockRefetchPolicyProvider;

// Pulls the catalog delta: waits for a pull already running (it may have started before the change), then
// runs one of its own. Errors are swallowed.
using CatalogRefreshAction = std::function<QCoro::Task<void>()>;
// Re-reads the stock of these products (distinct, in first-seen order); nothing without a catalog service.
using StockRefetchAction = std::function<QCoro::Task<void>(QStringList productIds)>;

extern const Provider<CatalogRefreshAction> catalogRefreshProvider;
extern const Provider<StockRefetchAction> stockRefetchProvider;

// The open cart's entry point for live stock: sets the stock figure of the cart's lines on that batch (a
// negative quantity counts as 0): the cart notifier's applyLiveBatchStock.
using LiveBatchStockSink = std::function<void(const QString &batchId, qint64 quantity)>;
extern const Provider<LiveBatchStockSink> posCartLiveBatchStockProvider;

struct ClearedPayment {
  std::optional<QString> provider;
  std::optional<qint64> amountMinor;
  std::optional<QString> saleId;
  std::optional<QString> orderId;

  // Only for "payment.cleared" and "payment.failed".
  static std::optional<ClearedPayment> fromEvent(const RealtimeEvent &event);

  bool operator==(const ClearedPayment &) const = default;
};

// The latest cleared or failed payment; none at first.
extern const StateProvider<std::optional<ClearedPayment>> clearedPaymentProvider;

class RealtimePosController {
 public:
  explicit RealtimePosController(ProviderContainer &container);
  ~RealtimePosController();
  RealtimePosController(const RealtimePosController &) = delete;
  RealtimePosController &operator=(const RealtimePosController &) = delete;

  // Connects the active workspace's channel; without one it stays stopped (a resume tries again).
  void start();
  // Disconnects and drops every queued re-fetch and refresh.
  void stop();
  // Disconnects and cancels both timers; queued work is kept for the resume.
  void onAppPaused();
  // Reconnects (or starts) and re-arms what is queued.
  void onAppResumed();
  void applyEvent(const RealtimeEvent &event);

  bool isStarted() const;
  QStringList pendingProductIds() const;
  bool isCatalogDirty() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// One controller for the life of the container; stopped when disposed.
extern const Provider<std::shared_ptr<RealtimePosController>> realtimePosControllerProvider;

}  // namespace tavro
