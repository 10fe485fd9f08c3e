// Correcting the quantity of one batch with a reason. Until the form itself exists here, the operation
// panel shows the page-not-available note under its title.
#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// Opens the form through the operation panel; completes when the panel closes.
QCoro::Task<void> showStockAdjustSheet(QWidget *screen);

}  // namespace tavro
