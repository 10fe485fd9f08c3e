// The add-product screen's gadget-family catalogues: the federated search as the user types, the pick of a
// phone, gadget or laptop hit with its variants or configurations, and the sheets that choose among them.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_adopt_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/laptop_variant_picker.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QLineEdit>

namespace tavro {

namespace {

// A catalogue price of zero or below counts as no price: 0 and -5 give nullopt, 125000 passes
// through. Both picks filter the hit's price here before handing it to setRetailCatalogPrice.
std::optional<qint64> gadgetPickPrice(std::optional<qint64> price) {
  if (price && *price > 0) return price;
  return std::nullopt;
}

QString gadgetPickText(const std::optional<QString> &text) { return text.value_or(QString()); }

}  // namespace

// Only the selections of the current mode count. A laptop choice still held while the mode is
// mobile does not turn group mode on, and a pick whose picker has not been answered, or was
// answered with an empty list, stays a single product.
bool ProductAddScreen::variantGroupMode() const {
  if (mode_ == AddMode::laptop) return pickedLaptopId_ && laptopSelections_ && !laptopSelections_->isEmpty();
  if (mode_ == AddMode::mobile || mode_ == AddMode::gadget) {
    return pickedGadgetId_ && gadgetSelections_ && !gadgetSelections_->isEmpty();
  }
  return false;
}

// --- Federated search ------------------------------------------------------------------------------------------

void ProductAddScreen::onFederatedSearchChanged(const QString &text) {
  // The waiting timer goes first, so each change of text starts the wait afresh. A search already
  // under way is not stopped by this; runFederatedSearch drops its answer when the text no longer
  // matches.
  pendingFederated_.reset();
  // The length is taken after trimming, so " ab " counts as 2 and falls through to the clearing
  // below, while "abc" starts a search.
  if (trimText(text).size() >= 3) {
    // Loading is shown from the keystroke on, so it covers the debounce wait as well as the
    // request.
    federatedLoading_ = true;
    rebuild();
    pendingFederated_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, text] {
      fireAndForget(runFederatedSearch(text), QStringLiteral("product-add.federated-search"));
    });
    pendingFederated_->start(std::chrono::milliseconds(kFederatedDebounceMs));
    return;
  }
  federatedOutcome_ = FederatedCatalogOutcome::empty();
  federatedError_.reset();
  // Cleared here because the answer of an abandoned search returns early and would never switch
  // loading off.
  federatedLoading_ = false;
  rebuild();
}

void ProductAddScreen::onFederatedKindChanged(const QString &kind) {
  if (kind == federatedKind_) return;
  // The kind is kept even when the text is too short to search, so the next search that runs uses
  // it.
  federatedKind_ = kind;
  const QString query = trimText(federatedQuery_->text());
  if (query.size() < 3) {
    rebuild();
    return;
  }
  // A chip is one deliberate choice, so the search starts without the debounce. The pending timer
  // is dropped, or the same text would be searched a second time when it fired.
  pendingFederated_.reset();
  federatedLoading_ = true;
  federatedError_.reset();
  rebuild();
  fireAndForget(runFederatedSearch(query), QStringLiteral("product-add.federated-search"));
}

// The query is taken by value because the coroutine outlives the caller's string. The page can be
// destroyed during the wait, so `self` is tested before any member is touched again.
QCoro::Task<void> ProductAddScreen::runFederatedSearch(QString query) {
  const QPointer<ProductAddScreen> self(this);
  const QString searched = trimText(query);
  const QString kind = federatedKind_;
  // "all" is the chip's own value and is sent as no kind at all; any other kind is sent as it
  // stands.
  const std::optional<QString> sentKind = kind == QLatin1String("all") ? std::nullopt : std::optional<QString>(kind);
  const CatalogResult<FederatedCatalogOutcome> answer = co_await runFederatedCatalogSearch(container_, query, sentKind);
  // Only while both the text and the kind it was asked for are current: an answer for the previous kind
  // must not stand under the new chip.
  if (!self || trimText(federatedQuery_->text()) != searched || federatedKind_ != kind) co_return;
  // Reached only by the answer to the current text and kind. A stale one leaves loading on for the
  // newer search that is still running.
  federatedLoading_ = false;
  if (answer.isOk()) {
    federatedOutcome_ = answer.value();
    federatedError_.reset();
  } else {
    federatedOutcome_ = FederatedCatalogOutcome::empty();
    federatedError_ = answer.error();
  }
  rebuild();
}

// Does not rebuild; the callers do so once their own values are set. Emptying the query also makes
// a search still in flight fail its text check, so its hits cannot reappear after a pick.
void ProductAddScreen::resetFederated() {
  pendingFederated_.reset();
  federatedQuery_->clear();
  federatedOutcome_ = FederatedCatalogOutcome::empty();
  federatedError_.reset();
  federatedLoading_ = false;
}

// --- Picks -----------------------------------------------------------------------------------------------------

QCoro::Task<void> ProductAddScreen::pickFederated(FederatedCatalogItem item) {
  if (item.source == FederatedCatalogSource::laptop) {
    mode_ = AddMode::laptop;
    LaptopCatalogSearchItem laptop = item.toLaptopHit();
  co_await pickLaptopItem(std::move(laptop));
    co_return;
  }
  // The mode must be set before the pick, because fetchGadgetVariants reads it to choose between
  // the mobile and gadget catalogues.
  mode_ = item.source == FederatedCatalogSource::mobile ? AddMode::mobile : AddMode::gadget;
  pickGadgetItem(item.toGadgetHit());
}

void ProductAddScreen::pickGadgetItem(const GadgetCatalogSearchItem &hit) {
  pickedGadgetId_ = hit.id;
  pickedGadgetHit_ = hit;
  groupProgress_ = {};
  resetFederated();
  gadgetImageUrl_ = hit.imageUrl;
  gadgetVariants_.clear();
  gadgetSelections_.reset();
  const QString name = trimText(hit.name);
  const QString model = trimText(gadgetPickText(hit.modelNo));
  // A hit without a name is shown under its model number.
  const QString shownName = name.isEmpty() ? model : name;
  name_->setText(shownName);
  nameBn_->setText(gadgetPickText(hit.nameBn));
  brand_->setText(gadgetPickText(hit.brandName));
  // The model becomes the SKU only when it says something the name does not. Name "Phone X" with
  // model "PX-10" gives SKU "PX-10"; a blank name with model "PX-10" gives the name "PX-10" and an
  // empty SKU.
  sku_->setText(model.isEmpty() || model.compare(shownName, Qt::CaseInsensitive) == 0 ? QString() : model);
  locked_ = false;
  setRetailCatalogPrice(gadgetPickPrice(hit.priceMinor));
  if (hit.isAccessory) {
    serialized_ = false;
  } else {
    // The English category decides whether the device is serialized; the product name is judged
    // only when the category is blank. Accessories skip this test and are never serialized by a
    // pick.
    const QString category = trimText(gadgetPickText(hit.categoryNameEn));
    serialized_ = isSerializableDeviceName(category.isEmpty() ? hit.name : category);
  }
  // The value just set comes from the catalogue, so a touched mark left from the previous product
  // must not carry over to it.
  serializedTouched_ = false;
  // The form shows the hit's own values at once; the variants follow when their request returns.
  rebuild();
  fireAndForget(fetchGadgetVariants(hit), QStringLiteral("product-add.gadget-variants"));
}

QCoro::Task<void> ProductAddScreen::fetchGadgetVariants(GadgetCatalogSearchItem hit) {
  const QPointer<ProductAddScreen> self(this);
  const QString catalog = mode_ == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget");
  // The `tavro::` is needed: inside the class the plain name finds this member, which hides the
  // free function.
  const QList<GadgetCatalogVariant> variants = co_await tavro::fetchGadgetVariants(container_, hit.id, catalog);
  // Another product may have been picked, or this one forgotten, during the wait; its variants
  // must not land on the new pick.
  if (!self || pickedGadgetId_ != hit.id) co_return;
  gadgetVariants_ = variants;
  rebuild();
  if (gadgetVariants_.size() > 1) co_await openGadgetVariantPicker();
}

QCoro::Task<void> ProductAddScreen::pickLaptopItem(LaptopCatalogSearchItem hit) {
  pickedLaptopId_ = hit.id;
  pickedLaptopHit_ = hit;
  groupProgress_ = {};
  resetFederated();
  laptopImageUrl_ = hit.imageUrl;
  singleVariantAttrs_.reset();
  laptopConfigurations_.clear();
  laptopSelections_.reset();
  name_->setText(hit.name);
  nameBn_->setText(gadgetPickText(hit.nameBn));
  brand_->setText(gadgetPickText(hit.brandName));
  if (hit.modelNo && !hit.modelNo->isEmpty()) sku_->setText(*hit.modelNo);
  locked_ = false;
  setRetailCatalogPrice(gadgetPickPrice(hit.priceMinor));
  rebuild();
  co_await fetchPickedLaptopDetail(std::move(hit));
}

// Runs after a pick and again from the retry notice. On failure the values taken from the hit stay
// in the form.
QCoro::Task<void> ProductAddScreen::fetchPickedLaptopDetail(LaptopCatalogSearchItem hit) {
  const QPointer<ProductAddScreen> self(this);
  const CatalogResult<LaptopCatalogProductDetail> answer = co_await fetchLaptopDetail(container_, hit.id);
  if (!self || pickedLaptopId_ != hit.id) co_return;
  if (answer.isErr()) {
    showLaptopDetailFailure(hit);
    co_return;
  }
  const LaptopCatalogProductDetail &detail = answer.value();
  name_->setText(detail.name);
  nameBn_->setText(gadgetPickText(detail.nameBn));
  if (detail.brandName && !detail.brandName->isEmpty()) brand_->setText(*detail.brandName);
  // The detail's model only fills a blank SKU, so one from the hit or typed during the wait is
  // kept. Brand and image are replaced only by non-empty values.
  if (detail.modelNo && !detail.modelNo->isEmpty() && trimText(sku_->text()).isEmpty()) sku_->setText(*detail.modelNo);
  if (detail.imageUrl && !detail.imageUrl->isEmpty()) laptopImageUrl_ = detail.imageUrl;
  laptopConfigurations_ = detail.variants;
  // With exactly one configuration there is nothing to choose, so its attributes are frozen
  // straight away. None or several leave this unset, and several open the picker below.
  singleVariantAttrs_ = laptopConfigurations_.size() == 1
                            ? frozenLaptopVariantAttrsJson(laptopVariantAxes(laptopConfigurations_.first()))
                            : std::nullopt;
  rebuild();
  if (laptopConfigurations_.size() > 1) co_await openLaptopVariantPicker();
}

void ProductAddScreen::showLaptopDetailFailure(const LaptopCatalogSearchItem &hit) {
  const QPointer<ProductAddScreen> self(this);
  showDetailRetryNotice(trEnBn(bengali(), QStringLiteral("Couldn't load catalog details — you can still add the product."),
                               QStringLiteral("ক্যাটালগ বিবরণ লোড হয়নি — তবুও পণ্য যোগ করা যাবে।")),
                        QStringLiteral("product-add-laptop-detail-retry"), QStringLiteral("product-add-laptop-detail-failed"),
                        [self, hit] {
                          if (self) fireAndForget(self->fetchPickedLaptopDetail(hit), QStringLiteral("product-add.laptop-detail"));
                        });
}

QCoro::Task<void> ProductAddScreen::openGadgetVariantPicker() {
  if (gadgetVariants_.size() <= 1) co_return;
  const QPointer<ProductAddScreen> self(this);
  QString productName = trimText(name_->text());
  if (productName.isEmpty() && pickedGadgetHit_) productName = pickedGadgetHit_->name;
  std::optional<qint64> defaultPrice;
  // The sheet's default price is the typed price after the pack entry's conversion; text that does
  // not parse gives no default.
  if (const std::optional<qint64> typed = parseTakaToPaisa(price_->text())) defaultPrice = packEntry_.storedPackPrice(*typed);
  const std::optional<QList<GadgetVariantSelection>> answer =
      co_await showGadgetAdoptVariantsSheet(this, defaultPrice, productName, gadgetVariants_);
  if (!self || !answer) co_return;
  // No answer at all returned above and kept the earlier selections. An empty list is an answer:
  // it clears them, which ends variantGroupMode.
  gadgetSelections_ = answer->isEmpty() ? std::nullopt : answer;
  rebuild();
}

QCoro::Task<void> ProductAddScreen::openLaptopVariantPicker() {
  if (laptopConfigurations_.size() <= 1) co_return;
  const QPointer<ProductAddScreen> self(this);
  QString productName = trimText(name_->text());
  if (productName.isEmpty() && pickedLaptopHit_) productName = pickedLaptopHit_->name;
  const std::optional<QList<LaptopVariantSelection>> answer =
      co_await showLaptopVariantPicker(this, productName, laptopConfigurations_);
  if (!self || !answer) co_return;
  // As with gadgets, an empty answer is stored as no selection, while a missing one changes
  // nothing.
  laptopSelections_ = answer->isEmpty() ? std::nullopt : answer;
  rebuild();
}

QCoro::Task<void> ProductAddScreen::openDefineVariants() {
  const QString name = trimText(name_->text());
  if (name.isEmpty()) {
    // The message is passed as a function of the language, not as finished text, so it can be
    // produced in either language.
    showSubmitError([](bool bengali) { return trEnBn(bengali, QStringLiteral("Enter a product name first."), QStringLiteral("প্রথমে পণ্যের নাম দিন।")); });
    rebuild();
    co_return;
  }
  if (submitError_) {
    submitError_.reset();
    rebuild();
  }
  OwnerGadgetVariantBase base;
  base.name = name;
  base.nameBn = trimOrNull(nameBn_->text());
  base.brand = trimOrNull(brand_->text());
  base.manufacturer = trimOrNull(manufacturer_->text());
  base.skuBase = trimOrNull(sku_->text());
  base.packSize = packEntry_.spec().packSize;
  base.reorderLevel = daysInputToNumber(trimText(reorder_->text()));
  base.deviceCategory = trimOrNull(deviceCategory_);
  std::function<void()> finish;
  // Captures a copy of the callback rather than the page, so it stays callable if the page is gone
  // by the time the flow finishes.
  if (params_.embedded && params_.onAdopted) finish = [onAdopted = params_.onAdopted] { onAdopted(QString()); };
  const QPointer<ProductAddScreen> self(this);
  std::function<bool()> stillShown = [self] { return !self.isNull(); };
  std::shared_ptr<ProductActionsController> controller = container_.read(productActionsControllerProvider);
  co_await runOwnerDefineVariants(this, router_, std::move(base), std::move(controller), bengali(), std::move(stillShown),
                                  std::move(finish));
}

// Resetting the id also makes a variant request in flight discard its answer. The text already in
// the form fields is left alone, and the caller has to rebuild.
void ProductAddScreen::forgetGadgetPick() {
  pickedGadgetId_.reset();
  pickedGadgetHit_.reset();
  gadgetImageUrl_.reset();
  gadgetVariants_.clear();
  gadgetSelections_.reset();
  groupProgress_ = {};
  priceSeed_.clear();
}

void ProductAddScreen::forgetLaptopPick() {
  pickedLaptopId_.reset();
  pickedLaptopHit_.reset();
  laptopImageUrl_.reset();
  singleVariantAttrs_.reset();
  laptopConfigurations_.clear();
  laptopSelections_.reset();
  // Group progress and the price seed are shared with the gadget pick, so forgetting either kind
  // clears them.
  groupProgress_ = {};
  priceSeed_.clear();
}

void ProductAddScreen::returnToCatalogSearch() {
  // The picks are not forgotten here, but variantGroupMode is false in catalog mode, so selections
  // still held have no effect on it.
  mode_ = AddMode::catalog;
  resetFederated();
  rebuild();
}

}  // namespace tavro
