/*
 * Runs the catalogue part of the add-product form: search while typing, adopting a hit, and
 * forgetting it again. The search field, the form fields and the draft are shared with the rest of
 * the form through the context, while the results, the error and the pick live here. State changes
 * end in the context's changed callback, and refresh then brings the search view or the picked
 * card in line with the state. Answers arrive after a suspension, so each is checked against the
 * present text or pick before it is used. buildViews must have run before refresh, which uses both
 * views.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_catalog_pick_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_rules.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Anything but exactly "A", "B" or "C", none included, gives no class.
std::optional<NcdClass> ncdClassOf(const std::optional<QString> &text) {
  if (text == QStringLiteral("A")) return NcdClass::a;
  if (text == QStringLiteral("B")) return NcdClass::b;
  if (text == QStringLiteral("C")) return NcdClass::c;
  return std::nullopt;
}

// Turns a missing value into an empty text for setText, so a field does not keep the value of the
// previous pick.
QString orEmpty(const std::optional<QString> &text) { return text.value_or(QString()); }

// The manufacturer's company, else its name, else none.
std::optional<QString> manufacturerOf(const std::optional<QString> &company, const std::optional<QString> &name) {
  // A company that is present but empty is passed over in the same way as a missing one.
  if (company && !company->isEmpty()) return company;
  if (name && !name->isEmpty()) return name;
  return std::nullopt;
}

// Modes without a catalogue also land on dgda; that does no harm in refresh, which hides both
// views for them.
CatalogSearchKind productAddSearchKindOf(AddMode mode) {
  switch (mode) {
    case AddMode::surgical: return CatalogSearchKind::surgical;
    case AddMode::grocery: return CatalogSearchKind::grocery;
    default: return CatalogSearchKind::dgda;
  }
}

}  // namespace

// The parameter has been moved from, so fields_ and draft_ are read from context_. Members are
// initialized in the order of their declaration, so context_ has to stay declared ahead of both.
ProductAddCatalogPick::ProductAddCatalogPick(ProductAddPartContext context)
    : context_(std::move(context)), fields_(context_.fields), draft_(context_.draft) {}

// Ends a pending wait before the other members go, since the timer's callback uses this.
ProductAddCatalogPick::~ProductAddCatalogPick() { pendingSearch_.reset(); }

void ProductAddCatalogPick::buildViews(QVBoxLayout *column, QWidget *content, bool bn) {
  // One field for the three catalogue modes, or the card of the adopted entry.
  CatalogSearchProps searchProps;
  searchProps.bengali = bn;
  // Only what the user types searches (the view reports edits, not changes): a pick clearing it must not.
  searchProps.onChanged = [this](const QString &text) { onSearchChanged(text); };
  // The view works on the form's own search field, so clearing fields_.search elsewhere in this
  // class also empties what the view shows.
  searchView_ = new CatalogSearchView(searchProps, fields_.search, content);
  column->addWidget(searchView_);
  pickedCard_ = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  column->addWidget(pickedCard_);
}

// Safe to call often: each view gets new props only when a signature of what it shows has changed.
// In a catalogue mode either the search view or the card is visible, depending on whether there is
// a pick; in other modes neither is.
void ProductAddCatalogPick::refresh(bool bn) {
  const AddMode mode = draft_.mode;
  const bool catalogMode = mode == AddMode::dgda || mode == AddMode::surgical || mode == AddMode::grocery;
  const CatalogSearchKind kind = productAddSearchKindOf(mode);
  searchView_->setVisible(catalogMode && !pickedCatalogId_);
  // Results enter the signature by id alone, so a list with the same ids in the same order counts
  // as unchanged. The control character as separator keeps neighbouring parts apart: "ab", "c" and
  // "a", "bc" give different texts.
  QStringList searchParts{bn ? QStringLiteral("bn") : QStringLiteral("en"), QString::number(int(kind)),
                          searching_ ? QStringLiteral("s") : QStringLiteral("-")};
  if (searchError_) searchParts << searchError_->typeName() << searchError_->code().value_or(QString()) << searchError_->message();
  for (const auto &entry : drugResults_) searchParts << entry.id;
  for (const auto &entry : surgicalResults_) searchParts << entry.id;
  for (const auto &entry : groceryResults_) searchParts << entry.id;
  const QString searchSignature = searchParts.join(QLatin1Char('\x1f'));
  if (searchSignature != searchSignature_) {
    searchSignature_ = searchSignature;
    // Starts from the view's present props so that onChanged, set once in buildViews, is kept.
    CatalogSearchProps props = searchView_->props();
    props.bengali = bn;
    props.kind = kind;
    props.searching = searching_;
    props.drugResults = drugResults_;
    props.surgicalResults = surgicalResults_;
    props.groceryResults = groceryResults_;
    // An error left by a drug or surgical search is not shown in grocery mode.
    props.error = kind == CatalogSearchKind::grocery ? std::nullopt : searchError_;
    // The callbacks capture nothing but this, so those from an earlier round stay valid when the
    // signature is unchanged and setProps is skipped.
    props.onPickDrug = [this](const CatalogSearchItem &entry) { fireAndForget(pickCatalogItem(entry), QStringLiteral("product-add.pick")); };
    props.onPickSurgical = [this](const SurgicalCatalogSearchItem &entry) { pickSurgicalItem(entry); };
    props.onPickGrocery = [this](const GroceryCatalogProduct &entry) { pickGroceryItem(entry); };
    props.onRetry = [this] { retrySearch(); };
    searchView_->setProps(std::move(props));
  }
  const bool pickShown = catalogMode && pickedCatalogId_.has_value();
  pickedCard_->setVisible(pickShown);
  // Leaves before the card's signature is touched, so a card that was hidden and comes back with
  // the same content needs no new props.
  if (!pickShown) return;
  CatalogPickedCardProps props;
  props.kind = kind;
  props.bengali = bn;
  switch (kind) {
    case CatalogSearchKind::surgical:
      // The name field's present text is passed along with the hit, so an edited name can change
      // the texts and with them the signature.
      props.texts = surgicalPickedTexts(pickedSurgical_, fields_.name->text(), bn);
      props.imageUrl = surgicalImageUrl_;
      break;
    case CatalogSearchKind::grocery: props.texts = groceryPickedTexts(pickedGrocery_, fields_.name->text(), bn); break;
    case CatalogSearchKind::dgda:
      props.texts = drugPickedTexts(pickedDrug_, fields_.name->text(), bn);
      props.imageUrl = drugImageUrl_;
      break;
  }
  const QString pickedSignature = QStringList{bn ? QStringLiteral("bn") : QStringLiteral("en"), QString::number(int(kind)),
                                              props.texts.firstLine(), props.texts.subtitle,
                                              props.imageUrl.value_or(QString())}
                                      .join(QLatin1Char('\x1f'));
  if (pickedSignature == pickedSignature_) return;
  pickedSignature_ = pickedSignature;
  // The mode is read when the card is cleared, not when the callback is made, so the state dropped
  // is that of the mode then in force.
  props.onClear = [this] {
    if (draft_.mode == AddMode::surgical) {
      clearSurgicalPick();
    } else {
      clearCatalogPick();
    }
  };
  pickedCard_->setProps(std::move(props));
}

// Does not announce the change; the caller has to do so for refresh to pick it up.
void ProductAddCatalogPick::resetSearch() {
  fields_.search->clear();
  pendingSearch_.reset();
  drugResults_.clear();
  surgicalResults_.clear();
  searchError_.reset();
  searching_ = false;
}

// Works as a debounce: a new text drops the waiting timer and starts the delay again. Typing "na"
// and then "nap" within kSearchDebounceMs searches for "nap" alone. An empty query takes effect at
// once.
void ProductAddCatalogPick::onSearchChanged(const QString &text) {
  pendingSearch_.reset();
  const QString query = trimText(text);
  if (query.isEmpty()) {
    drugResults_.clear();
    surgicalResults_.clear();
    groceryResults_.clear();
    searching_ = false;
    searchError_.reset();
    context_.changed();
    return;
  }
  searching_ = true;
  // Announced before the timer starts, so the busy state appears without waiting for the delay.
  context_.changed();
  const AddMode mode = draft_.mode;
  // The query is trimmed already, which matters later: the answer is compared with the trimmed
  // field text, and an untrimmed query would never match.
  pendingSearch_ = context_.container.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this, mode, query] {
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
void ProductAddCatalogPick::applySearchAnswer(const QString &query, const CatalogResult<QList<Item>> &answer, QList<Item> &results) {
  // An answer for a text no longer in the field is dropped.
  if (trimText(fields_.search->text()) != query) return;
  // The flag is cleared after the stale check, so a late answer to "na" does not end the busy
  // state of a running search for "nap".
  searching_ = false;
  if (answer.isOk()) {
    results = answer.value();
    searchError_.reset();
  } else {
    // Hits of the earlier search are removed, so the error stands alone.
    results.clear();
    searchError_ = answer.error();
  }
  context_.changed();
}

// The object may be gone when the answer comes, hence the QPointer taken before the await. The
// container and query are used to start the search; afterwards members are reached only if self
// still holds.
QCoro::Task<void> ProductAddCatalogPick::runCatalogSearch(QString query) {
  const QPointer<ProductAddCatalogPick> self(this);
  const CatalogResult<QList<CatalogSearchItem>> answer = co_await searchMedicineCatalog(context_.container, query);
  if (self) applySearchAnswer(query, answer, drugResults_);
}

QCoro::Task<void> ProductAddCatalogPick::runSurgicalSearch(QString query) {
  const QPointer<ProductAddCatalogPick> self(this);
  const CatalogResult<QList<SurgicalCatalogSearchItem>> answer = co_await searchSurgicalCatalog(context_.container, query);
  if (self) applySearchAnswer(query, answer, surgicalResults_);
}

// There is no error case in this answer, so a received list always replaces the results and clears
// any error.
QCoro::Task<void> ProductAddCatalogPick::runGrocerySearch(QString query) {
  const QPointer<ProductAddCatalogPick> self(this);
  const QList<GroceryCatalogProduct> answer = co_await searchGroceryCatalog(context_.container, query);
  // self is tested first, since reading the search field already goes through this object.
  if (!self || trimText(fields_.search->text()) != query) co_return;
  searching_ = false;
  groceryResults_ = answer;
  searchError_.reset();
  context_.changed();
}

void ProductAddCatalogPick::retrySearch() {
  const QString query = trimText(fields_.search->text());
  if (query.isEmpty()) return;
  // Without this, a timer still waiting would repeat the search that is started here directly.
  pendingSearch_.reset();
  searching_ = true;
  searchError_.reset();
  context_.changed();
  if (draft_.mode == AddMode::surgical) {
    fireAndForget(runSurgicalSearch(query), QStringLiteral("product-add.surgical-search"));
  } else {
    fireAndForget(runCatalogSearch(query), QStringLiteral("product-add.catalog-search"));
  }
}

// Used by the picks: the wait must end here, or a search would start for a text that has just been
// adopted. An answer already on its way is dropped because the field is now empty.
void ProductAddCatalogPick::clearSearchState() {
  pendingSearch_.reset();
  fields_.search->clear();
  searching_ = false;
  searchError_.reset();
}

// Works in two steps: the hit fills the form at once, then the detail refines it. The entry is a
// copy, so clearing drugResults_ does not affect it.
QCoro::Task<void> ProductAddCatalogPick::pickCatalogItem(CatalogSearchItem entry) {
  pickedCatalogId_ = entry.id;
  pickedDrug_ = entry;
  detailFailed_ = false;
  clearSearchState();
  drugResults_.clear();
  fields_.name->setText(entry.brandName);
  fields_.nameBn->setText(orEmpty(entry.brandNameBn));
  fields_.generic->setText(orEmpty(entry.genericName));
  fields_.strength->setText(orEmpty(entry.strength));
  fields_.form->setText(orEmpty(entry.dosageForm));
  fields_.manufacturer->setText(orEmpty(manufacturerOf(entry.manufacturerCompany, entry.manufacturerName)));
  // A drug's catalogue price is per piece, while surgical and grocery picks below hand theirs to
  // setRetailCatalogPrice.
  draft_.priceSeed.reference = CatalogPriceRef::perPiece(entry.mrpMinor);
  draft_.ncdClass = ncdClassOf(entry.ncdClass);
  drugImageUrl_ = entry.imageUrl;
  // Locked from the first step on, and kept so if the detail fails; forgetting the pick unlocks.
  draft_.locked = true;
  context_.changed();
  co_await fetchPickedDetail(std::move(entry));
}

QCoro::Task<void> ProductAddCatalogPick::fetchPickedDetail(CatalogSearchItem entry) {
  const QPointer<ProductAddCatalogPick> self(this);
  const CatalogResult<CatalogProductDetail> answer = co_await fetchMedicineDetail(context_.container, entry.id);
  // Guards against a pick changed during the fetch. If entry 7 is picked and then entry 9, the
  // answer for 7 finds 9 in pickedCatalogId_ and is dropped.
  if (!self || pickedCatalogId_ != entry.id) co_return;
  if (answer.isErr()) {
    detailFailed_ = true;
    context_.changed();
    showDetailFailure(entry);
    co_return;
  }
  const CatalogProductDetail &detail = answer.value();
  detailFailed_ = false;
  fields_.name->setText(detail.brandName);
  fields_.nameBn->setText(orEmpty(detail.brandNameBn));
  // Optional texts overwrite the hit's values only when they hold something, here and for
  // strength, form and image below.
  if (detail.genericName && !detail.genericName->isEmpty()) fields_.generic->setText(*detail.genericName);
  if (const auto maker = manufacturerOf(detail.manufacturerCompany, detail.manufacturerName)) fields_.manufacturer->setText(*maker);
  // The reference is put in the draft before the pack is seeded. A price under 1 minor unit is
  // ignored and the hit's price stays.
  if (detail.mrpMinor && *detail.mrpMinor >= 1) draft_.priceSeed.reference = CatalogPriceRef::perPiece(detail.mrpMinor);
  // Without a usable pack size the pack text is seeded empty instead of keeping an earlier one.
  if (!detail.packSize || *detail.packSize < 1) {
    seedPackText(draft_, fields_, QString());
  } else {
    // When the detail names no dosage form, the field's text is used, which the hit filled in the
    // first step.
    const std::optional<QString> dosageForm =
        detail.dosageForm && !detail.dosageForm->isEmpty() ? detail.dosageForm : std::optional<QString>(fields_.form->text());
    seedPackText(draft_, fields_, drugCatalogPackSeed(detail.baseUom, dosageForm, *detail.packSize));
  }
  // The regulatory values are taken as they come: unlike the texts, a class missing from the
  // detail replaces the one from the hit.
  draft_.ncdClass = ncdClassOf(detail.ncdClass);
  draft_.antibiotic = detail.isAntibiotic;
  draft_.rxRequired = detail.rxRequired;
  draft_.minLicenseGrade = detail.minLicenseGrade;
  if (detail.strength && !detail.strength->isEmpty()) fields_.strength->setText(*detail.strength);
  if (detail.dosageForm && !detail.dosageForm->isEmpty()) fields_.form->setText(*detail.dosageForm);
  if (detail.imageUrl && !detail.imageUrl->isEmpty()) drugImageUrl_ = detail.imageUrl;
  draft_.locked = true;
  context_.changed();
}

// Both languages are passed on, so the helper makes the choice. The action can be pressed long
// after this call, so it holds a guarded pointer and its own copy of the entry.
void ProductAddCatalogPick::showDetailFailure(const CatalogSearchItem &entry) {
  const QPointer<ProductAddCatalogPick> self(this);
  showProductAddRetryNotice(context_.page, QStringLiteral("Couldn't load catalog details — regulatory fields may be incomplete."),
                            QStringLiteral("ক্যাটালগ বিবরণ লোড হয়নি — নিয়ন্ত্রক ক্ষেত্র অসম্পূর্ণ থাকতে পারে।"),
                        QStringLiteral("product-add-detail-retry"), QStringLiteral("product-add-detail-failed"), [self, entry] {
                          if (self) fireAndForget(self->fetchPickedDetail(entry), QStringLiteral("product-add.detail"));
                        });
}

// The hit carries all that is needed, so no second request follows. The model number goes to the
// SKU field, and the draft is left unlocked for editing.
void ProductAddCatalogPick::pickSurgicalItem(const SurgicalCatalogSearchItem &entry) {
  pickedCatalogId_ = entry.id;
  pickedSurgical_ = entry;
  surgicalProductType_ = entry.productType;
  detailFailed_ = false;
  clearSearchState();
  surgicalResults_.clear();
  surgicalImageUrl_ = entry.imageUrl;
  fields_.name->setText(entry.name);
  fields_.nameBn->setText(orEmpty(entry.nameBn));
  fields_.sku->setText(orEmpty(entry.modelNo));
  fields_.barcode->setText(orEmpty(entry.barcode));
  draft_.locked = false;
  setRetailCatalogPrice(draft_, fields_, entry.mrpMinor);
  context_.changed();
}

void ProductAddCatalogPick::pickGroceryItem(const GroceryCatalogProduct &entry) {
  pickedCatalogId_ = entry.id;
  pickedGrocery_ = entry;
  detailFailed_ = false;
  clearSearchState();
  groceryResults_.clear();
  fields_.name->setText(entry.name);
  fields_.nameBn->setText(orEmpty(entry.nameBn));
  fields_.brand->setText(orEmpty(entry.brandName));
  fields_.barcode->setText(orEmpty(entry.barcode));
  // The pack is seeded ahead of the price, so that the price is set with the new pack in place;
  // quantities of 0 or less are skipped.
  if (entry.packQty && *entry.packQty > 0) seedPackText(draft_, fields_, retailCatalogPackSeed(*entry.packQty));
  draft_.locked = false;
  setRetailCatalogPrice(draft_, fields_, entry.mrpMinor);
  // The sold-by values are touched only where that choice is shown, which depends on the shop type
  // and the mode.
  if (productAddSoldByShown(context_.container.read(isSupershopProvider), draft_.mode)) {
    const std::optional<WeighedAdopt> weighed = catalogWeighedAdopt(entry.minQtyMilli, entry.packUom, entry.pricePerUomMinor,
                                                                    entry.sellUom, entry.soldBy, entry.stepQtyMilli);
    if (!weighed) {
      draft_.soldBy = QStringLiteral("each");
      draft_.saleUnit = QStringLiteral("kg");
      fields_.pricePerUnit->clear();
    } else {
      draft_.soldBy = weighed->soldBy;
      draft_.saleUnit = weighed->unit;
      // Weighed terms may come without a rate; the field is then emptied so that no earlier rate
      // remains.
      fields_.pricePerUnit->setText(weighed->rate ? catalogRateTakaText(*weighed->rate) : QString());
    }
  }
  context_.changed();
}

// Covers the drug and grocery picks, which share the id. It neither announces the change nor
// empties the form fields; clearCatalogPick adds the announcement.
void ProductAddCatalogPick::forgetCatalogPick() {
  pickedCatalogId_.reset();
  pickedDrug_.reset();
  pickedGrocery_.reset();
  groceryResults_.clear();
  drugImageUrl_.reset();
  draft_.locked = false;
  detailFailed_ = false;
  draft_.priceSeed.clear();
}

// The surgical counterpart: the price seed goes too, so later pack changes no longer follow the
// dropped entry's price.
void ProductAddCatalogPick::forgetSurgicalPick() {
  pickedCatalogId_.reset();
  pickedSurgical_.reset();
  surgicalProductType_.reset();
  surgicalImageUrl_.reset();
  draft_.locked = false;
  draft_.priceSeed.clear();
}

void ProductAddCatalogPick::clearCatalogPick() {
  forgetCatalogPick();
  context_.changed();
}

void ProductAddCatalogPick::clearSurgicalPick() {
  forgetSurgicalPick();
  context_.changed();
}

}  // namespace tavro
