#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_form.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

ProductAddScreen::ProductAddScreen(ProviderContainer &container, Router *router, Params params, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), params_(std::move(params)) {
  setObjectName(params_.embedded ? QStringLiteral("invoice-scan-adopt-form") : QStringLiteral("product-add-screen"));
  const auto field = [this](const char *key) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(key));
    return edit;
  };
  name_ = field("product-add-name");
  nameBn_ = field("product-add-name-bn");
  generic_ = field("product-add-generic");
  manufacturer_ = field("product-add-manufacturer");
  brand_ = field("product-add-brand");
  brand_->setMaxLength(256);
  strength_ = field("product-add-strength");
  form_ = field("product-add-form");
  sku_ = field("product-add-sku");
  barcode_ = field("product-add-barcode");
  reorder_ = field("product-add-reorder-level");
  reorder_->setText(QStringLiteral("10"));
  packText_ = field("product-add-pack");
  price_ = field("product-add-price");
  pricePerUnit_ = field("product-add-sold-by-price");
  warranty_ = field("product-add-warranty-days");
  search_ = field("product-add-catalog-search");
  // Only gadget shops see the federated search; elsewhere the drug search owns the key.
  federatedQuery_ = field(container_.read(isGadgetProvider) ? "product-add-catalog-search" : "product-add-federated-search");

  mode_ = initialAddMode(container_.read(isGadgetProvider), container_.read(isSupershopProvider),
                         container_.read(isNonViraroziProvider));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  BusinessPageHeader *header = nullptr;
  if (!params_.embedded) {
    header = new BusinessPageHeader(QString(), QString(), {}, nullptr, this);
    header->setObjectName(QStringLiteral("product-add-header"));
    outer->addWidget(header);
  }
  buildForm(outer);
  if (header) {
    view_->words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Add product", "পণ্য যোগ করুন");
  }
  watchLocale(this, [this] { retell(); });

  // A pick's write counts as a change of the name, so the probe listens to every change.
  connect(name_, &QLineEdit::textChanged, this, [this] { scheduleDupProbe(); });
  for (QLineEdit *edit : {name_, nameBn_, generic_, manufacturer_, brand_, strength_, form_, sku_, barcode_, reorder_,
                          packText_, price_, pricePerUnit_, warranty_, search_, federatedQuery_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { rebuild(); });
  }
  rebuild();
}

ProductAddScreen::~ProductAddScreen() {
  pendingSearch_.reset();
  pendingProbe_.reset();
  pendingFederated_.reset();
}

void ProductAddScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  const QString initial = params_.initialName ? trimText(*params_.initialName) : QString();
  if (initial.isEmpty()) return;
  // After the first frame. Only the three catalogue modes search for the name: elsewhere nobody would see
  // the hits, and they would spend the catalogue's daily allowance.
  QTimer::singleShot(0, this, [this, initial] {
    name_->setText(initial);
    if (mode_ != AddMode::dgda && mode_ != AddMode::surgical && mode_ != AddMode::grocery) return;
    search_->setText(initial);
    onSearchChanged(initial);
  });
}

bool ProductAddScreen::bengali() const { return isBengaliContext(this); }

void ProductAddScreen::selectMode(AddMode mode) {
  if (mode == mode_) return;
  if (mode == AddMode::catalog && isFederatedMode(mode_)) return;
  mode_ = mode;
  forgetCatalogPick();
  forgetSurgicalPick();
  forgetLaptopPick();
  forgetGadgetPick();
  resetFederated();
  federatedKind_ = QStringLiteral("all");
  // Emptied, not edited: no search runs for it.
  search_->clear();
  pendingSearch_.reset();
  drugResults_.clear();
  surgicalResults_.clear();
  searchError_.reset();
  searching_ = false;
  rebuild();
}

void ProductAddScreen::setSoldBy(const QString &value) {
  soldBy_ = value;
  if (value == QLatin1String("weight") && saleUnit_ != QLatin1String("kg") && saleUnit_ != QLatin1String("g")) {
    saleUnit_ = QStringLiteral("kg");
  } else if (value == QLatin1String("volume") && saleUnit_ != QLatin1String("L") && saleUnit_ != QLatin1String("ml")) {
    saleUnit_ = QStringLiteral("L");
  }
  rebuild();
}

bool ProductAddScreen::showSoldBy() const { return container_.read(isSupershopProvider) || mode_ == AddMode::grocery; }

bool ProductAddScreen::hierarchyApplies() const {
  return !container_.read(isNonViraroziProvider) && mode_ != AddMode::grocery;
}

bool ProductAddScreen::packApplies() const { return container_.read(packSizingProvider); }

bool ProductAddScreen::serializedApplies() const {
  if (!container_.read(isGadgetProvider)) return false;
  return mode_ == AddMode::custom || ((mode_ == AddMode::mobile || mode_ == AddMode::gadget) && pickedGadgetId_);
}

bool ProductAddScreen::autoSerializedSignal() const {
  const QString category = trimText(deviceCategory_);
  return isSerializableDeviceName(category.isEmpty() ? name_->text() : category);
}

bool ProductAddScreen::pharmacyForm() const {
  return !container_.read(isNonViraroziProvider) && mode_ != AddMode::grocery && mode_ != AddMode::surgical;
}

void ProductAddScreen::onPackChanged(const QString &text) {
  packEntry_ = PackEntry::read(text, packEntry_);
  reseedPriceFromCatalog();
  rebuild();
}

void ProductAddScreen::applyAutoSerialized() {
  if (!container_.read(isGadgetProvider) || mode_ != AddMode::custom || serializedTouched_ || autoSerializedQueued_) return;
  if (autoSerializedSignal() == serialized_) return;
  autoSerializedQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    autoSerializedQueued_ = false;
    if (serializedTouched_ || mode_ != AddMode::custom) return;
    const bool signal = autoSerializedSignal();
    if (signal == serialized_) return;
    serialized_ = signal;
    rebuild();
  });
}

std::optional<QString> ProductAddScreen::validationError() const {
  if (variantGroupMode()) return std::nullopt;
  return productAddValidationError(barcode_->text(), bengali(), AppLocalizations::of(this), name_->text(), packEntry_,
                                   price_->text(), pricePerUnit_->text(), reorder_->text(), showSoldBy(), soldBy_);
}

bool ProductAddScreen::saveEnabled() const { return (variantGroupMode() || !validationError()) && !saving_; }

void ProductAddScreen::closePage(const QString &productId) {
  if (onClosed_) onClosed_(productId);
  if (router_ && router_->canPop()) router_->pop();
}

ProductAddAdopt ProductAddScreen::adopt() {
  return ProductAddAdopt(params_.onAdopted, [self = QPointer<ProductAddScreen>(this)](const QString &id) {
    if (self) self->closePage(id);
  });
}

QWidget *makeProductAddScreen(ProviderContainer &container, Router *router, ProductAddParams params, QWidget *parent) {
  return new ProductAddScreen(container, router, std::move(params), parent);
}

}  // namespace tavro
