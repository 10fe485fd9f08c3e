/*
 * Sorts vehicle units by age, counts their days in stock and loads the stock list page by page. A
 * filter change asks for a first page; loadOnce reads it, drops it if a newer request has
 * overtaken it, and otherwise passes it to applyPage, which merges the rows, keeps the cursor and
 * looks up product names. Views learn of each step through changed() and read the rows, names and
 * flags back from the list.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list_p.h"

#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tavro {

namespace vehicle_stock_list_detail {

// loadOnce leaves the cursor out here, because it hands the server's and the mirror's cursors to
// the read separately.
VehicleUnitListOptions listOptions(const VehicleStockFilters &filters, std::optional<QString> cursor = std::nullopt) {
  VehicleUnitListOptions options;
  options.status = filters.status;
  options.vehicleClass = filters.vehicleClass;
  options.listed = filters.listed;
  options.cursor = std::move(cursor);
  return options;
}

}  // namespace vehicle_stock_list_detail

using namespace vehicle_stock_list_detail;

// Both directions use a strict comparison in a stable sort; reversing the ascending result would
// turn equal times round. For times 5, none, 5 the places are 0, 2, 1 newest first and 1, 0, 2
// oldest first.
QList<qsizetype> sortedVehicleUnitPlaces(const QList<VehicleUnitRow> &units, VehicleUnitSortOrder order) {
  // The places are sorted by the times: a long list's rows sorted themselves moved every row's many texts at
  // every step of the merge.
  QList<std::pair<qint64, qsizetype>> places;
  places.reserve(units.size());
  for (qsizetype i = 0; i < units.size(); ++i) places.append({units.at(i).createdAt ? units.at(i).createdAt->toMSecsSinceEpoch() : 0, i});
  if (order == VehicleUnitSortOrder::oldest) {
    std::stable_sort(places.begin(), places.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  } else {
    std::stable_sort(places.begin(), places.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  }
  QList<qsizetype> sorted;
  sorted.reserve(places.size());
  for (const auto &[ms, at] : places) sorted.append(at);
  return sorted;
}

QList<VehicleUnitRow> sortedVehicleUnits(QList<VehicleUnitRow> units, VehicleUnitSortOrder order) {
  QList<VehicleUnitRow> sorted;
  sorted.reserve(units.size());
  // Each place occurs once, so no row is moved from twice.
  for (const qsizetype at : sortedVehicleUnitPlaces(units, order)) sorted.append(std::move(units[at]));
  return sorted;
}

// 47 hours give 1 day; a creation time 5 hours after `now` gives 0, one 30 hours after it gives
// -1.
std::optional<qint64> vehicleDaysInStock(const VehicleUnitRow &unit, const QDateTime &now) {
  if (unit.status == QLatin1String("sold") || unit.status == QLatin1String("returned") || !unit.createdAt) return std::nullopt;
  return (now.toMSecsSinceEpoch() - unit.createdAt->toMSecsSinceEpoch()) / (24LL * 60 * 60 * 1000);
}

VehicleStockList::VehicleStockList(ProviderContainer &container, QObject *parent)
    : VehiclePagedList(QStringLiteral("vehicles.stock"), parent), container_(container) {}

void VehicleStockList::setFilters(const VehicleStockFilters &filters) {
  filters_ = filters;
  // Sent before any page arrives, so the new filters show while the old rows are still in place.
  emit changed();
  requestFirstPage();
}

QCoro::Task<void> VehicleStockList::loadOnce(bool firstPage) {
  // The list may be destroyed while the read is awaited, so no member may be touched after it
  // until `self` is tested.
  const QPointer<VehicleStockList> self(this);
  const quint64 generation = beginLoad();
  if (firstPage) {
    // Only a list without rows counts as loading; a refresh keeps its rows on view.
    loading_ = units_.isEmpty();
    failed_ = false;
  }
  emit changed();
  const VehicleStockFilters filters = filters_;
  const Cursors asked = cursorsFor(firstPage);
  const std::optional<VehicleListPage<VehicleUnitRow>> read =
      co_await readVehicleUnitsPage(container_, listOptions(filters), asked.server, asked.local, kPageSize);
  if (!self) co_return;
  std::optional<Fetched<VehicleUnitRow>> page = fetched(read, firstPage, asked);
  const bool current = endLoad(generation);
  loading_ = false;
  if (!current) {
    // A newer first page was asked for meanwhile: this page matches older filters.
    emit changed();
    co_return;
  }
  if (!page) {
    // A failed next page, or a failed refresh over existing rows, leaves the rows and does not set
    // the flag.
    failed_ = firstPage && units_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(page->rows), std::move(page->cursor), page->source, page->replaces);
}

void VehicleStockList::applyPage(QList<VehicleUnitRow> rows, std::optional<QString> cursor, Source source, bool replace) {
  mergePage(units_, rows, replace);
  keepCursor(std::move(cursor), source);
  resolveProductNames();
  emit changed();
}

// Asks only for names not held yet, each id once. An id that brings no name is not stored, so the
// next applied page asks for it again.
void VehicleStockList::resolveProductNames() {
  QStringList ids;
  for (const VehicleUnitRow &unit : units_) {
    if (!unit.productId || unit.productId->isEmpty() || productNames_.contains(*unit.productId) || ids.contains(*unit.productId)) {
      continue;
    }
    ids.append(*unit.productId);
  }
  if (ids.isEmpty()) return;
  // While the catalogue is not open the cards keep their fallback titles.
  const QHash<QString, QString> names = vehicleProductNames(container_, ids);
  for (auto it = names.cbegin(); it != names.cend(); ++it) productNames_.insert(it.key(), it.value());
}

// Filters are not applied again: a unit that no longer matches them stays in its place. An id
// outside the list changes nothing and sends no signal.
void VehicleStockList::reloadUnit(const QString &unitId) {
  if (!vehicleUnitsReadable(container_)) return;
  for (VehicleUnitRow &unit : units_) {
    if (unit.id != unitId) continue;
    if (std::optional<VehicleUnitRow> fresh = findVehicleUnit(container_, unitId)) unit = std::move(*fresh);
    emit changed();
    return;
  }
}

}  // namespace tavro
