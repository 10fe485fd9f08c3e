// A dealer's bookings (table vehicle_bookings): a buyer holds a unit with a deposit until a date. Mirrored from
// the bookings list, and written offline: creating a booking turns an available unit into booked, releasing
// it turns a booked unit back into available. A fetch overwrites every mirrored column but the creation
// time, so the server's state wins at the next fetch.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <stdexcept>

#include <optional>

namespace tavro {

// A booking refused before anything is stored: its unit already has an open booking, or is booked, sold or
// returned. One car takes one deposit at a time.
class VehicleUnitNotBookableError : public std::runtime_error {
 public:
  explicit VehicleUnitNotBookableError(const QString &unitId)
      : std::runtime_error("vehicle unit " + unitId.toStdString() + " already has an open booking or is not for sale") {}
};

class VehicleBookingsRepository : public VehicleRepositoryBase {
 public:
  static constexpr int kPageSize = 30;

  VehicleBookingsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                            const Clock &clock = systemClock());

  std::optional<VehicleBookingRow> findById(const QString &bookingId) const;
  // The unit's newest pending booking.
  std::optional<VehicleBookingRow> pendingForUnit(const QString &unitId) const;
  // kPageSize rows after the cursor, newest first; an outcome of empty text lists every outcome.
  VehicleBookingPage listBookings(const std::optional<QString> &cursor = std::nullopt,
                                  const std::optional<QString> &outcome = std::nullopt) const;
  // False for an empty id.
  bool upsertFromList(const VehicleBookingDto &booking);
  // The server completed the booking with a sale made from this device: it is no longer pending here either
  // (until then the unit page would offer to complete it again).
  void recordCompleted(const QString &bookingId);

  // Queues "vehicle_booking.create", stores the booking as pending and turns the unit booked when it was
  // available (a unit in any other state keeps it). Returns the "vbk_" id. A unit with a pending booking, or
  // one booked, sold or returned, throws VehicleUnitNotBookableError and nothing is stored.
  QString enqueueCreate(OutboxWriter &outbox, const VehicleBookingCreate &booking);
  // Queues "vehicle_booking.release" with the manager's approval, sets the outcome and turns the booking's
  // unit available again when it was booked. A booking not stored here is still released on the server.
  void enqueueRelease(OutboxWriter &outbox, const QString &bookingId, const QString &managerPinHash,
                      const QString &managerUserId, const QString &outcome);
};

}  // namespace tavro
