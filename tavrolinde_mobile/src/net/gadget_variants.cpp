/*
 * Turns variants picked from the catalogue or defined by the owner into product inputs that share
 * one group id. The catalogue path sorts up to three labelled options into five fixed axes, then
 * derives label, attributes JSON and SKU suffix from that one axis map. The owner path cleans the
 * options into axes, multiplies them out into combinations and derives the same three from each
 * combination's pairs. Both start from variantCreateInput() and share the label and SKU joiners,
 * so a change there reaches both kinds.
 */
#include "tavrolinde_mobile/src/net/gadget_variants.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <limits>

namespace tavro {

// Looks for substrings, not whole words. `lower` must already be in lower case, and so must the
// words.
bool variantLabelContainsAny(const QString &lower, std::initializer_list<const char16_t *> words) {
  for (const char16_t *word : words) {
    if (lower.contains(QStringView(word))) return true;
  }
  return false;
}

// Sets only what both kinds of variant have in common; SKU, label, attributes and group id are
// left to the two builders.
CreateProductInput variantCreateInput(const QString &name, const std::optional<QString> &nameBn,
                                      const std::optional<QString> &brand, const std::optional<QString> &manufacturer,
                                      qint64 sellingPriceMinor, const std::optional<qint64> &compareAtPriceMinor,
                                      const std::optional<QString> &barcode) {
  CreateProductInput input;
  input.name = trimText(name);
  input.mrpMinor = 0;
  input.sellingPriceMinor = sellingPriceMinor;
  // A compare-at price of zero or less is treated as not given.
  if (compareAtPriceMinor && *compareAtPriceMinor >= 1) input.compareAtPriceMinor = compareAtPriceMinor;
  input.nameBn = trimOrNull(nameBn);
  input.brand = trimOrNull(brand);
  input.manufacturer = trimOrNull(manufacturer);
  input.barcode = trimOrNull(barcode);
  return input;
}

std::optional<QString> trimOrNull(const std::optional<QString> &text) { return trimmedNonBlank(text); }

QString skuSuffixPart(const QString &value) {
  static const QRegularExpression outside(QStringLiteral("[^A-Z0-9]+"));
  // Upper-casing has to come first, because the pattern keeps only A to Z and 0 to 9. "Sky Blue"
  // becomes "SKYBLUE"; a value wholly in Bengali script becomes empty.
  QString upper = trimText(value).toUpper();
  upper.remove(outside);
  return upper;
}

VariantIdentityFields VariantIdentityFields::fromTyped(const QString &name, const QString &fallbackName,
                                                       const QString &nameBn, const QString &brand,
                                                       const QString &manufacturer, const QString &sku,
                                                       const QString &reorderLevel) {
  VariantIdentityFields fields;
  const QString typed = trimText(name);
  // The fallback is used as given, without trimming.
  fields.name = typed.isEmpty() ? fallbackName : typed;
  fields.nameBn = trimOrNull(nameBn);
  fields.brand = trimOrNull(brand);
  fields.manufacturer = trimOrNull(manufacturer);
  fields.sku = trimOrNull(sku);
  fields.reorderLevel = parseDecimalInteger(trimText(reorderLevel));
  return fields;
}

// --- Catalogue variants ---

std::optional<QString> classifyGadgetAxis(const std::optional<QString> &label) {
  const QString lower = trimText(label.value_or(QString())).toLower();
  if (lower.isEmpty()) return std::nullopt;
  // The first match wins, so the order of these tests is part of the rule: "Color variant" is
  // color rather than type, and "SSD memory" is storage rather than ram.
  if (variantLabelContainsAny(lower, {u"color", u"colour"})) return QStringLiteral("color");
  if (variantLabelContainsAny(lower, {u"storage", u"rom", u"ssd", u"hdd"})) return QStringLiteral("storage");
  if (variantLabelContainsAny(lower, {u"region", u"market", u"country"})) return QStringLiteral("region");
  if (variantLabelContainsAny(lower, {u"ram", u"memory"})) return QStringLiteral("ram");
  if (variantLabelContainsAny(lower, {u"type", u"variant", u"connectivity", u"edition", u"version"})) {
    return QStringLiteral("type");
  }
  return std::nullopt;
}

GadgetVariantAxes gadgetVariantAxes(const GadgetCatalogVariant &variant) {
  GadgetVariantAxes axes;
  // The rows hold references into `variant`, so the table must not outlive this call. The fallback
  // is the axis assumed for a slot whose label is missing or not recognised: option 1 labelled
  // "Finish" counts as color, an unlabelled option 2 as storage.
  const struct {
    const std::optional<QString> &label;
    const std::optional<QString> &value;
    const char *fallback;
  } optionSlots[] = {{variant.option1Label, variant.option1Value, "color"},
               {variant.option2Label, variant.option2Value, "storage"},
               {variant.option3Label, variant.option3Value, "ram"}};
  for (const auto &slot : optionSlots) {
    const QString value = trimText(slot.value.value_or(QString()));
    if (value.isEmpty()) continue;
    const QString axis = classifyGadgetAxis(slot.label).value_or(QString::fromLatin1(slot.fallback));
    std::optional<QString> *target = axis == QLatin1String("color")     ? &axes.color
                                     : axis == QLatin1String("storage") ? &axes.storage
                                     : axis == QLatin1String("ram")     ? &axes.ram
                                     : axis == QLatin1String("region")  ? &axes.region
                                                                        : &axes.type;
    // An axis keeps the first value it gets. With "SSD" 512GB in option 2 and "HDD" 1TB in option
    // 3, both are storage and 512GB stays.
    if (!target->has_value()) *target = value;
  }
  return axes;
}

// The order of this list fixes the order of the parts in labels and SKUs: Black, 128GB and 8GB of
// ram give "Black / 128GB / 8GB" and "BLACK-128GB-8GB".
VariantAxisMap gadgetAxisMap(const GadgetVariantAxes &axes) {
  return {{QStringLiteral("color"), axes.color},
          {QStringLiteral("storage"), axes.storage},
          {QStringLiteral("ram"), axes.ram},
          {QStringLiteral("region"), axes.region},
          {QStringLiteral("type"), axes.type}};
}

namespace {

// Both the label and the JSON read the map through this filter, so they agree on which axes a
// variant has.
QList<QPair<QString, QString>> variantPresentAxisValues(const VariantAxisMap &map) {
  QList<QPair<QString, QString>> present;
  for (const auto &[key, value] : map) {
    const QString trimmed = trimText(value.value_or(QString()));
    if (!trimmed.isEmpty()) present.append({key, trimmed});
  }
  return present;
}

std::optional<QString> variantJoinedLabel(const QList<QPair<QString, QString>> &present) {
  if (present.isEmpty()) return std::nullopt;
  QStringList values;
  for (const auto &pair : present) values.append(pair.second);
  return values.join(QStringLiteral(" / "));
}

QString variantJoinedSkuSuffix(const QStringList &values) {
  QStringList parts;
  for (const QString &value : values) {
    const QString part = skuSuffixPart(value);
    // A part that cleans to nothing is skipped, so no doubled or trailing hyphen appears: "Black",
    // "" and "8 GB" give "BLACK-8GB".
    if (!part.isEmpty()) parts.append(part);
  }
  return parts.join(QLatin1Char('-'));
}

}  // namespace

std::optional<QString> axisMapLabel(const VariantAxisMap &map) { return variantJoinedLabel(variantPresentAxisValues(map)); }

std::optional<QString> axisMapAttrsJson(const VariantAxisMap &map) {
  const QList<QPair<QString, QString>> present = variantPresentAxisValues(map);
  // A variant without any axis value gets no JSON at all, not an empty object.
  if (present.isEmpty()) return std::nullopt;
  Json object = Json::object();
  for (const auto &[key, value] : present) object[utf8FromQString(key)] = utf8FromQString(value);
  return dumpJson(object);
}

QString axisMapSkuSuffix(const VariantAxisMap &map) {
  QStringList values;
  // Missing values go in as empty text; the joiner drops them.
  for (const auto &pair : map) values.append(pair.second.value_or(QString()));
  return variantJoinedSkuSuffix(values);
}

std::optional<QString> deriveGadgetVariantLabel(const GadgetVariantAxes &axes) {
  return axisMapLabel(gadgetAxisMap(axes));
}

std::optional<QString> frozenGadgetVariantAttrsJson(const GadgetVariantAxes &axes) {
  return axisMapAttrsJson(gadgetAxisMap(axes));
}

QString gadgetAxisSkuSuffix(const GadgetVariantAxes &axes) { return axisMapSkuSuffix(gadgetAxisMap(axes)); }

std::optional<QString> buildGadgetVariantSku(const GadgetCatalogVariant &variant, const GadgetVariantAxes &axes,
                                             const std::optional<QString> &skuBase) {
  // The catalogue's own code wins and is used without base or suffix. Otherwise the SKU is built:
  // base "PH1" with Black and 128GB gives "PH1-BLACK-128GB", and without a base there is none.
  if (std::optional<QString> own = trimOrNull(variant.sourceVariantCode)) return own;
  const QString base = trimText(skuBase.value_or(QString()));
  if (base.isEmpty()) return std::nullopt;
  const QString suffix = gadgetAxisSkuSuffix(axes);
  return suffix.isEmpty() ? base : base + QLatin1Char('-') + suffix;
}

QString newGadgetVariantGroupId() {
  QString id = QStringLiteral("vgrp_");
  for (int i = 0; i < 16; ++i) {
    // The upper bound is exclusive, so this gives 0 to 255.
    const quint32 byte = QRandomGenerator::system()->bounded(256u);
    // Padding to two hex digits (10 becomes "0a") keeps every id at 37 characters: the five of the
    // prefix and 32 digits.
    id += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
  }
  return id;
}

// Gives one input per selection, in the same order. `base` supplies what the group shares, the
// selection its prices, barcode and listing. The axes are worked out once per selection, so SKU,
// JSON and label describe the same values.
QList<CreateProductInput> buildGadgetVariantCreateInputs(const GadgetVariantBase &base,
                                                         const QList<GadgetVariantSelection> &selections,
                                                         const QString &groupId) {
  QList<CreateProductInput> inputs;
  for (const GadgetVariantSelection &selection : selections) {
    const GadgetVariantAxes axes = gadgetVariantAxes(selection.variant);
    CreateProductInput input = variantCreateInput(base.name, base.nameBn, base.brand, base.manufacturer,
                                                  selection.sellingPriceMinor, selection.compareAtPriceMinor,
                                                  selection.barcode);
    input.sku = buildGadgetVariantSku(selection.variant, axes, base.skuBase);
    input.reorderLevel = base.reorderLevel;
    input.listed = selection.listed;
    input.isLocal = false;
    input.catalogProductId = base.catalogProductId;
    input.catalogSource = base.catalogSource;
    input.variantAttrsJson = frozenGadgetVariantAttrsJson(axes);
    input.variantLabel = deriveGadgetVariantLabel(axes);
    input.catalogVariantId = selection.variant.id;
    input.variantGroupId = groupId;
    inputs.append(std::move(input));
  }
  return inputs;
}

// --- Owner-defined variants ---

QString variantOptionKey(const QString &label) {
  const QString trimmed = trimText(label);
  const QString lower = trimmed.toLower();
  if (lower.isEmpty()) return QString();
  // These rules differ from classifyGadgetAxis(): "ssd" and "ram" must be the whole label here,
  // "disk" counts as storage, and there is no type axis.
  if (variantLabelContainsAny(lower, {u"colour", u"color"})) return QStringLiteral("color");
  if (variantLabelContainsAny(lower, {u"storage", u"rom", u"disk"}) || lower == QLatin1String("ssd")) {
    return QStringLiteral("storage");
  }
  if (lower == QLatin1String("ram") || lower.contains(u"memory")) return QStringLiteral("ram");
  if (variantLabelContainsAny(lower, {u"region", u"market", u"country"})) return QStringLiteral("region");
  // An unknown label becomes its own key with its case kept, so "Finish" stays "Finish" in the
  // JSON and the label.
  return trimmed;
}

QStringList cleanGadgetAxisValues(const QStringList &values) {
  QStringList cleaned;
  QStringList seen;
  for (const QString &value : values) {
    const QString trimmed = trimText(value);
    if (trimmed.isEmpty()) continue;
    const QString lower = trimmed.toLower();
    // The first spelling wins: " Red", "red", "" and "Blue" give "Red" and "Blue".
    if (seen.contains(lower)) continue;
    seen.append(lower);
    cleaned.append(trimmed);
  }
  return cleaned;
}

namespace {

struct FreeformAxis {
  QString key;
  QStringList values;
};

// Leaves axes whose keys are distinct ignoring case and which have at least one value each;
// comboCountOf() and the combination builder rely on both.
QList<FreeformAxis> freeformAxes(const QList<VariantOption> &options) {
  QList<FreeformAxis> axes;
  QStringList taken;
  for (const VariantOption &option : options) {
    const QString key = variantOptionKey(option.label);
    // A second option with the same key is skipped whole, its values not merged: after "Color", an
    // option "Colour" adds nothing.
    if (key.isEmpty() || taken.contains(key.toLower())) continue;
    const QStringList values = cleanGadgetAxisValues(option.values);
    if (values.isEmpty()) continue;
    // The key is claimed only once values were found, so an empty "Colour" option does not block a
    // later filled one.
    taken.append(key.toLower());
    axes.append({key, values});
  }
  return axes;
}

qint64 comboCountOf(const QList<FreeformAxis> &axes) {
  // Without this an empty list would count as 1, the product of nothing.
  if (axes.isEmpty()) return 0;
  qint64 count = 1;
  for (const FreeformAxis &axis : axes) {
    const qint64 n = axis.values.size();
    // Tested by division before multiplying, so the count stops at the largest qint64 instead of
    // overflowing. `n` is never zero, because freeformAxes() drops axes without values.
    if (count > std::numeric_limits<qint64>::max() / n) return std::numeric_limits<qint64>::max();
    count *= n;
  }
  return count;
}

}  // namespace

// Counts the same cleaned axes the builder uses, so duplicates and blanks do not inflate the
// number.
qint64 freeformVariantComboCount(const QList<VariantOption> &options) { return comboCountOf(freeformAxes(options)); }

Result<QList<FreeformVariantPairs>, TooManyVariantCombos> buildFreeformVariantCombos(
    const QList<VariantOption> &options) {
  const QList<FreeformAxis> axes = freeformAxes(options);
  QList<FreeformVariantPairs> combos;
  if (axes.isEmpty()) return Ok(std::move(combos));
  const qint64 count = comboCountOf(axes);
  // Refused before anything is expanded, so an oversized request costs only the count.
  if (count > kMaxFreeformVariantCombos) return Err(TooManyVariantCombos{count, kMaxFreeformVariantCombos});
  // The single empty combination is the seed; starting from an empty list, the loops would have
  // nothing to extend.
  combos.append(FreeformVariantPairs{});
  // Each pass extends every combination by each value of one axis, so the last axis changes
  // fastest: Red, Blue with S, M gives Red S, Red M, Blue S, Blue M.
  for (const FreeformAxis &axis : axes) {
    QList<FreeformVariantPairs> next;
    next.reserve(combos.size() * axis.values.size());
    for (const FreeformVariantPairs &combo : combos) {
      for (const QString &value : axis.values) {
        FreeformVariantPairs extended = combo;
        extended.append({axis.key, value});
        next.append(std::move(extended));
      }
    }
    combos = std::move(next);
  }
  return Ok(std::move(combos));
}

std::optional<QString> freeformVariantLabel(const FreeformVariantPairs &pairs) {
  QList<QPair<QString, QString>> kept;
  for (const auto &[key, value] : pairs) {
    const QString trimmed = trimText(value);
    if (!trimmed.isEmpty()) kept.append({trimText(key), trimmed});
  }
  if (kept.isEmpty()) return std::nullopt;
  // Several values are joined without their keys, as in "Red / M".
  if (kept.size() > 1) return variantJoinedLabel(kept);
  const auto &[key, value] = kept.first();
  // These are the fixed keys variantOptionKey() can return, and the two must stay in step. A lone
  // value on such an axis stands by itself ("Red"); on an owner's own axis it needs the key to
  // make sense ("Finish: Matte").
  static const QStringList builtIn = {QStringLiteral("color"), QStringLiteral("storage"), QStringLiteral("ram"),
                                      QStringLiteral("region")};
  if (!key.isEmpty() && !builtIn.contains(key)) return key + QStringLiteral(": ") + value;
  return value;
}

std::optional<QString> frozenFreeformAttrsJson(const FreeformVariantPairs &pairs) {
  Json object = Json::object();
  for (const auto &[key, value] : pairs) {
    const QString trimmed = trimText(value);
    if (key.isEmpty() || trimmed.isEmpty()) continue;
    object[utf8FromQString(key)] = utf8FromQString(trimmed);
  }
  // Tested on the finished object, because every pair may have been skipped.
  if (object.empty()) return std::nullopt;
  return dumpJson(object);
}

QString freeformSkuSuffix(const FreeformVariantPairs &pairs) {
  QStringList values;
  for (const auto &pair : pairs) values.append(pair.second);
  return variantJoinedSkuSuffix(values);
}

QList<CreateProductInput> buildFreeformVariantCreateInputs(const OwnerGadgetVariantBase &base,
                                                           const QList<FreeformVariantCombo> &combos,
                                                           const QString &groupId) {
  QList<CreateProductInput> inputs;
  const QString skuBase = trimText(base.skuBase.value_or(QString()));
  for (const FreeformVariantCombo &combo : combos) {
    CreateProductInput input = variantCreateInput(base.name, base.nameBn, base.brand, base.manufacturer,
                                                  combo.sellingPriceMinor, combo.compareAtPriceMinor, combo.barcode);
    const QString suffix = freeformSkuSuffix(combo.pairs);
    // Needs both halves. Unlike the catalogue path there is no fall back to the bare base, so a
    // combination whose values clean to nothing gets no SKU from here.
    if (!skuBase.isEmpty() && !suffix.isEmpty()) input.sku = skuBase + QLatin1Char('-') + suffix;
    // A missing, zero or negative pack size becomes 1.
    input.packSize = base.packSize.value_or(0) >= 1 ? *base.packSize : 1;
    // A negative level becomes 0, while a missing one leaves the field untouched.
    if (base.reorderLevel) input.reorderLevel = std::max<qint64>(*base.reorderLevel, 0);
    input.listed = true;
    input.isLocal = true;
    input.variantAttrsJson = frozenFreeformAttrsJson(combo.pairs);
    input.variantLabel = freeformVariantLabel(combo.pairs);
    // Blank text becomes none here, so a combination without a catalogue match carries no link to
    // a variant or, below, to a picture.
    input.catalogVariantId = trimOrNull(combo.catalogVariantId);
    input.catalogImageR2Key = trimOrNull(combo.catalogImageR2Key);
    input.variantGroupId = groupId;
    input.deviceCategory = trimOrNull(base.deviceCategory);
    inputs.append(std::move(input));
  }
  return inputs;
}

}  // namespace tavro
