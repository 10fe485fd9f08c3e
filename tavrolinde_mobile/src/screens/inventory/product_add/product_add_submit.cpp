// The add-product screen's save: the create input from the form, the create online or on the device, and
// what follows each answer.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_created_sheet.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>
#include <QUrl>

#include <exception>

namespace tavro {

namespace {

std::optional<QString> trimmedOrNone(const QLineEdit *edit) {
  const QString text = trimText(edit->text());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString ncdWire(NcdClass value) {
  switch (value) {
    case NcdClass::a: return QStringLiteral("A");
    case NcdClass::b: return QStringLiteral("B");
    case NcdClass::c: return QStringLiteral("C");
  }
  return {};
}

// Saving is cleared however the save ends.
class SavingGuard {
 public:
  SavingGuard(QPointer<ProductAddScreen> screen, std::function<void()> end) : screen_(screen), end_(std::move(end)) {}
  ~SavingGuard() {
    if (screen_) end_();
  }

 private:
  QPointer<ProductAddScreen> screen_;
  std::function<void()> end_;
};

}  // namespace

CreateProductInput ProductAddScreen::buildCreateInput() const {
  CreateProductInput input;
  input.name = trimText(name_->text());
  const qint64 piecePrice = parseTakaToPaisa(price_->text()).value_or(0);
  input.sellingPriceMinor = packEntry_.storedPackPrice(piecePrice);
  input.nameBn = trimmedOrNone(nameBn_);
  input.genericName = trimmedOrNone(generic_);
  input.manufacturer = trimmedOrNone(manufacturer_);
  input.brand = trimmedOrNone(brand_);
  input.strength = trimmedOrNone(strength_);
  input.dosageForm = trimmedOrNone(form_);
  input.sku = trimmedOrNone(sku_);
  input.barcode = normalizeBarcode(barcode_->text());
  if (packApplies()) input.packSize = packEntry_.spec().packSize;
  input.reorderLevel = daysInputToNumber(trimText(reorder_->text()));
  if (ncdClass_) input.ncdClass = ncdWire(*ncdClass_);
  if (antibiotic_) input.isAntibiotic = true;
  if (rxRequired_) input.rxRequired = true;
  input.minLicenseGrade = minLicenseGrade_;
  if (!listed_) input.listed = false;

  const bool picked = pickedCatalogId_.has_value();
  switch (mode_) {
    case AddMode::dgda:
    case AddMode::surgical:
    case AddMode::grocery: input.catalogProductId = pickedCatalogId_; break;
    case AddMode::laptop: input.catalogProductId = pickedLaptopId_; break;
    case AddMode::mobile:
    case AddMode::gadget: input.catalogProductId = pickedGadgetId_; break;
    default: break;
  }
  input.isLocal = mode_ == AddMode::custom || ((mode_ == AddMode::grocery || mode_ == AddMode::surgical) && !picked) ||
                  ((mode_ == AddMode::mobile || mode_ == AddMode::gadget) && !pickedGadgetId_);
  if (mode_ == AddMode::laptop && pickedLaptopId_) {
    input.catalogSource = QStringLiteral("laptop");
    input.variantAttrsJson = singleVariantAttrs_;
  }
  if ((mode_ == AddMode::mobile || mode_ == AddMode::gadget) && pickedGadgetId_) {
    input.catalogSource = mode_ == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget");
  }
  if (mode_ == AddMode::grocery && picked) input.catalogSource = QStringLiteral("supershop");
  if (mode_ == AddMode::surgical && picked) {
    input.catalogSource = QStringLiteral("surgical");
    input.productType = surgicalProductType_;
  }
  if (serializedApplies()) input.inventoryMode = serialized_ ? QStringLiteral("serialized") : QStringLiteral("pooled");
  if (container_.read(isGadgetProvider)) {
    const QString category = trimText(deviceCategory_);
    if (mode_ == AddMode::custom && !category.isEmpty()) input.deviceCategory = category;
    input.warrantyDays = daysInputToNumber(trimText(warranty_->text()));
  }
  input.uomHierarchyJson = packEntry_.hierarchyJson(hierarchyApplies());
  if (showSoldBy() && soldBy_ != QLatin1String("each")) {
    input.soldBy = soldBy_;
    input.pricePerUomMinor = parseTakaToPaisa(pricePerUnit_->text());
    input.weightUom = saleUnit_;
  }
  const std::optional<std::pair<PackReferenceKind, qint64>> ref = reference();
  input.mrpMinor = createMrpReferenceMinor(input.catalogProductId.has_value(),
                                           ref ? std::optional<qint64>(ref->second) : std::nullopt,
                                           mode_ == AddMode::dgda && pickedDrug_.has_value(), packEntry_.factor(),
                                           input.sellingPriceMinor);
  return input;
}

QCoro::Task<void> ProductAddScreen::submit(bool allowDuplicate) {
  if (saving_) co_return;
  if (variantGroupMode()) {
    if (mode_ == AddMode::laptop) {
      co_await submitLaptopVariantGroup(*laptopSelections_);
    } else {
      co_await submitGadgetVariantGroup(*gadgetSelections_);
    }
    co_return;
  }
  if (validationError()) co_return;
  const QPointer<ProductAddScreen> self(this);
  saving_ = true;
  submitError_.reset();
  rebuild();
  SavingGuard guard(self, [this] {
    saving_ = false;
    rebuild();
  });
  ProviderContainer &container = container_;
  try {
    const CreateProductInput input = buildCreateInput();
    const std::shared_ptr<ProductActionsController> actions = container.read(productActionsControllerProvider);
    const ProductsResult<ProductCreateOutcome> result = co_await actions->createWithOfflineFallback(input, allowDuplicate);
    if (!self) co_return;
    saving_ = false;
    rebuild();
    if (result.isOk()) {
      const ProductCreateOutcome &outcome = result.value();
      if (outcome.savedOffline) {
        handleProductSavedOffline(this, container, adopt(), outcome.product.id, outcome.product.name);
      } else if (params_.adopt) {
        container.invalidate(inventoryProvider);
        adopt().resolve(outcome.product.id);
      } else {
        ProductCreatedHost host{QPointer<QWidget>(this), &container, router_, [self](const QString &id) {
                                  if (self) self->closePage(id);
                                }};
        co_await handleProductCreated(std::move(host), input, outcome.product);
      }
      co_return;
    }
    const ProductsError &error = result.error();
    if (error.kind() == ProductsErrorKind::duplicate) {
      if (params_.adopt) {
        if (!error.existingProductId().isEmpty()) {
          adopt().resolve(error.existingProductId());
        } else {
          showSubmitError([error](bool bengali) { return describeProductCreateError(error, bengali); });
          rebuild();
        }
        co_return;
      }
      co_await handleDuplicate(error);
      co_return;
    }
    showSubmitError([error](bool bengali) { return describeProductCreateError(error, bengali); });
    rebuild();
  } catch (const std::exception &thrown) {
    if (!self) co_return;
    showSubmitError([what = QString::fromUtf8(thrown.what())](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not save the product: "), QStringLiteral("পণ্য সংরক্ষণ করা যায়নি: ")) + what;
    });
    rebuild();
  } catch (...) {
    if (!self) co_return;
    showSubmitError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not save the product: unknown error"),
                    QStringLiteral("পণ্য সংরক্ষণ করা যায়নি: অজানা ত্রুটি"));
    });
    rebuild();
  }
}

QCoro::Task<void> ProductAddScreen::handleDuplicate(ProductsError error) {
  const QPointer<ProductAddScreen> self(this);
  const std::optional<DuplicateProductChoice> choice = co_await showDuplicateProductDialog(this, error);
  if (!self || !choice) co_return;
  if (*choice == DuplicateProductChoice::createAnyway) {
    co_await submit(true);
    co_return;
  }
  if (router_) {
    router_->push(QStringLiteral("/home/inventory/products/") +
                  QString::fromUtf8(QUrl::toPercentEncoding(error.existingProductId())));
  }
}

}  // namespace tavro
