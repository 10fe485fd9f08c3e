/*
 * Turns ticked laptop catalogue variants into create inputs, one per selection and in the same
 * order. A variant's option pairs are first sorted into named axes, and the label, attribute JSON
 * and SKU are then derived from those axes through one shared list, so the three agree on names
 * and order. Nothing is stored between calls: the caller supplies the group id, and
 * newLaptopVariantGroupId makes one.
 */
#include "tavrolinde_mobile/src/net/laptop_variants.h"

#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

std::optional<QString> classifyLaptopAxis(const std::optional<QString> &label) {
  const QString lower = trimText(label.value_or(QString())).toLower();
  if (lower.isEmpty()) return std::nullopt;
  // The order of the tests settles labels that fit two axes: "Graphics memory" is gpu because this
  // test runs before the one for "memory". The words are lower case, so the label has to be
  // lowered first.
  if (variantLabelContainsAny(lower, {u"gpu", u"graphics", u"vga"})) return QStringLiteral("gpu");
  if (variantLabelContainsAny(lower, {u"processor", u"cpu", u"chip"})) return QStringLiteral("cpu");
  if (variantLabelContainsAny(lower, {u"color", u"colour"})) return QStringLiteral("color");
  if (variantLabelContainsAny(lower, {u"storage", u"rom", u"ssd", u"hdd"})) return QStringLiteral("storage");
  if (variantLabelContainsAny(lower, {u"ram", u"memory"})) return QStringLiteral("ram");
  return std::nullopt;
}

LaptopVariantAxes laptopVariantAxes(const LaptopCatalogVariant &variant) {
  // Fallback by slot for a label that is missing or not recognised: an unlabelled "16 GB" in slot
  // 1 becomes ram.
  static const char *const positional[5] = {"cpu", "ram", "storage", "gpu", "color"};
  LaptopVariantAxes axes;
  for (int i = 0; i < 5; ++i) {
    const QString value = trimText(variant.optionValues[i].value_or(QString()));
    // A blank value does not claim its axis, so a later slot that names the same axis can still
    // fill it.
    if (value.isEmpty()) continue;
    const QString axis = classifyLaptopAxis(variant.optionLabels[i]).value_or(QString::fromLatin1(positional[i]));
    // The last branch takes any other name as color, so a sixth axis name added to the classifier
    // or the table would land there unnoticed.
    std::optional<QString> *target = axis == QLatin1String("cpu")       ? &axes.cpu
                                     : axis == QLatin1String("ram")     ? &axes.ram
                                     : axis == QLatin1String("storage") ? &axes.storage
                                     : axis == QLatin1String("gpu")     ? &axes.gpu
                                                                        : &axes.color;
    // The first value wins: with "RAM" 16 GB in slot 1 and "Memory" 32 GB in slot 2, ram stays 16
    // GB.
    if (!target->has_value()) *target = value;
  }
  return axes;
}

QList<QPair<QString, std::optional<QString>>> laptopAxisMap(const LaptopVariantAxes &axes) {
  return {{QStringLiteral("color"), axes.color},
          {QStringLiteral("storage"), axes.storage},
          {QStringLiteral("ram"), axes.ram},
          {QStringLiteral("cpu"), axes.cpu},
          {QStringLiteral("gpu"), axes.gpu}};
}

std::optional<QString> deriveLaptopVariantLabel(const LaptopVariantAxes &axes) {
  return axisMapLabel(laptopAxisMap(axes));
}

std::optional<QString> frozenLaptopVariantAttrsJson(const LaptopVariantAxes &axes) {
  return axisMapAttrsJson(laptopAxisMap(axes));
}

QString laptopAxisSkuSuffix(const LaptopVariantAxes &axes) { return axisMapSkuSuffix(laptopAxisMap(axes)); }

std::optional<QString> buildLaptopVariantSku(const LaptopVariantAxes &axes, const std::optional<QString> &skuBase) {
  const QString base = trimText(skuBase.value_or(QString()));
  // Checked before the suffix, so a variant without a base gets no SKU even when its axes are
  // filled.
  if (base.isEmpty()) return std::nullopt;
  const QString suffix = laptopAxisSkuSuffix(axes);
  return suffix.isEmpty() ? base : base + QLatin1Char('-') + suffix;
}

QString newLaptopVariantGroupId() { return newGadgetVariantGroupId(); }

QList<CreateProductInput> buildLaptopVariantCreateInputs(const LaptopVariantBase &base,
                                                         const QList<LaptopVariantSelection> &selections,
                                                         const QString &groupId) {
  QList<CreateProductInput> inputs;
  for (const LaptopVariantSelection &selection : selections) {
    const LaptopVariantAxes axes = laptopVariantAxes(selection.variant);
    CreateProductInput input = variantCreateInput(base.name, base.nameBn, base.brand, base.manufacturer,
                                                  selection.sellingPriceMinor, selection.compareAtPriceMinor,
                                                  selection.barcode);
    input.sku = buildLaptopVariantSku(axes, base.skuBase);
    input.reorderLevel = base.reorderLevel;
    input.listed = selection.listed;
    input.isLocal = false;
    input.catalogProductId = base.catalogProductId;
    input.catalogSource = QStringLiteral("laptop");
    input.variantAttrsJson = frozenLaptopVariantAttrsJson(axes);
    input.variantLabel = deriveLaptopVariantLabel(axes);
    input.catalogVariantId = selection.variant.id;
    input.variantGroupId = groupId;
    inputs.append(std::move(input));
  }
  return inputs;
}

}  // namespace tavro
