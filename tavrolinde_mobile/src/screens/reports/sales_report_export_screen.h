// The custom sales report: the user picks a span of days, a branch or all, the format, a grouping, the
// columns of a detailed report and an optional watermark; Generate asks the server for the report through
// the export controller, which saves the files; the page then shows the summary with buttons that tell
// where the files lie and share them. Opened on top of the reports home (it has no route of its own).
//
// The branch that Generate sends is the one the dropdown shows: a chosen branch that has left the list goes
// as all branches. A shared file is named after the range of the result it holds, not the dates on screen.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QStringList>

namespace tavro {

// The router's extra that makes the reports home's route show this page, pushed on top of the home.
struct SalesReportExportPage {};

// The thirteen column keys in their order, and their labels.
const QStringList &salesExportColumnKeys();
QString salesExportColumnLabel(const QString &key, bool bn);

}  // namespace tavro
