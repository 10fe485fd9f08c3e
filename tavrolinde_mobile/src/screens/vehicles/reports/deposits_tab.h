// The open bookings that hold a buyer's deposit: the total held, the booking count, how many holds among the
// loaded rows have run past their date, and the bookings page by page, shared as "vehicle-deposits-held.csv".
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_report_records.h"

#include <QList>
#include <QString>

namespace tavro {

// A hold has lapsed when its Dhaka day is before today's; a hold ending today has not.
bool vehicleHoldLapsed(const VehicleDepositHeldRowDto &row, qint64 nowMillis);
// The phone alone without a hold date, else "<phone> · held until <date>" / "<phone> · <date> পর্যন্ত".
QString vehicleHoldSubtitle(const VehicleDepositHeldRowDto &row, bool bn);

// One line per row in list order: booking_id, vehicle_unit_id, buyer_name, buyer_phone, deposit_paisa,
// hold_until (the English Dhaka date) and days_left, both empty without a hold date.
QString buildVehicleDepositsCsv(const QList<VehicleDepositHeldRowDto> &rows, qint64 nowMillis);

}  // namespace tavro
