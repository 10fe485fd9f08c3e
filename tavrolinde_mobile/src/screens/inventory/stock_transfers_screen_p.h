// The branch transfers of this device ("/home/inventory/transfers") in four tabs by status, newest first,
// with those the server holds for its branch taken in when the list opens and on every refresh (so a
// transfer another branch sent here can be received here); the way into a transfer's detail and into
// drafting a new one.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_list_screen_p.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;

class StockTransfersScreen final : public StockOpListScreen {
 public:
  StockTransfersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  StockTransferStatus selectedStatus() const;
  QCoro::Task<void> refresh() override;

 private:
  static QCoro::Task<void> pullFromServer(ProviderContainer &container);
};

}  // namespace tavro
