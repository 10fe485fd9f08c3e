/*
 * Reads branches over the API client and hands back either parsed branches or a BranchesError.
 * Both reads follow one path: send the request, map a failed answer through
 * BranchesError::fromApiError, then find the JSON that holds the branch data and give it to
 * Branch::fromJson. The provider at the end builds the client.
 */
#include "tavrolinde_mobile/src/net/branches_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QUrl>

namespace tavro {

BranchesError BranchesError::fromApiError(const AuthApiError &error) {
  if (error.isUnauthorized()) return BranchesError{BranchesErrorKind::unauthorized, error.message(), std::nullopt, 0};
  if (error.isValidation()) {
    // A missing branch arrives as a validation error, so its code is what separates notFound from
    // the other refusals. The code is kept in both cases.
    const bool missing = error.code() == QStringLiteral("not_found");
    return BranchesError{missing ? BranchesErrorKind::notFound : BranchesErrorKind::validation, error.message(), error.code(), 0};
  }
  if (error.isServer()) return BranchesError{BranchesErrorKind::server, error.message(), error.code(), error.status()};
  return BranchesError{BranchesErrorKind::network, error.message(), std::nullopt, 0};
}

QString BranchesError::typeName() const {
  switch (kind) {
    case BranchesErrorKind::unauthorized: return QStringLiteral("BranchesUnauthorizedError");
    case BranchesErrorKind::notFound: return QStringLiteral("BranchesNotFoundError");
    case BranchesErrorKind::validation: return QStringLiteral("BranchesValidationError");
    case BranchesErrorKind::server: return QStringLiteral("BranchesServerError");
    case BranchesErrorKind::network: break;
  }
  return QStringLiteral("BranchesNetworkError");
}

QCoro::Task<Result<BranchesPage, BranchesError>> BranchesClient::listBranches(bool includeInactive) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  if (includeInactive) options.query.append({QStringLiteral("include_inactive"), QStringLiteral("true")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/branches"), std::move(options));
  if (answer.isErr()) co_return Err(BranchesError::fromApiError(answer.error()));
  const Json *items = asArray(answer.value(), "items");
  // The request itself succeeded here, so the 500 is set by this client to fit the rule that a
  // server error carries a status.
  if (!items) co_return Err(BranchesError{BranchesErrorKind::server, QStringLiteral("The branch list had no items"), std::nullopt, 500});
  BranchesPage page;
  for (const Json &item : *items) {
    if (item.is_object()) page.branches.append(Branch::fromJson(item));
  }
  co_return Ok(std::move(page));
}

QCoro::Task<Result<Branch, BranchesError>> BranchesClient::getBranch(QString id) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("branch id"));
  // An id that cannot be made into a path segment ends here, before a request is sent, and its
  // error takes the same mapping as a failed answer.
  if (segment.isErr()) co_return Err(BranchesError::fromApiError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/branches/") + segment.value());
  if (answer.isErr()) co_return Err(BranchesError::fromApiError(answer.error()));
  const Json &body = answer.value();
  const Json *branch = asObject(body, "branch");
  if (!branch) {
    // `branch` points into `answer`, which must stay alive until the parse below. For
    // {"data":{"branch":{...}}} the inner object is taken; for {"data":{"id":"7"}} the "data"
    // object itself is the branch.
    if (const Json *data = asObject(body, "data")) branch = asObject(*data, "branch") ? asObject(*data, "branch") : data;
  }
  co_return Ok(Branch::fromJson(branch ? *branch : body));
}

const Provider<std::shared_ptr<BranchesClient>> branchesClientProvider{
    QStringLiteral("branchesClientProvider"), [](Ref &ref) -> std::shared_ptr<BranchesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The client's methods use api_ without a check, so it is not built on a null one; users of
      // the provider must test for null.
      if (!api) return nullptr;
      return std::make_shared<BranchesClient>(std::move(api));
    }};

}  // namespace tavro
