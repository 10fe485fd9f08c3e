// The filters above the activity log: a severity, a staff member picked by name, an action kind from fixed
// chips, and a from and a to day. Every change writes a new filter; the log reloads by itself when the filter
// changes by value, so the bar never loads anything. The kind and the start go to the server; severity, the
// person and the end are applied to the received entries on the device.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"

#include <QString>

namespace tavro {

// "Sales", "Stock take", ...; another key in words ("price_list" → "Price list").
QString chipLabelForActionType(const QString &actionType, bool bengali);
// The action kinds offered as chips, in order.
const QStringList &activityActionTypes();
// Whether anything is filtered (and "Clear filters" shows).
bool isActivityFiltered(const ActivityLogFilter &filter);
// The last second of the UTC day that starts at `dayStart`: a "To" day keeps that whole day's entries.
qint64 activityDayEnd(qint64 dayStart);

}  // namespace tavro
