// The first tab of the dealer's report page: for a rolling window of 7, 30 or 90 days the units sold, the
// gross margin, the units available now and the deposits held (the last two open their own tabs), the lot's
// status mix, and sales by salesman, shared as "vehicle-sales-by-salesman.csv".
//
// Every load takes a generation and only the latest one's answers are shown, so picking 7 and then 90
// quickly can never leave the 7-day figures under the 90 chip.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavro {

// "Not visible to your role" without a margin; "<n> without cost"; "No sales"; else "<money> per unit".
QString vehicleMarginHint(const VehicleReportSummaryDto &summary, bool bn);
// "<money> / unit" for a row with a margin and units sold; none otherwise.
std::optional<QString> vehicleMarginPerUnit(const VehicleSalesmanRollupDto &row, bool bn);

// cashier_user_id, cashier_name (as received), units_sold, margin_paisa; a line per rollup in order.
QString buildVehicleSalesmanCsv(const QList<VehicleSalesmanRollupDto> &rows);

class VehicleSummaryTab final : public VehicleReportTab {
  Q_OBJECT

 public:
  VehicleSummaryTab(ProviderContainer &container, std::function<void(int)> jumpTo, QWidget *parent = nullptr);

  int windowDays() const { return windowDays_; }
  bool isLoading() const { return loading_; }
  const std::optional<VehicleReportSummaryDto> &summary() const { return summary_; }
  const std::optional<VehicleDepositsHeldReportDto> &deposits() const { return deposits_; }

  void selectWindow(int days);
  void refresh() override { load(); }

 protected:
  void redraw() override { show(); }

 private:
  void load();
  QCoro::Task<void> run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to);
  void show();
  void addFigures(QWidget *inner, QVBoxLayout *column);
  void addLotMix(QWidget *inner, QVBoxLayout *column);
  void addSalesmen(QWidget *inner, QVBoxLayout *column);

  std::function<void(int)> jumpTo_;
  int windowDays_ = 30;
  bool loading_ = true;
  int generation_ = 0;
  std::optional<VehicleReportSummaryDto> summary_;
  std::optional<VehicleDepositsHeldReportDto> deposits_;
  std::optional<VehicleApiError> error_;
};

}  // namespace tavro
