// Units of measure that nest inside each other (a box of strips, a strip of tablets, a carton of bottles),
// carried with a product as a small JSON text, the unit hierarchy:
//   {"product_id":"…","base_uom":"piece","levels":[{"name":"box","contains_uom":"strip",
//    "conversion_factor":10},{"name":"strip","contains_uom":"piece","conversion_factor":10},{"name":"piece"}]}
// This file reads and writes that text and does the arithmetic over it: base units of a unit, the
// sellable units, the pack unit and what a smaller unit may cost. Nothing here throws on bad input.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct UomLevel {
  QString name;                             // as it stood in the JSON, untrimmed; never blank
  std::optional<QString> containsUom;       // the next smaller unit; none for the base unit
  std::optional<double> conversionFactor;   // how many of `containsUom` one of this unit holds

  bool operator==(const UomLevel &other) const = default;
};

struct UomHierarchy {
  QString productId;        // empty when the JSON has none
  QList<UomLevel> levels;   // JSON order, never empty
  QString baseUom;          // always the name of one of the levels

  bool operator==(const UomHierarchy &other) const = default;
};

// Nothing for no text, a blank text, invalid JSON, or a document that breaks any rule of the format (one bad
// level spoils the whole hierarchy; nothing is skipped).
std::optional<UomHierarchy> parseUomHierarchy(const std::optional<QString> &json);

struct PackHierarchyNames {
  QString boxName = QStringLiteral("box");
  QString stripName = QStringLiteral("strip");
  QString pieceName = QStringLiteral("piece");
};

// The compact JSON of a box / strip / piece hierarchy; counts absent or below 1 count as 1, blank names
// take their defaults. Nothing when the pack has no level above the piece.
std::optional<QString> buildPackHierarchyJson(std::optional<qint64> piecesPerStrip, std::optional<qint64> stripsPerBox,
                                              const PackHierarchyNames &names = {});

// Base units in one `uom`: the factors multiplied down the chain to the base unit. Nothing for an unknown
// unit, a cycle, a missing factor, or a product that is not a whole number of at least 1 (or does not fit
// qint64).
std::optional<qint64> baseUnitsPerUom(const UomHierarchy &hierarchy, const QString &uom);

// The units that resolve to base units, most base units first; equal counts keep their JSON order.
QStringList sellableUoms(const UomHierarchy &hierarchy);

// The first sellable unit (the one holding most base units), or nothing.
std::optional<QString> packUomOf(const UomHierarchy &hierarchy);

// Pieces in one pack: the pack unit's base units when the JSON reads and gives more than 0; else the pack
// size when above 0; else 1.
qint64 packFactorWithUom(qint64 packSize, const std::optional<QString> &uomHierarchyJson);

// Price of one `otherUom` from the price of one `packUom`: price × U ÷ P rounded up to a whole minor unit.
// Nothing when either unit does not resolve, when the other unit is larger than the pack, or when the
// result does not fit qint64.
std::optional<qint64> perUomPriceFromPack(const UomHierarchy &hierarchy, qint64 packPriceMinor, const QString &packUom,
                                          const QString &otherUom);

// The same with the pack's maximum retail price; 0 when that price is 0 or less.
std::optional<qint64> mrpCapForUom(const UomHierarchy &hierarchy, qint64 packMrpMinor, const QString &packUom,
                                   const QString &otherUom);

// The highest total allowed for `quantity` of `soldUom`: MRP × S × quantity ÷ P rounded up. 0 for an MRP
// below 1; nothing for a quantity of 0 or less, an unknown unit, a sold unit larger than the pack, or a
// total beyond qint64.
std::optional<qint64> mrpCapTotalForUom(const UomHierarchy &hierarchy, qint64 packMrpMinor, const QString &packUom,
                                        const QString &soldUom, qint64 quantity);

// A stored hierarchy read back into the three-level pack editor.
struct PackHierarchyEditor {
  QString boxName;
  QString stripName;
  QString pieceName;
  std::optional<qint64> stripsPerBox;
  std::optional<qint64> piecesPerStrip;

  bool operator==(const PackHierarchyEditor &other) const = default;
};

// Fewer than two sellable units (or no hierarchy) give three empty names and no counts.
PackHierarchyEditor parsePackHierarchyEditor(const std::optional<QString> &uomHierarchyJson);

}  // namespace tavro
