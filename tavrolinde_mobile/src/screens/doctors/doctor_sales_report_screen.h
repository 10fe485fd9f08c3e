// Sales by prescribing doctor ("/home/doctors/report"): for a range of business days (From and To, both
// optional) and the current branch, the server's sale count and revenue per doctor, in the server's order.
#pragma once

#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;

class ProviderContainer;
class ProviderWatch;
class Router;

// 00:00 at UTC+6 of the date's calendar day, in Unix seconds; the time of day and zone of a picked date-time
// play no part (its own calendar date is taken). None for none.
std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDate> &date);
std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDateTime> &picked);

class DoctorSalesReportScreen final : public QWidget {
  Q_OBJECT

 public:
  DoctorSalesReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The query the report shows; none before the first run.
  const std::optional<DoctorReportQuery> &query() const { return query_; }
  const QString &warning() const { return warning_; }
  void run();

 private:
  QCoro::Task<void> pick(bool from);
  void showDates();
  void retranslate();
  void showReport(const AsyncValue<QList<DoctorSalesRow>> &value);
  void showBody(QWidget *body);

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QDate> from_;
  std::optional<QDate> to_;
  std::optional<DoctorReportQuery> query_;
  QString warning_;
  BusinessPageHeader *header_ = nullptr;
  QLabel *fromLabel_ = nullptr;
  QLabel *toLabel_ = nullptr;
  QPushButton *runButton_ = nullptr;
  QPushButton *fromButton_ = nullptr;
  QPushButton *toButton_ = nullptr;
  QWidget *warningBox_ = nullptr;
  QLabel *warningText_ = nullptr;
  QScrollArea *area_ = nullptr;
  QVBoxLayout *reportSlot_ = nullptr;
  QWidget *body_ = nullptr;
  ProviderWatch *reportWatch_ = nullptr;
};

}  // namespace tavro
