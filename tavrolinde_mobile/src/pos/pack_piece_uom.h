// The word for one piece of a product, from its dosage form and pack: what the pack and price fields,
// goods receipts and MRP labels call a single unit ("tablet", "vial", "bottle", ...).
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct PackPieceUom {
  bool recognised = false;  // false when nothing gave a word and "piece" stands in
  QString uom;

  bool operator==(const PackPieceUom &other) const = default;
};

// In this order: the loose unit word of a unit form (ampoule, sachet, vial, ...); "tablet" or "capsule"
// when the form has one of their whole words (tab, tabs, cap, caps, ...); the container word of an
// indivisible form (tube, inhaler, bottle); for a single-piece pack (count 1 or less) a container word
// typed with the pack that names a piece (tablet, bottle, vial, ...). Otherwise (false, "piece").
PackPieceUom packPieceUom(const std::optional<QString> &dosageForm, qint64 pieceCount,
                          const std::optional<QString> &containerWord = std::nullopt);

}  // namespace tavro
