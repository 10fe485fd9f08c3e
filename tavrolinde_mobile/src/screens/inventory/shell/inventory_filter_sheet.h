// The advanced filter sheet of the inventory list: a private working copy of the filters, edited by chips,
// switches, a segment, a drop-down and three text fields, written to the shared query only by Apply.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Opens the sheet (a dialog from 900 pixels wide) over `context`'s window; completes when it closes.
QCoro::Task<void> openInventoryFilterSheet(QWidget *context, ProviderContainer &container, InventoryQuery query,
                                           QStringList categoryValues, bool notPharmacy);

}  // namespace tavro
