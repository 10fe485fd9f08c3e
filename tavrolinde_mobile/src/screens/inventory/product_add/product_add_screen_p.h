// The add-product screen ("/home/inventory/products/new"): one product of the active workspace, typed by
// hand or adopted from the drug, surgical or grocery catalogue, saved on the server or, when the request
// could not be sent at all, on the device with a queued outbox row.
//
// The screen is its own state: every field, pick and flag lives here for the screen's life. The text fields
// are created once with the screen and only re-placed, shown, hidden or disabled afterwards, so focus, the
// cursor and typed text survive every change of the form (rebuild() brings the rest of the form in line with
// the values). Answers of searches, detail fetches and probes are used only while what they were asked for
// is still current and the screen is still there.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/laptop_variants.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_group_submit.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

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

class AppSaveBar;
class DefineVariantsCta;
class ProviderContainer;
class Router;
class SerializedToggle;
class Timer;
struct ProductAddForm;

class ProductAddScreen final : public QWidget {
 public:
  static constexpr int kSearchDebounceMs = 250;
  static constexpr int kProbeDebounceMs = 350;
  static constexpr int kFederatedDebounceMs = 400;

  using Params = ProductAddParams;

  ProductAddScreen(ProviderContainer &container, Router *router, Params params, QWidget *parent = nullptr);
  ~ProductAddScreen() override;

  // Receives the id the page closes with (an adopted, created or offline-saved product).
  void setOnClosed(std::function<void(const QString &productId)> onClosed) { onClosed_ = std::move(onClosed); }

  AddMode mode() const { return mode_; }
  bool isSaving() const { return saving_; }
  bool isLocked() const { return locked_; }
  bool isSearching() const { return searching_; }
  const std::optional<QString> &pickedCatalogId() const { return pickedCatalogId_; }
  const std::optional<QString> &submitError() const { return submitError_; }
  const std::optional<CatalogError> &searchError() const { return searchError_; }
  const QList<CatalogSearchItem> &drugResults() const { return drugResults_; }
  const QList<SurgicalCatalogSearchItem> &surgicalResults() const { return surgicalResults_; }
  const QList<GroceryCatalogProduct> &groceryResults() const { return groceryResults_; }
  const QList<ExistingProductMatch> &duplicateMatches() const { return duplicateMatches_; }
  const CatalogPriceSeed &priceSeed() const { return priceSeed_; }
  const PackEntry &packEntry() const { return packEntry_; }
  const QString &soldBy() const { return soldBy_; }
  const QString &saleUnit() const { return saleUnit_; }
  bool serialized() const { return serialized_; }
  // The compliance controls take input: no drug pick, or its detail could not be loaded.
  bool complianceEditable() const { return !locked_ || detailFailed_; }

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
  bool variantGroupMode() const;

  // --- Validation and save ---
  std::optional<QString> validationError() const;
  bool saveEnabled() const;
  CreateProductInput buildCreateInput() const;
  QCoro::Task<void> submit(bool allowDuplicate = false);

  // --- Catalogue search and pick ---
  void onSearchChanged(const QString &text);
  void retrySearch();  // the failed search again, of the current mode's catalogue
  QCoro::Task<void> pickCatalogItem(CatalogSearchItem entry);
  QCoro::Task<void> fetchPickedDetail(CatalogSearchItem entry);
  void pickSurgicalItem(const SurgicalCatalogSearchItem &entry);
  void pickGroceryItem(const GroceryCatalogProduct &entry);
  void clearCatalogPick();
  void clearSurgicalPick();
  // The catalogue price under the price field at the current pack: (kind, per-piece paisa), none without one.
  std::optional<std::pair<PackReferenceKind, qint64>> reference() const;

  // --- Gadget-family catalogues: the federated search, the picks and their variants ---
  const QString &federatedKind() const { return federatedKind_; }
  const FederatedCatalogOutcome &federatedOutcome() const { return federatedOutcome_; }
  bool federatedLoading() const { return federatedLoading_; }
  const std::optional<CatalogError> &federatedError() const { return federatedError_; }
  void onFederatedSearchChanged(const QString &text);
  void onFederatedKindChanged(const QString &kind);
  QCoro::Task<void> runFederatedSearch(QString query);
  QCoro::Task<void> pickFederated(FederatedCatalogItem item);
  void pickGadgetItem(const GadgetCatalogSearchItem &hit);
  QCoro::Task<void> pickLaptopItem(LaptopCatalogSearchItem hit);
  QCoro::Task<void> fetchPickedLaptopDetail(LaptopCatalogSearchItem hit);
  QCoro::Task<void> openGadgetVariantPicker();
  QCoro::Task<void> openLaptopVariantPicker();
  // "Add as variants" of a custom gadget: the owner defines the options and every combination is made.
  QCoro::Task<void> openDefineVariants();
  const std::optional<QString> &pickedGadgetId() const { return pickedGadgetId_; }
  const std::optional<QString> &pickedLaptopId() const { return pickedLaptopId_; }
  const QList<GadgetCatalogVariant> &gadgetVariants() const { return gadgetVariants_; }
  const QList<LaptopCatalogVariant> &laptopConfigurations() const { return laptopConfigurations_; }
  const std::optional<QList<GadgetVariantSelection>> &gadgetSelections() const { return gadgetSelections_; }
  const std::optional<QList<LaptopVariantSelection>> &laptopSelections() const { return laptopSelections_; }
  const std::optional<QString> &singleVariantAttrs() const { return singleVariantAttrs_; }
  bool serializedTouched() const { return serializedTouched_; }

  // --- Variant groups ---
  // The identity every variant shares: the typed fields, the name falling back to the picked product's.
  VariantIdentityFields variantIdentity(const std::optional<QString> &fallbackName) const;
  QCoro::Task<void> submitGadgetVariantGroup(QList<GadgetVariantSelection> selections);
  QCoro::Task<void> submitLaptopVariantGroup(QList<LaptopVariantSelection> selections);
  const VariantGroupProgress &variantGroupProgress() const { return groupProgress_; }

  // The form's pieces, for tests and the gallery.
  QLineEdit *nameField() const { return name_; }
  QLineEdit *searchField() const { return search_; }
  QLineEdit *priceField() const { return price_; }
  QLineEdit *packField() const { return packText_; }
  QLineEdit *federatedQueryField() const { return federatedQuery_; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // --- Form (the layout lives in its own file) ---
  void buildForm(QVBoxLayout *host);
  SerializedToggle *makeSerializedToggle(bool bn, QWidget *parent);
  DefineVariantsCta *makeDefineVariants(bool bn, QWidget *parent);
  void rebuild();
  // A language switched while the page is open: every text turns to it, with what was typed, chosen and
  // scrolled as it stands and nothing asked again.
  void retell();
  void onPackChanged(const QString &text);
  void applyAutoSerialized();

  // --- Catalogue ---
  QCoro::Task<void> runCatalogSearch(QString query);
  QCoro::Task<void> runSurgicalSearch(QString query);
  QCoro::Task<void> runGrocerySearch(QString query);
  template <class Item>
  void applySearchAnswer(const QString &query, const CatalogResult<QList<Item>> &answer, QList<Item> &results);
  void clearSearchState();
  // The pick's slots emptied without a rebuild (the fields it filled keep their text).
  void forgetCatalogPick();
  void forgetSurgicalPick();
  void showDetailFailure(const CatalogSearchItem &entry);
  // A catalogue detail that did not load: a notice (named `noticeKey`) that stays until its "Retry" (keyed
  // `retryKey`) fetches it again through `retry`.
  void showDetailRetryNotice(const QString &message, const QString &retryKey, const QString &noticeKey,
                             std::function<void()> retry);
  void setRetailCatalogPrice(std::optional<qint64> mrpMinor);
  void reseedPriceFromCatalog();
  void seedPackText(const QString &text);

  // --- Gadget-family catalogues ---
  void resetFederated();
  void forgetGadgetPick();
  void forgetLaptopPick();
  // A picked card's Clear: the catalogue mode with an empty search again (the pick is already forgotten).
  void returnToCatalogSearch();
  QCoro::Task<void> fetchGadgetVariants(GadgetCatalogSearchItem hit);
  void showLaptopDetailFailure(const LaptopCatalogSearchItem &hit);
  QCoro::Task<void> runVariantGroup(QList<CreateProductInput> inputs);

  // --- Duplicate probe ---
  void scheduleDupProbe();
  QCoro::Task<void> runDupProbe(QString name);

  // --- Save ---
  QCoro::Task<void> handleDuplicate(ProductsError error);
  void closePage(const QString &productId);
  ProductAddAdopt adopt();
  bool bengali() const;
  // Shows what a refused save says, and says it again when the language is switched.
  void showSubmitError(std::function<QString(bool bengali)> text);

  ProviderContainer &container_;
  QPointer<Router> router_;
  Params params_;
  std::function<void(const QString &)> onClosed_;
  bool shownOnce_ = false;

  // The form's text fields, created with the screen.
  QLineEdit *name_;
  QLineEdit *nameBn_;
  QLineEdit *generic_;
  QLineEdit *manufacturer_;
  QLineEdit *brand_;
  QLineEdit *strength_;
  QLineEdit *form_;
  QLineEdit *sku_;
  QLineEdit *barcode_;
  QLineEdit *reorder_;
  QLineEdit *packText_;
  QLineEdit *price_;
  QLineEdit *pricePerUnit_;
  QLineEdit *warranty_;
  QLineEdit *search_;
  QLineEdit *federatedQuery_;

  AddMode mode_ = AddMode::dgda;
  PackEntry packEntry_;
  QString soldBy_ = QStringLiteral("each");
  QString saleUnit_ = QStringLiteral("kg");
  std::optional<NcdClass> ncdClass_;
  std::optional<QString> minLicenseGrade_;
  bool antibiotic_ = false;
  bool rxRequired_ = false;
  bool listed_ = true;
  bool serialized_ = false;
  bool serializedTouched_ = false;
  bool autoSerializedQueued_ = false;
  QString deviceCategory_;
  bool facetsWatched_ = false;

  // Catalogue search and pick.
  std::unique_ptr<Timer> pendingSearch_;
  QList<CatalogSearchItem> drugResults_;
  QList<SurgicalCatalogSearchItem> surgicalResults_;
  QList<GroceryCatalogProduct> groceryResults_;
  bool searching_ = false;
  std::optional<CatalogError> searchError_;
  std::optional<QString> pickedCatalogId_;
  std::optional<CatalogSearchItem> pickedDrug_;
  std::optional<QString> drugImageUrl_;
  std::optional<GroceryCatalogProduct> pickedGrocery_;
  std::optional<SurgicalCatalogSearchItem> pickedSurgical_;
  std::optional<QString> surgicalProductType_;
  std::optional<QString> surgicalImageUrl_;
  bool locked_ = false;
  // The drug pick's detail failed to load: its regulatory values may be missing, so they can be set by hand.
  bool detailFailed_ = false;
  CatalogPriceSeed priceSeed_;

  // Federated search.
  QString federatedKind_ = QStringLiteral("all");
  FederatedCatalogOutcome federatedOutcome_;
  bool federatedLoading_ = false;
  std::optional<CatalogError> federatedError_;
  std::unique_ptr<Timer> pendingFederated_;

  // Laptop and gadget picks.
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

  // Duplicate probe.
  std::unique_ptr<Timer> pendingProbe_;
  QList<ExistingProductMatch> duplicateMatches_;

  bool saving_ = false;
  std::optional<QString> submitError_;
  // What a refused save says in either language, and the words it was last told in.
  std::function<QString(bool bengali)> submitErrorText_;
  QString submitErrorTold_;

  std::unique_ptr<ProductAddForm> view_;
};

}  // namespace tavro
