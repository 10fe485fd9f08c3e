// Switching a gadget shop's pooled phones and laptops to unit-by-unit tracking in one step (the server
// converts every such product without stock and names the ones it skipped), and receiving IMEI or serial
// numbers for every serialized variant of one group at once.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Completes when the sheet closes.
QCoro::Task<void> showBulkSerializeSheet(QWidget *screen, ProviderContainer &container);
// `displayName` is shown under the title; completes when the sheet closes.
QCoro::Task<void> showBulkVariantSerializeSheet(QWidget *context, ProviderContainer &container, QString displayName,
                                                QString variantGroupId);

}  // namespace tavro
