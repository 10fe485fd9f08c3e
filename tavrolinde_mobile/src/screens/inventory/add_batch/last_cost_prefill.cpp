/*
 * Formats minor units with integer division and remainder, so no floating-point rounding enters
 * the text.
 */
#include "tavrolinde_mobile/src/screens/inventory/add_batch/last_cost_prefill.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

std::optional<QString> lastCostSeedText(bool costEdited, const QString &currentText, std::optional<qint64> lastCostMinor) {
  if (!lastCostMinor || *lastCostMinor <= 0 || costEdited || !trimText(currentText).isEmpty()) return std::nullopt;
  // 12305 becomes 123 and 5, and the zero padding makes "123.05".
  return QStringLiteral("%1.%2").arg(*lastCostMinor / 100).arg(*lastCostMinor % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace tavro
