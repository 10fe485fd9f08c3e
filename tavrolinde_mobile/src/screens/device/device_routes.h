// The devices' routes: the devices of the shop, and the pairing page a new device opens outside the shell.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The pairing page of a device not yet paired.
QWidget *devicePairingPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

// The devices of the shop.
void attachDeviceRoutes(std::vector<Route> &routes);

}  // namespace tavro
