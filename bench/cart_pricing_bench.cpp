// Pricing a 50-line cart: promotions over every line, then every amount the counter shows (line totals,
// discounts, VAT, total). The counter does this after each change of the cart.
#include "tavrolinde_mobile/src/pos/cart_totals.h"
#include "tavrolinde_mobile/src/pos/promotions.h"

#include <benchmark/benchmark.h>

#include "bench/bench_stats.h"

#include <chrono>
#include <vector>

namespace {

using namespace tavro;

// A fixed time in milliseconds, used both for the rules' windows and for the evaluation, so the
// same promotions are in force whatever the machine's clock says.
constexpr qint64 kCartPricingNow = 1765000000000;

// Builds 50 lines whose fields vary with different periods, so that many combinations meet in one
// cart: quantities 1 to 5, unit prices from 1999 to 8712 and a line discount on every sixth line.
Cart cartPricingCart() {
  Cart cart;
  for (int i = 0; i < 50; ++i) {
    CartLine line;
    line.product.id = QStringLiteral("P%1").arg(i);
    line.product.name = QStringLiteral("Product %1").arg(i);
    line.product.therapeuticClass = (i % 3 == 0) ? std::optional<QString>(QStringLiteral("Analgesic")) : std::nullopt;
    line.product.brand = QStringLiteral("Brand %1").arg(i % 7);
    line.batch.id = QStringLiteral("B%1").arg(i);
    line.qty = 1 + i % 5;
    line.unitPrice = Money(1999 + 137 * i);
    // Odd lines have no rate of their own. Even lines alternate between 0 and 1000, since i % 4 is
    // 0 or 2 there; an explicit zero is thus covered as well as an absent rate.
    line.vatRateBps = (i % 2 == 0) ? std::optional<qint64>(500 * (i % 4)) : std::nullopt;
    line.lineDiscountPaisa = (i % 6 == 0) ? 150 : 0;
    cart.lines.append(line);
  }
  cart.discount = FlatDiscount{Money(5000)};
  cart.defaultVatRateBps = 750;
  return cart;
}

// Builds 20 rules cycling through the three scopes, with percent and fixed discounts alternating
// and priorities 0 to 3 shared by five rules each, so ties occur.
QList<PromotionRule> cartPricingRules() {
  QList<PromotionRule> rules;
  for (int i = 0; i < 20; ++i) {
    PromotionRule rule;
    rule.id = QStringLiteral("prm_%1").arg(i, 2, 10, QLatin1Char('0'));
    rule.name = QStringLiteral("Promotion %1").arg(i);
    static constexpr PromoScopeType kScopes[] = {PromoScopeType::all, PromoScopeType::product,
                                                 PromoScopeType::category};
    rule.scopeType = kScopes[i % 3];
    // Product rules name P2, P8 and so on up to P38, all of them lines of the 50-line cart.
    // Category rules hold a brand name, which matches only where a line's brand stands in for its
    // class.
    rule.scopeValue = i % 3 == 1 ? QStringLiteral("P%1").arg(i * 2) : QStringLiteral("Brand %1").arg(i % 7);
    rule.discountType = i % 2 ? PromoDiscountType::fixed : PromoDiscountType::percent;
    rule.discountValue = i % 2 ? 50 + i : 500 + 25 * i;
    // The window is a day either side of the fixed time, so no rule is outside its dates.
    rule.startsAt = kCartPricingNow - 86400000;
    rule.endsAt = kCartPricingNow + 86400000;
    rule.priority = i % 4;
    rules.append(rule);
  }
  return rules;
}

// What the cart state does after a change: promotions into the lines, then the totals read.
void BM_PriceFiftyLineCartWithPromotions(benchmark::State &state) {
  const Cart base = cartPricingCart();
  const QList<PromotionRule> rules = cartPricingRules();
  std::vector<double> millis;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    QList<PromoLineInput> inputs;
    inputs.reserve(base.lines.size());
    for (const CartLine &line : base.lines) {
      const std::optional<QString> category =
          line.product.therapeuticClass ? line.product.therapeuticClass : line.product.brand;
      inputs.append(PromoLineInput{line.product.id, category, line.qty, line.unitPrice.minor()});
    }
    const QList<PromoLineResult> results = evaluatePromotions(inputs, rules, kCartPricingNow);
    // A copy, so `base` stays unpriced and each iteration starts from the same cart; the first
    // write detaches it, a cost the sample includes.
    QList<CartLine> lines = base.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // Results are matched to lines by position, so the inputs must keep the order of the cart's
      // lines.
      lines[i].promoDiscountMinor = results[i].discountMinor;
      if (results[i].promotionName) lines[i].promoName = results[i].promotionName;
    }
    const Cart priced = base.copyWith({.lines = std::move(lines)});
    // The sum has no meaning of its own; it uses every amount so that none of the calculations can
    // be optimised away.
    qint64 shown = priced.subtotal().minor() + priced.totalDiscount().minor() + priced.promoDiscount().minor() +
                   priced.taxableAmount().minor() + priced.vat().minor() + priced.total().minor();
    for (const CartLine &line : priced.lines) shown += line.lineNet().minor();
    benchmark::DoNotOptimize(shown);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  bench::reportTarget(state, "a 50-line cart priced with 20 promotions", millis, 1);
}
// The unit affects only the library's own time column; the samples and the target of 1 are in
// milliseconds.
BENCHMARK(BM_PriceFiftyLineCartWithPromotions)->Unit(benchmark::kMicrosecond);

}  // namespace
