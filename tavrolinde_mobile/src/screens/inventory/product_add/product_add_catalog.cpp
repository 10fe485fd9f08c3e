// The add-product screen's catalogue search and pick (drug, surgical, grocery), the price and pack seeds
// of a pick, and the duplicate-name probe.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"

#include <QLineEdit>

namespace tavro {

namespace {

// An empty optional compares unequal to a text, so none needs no check of its own. The match is
// exact: "A" gives NcdClass::a, while "a" gives none.
std::optional<NcdClass> ncdClassOf(const std::optional<QString> &text) {
  if (text == QStringLiteral("A")) return NcdClass::a;
  if (text == QStringLiteral("B")) return NcdClass::b;
  if (text == QStringLiteral("C")) return NcdClass::c;
  return std::nullopt;
}

// Lets a missing catalogue value be written as an empty text, which also wipes what an earlier
// pick left in the field.
QString orEmpty(const std::optional<QString> &text) { return text.value_or(QString()); }

// The manufacturer's company, else its name, else none.
std::optional<QString> manufacturerOf(const std::optional<QString> &company, const std::optional<QString> &name) {
  // An empty text counts as missing, so a company of "" falls through to the name.
  if (company && !company->isEmpty()) return company;
  if (name && !name->isEmpty()) return name;
  return std::nullopt;
}

}  // namespace

// Each change drops the waiting timer before anything else, so a burst of typing leads to one
// search, for the last text. An empty text, or one of spaces alone, clears the lists and the error
// at once and starts no timer.
void ProductAddScreen::onSearchChanged(const QString &text) {
  pendingSearch_.reset();
  const QString query = trimText(text);
  if (query.isEmpty()) {
    drugResults_.clear();
    surgicalResults_.clear();
    groceryResults_.clear();
    searching_ = false;
    searchError_.reset();
    rebuild();
    return;
  }
  // The searching state is shown from the first keystroke, before the wait is over, so the user
  // sees it during the delay as well.
  searching_ = true;
  rebuild();
  const AddMode mode = mode_;
  // Mode and query are captured as they were when the text changed. The callback uses this
  // directly, which relies on the timer being held in pendingSearch_ and so going away with the
  // screen.
  pendingSearch_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, mode, query] {
    if (mode == AddMode::grocery) {
      fireAndForget(runGrocerySearch(query), QStringLiteral("product-add.grocery-search"));
    } else if (mode == AddMode::surgical) {
      fireAndForget(runSurgicalSearch(query), QStringLiteral("product-add.surgical-search"));
    } else {
      fireAndForget(runCatalogSearch(query), QStringLiteral("product-add.catalog-search"));
    }
  });
  pendingSearch_->start(std::chrono::milliseconds(kSearchDebounceMs));
}

template <class Item>
void ProductAddScreen::applySearchAnswer(const QString &query, const CatalogResult<QList<Item>> &answer, QList<Item> &results) {
  // An answer for a text no longer in the field is dropped.
  if (trimText(search_->text()) != query) return;
  // Reached only when the answer still fits the field. A stale answer leaves the searching state
  // on, because the search for the newer text is the one that ends it.
  searching_ = false;
  if (answer.isOk()) {
    results = answer.value();
    searchError_.reset();
  } else {
    results.clear();
    // A failure empties the list too, so old hits are not shown beside the error.
    searchError_ = answer.error();
  }
  rebuild();
}

// The query is taken by value because it is needed again after the suspension. The screen may be
// destroyed during the wait, so self is tested before any member is touched.
QCoro::Task<void> ProductAddScreen::runCatalogSearch(QString query) {
  const QPointer<ProductAddScreen> self(this);
  const CatalogResult<QList<CatalogSearchItem>> answer = co_await searchMedicineCatalog(container_, query);
  if (self) applySearchAnswer(query, answer, drugResults_);
}

QCoro::Task<void> ProductAddScreen::runSurgicalSearch(QString query) {
  const QPointer<ProductAddScreen> self(this);
  const CatalogResult<QList<SurgicalCatalogSearchItem>> answer = co_await searchSurgicalCatalog(container_, query);
  if (self) applySearchAnswer(query, answer, surgicalResults_);
}

// The grocery search answers a plain list with no error to carry, so it cannot go through
// applySearchAnswer and repeats the check for a stale text itself.
QCoro::Task<void> ProductAddScreen::runGrocerySearch(QString query) {
  const QPointer<ProductAddScreen> self(this);
  const QList<GroceryCatalogProduct> answer = co_await searchGroceryCatalog(container_, query);
  if (!self || trimText(search_->text()) != query) co_return;
  searching_ = false;
  groceryResults_ = answer;
  searchError_.reset();
  rebuild();
}

// Searches at once, without the typing delay. A waiting timer is dropped first, or the same text
// would be searched a second time when it fires.
void ProductAddScreen::retrySearch() {
  const QString query = trimText(search_->text());
  if (query.isEmpty()) return;
  pendingSearch_.reset();
  searching_ = true;
  searchError_.reset();
  rebuild();
  if (mode_ == AddMode::surgical) {
    fireAndForget(runSurgicalSearch(query), QStringLiteral("product-add.surgical-search"));
  } else {
    fireAndForget(runCatalogSearch(query), QStringLiteral("product-add.catalog-search"));
  }
}

// Leaves the result lists and the redraw to the caller: each pick clears its own list and calls
// rebuild once its fields are filled.
void ProductAddScreen::clearSearchState() {
  pendingSearch_.reset();
  search_->clear();
  searching_ = false;
  searchError_.reset();
}

// Fills the form from the search hit first, so the user sees something while the detail is
// fetched. The entry comes by value, so it outlives the clearing of drugResults_ and can be moved
// into the fetch.
QCoro::Task<void> ProductAddScreen::pickCatalogItem(CatalogSearchItem entry) {
  pickedCatalogId_ = entry.id;
  pickedDrug_ = entry;
  detailFailed_ = false;
  clearSearchState();
  drugResults_.clear();
  name_->setText(entry.brandName);
  nameBn_->setText(orEmpty(entry.brandNameBn));
  generic_->setText(orEmpty(entry.genericName));
  strength_->setText(orEmpty(entry.strength));
  form_->setText(orEmpty(entry.dosageForm));
  manufacturer_->setText(orEmpty(manufacturerOf(entry.manufacturerCompany, entry.manufacturerName)));
  // Only the reference is set here, per piece; the price text follows when fetchPickedDetail seeds
  // the pack and so reseeds the price.
  priceSeed_.reference = CatalogPriceRef::perPiece(entry.mrpMinor);
  ncdClass_ = ncdClassOf(entry.ncdClass);
  drugImageUrl_ = entry.imageUrl;
  locked_ = true;
  rebuild();
  // Nothing of the screen is touched after this await, so no guard is needed here;
  // fetchPickedDetail has its own.
  co_await fetchPickedDetail(std::move(entry));
}

QCoro::Task<void> ProductAddScreen::fetchPickedDetail(CatalogSearchItem entry) {
  const QPointer<ProductAddScreen> self(this);
  const CatalogResult<CatalogProductDetail> answer = co_await fetchMedicineDetail(container_, entry.id);
  // If the user picked another entry or cleared the pick during the fetch, the id no longer
  // matches and the answer is dropped, failure notice included.
  if (!self || pickedCatalogId_ != entry.id) co_return;
  if (answer.isErr()) {
    detailFailed_ = true;
    rebuild();
    showDetailFailure(entry);
    co_return;
  }
  const CatalogProductDetail &detail = answer.value();
  detailFailed_ = false;
  name_->setText(detail.brandName);
  nameBn_->setText(orEmpty(detail.brandNameBn));
  // An empty generic name or maker in the detail does not overwrite what the search hit gave. The
  // two names above are replaced in any case.
  if (detail.genericName && !detail.genericName->isEmpty()) generic_->setText(*detail.genericName);
  if (const auto maker = manufacturerOf(detail.manufacturerCompany, detail.manufacturerName)) manufacturer_->setText(*maker);
  // Must come before seedPackText, which recomputes the price from this reference. A detail price
  // of 0 or none keeps the reference from the search hit.
  if (detail.mrpMinor && *detail.mrpMinor >= 1) priceSeed_.reference = CatalogPriceRef::perPiece(detail.mrpMinor);
  // A pack size of none or 0 empties the pack text, so a pack from an earlier pick does not stay
  // behind.
  if (!detail.packSize || *detail.packSize < 1) {
    seedPackText(QString());
  } else {
    // The form field still holds the search hit's dosage form, which stands in when the detail has
    // none.
    const std::optional<QString> dosageForm =
        detail.dosageForm && !detail.dosageForm->isEmpty() ? detail.dosageForm : std::optional<QString>(form_->text());
    seedPackText(drugCatalogPackSeed(detail.baseUom, dosageForm, *detail.packSize));
  }
  ncdClass_ = ncdClassOf(detail.ncdClass);
  antibiotic_ = detail.isAntibiotic;
  rxRequired_ = detail.rxRequired;
  minLicenseGrade_ = detail.minLicenseGrade;
  if (detail.strength && !detail.strength->isEmpty()) strength_->setText(*detail.strength);
  if (detail.dosageForm && !detail.dosageForm->isEmpty()) form_->setText(*detail.dosageForm);
  if (detail.imageUrl && !detail.imageUrl->isEmpty()) drugImageUrl_ = detail.imageUrl;
  locked_ = true;
  rebuild();
}

// The notice stays up and may outlast the screen, so its action holds a QPointer and a copy of the
// entry. Retrying repeats the detail fetch alone, not the pick.
void ProductAddScreen::showDetailFailure(const CatalogSearchItem &entry) {
  const QPointer<ProductAddScreen> self(this);
  showDetailRetryNotice(trEnBn(bengali(), QStringLiteral("Couldn't load catalog details — regulatory fields may be incomplete."),
                               QStringLiteral("ক্যাটালগ বিবরণ লোড হয়নি — নিয়ন্ত্রক ক্ষেত্র অসম্পূর্ণ থাকতে পারে।")),
                        QStringLiteral("product-add-detail-retry"), QStringLiteral("product-add-detail-failed"), [self, entry] {
                          if (self) fireAndForget(self->fetchPickedDetail(entry), QStringLiteral("product-add.detail"));
                        });
}

void ProductAddScreen::showDetailRetryNotice(const QString &message, const QString &retryKey, const QString &noticeKey,
                                             std::function<void()> retry) {
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(this);
  messenger.hideCurrent();
  messenger.showPersistent(ViraroziColors::of(this), message,
                           trEnBn(bengali(), QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), retryKey,
                           std::move(retry));
  // The name is set after showing, since the notice does not exist before; currentNotice may be
  // null.
  if (QWidget *notice = messenger.currentNotice()) notice->setObjectName(noticeKey);
}

// The entry is complete in itself: no detail is fetched, and the fields stay unlocked, unlike
// after a drug pick.
void ProductAddScreen::pickSurgicalItem(const SurgicalCatalogSearchItem &entry) {
  pickedCatalogId_ = entry.id;
  pickedSurgical_ = entry;
  surgicalProductType_ = entry.productType;
  detailFailed_ = false;
  clearSearchState();
  surgicalResults_.clear();
  surgicalImageUrl_ = entry.imageUrl;
  name_->setText(entry.name);
  nameBn_->setText(orEmpty(entry.nameBn));
  sku_->setText(orEmpty(entry.modelNo));
  barcode_->setText(orEmpty(entry.barcode));
  locked_ = false;
  setRetailCatalogPrice(entry.mrpMinor);
  rebuild();
}

void ProductAddScreen::pickGroceryItem(const GroceryCatalogProduct &entry) {
  pickedCatalogId_ = entry.id;
  pickedGrocery_ = entry;
  detailFailed_ = false;
  clearSearchState();
  groceryResults_.clear();
  name_->setText(entry.name);
  nameBn_->setText(orEmpty(entry.nameBn));
  brand_->setText(orEmpty(entry.brandName));
  barcode_->setText(orEmpty(entry.barcode));
  // The pack goes in before the price below, because the per-pack price is worked out with the
  // factor of the current pack entry. A quantity of 0 or none seeds nothing.
  if (entry.packQty && *entry.packQty > 0) seedPackText(retailCatalogPackSeed(*entry.packQty));
  locked_ = false;
  setRetailCatalogPrice(entry.mrpMinor);
  if (showSoldBy()) {
    const std::optional<WeighedAdopt> weighed = catalogWeighedAdopt(entry.minQtyMilli, entry.packUom, entry.pricePerUomMinor,
                                                                    entry.sellUom, entry.soldBy, entry.stepQtyMilli);
    // With no weighed terms the sale goes back to "each" with "kg" as the unit, so a previous
    // pick's rate does not linger.
    if (!weighed) {
      soldBy_ = QStringLiteral("each");
      saleUnit_ = QStringLiteral("kg");
      pricePerUnit_->clear();
    } else {
      soldBy_ = weighed->soldBy;
      saleUnit_ = weighed->unit;
      pricePerUnit_->setText(weighed->rate ? catalogRateTakaText(*weighed->rate) : QString());
    }
  }
  rebuild();
}

// Resets the pick without redrawing, for callers that have more to change first; clearCatalogPick
// is the form that redraws. The texts already in the fields stay. With the id gone, a detail fetch
// still under way is ignored.
void ProductAddScreen::forgetCatalogPick() {
  pickedCatalogId_.reset();
  pickedDrug_.reset();
  pickedGrocery_.reset();
  groceryResults_.clear();
  drugImageUrl_.reset();
  locked_ = false;
  detailFailed_ = false;
  priceSeed_.clear();
}

void ProductAddScreen::forgetSurgicalPick() {
  pickedCatalogId_.reset();
  pickedSurgical_.reset();
  surgicalProductType_.reset();
  surgicalImageUrl_.reset();
  locked_ = false;
  priceSeed_.clear();
}

void ProductAddScreen::clearCatalogPick() {
  forgetCatalogPick();
  rebuild();
}

void ProductAddScreen::clearSurgicalPick() {
  forgetSurgicalPick();
  rebuild();
}

// Retail prices are for the pack, whereas drug prices are for the piece; the reference keeps that
// difference for later pack changes.
void ProductAddScreen::setRetailCatalogPrice(std::optional<qint64> mrpMinor) {
  priceSeed_.reference = CatalogPriceRef::perPack(mrpMinor);
  reseedPriceFromCatalog();
}

// When the seed yields no text, the price field is left as it is.
void ProductAddScreen::reseedPriceFromCatalog() {
  if (const std::optional<QString> text = priceSeed_.textFor(packEntry_.factor())) price_->setText(*text);
}

void ProductAddScreen::seedPackText(const QString &text) {
  packText_->setText(text);
  // The previous entry is handed to the reading as well. The new one must be stored before
  // reseeding, which takes its factor from packEntry_.
  packEntry_ = PackEntry::read(text, packEntry_);
  reseedPriceFromCatalog();
}

// The catalogue price resolved for the current pack factor, with its kind; none when there is no
// reference.
std::optional<std::pair<PackReferenceKind, qint64>> ProductAddScreen::reference() const {
  if (!priceSeed_.reference) return std::nullopt;
  return priceSeed_.reference->resolve(packEntry_.factor());
}

// Names under 2 characters are not probed: "a" clears the matches, "ab" starts the wait. The
// redraw happens only if there was something to clear.
void ProductAddScreen::scheduleDupProbe() {
  pendingProbe_.reset();
  const QString name = trimText(name_->text());
  if (name.size() < 2) {
    if (!duplicateMatches_.isEmpty()) {
      duplicateMatches_.clear();
      rebuild();
    }
    return;
  }
  pendingProbe_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, name] {
    fireAndForget(runDupProbe(name), QStringLiteral("product-add.duplicate-probe"));
  });
  pendingProbe_->start(std::chrono::milliseconds(kProbeDebounceMs));
}

QCoro::Task<void> ProductAddScreen::runDupProbe(QString name) {
  const QPointer<ProductAddScreen> self(this);
  const std::optional<QList<ExistingProductMatch>> found = co_await findExistingProducts(container_, name);
  // A probe without an answer keeps the matches shown so far, and one for a name since changed is
  // dropped.
  if (!found || !self || trimText(name_->text()) != name) co_return;
  const QList<ExistingProductMatch> &answer = *found;
  const QString key = normalizeProductName(name);
  const std::optional<QString> picked = pickedCatalogId_;
  QList<ExistingProductMatch> kept;
  for (const ExistingProductMatch &match : answer) {
    // A product counts as a duplicate if it came from the same catalogue entry, even under another
    // name, or if its normalized name is equal. The test of picked comes first, so with no pick
    // the name alone decides.
    const bool sameEntry = picked && match.catalogProductId == picked;
    if (sameEntry || normalizeProductName(match.name) == key) kept.append(match);
  }
  duplicateMatches_ = kept;
  rebuild();
}

}  // namespace tavro
