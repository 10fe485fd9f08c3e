/*
 * Builds the two device pages: the pairing page comes from a plain function and is not added to
 * the table here, while the device list is appended to the caller's routes.
 */
#include "tavrolinde_mobile/src/screens/device/device_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"
#include "tavrolinde_mobile/src/screens/device/devices_screen_p.h"

namespace tavro {

QWidget *devicePairingPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return new DevicePairingScreen(container, &router, parent);
}

void attachDeviceRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/devices", "devices-manage"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 // The router is left unnamed because the list does not take one.
                 return new DevicesScreen(container, parent);
               }),
  });
}

}  // namespace tavro
