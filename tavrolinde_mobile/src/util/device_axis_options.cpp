/*
 * Collects the distinct colors, storages and RAM sizes from a JSON list of variants. Each variant
 * has up to three label and value slots; the label decides the axis, and the trimmed value joins
 * that axis's list in order of first appearance.
 */
#include "tavrolinde_mobile/src/util/device_axis_options.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <string>

namespace tavro {

namespace device_axis_detail {

enum class VariantAxis { none, color, storage, ram };

// Position decides only when the label is empty. A label that is present but not recognized gives
// `none`, and its slot is skipped.
VariantAxis axisOfSlot(const QString &label, int slot) {
  const QString lower = label.toLower();
  if (lower.isEmpty()) {
    switch (slot) {
      case 1:
        return VariantAxis::color;
      case 2:
        return VariantAxis::storage;
      default:
        return VariantAxis::ram;
    }
  }
  // The order of these tests matters: "Chrome color" also contains "rom", yet counts as a color.
  if (lower.contains(u"color") || lower.contains(u"colour")) return VariantAxis::color;
  if (lower.contains(u"storage") || lower.contains(u"rom") || lower.contains(u"ssd") || lower.contains(u"hdd")) {
    return VariantAxis::storage;
  }
  if (lower.contains(u"ram")) return VariantAxis::ram;
  return VariantAxis::none;
}

// Compares without case and keeps the first spelling: "Black" followed by "black" leaves "Black".
void appendDistinct(QStringList &list, const QString &value) {
  const QString lower = value.toLower();
  for (const QString &existing : list) {
    if (existing.toLower() == lower) return;
  }
  list.append(value);
}

}  // namespace device_axis_detail

DeviceAxisOptions DeviceAxisOptions::fromVariants(const Json &variants) {
  using namespace device_axis_detail;
  DeviceAxisOptions options;
  // Anything but an array gives three empty lists.
  if (!variants.is_array()) return options;
  for (const Json &variant : variants) {
    if (!variant.is_object()) continue;
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string prefix = "option" + std::to_string(slot);
      // A label that is not a text counts as missing.
      const QString label = readString(variant, prefix + "_label").value_or(QString());
      const VariantAxis axis = axisOfSlot(label, slot);
      if (axis == VariantAxis::none) continue;
      const QString value = trimText(readString(variant, prefix + "_value").value_or(QString()));
      if (value.isEmpty()) continue;
      appendDistinct(axis == VariantAxis::color ? options.colors
                     : axis == VariantAxis::storage ? options.storages
                                                    : options.rams,
                     value);
    }
  }
  return options;
}

}  // namespace tavro
