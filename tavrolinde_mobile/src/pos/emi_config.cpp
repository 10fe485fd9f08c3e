/*
 * Reads the shop's instalment settings leniently: a malformed field falls back to its default, and
 * only a value that isn't an object yields none.
 */
#include "tavrolinde_mobile/src/pos/emi_config.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <set>

namespace tavro {

std::optional<EmiConfig> EmiConfig::fromJson(const Json &value) {
  if (!value.is_object()) return std::nullopt;
  EmiConfig emi;
  emi.enabled = readBool(value, "enabled") == true;
  if (const Json *months = asArray(value, "months")) {
    // The set sorts and removes duplicates, so [12, 3, 12, 72] becomes 3, 12. The range check
    // comes before the narrowing to int.
    std::set<int> counts;
    for (const Json &entry : *months) {
      const std::optional<qint64> count = readWholeNumber(entry);
      if (count && *count >= 1 && *count <= 60) counts.insert(int(*count));
    }
    emi.months = QList<int>(counts.begin(), counts.end());
  }
  emi.minMinor = std::max<qint64>(0, readWholeNumber(value, "min_minor").value_or(0));
  if (const std::optional<QString> note = readString(value, "provider_note")) emi.providerNote = trimText(*note);
  return emi;
}

bool EmiConfig::isOfferableFor(qint64 amountMinor) const {
  return enabled && !months.isEmpty() && amountMinor >= minMinor;
}

}  // namespace tavro
