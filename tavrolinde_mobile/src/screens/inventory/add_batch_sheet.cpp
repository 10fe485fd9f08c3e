#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet.h"

#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QVBoxLayout>

namespace tavro {

QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, Product product) {
  DraggableContentBuilder<bool> build = [id = product.id](ModalRoute<bool> &route, DraggableSheetController *) -> QWidget * {
    auto *sheet = new QWidget(route.context());
    sheet->setObjectName(QStringLiteral("add-batch-sheet"));
    sheet->setProperty("productId", id);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto *stub = new ParityStub(QStringLiteral("Add batch"), QStringLiteral("ব্যাচ যোগ করুন"), sheet);
    stub->setMinimumHeight(240);
    column->addWidget(stub);
    return sheet;
  };
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = kAddBatchSheetInitialSize;
  options.minChildSize = kAddBatchSheetMinSize;
  options.maxChildSize = kAddBatchSheetMaxSize;
  return showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
