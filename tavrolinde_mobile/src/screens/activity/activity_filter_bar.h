// The filters above the activity log: a severity, a user id, an action kind from fixed chips, and a from and
// a to day. Every change writes a new filter; the log reloads by itself when the filter changes by value,
// so the bar never loads anything. The kind and the start go to the server; severity, user and the end are
// applied to the received entries on the device.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavro {

class DateFilterField;
class FilterChip;
class ProviderContainer;

// "Sales", "Stock take", ...; another key in words ("price_list" → "Price list").
QString chipLabelForActionType(const QString &actionType, bool bengali);
// The action kinds offered as chips, in order.
const QStringList &activityActionTypes();
// Whether anything is filtered (and "Clear filters" shows).
bool isActivityFiltered(const ActivityLogFilter &filter);
// The last second of the UTC day that starts at `dayStart`: a "To" day keeps that whole day's entries.
qint64 activityDayEnd(qint64 dayStart);

class ActivityFilterBar final : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityFilterBar(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void write(const ActivityLogFilter &next);
  void show(const ActivityLogFilter &filter);

  ProviderContainer &container_;
  bool bengali_ = false;
  QComboBox *severity_ = nullptr;
  QLineEdit *user_ = nullptr;
  QList<FilterChip *> chips_;  // "All" first
  DateFilterField *from_ = nullptr;
  DateFilterField *to_ = nullptr;
  QPushButton *clear_ = nullptr;
};

}  // namespace tavro
