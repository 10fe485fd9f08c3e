// Units at the counter beyond the pack rules: how many base units one sold unit takes from stock and which
// sold unit goes on the wire, the unit words of sale lines, containers and single units, weighed
// quantities (held in thousandths of the price unit: grams of a kilogram price, millilitres of a litre
// price), the weighed set-up of a grocery catalog item, and the two checks that catch pack prices entered
// per piece. All functions are pure and never fail.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace tavro {

// Why the cart refuses to sell a line loose.
enum class LooseBlockReason { none, policy, indivisible, singleUnit };
QString toString(LooseBlockReason reason);

// What a stock decrement of one sold unit is: the base units it removes, and the sold unit sent with the
// line (none for a loose line or a product without a readable unit hierarchy).
struct LineDecrement {
  qint64 baseUnitsPerSoldUnit = 1;
  std::optional<QString> wireSoldUom;

  bool operator==(const LineDecrement &other) const = default;
};

// From the product's base unit, form, pack size and hierarchy document and the line's loose flag and sold
// unit. A whole pack of 10 tablets takes 10, a loose tablet 1, a strip of a box/strip/tablet hierarchy the
// strip's factor, a bottle of syrup 1.
LineDecrement resolveLineDecrement(const std::optional<QString> &baseUom, const std::optional<QString> &form,
                                   qint64 packSize, const std::optional<QString> &uomHierarchyJson, bool isLoose,
                                   const std::optional<QString> &soldUom);

// The same for a cart line and its product.
LineDecrement lineDecrement(const CartLine &line);
qint64 baseUnitsPerSoldUnit(const CartLine &line);
std::optional<QString> wireSoldUom(const CartLine &line);

// The unit word of a sold line: outside pharmacies the piece words of medicines (tablet, strip, vial, …)
// read "unit" ("একক"); every other unit goes through uomWordLocalized.
QString saleLineUomLabel(const QString &uom, bool bengali, bool isPharmacy);

// "tube", "inhaler" or "bottle" for an indivisible form with a matching word; none otherwise.
std::optional<QString> containerUnitLabelForForm(const std::optional<QString> &form);

// The word of one loose piece of a unit form ("ampoule", "sachet", …, "vial" when no word matches); none
// unless the form's pieces are separate sealed units.
std::optional<QString> looseUnitLabelForForm(const std::optional<QString> &form);
std::optional<QString> looseUnitLabel(const Product &product);

// An entered weighed quantity in thousandths: × 1000 for a product weighed in "kg" or "L" (and for any
// other unit), × 1 for "g" or "ml"; rounded half away from zero; 0 when negative or not a number.
qint64 qtyMilliFor(const Product &product, double entered);

// "L" for "L" or "ml", "kg" for anything else: the unit a weighed rate is quoted per.
QString priceUomFor(const QString &unit);

// A weighed quantity for display: 1250 in "kg" reads "1.25", 500 in "g" "500", 2000 in "kg" "2"; with the
// Bengali flag in Bengali digits.
QString formatWeightMilli(qint64 qtyMilli, const QString &unit, bool bengali);

// The unit whose thousandths a product's stock counts: its weight unit ("kg" when it names none) when it is
// sold by "weight" or "volume"; none for a product counted in whole units.
std::optional<QString> weighedUnitFor(const std::optional<QString> &soldBy, const std::optional<QString> &weightUom);

// A low-stock or reorder level as a product keeps it, in its own unit (a weighed product's whole kilograms
// or litres, or its grams or millilitres; pieces of any other), in the units its stock is counted in: 5 of
// a product weighed in "kg" is 5,000, 500 in "g" stays 500, 10 pieces stay 10.
qint64 stockLevelInStockUnits(qint64 level, const std::optional<QString> &weighedUnit);

// `formatWeightMilli` followed by the unit: "47.87 kg".
QString weightWithUnitText(qint64 qtyMilli, const QString &unit, bool bengali);

// A product's stock for display: a weighed product's thousandths as its weight and unit ("47.87 kg"), a counted
// one's whole units grouped with the unit's word ("5,228 tablets"), or as the grouped count alone when its unit
// has no words ("1,200"); with the Bengali flag in Bengali digits.
QString stockQtyText(const Product &product, qint64 qty, bool bengali);

// A typed weighed quantity read exactly into thousandths, in the unit `formatWeightMilli` writes: "47.87" in
// "kg" or "L" is 47870 (a comma is a point too, at most three decimals), "500" in "g" or "ml" is 500 (whole
// only). None for an empty text, any other character, or more than qint64 holds.
std::optional<qint64> weightMilliFromText(const QString &text, const QString &unit);
// Whether a weight in `unit` is typed with decimals: kilograms and litres are, grams and millilitres whole.
bool weightTakesDecimals(const QString &unit);

// "<formatted rate>/kg" or "/L" for a weighed line (the weighed rate, else the unit price), none for other
// lines. The caller formats the money.
std::optional<QString> weighedReceiptUnitPriceText(const CartLine &line,
                                                   const std::function<QString(const Money &)> &formatMoney);

// The unit price a receipt prints beside the quantity: the weighed rate as above, else the unit price when
// it multiplies to the line's amount; none for loose pieces billed their pack's price shared out, whose
// per-piece price cut to whole paisa would not add up to the line.
std::optional<QString> receiptUnitPriceText(const CartLine &line, const std::function<QString(const Money &)> &formatMoney);

// How a weighed product is set up from a grocery catalog item.
struct WeighedAdopt {
  QString soldBy;  // "weight" or "volume"
  QString unit;    // "kg", "g", "L" or "ml"
  std::optional<qint64> rate;     // price of one kilogram or litre, paisa
  std::optional<qint64> minimum;  // smallest quantity, thousandths
  std::optional<qint64> step;     // quantity step, thousandths

  bool operator==(const WeighedAdopt &other) const = default;
};

// "WeighedAdopt(weight/kg, rate=30000, min=null, step=250)".
QString toString(const WeighedAdopt &adopt);

// None unless the item is sold by "weight" or "volume". The sell unit decides the unit (and with it weight
// or volume) when it is one of kg, g, L, ml; else the pack unit; else L for volume and kg for weight.
// Rate, minimum and step are carried only when at least 1.
std::optional<WeighedAdopt> catalogWeighedAdopt(std::optional<qint64> minQtyMilli, const std::optional<QString> &packUnit,
                                                std::optional<qint64> pricePerUnitMinor,
                                                const std::optional<QString> &sellUnit,
                                                const std::optional<QString> &soldBy, std::optional<qint64> stepMilli);

// A pack whose selling price looks like the price of one piece: sold "each", not serialized, MRP and price
// at least 1, no compare-at price above 0, more than one piece per sellable pack, and the MRP at least the
// price times the pieces.
bool isPerPiecePriceSuspect(const std::optional<QString> &baseUom, std::optional<qint64> compareAtPriceMinor,
                            const std::optional<QString> &form, const QString &inventoryMode, qint64 mrpMinor,
                            qint64 packSize, qint64 sellingPriceMinor, const QString &soldBy,
                            const std::optional<QString> &uomHierarchyJson);
bool packPriceSuspect(const Product &product);

// Less than one full pack on hand of a product sold "each" in packs of more than one piece.
bool isLooseOnlyStock(const std::optional<QString> &baseUom, const std::optional<QString> &form,
                      const QString &inventoryMode, qint64 packSize, const QString &soldBy, qint64 onHandBaseUnits,
                      const std::optional<QString> &uomHierarchyJson);

}  // namespace tavro
