/*
 * Turns the unit hierarchy's JSON into levels and back, and answers every quantity or price
 * question by walking those levels. A lookup builds a name index, then follows each level's
 * `containsUom` while multiplying factors until it reaches a level that contains nothing; that
 * product is the unit's count of base units. Sorting units by this count gives the sellable list,
 * whose first entry is the pack and whose last entries fill the editor. Prices scale by the ratio
 * of two such counts and round up. Failures travel as empty optionals, so a caller has to test
 * each result before using it.
 */
#include "tavrolinde_shared/src/utils/uom.h"

#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace tavro {

namespace uom_detail {

// 2^63: the first double that no longer fits qint64.
constexpr double kTwoPow63 = 9223372036854775808.0;

// An absent field and an explicit null both leave the optional empty, while a value that cannot be
// read rejects the level. No range is checked here: a factor of 0 or a container name that matches
// no level passes, and is caught later when the chain is walked.
std::optional<UomLevel> readLevel(const Json &element) {
  if (!element.is_object()) return std::nullopt;
  std::optional<QString> name = readString(element, "name");
  if (!name || trimText(*name).isEmpty()) return std::nullopt;
  UomLevel level;
  level.name = *name;
  if (const Json *contains = findField(element, "contains_uom"); contains && !contains->is_null()) {
    std::optional<QString> text = readString(*contains);
    if (!text) return std::nullopt;
    level.containsUom = *text;
  }
  if (const Json *factor = findField(element, "conversion_factor"); factor && !factor->is_null()) {
    std::optional<double> number = readReal(*factor);
    if (!number) return std::nullopt;
    level.conversionFactor = *number;
  }
  return level;
}

// Levels by name; when two share a name the later one wins.
QHash<QString, qsizetype> indexByName(const UomHierarchy &hierarchy) {
  QHash<QString, qsizetype> index;
  for (qsizetype i = 0; i < hierarchy.levels.size(); ++i) index.insert(hierarchy.levels[i].name, i);
  return index;
}

// Walks from `uom` towards the base unit. With a box of 10 strips and a strip of 10 pieces, the
// product goes 1, 10, 100 and the walk stops at the piece. The end is the level without
// `containsUom`, not the one named by `baseUom`, and a factor on that last level is ignored.
// Callers that resolve several units pass one index so it is built once.
std::optional<qint64> baseUnitsWithIndex(const UomHierarchy &hierarchy, const QHash<QString, qsizetype> &index,
                                         const QString &uom) {
  double product = 1.0;
  QString current = uom;
  QSet<QString> visited;
  while (true) {
    // Without this check a unit that contains itself, directly or through others, would keep the
    // loop running forever.
    if (visited.contains(current)) return std::nullopt;
    visited.insert(current);
    auto found = index.constFind(current);
    if (found == index.constEnd()) return std::nullopt;
    const UomLevel &level = hierarchy.levels[*found];
    if (!level.containsUom) break;
    if (!level.conversionFactor || !std::isfinite(*level.conversionFactor)) return std::nullopt;
    product *= *level.conversionFactor;
    current = *level.containsUom;
  }
  // Only the final product must be whole, so factors of 0.5 and 4 along one chain still give 2.
  // The range has to be tested before the cast, because converting a double that does not fit
  // qint64 is undefined behaviour.
  if (!std::isfinite(product) || product < 1.0 || std::floor(product) != product || product >= kTwoPow63) {
    return std::nullopt;
  }
  return static_cast<qint64>(product);
}

// Base units of the pack and of the other unit, when the other is no larger than the pack.
std::optional<std::pair<qint64, qint64>> packAndPart(const UomHierarchy &hierarchy, const QString &packUom,
                                                     const QString &otherUom) {
  const QHash<QString, qsizetype> index = indexByName(hierarchy);
  std::optional<qint64> pack = baseUnitsWithIndex(hierarchy, index, packUom);
  std::optional<qint64> part = baseUnitsWithIndex(hierarchy, index, otherUom);
  // Equal counts pass, so asking for the pack itself gives a ratio of 1. Both counts are at least
  // 1 here, which lets callers divide by the pack without testing for zero.
  if (!pack || !part || *part > *pack) return std::nullopt;
  return std::make_pair(*pack, *part);
}

// Reads the level's own factor, not the product down the chain: for a box of 10 strips of 10
// pieces it gives 10, where the base unit count would be 100. A fraction is cut towards zero, so
// 2.5 becomes 2.
std::optional<qint64> truncatedFactor(const UomHierarchy &hierarchy, const QString &levelName) {
  const QHash<QString, qsizetype> index = indexByName(hierarchy);
  auto found = index.constFind(levelName);
  if (found == index.constEnd()) return std::nullopt;
  const std::optional<double> &factor = hierarchy.levels[*found].conversionFactor;
  if (!factor || !std::isfinite(*factor)) return std::nullopt;
  const double truncated = std::trunc(*factor);
  // The limits are uneven because -2^63 itself fits qint64 while 2^63 does not.
  if (truncated >= uom_detail::kTwoPow63 || truncated < -uom_detail::kTwoPow63) return std::nullopt;
  return static_cast<qint64>(truncated);
}

}  // namespace uom_detail

std::optional<UomHierarchy> parseUomHierarchy(const std::optional<QString> &json) {
  if (!json || trimText(*json).isEmpty()) return std::nullopt;
  std::optional<Json> document = parseJson(*json);
  if (!document || !document->is_object()) return std::nullopt;
  const Json *levels = asArray(*document, "levels");
  if (!levels || levels->empty()) return std::nullopt;

  UomHierarchy hierarchy;
  for (const Json &element : *levels) {
    std::optional<UomLevel> level = uom_detail::readLevel(element);
    if (!level) return std::nullopt;
    hierarchy.levels.append(std::move(*level));
  }

  if (std::optional<QString> base = readString(*document, "base_uom")) {
    hierarchy.baseUom = *base;
  } else {
    // Without a readable base unit, the first level in JSON order that contains nothing takes its
    // place. If every level contains another, there is no base and the parse fails.
    auto first = std::find_if(hierarchy.levels.cbegin(), hierarchy.levels.cend(),
                              [](const UomLevel &level) { return !level.containsUom.has_value(); });
    if (first == hierarchy.levels.cend()) return std::nullopt;
    hierarchy.baseUom = first->name;
  }
  // The comparison is exact, so a base name that differs from its level by case or surrounding
  // spaces is rejected.
  const bool baseNamesALevel = std::any_of(hierarchy.levels.cbegin(), hierarchy.levels.cend(),
                                           [&](const UomLevel &level) { return level.name == hierarchy.baseUom; });
  if (!baseNamesALevel) return std::nullopt;

  hierarchy.productId = readString(*document, "product_id").value_or(QString());
  return hierarchy;
}

std::optional<QString> buildPackHierarchyJson(std::optional<qint64> piecesPerStrip, std::optional<qint64> stripsPerBox,
                                              const PackHierarchyNames &names) {
  auto nameOr = [](const QString &name, const char *fallback) {
    const QString trimmed = trimText(name);
    return trimmed.isEmpty() ? QString::fromLatin1(fallback) : trimmed;
  };
  const QString boxName = nameOr(names.boxName, "box");
  const QString stripName = nameOr(names.stripName, "strip");
  const QString pieceName = nameOr(names.pieceName, "piece");
  const qint64 perStrip = piecesPerStrip && *piecesPerStrip >= 1 ? *piecesPerStrip : 1;
  const qint64 perBox = stripsPerBox && *stripsPerBox >= 1 ? *stripsPerBox : 1;

  // A level is written only if it holds at least 2 of the next one and its name differs from those
  // below it, since levels are looked up by name and a repeated name would make the chain
  // ambiguous.
  const bool hasStrip = perStrip >= 2 && stripName != pieceName;
  const bool hasBox = perBox >= 2 && boxName != stripName && boxName != pieceName;
  if (!hasBox && !hasStrip) return std::nullopt;

  const std::string pieceUtf8 = utf8FromQString(pieceName);
  const std::string stripUtf8 = utf8FromQString(stripName);
  Json levels = Json::array();
  if (hasBox) {
    qint64 boxFactor = perBox;
    // When the strip level is left out, the box has to hold pieces directly. With 10 pieces per
    // strip, 5 strips per box and the same name for strip and piece, the box factor becomes 50;
    // with a strip level it stays 5.
    if (!hasStrip && __builtin_mul_overflow(perBox, perStrip, &boxFactor)) return std::nullopt;
    Json box = Json::object();
    box["name"] = utf8FromQString(boxName);
    box["contains_uom"] = hasStrip ? stripUtf8 : pieceUtf8;
    box["conversion_factor"] = boxFactor;
    levels.push_back(std::move(box));
  }
  if (hasStrip) {
    Json strip = Json::object();
    strip["name"] = stripUtf8;
    strip["contains_uom"] = pieceUtf8;
    strip["conversion_factor"] = perStrip;
    levels.push_back(std::move(strip));
  }
  // The piece carries no `contains_uom`, which is what ends the walk down the chain.
  Json piece = Json::object();
  piece["name"] = pieceUtf8;
  levels.push_back(std::move(piece));

  Json document = Json::object();
  document["product_id"] = "";
  document["base_uom"] = pieceUtf8;
  document["levels"] = std::move(levels);
  const QString text = dumpJson(document);

  // Read the levels back: a set of names that the format cannot hold is no hierarchy.
  if (!parseUomHierarchy(text)) return std::nullopt;
  return text;
}

std::optional<qint64> baseUnitsPerUom(const UomHierarchy &hierarchy, const QString &uom) {
  return uom_detail::baseUnitsWithIndex(hierarchy, uom_detail::indexByName(hierarchy), uom);
}

// Levels that do not resolve are left out without failing the rest. Names are not made unique: two
// levels sharing a name both appear, each with the count of the later one.
QStringList sellableUoms(const UomHierarchy &hierarchy) {
  const QHash<QString, qsizetype> index = uom_detail::indexByName(hierarchy);
  std::vector<std::pair<qint64, QString>> resolved;
  for (const UomLevel &level : hierarchy.levels) {
    if (std::optional<qint64> units = uom_detail::baseUnitsWithIndex(hierarchy, index, level.name)) {
      resolved.emplace_back(*units, level.name);
    }
  }
  std::stable_sort(resolved.begin(), resolved.end(),
                   [](const auto &left, const auto &right) { return left.first > right.first; });
  QStringList names;
  names.reserve(qsizetype(resolved.size()));
  for (auto &entry : resolved) names.append(std::move(entry.second));
  return names;
}

std::optional<QString> packUomOf(const UomHierarchy &hierarchy) {
  const QStringList sellable = sellableUoms(hierarchy);
  if (sellable.isEmpty()) return std::nullopt;
  return sellable.first();
}

qint64 packFactorWithUom(qint64 packSize, const std::optional<QString> &uomHierarchyJson) {
  if (std::optional<UomHierarchy> hierarchy = parseUomHierarchy(uomHierarchyJson)) {
    if (std::optional<QString> pack = packUomOf(*hierarchy)) {
      std::optional<qint64> units = baseUnitsPerUom(*hierarchy, *pack);
      if (units && *units > 0) return *units;
    }
  }
  // Never returns less than 1, so the result can serve as a divisor.
  return packSize > 0 ? packSize : 1;
}

// With a pack of 100 pieces priced 1010, a strip of 10 costs exactly 101, while a single piece
// comes to 10.1 and is rounded up to 11.
std::optional<qint64> perUomPriceFromPack(const UomHierarchy &hierarchy, qint64 packPriceMinor, const QString &packUom,
                                          const QString &otherUom) {
  auto units = uom_detail::packAndPart(hierarchy, packUom, otherUom);
  if (!units) return std::nullopt;
  // Exact: price × U ÷ P with the quotient rounded toward +infinity.
  return mulDiv(packPriceMinor, units->second, units->first, RoundingMode::ceiling);
}

std::optional<qint64> mrpCapForUom(const UomHierarchy &hierarchy, qint64 packMrpMinor, const QString &packUom,
                                   const QString &otherUom) {
  // This comes before any unit lookup, so without a positive price even an unknown unit gives 0
  // rather than nothing.
  if (packMrpMinor <= 0) return 0;
  return perUomPriceFromPack(hierarchy, packMrpMinor, packUom, otherUom);
}

// Rounds once, on the whole line, instead of multiplying a rounded unit cap. For a pack of 100 at
// 1010 and 3 pieces sold, 3030 ÷ 100 gives 31, whereas three unit caps of 11 would allow 33.
std::optional<qint64> mrpCapTotalForUom(const UomHierarchy &hierarchy, qint64 packMrpMinor, const QString &packUom,
                                        const QString &soldUom, qint64 quantity) {
  if (packMrpMinor < 1) return 0;
  if (quantity <= 0) return std::nullopt;
  auto units = uom_detail::packAndPart(hierarchy, packUom, soldUom);
  if (!units) return std::nullopt;
  __int128 numerator = 0;
  // The first product cannot overflow, as two qint64 values always fit 128 bits; multiplying by
  // the quantity can, so that step is checked.
  if (__builtin_mul_overflow(static_cast<__int128>(packMrpMinor) * units->second, static_cast<__int128>(quantity),
                             &numerator)) {
    return std::nullopt;
  }
  // All terms are positive: the ceiling is (n + d − 1) ÷ d.
  const __int128 pack = units->first;
  const __int128 cap = (numerator + pack - 1) / pack;
  if (cap > std::numeric_limits<qint64>::max()) return std::nullopt;
  return static_cast<qint64>(cap);
}

PackHierarchyEditor parsePackHierarchyEditor(const std::optional<QString> &uomHierarchyJson) {
  std::optional<UomHierarchy> hierarchy = parseUomHierarchy(uomHierarchyJson);
  if (!hierarchy) return {};
  const QStringList sellable = sellableUoms(*hierarchy);
  const qsizetype count = sellable.size();
  if (count < 2) return {};
  PackHierarchyEditor editor;
  // The list runs from largest to smallest, so the names are taken from its ends. With more than
  // three sellable units, those between the first and the last two do not appear in the editor.
  editor.pieceName = sellable[count - 1];
  editor.stripName = sellable[count - 2];
  if (count >= 3) editor.boxName = sellable.first();
  editor.piecesPerStrip = uom_detail::truncatedFactor(*hierarchy, editor.stripName);
  if (count >= 3) editor.stripsPerBox = uom_detail::truncatedFactor(*hierarchy, editor.boxName);
  return editor;
}

}  // namespace tavro
