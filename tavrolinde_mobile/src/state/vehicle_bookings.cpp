/*
 * Reads and changes bookings through three partners: the server client, the local mirror and the
 * outbox. A list page comes from the server where possible but is shown as the mirror's rows, and
 * any failure on that path falls through to the mirror alone. Booking and release are handed to
 * the repository together with the outbox, while a sale goes straight to the server and leaves the
 * mirror alone. After a sale, markVehicleBookingCompleted is therefore a separate step for the
 * caller.
 */
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

// The cursors and the outcome are taken by value because they must survive the suspension. The
// container is only referenced and is read again after the await, so it has to outlive the task.
QCoro::Task<std::optional<VehicleListPage<VehicleBookingRow>>> readVehicleBookingsPage(ProviderContainer &container,
                                                                                       std::optional<QString> outcome,
                                                                                       std::optional<QString> serverCursor,
                                                                                       std::optional<QString> localCursor) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleBookingsRepository> mirror = container.read(vehicleBookingsRepositoryProvider);
  if (client && mirror) {
    try {
      const Result<VehiclePage<VehicleBookingDto>, VehicleApiError> answer = co_await client->listBookings(serverCursor, outcome);
      if (answer.isOk()) {
        // Written through whether or not the list is still shown.
        VehicleListPage<VehicleBookingRow> page;
        // Bookings not yet sent lead the first page only; on later pages they would show up again.
        // They come on top of the server's items, so 2 unsent and 20 listed can give 22 rows.
        if (!serverCursor) {
          if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider))) {
            page.rows = unsentVehicleBookingCreates(*database, mirror->workspaceId(), outcome);
          }
        }
        // The whole page is written before any row is read back. The second loop then keeps the
        // server's order but takes each row from the mirror, and an item the mirror cannot find is
        // left out.
        for (const VehicleBookingDto &booking : answer.value().items) mirror->upsertFromList(booking);
        for (const VehicleBookingDto &booking : answer.value().items) {
          if (booking.id.isEmpty()) continue;
          if (std::optional<VehicleBookingRow> row = mirror->findById(booking.id)) page.rows.append(std::move(*row));
        }
        // This cursor belongs to the server's list and comes back as serverCursor; one from the
        // mirror comes back as localCursor. The source set beside it tells the caller which kind
        // it holds. If anything above throws, this page is discarded whole, so rows from a
        // half-read server page are not mixed into the local one.
        page.cursor = answer.value().nextCursor;
        page.source = VehiclePageSource::server;
        co_return page;
      }
    } catch (const std::exception &) {
      // A failing mirror or API client: the mirror is read below, as for any failed call.
    }
  }
  if (!mirror) co_return std::nullopt;
  try {
    const VehicleBookingPage local = mirror->listBookings(localCursor, outcome);
    co_return VehicleListPage<VehicleBookingRow>{local.rows, local.nextCursor, VehiclePageSource::local};
  } catch (const std::exception &) {
  }
  co_return std::nullopt;
}

std::optional<VehicleBookingRow> pendingVehicleBooking(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<VehicleBookingsRepository> bookings = container.read(vehicleBookingsRepositoryProvider);
  if (!bookings) return std::nullopt;
  return bookings->pendingForUnit(unitId);
}

bool vehicleUnitIsTaken(ProviderContainer &container, const QString &unitId) {
  // Asked first because a pending booking settles the matter even when the device holds no row for
  // the unit.
  if (pendingVehicleBooking(container, unitId)) return true;
  const std::optional<VehicleUnitRow> unit = findVehicleUnit(container, unitId);
  // A unit unknown to this device counts as not taken, so false means only that nothing here
  // speaks against a booking.
  if (!unit) return false;
  return unit->status == QLatin1String("booked") || unit->status == QLatin1String("sold") || unit->status == QLatin1String("returned");
}

void markVehicleBookingCompleted(ProviderContainer &container, const QString &bookingId) {
  try {
    // The provider is read inside the try too, so a fault in opening the mirror is absorbed like
    // one in writing to it.
    if (const std::shared_ptr<VehicleBookingsRepository> bookings = container.read(vehicleBookingsRepositoryProvider)) {
      bookings->recordCompleted(bookingId);
    }
  } catch (const std::exception &) {
    // The next bookings list fetch brings the outcome.
  }
}

std::optional<QString> bookVehicleUnit(ProviderContainer &container, const VehicleBookingCreate &booking) {
  const std::shared_ptr<VehicleBookingsRepository> bookings = container.read(vehicleBookingsRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  if (!bookings || !outbox) return std::nullopt;
  return bookings->enqueueCreate(*outbox, booking);
}

bool releaseVehicleBooking(ProviderContainer &container, const QString &bookingId, const QString &managerUserId,
                           const QString &pin, const QString &outcome) {
  // The manager's id goes into the hash and is also queued beside it, so both must come from the
  // same argument. The PIN itself is not handed to the repository.
  const QString pinHash = pinAttestationHash(managerUserId, pin);
  const std::shared_ptr<VehicleBookingsRepository> bookings = container.read(vehicleBookingsRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  if (!bookings || !outbox) return false;
  bookings->enqueueRelease(*outbox, bookingId, pinHash, managerUserId, outcome);
  return true;
}

QCoro::Task<std::optional<Result<VehicleSellResultDto, VehicleApiError>>> sellVehicleUnit(ProviderContainer &container,
                                                                                         QString unitId,
                                                                                         VehicleSellRequest sale) {
  // None means there was no client to ask. A refusal by the server arrives as the error inside the
  // Result, so a caller has to test both levels.
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->sellUnit(std::move(unitId), std::move(sale));
}

}  // namespace tavro
