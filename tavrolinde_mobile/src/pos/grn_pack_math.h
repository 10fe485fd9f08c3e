// Goods-receipt pack arithmetic: how many pieces one received pack of a product holds, the correction of a
// quantity and cost typed per pack into pieces and cost per piece, and the unit name the pack is declared in.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// Pieces per pack of a receipt line: nothing without a pack size above 0 or when the product's pack size
// does not count pieces (a measure such as 100 ml); otherwise the sellable pack factor.
std::optional<qint64> packSizeHint(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                                   std::optional<qint64> packSize, const std::optional<QString> &uomHierarchyJson);

// packSizeHint when it is above 0, else 1.
qint64 linePieceFactor(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                       std::optional<qint64> packSize, const std::optional<QString> &uomHierarchyJson);

struct PackTrapFix {
  qint64 quantity = 0;  // pieces
  QString costText;     // taka per piece with two decimals ("12.50"), or the cost as it was typed

  bool operator==(const PackTrapFix &other) const = default;
};

// A quantity typed in packs and a cost typed in taka per pack, turned into pieces and taka per piece. An
// unreadable or empty cost counts as 0 and is handed back as typed.
PackTrapFix packTrapFix(qint64 factor, qint64 quantityPacks, const QString &costText);

// The hierarchy's pack unit when the pack size is above 0 and the JSON reads; otherwise nothing.
std::optional<QString> declaredPackUom(const std::optional<QString> &uomHierarchyJson, std::optional<qint64> packSize);

}  // namespace tavro
