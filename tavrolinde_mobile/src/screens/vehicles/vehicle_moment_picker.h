// A moment picked as the motors screens pick one: a date in the calendar panel, then a time of day in the
// locale's clock, both Asia/Dhaka wall-clock time.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Dhaka wall-clock time of an instant (fixed UTC+6, as day keys are).
QDateTime vehicleDhakaWallClock(const QDateTime &utc);

// The date panel opens at today's Dhaka date and allows `earliest` to `latest` (instants, taken as Dhaka
// dates); the time panel opens at the present time of day. The chosen date at the chosen hour and minute,
// as a wall-clock time without zone; none when either panel is cancelled or `context` went meanwhile.
QCoro::Task<std::optional<QDateTime>> pickVehicleMoment(QWidget *context, QDateTime now, QDateTime earliest, QDateTime latest,
                                                        QString heading);

}  // namespace tavro
