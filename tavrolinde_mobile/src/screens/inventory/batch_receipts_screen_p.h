// The widgets behind batch_receipts_screen.h (BatchReceiptsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen.h"
#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_list_screen_p.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;

class BatchReceiptsScreen final : public StockOpListScreen {
 public:
  BatchReceiptsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  BatchReceiptStatus selectedStatus() const;
  QCoro::Task<void> refresh() override;
};

}  // namespace tavro
