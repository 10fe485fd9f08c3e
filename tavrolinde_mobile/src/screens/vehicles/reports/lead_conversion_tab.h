// How many of a recent window's leads were won, overall and per salesman, and how many nobody has taken;
// the per-salesman rows are shared as "vehicle-lead-conversion.csv".
//
// Every load takes a generation and only the latest one's answer is shown, so the figures always belong to
// the window whose chip is selected.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_report_records.h"

#include <QList>
#include <QString>

namespace tavro {

// The leads of the row without an assignee (the last such row); 0 without one.
qint64 vehicleUnassignedLeads(const VehicleLeadConversionReportDto &report);

// assigned_user_id (empty for nobody's), the English label, leads, won, and the rate's shortest decimal
// text ("40.0", "33.333333333333336").
QString buildVehicleLeadConversionCsv(const QList<VehicleLeadConversionAssigneeDto> &rows);

}  // namespace tavro
