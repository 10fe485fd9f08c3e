// The warranty report: the claims of a period (open, closed, turnaround, refunds, the open claims' ages,
// and the claims by status, warrantor and resolution), shareable as a CSV file. Read only apart from the
// shared file.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/report_controls.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"

#include <qcoro/qcorotask.h>

namespace tavro {

// The CSV of a summary, English labels whatever the page's language: the byte-order mark, the header
// "section,key,count,estimate_paisa,refund_paisa", the aging, status, warrantor and resolution lines (zero
// counts included) and the average turnaround; CR LF between lines, none after the last.
QString buildWarrantyReportCsv(const WarrantySummaryReport &report);
// "warranty-report-last-90d.csv" for a range of 90 days.
QString warrantyReportFileName(const ReportRange &range);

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
