#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"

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
      if (!client) co_return DistributionSnapshot{{}, true};
      const Result<DistributionPage, AuthApiError> page = co_await client->list();
      if (page.isErr()) throw ApiErrorException(page.error());
      co_return DistributionSnapshot{page.value().items, false};
    },
    Lifetime::autoDispose};

}  // namespace tavro
