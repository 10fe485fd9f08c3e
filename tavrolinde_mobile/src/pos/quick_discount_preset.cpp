#include "tavrolinde_mobile/src/pos/quick_discount_preset.h"

namespace tavro {

std::optional<QuickDiscountPreset> QuickDiscountPreset::fromJson(const Json &value) {
  if (!value.is_object()) return std::nullopt;
  const std::optional<QString> kind = readString(value, "kind");
  if (kind == QLatin1String("flat")) {
    const std::optional<qint64> paisa = readInt(value, "amount_paisa");
    if (!paisa || *paisa < 1 || *paisa > kMaxFlatPaisa) return std::nullopt;
    return QuickDiscountPreset{Kind::flat, *paisa, 0};
  }
  if (kind == QLatin1String("percent")) {
    const std::optional<qint64> bps = readInt(value, "bps");
    if (!bps || *bps < 1 || *bps > kMaxBps) return std::nullopt;
    return QuickDiscountPreset{Kind::percent, 0, *bps};
  }
  return std::nullopt;
}

QList<QuickDiscountPreset> QuickDiscountPreset::listFromJson(const Json &value) {
  QList<QuickDiscountPreset> presets;
  if (!value.is_array()) return presets;
  for (const Json &entry : value) {
    if (presets.size() == kMaxPresets) break;
    if (const std::optional<QuickDiscountPreset> preset = fromJson(entry)) presets.append(*preset);
  }
  return presets;
}

}  // namespace tavro
