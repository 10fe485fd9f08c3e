// The first tab of the dealer's report page: for a rolling window of 7, 30 or 90 days the units sold, the
// gross margin, the units available now and the deposits held (the last two open their own tabs), the lot's
// status mix, and sales by salesman, shared as "vehicle-sales-by-salesman.csv".
//
// Every load takes a generation and only the latest one's answers are shown, so picking 7 and then 90
// quickly can never leave the 7-day figures under the 90 chip.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_report_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// "Not visible to your role" without a margin; "<n> without cost"; "No sales"; else "<money> per unit".
QString vehicleMarginHint(const VehicleReportSummaryDto &summary, bool bn);
// "<money> / unit" for a row with a margin and units sold; none otherwise.
std::optional<QString> vehicleMarginPerUnit(const VehicleSalesmanRollupDto &row, bool bn);

// cashier_user_id, cashier_name (as received), units_sold, margin_paisa; a line per rollup in order.
QString buildVehicleSalesmanCsv(const QList<VehicleSalesmanRollupDto> &rows);

}  // namespace tavro
