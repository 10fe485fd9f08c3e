// The add-product screen ("/home/inventory/products/new"): one product of the active workspace, typed by
// hand or adopted from the drug, surgical or grocery catalogue, saved on the server or, when the request
// could not be sent at all, on the device with a queued outbox row.
//
// The screen composes its parts: the text fields and the values around them (created once with the screen
// and shared by all parts, so focus, the cursor and typed text survive every change of the form), the
// drug, surgical and grocery catalogue, the gadget shop's federated search and its picks, the duplicate
// probe, and the form's own sections. Any part's change calls rebuild(), which brings every part in line
// with the values. Answers of searches, detail fetches and probes are used only while what they were asked
// for is still current and the screen is still there.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_catalog_pick_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_duplicate_probe_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_federated_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_gadget_pick_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tavro {

class ProductAddForm;
class ProviderContainer;
class Router;

class ProductAddScreen final : public QWidget {
 public:
  static constexpr int kSearchDebounceMs = ProductAddCatalogPick::kSearchDebounceMs;
  static constexpr int kProbeDebounceMs = ProductAddDuplicateProbe::kProbeDebounceMs;
  static constexpr int kFederatedDebounceMs = ProductAddFederatedSearch::kFederatedDebounceMs;

  using Params = ProductAddParams;

  ProductAddScreen(ProviderContainer &container, Router *router, Params params, QWidget *parent = nullptr);
  ~ProductAddScreen() override;

  // Receives the id the page closes with (an adopted, created or offline-saved product).
  void setOnClosed(std::function<void(const QString &productId)> onClosed) { onClosed_ = std::move(onClosed); }

  const ProductAddCatalogPick &catalogPick() const { return *catalog_; }

  AddMode mode() const { return draft_.mode; }
  bool isSaving() const { return draft_.saving; }
  bool isLocked() const { return draft_.locked; }
  bool isSearching() const { return catalog_->isSearching(); }
  const std::optional<QString> &pickedCatalogId() const { return catalog_->pickedCatalogId(); }
  const std::optional<QString> &submitError() const { return draft_.submitError; }
  const std::optional<CatalogError> &searchError() const { return catalog_->searchError(); }
  const QList<CatalogSearchItem> &drugResults() const { return catalog_->drugResults(); }
  const QList<SurgicalCatalogSearchItem> &surgicalResults() const { return catalog_->surgicalResults(); }
  const QList<GroceryCatalogProduct> &groceryResults() const { return catalog_->groceryResults(); }
  const QList<ExistingProductMatch> &duplicateMatches() const { return probe_->matches(); }
  const CatalogPriceSeed &priceSeed() const { return draft_.priceSeed; }
  const PackEntry &packEntry() const { return draft_.packEntry; }
  const QString &soldBy() const { return draft_.soldBy; }
  const QString &saleUnit() const { return draft_.saleUnit; }
  bool serialized() const { return draft_.serialized; }
  // The compliance controls take input: no drug pick, or its detail could not be loaded.
  bool complianceEditable() const { return !draft_.locked || catalog_->detailFailed(); }

  // --- Modes and switches ---
  void selectMode(AddMode mode);
  void setSoldBy(const QString &value);
  bool showSoldBy() const;
  bool hierarchyApplies() const;
  bool packApplies() const;
  bool serializedApplies() const;
  bool autoSerializedSignal() const;
  bool pharmacyForm() const;
  // A laptop, phone or gadget is picked in its mode and variants of it are chosen: the save makes a group.
  bool variantGroupMode() const { return gadget_->variantGroupMode(); }

  // --- Validation and save ---
  std::optional<QString> validationError() const;
  bool saveEnabled() const;
  CreateProductInput buildCreateInput() const;
  QCoro::Task<void> submit(bool allowDuplicate = false);

  // --- Catalogue search and pick ---
  void onSearchChanged(const QString &text) { catalog_->onSearchChanged(text); }
  void retrySearch() { catalog_->retrySearch(); }
  QCoro::Task<void> pickCatalogItem(CatalogSearchItem entry) { return catalog_->pickCatalogItem(std::move(entry)); }
  QCoro::Task<void> fetchPickedDetail(CatalogSearchItem entry) { return catalog_->fetchPickedDetail(std::move(entry)); }
  void pickSurgicalItem(const SurgicalCatalogSearchItem &entry) { catalog_->pickSurgicalItem(entry); }
  void pickGroceryItem(const GroceryCatalogProduct &entry) { catalog_->pickGroceryItem(entry); }
  void clearCatalogPick() { catalog_->clearCatalogPick(); }
  void clearSurgicalPick() { catalog_->clearSurgicalPick(); }
  // The catalogue price under the price field at the current pack: (kind, per-piece paisa), none without one.
  std::optional<std::pair<PackReferenceKind, qint64>> reference() const { return catalogPriceReference(draft_); }

  // --- Gadget-family catalogues: the federated search, the picks and their variants ---
  const QString &federatedKind() const { return federated_->kind(); }
  const FederatedCatalogOutcome &federatedOutcome() const { return federated_->outcome(); }
  bool federatedLoading() const { return federated_->loading(); }
  const std::optional<CatalogError> &federatedError() const { return federated_->error(); }
  void onFederatedSearchChanged(const QString &text) { federated_->onSearchChanged(text); }
  void onFederatedKindChanged(const QString &kind) { federated_->onKindChanged(kind); }
  QCoro::Task<void> runFederatedSearch(QString query) { return federated_->run(std::move(query)); }
  QCoro::Task<void> pickFederated(FederatedCatalogItem item) { return gadget_->pickFederated(std::move(item)); }
  void pickGadgetItem(const GadgetCatalogSearchItem &hit) { gadget_->pickGadgetItem(hit); }
  QCoro::Task<void> pickLaptopItem(LaptopCatalogSearchItem hit) { return gadget_->pickLaptopItem(std::move(hit)); }
  QCoro::Task<void> fetchPickedLaptopDetail(LaptopCatalogSearchItem hit) { return gadget_->fetchPickedLaptopDetail(std::move(hit)); }
  QCoro::Task<void> openGadgetVariantPicker() { return gadget_->openGadgetVariantPicker(); }
  QCoro::Task<void> openLaptopVariantPicker() { return gadget_->openLaptopVariantPicker(); }
  // "Add as variants" of a custom gadget: the owner defines the options and every combination is made.
  QCoro::Task<void> openDefineVariants();
  const std::optional<QString> &pickedGadgetId() const { return gadget_->pickedGadgetId(); }
  const std::optional<QString> &pickedLaptopId() const { return gadget_->pickedLaptopId(); }
  const QList<GadgetCatalogVariant> &gadgetVariants() const { return gadget_->gadgetVariants(); }
  const QList<LaptopCatalogVariant> &laptopConfigurations() const { return gadget_->laptopConfigurations(); }
  const std::optional<QList<GadgetVariantSelection>> &gadgetSelections() const { return gadget_->gadgetSelections(); }
  const std::optional<QList<LaptopVariantSelection>> &laptopSelections() const { return gadget_->laptopSelections(); }
  const std::optional<QString> &singleVariantAttrs() const { return gadget_->singleVariantAttrs(); }
  bool serializedTouched() const { return draft_.serializedTouched; }

  // --- Variant groups ---
  VariantIdentityFields variantIdentity(const std::optional<QString> &fallbackName) const {
    return gadget_->variantIdentity(fallbackName);
  }
  QCoro::Task<void> submitGadgetVariantGroup(QList<GadgetVariantSelection> selections) {
    return gadget_->submitGadgetVariantGroup(std::move(selections));
  }
  QCoro::Task<void> submitLaptopVariantGroup(QList<LaptopVariantSelection> selections) {
    return gadget_->submitLaptopVariantGroup(std::move(selections));
  }
  const VariantGroupProgress &variantGroupProgress() const { return gadget_->groupProgress(); }

  // The form's pieces, for tests and the gallery.
  QLineEdit *nameField() const { return fields_.name; }
  QLineEdit *searchField() const { return fields_.search; }
  QLineEdit *priceField() const { return fields_.price; }
  QLineEdit *packField() const { return fields_.pack; }
  QLineEdit *federatedQueryField() const { return fields_.federatedQuery; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // The parts' views in the order they stand (and take focus) on the page, the form's sections after them.
  void buildForm(QVBoxLayout *host);
  void rebuild();
  // A language switched while the page is open: every text turns to it, with what was typed, chosen and
  // scrolled as it stands and nothing asked again.
  void retell();
  QCoro::Task<void> handleDuplicate(ProductsError error);
  void closePage(const QString &productId);
  ProductAddAdopt adopt();
  bool bengali() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  Params params_;
  std::function<void(const QString &)> onClosed_;
  bool shownOnce_ = false;

  ProductAddFields fields_;
  ProductAddDraft draft_;
  std::unique_ptr<ProductAddCatalogPick> catalog_;
  std::unique_ptr<ProductAddFederatedSearch> federated_;
  std::unique_ptr<ProductAddGadgetPick> gadget_;
  std::unique_ptr<ProductAddDuplicateProbe> probe_;
  std::unique_ptr<ProductAddForm> form_;
};

}  // namespace tavro
