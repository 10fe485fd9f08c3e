/*
 * Reads the storefront category axis, renames a category, and turns answers and failures into this
 * client's own types. fetchAxis and rename take the same path: send the request, map a failure
 * with mapAuthErrorToCategory, otherwise parse the answer with the matching fromJson. Members
 * missing from an answer become defaults rather than errors, so an empty object reads as an axis
 * without categories or as a rename that updated 0 products.
 */
#include "tavrolinde_mobile/src/net/product_categories_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

StorefrontCategoryAxis StorefrontCategoryAxis::fromJson(const Json &data) {
  StorefrontCategoryAxis axis;
  axis.column = readString(data, "column");
  if (const Json *categories = asArray(data, "categories")) {
    for (const Json &element : *categories) {
      if (!element.is_object()) continue;
      StorefrontCategory category = StorefrontCategory::fromJson(element);
      // A category without a value is dropped and not added to uncategorizedCount, which stays the
      // server's own figure.
      if (!category.value.isEmpty()) axis.categories.append(std::move(category));
    }
  }
  axis.uncategorizedCount = looseWireInteger(data, "uncategorized_count").value_or(0);
  return axis;
}

CategoryRenameResult CategoryRenameResult::fromJson(const Json &data) {
  CategoryRenameResult result;
  result.updated = looseWireInteger(data, "updated").value_or(0);
  // Comparing the optional with true makes an absent flag false, like an explicit false.
  result.merged = readBool(data, "merged") == true;
  result.noop = readBool(data, "noop") == true;
  result.caseOnly = readBool(data, "case_only") == true;
  return result;
}

QString CategoryError::typeName() const {
  switch (kind_) {
    case CategoryErrorKind::validation: return QStringLiteral("CategoryValidationError");
    case CategoryErrorKind::server: return QStringLiteral("CategoryServerError");
    case CategoryErrorKind::unauthorized: return QStringLiteral("CategoryUnauthorizedError");
    case CategoryErrorKind::network: return QStringLiteral("CategoryNetworkError");
  }
  // Reached only by a value outside the enumeration; the cases above return for each named kind.
  return QStringLiteral("CategoryError");
}

CategoryError mapAuthErrorToCategory(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      // Only this kind passes a code, since CategoryError::code() returns one for validation
      // alone; "unknown" stands in when the server gave none.
      return CategoryError(CategoryErrorKind::validation, error.message(), error.code().value_or(QStringLiteral("unknown")));
    case AuthApiErrorKind::server: return CategoryError(CategoryErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return CategoryError(CategoryErrorKind::unauthorized, error.message());
    default: return CategoryError(CategoryErrorKind::network, error.message());
  }
}

QCoro::Task<Result<StorefrontCategoryAxis, CategoryError>> ProductCategoriesClient::fetchAxis() {
  // The coroutine holds its own reference to the API client, so the request can finish even if
  // this object is destroyed while waiting. Nothing after the co_await touches a member.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products/categories"));
  if (answer.isErr()) co_return Err(mapAuthErrorToCategory(answer.error()));
  co_return Ok(StorefrontCategoryAxis::fromJson(answer.value()));
}

QCoro::Task<Result<CategoryRenameResult, CategoryError>> ProductCategoriesClient::rename(QString from, QString to) {
  Json body = Json::object();
  body["from"] = utf8FromQString(from);
  body["to"] = utf8FromQString(to);
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->postJson(QStringLiteral("/api/products/categories/rename"), std::move(body));
  if (answer.isErr()) co_return Err(mapAuthErrorToCategory(answer.error()));
  co_return Ok(CategoryRenameResult::fromJson(answer.value()));
}

const Provider<std::shared_ptr<ProductCategoriesClient>> productCategoriesClientProvider{
    QStringLiteral("productCategoriesClientProvider"), [](Ref &ref) -> std::shared_ptr<ProductCategoriesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ProductCategoriesClient>(std::move(api));
    }};

}  // namespace tavro
