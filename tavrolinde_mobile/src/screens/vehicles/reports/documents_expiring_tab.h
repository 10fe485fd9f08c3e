// The tax tokens and fitness certificates across the dealer's stock that expire within a window of 30, 60
// or 90 days, optionally of one type: counts by band and the papers page by page with the days left, shared
// as "vehicle-documents-expiring.csv".
//
// A filter picked while a page is loading replaces that load: its page is dropped when it comes and the
// list starts again under the new filters.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_report_records.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// Danger below 0 days, warning from 0 to 30, none above.
std::optional<ColorToken> vehicleDocExpiryTone(qint64 daysToExpiry);
// "Fitness · expires <date>" / "ফিটনেস · <date> পর্যন্ত"; any other type reads as the tax token.
QString vehicleDocRowSubtitle(const VehicleDocExpiringRowDto &row, bool bn);

// One line per row in list order: doc_type, registration_no, vin_chassis, expires_at (the English Dhaka
// date), days_to_expiry, band, unit_status, listed ("yes"/"no").
QString buildVehicleDocumentsExpiringCsv(const QList<VehicleDocExpiringRowDto> &rows);

}  // namespace tavro
