// A vehicle unit's page as it reads and changes the unit: the server's unit with its photos and papers
// written through to the mirror, what the mirror holds of them, the listing switch behind its photo gate,
// the photo uploads (queued on the device when they cannot go) and edits, and the papers' scans and statuses.
// The photo and scan calls go to the server at once; the listing switch and a paper's status travel as outbox
// rows. Without the mirror (no database open, no workspace) reads answer nothing and writes store nothing.
#pragma once

#include "tavrolinde_mobile/src/db/queued_vehicle_photo.h"
#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// The unit as the server has it; none, nothing asked, without a workspace or without the mirror.
QCoro::Task<std::optional<Result<VehicleUnitDetailDto, VehicleApiError>>> fetchVehicleUnitDetail(ProviderContainer &container,
                                                                                                 QString unitId);
// Writes a fetched unit into the mirror: the unit, its photos (a photo the server no longer has leaves the
// gallery and the listing gate) and its papers. A store fault is left: the page shows what the mirror holds.
void storeVehicleUnitDetail(ProviderContainer &container, const QString &unitId, const VehicleUnitDetailDto &detail);
// Uploads the unit's queued photos, or waits for the upload already running; nothing without a workspace or
// the mirror.
QCoro::Task<void> uploadQueuedVehiclePhotos(ProviderContainer &container, QString unitId);

// What the mirror holds of a unit; empty without it. Throws what the database throws.
QList<VehicleUnitMediaRow> vehicleUnitPhotos(ProviderContainer &container, const QString &unitId);
QList<QueuedVehiclePhoto> vehicleUnitQueuedPhotos(ProviderContainer &container, const QString &unitId);
VehicleListingGate vehicleUnitListingGate(ProviderContainer &container, const QString &unitId);
QList<VehicleUnitDocumentRow> vehicleUnitPapers(ProviderContainer &container, const QString &unitId);

struct VehicleListingSwitch {
  enum class Kind { unavailable, refused, switched };
  Kind kind = Kind::unavailable;
  VehicleListingGate gate;  // why a listing was refused
};
// Turns the unit's listing the other way from `listedNow`: a unit is listed only through its photo gate (at
// least three photos and a cover), else refused with the gate; unlisting always goes. Unavailable, nothing
// queued, without the mirror. Throws what the database throws.
VehicleListingSwitch switchVehicleUnitListing(ProviderContainer &container, const QString &unitId, bool listedNow);

// Uploads a photo of the unit; one that cannot go (no connection, a refusal, a fault) is queued on the device
// to go later. Whether it went now.
QCoro::Task<bool> addVehicleUnitPhoto(ProviderContainer &container, QString unitId, QByteArray bytes, QString contentType,
                                      QString fileName);
// Makes the photo the cover. None, nothing sent, without a workspace; else whether the server took it.
QCoro::Task<std::optional<bool>> setVehicleUnitCover(ProviderContainer &container, QString mediaId);
// Swaps the places of two photos, both sent before either answer is awaited. None, nothing sent, without a
// workspace; else whether the server took both.
QCoro::Task<std::optional<bool>> swapVehicleUnitPhotos(ProviderContainer &container, QString firstId, qint64 firstOrder,
                                                       QString secondId, qint64 secondOrder);
// Deletes the photo on the server, and from the mirror once it is gone there. None, nothing sent, without a
// workspace; else whether the server deleted it.
QCoro::Task<std::optional<bool>> deleteVehicleUnitPhoto(ProviderContainer &container, QString mediaId);
// Makes a failed queued photo due again. False without the queue.
bool retryQueuedVehiclePhoto(ProviderContainer &container, qint64 queuedId);

// Queues a paper's new status and expiry and writes them. False, nothing queued, without the mirror. Throws
// what the database throws.
bool recordVehicleUnitPaper(ProviderContainer &container, const VehicleDocumentEdit &edit);
// Whether a paper's scan can be uploaded now: a workspace is active and the mirror is open.
bool canUploadVehicleUnitScan(ProviderContainer &container);
// Uploads a paper's scan and marks the paper present. None, nothing sent, without a workspace or the mirror;
// else whether it went.
QCoro::Task<std::optional<bool>> uploadVehicleUnitScan(ProviderContainer &container, QByteArray bytes, QString contentType,
                                                       QString docType, QString fileName, QString unitId);

// Reads a stored photo's bytes from the server: none when empty or on any failure.
using VehicleMediaFetcher = std::function<QCoro::Task<std::optional<QByteArray>>(QString mediaId)>;
// The fetcher over the active workspace's server; empty without a workspace.
VehicleMediaFetcher vehicleMediaFetcher(ProviderContainer &container);

}  // namespace tavro
