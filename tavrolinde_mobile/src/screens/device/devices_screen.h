// The owner's and admin's list of the workspace's registered devices: kind, platform, last contact and
// status of each, with renaming, revoking (with the manager PIN), approving a re-pairing, and minting the
// pairing token a new device needs. Everyone else sees only that they cannot manage devices.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"

#include <QString>

namespace tavro {

// "Desktop POS · Windows · Dec 14, 2026 3:05 PM".
QString deviceMetaLine(const ManagedDevice &device, bool bengali);

}  // namespace tavro
