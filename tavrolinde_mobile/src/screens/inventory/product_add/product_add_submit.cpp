// The add-product screen's save: the create online or on the device, and what follows each answer.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_rules.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_created_sheet.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QLineEdit>
#include <QUrl>

#include <exception>

namespace tavro {

namespace {

// Saving is cleared however the save ends.
class SavingGuard {
 public:
  // Holds a QPointer beside the callback: the destructor calls the callback only while the screen
  // still exists, because the callback works on the screen's raw `this`.
  SavingGuard(QPointer<ProductAddScreen> screen, std::function<void()> end) : screen_(screen), end_(std::move(end)) {}
  ~SavingGuard() {
    if (screen_) end_();
  }

 private:
  QPointer<ProductAddScreen> screen_;
  std::function<void()> end_;
};

}  // namespace

// Gathers what the typed texts and the draft don't tell by themselves (which parts apply, what was
// picked) into plain facts, from which buildProductAddCreateInput forms the input.
CreateProductInput ProductAddScreen::buildCreateInput() const {
  ProductAddCreateFacts facts;
  facts.packApplies = packApplies();
  facts.serializedApplies = serializedApplies();
  facts.gadget = container_.read(isGadgetProvider);
  facts.hierarchyApplies = hierarchyApplies();
  facts.soldByShown = showSoldBy();
  facts.pickedCatalogId = catalog_->pickedCatalogId();
  facts.drugPicked = catalog_->drugPicked();
  facts.surgicalProductType = catalog_->surgicalProductType();
  facts.pickedLaptopId = gadget_->pickedLaptopId();
  facts.singleVariantAttrs = gadget_->singleVariantAttrs();
  facts.pickedGadgetId = gadget_->pickedGadgetId();
  return buildProductAddCreateInput(ProductAddTexts::read(fields_), draft_, facts);
}

// The screen may be destroyed during any wait, so its members are touched after one only once
// `self` has been checked.
QCoro::Task<void> ProductAddScreen::submit(bool allowDuplicate) {
  if (draft_.saving) co_return;
  // A group of variants has its own path, which tests and sets draft_.saving itself, so the flag
  // must still be clear here. The selections are dereferenced unchecked: variantGroupMode() may
  // hold only when the current mode has them.
  if (variantGroupMode()) {
    if (draft_.mode == AddMode::laptop) {
      co_await gadget_->submitLaptopVariantGroup(*gadget_->laptopSelections());
    } else {
      co_await gadget_->submitGadgetVariantGroup(*gadget_->gadgetSelections());
    }
    co_return;
  }
  if (validationError()) co_return;
  const QPointer<ProductAddScreen> self(this);
  draft_.saving = true;
  draft_.submitError.reset();
  rebuild();
  // Declared outside the try so that it also ends the saving state after a catch block has shown
  // its message.
  SavingGuard guard(self, [this] {
    draft_.saving = false;
    rebuild();
  });
  ProviderContainer &container = container_;
  try {
    const CreateProductInput input = buildCreateInput();
    const std::shared_ptr<ProductActionsController> actions = container.read(productActionsControllerProvider);
    const ProductsResult<ProductCreateOutcome> result = co_await actions->createWithOfflineFallback(input, allowDuplicate);
    if (!self) co_return;
    // Cleared before the follow-up steps rather than left to the guard: handleDuplicate may call
    // submit(true), which would return at its first line if saving were still set.
    draft_.saving = false;
    rebuild();
    if (result.isOk()) {
      const ProductCreateOutcome &outcome = result.value();
      if (outcome.savedOffline) {
        handleProductSavedOffline(this, container, adopt(), outcome.product.id, outcome.product.name);
      } else if (params_.adopt) {
        container.invalidate(inventoryProvider);
        adopt().resolve(outcome.product.id);
      } else {
        // The page can go away while the sheet is open, so the host holds guarded pointers and the
        // close callback tests `self` again.
        ProductCreatedHost host{QPointer<QWidget>(this), &container, router_, [self](const QString &id) {
                                  if (self) self->closePage(id);
                                }};
        co_await handleProductCreated(std::move(host), input, outcome.product);
      }
      co_return;
    }
    const ProductsError &error = result.error();
    if (error.kind() == ProductsErrorKind::duplicate) {
      // In adopt mode a duplicate that names an existing product counts as the answer and its id
      // is handed over; without an id there is nothing to adopt and the error is shown.
      if (params_.adopt) {
        if (!error.existingProductId().isEmpty()) {
          adopt().resolve(error.existingProductId());
        } else {
          draft_.showSubmitError([error](bool bengali) { return describeProductCreateError(error, bengali); }, bengali());
          rebuild();
        }
        co_return;
      }
      co_await handleDuplicate(error);
      co_return;
    }
    // The message is passed as a function of the language, with the error copied in, since
    // `result` ends with this coroutine.
    draft_.showSubmitError([error](bool bengali) { return describeProductCreateError(error, bengali); }, bengali());
    rebuild();
  } catch (const std::exception &thrown) {
    if (!self) co_return;
    draft_.showSubmitError([what = QString::fromUtf8(thrown.what())](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not save the product: "), QStringLiteral("পণ্য সংরক্ষণ করা যায়নি: ")) + what;
    }, bengali());
    rebuild();
  } catch (...) {
    if (!self) co_return;
    draft_.showSubmitError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not save the product: unknown error"),
                    QStringLiteral("পণ্য সংরক্ষণ করা যায়নি: অজানা ত্রুটি"));
    }, bengali());
    rebuild();
  }
}

QCoro::Task<void> ProductAddScreen::handleDuplicate(ProductsError error) {
  const QPointer<ProductAddScreen> self(this);
  const std::optional<DuplicateProductChoice> choice = co_await showDuplicateProductDialog(this, error);
  // Closing the dialog without a choice leaves the form as it is.
  if (!self || !choice) co_return;
  if (*choice == DuplicateProductChoice::createAnyway) {
    // Goes through the whole save again: the form is validated and read afresh, this time with
    // duplicates allowed.
    co_await submit(true);
    co_return;
  }
  if (router_) {
    // The id is percent-encoded to stay one path segment: "a/b" becomes "a%2Fb".
    router_->push(QStringLiteral("/home/inventory/products/") +
                  QString::fromUtf8(QUrl::toPercentEncoding(error.existingProductId())));
  }
}

}  // namespace tavro
