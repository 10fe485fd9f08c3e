// The widget classes of lead_conversion_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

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
