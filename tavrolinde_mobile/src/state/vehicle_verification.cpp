/*
 * Passes the verification page's three requests to the vehicle client, keeping no state and
 * storing nothing locally. Papers and photos are uploaded one by one first, because the submission
 * carries only the keys those uploads returned.
 */
#include "tavrolinde_mobile/src/state/vehicle_verification.h"

#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>>> readVehicleVerification(ProviderContainer &container) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->verificationStatus();
}

// None has two causes here, no client or no key from the upload, and the caller cannot tell them
// apart. The read and the submission keep them apart: none means no client, while a failed call
// comes back as an error inside the Result.
QCoro::Task<std::optional<QString>> uploadVehicleVerificationDoc(ProviderContainer &container, QByteArray bytes,
                                                                 QString contentType, QString fileName, QString kind) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->uploadVerificationDoc(std::move(bytes), std::move(contentType), std::move(fileName), std::move(kind));
}

QCoro::Task<std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>>> submitVehicleVerification(
    ProviderContainer &container, QString ownerNidKey, QStringList showroomPhotoKeys, QString tradeLicenseKey) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->submitVerification(std::move(ownerNidKey), std::move(showroomPhotoKeys), std::move(tradeLicenseKey));
}

}  // namespace tavro
