// The stock takes of the workspace ("/home/inventory/stock-takes") in three tabs by status, newest first,
// read from the device's database; the way into counting one and into starting a new one.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_list_screen_p.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;

class StockTakesScreen final : public StockOpListScreen {
 public:
  StockTakesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  StockTakeStatus selectedStatus() const;
  QCoro::Task<void> refresh() override;
};

}  // namespace tavro
