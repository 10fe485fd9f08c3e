// The widget classes of deposits_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/deposits_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab_p.h"

namespace tavro {

class VehicleDepositsTab final : public PagedReportTab {
  Q_OBJECT

 public:
  VehicleDepositsTab(ProviderContainer &container, QWidget *parent = nullptr);

  const QList<VehicleDepositHeldRowDto> &rows() const { return rows_; }
  // The lapsed holds among the rows loaded so far.
  int lapsedCount() const;

 protected:
  QCoro::Task<PageAnswer> fetchPage(std::shared_ptr<VehicleReports> client, std::optional<QString> cursor) override;
  void clearRows() override { rows_.clear(); }
  int rowCount() const override { return int(rows_.size()); }
  ReportListRowSetup rowSetup(int index) const override;
  void fillHeader(QWidget *holder, QVBoxLayout *column) override;
  QString headerState() const override;
  QWidget *makeEmpty(QWidget *parent) override;

 private:
  QList<VehicleDepositHeldRowDto> rows_;
  qint64 totalPaisa_ = 0;
  qint64 count_ = 0;
};

}  // namespace tavro
