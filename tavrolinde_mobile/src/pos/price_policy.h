// Price rules of the counter: the lowest price a whole pack may be rung up at outside pharmacies (an MRP
// the shop set itself), the refusal of a typed line price, how typed taka and day counts are read, a
// product's price after its best promotion, the percent off a compare-at price, and an on-account charge
// against the customer's credit limit. In a pharmacy no floor applies here: the MRP checks of a pharmacy
// are part of the checkout compliance.
#pragma once

#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

enum class PriceEditRefusalKind {
  invalid,     // no price, or a price of 0 or less
  belowFloor,  // below the shop's own MRP
};
QString toString(PriceEditRefusalKind kind);

struct PriceFloorViolation {
  qint64 floorMinor = 0;
  qint64 typedMinor = 0;

  bool operator==(const PriceFloorViolation &other) const = default;
};

struct PriceEditRefusal {
  PriceEditRefusalKind kind = PriceEditRefusalKind::invalid;
  // Set for belowFloor.
  std::optional<PriceFloorViolation> violation;

  bool operator==(const PriceEditRefusal &other) const = default;
};

struct EffectiveUnitPrice {
  qint64 listPriceMinor = 0;      // the product's selling price
  qint64 promoDiscountMinor = 0;  // the best promotion's discount on one unit, 0 for none
  std::optional<QString> promoName;

  bool operator==(const EffectiveUnitPrice &other) const = default;
};

struct OnAccountEval {
  // The customer's balance after the charge; negative means the customer owes.
  qint64 balanceAfterMinor = 0;
  qint64 creditLimitMinor = 0;
  bool overLimit = false;
  // The balance was just read from the server, not from the last synced copy.
  bool fresh = false;

  // How far the customer's due goes past the limit; 0 when it does not.
  qint64 overByMinor() const;

  bool operator==(const OnAccountEval &other) const = default;
};

// The floor of a whole-pack price: the MRP when the vertical is not a pharmacy ("virarozi"), the MRP was
// set by the shop ("tenant") and is above 0; otherwise none.
std::optional<qint64> mrpPriceFloorMinor(bool isWholePackPrice, qint64 mrpMinor, QStringView mrpSource,
                                         QStringView verticalWireName);

// None when the typed price is accepted (a price equal to the floor is accepted).
std::optional<PriceEditRefusal> priceEditRefusal(bool isWholePackPrice, qint64 mrpMinor, QStringView mrpSource,
                                                 QStringView verticalWireName, std::optional<qint64> typedMinor);

// Typed taka in paisa, read exactly from the decimal text ("12.345" is 1235 paisa, "1e3" 100000) and
// rounded half away from zero. None for an empty text, a text that is not a number, a negative amount, or
// an amount above 10^12 paisa.
std::optional<qint64> takaInputToPaisa(QStringView text);

// A typed whole number (sign allowed), or none.
std::optional<qint64> daysInputToNumber(QStringView text);

// The product's selling price and the best promotion on one unit of it at `nowMs`, the category being the
// therapeutic class or else the brand.
EffectiveUnitPrice effectiveUnitPrice(qint64 nowMs, const Product &product, const QList<PromotionRule> &rules);

// (compare-at − selling) × 100 ÷ compare-at, cut to a whole percentage; 0 without a compare-at price above
// 0 or when the selling price is not below it.
qint64 compareAtPercentOff(const Product &product);

// The balance after putting `amountMinor` on account, and whether the due then exceeds the limit.
OnAccountEval evaluateOnAccount(qint64 currentBalanceMinor, qint64 amountMinor, bool fresh, qint64 creditLimitMinor);

}  // namespace tavro
