/*
 * Works out pieces per received pack and uses that factor to restate a line typed in packs. The
 * dosage form, base unit and unit hierarchy first decide whether the pack size counts pieces at
 * all; only then is a factor computed. Callers that need a plain multiplier get 1 where no factor
 * exists.
 */
#include "tavrolinde_mobile/src/pos/grn_pack_math.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/utils/uom.h"

namespace tavro {

namespace grn_pack_math_detail {

// Minor units as taka with exactly two decimals, no grouping: 1250 → "12.50". Never negative here.
QString takaTwoDecimals(qint64 minor) {
  // The remainder is padded to two digits: 1205 gives "12.05", where an unpadded 5 would read as
  // 12.5.
  return QString::number(minor / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(minor % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace grn_pack_math_detail

std::optional<qint64> packSizeHint(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                                   std::optional<qint64> packSize, const std::optional<QString> &uomHierarchyJson) {
  if (!packSize || *packSize <= 0) return std::nullopt;
  // This test must precede the factor: for a pack measured in ml, the number would otherwise be
  // taken for a piece count.
  if (!packFactorIsPieceCount(baseUom, dosageForm, uomHierarchyJson)) return std::nullopt;
  const qint64 factor = sellablePackFactor(baseUom, dosageForm, *packSize, uomHierarchyJson);
  if (factor <= 0) return std::nullopt;
  return factor;
}

qint64 linePieceFactor(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                       std::optional<qint64> packSize, const std::optional<QString> &uomHierarchyJson) {
  const std::optional<qint64> hint = packSizeHint(baseUom, dosageForm, packSize, uomHierarchyJson);
  return hint && *hint > 0 ? *hint : 1;
}

PackTrapFix packTrapFix(qint64 factor, qint64 quantityPacks, const QString &costText) {
  const qint64 typedCost = validateMoneyTaka(costText).paisa.value_or(0);
  const FloorPackConversion conversion = floorPackConversion(factor, quantityPacks, typedCost);
  PackTrapFix fix;
  fix.quantity = conversion.pieces;
  // Without a cost above 0 the typed text is kept, so an empty field stays empty instead of
  // turning into "0.00".
  fix.costText = typedCost > 0 ? grn_pack_math_detail::takaTwoDecimals(conversion.unitCostMinor) : costText;
  return fix;
}

std::optional<QString> declaredPackUom(const std::optional<QString> &uomHierarchyJson, std::optional<qint64> packSize) {
  if (!packSize || *packSize <= 0) return std::nullopt;
  std::optional<UomHierarchy> hierarchy = parseUomHierarchy(uomHierarchyJson);
  if (!hierarchy) return std::nullopt;
  return packUomOf(*hierarchy);
}

}  // namespace tavro
