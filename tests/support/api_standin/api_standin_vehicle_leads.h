// The motors dealer's leads and test drives in the stand-in: what the stand-in's routes and its push call for
// them, over one workspace's part of the stand-in's state.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tavro::test {

// The demo showroom's leads (every status, one offer under its unit's floor, one backup lead on the booked
// unit) and a few test drives.
void seedVehicleLeads(nlohmann::ordered_json &workspace);
// A pushed "vehicle_lead.create" or ".update", "test_drive.create" or ".update" row applied to the
// workspace's leads and test drives.
void applyVehicleLeadChange(nlohmann::ordered_json &workspace, const std::string &kind, const nlohmann::ordered_json &payload);
// GET "/api/vehicles/leads": "status" and "assigned_user_id" ("unassigned": none) filters, newest first, 30
// a page, an offset as the cursor.
LoopbackHttpResponse vehicleLeadsPage(nlohmann::ordered_json &workspace, const LoopbackHttpRequest &request);
// GET "/api/vehicles/test-drives": "status" filter, soonest first, at most "limit" (100).
LoopbackHttpResponse vehicleTestDrivesPage(nlohmann::ordered_json &workspace, const LoopbackHttpRequest &request);

}  // namespace tavro::test
