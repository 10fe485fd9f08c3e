/*
 * Builds pack and count texts from the word table of the pack rules and the stored pack data. The
 * unit's word is looked up first, and English endings are then chosen on that display word, not on
 * the unit as given.
 */
#include "tavrolinde_mobile/src/pos/pack_text.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <algorithm>

namespace tavro {

QString packPieceUomToken(const std::optional<QString> &dosageForm, qint64 pieceCount,
                          const std::optional<QString> &containerWord) {
  return packPieceUom(dosageForm, pieceCount, containerWord).uom;
}

QString packUnitCountWord(const QString &unit, bool bengali) {
  const QString word = uomWordLocalized(unit, bengali);
  if (bengali) return word;
  if (word.endsWith(QLatin1Char('y'))) return word.chopped(1) + QStringLiteral("ies");
  return word + QLatin1Char('s');
}

QString unitWordForCount(qint64 count, const QString &unit, bool bengali) {
  const QString word = uomWordLocalized(unit, bengali);
  // Words already ending in "s" pass unchanged, and "x" is handled before the general plural,
  // which would only add an "s". A count of 0 takes the plural.
  if (count == 1 || bengali || word.endsWith(QLatin1Char('s'))) return word;
  if (word.endsWith(QLatin1Char('x'))) return word + QStringLiteral("es");
  return packUnitCountWord(unit, false);
}

QString stockCountText(qint64 count, const std::optional<QString> &unit, bool bengali) {
  const QString figure = localizedCount(count, bengali);
  // uomWordLocalized echoes a unit it does not know, so the table is asked first; otherwise "each"
  // would appear after the figure.
  if (!unit || !hasUomWords(*unit)) return bengali ? figure + QStringLiteral("টি") : figure;
  return figure + QLatin1Char(' ') + unitWordForCount(count, *unit, bengali);
}

QString packTextFromStored(qint64 packSize, const std::optional<QString> &uomHierarchyJson) {
  const qint64 factor = packFactorWithUom(packSize, uomHierarchyJson);
  const std::optional<qint64> inner = parsePackHierarchyEditor(uomHierarchyJson).piecesPerStrip;
  // The test above 1 comes before the remainder, so a level of 0 is never divided by and a level
  // of 1 stays as digits.
  if (inner && *inner > 1 && factor % *inner == 0) {
    return QString::number(std::max<qint64>(factor / *inner, 1)) + QLatin1Char('x') + QString::number(*inner);
  }
  return QString::number(factor);
}

}  // namespace tavro
