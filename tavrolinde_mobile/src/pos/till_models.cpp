/*
 * Holds the rules of the counter's value types: which label is shown, whether a unit may be sold,
 * what a lot is worth and how a changed copy is made. The methods are const and work from the
 * object's own fields and their arguments, leaving the money arithmetic to shared helpers. Status,
 * mode and sold-by texts are compared exactly, so a different letter case does not match.
 */
#include "tavrolinde_mobile/src/pos/till_models.h"

#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace till_models_detail {

// Absent and blank text both come back empty, so callers need a single test.
QString trimmedNonBlank(const std::optional<QString> &text) {
  if (!text) return {};
  return trimText(*text);
}

bool isIdentifierChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-';
}

}  // namespace till_models_detail

// The switch has no default case, which lets compilers warn when a new enum value is not handled;
// the return after it covers a value outside the enum. The other toString functions follow the
// same pattern.
QString toString(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a:
      return QStringLiteral("LicenseGrade.a");
    case LicenseGrade::b:
      return QStringLiteral("LicenseGrade.b");
    case LicenseGrade::c:
      return QStringLiteral("LicenseGrade.c");
  }
  return {};
}

QString toString(NcdClass ncdClass) {
  switch (ncdClass) {
    case NcdClass::a:
      return QStringLiteral("NcdClass.a");
    case NcdClass::b:
      return QStringLiteral("NcdClass.b");
    case NcdClass::c:
      return QStringLiteral("NcdClass.c");
  }
  return {};
}

QString toString(UnitLineRefusal refusal) {
  switch (refusal) {
    case UnitLineRefusal::none:
      return QStringLiteral("UnitLineRefusal.none");
    case UnitLineRefusal::notSellable:
      return QStringLiteral("UnitLineRefusal.notSellable");
    case UnitLineRefusal::alreadyInCart:
      return QStringLiteral("UnitLineRefusal.alreadyInCart");
    case UnitLineRefusal::alreadyOnThisLine:
      return QStringLiteral("UnitLineRefusal.alreadyOnThisLine");
    case UnitLineRefusal::cartFull:
      return QStringLiteral("UnitLineRefusal.cartFull");
    case UnitLineRefusal::lineOutOfRange:
      return QStringLiteral("UnitLineRefusal.lineOutOfRange");
    case UnitLineRefusal::inTransit:
      return QStringLiteral("UnitLineRefusal.inTransit");
    case UnitLineRefusal::otherBranch:
      return QStringLiteral("UnitLineRefusal.otherBranch");
  }
  return {};
}

QString toString(PaymentKind kind) {
  switch (kind) {
    case PaymentKind::cash:
      return QStringLiteral("PaymentKind.cash");
    case PaymentKind::bkash:
      return QStringLiteral("PaymentKind.bkash");
    case PaymentKind::nagad:
      return QStringLiteral("PaymentKind.nagad");
    case PaymentKind::card:
      return QStringLiteral("PaymentKind.card");
    case PaymentKind::bank:
      return QStringLiteral("PaymentKind.bank");
    case PaymentKind::onAccount:
      return QStringLiteral("PaymentKind.onAccount");
  }
  return {};
}

// Product

QString Product::displayLabel() const {
  // Trimming only decides whether the name is blank; the name itself is returned as stored, outer
  // spaces included.
  if (!trimText(name).isEmpty()) return name;
  if (const QString generic = till_models_detail::trimmedNonBlank(genericName); !generic.isEmpty()) return generic;
  if (const QString code = trimText(sku); !code.isEmpty()) return code;
  return id;
}

bool Product::isSerialized() const { return inventoryMode == QLatin1String("serialized"); }

bool Product::isWeightSold() const { return soldBy == QLatin1String("weight") || soldBy == QLatin1String("volume"); }

bool Product::hasVariantGroup() const { return !till_models_detail::trimmedNonBlank(variantGroupId).isEmpty(); }

QStringList Product::galleryImages() const {
  // The single picture is a fallback and is never merged into a gallery that has pictures.
  if (!imageUrls.isEmpty()) return imageUrls;
  if (imageUrl) return {*imageUrl};
  return {};
}

// Batch

std::optional<qint64> Batch::lotValueMinor() const {
  // This check precedes the stock check, so a lot without a recorded cost has an unknown value
  // even when it is empty.
  if (costMinor < 1) return std::nullopt;
  // Zero or negative stock is worth 0, so an oversold lot does not lower a sum. 12 units at 250
  // paisa are worth 3000.
  if (stockQty < 1) return 0;
  return mulMinor(stockQty, costMinor);
}

// The margin may be negative: a price of 900 against a cost of 1000 gives -100, which differs from
// none.
std::optional<qint64> Batch::marginMinorAt(qint64 priceMinor) const {
  if (costMinor < 1 || priceMinor < 1) return std::nullopt;
  return subMinor(priceMinor, costMinor);
}

std::optional<double> Batch::marginPctAt(qint64 priceMinor) const {
  const auto margin = marginMinorAt(priceMinor);
  if (!margin || priceMinor < 1) return std::nullopt;
  // Worked in exact tenths so that a true half (50.25 %) rounds away from zero as the rule says.
  return double(percentTenths(*margin, priceMinor)) / 10.0;
}

// ProductUnit

std::optional<Money> ProductUnit::sellingPrice() const {
  // Only a missing price gives none; a stored 0 is returned as an amount.
  if (!sellingPriceMinor) return std::nullopt;
  return Money(*sellingPriceMinor);
}

bool ProductUnit::isSellable() const { return status == QLatin1String("in_stock"); }

// The order decides which reason is reported: a unit that is not in stock is notSellable even if
// it is also a draft or at another branch.
UnitLineRefusal ProductUnit::saleRefusalAt(const std::optional<QString> &tillBranchId) const {
  if (!isSellable()) return UnitLineRefusal::notSellable;
  if (isDraft) return UnitLineRefusal::inTransit;
  const bool placed = branchId && !branchId->isEmpty();
  // The branches are compared only when both are known. A unit without a recorded branch, or a
  // till outside a real branch, is not refused here.
  if (placed && tillBranchId && !tillBranchId->isEmpty() && *branchId != *tillBranchId) return UnitLineRefusal::otherBranch;
  return UnitLineRefusal::none;
}

QString ProductUnit::displayLabel() const {
  if (const QString label = till_models_detail::trimmedNonBlank(variantLabel); !label.isEmpty()) return label;
  QStringList parts;
  // Either part may stand alone: "Black" and "128GB" give "Black / 128GB", storage by itself gives
  // "128GB".
  if (color && !color->isEmpty()) parts << *color;
  if (storage && !storage->isEmpty()) parts << *storage;
  if (!parts.isEmpty()) return parts.join(QStringLiteral(" / "));
  return id;
}

// "A12B" and "PHONE" pass, "ABCD" does not, and an inner space as in "AB 123" rules a term out.
// Empty text is false.
bool isIdentifierShapedTerm(QStringView term) {
  const QString trimmed = trimText(term);
  bool hasDigit = false;
  for (const QChar c : trimmed) {
    if (!till_models_detail::isIdentifierChar(c)) return false;
    hasDigit = hasDigit || isAsciiDigit(c);
  }
  // Five or more such characters, or exactly four with at least one digit.
  return trimmed.size() >= 5 || (trimmed.size() == 4 && hasDigit);
}

bool isRealBranch(const std::optional<BranchContext> &context) {
  return context && !context->branchId.isEmpty() && context->branchId != QLatin1String(kPlaceholderBranchId);
}

// CartLine

bool CartLine::isServiceLine() const { return !product.stockTracked; }

// An empty unit id counts as no unit.
bool CartLine::isSerializedLine() const { return unitId && !unitId->isEmpty(); }

// Starts from a full copy, so a field not handled below carries over by itself. An empty change
// means "keep", which is why removing an optional value needs a flag of its own.
CartLine CartLine::copyWith(const CartLineChanges &changes) const {
  CartLine next = *this;
  if (changes.qty) next.qty = *changes.qty;
  if (changes.unitPrice) next.unitPrice = *changes.unitPrice;
  if (changes.isLoose) next.isLoose = *changes.isLoose;
  if (changes.soldUom) next.soldUom = changes.soldUom;
  if (changes.overrideReason) next.overrideReason = changes.overrideReason;
  if (changes.qtyMilli) next.qtyMilli = changes.qtyMilli;
  if (changes.promoDiscountMinor) next.promoDiscountMinor = *changes.promoDiscountMinor;
  if (changes.promoName) next.promoName = changes.promoName;
  if (changes.lineDiscountPaisa) next.lineDiscountPaisa = *changes.lineDiscountPaisa;
  // Both fields are assigned together, so passing only an IMEI with the flag also removes the old
  // serial number.
  if (changes.clearSerialImei) {
    next.serialNo = changes.serialNo;
    next.imei = changes.imei;
  } else if (changes.imei) {
    next.imei = changes.imei;
  }
  if (changes.stockLotsBase) next.stockLotsBase = changes.stockLotsBase;
  // The flag wins over a warranty value given in the same call.
  if (changes.clearWarrantyOverride) {
    next.warrantyDaysOverride = std::nullopt;
  } else if (changes.warrantyDaysOverride) {
    next.warrantyDaysOverride = changes.warrantyDaysOverride;
  }
  // The outer optional says whether to change the record, the inner one what it becomes; an inner
  // none removes the override.
  if (changes.priceOverride) next.priceOverride = *changes.priceOverride;
  // A fixed total belongs to the old quantity and price. Carried over, it would hide the changes
  // made above.
  next.lineTotalOverrideMinor = std::nullopt;
  return next;
}

// Cart

Cart Cart::copyWith(const Changes &changes) const {
  Cart next = *this;
  if (changes.lines) next.lines = *changes.lines;
  if (changes.discount) next.discount = *changes.discount;
  if (changes.customerId) next.customerId = changes.customerId;
  return next;
}

// EmiPlan

qint64 EmiPlan::monthlyMinor(qint64 totalMinor) const {
  // With a total of 100000, a down payment of 10000 and 7 months, 90000 ÷ 7 is about 12857.14, so
  // the instalment is 12858. The months are the divisor and must not be 0.
  return emiMonthlyMinor(totalMinor, downPaymentPaisa, months);
}

}  // namespace tavro
