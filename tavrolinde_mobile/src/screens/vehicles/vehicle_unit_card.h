// One vehicle of the stock list: a car or motorbike glyph, the title (the catalogue name, else the VIN or
// chassis number, else "Unknown vehicle"), a line of year, VIN, mileage and days in stock, the status,
// listing and featured badges, and the asking price. The whole card opens the unit; the listing badge is a
// button of its own for users who may change stock.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHash>
#include <QString>

class QLabel;

namespace tavro {

// The product's name when known, else the VIN or chassis number as stored (an empty one stays empty), else
// "Unknown vehicle".
QString vehicleUnitTitle(const VehicleUnitRow &unit, const QHash<QString, QString> &productNames, bool bn);
// Year, VIN, "<mileage> km" and "<days>d in stock" ("<days> দিন মজুদে"), the empty ones left out, joined by " · ".
QString vehicleUnitSubtitle(const VehicleUnitRow &unit, const QDateTime &now, bool bn);
// The asking price in taka: "Tk 1,250,000" or "৳১২,৫০,০০০"-style for Bengali.
QString vehicleUnitPrice(qint64 paisa, bool bn);
// The colour of a unit status badge.
ColorToken vehicleUnitStatusTone(const QString &status);
// Whether two rows of a unit show as the same card: the values its card reads are equal (the rest of a row,
// its engine number or acquisition cost, is not on the card).
bool sameVehicleUnitCard(const VehicleUnitRow &a, const VehicleUnitRow &b);

}  // namespace tavro
