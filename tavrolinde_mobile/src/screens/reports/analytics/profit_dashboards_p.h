// The widget classes of profit_dashboards.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"

#include <utility>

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
