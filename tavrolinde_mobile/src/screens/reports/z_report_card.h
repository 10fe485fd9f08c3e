// One generated Z report as a read-only card: the header and sale clock, then the blocks of totals, sales
// channels, vehicle money, payments, cashiers, the cash drawer against the counted cash, the day's shift
// reconciliation, top products and drug-register counts.
#pragma once

#include "tavrolinde_mobile/src/net/z_report_types.h"
#include "tavrolinde_mobile/src/state/z_report.h"

#include <optional>

namespace tavro {

// 0 gives "0"; otherwise "+" or an ASCII "-" and the amount ("+Tk 125.50", "-Tk 50").
QString zReportFormatVariance(qint64 varianceMinor, bool bn);

// "HH:mm" of the instant plus six hours; "—" for none.
QString zReportDhakaClock(const std::optional<qint64> &epochSeconds);

}  // namespace tavro
