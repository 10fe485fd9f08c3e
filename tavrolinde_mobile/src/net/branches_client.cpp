#include "tavrolinde_mobile/src/net/branches_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include <QUrl>

namespace tavro {

namespace branches_client_detail {

BranchesError fromApiError(const AuthApiError &error) {
  return BranchesError{error.message(), error.code(), error.isServer() ? error.status() : 0};
}

}  // namespace branches_client_detail

QCoro::Task<Result<BranchesPage, BranchesError>> BranchesClient::listBranches(bool includeInactive) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  if (includeInactive) options.query.append({QStringLiteral("include_inactive"), QStringLiteral("true")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/branches"), std::move(options));
  if (answer.isErr()) co_return Err(branches_client_detail::fromApiError(answer.error()));
  const Json *items = asArray(answer.value(), "items");
  if (!items) co_return Err(BranchesError{QStringLiteral("The branch list had no items"), std::nullopt, 0});
  BranchesPage page;
  for (const Json &item : *items) {
    if (item.is_object()) page.branches.append(Branch::fromJson(item));
  }
  co_return Ok(std::move(page));
}

QCoro::Task<Result<Branch, BranchesError>> BranchesClient::getBranch(QString id) {
  const QString path = QStringLiteral("/api/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
  const ApiResult answer = co_await api_->getJson(path);
  if (answer.isErr()) co_return Err(branches_client_detail::fromApiError(answer.error()));
  const Json &body = answer.value();
  const Json *branch = asObject(body, "branch");
  if (!branch) {
    if (const Json *data = asObject(body, "data")) branch = asObject(*data, "branch");
  }
  co_return Ok(Branch::fromJson(branch ? *branch : body));
}

const Provider<std::shared_ptr<BranchesClient>> branchesClientProvider{
    QStringLiteral("branchesClientProvider"), [](Ref &ref) -> std::shared_ptr<BranchesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<BranchesClient>(std::move(api));
    }};

}  // namespace tavro
