/*
 * Answers the counter's lookups from two sources that may both be absent: the local unit store and
 * the grocery catalogue client. Each function reads its source from the container on every call
 * and turns a null one into an empty answer. The warranty lookup goes further and also swallows
 * failures, so it returns whatever could be read.
 */
#include "tavrolinde_mobile/src/state/counter_scan.h"

#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

std::optional<ProductUnit> counterUnitByCode(ProviderContainer &container, const QString &code) {
  const std::shared_ptr<ProductUnitRepository> units = container.read(productUnitRepositoryProvider);
  if (!units) return std::nullopt;
  return units->findByImeiOrSerial(code);
}

bool imeiWaitsInQueuedStockIn(ProviderContainer &container, const QString &imei) {
  const std::shared_ptr<ProductUnitRepository> units = container.read(productUnitRepositoryProvider);
  return units && units->imeiWaitsInQueuedStockIn(imei);
}

QHash<QString, qint64> warrantyDaysByUnitId(ProviderContainer &container, const Cart &cart) {
  QHash<QString, qint64> days;
  std::shared_ptr<ProductUnitRepository> units;
  try {
    units = container.read(productUnitRepositoryProvider);
  } catch (...) {
  }
  // A provider that threw and one that gave no store both end here, with an empty map.
  if (!units) return days;
  for (const CartLine &line : cart.lines) {
    if (!line.unitId || line.unitId->isEmpty()) continue;
    // The try is inside the loop, so a unit that cannot be read loses only its own entry and the
    // remaining lines are still looked up.
    try {
      const std::optional<ProductUnit> unit = units->findById(*line.unitId);
      if (unit && unit->warrantyDays && *unit->warrantyDays > 0) days.insert(*line.unitId, *unit->warrantyDays);
    } catch (...) {
    }
  }
  return days;
}

bool canLookUpGroceryBarcode(ProviderContainer &container) { return container.read(groceryCatalogClientProvider) != nullptr; }

QCoro::Task<std::optional<GroceryCatalogProduct>> lookUpGroceryBarcode(ProviderContainer &container, QString barcode) {
  const std::shared_ptr<GroceryCatalogClient> client = container.read(groceryCatalogClientProvider);
  if (!client) co_return std::nullopt;
  // The coroutine owns both the barcode, taken by value, and a share of the client, so neither can
  // vanish while the lookup is suspended.
  co_return co_await client->lookup(std::move(barcode));
}

}  // namespace tavro
