// The widget classes of summary_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/summary_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Declares the summary tab, whose base class starts loads and calls back through run(), forget()
// and redraw(), while the tab keeps the last answers and builds its view from them.
class QVBoxLayout;

namespace tavro {

class VehicleSummaryTab final : public VehicleWindowedReportTab {
  Q_OBJECT

 public:
  VehicleSummaryTab(ProviderContainer &container, std::function<void(int)> jumpTo, QWidget *parent = nullptr);

  const std::optional<VehicleReportSummaryDto> &summary() const { return summary_; }
  const std::optional<VehicleDepositsHeldReportDto> &deposits() const { return deposits_; }

 protected:
  // Builds the view again from the stored answers without a request.
  void redraw() override { show(); }

 private:
  QCoro::Task<void> run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to) override;
  void forget() override;
  void show();
  void addFigures(QWidget *inner, QVBoxLayout *column);
  void addLotMix(QWidget *inner, QVBoxLayout *column);
  void addSalesmen(QWidget *inner, QVBoxLayout *column);

  // Called with the index of the tab to open; may be empty.
  std::function<void(int)> jumpTo_;
  std::optional<VehicleReportSummaryDto> summary_;
  // Empty before the first answer and after a failed deposits request, which does not touch
  // error_.
  std::optional<VehicleDepositsHeldReportDto> deposits_;
  // Holds a failure of the summary request only.
  std::optional<VehicleApiError> error_;
};

}  // namespace tavro
