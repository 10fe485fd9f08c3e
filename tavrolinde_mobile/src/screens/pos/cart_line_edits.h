// The edit chips under a cart line: a custom unit price for this one line (never below the shop's own MRP
// where that floor applies) and, in gadget shops and motor dealerships, the warranty given with it.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Back to the product's warranty, or a number of days.
struct LineWarrantyResult {
  bool backToDefault = false;
  qint64 days = 0;
  bool operator==(const LineWarrantyResult &) const = default;
};

// The line's own warranty when set within 0..3650, else its unit's (a bought-back phone carries its own days)
// or the product's when at least 1 day, else none.
std::optional<qint64> effectiveWarrantyDays(const CartLine &line, std::optional<qint64> unitDays = std::nullopt);
// A whole-pack line: not weighed, not loose, no sold unit.
bool lineMrpComparable(const CartLine &line);
// The price the line would have without a custom price.
qint64 catalogPriceMinor(const CartLine &line);

// The price a cashier applies to a line, and the record of a price below the line's own (who typed it, the
// price it replaced, the approving manager and the hash of their PIN when it took more than the cap).
struct LinePriceAnswer {
  qint64 priceMinor = 0;
  std::optional<LinePriceOverride> record;
  bool operator==(const LinePriceAnswer &) const = default;
};

// The price of line `index` of the cart, at most one that passes the shop's own MRP floor; a price below
// the line's own counts against the cashier's discount cap as a discount does, and above it asks for an
// approving manager's PIN. The vertical is the business vertical's wire name ("virarozi", "gadget", ...).
QCoro::Task<std::optional<LinePriceAnswer>> showLinePriceDialog(QWidget *context, ProviderContainer &container, qsizetype index,
                                                                CartLine line, QString vertical);
QCoro::Task<std::optional<LineWarrantyResult>> showLineWarrantyDialog(QWidget *context, CartLine line,
                                                                       std::optional<qint64> unitDays = std::nullopt);

}  // namespace tavro
