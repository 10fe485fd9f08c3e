/*
 * Loads the workspace's device list and sends the changes made to it, using the client that is
 * active when each call starts. The list watches a counter, and reloadDevices raises it to have
 * the list loaded again. Renaming, revoking and approving a repair raise it through reloadedAfter
 * once the server has accepted them, while minting a token returns its answer without touching the
 * counter.
 */
#include "tavrolinde_mobile/src/state/devices.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace tavro {

const StateProvider<int> devicesRefreshProvider{QStringLiteral("devicesRefreshProvider"), [](Ref &) { return 0; }};

const FutureProvider<ManagedDevicesPage> devicesListProvider{
    QStringLiteral("devicesListProvider"),
    [](Ref ref) -> QCoro::Task<ManagedDevicesPage> {
      // The value is of no interest; watching it is what makes a raised counter run this load
      // again.
      ref.watch(devicesRefreshProvider);
      const std::shared_ptr<DevicesClient> client = ref.watch(devicesClientProvider);
      if (!client) co_return ManagedDevicesPage{};
      const DevicesResult<ManagedDevicesPage> page = co_await client->listDevices();
      // Thrown so that the provider shows an error state instead of an empty list.
      if (page.isErr()) throw std::runtime_error(page.error().message.toStdString());
      co_return page.value();
    },
    Lifetime::autoDispose};

void reloadDevices(ProviderContainer &container) {
  container.update(devicesRefreshProvider, [](int value) { return value + 1; });
}

namespace {

// An accepted write changes the list the page shows.
template <class T>
std::optional<DevicesResult<T>> reloadedAfter(ProviderContainer &container, DevicesResult<T> result) {
  // A refused write changed nothing on the server, so its error goes back without a new load.
  if (result.isOk()) reloadDevices(container);
  return result;
}

}  // namespace

QCoro::Task<std::optional<DevicesResult<PairTokenResult>>> mintDevicePairToken(ProviderContainer &container, QString branchId,
                                                                               QString kind) {
  const std::shared_ptr<DevicesClient> client = container.read(devicesClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->mintPairToken(std::move(branchId), std::move(kind));
}

QCoro::Task<std::optional<DevicesResult<QString>>> renameManagedDevice(ProviderContainer &container, QString deviceId, QString name) {
  const std::shared_ptr<DevicesClient> client = container.read(devicesClientProvider);
  if (!client) co_return std::nullopt;
  // The answer is awaited before reloadedAfter is entered, so the list cannot be read again ahead
  // of the rename.
  co_return reloadedAfter(container, co_await client->renameDevice(std::move(deviceId), std::move(name)));
}

QCoro::Task<std::optional<DevicesResult<bool>>> revokeManagedDevice(ProviderContainer &container, QString deviceId,
                                                                    QString managerUserId, QString pin,
                                                                    std::optional<QString> reason) {
  const std::shared_ptr<DevicesClient> client = container.read(devicesClientProvider);
  if (!client) co_return std::nullopt;
  // Has to be worked out before the call below, which moves managerUserId away.
  const QString hash = pinAttestationHash(managerUserId, pin);
  co_return reloadedAfter(container,
                          co_await client->revokeDevice(std::move(deviceId), hash, std::move(managerUserId), std::move(reason)));
}

QCoro::Task<std::optional<DevicesResult<bool>>> approveDeviceRepair(ProviderContainer &container, QString deviceId) {
  const std::shared_ptr<DevicesClient> client = container.read(devicesClientProvider);
  if (!client) co_return std::nullopt;
  co_return reloadedAfter(container, co_await client->approveRepair(std::move(deviceId)));
}

}  // namespace tavro
