// Which workspace this device is about to join: its name and slug (or the slug typed on the pairing
// screen), an initial tile, and badges for the secure workspace and the signed-in role.
#pragma once

#include <QString>

namespace tavro {

// "Owner", "Admin", ...; another role as it is.
QString pairingRoleLabel(const QString &role, bool bengali);

}  // namespace tavro
