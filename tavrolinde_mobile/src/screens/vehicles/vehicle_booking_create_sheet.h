// A buyer holds one vehicle unit: buyer name and phone, the agreed price, the deposit taken and, optionally,
// the Dhaka wall-clock moment until which the unit is held. Written offline: the booking is stored on the
// device, its unit marked booked when it was available, and an outbox row carries it to the server.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// What a caller may fill in: a lead passes its buyer and vehicle.
struct VehicleBookingSheetArgs {
  std::optional<QString> buyerName;
  std::optional<QString> buyerPhone;
  std::optional<QString> mktCustomerId;
  std::optional<QString> preselectUnitId;
};

// The sheet through showAppModalSheet: true when a booking was queued, nothing when dismissed.
QCoro::Task<std::optional<bool>> showVehicleBookingCreateSheet(QWidget *context, ProviderContainer &container,
                                                               VehicleBookingSheetArgs args = {});

}  // namespace tavro
