// How many of a recent window's leads were won, overall and per salesman, and how many nobody has taken;
// the per-salesman rows are shared as "vehicle-lead-conversion.csv".
//
// Every load takes a generation and only the latest one's answer is shown, so the figures always belong to
// the window whose chip is selected.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The leads of the row without an assignee (the last such row); 0 without one.
qint64 vehicleUnassignedLeads(const VehicleLeadConversionReportDto &report);

// assigned_user_id (empty for nobody's), the English label, leads, won, and the rate's shortest decimal
// text ("40.0", "33.333333333333336").
QString buildVehicleLeadConversionCsv(const QList<VehicleLeadConversionAssigneeDto> &rows);

class VehicleLeadConversionTab final : public VehicleReportTab {
  Q_OBJECT

 public:
  explicit VehicleLeadConversionTab(ProviderContainer &container, QWidget *parent = nullptr);

  int windowDays() const { return windowDays_; }
  bool isLoading() const { return loading_; }
  const std::optional<VehicleLeadConversionReportDto> &report() const { return report_; }

  void selectWindow(int days);
  void refresh() override { load(); }

 protected:
  void redraw() override { show(); }

 private:
  void load();
  QCoro::Task<void> run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to);
  void show();

  int windowDays_ = 30;
  bool loading_ = true;
  int generation_ = 0;
  std::optional<VehicleLeadConversionReportDto> report_;
  std::optional<VehicleApiError> error_;
};

}  // namespace tavro
