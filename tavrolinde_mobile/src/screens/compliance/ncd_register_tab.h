// The NCD tab of the compliance home: the controlled drugs (classes A, B and C) dispensed in one quarter,
// under a filter bar of branch, quarter and class. The filter lives for the whole run; every change of it
// loads the register again.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// Danger for A, warning for B, info for C.
ColorToken ncdClassTone(NcdClassValue value);

// The sheet's rows: the class when there is one, "Qty", "Date", then customer, prescriber, BMDC and
// pharmacist when not empty.
QList<DetailRow> ncdSheetRows(const NcdRegisterEntry &entry, const QWidget *context);
QCoro::Task<void> openNcdSheet(QWidget *context, NcdRegisterEntry entry);

}  // namespace tavro
