// The warranty report: the claims of a period (open, closed, turnaround, refunds, the open claims' ages,
// and the claims by status, warrantor and resolution), shareable as a CSV file. Read only apart from the
// shared file.
#pragma once

#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"

#include <QString>

namespace tavro {

// The CSV of a summary, English labels whatever the page's language: the byte-order mark, the header
// "section,key,count,estimate_paisa,refund_paisa", the aging, status, warrantor and resolution lines (zero
// counts included) and the average turnaround; CR LF between lines, none after the last.
QString buildWarrantyReportCsv(const WarrantySummaryReport &report);
// "warranty-report-last-90d.csv" for a range of 90 days.
QString warrantyReportFileName(const ReportRange &range);

}  // namespace tavro
