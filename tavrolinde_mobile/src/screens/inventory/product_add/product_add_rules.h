// The add-product form's rules that need no widget: which blocks the vertical and the mode bring, and what
// a save of one product, or of the options of a custom gadget, is built from the form's texts and values.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// "Sold by" (each, weight, volume) is asked in supermarkets and in the grocery catalogue's mode.
bool productAddSoldByShown(bool supershop, AddMode mode);
// The pack's unit hierarchy is sent by pharmacies, except for grocery.
bool productAddHierarchyApplies(bool nonPharmacy, AddMode mode);
// The serial switch: gadget shops, in custom or for a picked phone or gadget.
bool productAddSerializedApplies(bool gadget, AddMode mode, bool gadgetPicked);
// The drug fields (generic name, strength and form, compliance): pharmacies outside grocery and surgical.
bool productAddPharmacyForm(bool nonPharmacy, AddMode mode);

// Of the shop's products the probe found for `name`, the ones of the same name (compared normalized) or
// made from the picked catalogue entry.
QList<ExistingProductMatch> productAddDuplicateMatches(const QList<ExistingProductMatch> &found, const QString &name,
                                                       const std::optional<QString> &pickedCatalogId);

// The form's texts as typed.
struct ProductAddTexts {
  QString name;
  QString nameBn;
  QString generic;
  QString manufacturer;
  QString brand;
  QString strength;
  QString form;
  QString sku;
  QString barcode;
  QString reorder;
  QString price;
  QString pricePerUnit;
  QString warranty;

  static ProductAddTexts read(const ProductAddFields &fields);
};

// What was picked, and what the vertical and the mode ask of the save.
struct ProductAddCreateFacts {
  bool gadget = false;
  bool packApplies = false;
  bool hierarchyApplies = false;
  bool serializedApplies = false;
  bool soldByShown = false;
  std::optional<QString> pickedCatalogId;  // the drug, surgical or grocery entry
  bool drugPicked = false;
  std::optional<QString> surgicalProductType;
  std::optional<QString> pickedLaptopId;
  std::optional<QString> singleVariantAttrs;  // a laptop of one configuration
  std::optional<QString> pickedGadgetId;
};

// The create request of one product: trimmed texts (blank ones sent as none), the price per pack, the
// catalogue link and source of the mode's pick, local without one, and the MRP reference.
CreateProductInput buildProductAddCreateInput(const ProductAddTexts &texts, const ProductAddDraft &draft,
                                              const ProductAddCreateFacts &facts);

// What every option of a custom gadget shares; `name` is the trimmed name, not blank.
OwnerGadgetVariantBase productAddOwnerVariantBase(const QString &name, const ProductAddTexts &texts,
                                                  const ProductAddDraft &draft);

}  // namespace tavro
