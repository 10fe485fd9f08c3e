// The end-of-day page ("/home/reports/z-report"): choose the window (current shift, today, a picked date),
// have the server generate the Z report of that business day, read it as the card, enter the counted cash
// with a note, and copy the report as text, print it on the receipt printer or export it as CSV. The report
// state is the long-lived Z report controller's, so it survives leaving the page.
#pragma once

#include "tavrolinde_mobile/src/state/z_report.h"

#include <optional>

namespace tavro {

// The plain-text copy: English whatever the interface language, lines joined by LF, no final line end.
QString buildZReportCopyText(const ZReportSummary &report, const std::optional<ZReportCashAdjustment> &adjustment);

// Whether the drug-register parts are hidden: by the report's own business type when it has one, else by
// the workspace's vertical.
bool zReportHidesDrugRegisters(const ZReportSummary &report, bool nonPharmacy);

}  // namespace tavro
