#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"

#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

namespace tavro {

namespace {

QCoro::Task<void> showSerializePlaceholder(QWidget *context, QString titleEn, QString titleBn, QString key) {
  ModalContentBuilder<bool> build = [titleEn, titleBn, key](ModalRoute<bool> &route) -> QWidget * {
    auto *sheet = new ParityStub(titleEn, titleBn, route.context());
    sheet->setObjectName(key);
    sheet->setMinimumHeight(240);
    return sheet;
  };
  co_await showAppModalSheet<bool>(context, std::move(build));
}

}  // namespace

QCoro::Task<void> showBulkSerializeSheet(QWidget *screen) {
  return showSerializePlaceholder(screen, QStringLiteral("Serial / IMEI conversion"), QStringLiteral("সিরিয়াল / IMEI রূপান্তর"),
                                  QStringLiteral("bulk-serialize-sheet"));
}

QCoro::Task<void> showBulkVariantSerializeSheet(QWidget *context, QString displayName, QString variantGroupId) {
  Q_UNUSED(variantGroupId);  // the units are entered against the group's members once the sheet exists
  return showSerializePlaceholder(context, displayName, displayName, QStringLiteral("bulk-variant-serialize-sheet"));
}

}  // namespace tavro
