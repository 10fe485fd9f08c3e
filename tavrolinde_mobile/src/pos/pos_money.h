// The counter's money arithmetic: every amount the till derives goes through these helpers. Products are
// taken exactly in 128 bits and each quotient is rounded the way its rule names. An amount that no longer
// fits a qint64 is held at the nearest end of the range instead of wrapping (the typed amounts are capped
// far below it, so only corrupt stored data gets there).
#pragma once

#include <QtGlobal>

namespace tavro {

// v held at the ends of qint64.
qint64 saturateMinor(__int128 v);

// Exact sum and product, held at the ends of qint64.
qint64 addMinor(qint64 a, qint64 b);
qint64 subMinor(qint64 a, qint64 b);
qint64 mulMinor(qint64 a, qint64 b);

// v held between lo and hi (lo <= hi).
qint64 clampMinor(qint64 v, qint64 lo, qint64 hi);

// VAT of one line: line total × rate ÷ 10,000, cut toward zero to whole paisa.
qint64 vatOfLineMinor(qint64 lineTotalMinor, qint64 rateBps);

// The cart's VAT scaled down by its discounts: vat × (subtotal − discounts) ÷ subtotal, multiplied first
// and cut toward zero last. A subtotal of 0 or less gives 0.
qint64 vatAfterDiscountsMinor(qint64 vatSumMinor, qint64 subtotalMinor, qint64 discountsMinor);

// Change on a cash tender: tendered − amount held between 0 and 2^31.
qint64 changeDueMinor(qint64 tenderedMinor, qint64 amountMinor);

// Monthly instalment: the down payment capped at the total, the rest divided by the months and rounded up.
// Nothing financed, or a plan without months, gives 0.
qint64 emiMonthlyMinor(qint64 totalMinor, qint64 downPaymentMinor, qint64 months);

// A percentage promotion on a gross amount: gross × basis points ÷ 10,000 as the floating-point quotient,
// rounded to whole paisa with halves away from zero. The exact integer quotient is used wherever it equals
// the floating result (|gross × bps| up to 2^53, the range of every real cart); beyond it the floating
// quotient itself decides.
qint64 promoPercentDiscountMinor(qint64 grossMinor, qint64 bps);

// Amount of a weighed quantity: thousandths × rate per kilogram or litre ÷ 1,000, halves away from zero;
// 0 when either is below 1.
qint64 weightLineNetMinor(qint64 qtyMilli, qint64 ratePerUomMinor);

// Price of one loose piece: the pack price divided by the pieces in a pack (below 1 counts as 1), cut
// toward zero.
qint64 loosePriceMinor(qint64 packPriceMinor, qint64 piecesPerPack);

// Amount of `pieces` loose pieces of a pack: pack price × pieces ÷ pieces per pack (below 1 counts as 1),
// rounded once, halves away from zero, so 5 tablets of a Tk 9.55 strip of 10 are Tk 4.78, not 5 × Tk 0.95.
qint64 looseLineMinor(qint64 packPriceMinor, qint64 piecesPerPack, qint64 pieces);

// part ÷ whole in tenths of a percent (333 for 33.3 %), halves away from zero; whole must be above 0.
qint64 percentTenths(qint64 partMinor, qint64 wholeMinor);

}  // namespace tavro
