// Correcting the on-hand quantity of one batch, and optionally its recorded purchase cost, with a written
// reason under the signed-in manager's PIN. One panel of three views: pick a batch, fill the form, see the
// server's answer. Online only: the change is made on the server, which also sets the local batch row.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/batches_list.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// The recorded cost as the form opens with it: the shortest decimal taka with at least one digit after the
// point (1,250 paisa "12.5", 1,000 "10.0", 1,205 "12.05"); empty below 1 paisa.
QString recordedCostText(qint64 costMinor);

// "New quantity 17 (+5)": a gain carries "+", no change and a loss the plain number; Bengali digits in Bengali.
QString adjustResultLine(const AdjustBatchResult &result, bool bn);

// Opens the sheet through the operation panel; completes when the panel closes.
QCoro::Task<void> showStockAdjustSheet(QWidget *screen, ProviderContainer &container);

}  // namespace tavro
