// The workspace's managed devices as the devices page and the pairing sheet read and change them: the list,
// a one-time pairing token, renaming, revoking and approving a device that asked to be paired again. Every
// write is sent at once (nothing is queued); one the server accepted reads the list again. Each write
// answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/devices_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Raised by one by every accepted write and every manual refresh; kept for the life of the application.
extern const StateProvider<int> devicesRefreshProvider;
// The first page of the workspace's devices; an empty page without an active workspace; a refusal fails it
// with a std::runtime_error carrying the server's message. Disposed when the page is left.
extern const FutureProvider<ManagedDevicesPage> devicesListProvider;

// Reads the list again.
void reloadDevices(ProviderContainer &container);

QCoro::Task<std::optional<DevicesResult<PairTokenResult>>> mintDevicePairToken(ProviderContainer &container, QString branchId,
                                                                               QString kind);
// The name the server kept.
QCoro::Task<std::optional<DevicesResult<QString>>> renameManagedDevice(ProviderContainer &container, QString deviceId, QString name);
// Under the PIN of the manager `managerUserId` (sent as its attestation hash, never as typed).
QCoro::Task<std::optional<DevicesResult<bool>>> revokeManagedDevice(ProviderContainer &container, QString deviceId,
                                                                    QString managerUserId, QString pin,
                                                                    std::optional<QString> reason);
QCoro::Task<std::optional<DevicesResult<bool>>> approveDeviceRepair(ProviderContainer &container, QString deviceId);

}  // namespace tavro
