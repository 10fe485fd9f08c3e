// The open bookings that hold a buyer's deposit: the total held, the booking count, how many holds among the
// loaded rows have run past their date, and the bookings page by page, shared as "vehicle-deposits-held.csv".
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab.h"

#include <QList>

namespace tavro {

// A hold has lapsed when its Dhaka day is before today's; a hold ending today has not.
bool vehicleHoldLapsed(const VehicleDepositHeldRowDto &row, qint64 nowMillis);
// The phone alone without a hold date, else "<phone> · held until <date>" / "<phone> · <date> পর্যন্ত".
QString vehicleHoldSubtitle(const VehicleDepositHeldRowDto &row, bool bn);

// One line per row in list order: booking_id, vehicle_unit_id, buyer_name, buyer_phone, deposit_paisa,
// hold_until (the English Dhaka date) and days_left, both empty without a hold date.
QString buildVehicleDepositsCsv(const QList<VehicleDepositHeldRowDto> &rows, qint64 nowMillis);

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
