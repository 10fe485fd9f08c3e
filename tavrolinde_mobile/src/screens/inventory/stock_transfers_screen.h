// The branch transfers stored on this device ("/home/inventory/transfers") in four tabs by status, newest
// first; the way into a transfer's detail and into drafting a new one.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QStackedWidget;
class QTabBar;

namespace tavro {

class ProviderContainer;
class Router;

class StockTransfersScreen final : public QWidget {
 public:
  StockTransfersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  StockTransferStatus selectedStatus() const;
  QTabBar *tabs() const { return tabs_; }
  // Reloads every tab and waits for the selected one; a failure stays for its tab to show.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  ProviderContainer &container_;
  QPointer<Router> router_;
  QTabBar *tabs_ = nullptr;
  QStackedWidget *pages_ = nullptr;
};

}  // namespace tavro
