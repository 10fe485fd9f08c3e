// Writing off a quantity of one batch for a stated reason. Until the form itself exists here, the
// operation panel shows the page-not-available note under its title.
#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// Opens the form through the operation panel; completes when the panel closes.
QCoro::Task<void> showWriteOffSheet(QWidget *screen);

}  // namespace tavro
