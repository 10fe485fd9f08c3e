#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"

#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"

namespace tavro {

QCoro::Task<void> showStockAdjustSheet(QWidget *screen) {
  co_await showInventoryOperationPanel(screen, [](QWidget *parent, const std::function<void()> &) -> QWidget * {
    auto *form = new ParityStub(QStringLiteral("Adjust stock"), QStringLiteral("স্টক সংশোধন"), parent);
    form->setObjectName(QStringLiteral("stock-adjust-sheet"));
    form->setMinimumHeight(240);
    return form;
  });
}

}  // namespace tavro
