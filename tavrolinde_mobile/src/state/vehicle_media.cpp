/*
 * Serves a vehicle unit's page by taking the stores and the API client out of the provider
 * container on each call and handing the work to them; no state is kept here between calls.
 * Fetching and storing a unit are two steps: the fetch returns the server's answer unwritten, and
 * once it is stored the photo, paper and gate reads can show it. Stores read through readStore
 * turn an opening fault into null, while a plain container.read lets the fault reach the caller.
 */
#include "tavrolinde_mobile/src/state/vehicle_media.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/queued_vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QStringList>

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

namespace {

// A store provider's value, none while it cannot be read (the database still opening or failed).
template <class T>
std::shared_ptr<T> readStore(ProviderContainer &container, const Provider<std::shared_ptr<T>> &provider) {
  try {
    return container.read(provider);
  } catch (const std::exception &) {
    // Null stands for a store that failed to open as well as for one that is absent, so callers
    // need a single test.
    return nullptr;
  }
}

}  // namespace

QCoro::Task<std::optional<Result<VehicleUnitDetailDto, VehicleApiError>>> fetchVehicleUnitDetail(ProviderContainer &container,
                                                                                                 QString unitId) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  // The two stores are only tested here, so that no answer is asked for that could not be written.
  // None means nothing was asked; a failed request comes back as an error inside the Result.
  if (!client || !readStore(container, vehicleUnitsRepositoryProvider) || !readStore(container, vehicleMediaRepositoryProvider)) {
    co_return std::nullopt;
  }
  co_return co_await client->unitDetail(std::move(unitId));
}

void storeVehicleUnitDetail(ProviderContainer &container, const QString &unitId, const VehicleUnitDetailDto &detail) {
  const std::shared_ptr<VehicleUnitsRepository> units = readStore(container, vehicleUnitsRepositoryProvider);
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  if (!units || !media) return;
  // One try covers all the writes and no transaction is opened here: a throw on the second photo
  // skips the later photos, the removal and the papers.
  try {
    units->upsertFromDetail(detail);
    // The ids must cover the whole answer before the removal runs: with a, b and c in the mirror
    // and a and c fetched, the list [a, c] makes b leave.
    QStringList fetchedIds;
    for (const VehicleUnitMediaDto &photo : detail.media) {
      media->upsertMediaFromFetch(unitId, photo);
      fetchedIds.append(photo.id);
    }
    // A photo deleted on the server (here or on another device) leaves the gallery and the listing gate.
    media->removeMediaNotIn(unitId, fetchedIds);
    // Papers are only added or updated; unlike photos, none is removed here for being absent from
    // the answer.
    for (const VehicleUnitDocumentDto &paper : detail.documents) media->upsertDocumentFromFetch(unitId, paper);
  } catch (const std::exception &) {
    // A store fault: the page shows what the mirror holds.
  }
}

QCoro::Task<void> uploadQueuedVehiclePhotos(ProviderContainer &container, QString unitId) {
  // A temporary handle from read lives to the end of the full expression, the wait included, so
  // the starter stays alive while it drains.
  co_await container.read(syncStarterProvider)->drainVehiclePhotos(container, std::move(unitId));
}

QList<VehicleUnitMediaRow> vehicleUnitPhotos(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  // Only the opening of the store is guarded: a fault in the query itself passes to the caller.
  // The same holds for the three reads below.
  return media ? media->mediaFor(unitId) : QList<VehicleUnitMediaRow>();
}

QList<QueuedVehiclePhoto> vehicleUnitQueuedPhotos(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<QueuedVehicleMediaRepository> queue = readStore(container, queuedVehicleMediaRepositoryProvider);
  return queue ? queue->photosForDisplay(unitId) : QList<QueuedVehiclePhoto>();
}

VehicleListingGate vehicleUnitListingGate(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  return media ? media->listingGateStatus(unitId) : VehicleListingGate{};
}

QList<VehicleUnitDocumentRow> vehicleUnitPapers(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  return media ? media->documentsFor(unitId) : QList<VehicleUnitDocumentRow>();
}

// `listedNow` is the state before the switch, so the queued value is its opposite: false asks the
// gate and queues true, true skips the gate and queues false.
VehicleListingSwitch switchVehicleUnitListing(ProviderContainer &container, const QString &unitId, bool listedNow) {
  const std::shared_ptr<VehicleMediaRepository> media = container.read(vehicleMediaRepositoryProvider);
  const std::shared_ptr<VehicleUnitsRepository> units = container.read(vehicleUnitsRepositoryProvider);
  // An empty result carries the default kind, unavailable.
  if (!media || !units) return {};
  if (!listedNow) {
    const VehicleListingGate gate = media->listingGateStatus(unitId);
    // The gate goes back with the refusal, and the return comes before the outbox is read, so a
    // refused listing leaves no row.
    if (!gate.mayList) return {VehicleListingSwitch::Kind::refused, gate};
  }
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  units->enqueueSetListed(*outbox, unitId, !listedNow);
  return {VehicleListingSwitch::Kind::switched, {}};
}

QCoro::Task<bool> addVehicleUnitPhoto(ProviderContainer &container, QString unitId, QByteArray bytes, QString contentType,
                                      QString fileName) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  // Held across the upload: a photo that fails after the page closed is still queued, never lost.
  const std::shared_ptr<QueuedVehicleMediaRepository> queue = readStore(container, queuedVehicleMediaRepositoryProvider);
  // Stays false on three paths: no client or mirror, an upload that answers false, and an upload
  // that throws. All three meet at the one queueing step below.
  bool uploaded = false;
  if (client && media) {
    try {
      // The bytes and names are passed without being moved, because the queueing step needs them
      // again if the upload fails.
      uploaded = co_await media->uploadPhotoOnline(client, bytes, contentType, fileName, unitId);
    } catch (const std::exception &) {
      // A type no server takes, or a store fault: queued like any other failure.
    }
  }
  if (!uploaded && queue) {
    try {
      queue->enqueue(unitId, bytes, contentType, fileName);
    } catch (const std::exception &) {
      // The store refused the row too: the caller still tells the user the photo did not go.
    }
  }
  // False covers a photo now queued as well as one that could not be queued.
  co_return uploaded;
}

QCoro::Task<std::optional<bool>> setVehicleUnitCover(ProviderContainer &container, QString mediaId) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  // The second argument sets the cover and the order is left out; the swap below does the reverse.
  // Nothing here writes the mirror.
  co_return co_await client->patchMedia(std::move(mediaId), true);
}

QCoro::Task<std::optional<bool>> swapVehicleUnitPhotos(ProviderContainer &container, QString firstId, qint64 firstOrder,
                                                       QString secondId, qint64 secondOrder) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  // Both updates go out at once (a task runs up to its first wait when made), then both are awaited.
  QCoro::Task<bool> moved = client->patchMedia(std::move(firstId), std::nullopt, secondOrder);
  // Each photo is given the other's order: with the first at 2 and the second at 5, the call above
  // sends 5 for the first and this one sends 2 for the second.
  QCoro::Task<bool> displaced = client->patchMedia(std::move(secondId), std::nullopt, firstOrder);
  const bool movedOk = co_await std::move(moved);
  // Each answer is awaited into its own variable, since && over the waits themselves would skip
  // the second whenever the first was false.
  const bool displacedOk = co_await std::move(displaced);
  co_return movedOk && displacedOk;
}

QCoro::Task<std::optional<bool>> deleteVehicleUnitPhoto(ProviderContainer &container, QString mediaId) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  // Read before the wait, so the row is removed from the store that was open when the deletion was
  // asked for. A null store does not stop the deletion; only the row removal is skipped.
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  const bool deleted = co_await client->deleteMedia(mediaId);
  // The photo is gone on the server: its row goes too, so that it no longer counts toward the listing gate.
  if (deleted && media) {
    // A store fault is kept apart from the answer: the caller still gets true, as the server has
    // deleted the photo.
    try {
      media->removeMedia(mediaId);
    } catch (const std::exception &) {
      // The next detail fetch drops it.
    }
  }
  co_return deleted;
}

bool retryQueuedVehiclePhoto(ProviderContainer &container, qint64 queuedId) {
  const std::shared_ptr<QueuedVehicleMediaRepository> queue = readStore(container, queuedVehicleMediaRepositoryProvider);
  if (!queue) return false;
  // True says only that the retry was handed to the queue, not that the photo has gone; a fault
  // thrown here reaches the caller.
  queue->retry(queuedId);
  return true;
}

bool recordVehicleUnitPaper(ProviderContainer &container, const VehicleDocumentEdit &edit) {
  const std::shared_ptr<VehicleMediaRepository> media = readStore(container, vehicleMediaRepositoryProvider);
  if (!media) return false;
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  // The repository receives the writer along with the edit, so the outbox row and the paper's own
  // row are both its work.
  media->enqueueDocumentUpsert(*outbox, edit);
  return true;
}

bool canUploadVehicleUnitScan(ProviderContainer &container) {
  // Tests the same two handles as uploadVehicleUnitScan, which tests them again because either may
  // have gone since this answer.
  return container.read(vehicleClientProvider) && container.read(vehicleMediaRepositoryProvider);
}

QCoro::Task<std::optional<bool>> uploadVehicleUnitScan(ProviderContainer &container, QByteArray bytes, QString contentType,
                                                       QString docType, QString fileName, QString unitId) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleMediaRepository> media = container.read(vehicleMediaRepositoryProvider);
  if (!client || !media) co_return std::nullopt;
  // Everything is moved, as nothing here uses it afterwards: a scan that fails is not queued as a
  // photo is, and the caller gets the upload's answer.
  co_return co_await media->uploadDocumentScanOnline(client, std::move(bytes), std::move(contentType), std::move(docType),
                                                     std::move(fileName), std::move(unitId));
}

VehicleMediaFetcher vehicleMediaFetcher(ProviderContainer &container) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  // An empty function must be tested before use, since calling one throws std::bad_function_call.
  if (!client) return {};
  // The client is captured by value, so the fetcher keeps it alive and goes on reading from the
  // same workspace after a switch.
  return [client](QString mediaId) { return client->fetchMediaContent(std::move(mediaId)); };
}

}  // namespace tavro
