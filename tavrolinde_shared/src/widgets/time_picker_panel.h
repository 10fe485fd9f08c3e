// The kit's time-of-day panels (through showAppModalSheet): a heading, hours and minutes, Cancel and OK.
// The plain form counts hours 0-23; the locale form writes the time as the context's language writes hour
// and minute (ICU's "jm" skeleton): with a 12-hour clock it counts hours 1-12 beside the day period ("AM",
// "PM"; in Bengali "পূর্বাহ্ণ", "অপরাহ্ণ"), and Bengali shows Bengali digits.
#pragma once

#include <QString>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

QCoro::Task<std::optional<QTime>> showTimePickerPanel(QWidget *context, QString heading, QTime initial);

// How a locale writes hour and minute: whether its clock runs 1-12 with a day period, and the names of the
// two periods. `icuLocale` is "bn" for Bengali and "en_US" otherwise.
struct LocaleClockForm {
  bool twelveHour = false;
  QString am;
  QString pm;
};
LocaleClockForm localeClockForm(const QString &icuLocale);

// The panel in the clock of the context's language (Bengali: "bn", else "en_US"); the answer is the time
// of day picked (14:05 for "2:05 PM").
QCoro::Task<std::optional<QTime>> showLocaleTimePickerPanel(QWidget *context, QString heading, QTime initial);

}  // namespace tavro
