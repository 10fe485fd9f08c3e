// How long the dealer's available vehicles have stood in stock: the four age buckets with their bars, the
// share past 60 days, and the units page by page with price and age, shared as "vehicle-stock-aging.csv".
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_report_records.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// The label of a bucket key ("0-30" → "0–30 days"); a key outside the four takes the first one's label.
QString vehicleStockBucketLabel(const QString &key, bool bn);
// The bucket's tone, none for a key outside the four.
std::optional<ColorToken> vehicleStockBucketTone(const QString &key);
// (61–90 + 90+) ÷ total × 100, rounded half away from zero; 0 without units.
qint64 vehicleStalePercent(qint64 b0, qint64 b31, qint64 b61, qint64 b90);
// Success at 0, warning below 30, danger from 30.
ColorToken vehicleStaleTone(qint64 percent);

// One line per unit in list order: id, vin_chassis, registration_no, branch_id, vehicle_class,
// days_in_stock, bucket, price_paisa.
QString buildVehicleStockAgingCsv(const QList<VehicleStockAgingUnitDto> &units);

}  // namespace tavro
