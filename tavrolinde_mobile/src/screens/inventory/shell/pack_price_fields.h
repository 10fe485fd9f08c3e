// The pack and price inputs of every product form. `PackField` takes the pack the way the supplier's
// invoice prints it (3x10, 30s, 1 bottle) and says back under the field what it understood; `OnePriceField`
// takes the price of one piece, shows what a whole pack then costs and offers the printed MRP or the
// catalog's price as a one-tap reference.
//
// Both are views of their owner's state: the owner keeps the text field (passed in, or made by the view and
// kept as long as the view), re-reads the pack after every edit and hands the new values to `setProps`.
// The text field itself is never replaced, so focus, cursor and typed text survive every update. Handlers
// are called through a copy: one may hand the view new props while it runs.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavro {

// `mrp` when the typed price is the MRP the shop charges (pharmacy products outside grocery), else `plain`.
enum class PackPriceFraming { mrp, plain };

// The echo under the pack field for `text` read into `entry`, or none (a blank text of a form that is not
// sold by the strip). The bool is the warning tone (an unreadable pack).
struct PackFieldEcho {
  QString text;
  bool warning = false;
  bool operator==(const PackFieldEcho &other) const = default;
};
std::optional<PackFieldEcho> packFieldEcho(const QString &text, const PackEntry &entry,
                                           const std::optional<QString> &dosageForm, bool bengali);

// "3 strips = 30 tablets" for the quick chip "3x10".
QString packQuickChipLabel(const QString &chip, const std::optional<QString> &dosageForm, bool bengali);

// The quick pack chips, in order.
const QStringList &packQuickChips();

struct PackFieldProps {
  PackEntry packEntry;                           // the owner's reading of the current text
  QString keyPrefix = QStringLiteral("product-add");
  std::function<void(const QString &)> onChanged;  // every edit and chip tap, with the new text
  std::optional<QString> dosageForm;
  bool quickPacks = false;  // the chips may show (only for a form sold by the strip)
};

struct OnePriceFieldProps {
  PackEntry packEntry;
  QString keyPrefix = QStringLiteral("product-add");
  std::function<void()> onChanged;  // after each edit
  std::optional<QString> dosageForm;
  std::optional<qint64> referenceMinor;  // absent counts as 0; below 1: no reference
  std::function<void(qint64)> onUseReference;
  std::optional<qint64> pieces;  // pieces per pack; absent: the pack entry's factor
  PackPriceFraming framing = PackPriceFraming::plain;
  PackReferenceKind referenceKind = PackReferenceKind::packPrint;
  std::optional<QString> note;
};

// The label over the price field.
QString onePriceFieldLabel(const OnePriceFieldProps &props, bool bengali);
// "= Tk 75.00 per pack of 30" for the typed price, or none.
std::optional<QString> onePriceFieldEcho(const OnePriceFieldProps &props, const QString &typed, bool bengali);
// "Printed MRP: Tk 2.50 per tablet · you are Tk 0.50 above", or none without a reference.
std::optional<QString> onePriceFieldReference(const OnePriceFieldProps &props, const QString &typed, bool bengali);

}  // namespace tavro
