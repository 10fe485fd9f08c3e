/*
 * Serves the batch receipts, stock takes and stock transfers of the active workspace and runs the
 * actions that change them. Each kind has a list family keyed by status, a detail family keyed by
 * local id, and a counter per local id that the detail watches. An action calls the repository,
 * then bumps the counter, invalidates the lists, or both, so watchers read the change. The order
 * matters: a reload before the repository call could show the old state. Only pullFromServer waits
 * for an answer; the other actions have no suspension point.
 */
#include "tavrolinde_mobile/src/state/stock_takes_state.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/net/stock_transfers_client.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <algorithm>

namespace tavro {

namespace stock_takes_state_detail {

// Watching, not reading, the workspace makes the calling provider load again when the user
// switches to another one. A workspace with an empty slug counts as none, since the slug is the
// key handed to the repositories.
std::optional<QString> watchedWorkspace(Ref &ref) {
  const std::optional<Workspace> workspace = ref.watch(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) return std::nullopt;
  return workspace->slug;
}

// The records of one kind in the active workspace with `status` (any when none); none without a workspace.
template <class Row, class Repository, class Status>
QCoro::Task<QList<Row>> listInWorkspace(Ref ref, const Provider<std::shared_ptr<Repository>> &repository,
                                        std::optional<Status> status) {
  // The workspace is settled first, so without one the repository provider is not touched and the
  // list is empty rather than an error.
  const std::optional<QString> workspace = watchedWorkspace(ref);
  if (!workspace) co_return QList<Row>{};
  co_return ref.watch(repository)->list(status, *workspace);
}

// One record with what it holds, as `bundle` puts them together from the repository, read again whenever its
// version is bumped; none without a workspace or when there is no such record.
template <class Bundle, class Repository, class Version, class MakeBundle>
QCoro::Task<std::optional<Bundle>> bundleInWorkspace(Ref ref, const Provider<std::shared_ptr<Repository>> &repository,
                                                     const Version &version, QString localId, MakeBundle bundle) {
  // Watched ahead of the early returns, so a bump also reloads a detail that last answered none,
  // for example one opened before its record existed. The coroutine keeps `repository` and
  // `version` as references, so callers must pass objects that outlive the task; the ones here are
  // namespace-scope providers.
  ref.watch(version(localId));
  const std::optional<QString> workspace = watchedWorkspace(ref);
  if (!workspace) co_return std::nullopt;
  const std::shared_ptr<Repository> records = ref.watch(repository);
  const auto record = records->getByLocalId(localId, *workspace);
  if (!record) co_return std::nullopt;
  co_return bundle(*records, *record, localId, *workspace);
}

// The same for the kinds whose bundle is the record and its lines.
template <class Bundle, class Repository, class Version>
QCoro::Task<std::optional<Bundle>> linesBundleInWorkspace(Ref ref, const Provider<std::shared_ptr<Repository>> &repository,
                                                          const Version &version, QString localId) {
  // A plain function that hands the task on, not a coroutine itself. The maker is passed by value
  // and so lives in the task's frame, and it captures nothing that could go out of scope.
  return bundleInWorkspace<Bundle>(
      std::move(ref), repository, version, std::move(localId),
      [](Repository &records, const auto &record, const QString &id, const QString &workspace) {
        return Bundle{record, records.itemsFor(id, workspace)};
      });
}

// Who acts: the signed-in user, or "unknown-operator".
QString actorOf(Ref &ref) {
  // Read, not watched: an action wants the user of this moment. No user and a user with an empty
  // id both give the placeholder, so the actor is never empty.
  const std::optional<AuthUser> user = ref.read(currentUserProvider);
  return user && !user->id.isEmpty() ? user->id : QStringLiteral("unknown-operator");
}

// The actions' counterpart of watchedWorkspace: it reads without subscribing and throws where the
// other answers none. Thrown inside a coroutine action, the StateError reaches whoever awaits the
// task, before the repository is called or anything reloads.
QString requireWorkspace(Ref &ref, const char *message) {
  const std::optional<Workspace> workspace = ref.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) throw StateError(QString::fromUtf8(message));
  return workspace->slug;
}

// Bumps the record's version (its open detail reloads) and reloads every list of that kind.
template <class Version, class Lists>
void bumpAndReload(Ref &ref, const Version &version, const QString &localId, const Lists &lists) {
  // The number itself means nothing, only that it differs: 3 becomes 4 and the detail watching it
  // loads again. The bump touches one record, while invalidating the family covers its members for
  // every status, since a changed record may move from one status list to another.
  ref.container().update(version(localId), [](int value) { return value + 1; });
  ref.container().invalidate(lists);
}

constexpr const char *kNoReceiptWorkspace =
    "BatchReceiptActionsController: no active workspace. Open a workspace before running batch-receipt actions.";
constexpr const char *kNoTakeWorkspace =
    "StockTakeActionsController: no active workspace. Open a workspace before running stock-take actions.";
constexpr const char *kNoTransferWorkspace =
    "StockTransferActionsController: no active workspace. Open a workspace before running stock-transfer actions.";

}  // namespace stock_takes_state_detail

namespace sts = stock_takes_state_detail;

qint64 BatchReceiptBundle::totalQty() const {
  qint64 total = 0;
  for (const BatchReceiptItem &item : items) total += item.qtyReceived;
  return total;
}

qint64 StockTakeBundle::countedLineCount() const {
  qint64 counted = 0;
  for (const StockTakeItem &item : items) counted += item.countedQty ? 1 : 0;
  return counted;
}

// A net sum in minor units: lines of 300 and -500 leave -200, so opposite variances cancel and a
// total of 0 does not prove that every line matched.
qint64 StockTakeBundle::totalVariancePaisa() const {
  qint64 total = 0;
  for (const StockTakeItem &item : items) {
    total = addMinor(total, item.varianceValueMinor());
  }
  return total;
}

// Starts from the units, each counting as one, then adds the quantities of lines without a
// weighedUnit. With 2 units, a line of 5 and a weighed line of 750 g the result is 7; the 750 has
// no place in a count of pieces and appears in weighedTotals instead.
qint64 StockTransferBundle::totalQty() const {
  qint64 total = units.size();
  for (const StockTransferItem &item : items) total += item.weighedUnit ? 0 : item.qty;
  return total;
}

// One entry per distinct weighedUnit, in the order the units first occur. Lines of 500 g, 2 kg and
// 250 g give g 750 and kg 2: the names are compared as text and nothing is converted. Empty when
// no line is weighed.
QList<std::pair<QString, qint64>> StockTransferBundle::weighedTotals() const {
  QList<std::pair<QString, qint64>> totals;
  for (const StockTransferItem &item : items) {
    if (!item.weighedUnit) continue;
    auto same = std::find_if(totals.begin(), totals.end(), [&](const auto &total) { return total.first == *item.weighedUnit; });
    if (same == totals.end()) totals.append({*item.weighedUnit, item.qty});
    else same->second += item.qty;
  }
  return totals;
}

// The key none asks for receipts of any status, another key for one status. Each key is a member
// of its own, which is why the actions invalidate the family and not a single key.
const FutureProviderFamily<QList<BatchReceipt>, std::optional<BatchReceiptStatus>> batchReceiptsProvider{
    QStringLiteral("batchReceiptsProvider"),
    [](Ref ref, std::optional<BatchReceiptStatus> status) {
      return sts::listInWorkspace<BatchReceipt>(ref, batchReceiptsRepositoryProvider, status);
    },
    Lifetime::autoDispose};

// Starts at 0 for each local id and is watched by the receipt's detail. When both are disposed the
// count is lost, which does not matter because the next detail reads the repository anyway.
const StateProviderFamily<int, QString> batchReceiptBundleVersionProvider{
    QStringLiteral("batchReceiptBundleVersionProvider"), [](Ref &, const QString &) { return 0; },
    Lifetime::autoDispose};

const FutureProviderFamily<std::optional<BatchReceiptBundle>, QString> batchReceiptProvider{
    QStringLiteral("batchReceiptProvider"),
    [](Ref ref, QString localId) {
      return sts::linesBundleInWorkspace<BatchReceiptBundle>(ref, batchReceiptsRepositoryProvider,
                                                             batchReceiptBundleVersionProvider, localId);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<StockTake>, std::optional<StockTakeStatus>> stockTakesProvider{
    QStringLiteral("stockTakesProvider"),
    [](Ref ref, std::optional<StockTakeStatus> status) {
      return sts::listInWorkspace<StockTake>(ref, stockTakesRepositoryProvider, status);
    },
    Lifetime::autoDispose};

const StateProviderFamily<int, QString> stockTakeBundleVersionProvider{
    QStringLiteral("stockTakeBundleVersionProvider"), [](Ref &, const QString &) { return 0; }, Lifetime::autoDispose};

const FutureProviderFamily<std::optional<StockTakeBundle>, QString> stockTakeProvider{
    QStringLiteral("stockTakeProvider"),
    [](Ref ref, QString localId) {
      return sts::linesBundleInWorkspace<StockTakeBundle>(ref, stockTakesRepositoryProvider,
                                                          stockTakeBundleVersionProvider, localId);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<StockTransfer>, std::optional<StockTransferStatus>> stockTransfersProvider{
    QStringLiteral("stockTransfersProvider"),
    [](Ref ref, std::optional<StockTransferStatus> status) {
      return sts::listInWorkspace<StockTransfer>(ref, stockTransfersRepositoryProvider, status);
    },
    Lifetime::autoDispose};

const StateProviderFamily<int, QString> stockTransferBundleVersionProvider{
    QStringLiteral("stockTransferBundleVersionProvider"), [](Ref &, const QString &) { return 0; },
    Lifetime::autoDispose};

const FutureProviderFamily<std::optional<StockTransferBundle>, QString> stockTransferProvider{
    QStringLiteral("stockTransferProvider"),
    [](Ref ref, QString localId) {
      // Transfers need their own maker because the bundle has a third part, the single units, read
      // by a separate repository call. The reads follow each other without a suspension point
      // between them.
      return sts::bundleInWorkspace<StockTransferBundle>(
          ref, stockTransfersRepositoryProvider, stockTransferBundleVersionProvider, localId,
          [](StockTransfersRepository &repository, const StockTransfer &transfer, const QString &id, const QString &workspace) {
            return StockTransferBundle{transfer, repository.itemsFor(id, workspace), repository.unitItemsFor(id, workspace)};
          });
    },
    Lifetime::autoDispose};

QCoro::Task<BatchReceiptResult<BatchReceipt>> BatchReceiptActionsController::create(QList<BatchReceiptLineInput> lines,
                                                                                    std::optional<QString> supplierId) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoReceiptWorkspace);
  BatchReceiptResult<BatchReceipt> result =
      ref_.read(batchReceiptsRepositoryProvider)->create(sts::actorOf(ref_), lines, supplierId, workspace);
  // Runs whether or not the result is an error. No counter is bumped, as a record just created has
  // no open detail yet.
  ref_.container().invalidate(batchReceiptsProvider);
  co_return result;
}

QCoro::Task<BatchReceiptResult<QString>> BatchReceiptActionsController::createViaGrn(QString branchId,
                                                                                   QList<BatchReceiptLineInput> lines,
                                                                                   QString managerPin,
                                                                                   QString supplierId) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoReceiptWorkspace);
  BatchReceiptResult<QString> result = ref_.read(batchReceiptsRepositoryProvider)
                                           ->createViaGrn(branchId, sts::actorOf(ref_), lines, managerPin, supplierId,
                                                          workspace);
  ref_.container().invalidate(batchReceiptsProvider);
  co_return result;
}

QCoro::Task<BatchReceiptResult<BatchReceipt>> BatchReceiptActionsController::removeLine(QString batchNo, QString localId,
                                                                                        QString productId) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoReceiptWorkspace);
  BatchReceiptResult<BatchReceipt> result =
      ref_.read(batchReceiptsRepositoryProvider)->removeLine(batchNo, localId, productId, workspace);
  // Only the open receipt reloads; the lists do not show lines.
  ref_.container().update(batchReceiptBundleVersionProvider(localId), [](int version) { return version + 1; });
  co_return result;
}

QCoro::Task<BatchReceiptResult<BatchReceipt>> BatchReceiptActionsController::finalize(QString localId,
                                                                                      QString managerPin) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoReceiptWorkspace);
  // The till's branch context goes along as it is at this moment, and it may be none.
  BatchReceiptResult<BatchReceipt> result =
      ref_.read(batchReceiptsRepositoryProvider)
          ->finalize(sts::actorOf(ref_), localId, managerPin, workspace, ref_.read(branchContextProvider));
  sts::bumpAndReload(ref_, batchReceiptBundleVersionProvider, localId, batchReceiptsProvider);
  co_return result;
}

QCoro::Task<BatchReceiptResult<BatchReceipt>> BatchReceiptActionsController::cancel(QString localId, QString reason) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoReceiptWorkspace);
  BatchReceiptResult<BatchReceipt> result =
      ref_.read(batchReceiptsRepositoryProvider)->cancel(sts::actorOf(ref_), localId, reason, workspace);
  sts::bumpAndReload(ref_, batchReceiptBundleVersionProvider, localId, batchReceiptsProvider);
  co_return result;
}

// Shared by finalize and cancel, which can change the take's status; updateCount bumps the counter
// alone and create reloads the lists alone.
void StockTakeActionsController::refresh(const QString &localId) {
  sts::bumpAndReload(ref_, stockTakeBundleVersionProvider, localId, stockTakesProvider);
}

QCoro::Task<StockTakeResult<StockTake>> StockTakeActionsController::create(std::optional<QString> branchId) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTakeWorkspace);
  // A count taken without choosing a branch is of the till's own branch, and the server is told so.
  if (!branchId) {
    // Only an absent branch is filled in; one the caller chose is kept. When the till's context
    // does not pass isRealBranch, branchId stays none and is handed on that way.
    if (const std::optional<BranchContext> till = ref_.read(branchContextProvider); isRealBranch(till)) branchId = till->branchId;
  }
  StockTakeResult<StockTake> result =
      ref_.read(stockTakesRepositoryProvider)->create(branchId, sts::actorOf(ref_), workspace);
  ref_.container().invalidate(stockTakesProvider);
  co_return result;
}

QCoro::Task<StockTakeResult<StockTakeItem>> StockTakeActionsController::updateCount(QString batchId, qint64 countedQty,
                                                                                   QString localId) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTakeWorkspace);
  StockTakeResult<StockTakeItem> result =
      ref_.read(stockTakesRepositoryProvider)->updateLineCount(batchId, countedQty, localId, workspace);
  // Only the open record reloads; the lists do not show counts.
  ref_.container().update(stockTakeBundleVersionProvider(localId), [](int version) { return version + 1; });
  co_return result;
}

QCoro::Task<StockTakeResult<StockTake>> StockTakeActionsController::finalize(QString localId, QString managerPin) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTakeWorkspace);
  StockTakeResult<StockTake> result =
      ref_.read(stockTakesRepositoryProvider)->finalize(sts::actorOf(ref_), localId, managerPin, workspace);
  refresh(localId);
  co_return result;
}

QCoro::Task<StockTakeResult<StockTake>> StockTakeActionsController::cancel(QString localId, QString reason) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTakeWorkspace);
  StockTakeResult<StockTake> result =
      ref_.read(stockTakesRepositoryProvider)->cancel(sts::actorOf(ref_), localId, reason, workspace);
  refresh(localId);
  co_return result;
}

void StockTransferActionsController::refresh(const QString &localId) {
  sts::bumpAndReload(ref_, stockTransferBundleVersionProvider, localId, stockTransfersProvider);
}

QCoro::Task<StockTransferResult<StockTransfer>> StockTransferActionsController::create(
    QString fromBranchId, QList<StockTransferDraftItem> items, std::optional<QString> notes, QString toBranchId,
    QList<StockTransferDraftUnit> units) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTransferWorkspace);
  // fromBranchId and toBranchId are both plain strings, so exchanging them would compile and
  // reverse the transfer.
  StockTransferResult<StockTransfer> result = ref_.read(stockTransfersRepositoryProvider)
                                                  ->create(sts::actorOf(ref_), fromBranchId, items, notes, toBranchId,
                                                           units, workspace);
  ref_.container().invalidate(stockTransfersProvider);
  co_return result;
}

QCoro::Task<StockTransferResult<StockTransfer>> StockTransferActionsController::send(QString localId, QString managerPin) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTransferWorkspace);
  // Here the actor comes third, while cancel passes it first. These arguments are all strings, so
  // the compiler does not catch a call written in the other method's order.
  StockTransferResult<StockTransfer> result =
      ref_.read(stockTransfersRepositoryProvider)->send(localId, managerPin, sts::actorOf(ref_), workspace);
  refresh(localId);
  co_return result;
}

QCoro::Task<StockTransferResult<StockTransfer>> StockTransferActionsController::receive(QString localId,
                                                                                       QString managerPinHash,
                                                                                       QString managerUserId,
                                                                                       std::optional<QString> reason) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTransferWorkspace);
  // Takes managerPinHash and managerUserId, where send takes managerPin. Both pass through
  // unchanged: nothing is hashed or checked in this method, so the caller must supply them in that
  // form.
  StockTransferResult<StockTransfer> result =
      ref_.read(stockTransfersRepositoryProvider)
          ->receive(localId, managerPinHash, managerUserId, reason, sts::actorOf(ref_), workspace);
  refresh(localId);
  co_return result;
}

QCoro::Task<StockTransferResult<StockTransfer>> StockTransferActionsController::cancel(QString localId,
                                                                                      QString managerPinHash,
                                                                                      QString managerUserId,
                                                                                      std::optional<QString> reason) {
  const QString workspace = sts::requireWorkspace(ref_, sts::kNoTransferWorkspace);
  // The reason may be none here, whereas cancelling a receipt or a take requires a string.
  StockTransferResult<StockTransfer> result =
      ref_.read(stockTransfersRepositoryProvider)
          ->cancel(sts::actorOf(ref_), localId, managerPinHash, managerUserId, reason, workspace);
  refresh(localId);
  co_return result;
}

// Fetches the transfers from the server and merges them into the repository. True means an answer
// was merged, even when it changed nothing; false means nothing was asked, the request failed, or
// the answer could no longer be merged. Unlike the other actions it answers false without a
// workspace instead of throwing.
QCoro::Task<bool> StockTransferActionsController::pullFromServer() {
  const std::optional<Workspace> active = ref_.read(activeWorkspaceProvider);
  if (!active || active->slug.isEmpty()) co_return false;
  // Kept to compare after the wait and to merge under the workspace the request was made for.
  const QString workspace = active->slug;
  const std::shared_ptr<StockTransfersClient> client = ref_.read(stockTransfersClientProvider);
  if (!client) co_return false;
  const std::optional<BranchContext> branch = ref_.read(branchContextProvider);
  const std::optional<QString> branchId = isRealBranch(branch) ? std::optional<QString>(branch->branchId) : std::nullopt;
  // The container is held for the wait: the controller may be rebuilt while the answer is on its way.
  ProviderContainer &container = ref_.container();
  const auto answer = co_await client->list(branchId);
  if (answer.isErr()) co_return false;
  // Asked again after the wait: if the request left for workspace a and the user switched to b
  // meanwhile, the answer is dropped before it reaches a repository.
  const std::optional<Workspace> still = container.read(activeWorkspaceProvider);
  if (!still || still->slug != workspace) co_return false;  // another workspace's list is not this one's
  std::shared_ptr<StockTransfersRepository> repository;
  try {
    // Read after the wait, so it is the current repository and not one from before. A StateError
    // from this read ends the pull as false instead of escaping to the caller.
    repository = container.read(stockTransfersRepositoryProvider);
  } catch (const StateError &) {
    co_return false;
  }
  // At 0 nothing reloads. A number above 0 does not tell which transfers it concerns, so each one
  // in the answer is bumped, changed or not, and the lists are invalidated once after the loop.
  if (repository->mergeFromServer(answer.value(), workspace) > 0) {
    for (const ServerStockTransfer &transfer : answer.value()) {
      container.update(stockTransferBundleVersionProvider(transfer.localId), [](int value) { return value + 1; });
    }
    container.invalidate(stockTransfersProvider);
  }
  co_return true;
}

// This builder and the two below watch nothing: a controller reads the workspace, user and
// repositories through its ref at each call, so switching workspace needs no new controller.
const Provider<std::shared_ptr<BatchReceiptActionsController>> batchReceiptActionsControllerProvider{
    QStringLiteral("batchReceiptActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<BatchReceiptActionsController>(ref); }};

const Provider<std::shared_ptr<StockTakeActionsController>> stockTakeActionsControllerProvider{
    QStringLiteral("stockTakeActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<StockTakeActionsController>(ref); }};

const Provider<std::shared_ptr<StockTransferActionsController>> stockTransferActionsControllerProvider{
    QStringLiteral("stockTransferActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<StockTransferActionsController>(ref); }};

}  // namespace tavro
