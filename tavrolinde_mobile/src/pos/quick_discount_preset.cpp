/*
 * Reads configured quick discounts from JSON into typed presets and writes them back, dropping
 * malformed entries instead of rejecting the list. The list reader hands entries one by one to the
 * single reader, which settles the kind first and then looks only at that kind's amount field,
 * leaving the other amount 0. The writer emits the same keys, so a preset within its limits
 * survives the round trip.
 */
#include "tavrolinde_mobile/src/pos/quick_discount_preset.h"

namespace tavro {

std::optional<QuickDiscountPreset> QuickDiscountPreset::fromJson(const Json &value) {
  if (!value.is_object()) return std::nullopt;
  const std::optional<QString> kind = readString(value, "kind");
  // A missing kind compares unequal to both names and so ends at the final return.
  if (kind == QLatin1String("flat")) {
    // A real is cut toward zero: a server that stores money as a double still gives its whole paisa.
    const std::optional<qint64> paisa = readWholeNumber(value, "amount_paisa");
    if (!paisa || *paisa < 1 || *paisa > kMaxFlatPaisa) return std::nullopt;
    return QuickDiscountPreset{Kind::flat, *paisa, 0};
  }
  if (kind == QLatin1String("percent")) {
    const std::optional<qint64> bps = readWholeNumber(value, "bps");
    if (!bps || *bps < 1 || *bps > kMaxBps) return std::nullopt;
    return QuickDiscountPreset{Kind::percent, 0, *bps};
  }
  return std::nullopt;
}

QList<QuickDiscountPreset> QuickDiscountPreset::listFromJson(const Json &value) {
  QList<QuickDiscountPreset> presets;
  if (!value.is_array()) return presets;
  for (const Json &entry : value) {
    // The limit counts accepted presets, so invalid entries ahead of it do not use up a place.
    if (presets.size() == kMaxPresets) break;
    if (const std::optional<QuickDiscountPreset> preset = fromJson(entry)) presets.append(*preset);
  }
  return presets;
}

Json quickDiscountPresetToJson(const QuickDiscountPreset &preset) {
  Json json = Json::object();
  if (preset.kind == QuickDiscountPreset::Kind::percent) {
    json["kind"] = "percent";
    json["bps"] = preset.bps;
  } else {
    json["kind"] = "flat";
    json["amount_paisa"] = preset.amountPaisa;
  }
  return json;
}

}  // namespace tavro
