// Writing off a quantity of one batch for a stated reason (spoiled, damaged, expired, stolen, lost, other),
// with an optional note, under the signed-in manager's PIN; the result tells the value written off. The
// twin of the stock adjust sheet: pick a batch, fill the form, see the answer. Online only.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/write_off_actions.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// "Value: Tk 1,500", "Value: Tk 1,500.50": decimals only when the amount has paisa.
QString writeOffResultLine(const WriteOffResult &result, bool bn);

// Opens the sheet through the operation panel; completes when the panel closes.
QCoro::Task<void> showWriteOffSheet(QWidget *screen, ProviderContainer &container);

}  // namespace tavro
