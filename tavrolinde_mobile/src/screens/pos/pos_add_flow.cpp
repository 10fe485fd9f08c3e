/*
 * Takes a chosen product to a cart line, asking the cashier whatever is still open on the way. A
 * tile tap enters at addTileProductToCart, which hands serialized and variant-group products to
 * addResolvedProductToCart; plain products from either road end in addProductFromBatch, while a
 * serialized device goes to the cart as a unit. The functions are coroutines that suspend while a
 * picker or dialog is open, so they hold a QPointer to the context widget and test it after the
 * wait, before they touch the cart.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_add_flow.h"

#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"
#include "tavrolinde_mobile/src/screens/pos/unit_refusal.h"
#include "tavrolinde_mobile/src/screens/pos/weight_entry_dialog.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace tavro {

std::optional<QString> productSaleGuard(const Product &product, bool bn) {
  // Draft is tested first, so a draft whose pack price is also suspect shows the draft notice.
  if (product.status == QLatin1String("draft")) return pos_texts::draftProduct(bn);
  if (packPriceSuspect(product)) return pos_texts::packPriceSuspect(bn);
  return std::nullopt;
}

std::optional<Batch> firstLawfulBatch(const QList<Batch> &batches, const Clock &clock) {
  // The clock is read once, so the whole list is judged against the same instant. The caller's
  // order decides the winner: for [recalled, expired, valid, valid] the third batch is returned.
  const QDateTime now = clock.nowUtc();
  for (const Batch &batch : batches) {
    if (!batch.isRecalled && !batch.isSample && !isExpiredAt(batch, now)) return batch;
  }
  return std::nullopt;
}

// Product and batch are taken by value because the coroutine frame must own them across the waits.
// The container is only a reference and has to outlive the whole flow.
QCoro::Task<void> addProductFromBatch(ProviderContainer &container, QWidget *context, Product product, Batch batch) {
  QPointer<QWidget> view(context);
  const bool bn = isBengaliContext(context);
  if (product.isWeightSold()) {
    const std::optional<qint64> qty = co_await showWeightEntryDialog(context, product);
    if (!view) co_return;
    // A dismissed dialog gives no value, which counts as 0 here, so cancelling and entering zero
    // both add nothing.
    if (qty.value_or(0) > 0) container.notifier(posCartProvider).addWeightLine(product, batch, *qty);
    co_return;
  }
  // Stays empty for a product with fewer than two sellable units, and addLine is then called
  // without a chosen unit.
  std::optional<QString> soldUom;
  if (sellableUomLevels(product).size() >= 2) {
    soldUom = co_await showUomPickerSheet(context, product);
    if (!view || !soldUom) co_return;
  }
  // Read after the picker has closed, so the lots are those of the moment of adding and not of the
  // tap.
  const QList<qint64> lots =
      eligibleLotsBase(container.read(productRepositoryProvider)->batchesFor(product.id), *container.read(clockProvider));
  if (!container.notifier(posCartProvider).addLine(product, batch, lots, soldUom)) {
    showAppSnackBarOn(view, pos_texts::packShortfall(bn));
  }
}

QCoro::Task<void> addResolvedProductToCart(ProviderContainer &container, QWidget *context, Product product,
                                           bool variantChosen) {
  QPointer<QWidget> view(context);
  const bool bn = isBengaliContext(context);
  // Needed again in the recursive call below: the chosen sibling is a product of its own, with its
  // own status and pack price.
  if (const auto refusal = productSaleGuard(product, bn)) {
    showAppSnackBarOn(view, *refusal);
    co_return;
  }
  auto lookups = container.read(counterLookupsProvider);
  if (!variantChosen && product.hasVariantGroup() && !product.isSerialized()) {
    const QList<Product> siblings = lookups->siblingsInVariantGroup(*product.variantGroupId);
    // A group with a single member leaves nothing to choose, so the product itself goes on to the
    // batch step.
    if (siblings.size() >= 2) {
      QStringList ids;
      for (const Product &sibling : siblings) ids.append(sibling.id);
      const QSet<QString> inStock = container.read(productRepositoryProvider)->inStockSet(ids);
      const std::optional<Product> chosen = co_await showVariantPickerSheet(context, container, inStock, siblings);
      if (!view || !chosen) co_return;
      // The chosen variant belongs to the same group, so without `true` the picker would open
      // again.
      co_await addResolvedProductToCart(container, view, *chosen, true);
      co_return;
    }
  }
  if (product.isSerialized()) {
    const auto units = container.read(productUnitRepositoryProvider);
    // A missing unit repository counts as no devices and ends in the notice below.
    QList<ProductUnit> devices = units ? units->inStockUnitsFor(product.id) : QList<ProductUnit>{};
    // A device travelling on a transfer or kept at another branch is not this till's to offer.
    devices.removeIf([&container](const ProductUnit &device) {
      return container.notifier(posCartProvider).saleRefusalFor(device) != UnitLineRefusal::none;
    });
    if (devices.isEmpty()) {
      showAppSnackBarOn(view, pos_texts::noDevicesInStock(product.name, bn));
      co_return;
    }
    const std::optional<ProductUnit> unit = co_await showUnitPickerSheet(context, container, product, devices);
    if (!view || !unit) co_return;
    // The cart gives its own verdict on the picked unit, and a refusal is reported under the
    // serial number, or the IMEI when there is none.
    const UnitLineRefusal refusal = container.notifier(posCartProvider).addUnitLine(product, *unit);
    if (view) showUnitRefusal(view, refusal, unit->serialNo ? unit->serialNo : unit->imei);
    co_return;
  }
  // A product without stock tracking gets a batch made for it, so the refusal below concerns
  // tracked products only.
  const std::optional<Batch> batch = product.stockTracked
                                         ? lookups->pickDefaultBatch(product.id)
                                         : std::optional<Batch>(serviceBatchFor(product, *container.read(clockProvider)));
  if (!batch) {
    showAppSnackBarOn(view, pos_texts::noSellableBatch(product.name, bn));
    co_return;
  }
  co_await addProductFromBatch(container, context, product, *batch);
}

QCoro::Task<void> addTileProductToCart(ProviderContainer &container, QWidget *context, Product product) {
  QPointer<QWidget> view(context);
  const bool bn = isBengaliContext(context);
  if (const auto refusal = productSaleGuard(product, bn)) {
    showAppSnackBarOn(view, *refusal);
    co_return;
  }
  if (product.isSerialized() || product.hasVariantGroup()) {
    co_await addResolvedProductToCart(container, context, product);
    co_return;
  }
  std::optional<Batch> batch = product.stockTracked
                                   ? container.read(counterLookupsProvider)->pickDefaultBatch(product.id)
                                   : std::optional<Batch>(serviceBatchFor(product, *container.read(clockProvider)));
  // Where addResolvedProductToCart stops, the tile looks once more through the batches on record,
  // so a lawful lot with zero stock can still be offered to the cart.
  if (!batch) {
    const QList<Batch> all = container.read(productRepositoryProvider)->batchesFor(product.id);
    batch = firstLawfulBatch(all, *container.read(clockProvider));
    if (!batch) {
      QString text;
      if (!all.isEmpty()) {
        // Only recalled, expired or sample lots remain: nothing on record may be sold.
        text = pos_texts::noSellableBatch(product.name, bn);
      } else if (container.read(isNonViraroziProvider)) {
        text = product.name + trEnBn(bn, QStringLiteral(" is out of stock"), QStringLiteral(" স্টকে নেই"));
      } else {
        text = product.name + trEnBn(bn, QStringLiteral(" has no batches"), QStringLiteral(" এর কোনো ব্যাচ নেই"));
      }
      showAppSnackBarOn(view, text);
      co_return;
    }
  }
  co_await addProductFromBatch(container, context, product, *batch);
}

}  // namespace tavro
