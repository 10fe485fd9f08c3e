/*
 * Converts a device's binding status to its printable name and a stored text back to a status, and
 * keeps one status per workspace slug in a notifier that publishes a new map for each change.
 */
#include "tavrolinde_mobile/src/state/device_binding_status.h"

namespace tavro {

QString toString(DeviceBindingStatus status) {
  switch (status) {
    case DeviceBindingStatus::none: return QStringLiteral("DeviceBindingStatus.none");
    case DeviceBindingStatus::active: return QStringLiteral("DeviceBindingStatus.active");
    case DeviceBindingStatus::stale: return QStringLiteral("DeviceBindingStatus.stale");
    case DeviceBindingStatus::repairPending: return QStringLiteral("DeviceBindingStatus.repairPending");
    case DeviceBindingStatus::revoked: return QStringLiteral("DeviceBindingStatus.revoked");
  }
  return {};
}

DeviceBindingStatus deviceBindingStatusFromStored(const std::optional<QString> &text) {
  if (!text) return DeviceBindingStatus::none;
  if (*text == QLatin1String("revoked")) return DeviceBindingStatus::revoked;
  if (*text == QLatin1String("repair_pending")) return DeviceBindingStatus::repairPending;
  if (*text == QLatin1String("stale")) return DeviceBindingStatus::stale;
  // The match is exact and minds the case, so "Stale" ends here, and so does "active", which has
  // no stored text of its own.
  return DeviceBindingStatus::none;
}

void DeviceBindingStatusNotifier::set(const QString &slug, DeviceBindingStatus status) {
  // The change is made on a copy and published whole, so the other slugs keep their status and a
  // second set for the same slug replaces the first.
  QMap<QString, DeviceBindingStatus> next = state();
  next.insert(slug, status);
  setState(std::move(next));
}

const StateNotifierProvider<DeviceBindingStatusNotifier> deviceBindingStatusesProvider{
    QStringLiteral("deviceBindingStatusesProvider"),
    [](Ref &) { return std::make_shared<DeviceBindingStatusNotifier>(); }};

}  // namespace tavro
