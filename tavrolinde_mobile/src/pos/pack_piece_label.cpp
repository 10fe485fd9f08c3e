/*
 * Builds one price label: it counts the pieces in the pack, chooses words for pack and piece, and
 * adds the price of one piece when the pack holds at least two.
 */
#include "tavrolinde_mobile/src/pos/pack_piece_label.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"
#include "tavrolinde_shared/src/utils/money.h"

namespace tavro {

std::optional<QString> mrpUnitLabel(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                                    bool bengali, std::optional<qint64> mrpMinor, std::optional<qint64> packSize,
                                    const std::optional<QString> &uomHierarchyJson) {
  if (!mrpMinor || *mrpMinor <= 0) return std::nullopt;
  const QString prefix = bengali ? QStringLiteral("এমআরপি") : QStringLiteral("MRP");
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  auto money = [&options](qint64 minor) { return Money(minor).format(options); };

  const qint64 pieceFactor = linePieceFactor(baseUom, dosageForm, packSize, uomHierarchyJson);
  const PackPieceUom piece = packPieceUom(dosageForm, pieceFactor);
  std::optional<QString> packWord = declaredPackUom(uomHierarchyJson, packSize);
  if (!packWord && pieceFactor == 1 && piece.recognised) packWord = piece.uom;

  QString label = prefix + QLatin1Char(' ') + money(*mrpMinor);
  if (pieceFactor < 2) {
    if (packWord) label += QLatin1Char('/') + uomWordLocalized(*packWord, bengali);
    return label;
  }
  // pieceFactor is at least 2 here, so the division is defined: 12000 paisa over 10 pieces gives
  // 1200, and 1000 over 3 gives 333.
  const qint64 perPiece = *mrpMinor / pieceFactor;
  label += QLatin1Char('/') + uomWordLocalized(packWord.value_or(QStringLiteral("pack")), bengali) +
           QStringLiteral(" · ") + money(perPiece) + QLatin1Char('/') + uomWordLocalized(piece.uom, bengali);
  return label;
}

}  // namespace tavro
