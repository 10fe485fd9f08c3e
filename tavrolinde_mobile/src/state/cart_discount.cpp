/*
 * Turns the cashier's discount into paisa and keeps the cart's booked amount in step with it.
 * `apply` spreads the discount over the line totals, `appliedAmountPaisa` adds the shares up to
 * one sum, and `book` writes that sum to the cart. Every cart notification comes back through
 * `cartChanged`, which finds the discounted line again, measures the discount against the cap and
 * books it again if the cart differs. `booking_` is raised while the notifier itself writes to the
 * cart, so its own changes do not start another round. The typed-price functions measure markdowns
 * in the same hundredths of a percent, so both kinds of give-away can be held against one cap.
 */
#include "tavrolinde_mobile/src/state/cart_discount.h"

#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/site_config.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavro {

namespace cart_discount_detail {

// The product in 64-bit integers, the division in floating point, halves to even; not-a-number and the
// infinities give 0.
qint64 halfEvenShare(qint64 total, qint64 hundredths) {
  // A tie goes to the even neighbour: 5 paisa at 5000 is 2.5 and gives 2, 7 paisa at 5000 is 3.5
  // and gives 4.
  const double exact = static_cast<double>(total * hundredths) / 10000.0;
  if (!std::isfinite(exact)) return 0;
  const double floor = std::floor(exact);
  const double fraction = exact - floor;
  qint64 result = static_cast<qint64>(floor);
  if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) ++result;
  return result;
}

// Integer division drops the odd paisa, so 1299 becomes 1200; zero and negative amounts give 0.
qint64 downToWholeTaka(qint64 paisa) { return paisa <= 0 ? 0 : paisa / 100 * 100; }

qint64 sumOf(const QList<qint64> &values) { return std::accumulate(values.begin(), values.end(), qint64{0}); }

}  // namespace cart_discount_detail

using namespace cart_discount_detail;

QString discountPercentText(qint64 hundredths) {
  // The sign is taken off first and written separately, because -5 / 100 is 0 in integers and
  // would lose it; -5 reads "-0.05".
  const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
  return QStringLiteral("%1%2.%3")
      .arg(hundredths < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Checks run in a fixed order and the first refusal is returned, so a missing PIN is reported only
// when the amount itself passed. Both limits are inclusive: a value of 10000 and an `appliedBps`
// equal to `capBps` are accepted.
std::optional<CartDiscountError> CartDiscount::validate(qint64 appliedBps, qint64 capBps, qint64 scopeTotalPaisa) const {
  if (value < 0) return CartDiscountError{CartDiscountErrorKind::negativeValue, QStringLiteral("Discount must be non-negative.")};
  if (kind == CartDiscountKind::percent) {
    if (value > 10000) {
      return CartDiscountError{CartDiscountErrorKind::percentExceedsHundred, QStringLiteral("Discount cannot exceed 100%.")};
    }
    if (appliedBps > capBps && !overrideLogged) {
      return CartDiscountError{CartDiscountErrorKind::exceedsCashierMax,
                               QStringLiteral("Discount of %1% exceeds cashier cap of %2%. Manager PIN required.")
                                   .arg(discountPercentText(appliedBps), discountPercentText(capBps))};
    }
  } else if (value > scopeTotalPaisa) {
    return CartDiscountError{CartDiscountErrorKind::fixedExceedsScopeTotal,
                             QStringLiteral("Fixed discount exceeds the line/cart total.")};
  }
  if (overrideLogged && (!managerPinHash || managerPinHash->isEmpty())) {
    return CartDiscountError{CartDiscountErrorKind::overrideRequiresPin,
                             QStringLiteral("Manager PIN is required for this override.")};
  }
  return std::nullopt;
}

// The result has as many entries as `lineTotals`, with 0 for a line that gets nothing. Percentages
// are rounded line by line; a fixed cart amount is divided in proportion and its rounding loss
// handed out afterwards, so that with no negative totals the shares add up to exactly the amount.
QList<qint64> CartDiscount::apply(const QList<qint64> &lineTotals) const {
  QList<qint64> shares(lineTotals.size(), 0);
  if (lineTotals.isEmpty()) return shares;
  const qint64 total = sumOf(lineTotals);
  if (total <= 0 || value <= 0) return shares;
  if (const LineScope *line = std::get_if<LineScope>(&scope)) {
    // A stale index or a line worth nothing yields zeros. This also guarantees `lineTotal` is at
    // least 1 below, as `std::clamp` needs a lower bound that does not exceed the upper one.
    if (line->index < 0 || line->index >= lineTotals.size() || lineTotals[line->index] < 1) return shares;
    const qint64 lineTotal = lineTotals[line->index];
    const qint64 share = kind == CartDiscountKind::percent ? halfEvenShare(lineTotal, value) : value;
    shares[line->index] = std::clamp<qint64>(share, 0, lineTotal);
    return shares;
  }
  if (kind == CartDiscountKind::percent) {
    for (qsizetype i = 0; i < lineTotals.size(); ++i) {
      if (lineTotals[i] >= 1) shares[i] = std::min(halfEvenShare(lineTotals[i], value), lineTotals[i]);
    }
    return shares;
  }
  // A fixed amount larger than the cart is cut to the cart's total.
  const qint64 amount = std::min(value, total);
  qint64 given = 0;
  for (qsizetype i = 0; i < lineTotals.size(); ++i) {
    if (lineTotals[i] <= 0) continue;
    // The product of two paisa amounts may not fit 64 bits, hence the 128-bit step. Division
    // rounds down: 100 paisa over three lines of 100 gives 33 each, 99 in all.
    shares[i] = static_cast<qint64>(static_cast<__int128>(lineTotals[i]) * amount / total);
    given += shares[i];
  }
  // Line positions are sorted, not the totals, so shares stay in cart order. The largest lines
  // come first, and the stable sort lets the earlier of two equal lines win, which keeps the split
  // repeatable.
  QList<qsizetype> order(lineTotals.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return lineTotals[a] > lineTotals[b]; });
  qint64 remainder = amount - given;
  // The paisa lost to rounding go out one per line. In the example of three lines of 100, the
  // single missing paisa makes the shares 34, 33 and 33.
  for (qsizetype i : order) {
    if (remainder <= 0) break;
    if (shares[i] < lineTotals[i]) {
      ++shares[i];
      --remainder;
    }
  }
  for (qsizetype i = 0; i < lineTotals.size(); ++i) shares[i] = std::min(shares[i], std::max<qint64>(0, lineTotals[i]));
  return shares;
}

// A cart percentage is cut to whole taka after the shares are summed, not per line: two lines of
// 1550 at 10% give 155 + 155 = 310 and book 300, where cutting each line would leave 200.
qint64 CartDiscount::appliedAmountPaisa(const QList<qint64> &lineTotals) const {
  const QList<qint64> shares = apply(lineTotals);
  if (const LineScope *line = std::get_if<LineScope>(&scope)) {
    // `apply` returns zeros for a bad index but does not report it, so the index is tested again
    // before it is used here.
    if (line->index < 0 || line->index >= lineTotals.size()) return 0;
    const qint64 share = shares[line->index];
    const qint64 booked = kind == CartDiscountKind::percent ? downToWholeTaka(share) : share;
    return std::min(booked, lineTotals[line->index]);
  }
  if (kind == CartDiscountKind::fixed) return sumOf(shares);
  return std::min(downToWholeTaka(sumOf(shares)), sumOf(lineTotals));
}

// The same `value` is read in two units: 1250 shows as "12.50%" for a percentage and as 1250 paisa
// of money for a fixed amount.
QString CartDiscount::formatForDisplay() const {
  if (kind == CartDiscountKind::percent) return discountPercentText(value) + QLatin1Char('%');
  return Money(value).format();
}

// The scope is written as "cart" or as "line:" with the position, such as "line:2", which
// `cartDiscountFromJson` parses back. An empty `appliedBy` is written as null, while unset
// optional fields are left out altogether.
Json CartDiscount::toJson() const {
  Json j = Json::object();
  j["kind"] = kind == CartDiscountKind::percent ? "percent" : "fixed";
  j["value"] = value;
  if (const LineScope *line = std::get_if<LineScope>(&scope)) {
    j["scope"] = (QStringLiteral("line:") + QString::number(line->index)).toStdString();
  } else {
    j["scope"] = "cart";
  }
  j["applied_by"] = appliedBy.isEmpty() ? Json(nullptr) : Json(appliedBy.toStdString());
  j["override_logged"] = overrideLogged;
  if (reason) j["reason"] = reason->toStdString();
  if (managerPinHash) j["manager_pin_hash"] = managerPinHash->toStdString();
  if (managerUserId) j["manager_user_id"] = managerUserId->toStdString();
  return j;
}

std::optional<CartDiscount> cartDiscountFromJson(const Json &json) {
  if (!json.is_object()) return std::nullopt;
  const std::optional<QString> kind = readString(json, "kind");
  const std::optional<qint64> value = readWholeNumber(json, "value");
  if (!kind || (*kind != QLatin1String("percent") && *kind != QLatin1String("fixed")) || !value || *value < 1) {
    return std::nullopt;
  }
  CartDiscount discount;
  discount.kind = *kind == QLatin1String("percent") ? CartDiscountKind::percent : CartDiscountKind::fixed;
  discount.value = *value;
  // A form without a scope counts as a cart discount; a scope that is neither "cart" nor "line:"
  // with a number refuses the whole form.
  const QString scope = readString(json, "scope").value_or(QStringLiteral("cart"));
  if (scope.startsWith(QLatin1String("line:"))) {
    bool ok = false;
    // Five is the length of "line:". A bare "line:" fails the conversion and "line:-1" fails the
    // range test.
    const qsizetype index = scope.mid(5).toLongLong(&ok);
    if (!ok || index < 0) return std::nullopt;
    discount.scope = LineScope{index};
  } else if (scope != QLatin1String("cart")) {
    return std::nullopt;
  }
  discount.appliedBy = readString(json, "applied_by").value_or(QString());
  discount.overrideLogged = readBool(json, "override_logged").value_or(false);
  discount.reason = readString(json, "reason");
  discount.managerPinHash = readString(json, "manager_pin_hash");
  discount.managerUserId = readString(json, "manager_user_id");
  return discount;
}

qint64 discountAppliedBps(qint64 amountPaisa, qint64 subtotalPaisa) {
  // This test comes before the one on the subtotal, so no discount on an empty cart measures 0 and
  // not 2^30.
  if (amountPaisa < 1) return 0;
  if (subtotalPaisa <= 0) return qint64{1} << 30;
  const __int128 scaled = static_cast<__int128>(amountPaisa) * 10000;
  // Adding half the divisor before dividing rounds to nearest: 1 paisa of 20000 is 0.5, computed
  // as (20000 + 20000) / 40000 = 1.
  return static_cast<qint64>((scaled * 2 + subtotalPaisa) / (subtotalPaisa * static_cast<__int128>(2)));
}

bool isDiscountExemptRole(const QString &role) {
  return role == QLatin1String("owner") || role == QLatin1String("admin");
}

namespace cart_discount_detail {

// What a line's typed price gives away below its own price; 0 without one.
qint64 lineMarkdownPaisa(const CartLine &line) {
  if (!line.priceOverride) return 0;
  // A price typed above the line's own counts as 0, so it cannot offset markdowns on other lines.
  return mulMinor(std::max<qint64>(0, line.priceOverride->fromMinor - line.unitPrice.minor()), line.qty);
}

}  // namespace cart_discount_detail

qint64 priceMarkdownPaisa(const Cart &cart, bool unapprovedOnly) {
  qint64 total = 0;
  for (const CartLine &line : cart.lines) {
    // A markdown carrying a manager's id counts as approved.
    if (unapprovedOnly && line.priceOverride && line.priceOverride->managerUserId) continue;
    total += cart_discount_detail::lineMarkdownPaisa(line);
  }
  return total;
}

// With a subtotal of 20000 and no other give-aways, typing 9000 for a line of quantity 1 whose own
// price is 10000 takes 1000 / 20000 = 500, which passes a cap of 500; typing 8900 takes 550 and
// asks for approval.
LinePriceGate linePriceGate(const Cart &cart, const std::optional<CartDiscount> &discount, qsizetype index, qint64 ownMinor,
                            qint64 typedMinor, qint64 capBps, bool exempt) {
  if (index < 0 || index >= cart.lines.size() || typedMinor >= ownMinor) return {};
  const CartLine &line = cart.lines.at(index);
  // The line's own markdown so far is left out of both sides: the typed price replaces it.
  const qint64 current = cart_discount_detail::lineMarkdownPaisa(line);
  // An approved markdown was never in the unapproved sum, so 0 is subtracted for it; taking off
  // `current` would understate what is given away.
  const qint64 currentUnapproved = line.priceOverride && !line.priceOverride->managerUserId ? current : 0;
  qint64 taken = mulMinor(ownMinor - typedMinor, line.qty) + priceMarkdownPaisa(cart, true) - currentUnapproved;
  if (discount && !discount->overrideLogged) taken += cart.discountAmount().minor();
  // The base is the cart with markdowns added back, approved ones included, so lowering a price
  // does not shrink the amount it is measured against.
  const qint64 atOwnPrices = cart.subtotal().minor() - line.lineTotal().minor() + mulMinor(ownMinor, line.qty) +
                             priceMarkdownPaisa(cart, false) - current;
  LinePriceGate gate;
  gate.takenBps = discountAppliedBps(taken, atOwnPrices);
  gate.needsApproval = !exempt && gate.takenBps > capBps;
  return gate;
}

CartDiscountNotifier::CartDiscountNotifier(Ref ref, GateReader gate)
    : StateNotifier(CartDiscountState{}), ref_(std::move(ref)), gate_(std::move(gate)) {}

PosCartNotifier &CartDiscountNotifier::cart() { return ref_.notifier(posCartProvider); }

// Quantity and price are left out on purpose: changing them on a line must not make it look like
// another line.
CartDiscountNotifier::LineKey CartDiscountNotifier::keyOf(const CartLine &line) {
  return LineKey{line.product.id, line.batch.id, line.isLoose, line.soldUom, line.unitId, line.qtyMilli.has_value()};
}

void CartDiscountNotifier::book(const CartDiscount &discount, qint64 amount) {
  booking_ = true;
  try {
    PosCartNotifier &till = cart();
    // Old discounts go first, since a line booking sets one line and would leave an earlier cart
    // or line discount standing.
    till.clearAllDiscounts();
    if (const LineScope *line = std::get_if<LineScope>(&discount.scope)) {
      till.setLineDiscount(line->index, amount);
    } else {
      till.setDiscount(FlatDiscount{Money(amount)});
    }
  } catch (...) {
    // Without this reset a failed booking would leave the flag raised, and `cartChanged` would
    // ignore later cart changes.
    booking_ = false;
    throw;
  }
  booking_ = false;
}

void CartDiscountNotifier::setDiscount(const CartDiscount &discount) {
  const QList<CartLine> &lines = cart().state().lines;
  // A key from an earlier discount must not survive. If a line discount's index is out of range
  // there is no key, and the next cart change clears the discount.
  lineKey_.reset();
  if (const LineScope *line = std::get_if<LineScope>(&discount.scope)) {
    if (line->index >= 0 && line->index < lines.size()) lineKey_ = keyOf(lines[line->index]);
  }
  setState(CartDiscountState{discount, std::nullopt});
  QList<qint64> totals;
  for (const CartLine &line : lines) totals.append(line.lineTotal().minor());
  book(discount, discount.appliedAmountPaisa(totals));
}

void CartDiscountNotifier::clear() {
  lineKey_.reset();
  setState(CartDiscountState{});
  booking_ = true;
  cart().clearAllDiscounts();
  booking_ = false;
  // The manager's PIN was typed for the discount that ends here, so it is dropped along with it.
  ref_.container().set(posDiscountOverrideCredsProvider, std::nullopt);
}

// Does nothing without a discount, so emptying the cart keeps a withdrawal notice that is still
// showing.
void CartDiscountNotifier::clearIfSet() {
  if (state().discount) clear();
}

void CartDiscountNotifier::withdraw(const CartDiscountError &reason) {
  // `clear` resets the whole state, so the reason has to be set after it.
  clear();
  setState(CartDiscountState{std::nullopt, reason});
}

void CartDiscountNotifier::cartChanged() {
  if (booking_) return;
  // The cart as it is now: notifications of the intermediate carts of a booking may arrive after it.
  const Cart next = cart().state();
  if (next.lines.isEmpty()) {
    clearIfSet();
    return;
  }
  if (!state().discount) return;
  // A copy, so that a moved line index can be compared with the published state further down.
  CartDiscount discount = *state().discount;
  if (std::holds_alternative<LineScope>(discount.scope)) {
    // The discount belongs to the line it was given on: it moves with that line and ends with it.
    qsizetype found = -1;
    // Without a key the loop does not run and the discount ends. If two lines share the key, the
    // first one is taken.
    for (qsizetype i = 0; lineKey_ && i < next.lines.size(); ++i) {
      if (keyOf(next.lines[i]) == *lineKey_) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      clear();
      return;
    }
    discount.scope = LineScope{found};
  }
  QList<qint64> totals;
  for (const CartLine &line : next.lines) totals.append(line.lineTotal().minor());
  const qint64 amount = discount.appliedAmountPaisa(totals);
  const Gate gate = gate_ ? gate_() : Gate{};
  // Applies to line discounts too, measured against the whole cart. A fixed 1000 on 20000 is 500
  // and stands at a cap of 500; once the cart shrinks to 10000 it is 1000 and is withdrawn.
  if (!discount.overrideLogged && !gate.exempt) {
    const qint64 applied = discountAppliedBps(amount, next.subtotal().minor());
    if (applied > gate.capBps) {
      withdraw(CartDiscountError{CartDiscountErrorKind::exceedsCashierMax,
                                 QStringLiteral("Discount of %1% exceeds cashier cap of %2%. Manager PIN required.")
                                     .arg(discountPercentText(applied), discountPercentText(gate.capBps))});
      return;
    }
  }
  // Compares the cart with what a booking would leave in it. A late notification of our own
  // booking finds everything in place and stops here, which ends the cycle of booking and
  // notification.
  bool booked = true;
  for (qsizetype i = 0; i < next.lines.size(); ++i) {
    const LineScope *line = std::get_if<LineScope>(&discount.scope);
    const qint64 expected = line && line->index == i ? amount : 0;
    if (next.lines[i].lineDiscountPaisa != expected) booked = false;
  }
  const Discount expectedCart =
      std::holds_alternative<LineScope>(discount.scope) ? Discount(NoDiscount{}) : Discount(FlatDiscount{Money(amount)});
  if (next.discount != expectedCart) booked = false;
  if (!(discount == *state().discount)) setState(CartDiscountState{discount, std::nullopt});
  if (!booked) book(discount, amount);
}

const StateNotifierProvider<CartDiscountNotifier> cartDiscountProvider{
    QStringLiteral("cartDiscountProvider"), [](Ref &ref) {
      Ref reader = ref;
      // The shop's cap as last loaded; listening keeps the configuration loaded.
      auto cap = std::make_shared<qint64>(kDefaultCashierCapBps);
      ref.listen(
          siteConfigProvider,
          [cap](const std::optional<AsyncValue<SiteConfig>> &, const AsyncValue<SiteConfig> &next) {
            // While the configuration is loading or has failed, the last cap stays; a loaded one
            // without a cap brings back the default.
            if (next.hasValue()) *cap = next.value().cashierMaxDiscountBps.value_or(kDefaultCashierCapBps);
          },
          true);
      auto notifier = std::make_shared<CartDiscountNotifier>(ref, [reader, cap]() mutable {
        CartDiscountNotifier::Gate gate;
        gate.capBps = *cap;
        // With nobody signed in, `exempt` stays false and the cap applies.
        if (const std::optional<AuthUser> user = reader.read(currentUserProvider)) gate.exempt = isDiscountExemptRole(user->role);
        return gate;
      });
      // The listener holds a weak pointer so that it does not keep the notifier alive.
      std::weak_ptr<CartDiscountNotifier> weak = notifier;
      ref.listen(posCartProvider, [weak](const std::optional<Cart> &, const Cart &) {
        const std::shared_ptr<CartDiscountNotifier> discount = weak.lock();
        if (discount && discount->mounted()) discount->cartChanged();
      });
      return notifier;
    }};

}  // namespace tavro
