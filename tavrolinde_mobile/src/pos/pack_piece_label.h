// The MRP label of a product on goods receipts: the printed price per pack and, for packs of several
// pieces, per piece, "MRP Tk 120/box · Tk 12/tablet", in English or Bengali.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// Nothing without an MRP above 0. A pack of fewer than 2 pieces reads "MRP Tk 120" or "MRP Tk 120/bottle";
// a larger pack adds the price of one piece, rounded toward zero.
std::optional<QString> mrpUnitLabel(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                                    bool bengali, std::optional<qint64> mrpMinor, std::optional<qint64> packSize,
                                    const std::optional<QString> &uomHierarchyJson);

}  // namespace tavro
