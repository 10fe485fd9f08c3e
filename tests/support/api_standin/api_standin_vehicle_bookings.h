// The motors dealer's bookings and sales in the stand-in: what the stand-in's routes and its push call for
// them, over one workspace's part of the stand-in's state.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <string>

namespace tavro::test {

// The demo showroom's bookings (pending, completed, walked) and its sale counter.
void seedVehicleBookings(nlohmann::ordered_json &workspace);
// A pushed "vehicle_booking.create" or ".release" row applied to the workspace's bookings and units.
void applyVehicleBookingChange(nlohmann::ordered_json &workspace, const std::string &kind, const nlohmann::ordered_json &payload);
// GET "/api/vehicles/bookings": "outcome" filter, newest first, 30 a page, an offset as the cursor.
LoopbackHttpResponse vehicleBookingsPage(nlohmann::ordered_json &workspace, const LoopbackHttpRequest &request);
// POST "/api/vehicles/units/<id>/sell" for the signed-in caller's workspace (none signed in: 401); none for
// other paths. The sale is kept with its time, price, the unit's cost and the selling user (`cashier`, the
// caller's user record), and what it leaves due on account is booked on the customer it names.
std::optional<LoopbackHttpResponse> answerVehicleSalePath(nlohmann::ordered_json &workspaces, const LoopbackHttpRequest &request,
                                                          const std::optional<QString> &callerSlug,
                                                          const nlohmann::ordered_json &cashier = nullptr);

}  // namespace tavro::test
