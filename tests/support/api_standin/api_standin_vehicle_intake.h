// The paths of taking vehicles into stock (catalogue search and candidates, the seller's phone code, the
// purchase intake, the bulk import), routed by the vehicles stand-in through the few of its own services
// they need.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>

namespace tavro::test {

struct VehicleIntakeStandin {
  using Json = nlohmann::ordered_json;
  // Answers a signed-in caller of the workspace `slug`.
  using Handler = std::function<LoopbackHttpResponse(const QString &slug, const LoopbackHttpRequest &request)>;

  std::function<void(const QString &method, const QString &path, Handler handler)> routeSignedIn;
  // The stored state of a workspace.
  std::function<Json &(const QString &slug)> workspace;
  std::function<void()> save;
};

void routeVehicleIntake(const VehicleIntakeStandin &standin);

}  // namespace tavro::test
