/*
 * Reads a variant group from the device's own database, under the slug of the active workspace.
 * Both functions pass the same gate first, an open database and an active workspace, and answer
 * empty otherwise. The sibling list joins two reads by product id: the catalogue says which
 * members appear and in what order, and the stock map only supplies a number for each.
 */
#include "tavrolinde_mobile/src/state/variant_group_stock.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <exception>
#include <memory>
#include <optional>

namespace tavro {

QHash<QString, qint64> variantGroupStockOnDevice(ProviderContainer &container, const QString &groupId) {
  const AsyncValue<std::shared_ptr<AppDatabase>> database = container.read(appDatabaseProvider);
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  // The provider's value is itself a shared pointer, so it is tested for null as well before
  // connection() is called on it.
  if (!database.hasValue() || !database.value() || !workspace) return {};
  return variantGroupStockByProduct(database.value()->connection(), groupId, workspace->slug);
}

QList<VariantSiblingSummary> localVariantSiblings(ProviderContainer &container, const QString &groupId) {
  const AsyncValue<std::shared_ptr<AppDatabase>> database = container.read(appDatabaseProvider);
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  if (!database.hasValue() || !database.value() || !workspace) return {};
  QList<Product> products;
  try {
    products = container.read(counterLookupsProvider)->siblingsInVariantGroup(groupId);
  } catch (const std::exception &) {
    return {};
  }
  const QHash<QString, qint64> stock = variantGroupStockByProduct(database.value()->connection(), groupId, workspace->slug);
  QList<VariantSiblingSummary> list;
  for (const Product &product : products) {
    VariantSiblingSummary sibling;
    sibling.id = product.id;
    sibling.variantLabel = trimText(product.variantLabel.value_or(QString()));
    // A member with no entry in the map counts as 0, and an entry whose id is not among the
    // members is dropped.
    sibling.stockOnHand = stock.value(product.id, 0);
    sibling.sellingPriceMinor = product.sellingPriceMinor.minor();
    sibling.listed = product.listed;
    // An address that is empty after trimming leaves imageUrl as it was constructed, so a blank
    // text is not passed on as a picture.
    const QString image = trimText(product.imageUrl.value_or(QString()));
    if (!image.isEmpty()) sibling.imageUrl = image;
    sibling.inventoryMode = product.isSerialized() ? QStringLiteral("serialized") : QStringLiteral("pooled");
    sibling.status = QStringLiteral("active");
    list.append(sibling);
  }
  return list;
}

}  // namespace tavro
