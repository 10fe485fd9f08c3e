// The Antibiotic and Rx tabs of the compliance home: the dispenses the server recorded (first page, at most
// 100), each row opening its detail sheet. Only the tab's value is shown here; the home owns the providers.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class DispenseRegisterTab;
class Pill;

enum class DispenseRegisterKind { antibiotic, rx };

// "With Rx" / "No Rx", the prescription pill's text.
QString rxPillText(bool hasRx, bool bengali);
// The pill itself: success with a prescription, warning without.
Pill *rxPill(bool hasRx, QWidget *parent);

// The sheet's rows: "Rx", "Qty", "Date" always; then customer, prescriber, BMDC, pharmacist and override
// when not empty, in that order.
QList<DetailRow> dispenseSheetRows(const RxRegisterEntry &entry, const QWidget *context);
QCoro::Task<void> openAntibioticSheet(QWidget *context, AntibioticRegisterEntry entry);
QCoro::Task<void> openRxSheet(QWidget *context, RxRegisterEntry entry);

using AntibioticRegisterTab = DispenseRegisterTab;
using RxRegisterTab = DispenseRegisterTab;

}  // namespace tavro
