// The widget classes of doctor_sales_report_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/doctors/doctor_sales_report_screen.h"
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

// The constructor takes the container by reference and keeps it that way, so the container must
// outlive the screen. The router is held through a QPointer, which turns null when the router is
// destroyed.
class DoctorSalesReportScreen final : public QWidget {
  Q_OBJECT

 public:
  DoctorSalesReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The query the report shows; none before the first run.
  const std::optional<DoctorReportQuery> &query() const { return query_; }
  // Returned by reference: copy the text if it has to outlast the screen or a later change of the
  // warning.
  const QString &warning() const { return warning_; }
  void run();

 private:
  // The flag is copied into the coroutine's frame, but the screen is not kept alive by it, so code
  // placed after a suspension may touch members only once it is known that the screen still
  // exists.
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
