/*
 * Merges three sources of category names into one sorted choice list. Each value passes through
 * the same adding step, in the order current, learned, built-in, so the earliest source decides
 * the spelling shown; the sort afterwards decides only the position.
 */
#include "tavrolinde_mobile/src/util/device_category_options.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace tavro {

const QStringList &builtInDeviceCategories() {
  static const QStringList categories = {
      QStringLiteral("Phones"),       QStringLiteral("Tablets"),   QStringLiteral("Laptops"),
      QStringLiteral("Desktops"),     QStringLiteral("Smart Watch"), QStringLiteral("Headphone"),
      QStringLiteral("Earbuds"),      QStringLiteral("Speaker"),   QStringLiteral("Power Bank"),
      QStringLiteral("Charger"),      QStringLiteral("Cable"),     QStringLiteral("Case & Cover"),
      QStringLiteral("Camera"),       QStringLiteral("Monitor"),   QStringLiteral("Router"),
      QStringLiteral("Gaming"),       QStringLiteral("Accessories"),
  };
  return categories;
}

QStringList deviceCategoryOptions(const std::optional<QString> &current, const std::optional<QStringList> &learned) {
  // Kept with their lower-cased form, which is both the duplicate key and the sort key.
  QList<std::pair<QString, QString>> kept;
  // Holds the lower-cased forms already kept, so a repeat is found without scanning the list.
  QSet<QString> seen;
  auto add = [&kept, &seen](const QString &raw) {
    const QString value = trimText(raw);
    if (value.isEmpty()) return;
    const QString lower = value.toLower();
    if (seen.contains(lower)) return;
    seen.insert(lower);
    kept.append({lower, value});
  };
  // Goes first so that the current spelling survives: with "phones" as the current category, the
  // built-in "Phones" is dropped.
  if (current) add(*current);
  if (learned) {
    for (const QString &value : *learned) add(value);
  }
  for (const QString &value : builtInDeviceCategories()) add(value);
  // Compares the keys by code unit, not by locale. No two keys are equal, so the unstable sort has
  // no ties to reorder.
  std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  QStringList out;
  for (const auto &entry : kept) out.append(entry.second);
  return out;
}

}  // namespace tavro
