/*
 * Turns the form's typed texts into paisa amounts, a first error message and the MRP to send,
 * without keeping any state. Both public money readers go through typedPaisa, so they agree on
 * what counts as an amount and differ above the cap: parseTakaToPaisa gives none, takaOverMoneyCap
 * gives true. productAddValidationError relies on that split to tell a price that is too high from
 * one that can't be read.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <cmath>
#include <limits>

namespace tavro {

namespace money_detail {
// The money reader's decimal reading (money.cpp): correctly rounded, too small reads as 0, too large as
// infinity.
double readDecimalText(QStringView text);
}  // namespace money_detail

namespace product_add_validation_detail {

// Steps shared by the parser and the cap check: the paisa as a double, or none for blank, unreadable,
// negative or non-finite text.
std::optional<double> typedPaisa(QStringView text) {
  QString rest = text.toString();
  rest.remove(QLatin1Char(','));
  rest = trimText(rest);
  if (rest.isEmpty() || !isDecimalNumberText(rest)) return std::nullopt;
  const double taka = money_detail::readDecimalText(rest);
  if (!std::isfinite(taka) || taka < 0) return std::nullopt;
  const double paisa = std::round(taka * 100);  // half away from zero
  // A finite amount can still overflow in the multiplication: 1e307 taka times 100 is infinite.
  if (!std::isfinite(paisa)) return std::nullopt;
  return paisa;
}

QString pick(bool bengali, const char *en, const char *bn) { return QString::fromUtf8(bengali ? bn : en); }

}  // namespace product_add_validation_detail

std::optional<qint64> parseTakaToPaisa(QStringView text) {
  const std::optional<double> paisa = product_add_validation_detail::typedPaisa(text);
  // Compared as a double before the cast, because converting a double outside qint64's range is
  // undefined.
  if (!paisa || *paisa > double(kProductMoneyCapMinor)) return std::nullopt;
  return qint64(*paisa);
}

bool takaOverMoneyCap(QStringView text) {
  const std::optional<double> paisa = product_add_validation_detail::typedPaisa(text);
  return paisa && *paisa > double(kProductMoneyCapMinor);
}

std::optional<QString> productAddValidationError(const QString &barcodeText, bool bn, const AppLocalizations &l10n,
                                                 const QString &nameText, const PackEntry &packEntry,
                                                 const QString &priceText, const QString &pricePerUnitText,
                                                 const QString &reorderLevelText, bool soldByShown,
                                                 const QString &soldBy) {
  using product_add_validation_detail::pick;
  const bool priceBn = l10n.isBengali();
  if (trimText(nameText).isEmpty()) return pick(bn, "Name is required.", "নাম প্রয়োজন।");
  // Has to come before the parse, which gives none for an over-cap price too; the "not a number"
  // message would then be shown for it.
  if (takaOverMoneyCap(priceText)) return productMoneyCapMessage(priceBn);
  const std::optional<qint64> price = parseTakaToPaisa(priceText);
  if (!price) {
    // Text that is there but gives no price, such as "abc", "-5" or a lone comma, is told apart
    // from an empty field.
    if (!trimText(priceText).isEmpty()) {
      return productPriceNotANumberMessage(priceBn);
    }
    return pick(priceBn, "Price is required.", "দাম দিন।");
  }
  // The typed price may pass while the pack price that packEntry works out from it is over the
  // cap.
  if (packEntry.storedPackPrice(*price) > kProductMoneyCapMinor) return productMoneyCapMessage(priceBn);
  const QString barcode = trimText(barcodeText);
  if (!barcode.isEmpty() && !isValidBarcode(barcode)) {
    return pick(bn, "Barcode must be 4–32 chars (digits, letters, hyphen).",
                "বারকোড ৪–৩২ অক্ষরের (সংখ্যা/অক্ষর/হাইফেন) হতে হবে।");
  }
  if (!trimText(reorderLevelText).isEmpty() && !daysInputToNumber(reorderLevelText)) {
    return pick(bn, "Reorder level must be an integer.", "রিঅর্ডার লেভেল একটি পূর্ণসংখ্যা হতে হবে।");
  }
  if (soldByShown && (soldBy == QLatin1String("weight") || soldBy == QLatin1String("volume"))) {
    const std::optional<qint64> perUnit = parseTakaToPaisa(pricePerUnitText);
    // An amount that rounds to nothing fails as well: "0.004" is 0.4 paisa, so 0. An over-cap one
    // reads as none and gets this message too.
    if (!perUnit || *perUnit < 1) {
      return pick(bn, "Enter a positive per-unit price for weight/volume selling.",
                  "ওজন/আয়তনে বিক্রির জন্য প্রতি এককের একটি ধনাত্মক দাম দিন।");
    }
  }
  return std::nullopt;
}

qint64 createMrpReferenceMinor(bool hasCatalogLink, std::optional<qint64> referencePerPieceMinor, bool drugPick,
                               qint64 packFactor, qint64 storedPackPriceMinor) {
  // Tested first, so a drug pick gives 0 even with a catalog link and a reference.
  if (drugPick) return 0;
  if (!hasCatalogLink) return storedPackPriceMinor;
  if (!referencePerPieceMinor || *referencePerPieceMinor < 0) return 0;
  const qint64 factor = packFactor < 1 ? 1 : packFactor;
  qint64 total = 0;
  // A result beyond qint64 is held at the largest value instead of wrapping. In range, 4500 per
  // piece with a factor of 10 gives 45000.
  if (__builtin_mul_overflow(*referencePerPieceMinor, factor, &total)) return std::numeric_limits<qint64>::max();
  return total;
}

}  // namespace tavro
