// Switching a gadget shop's phones and laptops to unit-by-unit tracking, and entering IMEI or serial
// numbers across the variants of one group. Until the sheets themselves exist here, each modal sheet shows
// the page-not-available note under its title.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// Completes when the sheet closes.
QCoro::Task<void> showBulkSerializeSheet(QWidget *screen);
// `displayName` titles the sheet; completes when it closes.
QCoro::Task<void> showBulkVariantSerializeSheet(QWidget *context, QString displayName, QString variantGroupId);

}  // namespace tavro
