/*
 * Turns instants into Dhaka wall-clock time and awaits two panels in turn, date then time, joining
 * both answers into one moment.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_moment_picker.h"

#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/time_picker_panel.h"

#include <QPointer>

namespace tavro {

QDateTime vehicleDhakaWallClock(const QDateTime &utc) {
  // 20:30 UTC on 1 March becomes 02:30 on 2 March, so the date can move too.
  const QDateTime shifted = utc.toUTC().addSecs(6 * 3600);
  // Rebuilt from date and time alone to shed the UTC mark.
  return QDateTime(shifted.date(), shifted.time());
}

QCoro::Task<std::optional<QDateTime>> pickVehicleMoment(QWidget *context, QDateTime now, QDateTime earliest, QDateTime latest,
                                                        QString heading) {
  const QPointer<QWidget> self(context);
  const QDateTime today = vehicleDhakaWallClock(now);
  const std::optional<QDate> date =
      co_await showDatePickerPanel(context, today.date(), vehicleDhakaWallClock(earliest).date(), vehicleDhakaWallClock(latest).date());
  // The context may be destroyed while a panel is open, so it is checked before the next use.
  if (!self || !date) co_return std::nullopt;
  const std::optional<QTime> time = co_await showLocaleTimePickerPanel(context, heading, QTime(today.time().hour(), today.time().minute()));
  if (!self || !time) co_return std::nullopt;
  co_return QDateTime(*date, QTime(time->hour(), time->minute()));
}

}  // namespace tavro
