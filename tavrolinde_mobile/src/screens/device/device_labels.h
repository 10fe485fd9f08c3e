// The devices screen's words for device kinds, statuses and refusals.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QStringList>

namespace tavro {

// The kind's label; an unknown kind is shown as it is.
QString managedDeviceKindLabel(const QString &kind, bool bengali);
QString managedDeviceKindIcon(const QString &kind);
// The kinds a token can be minted for, in the order offered.
const QStringList &mintableDeviceKinds();

struct DeviceStatusLook {
  QString label;
  ColorToken foreground;
  ColorToken background;
};
DeviceStatusLook deviceStatusLook(const QString &status, bool bengali);

// The wording of a refused rename or revoke.
QString deviceActionErrorMessage(const DevicesError &error, bool bengali);

}  // namespace tavro
