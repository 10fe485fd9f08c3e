// Pack rules of the counter: which dosage forms may be sold loose, whether a product's pack size counts
// pieces, how many pieces one sellable pack holds, the floor conversion of packs into pieces on a goods
// receipt, and the unit words shown in the shop's language. All functions are pure and never fail.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// How a dosage form may be split, in this order.
enum class LooseSemantics {
  strip,        // tablets and the like: loose pieces can be cut from a strip
  unit,         // each piece is a separate sealed unit: vials, ampoules, sachets
  indivisible,  // a container that cannot be split: bottles, tubes
  unknown,
};

// "strip", "unit", "indivisible" or "unknown": the value's name as other rules receive it in text.
QString looseSemanticsName(LooseSemantics semantics);

// `unknown` for no form or a blank one; otherwise the first of the strip, unit and indivisible word
// patterns that finds a whole word in the trimmed, lower-cased form decides; `unknown` when none does.
LooseSemantics looseSemanticsForForm(const std::optional<QString> &dosageForm);

// True when the trimmed, lower-cased base unit is a measure or container rather than a piece (ml, g,
// bottle, dose, ...). No base unit is not such a unit.
bool isNonPieceBaseUom(const std::optional<QString> &baseUom);

// Whether a product's pack size counts pieces: yes when the hierarchy document reads and has a pack unit;
// otherwise no for a non-piece base unit or an indivisible form, yes for every other form.
bool packFactorIsPieceCount(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                            const std::optional<QString> &uomHierarchyJson);

// Pieces in one sellable pack: `packFactorWithUom` of the pack size and hierarchy when the pack size
// counts pieces, otherwise 1. Always at least 1.
qint64 sellablePackFactor(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                          qint64 packSize, const std::optional<QString> &uomHierarchyJson);

// Packs received on a goods receipt turned into pieces.
struct FloorPackConversion {
  qint64 pieces = 0;         // packs × factor; 0 for a negative pack quantity
  qint64 unitCostMinor = 0;  // pack cost ÷ factor rounded down (a negative cost counts as 0)
  qint64 factor = 1;         // pieces per pack actually used, at least 1

  bool operator==(const FloorPackConversion &other) const = default;
};

// A factor below 1 counts as 1; the remainder of the cost division is dropped. A piece count beyond the
// range of qint64 is held at its largest value rather than wrapped.
FloorPackConversion floorPackConversion(qint64 piecesPerPack, qint64 packQuantity, qint64 packCostMinor);

// The display word of a unit: the lower-cased (untrimmed) unit looked up in the counter's word table,
// English singular or Bengali; a unit not in the table comes back unchanged.
QString uomWordLocalized(const QString &uom, bool bengali);
// Whether the unit has words of its own in both languages (any case).
bool hasUomWords(const QString &uom);

}  // namespace tavro
