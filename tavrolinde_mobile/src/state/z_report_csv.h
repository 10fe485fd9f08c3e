// The Z report as a CSV document for spreadsheets and accountants: a heading of name and value pairs, then
// one section per block, each row's first cell naming its section; amounts in integer paisa.
#pragma once

#include "tavrolinde_mobile/src/net/z_report_types.h"
#include "tavrolinde_mobile/src/state/z_report.h"

#include <QString>

#include <optional>

namespace tavro {

// The document text: byte-order mark, rows separated by CR LF, cells by the shared CSV cell rule.
QString buildZReportCsv(const ZReportSummary &report, const std::optional<ZReportCashAdjustment> &adjustment,
                        const std::optional<QString> &businessName, const std::optional<QString> &cashierName,
                        bool hideDrugRegisters);

// "z-report-" + date (+ "-" + branch id when not blank) + ".csv". The share bridge makes it one path
// segment before it reaches any folder.
QString zReportCsvFilename(const ZReportSummary &report);

// The cashier's shown name: the name when given, else the user id, "system" reading "Online orders".
QString zReportCashierName(const ZReportCashierRow &row, bool bn);

}  // namespace tavro
