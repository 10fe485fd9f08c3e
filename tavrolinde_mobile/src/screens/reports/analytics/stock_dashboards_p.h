// The widget classes of stock_dashboards.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/state/analytics_reports.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"

namespace tavro {

class StockValuationScreen final : public ReportPage {
  Q_OBJECT

 public:
  StockValuationScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void watchReport();
  QWidget *dataView(const StockValuationReport &report);

  bool pharmacy_ = true;
};

// A dashboard of a window of days, chosen by chips; it opens at 90.
class WindowReportPage : public ReportPage {
  Q_OBJECT

 public:
  using ReportPage::ReportPage;
  int days() const { return window_.days; }
  void select(int days);

 protected:
  virtual void watchWindow() = 0;
  ReportDayWindow window_{90};
};

class DeadStockScreen final : public WindowReportPage {
  Q_OBJECT

 public:
  DeadStockScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  // "Never sold", "12d ago" (Bengali "১২ দিন আগে"), then " · " and the batch number when there is one.
  static QString rowSubtitle(const DeadStockRow &row, bool bn);

 private:
  void watchWindow() override;
  QWidget *dataView(const DeadStockReport &report);
};

class ExpiryReportScreen final : public WindowReportPage {
  Q_OBJECT

 public:
  ExpiryReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  // The expiry's Dhaka date ("Jul 1, 2026"), then " · " and the batch number when there is one.
  static QString rowSubtitle(const ExpiryRow &row, bool bn);

 private:
  void watchWindow() override;
  QWidget *dataView(const ExpiryReport &report);
};

class WastageReportScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  WastageReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  static QString reasonLabel(const QString &code, bool bn);
  // "12 units" (Bengali digits in Bengali) for a whole number, "2.5 units" (ASCII) otherwise.
  static QString unitsText(double units, bool bn);

 private:
  void watchRange() override;
  QWidget *dataView(const WastageReport &report);

  bool pharmacy_ = true;
};

}  // namespace tavro
