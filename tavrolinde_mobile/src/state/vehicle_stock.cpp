/*
 * Reads vehicle units for lists and labels through the local mirror, fills that mirror from the
 * server, and queues changes to a unit. A server page is written to the mirror and then read back
 * from it, so callers get the same kind of row from either source. Titles and labels join a unit's
 * row with its product's name from the catalogue, and each call takes its stores afresh from the
 * container.
 */
#include "tavrolinde_mobile/src/state/vehicle_stock.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QSet>

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<VehicleListPage<VehicleUnitRow>>> readVehicleUnitsPage(ProviderContainer &container,
                                                                                 VehicleUnitListOptions filters,
                                                                                 std::optional<QString> serverCursor,
                                                                                 std::optional<QString> localCursor,
                                                                                 int pageSize) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleUnitsRepository> mirror = container.read(vehicleUnitsRepositoryProvider);
  // The cursor in the filters belongs to the mirror's listing, and a caller's leftover is dropped
  // here. The server gets `serverCursor` instead, and the local one is set only once the mirror is
  // to be listed.
  filters.cursor.reset();
  if (client && mirror) {
    try {
      const Result<VehiclePage<VehicleUnitDto>, VehicleApiError> answer = co_await client->listUnits(
          serverCursor, filters.listed, filters.status.value_or(QString()), filters.vehicleClass.value_or(QString()));
      // An error answer is not returned: it falls through to the mirror below, just as a thrown
      // fault does.
      if (answer.isOk()) {
        // Written through whether or not the list is still shown.
        VehicleListPage<VehicleUnitRow> page;
        // Added on the first page only, or every later page would show them again. They come on
        // top of the server's rows: 2 unsent and 30 received make 32. `pageSize` limits only the
        // mirror's own page.
        if (!serverCursor) page.rows = mirror->unsentCreates(filters);
        // The whole page is written before any row is read back.
        for (const VehicleUnitDto &unit : answer.value().items) mirror->upsert(unit);
        for (const VehicleUnitDto &unit : answer.value().items) {
          // A unit without an id cannot be looked up, and one the mirror does not return is left
          // out, so a page can be shorter than the server's.
          if (unit.id.isEmpty()) continue;
          if (std::optional<VehicleUnitRow> row = mirror->findById(unit.id)) page.rows.append(std::move(*row));
        }
        // The cursor goes with the source set below: a server cursor continues only the server's
        // list, a local one only the mirror's.
        page.cursor = answer.value().nextCursor;
        page.source = VehiclePageSource::server;
        co_return page;
      }
    } catch (const std::exception &) {
      // A failing mirror or API client: the mirror is read below, as for any failed call.
    }
  }
  // Without the mirror there is no page even when a client exists, since server rows are also read
  // through it.
  if (!mirror) co_return std::nullopt;
  try {
    filters.cursor = std::move(localCursor);
    const VehicleUnitPage local = mirror->listUnits(pageSize, filters);
    co_return VehicleListPage<VehicleUnitRow>{local.rows, local.nextCursor, VehiclePageSource::local};
  } catch (const std::exception &) {
  }
  co_return std::nullopt;
}

QList<VehicleUnitRow> listVehicleUnits(ProviderContainer &container, int limit, const VehicleUnitListOptions &filters) {
  const std::shared_ptr<VehicleUnitsRepository> units = container.read(vehicleUnitsRepositoryProvider);
  if (!units) return {};
  // A cursor in the filters is used as given here, and only the rows are returned, without the
  // next cursor.
  return units->listUnits(limit, filters).rows;
}

// Tells that a client exists; no request is made, so it does not say whether the server would
// answer.
bool vehicleServerAvailable(ProviderContainer &container) { return container.read(vehicleClientProvider) != nullptr; }

bool vehicleUnitsReadable(ProviderContainer &container) { return container.read(vehicleUnitsRepositoryProvider) != nullptr; }

std::optional<VehicleUnitRow> findVehicleUnit(ProviderContainer &container, const QString &unitId) {
  const std::shared_ptr<VehicleUnitsRepository> units = container.read(vehicleUnitsRepositoryProvider);
  if (!units) return std::nullopt;
  return units->findById(unitId);
}

std::optional<QString> vehicleProductName(ProviderContainer &container, const std::optional<QString> &productId) {
  if (!productId || productId->isEmpty()) return std::nullopt;
  try {
    if (const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider)) {
      // A product with an empty name gives an empty string rather than none, which is why the
      // callers below test for both.
      if (const std::optional<Product> product = products->findById(*productId)) return product->name;
    }
  } catch (const std::exception &) {
    // The catalogue is not open yet.
  }
  return std::nullopt;
}

QHash<QString, QString> vehicleProductNames(ProviderContainer &container, const QStringList &productIds) {
  QHash<QString, QString> names;
  if (productIds.isEmpty()) return names;
  try {
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    if (!products) return names;
    // One query names the whole list. If it throws, the assignment never happens and the result
    // stays empty.
    names = products->namesByIds(productIds);
  } catch (const std::exception &) {
    // The catalogue is not open yet.
  }
  return names;
}

// Falls back from product name to chassis number to the id itself: an empty name with chassis AB12
// gives AB12. A mirror fault is not caught here, unlike in vehicleUnitLabel.
QString vehicleUnitTitle(ProviderContainer &container, const QString &unitId) {
  const std::optional<VehicleUnitRow> unit = findVehicleUnit(container, unitId);
  if (!unit) return unitId;
  if (const std::optional<QString> name = vehicleProductName(container, unit->productId); name && !name->isEmpty()) return *name;
  if (unit->vinChassis && !unit->vinChassis->isEmpty()) return *unit->vinChassis;
  return unitId;
}

std::optional<QString> vehicleUnitLabel(ProviderContainer &container, const QString &unitId) {
  std::optional<VehicleUnitRow> unit;
  try {
    unit = findVehicleUnit(container, unitId);
  } catch (const std::exception &) {
    // An unreadable mirror names nothing.
  }
  if (!unit) return std::nullopt;
  QStringList parts;
  if (const std::optional<QString> name = vehicleProductName(container, unit->productId); name && !name->isEmpty()) parts.append(*name);
  // A chassis number equal to the name is not repeated: City Van with AB12 gives "City Van ·
  // AB12", while AB12 with AB12 gives "AB12".
  if (unit->vinChassis && !unit->vinChassis->isEmpty() && !parts.contains(*unit->vinChassis)) parts.append(*unit->vinChassis);
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

QCoro::Task<bool> mirrorMissingVehicleUnits(ProviderContainer &container, QStringList unitIds) {
  // A dealer's whole stock is a few pages; past these the rest stays unnamed until the stock list is read.
  constexpr int kMostPages = 20;
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleUnitsRepository> mirror = container.read(vehicleUnitsRepositoryProvider);
  if (!client || !mirror) co_return false;
  // A set, so an id passed twice is sought once; the paging below stops as soon as it is empty.
  QSet<QString> missing;
  try {
    for (const QString &id : std::as_const(unitIds)) {
      if (!id.isEmpty() && !mirror->findById(id)) missing.insert(id);
    }
  } catch (const std::exception &) {
    // Nothing has been written yet, so false is exact.
    co_return false;
  }
  bool wrote = false;
  std::optional<QString> cursor;
  try {
    for (int page = 0; !missing.isEmpty() && page < kMostPages; ++page) {
      // Listed without filters, since a wanted unit may have any status or class.
      const Result<VehiclePage<VehicleUnitDto>, VehicleApiError> answer = co_await client->listUnits(cursor);
      if (answer.isErr()) break;
      for (const VehicleUnitDto &unit : answer.value().items) {
        // The removal also tells whether the unit was wanted: others on the page are not written,
        // and an id met again on a later page is skipped.
        if (!missing.remove(unit.id)) continue;
        mirror->upsert(unit);
        wrote = true;
      }
      cursor = answer.value().nextCursor;
      // Without this stop an absent cursor would ask for the first page again.
      if (!cursor) break;
    }
  } catch (const std::exception &) {
    // A failing mirror or API client: what was written stays, the rest unnamed.
  }
  // True as soon as one unit was written, even if a later page failed, so the caller knows there
  // are new names to read.
  co_return wrote;
}

// Takes the wanted state itself and asks no photo gate; switchVehicleUnitListing is the path that
// checks it.
bool setVehicleUnitListed(ProviderContainer &container, const QString &unitId, bool listed) {
  const std::shared_ptr<VehicleUnitsRepository> units = container.read(vehicleUnitsRepositoryProvider);
  if (!units) return false;
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  units->enqueueSetListed(*outbox, unitId, listed);
  return true;
}

std::optional<bool> editVehicleUnit(ProviderContainer &container, const QString &unitId, const VehicleUnitUpdateFields &fields) {
  const std::shared_ptr<VehicleUnitsRepository> units = container.read(vehicleUnitsRepositoryProvider);
  if (!units) return std::nullopt;
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  // None means there was no mirror; a value is the repository's own answer about the edit.
  return units->enqueueUpdate(*outbox, unitId, fields);
}

}  // namespace tavro
