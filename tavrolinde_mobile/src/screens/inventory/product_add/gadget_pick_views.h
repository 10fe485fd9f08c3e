// The add-product form's pieces for phones, gadgets and laptops adopted from the catalogue: the texts of the
// picked card with its variants line, the switch for tracking each unit by serial, and the call to define
// variants by hand.
#pragma once

#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;

namespace tavro {

// "Phone · name" in mobile mode, "Gadget · name" otherwise; the name is the hit's, else its model number,
// else the name field's text. The brand under it.
CatalogCardTexts gadgetPickedTexts(const std::optional<GadgetCatalogSearchItem> &hit, const QString &nameText,
                                   bool mobile, bool bengali);
// "Laptop · name", the brand under it.
CatalogCardTexts laptopPickedTexts(const std::optional<LaptopCatalogSearchItem> &hit, bool bengali);

// The variants line, only for more than one catalogue variant: the count available with "Choose", or the
// count selected with "Edit". `onTap` is left to the caller.
std::optional<CatalogCardVariantLine> gadgetVariantLine(int variantCount, int selectionCount, bool bengali);
std::optional<CatalogCardVariantLine> laptopVariantLine(int configurationCount, int selectionCount, bool bengali);

// "product-add-serialized": track each unit by IMEI or serial, with its explanation.
class SerializedToggle final : public QWidget {
 public:
  SerializedToggle(bool bn, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
  void setSerialized(bool on);
  QCheckBox *toggle() const { return toggle_; }

 private:
  QCheckBox *toggle_;
};

// "product-add-define-variants": a full-width outlined button with its hint under it.
class DefineVariantsCta final : public QWidget {
 public:
  DefineVariantsCta(bool bn, std::function<void()> onPressed, QWidget *parent = nullptr);
};

}  // namespace tavro
