/*
 * Derives what the till shows from a few watched values: the search term and filters lead to
 * units, then to raw results, then to filtered results and their stock. Each step watches the one
 * before it, so a changed term runs down the chain. Lookups that need the database fall back to
 * empty results while it is not ready. Beside the search it keeps the pharmacist session, the
 * count of waiting outbox records and the compliance report.
 */
#include "tavrolinde_mobile/src/state/counter_providers.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

namespace tavro {

namespace counter_providers_detail {

// Caps the text search alone: 40 text hits and 2 further products found through their units give a
// list of 42.
constexpr int kProductSearchLimit = 40;

// None while the database is not ready: the search then shows nothing instead of failing the terminal.
std::shared_ptr<ProductRepository> readyProducts(Ref &ref) {
  try {
    return ref.watch(productRepositoryProvider);
  } catch (const ProviderException &) {
    return nullptr;
  }
}

// The therapeutic class wins when there is one and the brand stands in otherwise. The category
// filter compares against this value.
std::optional<QString> promotionCategoryOf(const Product &product) {
  return product.therapeuticClass ? product.therapeuticClass : product.brand;
}

}  // namespace counter_providers_detail

using namespace counter_providers_detail;

// The grade is upper-cased before parsing, so "b" and "B" give the same session. A grade that does
// not parse leaves the current session in place.
bool PosState::setPharmacist(const QString &displayName, const QString &grade, const QString &role,
                             const QString &userId) {
  const std::optional<LicenseGrade> parsed = licenseGradeFromString(grade.toUpper());
  if (!parsed) return false;
  container_.set(pharmacistSessionProvider, PharmacistSession{userId, displayName, role, *parsed});
  return true;
}

void PosState::clearPharmacist() { container_.set(pharmacistSessionProvider, std::nullopt); }

const Provider<std::shared_ptr<PosState>> posStateProvider{
    QStringLiteral("posStateProvider"), [](Ref &ref) { return std::make_shared<PosState>(ref.container()); }};

// The count needs the writer and the workspace, so the state starts at 0 and is set once both
// members are in place.
OutboxCounterNotifier::OutboxCounterNotifier(std::shared_ptr<OutboxWriter> writer, std::optional<QString> workspaceId)
    : StateNotifier(0), writer_(std::move(writer)), workspaceId_(std::move(workspaceId)) {
  setState(count());
}

qint64 OutboxCounterNotifier::count() const {
  if (!workspaceId_ || !writer_) return 0;
  return writer_->pendingRecordCount(*workspaceId_);
}

// For callers that have just queued something themselves, as attachCounterPrescription does, and
// need the new count without a rebuild of the provider.
void OutboxCounterNotifier::refresh() { setState(count()); }

const StateNotifierProvider<OutboxCounterNotifier> outboxCounterProvider{
    QStringLiteral("outboxCounterProvider"), [](Ref &ref) {
      (void)ref.watch(syncHealthBumpProvider);
      // The workspace is watched first; without one neither the database nor the writer is touched
      // and the notifier counts 0.
      std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      std::shared_ptr<OutboxWriter> writer;
      // Until the database is open nothing can be waiting: the count is 0 then, not a failure of every page
      // that shows it (the sidebar is drawn before the database opens).
      if (workspaceId && readyAppDatabase(ref.watch(appDatabaseProvider))) writer = ref.watch(outboxWriterProvider);
      return std::make_shared<OutboxCounterNotifier>(std::move(writer), std::move(workspaceId));
    }};

const Provider<QList<ProductUnit>> posUnitSearchProvider{
    QStringLiteral("posUnitSearchProvider"), [](Ref &ref) -> QList<ProductUnit> {
      const QString term = trimText(ref.watch(productSearchTermProvider));
      // Ordinary words stop here, so the unit table is searched only for terms that look like a
      // code.
      if (!isIdentifierShapedTerm(term)) return {};
      const std::shared_ptr<ProductUnitRepository> units = ref.watch(productUnitRepositoryProvider);
      if (!units) return {};
      return units->searchByCode(term);
    }};

const Provider<bool> posUnitSearchTruncatedProvider{
    QStringLiteral("posUnitSearchTruncatedProvider"), [](Ref &ref) {
      // A full page is taken as cut off. The search cannot tell exactly kSearchLimit matches from
      // more, so both read as truncated.
      return ref.watch(posUnitSearchProvider).size() >= ProductUnitRepository::kSearchLimit;
    }};

const Provider<qint64> posUnitSearchAmbiguityProvider{
    QStringLiteral("posUnitSearchAmbiguityProvider"), [](Ref &ref) -> qint64 {
      const qsizetype found = ref.watch(posUnitSearchProvider).size();
      // A single hit is unambiguous and gives 0; two hits give 2.
      return found >= 2 ? found : 0;
    }};

const Provider<QList<Product>> rawProductSearchResultsProvider{
    QStringLiteral("rawProductSearchResultsProvider"), [](Ref &ref) -> QList<Product> {
      const QString term = ref.watch(productSearchTermProvider);
      const QList<ProductUnit> units = ref.watch(posUnitSearchProvider);
      const std::shared_ptr<ProductRepository> products = readyProducts(ref);
      if (!products) return {};
      const QList<Product> found = products->search(term, kProductSearchLimit);
      if (units.isEmpty()) return found;
      // Several units may belong to one product. The list keeps each product id once, in the order
      // the units were found, and that order decides the front of the result.
      QStringList unitProductIds;
      for (const ProductUnit &unit : units) {
        if (!unitProductIds.contains(unit.productId)) unitProductIds.append(unit.productId);
      }
      QHash<QString, Product> byId;
      for (const Product &product : products->findByIds(unitProductIds)) byId.insert(product.id, product);
      if (byId.isEmpty()) return found;
      QList<Product> result;
      for (const QString &id : unitProductIds) {
        // A unit whose product is not found by id is passed over, leaving the others in order.
        if (byId.contains(id)) result.append(byId.value(id));
      }
      for (const Product &product : found) {
        // Units of P1, P2 and P1 with text hits P2 and P3 give P1, P2, P3: P2 is not shown a
        // second time.
        if (!byId.contains(product.id)) result.append(product);
      }
      return result;
    }};

const Provider<QList<Product>> productSearchResultsProvider{
    QStringLiteral("productSearchResultsProvider"), [](Ref &ref) -> QList<Product> {
      QList<Product> results = ref.watch(rawProductSearchResultsProvider);
      const std::optional<QString> category = ref.watch(posCategoryFilterProvider);
      // An empty category means no filter, the same as none. With a category set, a product with
      // neither class nor brand is removed.
      if (category && !category->isEmpty()) {
        results.removeIf([&](const Product &product) { return promotionCategoryOf(product) != *category; });
      }
      // Stock is looked up only when the switch is on, and in one call for the products that
      // passed the category filter.
      if (ref.watch(posInStockOnlyProvider)) {
        const std::shared_ptr<ProductRepository> products = readyProducts(ref);
        QStringList ids;
        for (const Product &product : results) ids.append(product.id);
        const QSet<QString> inStock = products ? products->inStockSet(ids) : QSet<QString>{};
        results.removeIf([&](const Product &product) { return !inStock.contains(product.id); });
      }
      return results;
    }};

// Covers the filtered results, so it follows both the search term and the filters. With no
// products repository the set is empty.
const Provider<QSet<QString>> productSearchInStockProvider{
    QStringLiteral("productSearchInStockProvider"), [](Ref &ref) -> QSet<QString> {
      const QList<Product> results = ref.watch(productSearchResultsProvider);
      const std::shared_ptr<ProductRepository> products = readyProducts(ref);
      if (!products) return {};
      QStringList ids;
      for (const Product &product : results) ids.append(product.id);
      return products->inStockSet(ids);
    }};

const Provider<QStringList> productSearchCategoriesProvider{
    QStringLiteral("productSearchCategoriesProvider"), [](Ref &ref) -> QStringList {
      try {
        return ref.watch(counterLookupsProvider)->distinctCategories();
      } catch (const ProviderException &) {
        return {};
      }
    }};

// The pharmacist, branch and prescription values are watched only so that a change in them
// evaluates the report again; they are not passed on. Time passing does not trigger that by
// itself: the clock is used when the report is evaluated.
const Provider<ComplianceReport> complianceGuardProvider{
    QStringLiteral("complianceGuardProvider"), [](Ref &ref) {
      const QString vertical = businessVerticalWireName(ref.watch(businessTypeProvider));
      const Cart cart = ref.watch(posCartProvider);
      (void)ref.watch(pharmacistSessionProvider);
      (void)ref.watch(branchContextProvider);
      (void)ref.watch(hasValidatedRxProvider);
      const Clock *clock = ref.watch(clockProvider);
      return evaluateCompliance(vertical, cart, *clock);
    }};

}  // namespace tavro
