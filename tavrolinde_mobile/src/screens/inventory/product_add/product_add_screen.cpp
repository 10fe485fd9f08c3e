/*
 * Holds the form's parts together over one set of text fields and one draft. A part that changes
 * something calls back into rebuild(), which refreshes every part from the current values, so no
 * part has to tell another. A federated hit travels from the search to the gadget part, and a
 * finished product's id leaves through adopt(), either to the caller's callback or by closing the
 * page. The parts refer to each other, so the order in which they are made and released matters.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_form.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_rules.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

ProductAddScreen::ProductAddScreen(ProviderContainer &container, Router *router, Params params, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), params_(std::move(params)) {
  setObjectName(params_.embedded ? QStringLiteral("invoice-scan-adopt-form") : QStringLiteral("product-add-screen"));
  fields_ = ProductAddFields::make(this, container_.read(isGadgetProvider));
  draft_.mode = initialAddMode(container_.read(isGadgetProvider), container_.read(isSupershopProvider),
                               container_.read(isNonViraroziProvider));
  // The fields and the draft's mode are ready before any part is made, because every part receives
  // them through this context.
  const ProductAddPartContext context{container_, this, fields_, draft_, [this] { rebuild(); }};
  catalog_ = std::make_unique<ProductAddCatalogPick>(context);
  // gadget_ does not exist yet: the callback looks it up when a hit is picked, so the search must
  // not call it before the next statement has run. The gadget part in turn needs *federated_,
  // which fixes this order.
  federated_ = std::make_unique<ProductAddFederatedSearch>(context, [this](const FederatedCatalogItem &item) {
    fireAndForget(gadget_->pickFederated(item), QStringLiteral("product-add.federated-pick"));
  });
  gadget_ = std::make_unique<ProductAddGadgetPick>(context, *federated_, [this](const QString &id) { adopt().resolve(id); });
  probe_ = std::make_unique<ProductAddDuplicateProbe>(context, [this] { return catalog_->pickedCatalogId(); });

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  BusinessPageHeader *header = nullptr;
  if (!params_.embedded) {
    QToolButton *back = router_ ? pageBackButton(QStringLiteral("product-add-back"), QString(), router_,
                                                 [] { return QStringLiteral("/home/inventory"); }, this)
                                : nullptr;
    header = new BusinessPageHeader(QString(), QString(), {}, back, this);
    header->setObjectName(QStringLiteral("product-add-header"));
    outer->addWidget(header);
  }
  buildForm(outer);
  if (header) {
    // The header is made with empty texts because the title is told through form_, which exists
    // only after buildForm().
    form_->words().say([header](const QString &text) { header->titleLabel()->setText(text); }, "Add product", "পণ্য যোগ করুন");
  }
  watchLocale(this, [this] { retell(); });

  // A pick's write counts as a change of the name, so the probe listens to every change.
  connect(fields_.name, &QLineEdit::textChanged, this, [this] { probe_->schedule(); });
  // saveEnabled() and autoSerializedSignal() read the texts from the fields at the moment they are
  // asked, so every edit has to rebuild for the views to follow.
  for (QLineEdit *edit : fields_.all()) connect(edit, &QLineEdit::textChanged, this, [this] { rebuild(); });
  rebuild();
  // The shop's business type decides the modes, labels and sections: a change of it shows at once. The mode
  // is chosen once, at opening.
  for (const Provider<bool> *vertical : {&isGadgetProvider, &isSupershopProvider, &isNonViraroziProvider, &packSizingProvider}) {
    // The new value is ignored: rebuild() leads back to the rules, which read the providers again.
    watch(this, container_, *vertical, [this](bool) { rebuild(); });
  }
}

// The form goes first: its keyboard shortcut and watchers call into the parts.
ProductAddScreen::~ProductAddScreen() {
  // reset() empties form_ before it deletes the form, so a rebuild() or retell() called during the
  // teardown returns at its first line. gadget_ goes before federated_, which it was given by
  // reference.
  form_.reset();
  probe_.reset();
  gadget_.reset();
  federated_.reset();
  catalog_.reset();
}

// form_ must be made before any view is built, since rebuild() does nothing without it. `content`
// is not placed in the outer layout here; buildSections() gets both it and `host`.
void ProductAddScreen::buildForm(QVBoxLayout *host) {
  const bool bn = bengali();
  form_ = std::make_unique<ProductAddForm>(*this, ProductAddPartContext{container_, this, fields_, draft_, [this] { rebuild(); }}, bn);

  auto *content = new QWidget(this);
  content->setObjectName(QStringLiteral("product-add-form"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  form_->buildModes(column, content);
  // The gadget shop's search over its three catalogues, and the cards of what was picked from them.
  federated_->buildView(column, content, bn);
  gadget_->buildViews(column, content);
  catalog_->buildViews(column, content, bn);
  probe_->buildView(column, content, bn);
  form_->buildSections(column, content, host);
}

void ProductAddScreen::rebuild() {
  if (!form_) return;
  markShownState(this, draft_.mode);
  const bool bn = bengali();
  form_->refreshModes(bn);
  // The search shows only in catalog mode while neither a laptop nor a gadget is picked.
  federated_->refresh(bn, draft_.mode == AddMode::catalog && !gadget_->pickedLaptopId() && !gadget_->pickedGadgetId());
  gadget_->refresh(bn);
  catalog_->refresh(bn);
  probe_->refresh();
  form_->refreshSections(bn);
}

void ProductAddScreen::retell() {
  if (!form_) return;
  const bool bn = bengali();
  // A locale notice that leaves the language as it was ends here, so nothing is laid out again.
  if (bn == form_->toldInBengali()) return;
  // Texts of another length lay the form out anew: it stays where it was scrolled to.
  QScrollArea *area = form_->scrollArea();
  const int place = scrollPlaceOf(area);
  form_->retell(bn);
  federated_->retell(bn);
  form_->remakeSwitches(bn);
  draft_.retellSubmitError(bn);
  // Comes after all the retelling and before the scroll place is restored, because a rebuild can
  // change the form's height too.
  rebuild();
  restoreScrollPlace(area, place);
}

void ProductAddScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget is shown again. Without this flag a later one would
  // put the initial name back over what was typed since.
  if (shownOnce_) return;
  shownOnce_ = true;
  const QString initial = params_.initialName ? trimText(*params_.initialName) : QString();
  if (initial.isEmpty()) return;
  // After the first frame. Only the three catalogue modes search for the name: elsewhere nobody would see
  // the hits, and they would spend the catalogue's daily allowance.
  QTimer::singleShot(0, this, [this, initial] {
    // The screen is the timer's context object, so the call is dropped if the screen is destroyed
    // first. Setting the text fires textChanged, which schedules the duplicate probe just as
    // typing does.
    fields_.name->setText(initial);
    const AddMode mode = draft_.mode;
    if (mode != AddMode::dgda && mode != AddMode::surgical && mode != AddMode::grocery) return;
    fields_.search->setText(initial);
    catalog_->onSearchChanged(initial);
  });
}

bool ProductAddScreen::bengali() const { return isBengaliContext(this); }

void ProductAddScreen::selectMode(AddMode mode) {
  if (mode == draft_.mode) return;
  // Choosing the catalog while one of its federated modes is on changes nothing, so the pick and
  // the search in progress survive.
  if (mode == AddMode::catalog && isFederatedMode(draft_.mode)) return;
  draft_.mode = mode;
  // Every pick is dropped, whichever mode it came from, so that a product saved in the new mode
  // cannot link to an entry picked in the old one. The rebuild waits until all are gone, so no
  // view shows a half-cleared state.
  catalog_->forgetCatalogPick();
  catalog_->forgetSurgicalPick();
  gadget_->forgetLaptopPick();
  gadget_->forgetGadgetPick();
  federated_->reset();
  federated_->resetKind();
  catalog_->resetSearch();
  rebuild();
}

// Keeps the sale unit fitting the way of selling, and replaces it only when it does not fit. With
// "g" chosen, "weight" keeps "g", "volume" turns it into "L", and going back to "weight" gives
// "kg", not the earlier "g". "each" leaves the unit alone, as the create input then omits it.
void ProductAddScreen::setSoldBy(const QString &value) {
  draft_.soldBy = value;
  QString &unit = draft_.saleUnit;
  if (value == QLatin1String("weight") && unit != QLatin1String("kg") && unit != QLatin1String("g")) {
    unit = QStringLiteral("kg");
  } else if (value == QLatin1String("volume") && unit != QLatin1String("L") && unit != QLatin1String("ml")) {
    unit = QStringLiteral("L");
  }
  rebuild();
}

bool ProductAddScreen::showSoldBy() const { return productAddSoldByShown(container_.read(isSupershopProvider), draft_.mode); }

bool ProductAddScreen::hierarchyApplies() const {
  return productAddHierarchyApplies(container_.read(isNonViraroziProvider), draft_.mode);
}

bool ProductAddScreen::packApplies() const { return container_.read(packSizingProvider); }

bool ProductAddScreen::serializedApplies() const {
  return productAddSerializedApplies(container_.read(isGadgetProvider), draft_.mode, gadget_->pickedGadgetId().has_value());
}

bool ProductAddScreen::autoSerializedSignal() const {
  const QString category = trimText(draft_.deviceCategory);
  // A category, once filled in, decides alone; the name is consulted only while the category is
  // blank.
  return isSerializableDeviceName(category.isEmpty() ? fields_.name->text() : category);
}

bool ProductAddScreen::pharmacyForm() const {
  return productAddPharmacyForm(container_.read(isNonViraroziProvider), draft_.mode);
}

std::optional<QString> ProductAddScreen::validationError() const {
  // A variant group is not saved from the single product's price, pack and barcode, so their
  // errors must not block it.
  if (variantGroupMode()) return std::nullopt;
  return productAddValidationError(fields_.barcode->text(), bengali(), AppLocalizations::of(this), fields_.name->text(),
                                   draft_.packEntry, fields_.price->text(), fields_.pricePerUnit->text(),
                                   fields_.reorder->text(), showSoldBy(), draft_.soldBy);
}

bool ProductAddScreen::saveEnabled() const { return (variantGroupMode() || !validationError()) && !draft_.saving; }

QCoro::Task<void> ProductAddScreen::openDefineVariants() {
  const QString name = trimText(fields_.name->text());
  // A blank name stops here because productAddOwnerVariantBase() requires a real one. The message
  // is given as a function of the language, so retell() can say it again after a switch.
  if (name.isEmpty()) {
    draft_.showSubmitError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Enter a product name first."), QStringLiteral("প্রথমে পণ্যের নাম দিন।"));
    }, bengali());
    rebuild();
    co_return;
  }
  if (draft_.submitError) {
    draft_.submitError.reset();
    rebuild();
  }
  // The texts are copied before the sheet opens, so the options are built from the form as it
  // stood at this moment.
  OwnerGadgetVariantBase base = productAddOwnerVariantBase(name, ProductAddTexts::read(fields_), draft_);
  std::function<void()> finish;
  // Several products may come out of this, so the callback gets an empty id instead of one
  // product's. It captures a copy of onAdopted and not the screen, so it stays valid if the screen
  // is gone by then.
  if (params_.embedded && params_.onAdopted) finish = [onAdopted = params_.onAdopted] { onAdopted(QString()); };
  const QPointer<ProductAddScreen> self(this);
  // The screen can be destroyed while the sheet is open; this lets the running task ask before it
  // touches the screen. For the same reason nothing after the co_await may use a member without
  // checking `self`.
  std::function<bool()> stillShown = [self] { return !self.isNull(); };
  std::shared_ptr<ProductActionsController> controller = container_.read(productActionsControllerProvider);
  co_await runOwnerDefineVariants(this, router_, std::move(base), std::move(controller), bengali(), std::move(stillShown),
                                  std::move(finish));
}

void ProductAddScreen::closePage(const QString &productId) {
  // The listener is told before the pop, while the page is still on the router. Without a router,
  // or with nothing to pop, telling the listener is all that happens.
  if (onClosed_) onClosed_(productId);
  if (router_ && router_->canPop()) router_->pop();
}

ProductAddAdopt ProductAddScreen::adopt() {
  // The close action holds the screen weakly, so an id that arrives after the screen is gone
  // closes nothing. The caller's callback has no such check and is called even then.
  return ProductAddAdopt(params_.onAdopted, [self = QPointer<ProductAddScreen>(this)](const QString &id) {
    if (self) self->closePage(id);
  });
}

QWidget *makeProductAddScreen(ProviderContainer &container, Router *router, ProductAddParams params, QWidget *parent) {
  // The parent owns the screen in Qt's usual way; without a parent the caller has to delete it.
  return new ProductAddScreen(container, router, std::move(params), parent);
}

}  // namespace tavro
