#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet.h"

#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"

namespace tavro {

QCoro::Task<void> showWriteOffSheet(QWidget *screen) {
  co_await showInventoryOperationPanel(screen, [](QWidget *parent, const std::function<void()> &) -> QWidget * {
    auto *form = new ParityStub(QStringLiteral("Write off stock"), QStringLiteral("স্টক রাইট-অফ"), parent);
    form->setObjectName(QStringLiteral("write-off-sheet"));
    form->setMinimumHeight(240);
    return form;
  });
}

}  // namespace tavro
