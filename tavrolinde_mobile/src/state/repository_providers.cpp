/*
 * Builds database-backed objects from watched inputs: the open database, the active workspace's
 * slug and, for the lookups and products, the branch context, with the clock passed along. The
 * lookups and the product repository throw while the database is not ready; the other repositories
 * come back null when the database or the slug is missing, so their readers have to test the
 * pointer. The used-stock list is asynchronous instead: it waits for the database to open, then
 * runs one query. The vehicle repositories share one template as their build function.
 */
#include "tavrolinde_mobile/src/state/repository_providers.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

const Provider<std::shared_ptr<CounterLookups>> counterLookupsProvider{
    QStringLiteral("counterLookupsProvider"), [](Ref &ref) {
      // The watch comes before the throw, so the dependency on the database is registered even by
      // a build that ends in the error.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("CounterLookups read before DB ready");
      // The scope is handed over at construction and a branch change is answered with a new
      // object, so read the provider again rather than keep the pointer across a branch switch.
      const StockBranchScope scope = StockBranchScope::forBranchContext(ref.watch(branchContextProvider));
      return std::make_shared<CounterLookups>(std::move(database), scope, *ref.watch(clockProvider));
    }};

const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider{
    QStringLiteral("productRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<ProductRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("ProductRepository read before DB ready");
      const StockBranchScope scope = StockBranchScope::forBranchContext(ref.watch(branchContextProvider));
      // The slug stays optional here: a missing workspace does not stop this build, unlike the
      // unit and draft repositories below.
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<ProductRepository>(std::move(database), scope, workspaceId, *clock);
    }};

const Provider<std::shared_ptr<ProductUnitRepository>> productUnitRepositoryProvider{
    QStringLiteral("productUnitRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<ProductUnitRepository> {
      // Both inputs are watched before either is tested, so a null result still depends on both
      // and whichever arrives last triggers the rebuild.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!database || !workspaceId) return nullptr;
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<ProductUnitRepository>(std::move(database), *workspaceId, *clock);
    }};

const Provider<std::shared_ptr<DraftsRepository>> draftsRepositoryProvider{
    QStringLiteral("draftsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<DraftsRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!database || !workspaceId) return nullptr;
      const Clock *clock = ref.watch(clockProvider);
      // Dereferencing the slug relies on the null test above.
      return std::make_shared<DraftsRepository>(std::move(database), *workspaceId, *clock);
    }};

namespace used_stock_units_detail {

// The Ref is taken by value because the coroutine has to own it across the wait for the database.
// Without a slug the list is empty at once, even if the database has not opened yet.
QCoro::Task<QList<UsedStockUnit>> loadUsedStock(Ref ref, UsedStockFilter filter) {
  const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
  if (!workspaceId) co_return QList<UsedStockUnit>();
  const Clock *clock = ref.watch(clockProvider);
  // This waits for the opening to finish, where readyAppDatabase() above gives null in the
  // meantime, so the list stays pending instead of looking empty.
  std::shared_ptr<AppDatabase> database = co_await ref.future(appDatabaseProvider);
  co_return listUsedStockUnits(database, *workspaceId, *clock, filter);
}

}  // namespace used_stock_units_detail

// Keyed by the filter: two different filters give two separate lists.
const FutureProviderFamily<QList<UsedStockUnit>, UsedStockFilter> usedStockUnitsProvider{
    QStringLiteral("usedStockUnitsProvider"),
    [](Ref ref, UsedStockFilter filter) { return used_stock_units_detail::loadUsedStock(std::move(ref), filter); },
    Lifetime::autoDispose};

namespace vehicle_repository_providers_detail {

// A repository over the open database and the active workspace's slug, or none while either is missing.
template <class Repository>
std::shared_ptr<Repository> vehicleRepository(Ref &ref) {
  std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
  const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
  if (!database || !workspaceId) return nullptr;
  const Clock *clock = ref.watch(clockProvider);
  // A class used with this template needs a constructor taking the shared database, the slug and
  // the clock, in that order.
  return std::make_shared<Repository>(std::move(database), *workspaceId, *clock);
}

}  // namespace vehicle_repository_providers_detail

// The template instance itself is the build function, so its type argument has to match the
// provider's pointer type.
const Provider<std::shared_ptr<VehicleUnitsRepository>> vehicleUnitsRepositoryProvider{
    QStringLiteral("vehicleUnitsRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<VehicleUnitsRepository>};

const Provider<std::shared_ptr<VehicleMediaRepository>> vehicleMediaRepositoryProvider{
    QStringLiteral("vehicleMediaRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<VehicleMediaRepository>};

const Provider<std::shared_ptr<VehicleBookingsRepository>> vehicleBookingsRepositoryProvider{
    QStringLiteral("vehicleBookingsRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<VehicleBookingsRepository>};

const Provider<std::shared_ptr<VehicleLeadsRepository>> vehicleLeadsRepositoryProvider{
    QStringLiteral("vehicleLeadsRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<VehicleLeadsRepository>};

const Provider<std::shared_ptr<VehicleTestDrivesRepository>> vehicleTestDrivesRepositoryProvider{
    QStringLiteral("vehicleTestDrivesRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<VehicleTestDrivesRepository>};

const Provider<std::shared_ptr<QueuedVehicleMediaRepository>> queuedVehicleMediaRepositoryProvider{
    QStringLiteral("queuedVehicleMediaRepositoryProvider"),
    vehicle_repository_providers_detail::vehicleRepository<QueuedVehicleMediaRepository>};

}  // namespace tavro
