/*
 * Picks one warranty length from three sources, the first usable one winning, and never returns
 * zero or a negative number.
 */
#include "tavrolinde_mobile/src/pos/line_warranty.h"

namespace tavro {

std::optional<qint64> warrantyDaysForLine(const CartLine &line, const QHash<QString, qint64> &warrantyDaysByUnitId) {
  if (line.warrantyDaysOverride && *line.warrantyDaysOverride >= 0 && *line.warrantyDaysOverride <= 3650) {
    if (*line.warrantyDaysOverride >= 1) return *line.warrantyDaysOverride;
    // An override of 0 ends the search here, so unit and product values cannot bring a warranty
    // back.
    return std::nullopt;
  }
  if (line.unitId) {
    const qint64 days = warrantyDaysByUnitId.value(*line.unitId, 0);
    if (days > 0) return days;
  }
  if (line.product.warrantyDays && *line.product.warrantyDays >= 1) return *line.product.warrantyDays;
  return std::nullopt;
}

}  // namespace tavro
