// The widget classes of z_report_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/z_report_card.h"
#include "tavrolinde_mobile/src/net/z_report_types.h"
#include "tavrolinde_mobile/src/state/z_report.h"

#include <QWidget>
#include <optional>

namespace tavro {

class ZReportCard final : public QWidget {
  Q_OBJECT

 public:
  ZReportCard(const ZReportSummary &report, const std::optional<ZReportCashAdjustment> &adjustment,
              const std::optional<QString> &businessName, const std::optional<QString> &cashierName, bool hideDrugRegisters,
              QWidget *parent = nullptr);
};

}  // namespace tavro
