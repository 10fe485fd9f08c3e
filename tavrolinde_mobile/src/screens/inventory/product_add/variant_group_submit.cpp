/*
 * Creates the chosen variants of one picked gadget or laptop as separate products, one request at
 * a time, and lets a failed run be continued. The two submit methods turn the selections into
 * inputs for runVariantGroup, which drops those already made, has createVariantGroup send the rest
 * and adds the result to groupProgress_. That progress carries over between tries: the group id,
 * the created variants' ids, the total and the first product's id. Only a run that ends without an
 * error hands that first id to adopted_.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_group_submit.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_gadget_pick_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_outcome.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QLineEdit>

namespace tavro {

// Sends the inputs in order and stops at the first error, so `created` always counts a leading
// part of the list; advanceVariantGroup depends on that.
QCoro::Task<VariantGroupResult> createVariantGroup(std::shared_ptr<ProductActionsController> controller,
                                                   QList<CreateProductInput> inputs, std::function<bool()> stillShown) {
  VariantGroupResult result;
  for (const CreateProductInput &input : inputs) {
    const ProductsResult<CreatedProduct> answer = co_await controller->create(input, true);
    // Tested before the answer is used: once the page is gone the run ends, and this last answer
    // is not counted.
    if (!stillShown()) break;
    if (answer.isErr()) {
      result.error = answer.error();
      co_return result;
    }
    if (!result.firstId) result.firstId = answer.value().id;
    ++result.created;
  }
  co_return result;
}

QList<CreateProductInput> remainingVariantGroupInputs(const QList<CreateProductInput> &inputs,
                                                      const VariantGroupProgress &progress) {
  QList<CreateProductInput> rest;
  for (const CreateProductInput &input : inputs) {
    // An input without a catalogVariantId can't be matched and is kept.
    if (input.catalogVariantId && progress.createdVariantIds.contains(*input.catalogVariantId)) continue;
    rest.append(input);
  }
  return rest;
}

// `inputs` must be the very list that was sent, since result.created counts from its start. With
// A, B, C, D sent and C failing, created is 2 and A and B are recorded; the next try sends C and
// D, the total becomes 4 and firstId stays A's.
VariantGroupProgress advanceVariantGroup(VariantGroupProgress progress, const QList<CreateProductInput> &inputs,
                                         const VariantGroupResult &result) {
  for (int i = 0; i < result.created && i < inputs.size(); ++i) {
    if (inputs[i].catalogVariantId) progress.createdVariantIds.append(*inputs[i].catalogVariantId);
  }
  progress.created += result.created;
  if (!progress.firstId) progress.firstId = result.firstId;
  return progress;
}

QString variantGroupAddedText(int count, bool bengali) {
  if (bengali) return toBengaliDigits(QString::number(count), true) + QStringLiteral(" টি ভ্যারিয়েন্ট যোগ হয়েছে");
  return QString::number(count) + QStringLiteral(" variants added");
}

QString variantGroupFailureText(int created, const ProductsError &error, bool bengali) {
  const QString reason = describeProductCreateError(error, bengali);
  // With nothing created the bare reason is enough; after 2 it is preceded by "2 added, the rest
  // failed: ".
  if (created < 1) return reason;
  if (bengali) {
    return toBengaliDigits(QString::number(created), true) + QStringLiteral(" টি যোগ হয়েছে, বাকিগুলো ব্যর্থ: ") + reason;
  }
  return QString::number(created) + QStringLiteral(" added, the rest failed: ") + reason;
}

// --- The add-product page's save of a picked product's variants ---------------------------------------------------------------

VariantIdentityFields ProductAddGadgetPick::variantIdentity(const std::optional<QString> &fallbackName) const {
  return VariantIdentityFields::fromTyped(fields_.name->text(), fallbackName.value_or(QString()), fields_.nameBn->text(),
                                          fields_.brand->text(), fields_.manufacturer->text(), fields_.sku->text(), fields_.reorder->text());
}

QCoro::Task<void> ProductAddGadgetPick::submitGadgetVariantGroup(QList<GadgetVariantSelection> selections) {
  if (draft_.saving || !pickedGadgetId_) co_return;
  const VariantIdentityFields identity =
      variantIdentity(pickedGadgetHit_ ? std::optional<QString>(pickedGadgetHit_->name) : std::nullopt);
  GadgetVariantBase base;
  base.catalogProductId = *pickedGadgetId_;
  base.catalogSource = draft_.mode == AddMode::mobile ? QStringLiteral("mobile") : QStringLiteral("gadget");
  base.name = identity.name;
  base.nameBn = identity.nameBn;
  base.brand = identity.brand;
  base.manufacturer = identity.manufacturer;
  base.skuBase = identity.sku;
  base.reorderLevel = identity.reorderLevel;
  // Made once and then kept, so variants created on a later try join the group of the first ones.
  if (groupProgress_.groupId.isEmpty()) groupProgress_.groupId = newGadgetVariantGroupId();
  QList<CreateProductInput> inputs = buildGadgetVariantCreateInputs(base, selections, groupProgress_.groupId);
  co_await runVariantGroup(std::move(inputs));
}

QCoro::Task<void> ProductAddGadgetPick::submitLaptopVariantGroup(QList<LaptopVariantSelection> selections) {
  if (draft_.saving || !pickedLaptopId_) co_return;
  const VariantIdentityFields identity =
      variantIdentity(pickedLaptopHit_ ? std::optional<QString>(pickedLaptopHit_->name) : std::nullopt);
  LaptopVariantBase base;
  base.catalogProductId = *pickedLaptopId_;
  base.name = identity.name;
  base.nameBn = identity.nameBn;
  base.brand = identity.brand;
  base.manufacturer = identity.manufacturer;
  base.skuBase = identity.sku;
  base.reorderLevel = identity.reorderLevel;
  if (groupProgress_.groupId.isEmpty()) groupProgress_.groupId = newLaptopVariantGroupId();
  QList<CreateProductInput> inputs = buildLaptopVariantCreateInputs(base, selections, groupProgress_.groupId);
  co_await runVariantGroup(std::move(inputs));
}

QCoro::Task<void> ProductAddGadgetPick::runVariantGroup(QList<CreateProductInput> inputs) {
  const QPointer<ProductAddGadgetPick> self(this);
  // Read before the wait, so the closing message uses the language in force when saving began.
  const bool bn = context_.bengali();
  draft_.saving = true;
  draft_.submitError.reset();
  context_.changed();
  ProviderContainer &container = context_.container;
  const QList<CreateProductInput> rest = remainingVariantGroupInputs(inputs, groupProgress_);
  std::shared_ptr<ProductActionsController> controller = container.read(productActionsControllerProvider);
  // The callback holds the guarded pointer rather than `this`, so it can still be asked after the
  // object is gone.
  std::function<bool()> stillShown = [self] { return !self.isNull(); };
  const VariantGroupResult result = co_await createVariantGroup(std::move(controller), rest, std::move(stillShown));
  if (!self) co_return;
  // Takes `rest`, not `inputs`: after an earlier partial run the count would otherwise mark the
  // wrong variants as created.
  groupProgress_ = advanceVariantGroup(groupProgress_, rest, result);
  // Reloads even after a failure if this run created some variants, as the list is then already
  // out of date.
  if (result.created > 0) container.invalidate(inventoryProvider);
  draft_.saving = false;
  if (result.error) {
    // Uses the total over the tries so far, not just this run's count.
    draft_.submitError = variantGroupFailureText(groupProgress_.created, *result.error, bn);
    context_.changed();
    co_return;
  }
  context_.changed();
  AppSnackBarMessenger::of(context_.page).show(ViraroziColors::of(context_.page), variantGroupAddedText(groupProgress_.created, bn));
  // Kept last, as nothing of this object is touched after the callback.
  if (groupProgress_.firstId) adopted_(*groupProgress_.firstId);
}

}  // namespace tavro
