/*
 * Walks the field definitions in order, looks up each typed text by the field's key and routes it
 * by the definition's persist target; a separate function groups the same definitions into display
 * rows.
 */
#include "tavrolinde_mobile/src/pos/unit_field_payload.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>

namespace tavro {

namespace {

// The first `limit` code points of `text`; no limit when it is 0 or less.
QString firstCodePoints(const QString &text, int limit) {
  if (limit <= 0) return text;
  qsizetype units = 0;
  int points = 0;
  while (units < text.size() && points < limit) {
    // A surrogate pair advances two units but counts as one point, so the cut never splits a pair;
    // a lone surrogate counts as one.
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate()) ? 2 : 1;
    ++points;
  }
  return text.left(units);
}

}  // namespace

UnitFieldIntake buildUnitFieldIntake(const QList<SerializedUnitField> &fields, const QHash<QString, QString> &values) {
  UnitFieldIntake intake;
  QList<std::pair<QString, std::optional<QString>>> attrs;
  for (const SerializedUnitField &field : fields) {
    const UnitFieldDef &def = field.def;
    // A key absent from `values` yields an empty string and is skipped below just like a blank
    // entry.
    const QString value = firstCodePoints(trimText(values.value(def.key)), def.maxLength);
    if (value.isEmpty()) continue;
    if (!def.persist.isColumn) {
      attrs.append({def.persist.key, value});
      continue;
    }
    if (def.inputKind == UnitFieldInputKind::number) {
      bool ok = false;
      qint64 number = value.toLongLong(&ok);
      if (!ok) continue;
      // The maximum is applied last: with limits 1 and 100, 0 becomes 1 and 250 becomes 100.
      if (def.min) number = std::max(number, *def.min);
      if (def.max) number = std::min(number, *def.max);
      intake.columns[def.persist.key.toStdString()] = number;
    } else {
      intake.columns[def.persist.key.toStdString()] = value.toStdString();
    }
  }
  if (!attrs.isEmpty()) {
    const UnitAttrsMerge merged = mergeUnitAttrs(attrs);
    // A failed merge leaves attrsJson unset while the columns are still returned.
    if (merged.ok) intake.attrsJson = merged.attrsJson;
  }
  return intake;
}

QList<QList<SerializedUnitField>> unitFieldRows(const QList<SerializedUnitField> &fields) {
  const auto isShort = [](const SerializedUnitField &field) {
    return field.def.inputKind == UnitFieldInputKind::number || field.def.maxLength < 500;
  };
  QList<QList<SerializedUnitField>> rows;
  for (const SerializedUnitField &field : fields) {
    // Only the last row can grow: short, long, short, short gives [short], [long], [short, short].
    if (!rows.isEmpty() && rows.last().size() == 1 && isShort(rows.last().first()) && isShort(field)) {
      rows.last().append(field);
    } else {
      rows.append({field});
    }
  }
  return rows;
}

}  // namespace tavro
