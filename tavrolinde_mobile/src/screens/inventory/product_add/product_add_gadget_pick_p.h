// The add-product page's pick from the gadget shop's catalogues: a phone, gadget or laptop hit fills the
// form, its variants (or a laptop's configurations) are fetched and, when there are several, chosen in a
// sheet; the chosen ones are saved as one group. The cards of the pick sit where the search was.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/laptop_variants.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_group_submit.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

class CatalogPickedCard;
class ProductAddFederatedSearch;

class ProductAddGadgetPick final : public QObject {
 public:
  // A pick empties `federated`; `adopted` hands back the first product of a saved group.
  ProductAddGadgetPick(ProductAddPartContext context, ProductAddFederatedSearch &federated,
                       std::function<void(const QString &productId)> adopted);

  // The laptop's card, then the phone or gadget's, added to `column`.
  void buildViews(QVBoxLayout *column, QWidget *content);
  // A card is handed new values only when what it shows changes.
  void refresh(bool bn);

  // A laptop, phone or gadget is picked in its mode and variants of it are chosen: the save makes a group.
  bool variantGroupMode() const;
  const std::optional<QString> &pickedGadgetId() const { return pickedGadgetId_; }
  const std::optional<QString> &pickedLaptopId() const { return pickedLaptopId_; }
  const QList<GadgetCatalogVariant> &gadgetVariants() const { return gadgetVariants_; }
  const QList<LaptopCatalogVariant> &laptopConfigurations() const { return laptopConfigurations_; }
  const std::optional<QList<GadgetVariantSelection>> &gadgetSelections() const { return gadgetSelections_; }
  const std::optional<QList<LaptopVariantSelection>> &laptopSelections() const { return laptopSelections_; }
  const std::optional<QString> &singleVariantAttrs() const { return singleVariantAttrs_; }
  const VariantGroupProgress &groupProgress() const { return groupProgress_; }

  QCoro::Task<void> pickFederated(FederatedCatalogItem item);
  void pickGadgetItem(const GadgetCatalogSearchItem &hit);
  QCoro::Task<void> pickLaptopItem(LaptopCatalogSearchItem hit);
  QCoro::Task<void> fetchPickedLaptopDetail(LaptopCatalogSearchItem hit);
  QCoro::Task<void> openGadgetVariantPicker();
  QCoro::Task<void> openLaptopVariantPicker();
  // The pick's slots emptied without a refresh (the fields it filled keep their text).
  void forgetGadgetPick();
  void forgetLaptopPick();

  // The identity every variant shares: the typed fields, the name falling back to the picked product's.
  VariantIdentityFields variantIdentity(const std::optional<QString> &fallbackName) const;
  QCoro::Task<void> submitGadgetVariantGroup(QList<GadgetVariantSelection> selections);
  QCoro::Task<void> submitLaptopVariantGroup(QList<LaptopVariantSelection> selections);

 private:
  // A picked card's Clear: the catalogue mode with an empty search again (the pick is already forgotten).
  void returnToCatalogSearch();
  QCoro::Task<void> fetchGadgetVariants(GadgetCatalogSearchItem hit);
  void showLaptopDetailFailure(const LaptopCatalogSearchItem &hit);
  QCoro::Task<void> runVariantGroup(QList<CreateProductInput> inputs);

  ProductAddPartContext context_;
  ProductAddFields &fields_;
  ProductAddDraft &draft_;
  ProductAddFederatedSearch &federated_;
  std::function<void(const QString &)> adopted_;

  std::optional<QString> pickedLaptopId_;
  std::optional<LaptopCatalogSearchItem> pickedLaptopHit_;
  std::optional<QString> laptopImageUrl_;
  std::optional<QString> singleVariantAttrs_;
  QList<LaptopCatalogVariant> laptopConfigurations_;
  std::optional<QList<LaptopVariantSelection>> laptopSelections_;
  std::optional<QString> pickedGadgetId_;
  std::optional<GadgetCatalogSearchItem> pickedGadgetHit_;
  std::optional<QString> gadgetImageUrl_;
  QList<GadgetCatalogVariant> gadgetVariants_;
  std::optional<QList<GadgetVariantSelection>> gadgetSelections_;
  // What earlier attempts of the current pick's variant group created; forgotten with the pick.
  VariantGroupProgress groupProgress_;

  CatalogPickedCard *laptopCard_ = nullptr;
  QString laptopCardSignature_;
  CatalogPickedCard *gadgetCard_ = nullptr;
  QString gadgetCardSignature_;
};

}  // namespace tavro
