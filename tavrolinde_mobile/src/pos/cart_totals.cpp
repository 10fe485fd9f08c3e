#include "tavrolinde_mobile/src/pos/cart_totals.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"

namespace tavro {

namespace cart_totals_detail {

qint64 sumLines(const QList<CartLine> &lines, qint64 (*value)(const CartLine &)) {
  qint64 sum = 0;
  for (const CartLine &line : lines) sum = addMinor(sum, value(line));
  return sum;
}

qint64 lineTotalOf(const CartLine &line) { return line.lineTotal().minor(); }
qint64 lineDiscountOf(const CartLine &line) { return line.lineDiscountApplied().minor(); }

// The promotion of a line as the cart counts it: at most the line total, only for a positive total.
qint64 promoOf(const CartLine &line) {
  const qint64 total = line.lineTotal().minor();
  if (line.promoDiscountMinor < 1 || total <= 0) return 0;
  return qMin(line.promoDiscountMinor, total);
}

}  // namespace cart_totals_detail

// CartLine

Money CartLine::lineTotal() const {
  if (lineTotalOverrideMinor) return Money(*lineTotalOverrideMinor);
  if (isLoose && !qtyMilli) {
    // Loose pieces at the pack's own per-piece price are the pack price shared out, rounded once for the
    // line: the per-piece price shown is cut to whole paisa and would lose up to a paisa a piece.
    const qint64 pack = product.sellingPriceMinor.minor();
    const qint64 factor = sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
    if (factor > 1 && unitPrice.minor() == loosePriceMinor(pack, factor)) return Money(looseLineMinor(pack, factor, qty));
  }
  return Money(mulMinor(unitPrice.minor(), qty));
}

Money CartLine::lineDiscountApplied() const {
  if (lineDiscountPaisa < 1) return Money(0);
  return Money(qMin(lineDiscountPaisa, lineTotal().minor()));
}

Money CartLine::lineNet() const { return Money(subMinor(lineTotal().minor(), lineDiscountApplied().minor())); }

// Cart

Money Cart::subtotal() const { return Money(cart_totals_detail::sumLines(lines, cart_totals_detail::lineTotalOf)); }

Money Cart::lineDiscountTotal() const {
  return Money(cart_totals_detail::sumLines(lines, cart_totals_detail::lineDiscountOf));
}

Money Cart::discountAmount() const {
  const auto *flat = std::get_if<FlatDiscount>(&discount);
  if (!flat) return Money(0);
  const qint64 cap = qMax<qint64>(0, subMinor(subtotal().minor(), lineDiscountTotal().minor()));
  return Money(qMin(flat->amount.minor(), cap));
}

Money Cart::promoDiscount() const { return Money(cart_totals_detail::sumLines(lines, cart_totals_detail::promoOf)); }

Money Cart::totalDiscount() const { return Money(addMinor(discountAmount().minor(), lineDiscountTotal().minor())); }

Money Cart::taxableAmount() const {
  qint64 taxable = subtotal().minor();
  taxable = subMinor(taxable, lineDiscountTotal().minor());
  taxable = subMinor(taxable, discountAmount().minor());
  taxable = subMinor(taxable, promoDiscount().minor());
  return Money(qMax<qint64>(0, taxable));
}

Money Cart::vat() const {
  qint64 sum = 0;
  for (const qint64 lineVat : computeVatLines(lines, defaultVatRateBps)) sum = addMinor(sum, lineVat);
  const qint64 sub = subtotal().minor();
  if (sum < 1 || sub < 1) return Money(0);
  const qint64 discounts =
      addMinor(addMinor(lineDiscountTotal().minor(), discountAmount().minor()), promoDiscount().minor());
  if (discounts <= 0) return Money(sum);
  // Scaled over the whole cart, whatever the rates of the discounted lines.
  return Money(vatAfterDiscountsMinor(sum, sub, discounts));
}

Money Cart::total() const { return Money(addMinor(taxableAmount().minor(), vat().minor())); }

// Payment

std::optional<Money> Payment::changeDue() const {
  if (kind != PaymentKind::cash || !tendered) return std::nullopt;
  return Money(changeDueMinor(tendered->minor(), amount.minor()));
}

QList<qint64> computeVatLines(const QList<CartLine> &lines, qint64 defaultVatRateBps) {
  const qint64 fallbackRate = defaultVatRateBps < 0 ? 0 : defaultVatRateBps;
  QList<qint64> out;
  out.reserve(lines.size());
  for (const CartLine &line : lines) {
    const qint64 rate = clampMinor(line.vatRateBps.value_or(fallbackRate), 0, kMaxVatRateBps);
    const qint64 total = line.lineTotal().minor();
    out.append(total > 0 && rate > 0 ? vatOfLineMinor(total, rate) : 0);
  }
  return out;
}

}  // namespace tavro
