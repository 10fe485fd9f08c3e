/*
 * Fills the add-product form from a picked catalogue hit and keeps the variants chosen for it. A
 * pick stores the hit and its id, empties the search, writes the form fields and then fetches
 * variants or laptop details in the background of the page. When more than one variant comes back
 * a sheet opens, and a non-empty answer from it is what puts the form into group mode. Code that
 * resumes after a fetch first checks that this object still lives and that the same hit is still
 * picked. Changes are reported through context_.changed(), while refresh() brings the two cards up
 * to date and needs buildViews() to have run.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_gadget_pick_p.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_adopt_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_pick_views.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/laptop_variant_picker.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_federated_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Zero and negative prices count as no price: 0 gives nullopt, 125000 passes unchanged.
std::optional<qint64> gadgetPickPrice(std::optional<qint64> price) {
  if (price && *price > 0) return price;
  return std::nullopt;
}

// Absent text becomes an empty string, so writing it to a field also clears what an earlier pick
// left there.
QString gadgetPickText(const std::optional<QString> &text) { return text.value_or(QString()); }

}  // namespace

// fields_ and draft_ are bound through context_, not through the moved-from parameter; this relies
// on context_ being declared before them in the class.
ProductAddGadgetPick::ProductAddGadgetPick(ProductAddPartContext context, ProductAddFederatedSearch &federated,
                                           std::function<void(const QString &)> adopted)
    : context_(std::move(context)), fields_(context_.fields), draft_(context_.draft), federated_(federated),
      adopted_(std::move(adopted)) {}

// Both cards start with empty props and get their content from refresh(), which uses the two
// pointers without a null check.
void ProductAddGadgetPick::buildViews(QVBoxLayout *column, QWidget *content) {
  laptopCard_ = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  laptopCard_->setObjectName(QStringLiteral("product-add-laptop-picked"));
  column->addWidget(laptopCard_);
  gadgetCard_ = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  gadgetCard_->setObjectName(QStringLiteral("product-add-gadget-picked"));
  column->addWidget(gadgetCard_);
}

void ProductAddGadgetPick::refresh(bool bn) {
  const auto applyCard = [&](CatalogPickedCard *card, QString &signature, bool shown, CatalogCardTexts texts,
                             const std::optional<QString> &image, const QString &icon, const QString &clearKey,
                             std::optional<CatalogCardVariantLine> line, std::function<void()> onChoose,
                             std::function<void()> onClear) {
    // Visibility is set before the signature is compared, so a card that was hidden and comes back
    // with the same content is shown again without new props.
    card->setVisible(shown);
    if (!shown) return;
    // The signature joins the shown values with a control character, so that "ab" and "c" do not
    // compare equal to "a" and "bc". A value newly shown on the card has to be added here, or a
    // change in it alone would not reach the card.
    const QString next = QStringList{bn ? QStringLiteral("bn") : QStringLiteral("en"), texts.firstLine(), texts.subtitle,
                                     image.value_or(QString()),
                                     line ? line->text + line->buttonLabel : QString()}
                             .join(QLatin1Char('\x1f'));
    if (next == signature) return;
    signature = next;
    CatalogPickedCardProps props;
    props.texts = std::move(texts);
    props.imageUrl = image;
    props.bengali = bn;
    props.icon = icon;
    props.clearKey = clearKey;
    // onTap must be set before the line is moved into the props below. Without a variant line the
    // choose action is dropped.
    if (line) line->onTap = std::move(onChoose);
    props.variantLine = std::move(line);
    props.onClear = std::move(onClear);
    card->setProps(std::move(props));
  };
  const int laptopPicked = laptopSelections_ ? int(laptopSelections_->size()) : 0;
  applyCard(laptopCard_, laptopCardSignature_, pickedLaptopId_.has_value(), laptopPickedTexts(pickedLaptopHit_, bn),
            laptopImageUrl_, QStringLiteral("laptop"), QStringLiteral("product-add-laptop-clear-pick"),
            laptopVariantLine(int(laptopConfigurations_.size()), laptopPicked, bn),
            [this] { fireAndForget(openLaptopVariantPicker(), QStringLiteral("product-add.laptop-picker")); },
            [this] {
              // The pick is forgotten first, because returnToCatalogSearch() reports the change
              // and listeners should find the slots already empty.
              forgetLaptopPick();
              returnToCatalogSearch();
            });
  const int gadgetPicked = gadgetSelections_ ? int(gadgetSelections_->size()) : 0;
  applyCard(gadgetCard_, gadgetCardSignature_, pickedGadgetId_.has_value(),
            gadgetPickedTexts(pickedGadgetHit_, fields_.name->text(), draft_.mode == AddMode::mobile, bn), gadgetImageUrl_,
            QStringLiteral("phone"), QStringLiteral("product-add-gadget-clear-pick"),
            gadgetVariantLine(int(gadgetVariants_.size()), gadgetPicked, bn),
            [this] { fireAndForget(openGadgetVariantPicker(), QStringLiteral("product-add.gadget-adopt")); },
            [this] {
              forgetGadgetPick();
              returnToCatalogSearch();
            });
}

// Selections count only in the mode they belong to: chosen gadget variants give false while the
// mode is laptop, and custom mode gives false whatever is still stored.
bool ProductAddGadgetPick::variantGroupMode() const {
  if (draft_.mode == AddMode::laptop) return pickedLaptopId_ && laptopSelections_ && !laptopSelections_->isEmpty();
  if (draft_.mode == AddMode::mobile || draft_.mode == AddMode::gadget) {
    return pickedGadgetId_ && gadgetSelections_ && !gadgetSelections_->isEmpty();
  }
  return false;
}

// --- Picks -----------------------------------------------------------------------------------------------------

QCoro::Task<void> ProductAddGadgetPick::pickFederated(FederatedCatalogItem item) {
  // The laptop branch is awaited through its detail fetch and sheet, whereas the gadget branch
  // returns at once and leaves its fetch running.
  if (item.source == FederatedCatalogSource::laptop) {
    // The mode is set before the pick starts, since the pick reports a change that listeners
    // answer by reading the draft.
    draft_.mode = AddMode::laptop;
    LaptopCatalogSearchItem laptop = item.toLaptopHit();
    co_await pickLaptopItem(std::move(laptop));
    co_return;
  }
  // Sources other than laptop and mobile end up in gadget mode. fetchGadgetVariants() later
  // derives the catalogue to query from this mode.
  draft_.mode = item.source == FederatedCatalogSource::mobile ? AddMode::mobile : AddMode::gadget;
  pickGadgetItem(item.toGadgetHit());
}

// The caller sets draft_.mode beforehand. Variants, selections and group progress are emptied
// because they belong to the previous hit and would otherwise be saved with this one.
void ProductAddGadgetPick::pickGadgetItem(const GadgetCatalogSearchItem &hit) {
  pickedGadgetId_ = hit.id;
  pickedGadgetHit_ = hit;
  groupProgress_ = {};
  federated_.reset();
  gadgetImageUrl_ = hit.imageUrl;
  gadgetVariants_.clear();
  gadgetSelections_.reset();
  const QString name = trimText(hit.name);
  const QString model = trimText(gadgetPickText(hit.modelNo));
  // A hit without a name is shown under its model number.
  const QString shownName = name.isEmpty() ? model : name;
  fields_.name->setText(shownName);
  fields_.nameBn->setText(gadgetPickText(hit.nameBn));
  fields_.brand->setText(gadgetPickText(hit.brandName));
  // The model goes to the SKU only if it adds something to the name. "Phone X" with model "PX-10"
  // gives SKU "PX-10"; an empty name with "PX-10" gives the name "PX-10" and an empty SKU, as does
  // a name "px-10".
  fields_.sku->setText(model.isEmpty() || model.compare(shownName, Qt::CaseInsensitive) == 0 ? QString() : model);
  draft_.locked = false;
  setRetailCatalogPrice(draft_, fields_, gadgetPickPrice(hit.priceMinor));
  // Accessories are not serialized. For the rest the English category decides, and the hit's name
  // stands in when the category is blank.
  if (hit.isAccessory) {
    draft_.serialized = false;
  } else {
    const QString category = trimText(gadgetPickText(hit.categoryNameEn));
    draft_.serialized = isSerializableDeviceName(category.isEmpty() ? hit.name : category);
  }
  draft_.serializedTouched = false;
  context_.changed();
  // The change is reported before this fetch starts, so the page can show the pick without waiting
  // for variants.
  fireAndForget(fetchGadgetVariants(hit), QStringLiteral("product-add.gadget-variants"));
}

// The hit is taken by value because the coroutine runs on after pickGadgetItem() and its reference
// parameter are gone.
QCoro::Task<void> ProductAddGadgetPick::fetchGadgetVariants(GadgetCatalogSearchItem hit) {
  const QPointer<ProductAddGadgetPick> self(this);
  const QString catalog = draft_.mode == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget");
  // The tavro:: prefix reaches the free function; the bare name would find this member.
  const QList<GadgetCatalogVariant> variants = co_await tavro::fetchGadgetVariants(context_.container, hit.id, catalog);
  // self is tested first, as pickedGadgetId_ may no longer exist. If A is picked and then B before
  // A's answer arrives, the ids differ and A's variants are dropped.
  if (!self || pickedGadgetId_ != hit.id) co_return;
  gadgetVariants_ = variants;
  context_.changed();
  // With no variant or just one there is nothing to choose: the selections stay empty and the save
  // is not a group.
  if (gadgetVariants_.size() > 1) co_await openGadgetVariantPicker();
}

QCoro::Task<void> ProductAddGadgetPick::pickLaptopItem(LaptopCatalogSearchItem hit) {
  pickedLaptopId_ = hit.id;
  pickedLaptopHit_ = hit;
  groupProgress_ = {};
  federated_.reset();
  laptopImageUrl_ = hit.imageUrl;
  singleVariantAttrs_.reset();
  laptopConfigurations_.clear();
  laptopSelections_.reset();
  fields_.name->setText(hit.name);
  fields_.nameBn->setText(gadgetPickText(hit.nameBn));
  fields_.brand->setText(gadgetPickText(hit.brandName));
  if (hit.modelNo && !hit.modelNo->isEmpty()) fields_.sku->setText(*hit.modelNo);
  draft_.locked = false;
  setRetailCatalogPrice(draft_, fields_, gadgetPickPrice(hit.priceMinor));
  context_.changed();
  // The hit is moved only here, after its last use in this method.
  co_await fetchPickedLaptopDetail(std::move(hit));
}

// Runs after a laptop pick and again from the retry notice. It refines what the search hit already
// filled in, so the form is usable before the answer and also without it.
QCoro::Task<void> ProductAddGadgetPick::fetchPickedLaptopDetail(LaptopCatalogSearchItem hit) {
  const QPointer<ProductAddGadgetPick> self(this);
  const CatalogResult<LaptopCatalogProductDetail> answer = co_await fetchLaptopDetail(context_.container, hit.id);
  if (!self || pickedLaptopId_ != hit.id) co_return;
  // On failure the values from the search hit stay in the form.
  if (answer.isErr()) {
    showLaptopDetailFailure(hit);
    co_return;
  }
  const LaptopCatalogProductDetail &detail = answer.value();
  fields_.name->setText(detail.name);
  fields_.nameBn->setText(gadgetPickText(detail.nameBn));
  if (detail.brandName && !detail.brandName->isEmpty()) fields_.brand->setText(*detail.brandName);
  // The model number fills only a blank SKU, so text already there survives, unlike the name,
  // which the detail overwrites.
  if (detail.modelNo && !detail.modelNo->isEmpty() && trimText(fields_.sku->text()).isEmpty()) fields_.sku->setText(*detail.modelNo);
  if (detail.imageUrl && !detail.imageUrl->isEmpty()) laptopImageUrl_ = detail.imageUrl;
  laptopConfigurations_ = detail.variants;
  // A single configuration opens no picker, so its attributes are frozen here. With none or
  // several the value is nullopt.
  singleVariantAttrs_ = laptopConfigurations_.size() == 1
                            ? frozenLaptopVariantAttrsJson(laptopVariantAxes(laptopConfigurations_.first()))
                            : std::nullopt;
  context_.changed();
  if (laptopConfigurations_.size() > 1) co_await openLaptopVariantPicker();
}

// The retry holds a guarded pointer and its own copy of the hit, since the notice can outlast
// both. A retry for a hit no longer picked ends at the id check after the fetch.
void ProductAddGadgetPick::showLaptopDetailFailure(const LaptopCatalogSearchItem &hit) {
  const QPointer<ProductAddGadgetPick> self(this);
  showProductAddRetryNotice(context_.page, QStringLiteral("Couldn't load catalog details — you can still add the product."),
                            QStringLiteral("ক্যাটালগ বিবরণ লোড হয়নি — তবুও পণ্য যোগ করা যাবে।"),
                        QStringLiteral("product-add-laptop-detail-retry"), QStringLiteral("product-add-laptop-detail-failed"),
                        [self, hit] {
                          if (self) fireAndForget(self->fetchPickedLaptopDetail(hit), QStringLiteral("product-add.laptop-detail"));
                        });
}

QCoro::Task<void> ProductAddGadgetPick::openGadgetVariantPicker() {
  if (gadgetVariants_.size() <= 1) co_return;
  const QPointer<ProductAddGadgetPick> self(this);
  QString productName = trimText(fields_.name->text());
  if (productName.isEmpty() && pickedGadgetHit_) productName = pickedGadgetHit_->name;
  std::optional<qint64> defaultPrice;
  // A price that does not parse leaves the sheet without a default.
  if (const std::optional<qint64> typed = parseTakaToPaisa(fields_.price->text())) defaultPrice = draft_.packEntry.storedPackPrice(*typed);
  const std::optional<QList<GadgetVariantSelection>> answer =
      co_await showGadgetAdoptVariantsSheet(context_.page, defaultPrice, productName, gadgetVariants_);
  // No answer keeps the earlier selections. An empty list is an answer and clears them, so
  // variantGroupMode() turns false.
  if (!self || !answer) co_return;
  gadgetSelections_ = answer->isEmpty() ? std::nullopt : answer;
  context_.changed();
}

QCoro::Task<void> ProductAddGadgetPick::openLaptopVariantPicker() {
  if (laptopConfigurations_.size() <= 1) co_return;
  const QPointer<ProductAddGadgetPick> self(this);
  QString productName = trimText(fields_.name->text());
  if (productName.isEmpty() && pickedLaptopHit_) productName = pickedLaptopHit_->name;
  const std::optional<QList<LaptopVariantSelection>> answer =
      co_await showLaptopVariantPicker(context_.page, productName, laptopConfigurations_);
  if (!self || !answer) co_return;
  // As with gadgets, an empty list is stored as nullopt, while a sheet left without an answer
  // changes nothing.
  laptopSelections_ = answer->isEmpty() ? std::nullopt : answer;
  context_.changed();
}

// Nothing is reported here, so the caller must call context_.changed() itself. Resetting the id
// also makes a variant fetch still under way discard its answer.
void ProductAddGadgetPick::forgetGadgetPick() {
  pickedGadgetId_.reset();
  pickedGadgetHit_.reset();
  gadgetImageUrl_.reset();
  gadgetVariants_.clear();
  gadgetSelections_.reset();
  groupProgress_ = {};
  draft_.priceSeed.clear();
}

// The laptop counterpart also drops the frozen attributes of a single configuration, which would
// otherwise describe a product no longer picked.
void ProductAddGadgetPick::forgetLaptopPick() {
  pickedLaptopId_.reset();
  pickedLaptopHit_.reset();
  laptopImageUrl_.reset();
  singleVariantAttrs_.reset();
  laptopConfigurations_.clear();
  laptopSelections_.reset();
  groupProgress_ = {};
  draft_.priceSeed.clear();
}

void ProductAddGadgetPick::returnToCatalogSearch() {
  draft_.mode = AddMode::catalog;
  federated_.reset();
  // Reported last, so that listeners see the catalogue mode and the empty search together.
  context_.changed();
}

}  // namespace tavro
