// The widgets behind inventory_screen.h (InventoryScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/inventory_screen.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace tavro {

class BatchesTab;
class BusinessPageHeader;
class InventoryProductsTab;
class ManufacturersTab;
class NetworkStockView;
class ProviderContainer;
class Router;
class StatusPill;
class Timer;

class InventoryScreen final : public QWidget {
 public:
  static constexpr int kSearchDebounceMs = 350;
  static constexpr int kLoadMoreWithin = 200;
  static constexpr int kFocusSearchFromWidth = 600;

  InventoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~InventoryScreen() override;

  const QList<InventoryTab> &tabs() const { return tabs_; }
  QTabWidget *tabWidget() const { return tabWidget_; }
  InventoryProductsTab *productsTab() const { return productsTab_; }
  // Null where the vertical has no such tab.
  BatchesTab *batchesTab() const { return batchesTab_; }
  ManufacturersTab *manufacturersTab() const { return manufacturersTab_; }
  NetworkStockView *networkView() const { return networkView_; }
  // The trimmed field text in lower case, as the local tabs filter by it.
  const QString &searchText() const { return lowerSearch_; }

  // Sets the quick filter and the query's three server switches from it, page 1.
  void applyFilter(InventoryFilter filter);
  // Reloads page one, the network stock and the catalogue (forced); never reports an error.
  QCoro::Task<void> refresh();

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void onSearchChanged(const QString &text);
  void onSearchSettled();
  void onProductsScroll();
  void seedBranch();
  void rebuild();
  // The page's own texts in the language in force (the first time and after a switch).
  void retranslate();
  QWidget *errorState();
  QWidget *tabPage(InventoryTab tab);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QList<InventoryTab> tabs_;
  QString lowerSearch_;
  std::unique_ptr<Timer> searchTimer_;
  bool shownOnce_ = false;

  BusinessPageHeader *header_ = nullptr;
  QLineEdit *search_ = nullptr;
  QAction *clear_ = nullptr;
  StatusPill *pill_ = nullptr;
  QStackedWidget *body_ = nullptr;
  QWidget *shimmer_ = nullptr;
  QWidget *error_ = nullptr;
  QTabWidget *tabWidget_ = nullptr;
  InventoryProductsTab *productsTab_ = nullptr;
  BatchesTab *batchesTab_ = nullptr;
  ManufacturersTab *manufacturersTab_ = nullptr;
  NetworkStockView *networkView_ = nullptr;
  QPushButton *addButton_ = nullptr;
};

}  // namespace tavro
