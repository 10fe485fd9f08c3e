// The two loss-prevention dashboards: cashier (or sales team) performance with the branches' stock
// shrinkage, and the theft signals the server's rules found, counted by severity. Read only.
#pragma once

#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/state/analytics_reports.h"

namespace tavro {

class CashierPerformanceScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  CashierPerformanceScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The fraction as a percentage with one decimal, Bengali digits on a Bengali page: 0.125 → "১২.৫%".
  static QString pct(double fraction, bool bn);

 private:
  void watchRange() override;
  QWidget *dataView(const CashierPerformanceReport &report);

  bool motors_ = false;
};

class TheftSignalsScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  TheftSignalsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The rule's label; an unknown rule code as sent.
  static QString ruleLabel(const QString &rule, bool bn);
  // The tile's second line: actor, detail amount, seconds after sale or else the value; empty when none.
  static QString signalDetail(const TheftSignal &signal, bool bn);

 private:
  void watchRange() override;
  QWidget *dataView(const TheftSignalsReport &report);
};

}  // namespace tavro
