/*
 * Turns cart lines, products and stock quantities into the numbers and words used when selling by
 * pack, piece or weight. Pack sales go through resolveLineDecrement, which yields the base units
 * to take from stock and the matching unit name from one decision, so the two agree. Weighed
 * quantities are integers in thousandths of a kg or L, which equal whole g or ml; this is why
 * parsing, formatting and stock conversion branch on the unit text. Form words are found through
 * ordered pattern tables, and the price and loose-stock checks at the end rest on
 * sellablePackFactor. Nothing is kept between calls except constant lookup tables.
 */
#include "tavrolinde_mobile/src/pos/units.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tavro {

namespace units_detail {

QString lowerTrimmed(const QString &text) { return trimText(text).toLower(); }

// Patterns tried in order against the lower-cased form; the first that finds a whole word names it.
using FormWordTable = std::vector<std::pair<QRegularExpression, QString>>;

// Table order decides, not position in the text: "inhalation solution" names an inhaler because
// that row is tried before the bottle row. The patterns are lower case with no case-insensitive
// option, so the caller must lower the text first.
std::optional<QString> firstFormWord(const FormWordTable &table, const QString &lowerForm) {
  for (const auto &[re, word] : table) {
    if (re.match(lowerForm).hasMatch()) return word;
  }
  return std::nullopt;
}

const FormWordTable &containerLabelPatterns() {
  // Built on first use and then shared, so the expressions are not constructed again for each
  // lookup. The word boundaries keep "gel" from matching inside "gelatin".
  static const FormWordTable table = {
      {QRegularExpression(QStringLiteral(R"(\b(ointments?|creams?|gels?|pastes?|balms?|tubes?)\b)")),
       QStringLiteral("tube")},
      {QRegularExpression(QStringLiteral(R"(\b(inhalers?|inhalations?|aerosols?)\b)")), QStringLiteral("inhaler")},
      {QRegularExpression(QStringLiteral(
           R"(\b(syrups?|suspensions?|solutions?|elixirs?|emulsions?|drops?|sprays?|lotions?|shampoos?|)"
           R"(mouthwash(es)?|gargles?|rinses?|oils?|liquids?|bottles?)\b)")),
       QStringLiteral("bottle")},
  };
  return table;
}

const FormWordTable &unitLabelPatterns() {
  // Boundaries matter most for the short words: without them "pen" would be found inside
  // "suspension".
  static const FormWordTable table = {
      {QRegularExpression(QStringLiteral(R"(\b(ampoules?|ampules?)\b)")), QStringLiteral("ampoule")},
      {QRegularExpression(QStringLiteral(R"(\bsuppositor(y|ies)\b)")), QStringLiteral("suppository")},
      {QRegularExpression(QStringLiteral(R"(\bpessar(y|ies)\b)")), QStringLiteral("pessary")},
      {QRegularExpression(QStringLiteral(R"(\bsachets?\b)")), QStringLiteral("sachet")},
      {QRegularExpression(QStringLiteral(R"(\bsyringes?\b)")), QStringLiteral("syringe")},
      {QRegularExpression(QStringLiteral(R"(\bpens?\b)")), QStringLiteral("pen")},
      {QRegularExpression(QStringLiteral(R"(\bpatch(es)?\b)")), QStringLiteral("patch")},
      {QRegularExpression(QStringLiteral(R"(\bimplants?\b)")), QStringLiteral("implant")},
      {QRegularExpression(QStringLiteral(R"(\bkits?\b)")), QStringLiteral("kit")},
      {QRegularExpression(QStringLiteral(R"(\b(nebuli[sz]ers?|nebules?|respules?|respirators?|resp[ei]r[ia]tory)\b)")),
       QStringLiteral("nebule")},
  };
  return table;
}

// Piece words of medicines that read "unit" on a sale line outside pharmacies.
const QSet<QString> &medicinePieceWords() {
  // Compared with the whole trimmed, lower-cased unit, so a new entry must be lower case and each
  // plural needs its own entry.
  static const QSet<QString> words = {
      QStringLiteral("tablet"),      QStringLiteral("tablets"), QStringLiteral("strip"),   QStringLiteral("capsule"),
      QStringLiteral("capsules"),    QStringLiteral("vial"),    QStringLiteral("ampoule"), QStringLiteral("sachet"),
      QStringLiteral("suppository"), QStringLiteral("pessary"), QStringLiteral("syringe"), QStringLiteral("patch"),
      QStringLiteral("implant"),     QStringLiteral("nebule"),  QStringLiteral("tab"),     QStringLiteral("cap"),
  };
  return words;
}

// kg, g, L, ml from a unit in any case; none for anything else.
std::optional<QString> normalizeWeighedUom(const std::optional<QString> &unit) {
  // Litre comes back as a capital "L" and the others in lower case. isVolumeUom and the later unit
  // comparisons test for exactly these spellings, so a raw "l" has to pass through here first.
  if (!unit) return std::nullopt;
  const QString u = lowerTrimmed(*unit);
  if (u == u"kg") return QStringLiteral("kg");
  if (u == u"g") return QStringLiteral("g");
  if (u == u"l") return QStringLiteral("L");
  if (u == u"ml") return QStringLiteral("ml");
  return std::nullopt;
}

bool isVolumeUom(const QString &unit) { return unit == u"L" || unit == u"ml"; }

// Zero and negative amounts become absent, so a reader finds either a value of 1 or more or
// nothing.
std::optional<qint64> atLeastOne(std::optional<qint64> v) {
  if (v && *v >= 1) return v;
  return std::nullopt;
}

QString numberOrNull(std::optional<qint64> v) { return v ? QString::number(*v) : QStringLiteral("null"); }

}  // namespace units_detail

QString toString(LooseBlockReason reason) {
  switch (reason) {
    case LooseBlockReason::none:
      return QStringLiteral("LooseBlockReason.none");
    case LooseBlockReason::policy:
      return QStringLiteral("LooseBlockReason.policy");
    case LooseBlockReason::indivisible:
      return QStringLiteral("LooseBlockReason.indivisible");
    case LooseBlockReason::singleUnit:
      return QStringLiteral("LooseBlockReason.singleUnit");
  }
  // Reached only by a value outside the listed enumerators. Leaving out a default case lets the
  // compiler warn when a new reason has no branch.
  return QStringLiteral("LooseBlockReason.none");
}

// Tries the sources in order: the unit named on the line, the hierarchy's pack unit, then the
// plain pack size. If a strip holds 10 tablets in the hierarchy, a line sold by strip gives 10
// base units and the name "strip"; the same line sold loose gives 1 and no name.
LineDecrement resolveLineDecrement(const std::optional<QString> &baseUom, const std::optional<QString> &form,
                                   qint64 packSize, const std::optional<QString> &uomHierarchyJson, bool isLoose,
                                   const std::optional<QString> &soldUom) {
  const std::optional<UomHierarchy> hierarchy = parseUomHierarchy(uomHierarchyJson);

  std::optional<QString> wire;
  std::optional<qint64> wireFactor;
  if (hierarchy && !isLoose) {
    if (soldUom && !soldUom->isEmpty()) {
      // The name is taken only when the hierarchy can convert it; an unknown unit leaves `wire`
      // unset and the pack unit is tried next.
      if (const auto factor = baseUnitsPerUom(*hierarchy, *soldUom)) {
        wire = *soldUom;
        wireFactor = factor;
      }
    }
    if (!wire) {
      if (const auto pack = packUomOf(*hierarchy)) {
        if (const auto factor = baseUnitsPerUom(*hierarchy, *pack)) {
          wire = *pack;
          wireFactor = factor;
        }
      }
    }
  }

  qint64 perSoldUnit = 1;
  // wireFactor is set only together with `wire`, so a reported unit name always comes with its own
  // factor. The branches below return no name.
  if (wireFactor) {
    perSoldUnit = *wireFactor;
  } else if (isLoose) {
    perSoldUnit = 1;
  } else if (packFactorIsPieceCount(baseUom, form, uomHierarchyJson)) {
    // A pack size of zero or less counts as 1, so a sold unit never takes nothing from stock or
    // adds to it.
    perSoldUnit = std::max<qint64>(packSize, 1);
  }
  return LineDecrement{perSoldUnit, wire};
}

LineDecrement lineDecrement(const CartLine &line) {
  const Product &p = line.product;
  return resolveLineDecrement(p.uom, p.form, p.packSize, p.uomHierarchyJson, line.isLoose, line.soldUom);
}

// This and wireSoldUom each resolve the line again, hierarchy parsing included; call lineDecrement
// once when both values are needed.
qint64 baseUnitsPerSoldUnit(const CartLine &line) { return lineDecrement(line).baseUnitsPerSoldUnit; }

std::optional<QString> wireSoldUom(const CartLine &line) { return lineDecrement(line).wireSoldUom; }

QString saleLineUomLabel(const QString &uom, bool bengali, bool isPharmacy) {
  if (!isPharmacy && units_detail::medicinePieceWords().contains(units_detail::lowerTrimmed(uom))) {
    return bengali ? QStringLiteral("একক") : QStringLiteral("unit");
  }
  return uomWordLocalized(uom, bengali);
}

std::optional<QString> containerUnitLabelForForm(const std::optional<QString> &form) {
  if (looseSemanticsForForm(form) != LooseSemantics::indivisible) return std::nullopt;
  // Empty when no pattern matches, so an indivisible form may still have no container word.
  return units_detail::firstFormWord(units_detail::containerLabelPatterns(), units_detail::lowerTrimmed(*form));
}

std::optional<QString> looseUnitLabelForForm(const std::optional<QString> &form) {
  if (looseSemanticsForForm(form) != LooseSemantics::unit) return std::nullopt;
  // A unit form with no listed word reads "vial", so an empty result here means only that the form
  // does not have unit semantics.
  return units_detail::firstFormWord(units_detail::unitLabelPatterns(), units_detail::lowerTrimmed(*form))
      .value_or(QStringLiteral("vial"));
}

std::optional<QString> looseUnitLabel(const Product &product) { return looseUnitLabelForForm(product.form); }

qint64 qtyMilliFor(const Product &product, double entered) {
  const std::optional<QString> &unit = product.weightUom;
  // An entry of 250 in g stays 250, while 1.25 in kg becomes 1250. A missing unit is scaled as kg
  // is, which fits the default in weighedUnitFor.
  const double multiplier = (unit && (*unit == u"g" || *unit == u"ml")) ? 1.0 : 1000.0;
  const double scaled = entered * multiplier;
  // NaN and infinity are caught here as well, before llround, whose result for them is
  // unspecified.
  if (!std::isfinite(scaled) || scaled <= 0) return 0;
  // 2^63 is the first double beyond qint64.
  if (scaled >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
  // Rounds to the nearest thousandth, halves upward for these positive values; an entry of 0.0004
  // kg therefore gives 0.
  return std::llround(scaled);
}

QString priceUomFor(const QString &unit) {
  return (unit == u"L" || unit == u"ml") ? QStringLiteral("L") : QStringLiteral("kg");
}

QString formatWeightMilli(qint64 qtyMilli, const QString &unit, bool bengali) {
  // The quotient with three decimals, from the integers: the same digits as the decimal rounding of the
  // floating quotient, without its binary noise.
  const bool wholeUnits = unit == u"g" || unit == u"ml";
  const bool negative = qtyMilli < 0;
  // Taken as unsigned so that the most negative value has a magnitude too.
  const quint64 magnitude = negative ? quint64(0) - quint64(qtyMilli) : quint64(qtyMilli);
  QString text;
  if (wholeUnits) {
    text = QString::number(magnitude);
  } else {
    // The remainder is padded to three digits, so 5 reads 0.005 and not 0.5. Trailing zeros then
    // go: 1250 gives 1.25 and 2000 gives 2. The point stops the loop, so 10000 ends as 10 and
    // keeps its own zero.
    text = QString::number(magnitude / 1000) + u'.' + QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QChar(u'0'));
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  if (negative) text.prepend(u'-');
  // Digits are localized last because the trimming above looks for the ASCII zero.
  return bengali ? toBnDigits(text) : text;
}

std::optional<QString> weighedUnitFor(const std::optional<QString> &soldBy, const std::optional<QString> &weightUom) {
  // An absent soldBy compares unequal to both words, so it also counts as not weighed.
  if (soldBy != QStringLiteral("weight") && soldBy != QStringLiteral("volume")) return std::nullopt;
  const QString unit = weightUom ? trimText(*weightUom) : QString();
  return unit.isEmpty() ? QStringLiteral("kg") : unit;
}

qint64 stockLevelInStockUnits(qint64 level, const std::optional<QString> &weighedUnit) {
  // Counted stock and g or ml levels are already in stock units; a level of 3 kg becomes 3000.
  if (!weighedUnit || *weighedUnit == u"g" || *weighedUnit == u"ml") return level;
  // A level no stock could reach stays out of reach rather than wrapping.
  if (level > std::numeric_limits<qint64>::max() / 1000) return std::numeric_limits<qint64>::max();
  if (level < std::numeric_limits<qint64>::min() / 1000) return std::numeric_limits<qint64>::min();
  return level * 1000;
}

bool weightTakesDecimals(const QString &unit) { return unit != u"g" && unit != u"ml"; }

QString weightWithUnitText(qint64 qtyMilli, const QString &unit, bool bengali) {
  return formatWeightMilli(qtyMilli, unit, bengali) + u' ' + unit;
}

QString stockQtyText(const Product &product, qint64 qty, bool bengali) {
  const std::optional<QString> unit = weighedUnitFor(product.soldBy, product.weightUom);
  if (unit) return weightWithUnitText(qty, *unit, bengali);
  // Counted stock names its unit when the unit has words ("5,228 tablets"); else the count alone.
  if (hasUomWords(product.uom)) return stockCountText(qty, product.uom, bengali);
  return localizedCount(qty, bengali);
}

// Parses without floating point, so "1.25" in kg is exactly 1250. Point and comma both mark
// decimals, never thousands: "1,234" in kg is 1234 thousandths. Signs, inner spaces, a second
// separator and text without digits give no value.
std::optional<qint64> weightMilliFromText(const QString &text, const QString &unit) {
  const int decimals = (unit == u"g" || unit == u"ml") ? 0 : 3;
  qint64 whole = 0;
  qint64 fraction = 0;
  int fractionDigits = -1;  // -1 until the point
  bool digits = false;
  for (const QChar c : text.trimmed()) {
    if ((c == u'.' || c == u',') && fractionDigits < 0) {
      fractionDigits = 0;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    digits = true;
    const int digit = c.unicode() - u'0';
    if (fractionDigits >= 0) {
      // Extra digits are refused rather than rounded: a fourth decimal in kg, or any decimal in g.
      // A bare trailing point passes.
      if (++fractionDigits > decimals) return std::nullopt;
      fraction = fraction * 10 + digit;
    } else {
      // Checked before multiplying, which holds `whole` to the qint64 maximum divided by 1000,
      // since the result scales it by 1000.
      if (whole > (std::numeric_limits<qint64>::max() / 1000 - digit) / 10) return std::nullopt;
      whole = whole * 10 + digit;
    }
  }
  if (!digits) return std::nullopt;
  if (decimals == 0) return whole;
  // Fills the fraction up to thousandths: "1.5" has one digit, so 5 becomes 500 and the result is
  // 1500.
  for (int i = std::max(fractionDigits, 0); i < decimals; ++i) fraction *= 10;
  return whole * 1000 + fraction;
}

std::optional<QString> weighedReceiptUnitPriceText(const CartLine &line,
                                                   const std::function<QString(const Money &)> &formatMoney) {
  if (!line.qtyMilli || *line.qtyMilli <= 0 || !line.uom || line.uom->isEmpty()) return std::nullopt;
  // A missing or non-positive rate falls back to the line's unit price. The suffix is per kg or
  // per L even when the line is in g or ml.
  const qint64 rate =
      (line.pricePerUomMinor && *line.pricePerUomMinor >= 1) ? *line.pricePerUomMinor : line.unitPrice.minor();
  return formatMoney(Money(rate)) + u'/' + priceUomFor(*line.uom);
}

std::optional<QString> receiptUnitPriceText(const CartLine &line, const std::function<QString(const Money &)> &formatMoney) {
  if (std::optional<QString> weighed = weighedReceiptUnitPriceText(line, formatMoney)) return weighed;
  // A unit price is shown only if it multiplies out to the line total: at 250 for 3 pieces, a
  // total of 700 gives no text.
  if (line.lineTotal().minor() != mulMinor(line.unitPrice.minor(), line.qty)) return std::nullopt;
  return formatMoney(line.unitPrice);
}

QString toString(const WeighedAdopt &adopt) {
  return QStringLiteral("WeighedAdopt(") + adopt.soldBy + u'/' + adopt.unit + QStringLiteral(", rate=") +
         units_detail::numberOrNull(adopt.rate) + QStringLiteral(", min=") + units_detail::numberOrNull(adopt.minimum) +
         QStringLiteral(", step=") + units_detail::numberOrNull(adopt.step) + u')';
}

std::optional<WeighedAdopt> catalogWeighedAdopt(std::optional<qint64> minQtyMilli, const std::optional<QString> &packUnit,
                                                std::optional<qint64> pricePerUnitMinor,
                                                const std::optional<QString> &sellUnit,
                                                const std::optional<QString> &soldBy, std::optional<qint64> stepMilli) {
  using namespace units_detail;
  const QString said = soldBy ? trimText(*soldBy) : QString();
  if (said != u"weight" && said != u"volume") return std::nullopt;

  QString unit;
  QString kind;
  // A recognized sell unit settles both unit and kind, even against soldBy: "weight" with a sell
  // unit of ml is adopted as volume.
  if (const auto sell = normalizeWeighedUom(sellUnit)) {
    unit = *sell;
    kind = isVolumeUom(unit) ? QStringLiteral("volume") : QStringLiteral("weight");
  } else {
    const std::optional<QString> pack = normalizeWeighedUom(packUnit);
    // Without a sell unit, a volume pack unit overrides a stated weight. A stated volume with any
    // other pack unit becomes L; a stated weight keeps g only if the pack says g, else kg.
    if (pack && isVolumeUom(*pack)) {
      unit = *pack;
      kind = QStringLiteral("volume");
    } else if (said == u"volume") {
      unit = QStringLiteral("L");
      kind = said;
    } else {
      unit = (pack && *pack == u"g") ? QStringLiteral("g") : QStringLiteral("kg");
      kind = said;
    }
  }
  return WeighedAdopt{kind, unit, atLeastOne(pricePerUnitMinor), atLeastOne(minQtyMilli), atLeastOne(stepMilli)};
}

bool isPerPiecePriceSuspect(const std::optional<QString> &baseUom, std::optional<qint64> compareAtPriceMinor,
                            const std::optional<QString> &form, const QString &inventoryMode, qint64 mrpMinor,
                            qint64 packSize, qint64 sellingPriceMinor, const QString &soldBy,
                            const std::optional<QString> &uomHierarchyJson) {
  if (soldBy != u"each" || inventoryMode == u"serialized") return false;
  if (mrpMinor < 1 || sellingPriceMinor < 1) return false;
  if (compareAtPriceMinor && *compareAtPriceMinor > 0) return false;
  const qint64 factor = sellablePackFactor(baseUom, form, packSize, uomHierarchyJson);
  if (factor <= 1) return false;
  // With a factor of 10 and a selling price of 100, an MRP of 1200 is suspect because it reaches
  // 1000, while 900 is not. The product is taken in 128 bits so that it cannot overflow.
  return __int128(mrpMinor) >= __int128(sellingPriceMinor) * factor;
}

bool packPriceSuspect(const Product &p) {
  std::optional<qint64> compareAt;
  if (p.compareAtPriceMinor) compareAt = p.compareAtPriceMinor->minor();
  return isPerPiecePriceSuspect(p.uom, compareAt, p.form, p.inventoryMode, p.mrpMinor.minor(), p.packSize,
                                p.sellingPriceMinor.minor(), p.soldBy, p.uomHierarchyJson);
}

bool isLooseOnlyStock(const std::optional<QString> &baseUom, const std::optional<QString> &form,
                      const QString &inventoryMode, qint64 packSize, const QString &soldBy, qint64 onHandBaseUnits,
                      const std::optional<QString> &uomHierarchyJson) {
  if (inventoryMode == u"serialized" || soldBy != u"each" || onHandBaseUnits <= 0) return false;
  const qint64 factor = sellablePackFactor(baseUom, form, packSize, uomHierarchyJson);
  // Integer division counts full packs: with a factor of 10, 7 on hand makes none and is loose
  // only, while 10 makes one. The factor test comes first, which also rules out division by zero.
  return factor > 1 && onHandBaseUnits / factor == 0;
}

}  // namespace tavro
