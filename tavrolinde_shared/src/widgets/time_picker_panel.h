// The kit's time-of-day panel (through showAppModalSheet): a heading, hours and minutes in 24-hour form,
// Cancel and OK.
#pragma once

#include <QString>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

QCoro::Task<std::optional<QTime>> showTimePickerPanel(QWidget *context, QString heading, QTime initial);

}  // namespace tavro
