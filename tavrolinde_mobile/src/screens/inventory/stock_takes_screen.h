// The stock takes of the workspace ("/home/inventory/stock-takes") in three tabs by status, newest first,
// read from the device's database; the way into counting one and into starting a new one.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QStackedWidget;
class QTabBar;

namespace tavro {

class ProviderContainer;
class Router;

class StockTakesScreen final : public QWidget {
 public:
  StockTakesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  StockTakeStatus selectedStatus() const;
  QTabBar *tabs() const { return tabs_; }
  // Reloads all three tabs and waits for the selected one; a failure stays for its tab to show.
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
