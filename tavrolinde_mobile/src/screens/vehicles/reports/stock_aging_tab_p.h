// The widget classes of stock_aging_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab_p.h"

namespace tavro {

// Supplies the stock-ageing rows, header and empty view to a base class that drives the paging
// through these overrides.
class VehicleStockAgingTab final : public PagedReportTab {
  Q_OBJECT

 public:
  VehicleStockAgingTab(ProviderContainer &container, QWidget *parent = nullptr);

  const QList<VehicleStockAgingUnitDto> &units() const { return units_; }
  // Adds the four bucket counts, so 5, 3, 1 and 1 give 10. It does not use units_.size(), because
  // that list fills page by page.
  qint64 total() const { return b0_ + b31_ + b61_ + b90_; }

 protected:
  QCoro::Task<PageAnswer> fetchPage(std::shared_ptr<VehicleReports> client, std::optional<QString> cursor) override;
  // Drops the rows only; the bucket counts stay as they are.
  void clearRows() override { units_.clear(); }
  int rowCount() const override { return int(units_.size()); }
  ReportListRowSetup rowSetup(int index) const override;
  void fillHeader(QWidget *holder, QVBoxLayout *column) override;
  QString headerState() const override;
  QWidget *makeEmpty(QWidget *parent) override;

 private:
  QList<VehicleStockAgingUnitDto> units_;
  qint64 b0_ = 0, b31_ = 0, b61_ = 0, b90_ = 0;
};

}  // namespace tavro
