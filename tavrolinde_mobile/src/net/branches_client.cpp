#include "tavrolinde_mobile/src/net/branches_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

QCoro::Task<Result<BranchesPage, BranchesError>> BranchesClient::listBranches(bool includeInactive) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  if (includeInactive) options.query.append({QStringLiteral("include_inactive"), QStringLiteral("true")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/branches"), std::move(options));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    co_return Err(BranchesError{error.message(), error.code(), error.isServer() ? error.status() : 0});
  }
  const Json *items = asArray(answer.value(), "items");
  if (!items) co_return Err(BranchesError{QStringLiteral("The branch list had no items"), std::nullopt, 0});
  BranchesPage page;
  for (const Json &item : *items) {
    if (item.is_object()) page.branches.append(Branch::fromJson(item));
  }
  co_return Ok(std::move(page));
}

const Provider<std::shared_ptr<BranchesClient>> branchesClientProvider{
    QStringLiteral("branchesClientProvider"), [](Ref &ref) -> std::shared_ptr<BranchesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<BranchesClient>(std::move(api));
    }};

}  // namespace tavro
