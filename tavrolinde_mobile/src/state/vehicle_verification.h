// The dealer's verification as its page and the stock page's banner read and send it: the review's status,
// the upload of each paper and photo, and the submission of the uploaded keys, each sent at once. Each
// answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

QCoro::Task<std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>>> readVehicleVerification(ProviderContainer &container);
// The stored object's key; none also when the upload failed. Throws MalformedMediaType for a content type
// that is not a media type, before anything is sent.
QCoro::Task<std::optional<QString>> uploadVehicleVerificationDoc(ProviderContainer &container, QByteArray bytes,
                                                                 QString contentType, QString fileName, QString kind);
QCoro::Task<std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>>> submitVehicleVerification(
    ProviderContainer &container, QString ownerNidKey, QStringList showroomPhotoKeys, QString tradeLicenseKey);

}  // namespace tavro
