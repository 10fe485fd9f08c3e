// The sell screen. Before the sell layout it passes its gates in order: the local store is open, the device
// clock is within five minutes of the server's, and a device without a catalog has finished its first
// catalog sync. It starts the realtime stock channel while shown, restores the crash-recovery cart draft
// once per workspace, writes the draft when the application is hidden, and removes a legacy demo catalog
// once.
//
// The sell layout is a frame of slots: app bar, banners, the product pane (search box over the product
// list), the cart pane (held carts, cart list, totals and footer while the cart has lines) and the pay bar.
// Slots whose views belong to other parts of the counter are filled through `slotFactories()`; an empty
// factory leaves its slot out.
#pragma once

#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QTabWidget;

namespace tavro {

class ProviderContainer;
class RealtimePosController;
class Router;

// The first-sync gate: what the pull is doing, and "Retry" after a failure.
class CatalogSyncGate final : public QWidget {
 public:
  CatalogSyncGate(ProviderContainer &container, const TenantCatalogSyncStatus &status, QWidget *parent = nullptr);
};

class PosScreen final : public QWidget {
 public:
  static constexpr int kTwoPaneFrom = 720;

  enum class Slot { appBar, banners, heldCarts, cartTotals, cartFooter, payBar, count };
  using SlotFactory = std::function<QWidget *(ProviderContainer &container, QWidget *parent)>;
  static SlotFactory &slotFactory(Slot slot);
  // The function-key scope: given the sell layout's body (banners and panes, not the app bar or pay bar)
  // once it is built.
  using BodyScope = std::function<void(ProviderContainer &container, QWidget *body)>;
  static BodyScope &bodyScope();

  // `router` (may be null) opens the screens pushed from the sell screen.
  PosScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~PosScreen() override;

  // What the screen shows now: "loading", "error", "clock", "catalog" or "sell".
  QString gate() const { return gate_; }
  // The application's state changed (hidden, paused, resumed).
  void onApplicationStateChanged(Qt::ApplicationState state);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void scheduleEvaluate();
  void evaluate();
  bool shouldGateOnCatalogSync(const std::shared_ptr<class AppDatabase> &database,
                               const TenantCatalogSyncStatus &status, const std::optional<QString> &slug);
  void maybeSeed(const std::shared_ptr<class AppDatabase> &database);
  void maybeHydrateDraft(const std::shared_ptr<class AppDatabase> &database);
  void persistInFlightDraft();
  void show(const QString &gate, QWidget *view);
  QWidget *buildSellLayout();
  void applyLayoutChoice();
  void labelTabs();
  void openRoute(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QStackedLayout *stack_;
  QPointer<QWidget> current_;
  QString gate_;
  QString shownKey_;
  bool evaluateQueued_ = false;
  // Once per screen.
  bool seeded_ = false;
  std::shared_ptr<RealtimePosController> realtime_;
  // Per workspace.
  bool draftHydrated_ = false;
  QString hydratedWorkspace_;
  bool hasProducts_ = false;
  QString lastCatalogWorkspace_;
  bool syncKicked_ = false;
  // The sell layout's two arrangements; they go with the layout when a gate takes its place.
  QPointer<QWidget> leftPane_;
  QPointer<QWidget> rightPane_;
  QPointer<QWidget> panes_;
  QPointer<QTabWidget> tabs_;
  bool twoPanes_ = true;
};

}  // namespace tavro
