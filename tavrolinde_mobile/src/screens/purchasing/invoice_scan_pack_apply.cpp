/*
 * Converts a reviewed line from packs to pieces and back. Applying a pack saves the earlier
 * quantity, rate and free count in appliedConversion; while that is set, typed quantity and cost
 * are read as pack figures and converted again, and undo restores from the saved values. Its
 * presence is the state the row functions branch on.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

void writeScanRowBonus(InvoiceScanReviewRow &row, qint64 n) { row.bonusText = n >= 1 ? QString::number(n) : QString(); }

}  // namespace

// An applied factor wins over whatever the basis now says.
std::optional<qint64> scanRowPackFactorOffered(const InvoiceScanReviewRow &row) {
  if (row.grid.appliedConversion) return row.grid.appliedConversion->factor;
  const ScanPackBasis basis = row.grid.packBasis();
  switch (basis.kind) {
    case ScanPackBasisKind::none:
      return std::nullopt;
    case ScanPackBasisKind::agree:
    case ScanPackBasisKind::unstated:
      return basis.productCount;
    case ScanPackBasisKind::conflict:
      return basis.offeredCount;  // none where the product's figure measures contents
  }
  return std::nullopt;
}

void reconcileScanRowPack(InvoiceScanReviewRow &row) {
  const ScanPackBasis basis = row.grid.packBasis();
  // Only agreement converts without asking; the other kinds leave the row untouched.
  if (basis.kind != ScanPackBasisKind::agree || !basis.productCount) return;
  applyScanRowPack(row, *basis.productCount, basis.printedText);
}

void applyScanRowPack(InvoiceScanReviewRow &row, qint64 factor, const std::optional<QString> &printed) {
  InvoiceScanGridRow &grid = row.grid;
  // Stops a second call from converting figures that already count pieces.
  if (grid.appliedConversion) return;
  const FloorPackConversion c = floorPackConversion(factor, grid.qty, grid.rateMinor);
  const qint64 bonus = scanRowBonusQty(row);
  AppliedPackConversion conversion;
  conversion.qtyBefore = grid.qty;
  conversion.rateBeforeMinor = grid.rateMinor;
  conversion.freeQtyBefore = bonus;
  conversion.factor = c.factor;
  const QString packText = grid.packText ? trimText(*grid.packText) : QString();
  // Takes the first non-empty text of the caller's, the row's trimmed pack text and the factor in
  // digits.
  conversion.printedPack = printed && !printed->isEmpty() ? *printed : !packText.isEmpty() ? packText : QString::number(c.factor);
  grid.qty = c.pieces;
  if (grid.rateMinor > 0) grid.rateMinor = c.unitCostMinor;
  grid.appliedConversion = conversion;
  grid.packConfirmed = true;
  // Free goods typed by the user count pieces; the invoice's own figure already counts packs.
  writeScanRowBonus(row, row.bonusTyped ? bonus / c.factor : bonus);
}

void undoScanRowPack(InvoiceScanReviewRow &row) {
  InvoiceScanGridRow &grid = row.grid;
  if (!grid.appliedConversion) return;
  // Copied because reset() below destroys the stored conversion.
  const AppliedPackConversion conversion = *grid.appliedConversion;
  grid.qty = conversion.qtyBefore;
  grid.rateMinor = conversion.rateBeforeMinor;
  const qint64 f = std::max<qint64>(1, conversion.factor);
  const qint64 current = scanRowBonusQty(row);
  const qint64 before = conversion.freeQtyBefore.value_or(0);
  const qint64 expected = row.bonusTyped ? before / f : before;
  grid.appliedConversion.reset();
  grid.packConfirmed = false;
  // An unchanged free count returns exactly, an edited one is multiplied out. For 25 typed pieces
  // and factor 10, a current 2 gives back 25, but 3 gives 30.
  writeScanRowBonus(row, current == expected ? before : f * current);
}

void typeScanRowQty(InvoiceScanReviewRow &row, qint64 n) {
  InvoiceScanGridRow &grid = row.grid;
  if (!grid.appliedConversion) {
    grid.qty = n;
    return;
  }
  AppliedPackConversion conversion = *grid.appliedConversion;
  grid.qty = floorPackConversion(conversion.factor, n, conversion.rateBeforeMinor).pieces;
  // Undo now returns the newly typed pack count, not the one first converted.
  conversion.qtyBefore = std::max<qint64>(0, n);
  // The saved free count no longer applies, so nothing is reported as stranded after this.
  conversion.freeQtyBefore = 0;
  grid.appliedConversion = conversion;
}

void typeScanRowCost(InvoiceScanReviewRow &row, qint64 n) {
  InvoiceScanGridRow &grid = row.grid;
  if (!grid.appliedConversion) {
    grid.rateMinor = n;
    return;
  }
  AppliedPackConversion conversion = *grid.appliedConversion;
  // Uses the saved pack quantity, since grid.qty already counts pieces.
  grid.rateMinor = floorPackConversion(conversion.factor, conversion.qtyBefore, n).unitCostMinor;
  conversion.rateBeforeMinor = std::max<qint64>(0, n);
  conversion.freeQtyBefore = 0;
  grid.appliedConversion = conversion;
}

qint64 strandedScanRowBonus(const InvoiceScanReviewRow &row) {
  if (!row.grid.appliedConversion) return 0;
  const qint64 f = std::max<qint64>(1, row.grid.appliedConversion->factor);
  const qint64 stranded = row.grid.appliedConversion->freeQtyBefore.value_or(0) - f * scanRowBonusQty(row);
  return stranded >= 1 ? stranded : 0;
}

qint64 scanTypedQty(const QString &text) {
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  // Out-of-range numbers become 0 rather than being clamped, as do empty text and 2.5.
  return ok && value >= 1 && value <= kScanRowMaxQty ? value : 0;
}

qint64 scanTypedCostMinor(const QString &text) {
  const PaisaValidationResult result = validateMoneyTaka(text);
  // Invalid text and a valid entry without an amount both give 0.
  return result.isValid() ? result.paisa.value_or(0) : 0;
}

}  // namespace tavro
