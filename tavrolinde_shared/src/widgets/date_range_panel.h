// The kit's period picker, the companion of the one-day calendar panel (filter_controls.h).
#pragma once

#include <QDate>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The first and the last day of a picked period, both included.
struct DateRangePick {
  QDate first;
  QDate last;
  bool operator==(const DateRangePick &) const = default;
};

// The kit's period panel (through showAppModalSheet): two month calendars side by side, the first day and
// the last day, each limited to [first, last]; moving one past the other moves the other along, so the
// answer never ends before it starts. Cancel gives none.
QCoro::Task<std::optional<DateRangePick>> showDateRangePickerPanel(QWidget *context, DateRangePick initial, QDate first,
                                                                   QDate last);

}  // namespace tavro
