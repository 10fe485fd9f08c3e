// What the server last said of this device's binding to each workspace, as the sync engine publishes it:
// the banner shows it, the pairing screen sets it after a pairing, and the print station stops for a
// revoked device.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QMap>
#include <QString>

#include <optional>

namespace tavro {

enum class DeviceBindingStatus { none, active, stale, repairPending, revoked };
QString toString(DeviceBindingStatus status);

// The stored text of a status ("stale", "repair_pending", "revoked"): the status it names, none for anything
// else or nothing.
DeviceBindingStatus deviceBindingStatusFromStored(const std::optional<QString> &text);

// The status per workspace slug, as last published; empty at first.
class DeviceBindingStatusNotifier : public StateNotifier<QMap<QString, DeviceBindingStatus>> {
 public:
  DeviceBindingStatusNotifier() : StateNotifier({}) {}
  void set(const QString &slug, DeviceBindingStatus status);
};
extern const StateNotifierProvider<DeviceBindingStatusNotifier> deviceBindingStatusesProvider;

}  // namespace tavro
