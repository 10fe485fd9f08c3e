/*
 * Decides which blocks of the form apply, and builds from its texts, draft and picks what a save
 * needs. Nothing here keeps state: the caller reads the widgets into ProductAddTexts, gathers the
 * picks and the block answers into ProductAddCreateFacts, and hands both to a builder with the
 * draft. The builders check nothing, so the texts must have passed validation before.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_rules.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>

namespace tavro {

namespace {

// Text of spaces alone counts as blank: "  abc " gives "abc", "   " gives none.
std::optional<QString> productAddTrimmedOrNone(const QString &typed) {
  const QString text = trimText(typed);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString productAddNcdWire(NcdClass value) {
  switch (value) {
    case NcdClass::a: return QStringLiteral("A");
    case NcdClass::b: return QStringLiteral("B");
    case NcdClass::c: return QStringLiteral("C");
  }
  return {};
}

}  // namespace

bool productAddSoldByShown(bool supershop, AddMode mode) { return supershop || mode == AddMode::grocery; }

bool productAddHierarchyApplies(bool nonPharmacy, AddMode mode) { return !nonPharmacy && mode != AddMode::grocery; }

// A custom product needs no pick, while mobile and gadget modes need one. Laptop and catalog modes
// answer false even in a gadget shop.
bool productAddSerializedApplies(bool gadget, AddMode mode, bool gadgetPicked) {
  if (!gadget) return false;
  return mode == AddMode::custom || ((mode == AddMode::mobile || mode == AddMode::gadget) && gadgetPicked);
}

// Differs from productAddHierarchyApplies in surgical mode alone: a pharmacy's surgical item keeps
// the unit hierarchy but has no drug fields.
bool productAddPharmacyForm(bool nonPharmacy, AddMode mode) {
  return !nonPharmacy && mode != AddMode::grocery && mode != AddMode::surgical;
}

QList<ExistingProductMatch> productAddDuplicateMatches(const QList<ExistingProductMatch> &found, const QString &name,
                                                       const std::optional<QString> &pickedCatalogId) {
  // The typed name is normalized once, and each found name the same way, so both sides compare by
  // the same rule. Without a pick the name alone decides; with one, a product renamed since it was
  // made from that entry is still kept.
  const QString key = normalizeProductName(name);
  QList<ExistingProductMatch> kept;
  for (const ExistingProductMatch &match : found) {
    const bool sameEntry = pickedCatalogId && match.catalogProductId == pickedCatalogId;
    if (sameEntry || normalizeProductName(match.name) == key) kept.append(match);
  }
  return kept;
}

// Each of these field pointers is read without a check, so all must be set, the warranty field too
// when the shop sells no gadgets.
ProductAddTexts ProductAddTexts::read(const ProductAddFields &fields) {
  ProductAddTexts texts;
  texts.name = fields.name->text();
  texts.nameBn = fields.nameBn->text();
  texts.generic = fields.generic->text();
  texts.manufacturer = fields.manufacturer->text();
  texts.brand = fields.brand->text();
  texts.strength = fields.strength->text();
  texts.form = fields.form->text();
  texts.sku = fields.sku->text();
  texts.barcode = fields.barcode->text();
  texts.reorder = fields.reorder->text();
  texts.price = fields.price->text();
  texts.pricePerUnit = fields.pricePerUnit->text();
  texts.warranty = fields.warranty->text();
  return texts;
}

CreateProductInput buildProductAddCreateInput(const ProductAddTexts &texts, const ProductAddDraft &draft,
                                              const ProductAddCreateFacts &facts) {
  const AddMode mode = draft.mode;
  const PackEntry &packEntry = draft.packEntry;
  CreateProductInput input;
  input.name = trimText(texts.name);
  // A price that cannot be parsed becomes 0 here instead of an error, so only the validation
  // before the save can stop it.
  const qint64 piecePrice = parseTakaToPaisa(texts.price).value_or(0);
  input.sellingPriceMinor = packEntry.storedPackPrice(piecePrice);
  input.nameBn = productAddTrimmedOrNone(texts.nameBn);
  input.genericName = productAddTrimmedOrNone(texts.generic);
  input.manufacturer = productAddTrimmedOrNone(texts.manufacturer);
  input.brand = productAddTrimmedOrNone(texts.brand);
  input.strength = productAddTrimmedOrNone(texts.strength);
  input.dosageForm = productAddTrimmedOrNone(texts.form);
  input.sku = productAddTrimmedOrNone(texts.sku);
  input.barcode = normalizeBarcode(texts.barcode);
  if (facts.packApplies) input.packSize = packEntry.spec().packSize;
  input.reorderLevel = daysInputToNumber(trimText(texts.reorder));
  // The class, the flags and the listing are written only where they differ from the plain case.
  // Otherwise the input keeps its own default, so a false here means "not stated" rather than an
  // explicit no.
  if (draft.ncdClass) input.ncdClass = productAddNcdWire(*draft.ncdClass);
  if (draft.antibiotic) input.isAntibiotic = true;
  if (draft.rxRequired) input.rxRequired = true;
  input.minLicenseGrade = draft.minLicenseGrade;
  if (!draft.listed) input.listed = false;

  // The drug, surgical and grocery modes share pickedCatalogId, while laptops and gadgets have ids
  // of their own. `picked` therefore says nothing about a laptop or gadget pick, and the
  // conditions below test those ids directly.
  const bool picked = facts.pickedCatalogId.has_value();
  switch (mode) {
    case AddMode::dgda:
    case AddMode::surgical:
    case AddMode::grocery: input.catalogProductId = facts.pickedCatalogId; break;
    case AddMode::laptop: input.catalogProductId = facts.pickedLaptopId; break;
    case AddMode::mobile:
    case AddMode::gadget: input.catalogProductId = facts.pickedGadgetId; break;
    default: break;
  }
  // Grocery without a pick gives true, grocery with one gives false and the source "supershop"
  // below. Drug, laptop and catalog modes leave it false with or without a pick.
  input.isLocal = mode == AddMode::custom || ((mode == AddMode::grocery || mode == AddMode::surgical) && !picked) ||
                  ((mode == AddMode::mobile || mode == AddMode::gadget) && !facts.pickedGadgetId);
  if (mode == AddMode::laptop && facts.pickedLaptopId) {
    input.catalogSource = QStringLiteral("laptop");
    input.variantAttrsJson = facts.singleVariantAttrs;
  }
  if ((mode == AddMode::mobile || mode == AddMode::gadget) && facts.pickedGadgetId) {
    input.catalogSource = mode == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget");
  }
  if (mode == AddMode::grocery && picked) input.catalogSource = QStringLiteral("supershop");
  if (mode == AddMode::surgical && picked) {
    input.catalogSource = QStringLiteral("surgical");
    input.productType = facts.surgicalProductType;
  }
  // Where the switch applies both answers are sent, so switched off means an explicit "pooled";
  // elsewhere the mode stays unset.
  if (facts.serializedApplies) input.inventoryMode = draft.serialized ? QStringLiteral("serialized") : QStringLiteral("pooled");
  if (facts.gadget) {
    const QString category = trimText(draft.deviceCategory);
    // The category goes along only for a hand-typed product; the warranty goes along in every mode
    // of a gadget shop.
    if (mode == AddMode::custom && !category.isEmpty()) input.deviceCategory = category;
    input.warrantyDays = daysInputToNumber(trimText(texts.warranty));
  }
  input.uomHierarchyJson = packEntry.hierarchyJson(facts.hierarchyApplies);
  // Testing soldByShown keeps a weight or volume chosen earlier out of a product whose form does
  // not show the block. With "each" the three fields stay unset, whatever is left in the unit
  // price field.
  if (facts.soldByShown && draft.soldBy != QLatin1String("each")) {
    input.soldBy = draft.soldBy;
    input.pricePerUomMinor = parseTakaToPaisa(texts.pricePerUnit);
    input.weightUom = draft.saleUnit;
  }
  // This comes last because it reads catalogProductId and sellingPriceMinor as set above. The
  // reference is per piece while the selling price is per pack, so the pack's factor is passed
  // along with them.
  const std::optional<std::pair<PackReferenceKind, qint64>> ref = catalogPriceReference(draft);
  input.mrpMinor = createMrpReferenceMinor(input.catalogProductId.has_value(),
                                           ref ? std::optional<qint64>(ref->second) : std::nullopt,
                                           mode == AddMode::dgda && facts.drugPicked, packEntry.factor(),
                                           input.sellingPriceMinor);
  return input;
}

// Takes `name` as it is, so the caller must have trimmed it and refused a blank one. The SKU
// becomes the base for the options' own, and the form's price and barcode are not carried over.
OwnerGadgetVariantBase productAddOwnerVariantBase(const QString &name, const ProductAddTexts &texts,
                                                  const ProductAddDraft &draft) {
  OwnerGadgetVariantBase base;
  base.name = name;
  base.nameBn = trimOrNull(texts.nameBn);
  base.brand = trimOrNull(texts.brand);
  base.manufacturer = trimOrNull(texts.manufacturer);
  base.skuBase = trimOrNull(texts.sku);
  base.packSize = draft.packEntry.spec().packSize;
  base.reorderLevel = daysInputToNumber(trimText(texts.reorder));
  base.deviceCategory = trimOrNull(draft.deviceCategory);
  return base;
}

}  // namespace tavro
