#include "tavrolinde_mobile/src/state/branches_list_provider.h"

#include "tavrolinde_mobile/src/net/branches_client.h"

namespace tavro {

namespace branches_list_detail {

QList<Branch> withoutInactive(QList<Branch> branches, const BranchesQuery &query) {
  if (query.includeInactive) return branches;
  branches.removeIf([](const Branch &branch) { return !branch.isActive; });
  return branches;
}

QCoro::Task<BranchesSnapshot> loadBranches(Ref ref, BranchesQuery query) {
  ref.watch(branchesCacheBumpProvider);
  const std::shared_ptr<BranchesClient> client = ref.watch(branchesClientProvider);
  if (!client) co_return BranchesSnapshot{sampleBranches(query), true};
  const Result<BranchesPage, BranchesError> page = co_await client->listBranches(query.includeInactive);
  if (page.isErr()) co_return BranchesSnapshot{sampleBranches(query), true};
  co_return BranchesSnapshot{withoutInactive(page.value().branches, query), false};
}

}  // namespace branches_list_detail

const FutureProviderFamily<BranchesSnapshot, BranchesQuery> branchesListProvider{
    QStringLiteral("branchesListProvider"),
    [](Ref ref, BranchesQuery query) { return branches_list_detail::loadBranches(std::move(ref), query); },
    Lifetime::autoDispose};

QList<Branch> sampleBranches(const BranchesQuery &query) {
  const QList<Branch> all{
      {QStringLiteral("brn_mock_main"), QStringLiteral("Main branch"), true, true},
      {QStringLiteral("brn_mock_branch2"), QStringLiteral("Second branch"), false, true},
      {QStringLiteral("brn_mock_archived"), QStringLiteral("Archived branch"), false, false},
  };
  return branches_list_detail::withoutInactive(all, query);
}

}  // namespace tavro
