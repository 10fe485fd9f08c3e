// The widget classes of warranty_report_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"

#include <qcoro/qcorotask.h>

namespace tavro {

class WarrantyReportScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  WarrantyReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  static QString statusLabel(const QString &key, bool bn);
  static QString warrantorLabel(const QString &key, bool bn);
  static QString agingLabel(const QString &key, bool bn);
  // The turnaround as the plain text of the real number: 4 → "4.0", 3.25 → "3.25".
  static QString turnaroundText(double days);

  // Shares the CSV of the summary on screen; a cancel or a failure of the bridge is told in a notice while
  // the page is shown, and the page stays as it was.
  QCoro::Task<void> share(WarrantySummaryReport report);

 private:
  void watchRange() override;
  QWidget *dataView(const WarrantySummaryReport &report);
};

}  // namespace tavro
