#include "tavrolinde_mobile/src/net/warranty_client.h"

namespace tavro {

QString warrantyResolutionLabel(const QString &key, bool bengali) {
  static const struct {
    const char *key, *en, *bn;
  } labels[] = {{"repair", "Repaired", "মেরামত"},
                {"part_replace", "Part replaced", "যন্ত্রাংশ প্রতিস্থাপন"},
                {"equivalent_swap", "Equivalent swap", "সমমানের বিনিময়"},
                {"refund", "Refunded", "রিফান্ড করা হয়েছে"},
                {"rejected", "Rejected", "প্রত্যাখ্যাত"}};
  for (const auto &label : labels) {
    if (key == QLatin1String(label.key)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  return key;
}

}  // namespace tavro
