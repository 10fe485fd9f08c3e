// The one cashier discount of a sale: on the whole cart or on one line, a percentage or a fixed amount.
// `CartDiscount` describes it as the cashier entered it, checks itself, spreads itself over the lines and
// gives its wire form for the sale's audit entries. `CartDiscountNotifier` holds the discount in force and
// books it on the cart: a line discount on one line, or a flat discount on the cart. When the lines change
// under it, it books it again on the new totals and withdraws an unapproved discount that now takes more
// than the cashier may give.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace tavro {

enum class CartDiscountKind { percent, fixed };

struct CartScope {
  bool operator==(const CartScope &) const = default;
};
struct LineScope {
  // Position of the line in the cart's lines.
  qsizetype index = 0;
  bool operator==(const LineScope &) const = default;
};
using CartDiscountScope = std::variant<CartScope, LineScope>;

enum class CartDiscountErrorKind {
  negativeValue,
  percentExceedsHundred,
  exceedsCashierMax,
  fixedExceedsScopeTotal,
  overrideRequiresPin
};

struct CartDiscountError {
  CartDiscountErrorKind kind = CartDiscountErrorKind::negativeValue;
  QString message;
  bool operator==(const CartDiscountError &) const = default;
};

// Hundredths of a percent written with exactly two decimals: 1,250 is "12.50".
QString discountPercentText(qint64 hundredths);

struct CartDiscount {
  CartDiscountKind kind = CartDiscountKind::percent;
  // Percent: hundredths of a percent (10,000 is 100 %). Fixed: paisa.
  qint64 value = 0;
  CartDiscountScope scope = CartScope{};
  QString appliedBy{};
  bool overrideLogged = false;
  std::optional<QString> managerPinHash{};
  std::optional<QString> managerUserId{};
  std::optional<QString> reason{};

  // The first rule that refuses, or none. `appliedBps` and `capBps` in hundredths of a percent.
  std::optional<CartDiscountError> validate(qint64 appliedBps, qint64 capBps, qint64 scopeTotalPaisa) const;
  // One share per line, in cart order.
  QList<qint64> apply(const QList<qint64> &lineTotals) const;
  // What the cart books: a percentage in whole taka, a fixed amount to the paisa.
  qint64 appliedAmountPaisa(const QList<qint64> &lineTotals) const;
  QString formatForDisplay() const;
  Json toJson() const;

  bool operator==(const CartDiscount &) const = default;
};

// A discount back from its `toJson` form; none for a form that does not name a kind and a positive value.
std::optional<CartDiscount> cartDiscountFromJson(const Json &json);

// The manager PIN as typed and the manager's id, kept in memory for the checkout only.
struct DiscountOverrideCreds {
  QString managerPin;
  QString managerUserId;
  bool operator==(const DiscountOverrideCreds &) const = default;
};

inline const StateProvider<std::optional<DiscountOverrideCreds>> posDiscountOverrideCredsProvider{
    QStringLiteral("posDiscountOverrideCredsProvider"),
    [](Ref &) -> std::optional<DiscountOverrideCreds> { return std::nullopt; }};

// The cashier's cap in hundredths of a percent: the shop's "cashier_max_discount_pct", 500 when absent.
inline constexpr qint64 kDefaultCashierCapBps = 500;
// What a discount of `amountPaisa` takes of the cart, in hundredths of a percent of the subtotal, halves
// away from zero; 2^30 for a subtotal of 0 or less.
qint64 discountAppliedBps(qint64 amountPaisa, qint64 subtotalPaisa);
// Owners and admins give discounts above the cap without approval.
bool isDiscountExemptRole(const QString &role);

// What the cart gives away by prices typed below the lines' own: every such markdown, or only those no
// manager approved.
qint64 priceMarkdownPaisa(const Cart &cart, bool unapprovedOnly);

// A price of `typedMinor` typed for line `index`, whose own price is `ownMinor`, measured as a discount is:
// this markdown with the cart's other unapproved give-aways (markdowns, a discount given without approval),
// in hundredths of a percent of the cart at its own prices, and whether that asks for a manager's approval
// (above the cap, for a user who is not exempt). Nothing is taken at or above the own price.
struct LinePriceGate {
  qint64 takenBps = 0;
  bool needsApproval = false;
  bool operator==(const LinePriceGate &) const = default;
};
LinePriceGate linePriceGate(const Cart &cart, const std::optional<CartDiscount> &discount, qsizetype index, qint64 ownMinor,
                            qint64 typedMinor, qint64 capBps, bool exempt);

struct CartDiscountState {
  std::optional<CartDiscount> discount;
  // Set when the discount in force was withdrawn because the changed cart made it exceed the cashier's cap
  // without approval; the terminal tells the cashier. Cleared by the next setDiscount or clear.
  std::optional<CartDiscountError> withdrawn;
  bool operator==(const CartDiscountState &) const = default;
};

class PosCartNotifier;

class CartDiscountNotifier : public StateNotifier<CartDiscountState> {
 public:
  // What the notifier needs to measure a discount again: the cap in force and whether the user is exempt.
  struct Gate {
    qint64 capBps = kDefaultCashierCapBps;
    bool exempt = false;
  };
  using GateReader = std::function<Gate()>;

  CartDiscountNotifier(Ref ref, GateReader gate);

  void setDiscount(const CartDiscount &discount);
  void clear();
  void clearIfSet();
  // The cart published new lines: book the discount again on them.
  void cartChanged();

 private:
  // What identifies the line a line discount was given on while other lines come and go.
  struct LineKey {
    QString productId;
    QString batchId;
    bool isLoose = false;
    std::optional<QString> soldUom;
    std::optional<QString> unitId;
    bool weighed = false;
    bool operator==(const LineKey &) const = default;
  };
  static LineKey keyOf(const CartLine &line);
  PosCartNotifier &cart();
  void book(const CartDiscount &discount, qint64 amount);
  void withdraw(const CartDiscountError &reason);

  Ref ref_;
  GateReader gate_;
  std::optional<LineKey> lineKey_;
  bool booking_ = false;
};

extern const StateNotifierProvider<CartDiscountNotifier> cartDiscountProvider;

}  // namespace tavro
