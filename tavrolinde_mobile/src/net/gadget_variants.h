// The variant rules of gadget and phone shops: each variant of a model is its own product, and the variants
// of one model share a group id. Catalogue variants (ticked from a mobile or gadget catalogue product) and
// owner-defined variants (every combination of typed option values) become one product-create input each,
// with a variant label, frozen attribute JSON, a SKU with axis suffixes and the shared group id.
//
// Pure functions over values; the only outside facility is the system's secure random source (group ids).
#pragma once

#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tavro {

// The five axes of a catalogue variant, each trimmed and non-empty when present. Everything derived from
// them walks the axes in this order: color, storage, ram, region, type.
struct GadgetVariantAxes {
  std::optional<QString> color;
  std::optional<QString> storage;
  std::optional<QString> ram;
  std::optional<QString> region;
  std::optional<QString> type;

  bool operator==(const GadgetVariantAxes &) const = default;
};

// What the catalogue variants of one family share.
struct GadgetVariantBase {
  QString catalogProductId;
  QString catalogSource;  // "gadget" or "mobile"
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brand;
  std::optional<QString> manufacturer;
  std::optional<QString> skuBase;
  std::optional<qint64> reorderLevel;
};

// The identity texts the add-product form hands to a variant group.
struct VariantIdentityFields {
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brand;
  std::optional<QString> manufacturer;
  std::optional<QString> sku;
  std::optional<qint64> reorderLevel;

  // From the typed fields: the name trimmed, or `fallbackName` when blank; the other texts trimmed, none when
  // blank; the reorder level a whole number, none when blank or not a number.
  static VariantIdentityFields fromTyped(const QString &name, const QString &fallbackName, const QString &nameBn,
                                         const QString &brand, const QString &manufacturer, const QString &sku,
                                         const QString &reorderLevel);
};

// One ticked catalogue variant with its prices.
struct GadgetVariantSelection {
  GadgetCatalogVariant variant;
  qint64 sellingPriceMinor = 0;
  std::optional<qint64> compareAtPriceMinor;
  std::optional<QString> barcode;
  std::optional<bool> listed;
};

// What the owner-defined variants of one family share.
struct OwnerGadgetVariantBase {
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brand;
  std::optional<QString> manufacturer;
  std::optional<QString> skuBase;
  std::optional<qint64> packSize;
  std::optional<qint64> reorderLevel;
  std::optional<QString> deviceCategory;
};

// One option the owner typed: a label and its values.
struct VariantOption {
  QString label;
  QStringList values;
};

// One owner-defined combination: (axis key, value) pairs, one per axis, in axis order.
using FreeformVariantPairs = QList<QPair<QString, QString>>;

struct FreeformVariantCombo {
  FreeformVariantPairs pairs;
  qint64 sellingPriceMinor = 0;
  std::optional<qint64> compareAtPriceMinor{};
  std::optional<QString> barcode{};
  // From the catalogue colourway prefill, when the combination's colour matches a catalogue colour.
  std::optional<QString> catalogVariantId{};
  std::optional<QString> catalogImageR2Key{};
};

// More combinations than the define-variants sheet builds: a few options with many values multiply into
// more products than a shop could create or a device could hold.
struct TooManyVariantCombos {
  // The number the options would make, saturated at the largest qint64.
  qint64 count = 0;
  qint64 limit = 0;

  bool operator==(const TooManyVariantCombos &) const = default;
};

inline constexpr qint64 kMaxFreeformVariantCombos = 1000;

// --- Catalogue variants ---

using VariantAxisMap = QList<QPair<QString, std::optional<QString>>>;

// A catalogue option label's axis ("color", "storage", "region", "ram", "type"), or none.
std::optional<QString> classifyGadgetAxis(const std::optional<QString> &label);
GadgetVariantAxes gadgetVariantAxes(const GadgetCatalogVariant &variant);
// The axis keys in axis order, each with its value or none.
VariantAxisMap gadgetAxisMap(const GadgetVariantAxes &axes);
// The values joined by " / "; none without values.
std::optional<QString> deriveGadgetVariantLabel(const GadgetVariantAxes &axes);
// Compact JSON of the present axes, keys in axis order; none without values.
std::optional<QString> frozenGadgetVariantAttrsJson(const GadgetVariantAxes &axes);
// Each value upper-cased and stripped of everything outside A-Z and 0-9, the non-empty ones joined by "-".
QString gadgetAxisSkuSuffix(const GadgetVariantAxes &axes);
// The variant's own code when it has one, else base + "-" + suffix, the base alone, or none without a base.
std::optional<QString> buildGadgetVariantSku(const GadgetCatalogVariant &variant, const GadgetVariantAxes &axes,
                                             const std::optional<QString> &skuBase);
QList<CreateProductInput> buildGadgetVariantCreateInputs(const GadgetVariantBase &base,
                                                         const QList<GadgetVariantSelection> &selections,
                                                         const QString &groupId);

// "vgrp_" and 32 lowercase hexadecimal digits of 16 secure random bytes.
QString newGadgetVariantGroupId();

// The part of a variant's create input every family shares: the name trimmed, MRP 0, the selling price, the
// compare-at price (none below 1), and the identity texts and barcode through trimOrNull.
CreateProductInput variantCreateInput(const QString &name, const std::optional<QString> &nameBn,
                                      const std::optional<QString> &brand, const std::optional<QString> &manufacturer,
                                      qint64 sellingPriceMinor, const std::optional<qint64> &compareAtPriceMinor,
                                      const std::optional<QString> &barcode);

// Whether the lower-cased label contains any of the words.
bool variantLabelContainsAny(const QString &lower, std::initializer_list<const char16_t *> words);

// The trimmed text; none when absent or blank.
std::optional<QString> trimOrNull(const std::optional<QString> &text);

// Upper-cased, everything outside A-Z and 0-9 removed.
QString skuSuffixPart(const QString &value);

// Over axis maps (keys in order, each with its value or none); blank values are skipped.
// The trimmed values joined by " / ", or none.
std::optional<QString> axisMapLabel(const VariantAxisMap &map);
// Compact JSON of the trimmed values by key, in order, or none.
std::optional<QString> axisMapAttrsJson(const VariantAxisMap &map);
// The values' SKU parts (skuSuffixPart), the non-empty ones joined by "-".
QString axisMapSkuSuffix(const VariantAxisMap &map);

// --- Owner-defined variants ---

// "color", "storage", "ram", "region", or the trimmed label as typed; empty for a blank label.
QString variantOptionKey(const QString &label);
// Trimmed, blanks dropped, later case-insensitive repeats dropped (the first spelling wins).
QStringList cleanGadgetAxisValues(const QStringList &values);
// How many combinations the options make, saturating at the largest qint64; 0 without an axis.
qint64 freeformVariantComboCount(const QList<VariantOption> &options);
// Every combination of the options' values, the first axis varying slowest; nothing is built above
// kMaxFreeformVariantCombos.
Result<QList<FreeformVariantPairs>, TooManyVariantCombos> buildFreeformVariantCombos(const QList<VariantOption> &options);
std::optional<QString> freeformVariantLabel(const FreeformVariantPairs &pairs);
std::optional<QString> frozenFreeformAttrsJson(const FreeformVariantPairs &pairs);
QString freeformSkuSuffix(const FreeformVariantPairs &pairs);
QList<CreateProductInput> buildFreeformVariantCreateInputs(const OwnerGadgetVariantBase &base,
                                                           const QList<FreeformVariantCombo> &combos,
                                                           const QString &groupId);

}  // namespace tavro
