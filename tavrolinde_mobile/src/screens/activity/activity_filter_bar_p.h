// The widget classes of activity_filter_bar.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/activity/activity_filter_bar.h"
#include "tavrolinde_mobile/src/state/activity_log.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QPushButton;

namespace tavro {

class DateFilterField;
class FilterChip;
class ProviderContainer;

class ActivityFilterBar final : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityFilterBar(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void write(const ActivityLogFilter &next);
  void show(const ActivityLogFilter &filter);
  // Offers "Everyone" and the people the log named, by name; the chosen one stays chosen.
  void offerPeople(const QList<ActivityPerson> &people);
  void selectPerson(const std::optional<QString> &userId);

  ProviderContainer &container_;
  bool bengali_ = false;
  QComboBox *severity_ = nullptr;
  QComboBox *user_ = nullptr;  // "Everyone" first, then a person per row
  QList<ActivityPerson> people_;
  QList<FilterChip *> chips_;  // "All" first
  DateFilterField *from_ = nullptr;
  DateFilterField *to_ = nullptr;
  QPushButton *clear_ = nullptr;
};

}  // namespace tavro
