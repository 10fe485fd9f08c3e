// The widget classes of lead_conversion_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class VehicleLeadConversionTab final : public VehicleWindowedReportTab {
  Q_OBJECT

 public:
  explicit VehicleLeadConversionTab(ProviderContainer &container, QWidget *parent = nullptr);

  const std::optional<VehicleLeadConversionReportDto> &report() const { return report_; }

 protected:
  void redraw() override { show(); }

 private:
  QCoro::Task<void> run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to) override;
  void forget() override;
  void show();

  std::optional<VehicleLeadConversionReportDto> report_;
  std::optional<VehicleApiError> error_;
};

}  // namespace tavro
