/*
 * Joins two suggestion lists into one without repeats, keeping the order in which values are first
 * met.
 */
#include "tavrolinde_mobile/src/util/gadget_variant_suggestions.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

namespace tavro {

QStringList unionSuggestions(const QStringList &builtIn, const std::optional<QStringList> &learned) {
  QStringList out;
  QSet<QString> seen;
  auto add = [&out, &seen](const QString &raw) {
    const QString value = trimText(raw);
    if (value.isEmpty()) return;
    const QString lower = value.toLower();
    // The check covers both lists, so a learned "BLACK" is dropped after a built-in "Black".
    if (seen.contains(lower)) return;
    seen.insert(lower);
    out.append(value);
  };
  for (const QString &value : builtIn) add(value);
  if (learned) {
    for (const QString &value : *learned) add(value);
  }
  return out;
}

}  // namespace tavro
