// The dealer's bookings as the bookings pages read and change them: a page of the list (the server's when it
// answers, written through to the mirror, else the mirror's own), a unit's pending booking, and the offline
// booking and release, which travel as outbox rows; and the sale of a unit, sent at once.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// A page of bookings of `outcome` (every outcome without one): the server's page after `serverCursor`, led on
// a first server page by the bookings made here and not yet sent; when the server does not answer, the
// mirror's page after `localCursor`. None when neither can be read.
QCoro::Task<std::optional<VehicleListPage<VehicleBookingRow>>> readVehicleBookingsPage(ProviderContainer &container,
                                                                                       std::optional<QString> outcome,
                                                                                       std::optional<QString> serverCursor,
                                                                                       std::optional<QString> localCursor);
// The unit's pending booking in the mirror; none without one or without the mirror.
std::optional<VehicleBookingRow> pendingVehicleBooking(ProviderContainer &container, const QString &unitId);

// Records in the mirror that a sale completed the booking (the unit's page does not offer it again); a
// store fault is left to the next list fetch, which brings the outcome.
void markVehicleBookingCompleted(ProviderContainer &container, const QString &bookingId);

// The unit takes no new booking: it already has a pending one, or is booked, sold or returned here. One car
// takes one deposit at a time.
bool vehicleUnitIsTaken(ProviderContainer &container, const QString &unitId);

// Queues the booking and stores it, its unit marked booked when it was available (one transaction). None,
// nothing stored, without the mirror or the outbox; else the booking's local id. Throws what the database
// throws, having stored nothing.
std::optional<QString> bookVehicleUnit(ProviderContainer &container, const VehicleBookingCreate &booking);
// Queues the release of a booking with `outcome` under the PIN of the manager `managerUserId`, sent as its
// attestation hash. False, nothing queued, without the mirror or the outbox. Throws what the database throws.
bool releaseVehicleBooking(ProviderContainer &container, const QString &bookingId, const QString &managerUserId,
                           const QString &pin, const QString &outcome);

// Sells the unit on the server, sent once under its own key (the server may have booked it). None, nothing
// sent, without a workspace.
QCoro::Task<std::optional<Result<VehicleSellResultDto, VehicleApiError>>> sellVehicleUnit(ProviderContainer &container,
                                                                                         QString unitId,
                                                                                         VehicleSellRequest sale);

}  // namespace tavro
