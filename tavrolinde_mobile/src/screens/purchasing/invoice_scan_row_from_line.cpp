/*
 * Turns a line read by the server into an editable row, and works out from the row's figures and
 * typed texts what goes into stock, what a piece costs and whether the row can be confirmed. The
 * texts are parsed again at every call, so no parsed amount can fall behind the typing. The fold
 * of free goods into the piece count is the base: the discount ceiling and the zero-cost check
 * both read its result.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QTimeZone>

#include <limits>

namespace tavro {

namespace {

// Holds a value at the edge of the range instead of letting it wrap to the other sign.
qint64 scanRowClamp(__int128 value) {
  if (value > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
  if (value < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
  return qint64(value);
}

// Blank and refused texts both give none; the Invalid checks below tell them apart by looking at
// the text again.
std::optional<qint64> scanRowMoney(const QString &text, qint64 maxPaisa) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  MoneyTakaOptions options;
  options.maxPaisa = maxPaisa;
  const PaisaValidationResult result = validateMoneyTaka(trimmed, options);
  if (!result.isValid() || !result.paisa) return std::nullopt;
  return result.paisa;
}

}  // namespace

qint64 scanRowBonusQty(const InvoiceScanReviewRow &row) {
  bool ok = false;
  const qint64 value = trimText(row.bonusText).toLongLong(&ok);
  return ok && value > 0 ? value : 0;
}

// Spreads the paid amount over paid and free pieces. Without a conversion, 10 pieces at 500 paisa
// with 2 free make 12 pieces and 5000 paid; 5000 / 12 gives a unit cost of 416, goods of 4992 and
// a residual of 8.
ScanRowFold scanRowFold(const InvoiceScanReviewRow &row) {
  const std::optional<AppliedPackConversion> &conversion = row.grid.appliedConversion;
  // At least 1, since the rate is divided by it below.
  const qint64 f = conversion ? std::max<qint64>(1, conversion->factor) : 1;
  const qint64 q = row.grid.qty >= 1 ? row.grid.qty : 0;
  const qint64 c = row.grid.rateMinor >= 1 ? row.grid.rateMinor : 0;
  ScanRowFold fold;
  fold.bonusPieces = scanRowClamp(__int128(f) * scanRowBonusQty(row));
  fold.pieces = scanRowClamp(__int128(q) + fold.bonusPieces);
  const __int128 amount = __int128(q) * c;
  // Rounded down, so the goods value does not exceed the amount and what is lost shows up as the
  // residual.
  fold.unitCostMinor = fold.pieces < 1 ? 0 : scanRowClamp(amount / fold.pieces);
  fold.paidMinor = scanRowClamp(amount);
  // While quantity and rate are still what the conversion made of them, the paid amount is taken
  // from the packs, before the rate was rounded. 3 packs of 7 at 1000 paisa become 21 pieces at
  // 142, which is 2982, but 3000 was paid and the residual is 18. Once either figure is edited,
  // the plain product counts.
  if (conversion && __int128(q) == __int128(conversion->qtyBefore) * f && c == conversion->rateBeforeMinor / f) {
    fold.paidMinor = scanRowClamp(__int128(conversion->qtyBefore) * conversion->rateBeforeMinor);
  }
  fold.goodsMinor = scanRowClamp(__int128(fold.pieces) * fold.unitCostMinor);
  fold.roundingResidualMinor = std::max<qint64>(0, fold.paidMinor - fold.goodsMinor);
  return fold;
}

std::optional<qint64> scanRowVatMinor(const InvoiceScanReviewRow &row) { return scanRowMoney(row.vatText, 1'000'000'000'000); }
std::optional<qint64> scanRowDiscountMinor(const InvoiceScanReviewRow &row) { return scanRowMoney(row.discountText, 1'000'000'000'000); }

std::optional<qint64> scanRowMrpMinor(const InvoiceScanReviewRow &row) {
  const std::optional<qint64> mrp = scanRowMoney(row.mrpText, kScanRowMaxMrpMinor);
  if (!mrp || *mrp <= 0) return std::nullopt;
  return mrp;
}

bool scanRowVatInvalid(const InvoiceScanReviewRow &row) { return !trimText(row.vatText).isEmpty() && !scanRowVatMinor(row); }
bool scanRowDiscountInvalid(const InvoiceScanReviewRow &row) {
  return !trimText(row.discountText).isEmpty() && !scanRowDiscountMinor(row);
}
// A typed 0 is invalid here, because scanRowMrpMinor gives none for it.
bool scanRowMrpInvalid(const InvoiceScanReviewRow &row) { return !trimText(row.mrpText).isEmpty() && !scanRowMrpMinor(row); }

// Measured against the rounded goods value, not the paid amount: with goods of 4992 and VAT of
// 100, a discount of 5092 passes and 5093 does not. A text that cannot be read counts as 0 here
// and is caught by its own check.
bool scanRowDiscountOverCeiling(const InvoiceScanReviewRow &row) {
  const qint64 goods = scanRowFold(row).goodsMinor;
  if (goods <= 0) return false;
  const qint64 discount = scanRowDiscountMinor(row).value_or(0);
  if (discount <= 0) return false;
  const qint64 vat = std::max<qint64>(0, scanRowVatMinor(row).value_or(0));
  return __int128(goods) + vat < discount;
}

// One piece at 5 paisa with 9 free gives 5 / 10, rounded down to 0. Rows still without a quantity
// or rate are left to the plain checks.
bool scanRowBonusLeavesZeroCost(const InvoiceScanReviewRow &row) {
  return row.grid.qty >= 1 && row.grid.rateMinor >= 1 && scanRowFold(row).unitCostMinor <= 0;
}

bool scanRowPackUnresolved(const InvoiceScanReviewRow &row) {
  const ScanPackBasisKind kind = row.grid.packBasis().kind;
  return (kind == ScanPackBasisKind::conflict || kind == ScanPackBasisKind::unstated) && !row.grid.packConfirmed;
}

bool scanRowIsValidFor(const InvoiceScanReviewRow &row, bool requireBatch, bool requireExpiry) {
  if (!row.grid.isMatched()) return false;
  if (requireBatch && trimText(row.grid.batchText).isEmpty()) return false;
  if (requireExpiry && !row.grid.expiry) return false;
  if (scanRowPackUnresolved(row)) return false;
  if (row.grid.qty <= 0 || row.grid.qty > kScanRowMaxQty || row.grid.rateMinor <= 0) return false;
  if (scanRowVatInvalid(row) || scanRowDiscountInvalid(row) || scanRowMrpInvalid(row)) return false;
  return !scanRowDiscountOverCeiling(row) && !scanRowBonusLeavesZeroCost(row);
}

QDateTime scanRowExpiryInstant(const InvoiceScanReviewRow &row) {
  if (!row.grid.expiry) return {};
  if (row.expiryPicked) return pickedExpiryInstant(*row.grid.expiry);
  // Built in UTC, so the device's time zone cannot shift the printed day.
  return QDateTime(*row.grid.expiry, QTime(0, 0), QTimeZone::utc());
}

qint64 scanRowExpirySeconds(const InvoiceScanReviewRow &row, bool hasExpiry) {
  if (!row.grid.expiry) return hasExpiry ? 0 : kScanNoExpirySeconds;
  return scanRowExpiryInstant(row).toMSecsSinceEpoch() / 1000;
}

// A price that was not read is held as 0 and so shows as an empty field.
QString scanCostText(qint64 minor) { return minor == 0 ? QString() : minorToLineAmountInput(minor); }

ScanPackProduct scanPackProductOf(const InvoiceMatchCandidateDto &candidate) {
  return ScanPackProduct{candidate.packSize, candidate.baseUom, candidate.dosageForm, candidate.uomHierarchyJson};
}

InvoiceScanReviewRow invoiceScanRowFromLine(const InvoiceExtractLineDto &line, const QString &key) {
  // Without the server's preselect flag the best match is not bound; the row starts unmatched and
  // the user chooses.
  const std::optional<InvoiceMatchCandidateDto> preselected = line.preselect ? line.best : std::nullopt;
  const qint64 bonus = line.bonusQty.value_or(0) >= 1 ? *line.bonusQty : 0;
  InvoiceScanReviewRow row;
  InvoiceScanGridRow &grid = row.grid;
  grid.rowKey = key;
  grid.extractedName = line.name;
  if (line.expiryPrinted && line.expiry) {
    grid.printedExpiry = line.expiry;
    // The printed text is kept even when it does not parse; a date that does parse is marked
    // unverified.
    grid.expiry = parsePrintedExpiry(*line.expiry);
    grid.expiryUnverified = grid.expiry.has_value();
  }
  if (preselected) {
    row.matchConfidence = preselected->confidence;
    grid.confidence = preselected->confidence;
    grid.productId = preselected->productId;
    grid.productName = preselected->name;
    grid.packFacts = scanPackProductOf(*preselected);
  }
  // A missing quantity, or one below 1, becomes 1, while a missing price stays 0 and keeps the row
  // invalid until a cost is entered.
  grid.qty = line.qty.value_or(0) >= 1 ? *line.qty : 1;
  grid.rateMinor = line.unitPriceMinor.value_or(0);
  grid.batchText = line.batchNo ? trimText(*line.batchNo) : QString();
  grid.packText = line.pack;
  grid.candidates = line.candidates;
  // Keeps the best match on offer when the server sent no list.
  if (grid.candidates.isEmpty() && line.best) grid.candidates.append(*line.best);
  grid.lead = line.margin;
  grid.preselect = line.preselect;
  row.qtyText = QString::number(grid.qty);
  row.costText = scanCostText(grid.rateMinor);
  row.vatText = minorToLineAmountInput(line.lineVatMinor);
  row.discountText = minorToLineAmountInput(line.lineDiscountMinor);
  row.bonusText = bonus >= 1 ? QString::number(bonus) : QString();
  // Runs last, once product, pack text, quantity and rate are all in the row for the pack
  // conversion to work from.
  reconcileScanRowPack(row);
  return row;
}

InvoiceScanReviewRow blankInvoiceScanRow(const QString &key) {
  InvoiceScanReviewRow row;
  row.grid.rowKey = key;
  // Number and text are set together, since the sums use the one and the card shows the other.
  row.grid.qty = 1;
  row.qtyText = QStringLiteral("1");
  return row;
}

}  // namespace tavro
