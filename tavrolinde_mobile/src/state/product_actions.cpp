/*
 * Carries out product changes for screens, either through the server client or through the
 * device's repository, and reads single products for the product page. Server calls answer a null
 * client with a missing-workspace error; local edits first need an active workspace and are
 * stamped with the acting user. Successful local edits, offline creates and single deletes
 * invalidate productDetailProvider for that id, so its next read sees the change. That read asks
 * the device first and, on a miss, may force a catalogue pull, limited by one guard shared across
 * product ids.
 */
#include "tavrolinde_mobile/src/state/product_actions.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace product_actions_detail {

// 30,000,000 microseconds, the unit of nowMicros(), against which tryClaim() compares it.
constexpr qint64 kDetailSyncWindowMicros = 30LL * 1000 * 1000;

// Every reason other than "catalog_product_id" is worded as a name match, so a new kind of
// duplicate needs its own branch. Reason, id and name travel with the error beside the message.
ProductsError localDuplicate(const LocalProductDuplicate &found) {
  const QString message =
      found.reason == QLatin1String("catalog_product_id")
          ? QStringLiteral("A product with the same catalog link already exists in your inventory ('%1').").arg(found.name)
          : QStringLiteral("A product with the same name already exists in your inventory ('%1').").arg(found.name);
  return ProductsError::duplicate(message, found.reason, found.id, found.name);
}

}  // namespace product_actions_detail

ProductActionsController::ProductActionsController(Ref ref) : ref_(std::move(ref)) {}

// Falls back to "unknown", so a local edit is not blocked when no user is present.
QString ProductActionsController::actingUserId() {
  const std::optional<AuthUser> user = ref_.read(currentUserProvider);
  return user ? user->id : QStringLiteral("unknown");
}

// An empty slug counts as no workspace, which leaves callers a single case to test.
std::optional<QString> ProductActionsController::workspaceId() {
  const std::optional<Workspace> workspace = ref_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return std::nullopt;
  return workspace->slug;
}

void ProductActionsController::refreshDetail(const QString &productId) {
  ref_.container().invalidate(productDetailProvider(productId));
}

QCoro::Task<ProductsResult<CreatedProduct>> ProductActionsController::create(CreateProductInput input,
                                                                             bool allowDuplicate) {
  const std::shared_ptr<ProductsClient> client = ref_.read(productsClientProvider);
  if (!client) co_return Err(ProductsError::missingWorkspace());
  co_return co_await client->createProduct(std::move(input), allowDuplicate);
}

QCoro::Task<ProductsResult<ProductCreateOutcome>> ProductActionsController::createWithOfflineFallback(
    CreateProductInput input, bool allowDuplicate) {
  // Passes a copy of input, because the offline path below needs it again.
  const ProductsResult<CreatedProduct> online = co_await create(input, allowDuplicate);
  if (online.isOk()) co_return Ok(ProductCreateOutcome{online.value(), false});
  const ProductsError &error = online.error();
  // Both tests are needed. A network error raised after sending, such as a lost reply, may hide a
  // product the server did create, and storing another here would double it; that error goes back
  // unchanged.
  if (error.kind() != ProductsErrorKind::network || !error.failedBeforeSend()) co_return Err(error);
  // The controller's ref may have been disposed of during the await, so it is checked before
  // anything is read through it.
  if (!ref_.mounted()) co_return Err(error);
  const std::optional<QString> workspace = workspaceId();
  // Returns the original network error, since that is what stopped the create.
  if (!workspace) co_return Err(error);

  CreatedProduct stored;
  try {
    const std::shared_ptr<OfflineProductCreator> creator = ref_.read(offlineProductCreatorProvider);
    // allowDuplicate went to the server call above and here skips the local lookup as well.
    if (!allowDuplicate) {
      if (const std::optional<LocalProductDuplicate> found = creator->findLocalDuplicate(input)) {
        co_return Err(product_actions_detail::localDuplicate(*found));
      }
    }
    stored = creator->create(input, *workspace);
  } catch (...) {
    // Any exception from the lookup or the save becomes an error result, so callers handle one
    // kind of failure.
    co_return Err(
        ProductsError::offlineSave(QStringLiteral("Offline save failed: ") + describeException(std::current_exception())));
  }
  // The product is stored and queued; a drain that cannot be asked for now runs on the next timer.
  try {
    // Kept outside the save's try block: by now the product is stored, and reporting a failure
    // here as a failed save would invite the user to create it twice.
    ref_.read(syncStarterProvider)->scheduleDrain(ref_.container());
  } catch (...) {
  }
  refreshDetail(stored.id);
  co_return Ok(ProductCreateOutcome{stored, true});
}

// Runs synchronously and invalidates the product page's entry only on success; a rejected edit
// leaves the cached product in place.
ProductActionResult ProductActionsController::update(const QString &productId, const ProductFields &fields) {
  const std::optional<QString> workspace = workspaceId();
  if (!workspace) return Err(ProductActionError(ProductActionErrorKind::noActiveWorkspace));
  const std::shared_ptr<ProductActionsRepository> repository = ref_.read(productActionsRepositoryProvider);
  ProductActionResult result = repository->update(fields, productId, actingUserId(), *workspace);
  if (result.isOk()) refreshDetail(productId);
  return result;
}

// Sets the status alone and goes through update(), so the same workspace check, user stamp and
// refresh apply.
ProductActionResult ProductActionsController::setArchived(const QString &productId) {
  ProductFields fields;
  fields.status = QStringLiteral("archived");
  return update(productId, fields);
}

ProductActionResult ProductActionsController::confirmPackMrp(const QString &productId, qint64 mrpMinor) {
  const std::optional<QString> workspace = workspaceId();
  if (!workspace) return Err(ProductActionError(ProductActionErrorKind::noActiveWorkspace));
  const std::shared_ptr<ProductActionsRepository> repository = ref_.read(productActionsRepositoryProvider);
  // The argument order differs from repository->update() above: user first, then amount, product
  // and workspace. Several are plain strings, so a swap could go unnoticed by the compiler.
  ProductActionResult result = repository->confirmPackMrp(actingUserId(), mrpMinor, productId, *workspace);
  if (result.isOk()) refreshDetail(productId);
  return result;
}

QCoro::Task<ProductsResult<QString>> ProductActionsController::hardDelete(QString productId, QString managerPinHash,
                                                                          QString managerUserId) {
  const std::shared_ptr<ProductsClient> client = ref_.read(productsClientProvider);
  if (!client) co_return Err(ProductsError::missingWorkspace());
  // productId is copied because the refresh below still needs it; the other two are not used again
  // and are moved.
  ProductsResult<QString> result =
      co_await client->deleteProduct(productId, std::move(managerPinHash), std::move(managerUserId));
  // After the await the ref may be gone. The refresh is then skipped, but the caller still gets
  // the delete's result.
  if (result.isOk() && ref_.mounted()) refreshDetail(productId);
  co_return result;
}

// Hands the whole list to one client call, and the count returned is the client's own.
QCoro::Task<ProductsResult<qint64>> ProductActionsController::bulkArchive(QStringList productIds) {
  const std::shared_ptr<ProductsClient> client = ref_.read(productsClientProvider);
  if (!client) co_return Err(ProductsError::missingWorkspace());
  co_return co_await client->bulkSetStatus(std::move(productIds));
}

// The controller keeps its own copy of the ref and can outlast it, hence the mounted() checks
// after awaits.
const Provider<std::shared_ptr<ProductActionsController>> productActionsControllerProvider{
    QStringLiteral("productActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<ProductActionsController>(ref); }};

// Tests and records in one step, so a claim is spent even if the pull that follows fails. After a
// claim at 0 s, a call at 29.9 s is refused and one at 30 s is granted; refusals do not extend the
// window, and the first call always succeeds.
bool DetailSyncOnMissGuard::tryClaim() {
  const qint64 now = clock_.nowMicros();
  if (lastClaimAtMicros_ && now - *lastClaimAtMicros_ < product_actions_detail::kDetailSyncWindowMicros) return false;
  lastClaimAtMicros_ = now;
  return true;
}

// Held by a provider so that all product pages share one claim time; a new guard for each read
// would grant every claim. It keeps a reference to the clock, which must therefore outlive it.
const Provider<std::shared_ptr<DetailSyncOnMissGuard>> detailSyncOnMissGuardProvider{
    QStringLiteral("detailSyncOnMissGuardProvider"),
    [](Ref &ref) { return std::make_shared<DetailSyncOnMissGuard>(*ref.read(clockProvider)); }};

const FutureProviderFamily<std::optional<ProductWithBatches>, QString> productDetailProvider{
    QStringLiteral("productDetailProvider"),
    [](Ref ref, QString productId) -> QCoro::Task<std::optional<ProductWithBatches>> {
      // Repository and workspace are watched, so a change of either reads the product again; the
      // sync starter and guard are only read, as they do not decide which product is meant.
      const std::shared_ptr<ProductActionsRepository> repository = ref.watch(productActionsRepositoryProvider);
      const std::optional<Workspace> workspace = ref.watch(activeWorkspaceProvider);
      const QString workspaceId = workspace ? workspace->slug : QString();
      std::optional<ProductWithBatches> found = repository->findByIdWithBatches(workspaceId, productId);
      if (found) co_return found;
      const std::shared_ptr<SyncStarter> sync = ref.read(syncStarterProvider);
      // Checked before tryClaim(), so a missing catalogue service does not use up the window for a
      // later page.
      if (!sync->hasCatalogService(ref.container())) co_return std::nullopt;
      if (!ref.read(detailSyncOnMissGuardProvider)->tryClaim()) co_return std::nullopt;
      co_await sync->pullCatalogNow(ref.container());
      // Looks in the workspace captured before the await, and still gives none if the pull did not
      // bring the product.
      co_return repository->findByIdWithBatches(workspaceId, productId);
    }};

}  // namespace tavro
