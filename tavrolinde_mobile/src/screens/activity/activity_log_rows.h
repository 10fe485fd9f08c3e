// The pieces of the activity list: entries grouped under day headers ("Today", "Yesterday", a date), each
// entry a card told by the audit narrative with its severity badge and time.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavro {

// A day header (its label) or the entry at `entry` of the list.
struct ActivityListItem {
  std::optional<QString> header;
  qsizetype entry = -1;

  bool operator==(const ActivityListItem &) const = default;
};

// The entries in their order, a header first whenever the local day of an entry differs from the last
// header's (so a day that returns later gets a header again). `today` is the device's local date.
QList<ActivityListItem> groupActivityByDay(const QList<AuditLogEntry> &entries, QDate today, const QLocale &locale, bool bengali);

// The interface locale's formats: Bengali ("bn_BD") or English.
QLocale activityLocale(bool bengali);

QWidget *activityDayHeader(const QString &label, QWidget *parent);

}  // namespace tavro
