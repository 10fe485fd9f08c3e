/*
 * Connects the screens to the reorder and distribution clients: two auto-disposed providers do the
 * reading, and free functions create, finalize or cancel a draft. The providers turn an error
 * result into an exception, while the free functions hand it back as a value. After a successful
 * write the order list is invalidated, so its next read asks the server again. The batches offered
 * for a new distribution come from the device's database instead.
 */
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/online_stock_writes.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

const FutureProviderFamily<ReorderSuggestions, ReorderQuery> reorderSuggestionsProvider{
    QStringLiteral("reorderSuggestionsProvider"),
    [](Ref ref, ReorderQuery query) -> QCoro::Task<ReorderSuggestions> {
      const std::shared_ptr<ReorderClient> client = ref.watch(reorderClientProvider);
      if (!client) throw ReorderFailure(ReorderError(ReorderErrorKind::missingWorkspace, QStringLiteral("No active workspace")));
      const Result<ReorderSuggestions, ReorderError> answer = co_await client->fetchSuggestions(query.branchId, query.days);
      if (answer.isErr()) throw ReorderFailure(answer.error());
      co_return answer.value();
    },
    Lifetime::autoDispose};

const FutureProvider<DistributionSnapshot> distributionListProvider{
    QStringLiteral("distributionListProvider"),
    [](Ref ref) -> QCoro::Task<DistributionSnapshot> {
      const std::shared_ptr<DistributionClient> client = ref.watch(distributionClientProvider);
      // A missing client is an answer here and not an error, unlike in the suggestions above; the
      // flag lets a watcher tell it from a workspace with no orders.
      if (!client) co_return DistributionSnapshot{{}, true};
      const Result<DistributionPage, AuthApiError> page = co_await client->list();
      if (page.isErr()) throw ApiErrorException(page.error());
      co_return DistributionSnapshot{page.value().items, false};
    },
    Lifetime::autoDispose};

std::optional<QList<DistributionBatchRow>> distributableBatches(ProviderContainer &container) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
  // nullopt stands for a database that is not ready, which callers can tell from an empty list of
  // eligible batches.
  if (!database) return std::nullopt;
  // ISO text opens with the date as yyyy-MM-dd, so cutting at ten characters drops the time.
  const QString today = container.read(clockProvider)->nowUtc().toString(Qt::ISODate).left(10);
  return eligibleDistributionBatches(database->connection(), today);
}

// createDistributionDraft makes the same null test again, so a true here may still be followed by
// the unauthorised answer if the client goes away in between.
bool canCreateDistributionDraft(ProviderContainer &container) { return container.read(distributionClientProvider) != nullptr; }

QCoro::Task<Result<DistributionCreateResult, AuthApiError>> createDistributionDraft(ProviderContainer &container, QString fromBranchId,
                                                                                    QList<DistributionLineInput> lines,
                                                                                    std::optional<QString> notes) {
  const std::shared_ptr<DistributionClient> client = container.read(distributionClientProvider);
  if (!client) co_return Err(AuthApiError::unauthorized(QStringLiteral("Not signed in")));
  Result<DistributionCreateResult, AuthApiError> answer = co_await client->create(std::move(fromBranchId), std::move(lines), std::move(notes));
  // A failed create changes nothing in the list, so the value already held is kept.
  if (answer.isOk()) container.invalidate(distributionListProvider);
  co_return answer;
}

bool canSettleDistributionDraft(ProviderContainer &container) { return container.read(distributionClientProvider) != nullptr; }

QCoro::Task<Result<void, AuthApiError>> settleDistributionDraft(ProviderContainer &container, DistributionOrder order, bool finalize,
                                                                QString managerUserId, QString managerPin) {
  const std::shared_ptr<DistributionClient> client = container.read(distributionClientProvider);
  if (!client) co_return Err(AuthApiError::unauthorized(QStringLiteral("Not signed in")));
  // Both branches below pass on this hash, not the PIN itself.
  QString hash = pinAttestationHash(managerUserId, managerPin);
  // Exactly one branch fills this, so the dereferences further down find a value.
  std::optional<Result<void, AuthApiError>> answer;
  if (finalize) {
    answer = co_await finalizeDistributionOrder(container, std::move(order), std::move(hash));
  } else {
    answer = co_await client->cancel(order.id, std::move(hash));
  }
  if (answer->isOk()) container.invalidate(distributionListProvider);
  co_return *answer;
}

}  // namespace tavro
