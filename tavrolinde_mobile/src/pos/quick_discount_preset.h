// The quick discounts offered as one-tap buttons at the point of sale, as the shop configured them: a flat
// amount in paisa or a percentage in basis points.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct QuickDiscountPreset {
  enum class Kind { flat, percent };

  Kind kind = Kind::flat;
  // Flat presets: 1 to 10,000,000 paisa. Zero for percent presets.
  qint64 amountPaisa = 0;
  // Percent presets: 1 to 10,000 basis points. Zero for flat presets.
  qint64 bps = 0;

  static constexpr int kMaxPresets = 6;
  static constexpr qint64 kMaxFlatPaisa = 10'000'000;
  static constexpr qint64 kMaxBps = 10'000;

  // {"kind": "flat", "amount_paisa": 5000} or {"kind": "percent", "bps": 500}, the kind written exactly so;
  // the amount is any JSON number (a real is cut toward zero: 1250.9 gives 1,250) within its range.
  // Anything else gives none.
  static std::optional<QuickDiscountPreset> fromJson(const Json &value);
  // The valid presets of a list, in order, at most six; an empty list for anything that is not a list. The
  // counter's site configuration and the quick discounts settings both read "pos_quick_discounts" with it.
  static QList<QuickDiscountPreset> listFromJson(const Json &value);

  bool operator==(const QuickDiscountPreset &) const = default;
};

// {"kind": "percent", "bps": …} or {"kind": "flat", "amount_paisa": …}, as listFromJson reads it back.
Json quickDiscountPresetToJson(const QuickDiscountPreset &preset);

}  // namespace tavro
