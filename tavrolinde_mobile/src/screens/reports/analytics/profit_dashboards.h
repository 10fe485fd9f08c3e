// The three profit dashboards: the profit and loss of a period (daily profit), the products ranked by
// profit (profit per item) and the profit grouped by one dimension (manufacturer or make, brand, supplier,
// category, generic, dosage form, cashier or salesperson). Read only; each follows its report of the
// period shown.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/report_controls.h"
#include "tavrolinde_mobile/src/state/analytics_reports.h"

namespace tavro {

class DailyProfitScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  DailyProfitScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void watchRange() override;
  QWidget *dataView(const ProfitReport &report);
};

class ProductProfitScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  ProductProfitScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void watchRange() override;
  QWidget *dataView(const ProductProfitReport &report);
};

// The dimension a route's "dimension" argument names: its key ("manufacturer", …, "dosage_form",
// "cashier") or, for the dosage form, also its name "dosageForm"; none for anything else.
std::optional<ProfitByDimension> profitByDimensionFromKey(const QString &key);

class ProfitByDimensionScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  ProfitByDimensionScreen(ProviderContainer &container, Router *router, ProfitByDimension dimension, QWidget *parent = nullptr);

  // The English and Bengali titles; the motor dealer's words for the manufacturer and cashier groupings.
  static std::pair<QString, QString> titleFor(ProfitByDimension dimension, bool motors);

 private:
  void watchRange() override;
  QWidget *dataView(const ProfitByReport &report);

  ProfitByDimension dimension_;
};

}  // namespace tavro
