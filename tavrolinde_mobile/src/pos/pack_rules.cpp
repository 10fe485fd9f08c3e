/*
 * Decides from a product's dosage form, base unit and hierarchy whether its pack splits into
 * pieces and how many, and turns units into English or Bengali words. The form goes through three
 * word patterns in a fixed order; that result feeds the piece-count test, which in turn picks the
 * sellable factor. The goods receipt conversion stands apart and takes its factor from the caller.
 * Patterns, unit set and word table are constants built on first use and handed out by reference.
 */
#include "tavrolinde_mobile/src/pos/pack_rules.h"

#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace tavro {

namespace pack_rules_detail {

// The pattern has no case-insensitive option, here and in the two below, so callers must
// lower-case the form first.
const QRegularExpression &stripFormRe() {
  static const QRegularExpression re(QStringLiteral(R"(\b(tablets?|capsules?|caplets?|bolus(es)?|lozenges?)\b)"));
  return re;
}

// The raw strings join into one pattern, so the bar that ends a piece separates its last word from
// the first word of the next; dropping it would fuse the two alternatives.
const QRegularExpression &unitFormRe() {
  static const QRegularExpression re(QStringLiteral(
      R"(\b(injections?|injectables?|vials?|ampoules?|ampules?|infusions?|suppositor(y|ies)|pessar(y|ies)|)"
      R"(sachets?|syringes?|pens?|patch(es)?|implants?|kits?|nebuli[sz]ers?|nebules?|respules?|respirators?|)"
      R"(resp[ei]r[ia]tory)\b)"));
  return re;
}

const QRegularExpression &indivisibleFormRe() {
  static const QRegularExpression re(QStringLiteral(
      R"(\b(syrups?|suspensions?|solutions?|elixirs?|emulsions?|drops?|ointments?|creams?|gels?|lotions?|)"
      R"(sprays?|inhalers?|inhalations?|aerosols?|mouthwash(es)?|gargles?|shampoos?|soaps?|pastes?|oils?|)"
      R"(balms?|wash(es)?|rinses?|liquids?|bottles?|tubes?)\b)"));
  return re;
}

// Entries must be lower case and without outer spaces, since isNonPieceBaseUom normalises the unit
// that way before an exact lookup; plurals need entries of their own.
const QSet<QString> &nonPieceBaseUoms() {
  static const QSet<QString> units = {
      QStringLiteral("ml"),     QStringLiteral("mls"),     QStringLiteral("millilitre"), QStringLiteral("milliliter"),
      QStringLiteral("l"),      QStringLiteral("ltr"),     QStringLiteral("litre"),      QStringLiteral("liter"),
      QStringLiteral("cc"),     QStringLiteral("mg"),      QStringLiteral("mcg"),        QStringLiteral("g"),
      QStringLiteral("gm"),     QStringLiteral("gms"),     QStringLiteral("gram"),       QStringLiteral("grams"),
      QStringLiteral("kg"),     QStringLiteral("bottle"),  QStringLiteral("tube"),       QStringLiteral("jar"),
      QStringLiteral("pot"),    QStringLiteral("canister"), QStringLiteral("inhaler"),   QStringLiteral("dose"),
      QStringLiteral("doses"),  QStringLiteral("puff"),    QStringLiteral("puffs"),      QStringLiteral("spray"),
      QStringLiteral("sprays"), QStringLiteral("drop"),    QStringLiteral("drops"),
  };
  return units;
}

struct UnitWords {
  QString english;
  QString bengali;
};

const QHash<QString, UnitWords> &unitWordTable() {
  static const QHash<QString, UnitWords> table = [] {
    QHash<QString, UnitWords> words;
    // Several keys can share one pair of words: "ampule" and "ampoule" both display as "ampoule".
    // Keys must be lower case because lookups lower-case the unit.
    auto add = [&words](std::initializer_list<const char *> keys, const char *english, const char *bengali) {
      for (const char *key : keys) words.insert(QString::fromUtf8(key), {QString::fromUtf8(english), QString::fromUtf8(bengali)});
    };
    add({"box"}, "box", "বাক্স");
    add({"strip"}, "strip", "পাতা");
    add({"piece", "pieces"}, "piece", "পিস");
    add({"tablet"}, "tablet", "ট্যাবলেট");
    add({"capsule", "capsules"}, "capsule", "ক্যাপসুল");
    add({"bottle"}, "bottle", "বোতল");
    add({"tube"}, "tube", "টিউব");
    add({"inhaler"}, "inhaler", "ইনহেলার");
    add({"pack"}, "pack", "প্যাক");
    add({"tin"}, "tin", "টিন");
    add({"jar"}, "jar", "জার");
    add({"can"}, "can", "ক্যান");
    add({"pot"}, "pot", "পট");
    add({"ml"}, "ml", "মিলি");
    add({"vial"}, "vial", "ভায়াল");
    add({"ampoule", "ampule"}, "ampoule", "অ্যাম্পুল");
    add({"sachet"}, "sachet", "স্যাশে");
    add({"suppository"}, "suppository", "সাপোজিটরি");
    add({"pessary"}, "pessary", "পেসারি");
    add({"syringe"}, "syringe", "সিরিঞ্জ");
    add({"pen"}, "pen", "পেন");
    add({"patch"}, "patch", "প্যাচ");
    add({"implant"}, "implant", "ইমপ্লান্ট");
    add({"kit"}, "kit", "কিট");
    add({"nebule"}, "nebule", "নেবুল");
    return words;
  }();
  return table;
}

}  // namespace pack_rules_detail

QString looseSemanticsName(LooseSemantics semantics) {
  switch (semantics) {
    case LooseSemantics::strip: return QStringLiteral("strip");
    case LooseSemantics::unit: return QStringLiteral("unit");
    case LooseSemantics::indivisible: return QStringLiteral("indivisible");
    case LooseSemantics::unknown: break;
  }
  return QStringLiteral("unknown");
}

LooseSemantics looseSemanticsForForm(const std::optional<QString> &dosageForm) {
  if (!dosageForm) return LooseSemantics::unknown;
  const QString form = trimText(*dosageForm).toLower();
  if (form.isEmpty()) return LooseSemantics::unknown;
  // Order matters when a form names two kinds: "tablet for oral suspension" stops at strip and
  // "solution for injection" at unit, though both also hold an indivisible word. Whole words are
  // needed, so "softgel" does not match "gel" and ends as unknown.
  if (pack_rules_detail::stripFormRe().match(form).hasMatch()) return LooseSemantics::strip;
  if (pack_rules_detail::unitFormRe().match(form).hasMatch()) return LooseSemantics::unit;
  if (pack_rules_detail::indivisibleFormRe().match(form).hasMatch()) return LooseSemantics::indivisible;
  return LooseSemantics::unknown;
}

bool isNonPieceBaseUom(const std::optional<QString> &baseUom) {
  if (!baseUom) return false;
  return pack_rules_detail::nonPieceBaseUoms().contains(trimText(*baseUom).toLower());
}

bool packFactorIsPieceCount(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                            const std::optional<QString> &uomHierarchyJson) {
  // A hierarchy with a pack unit overrides the other two inputs, so even a syrup counted in ml
  // then has a piece count.
  if (std::optional<UomHierarchy> hierarchy = parseUomHierarchy(uomHierarchyJson)) {
    if (packUomOf(*hierarchy)) return true;
  }
  if (isNonPieceBaseUom(baseUom)) return false;
  return looseSemanticsForForm(dosageForm) != LooseSemantics::indivisible;
}

qint64 sellablePackFactor(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                          qint64 packSize, const std::optional<QString> &uomHierarchyJson) {
  // With a base unit of ml and no pack unit in a hierarchy, a pack size of 100 gives 1 here, so
  // loosePrice does not divide the price by 100.
  if (!packFactorIsPieceCount(baseUom, dosageForm, uomHierarchyJson)) return 1;
  return packFactorWithUom(packSize, uomHierarchyJson);
}

FloorPackConversion floorPackConversion(qint64 piecesPerPack, qint64 packQuantity, qint64 packCostMinor) {
  FloorPackConversion conversion;
  conversion.factor = piecesPerPack < 1 ? 1 : piecesPerPack;
  if (packQuantity > 0) {
    qint64 pieces = 0;
    // The quantity is above 0 and the factor at least 1, so an overflow can only be upward and the
    // maximum is the right end to hold. 3 packs of 10 give 30.
    conversion.pieces = __builtin_mul_overflow(packQuantity, conversion.factor, &pieces)
                            ? std::numeric_limits<qint64>::max()
                            : pieces;
  }
  // The factor is already raised to at least 1, so this never divides by zero. A pack cost of 1005
  // over 10 pieces gives 100, and the remaining 5 is lost.
  conversion.unitCostMinor = packCostMinor > 0 ? packCostMinor / conversion.factor : 0;
  return conversion;
}

bool hasUomWords(const QString &uom) { return pack_rules_detail::unitWordTable().contains(uom.toLower()); }

QString uomWordLocalized(const QString &uom, bool bengali) {
  const auto &table = pack_rules_detail::unitWordTable();
  auto found = table.constFind(uom.toLower());
  if (found == table.constEnd()) return uom;
  return bengali ? found->bengali : found->english;
}

}  // namespace tavro
