// The reports' routes: the reports home, the Z report, the shift and its history, the VAT exports, the
// analytics hub with its dashboards, and velocity.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The reports home, the Z report, the shift and the shift history. The custom sales report has no route of
// its own: the home pushes its own route again with SalesReportExportPage as the extra, and that entry shows
// the export page on top of the home.
void attachReportRoutes(std::vector<Route> &routes);
// The Mushak and NBR exports, the analytics hub and its dashboards (the dashboards' pages are given by name).
void attachExportAndAnalyticsRoutes(std::vector<Route> &routes);
// Velocity and trends.
void attachVelocityReportRoutes(std::vector<Route> &routes);

}  // namespace tavro
