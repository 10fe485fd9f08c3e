// The storefront categories of the shop's products: the distinct values of the product column the online
// storefront groups products by, each with its product and listed counts, and the rename (or merge) of one.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/storefront_category.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct StorefrontCategoryAxis {
  std::optional<QString> column;
  // Categories with a value, in the server's order.
  QList<StorefrontCategory> categories;
  qint64 uncategorizedCount = 0;

  static StorefrontCategoryAxis fromJson(const Json &data);
  bool operator==(const StorefrontCategoryAxis &) const = default;
};

struct CategoryRenameResult {
  qint64 updated = 0;
  // The new name existed already: the two categories became one.
  bool merged = false;
  // Nothing changed.
  bool noop = false;
  // Only the spelling changed, on products already grouped together.
  bool caseOnly = false;

  static CategoryRenameResult fromJson(const Json &data);
  bool operator==(const CategoryRenameResult &) const = default;
};

enum class CategoryErrorKind { validation, server, unauthorized, network };

class CategoryError {
 public:
  CategoryError(CategoryErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  CategoryErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  std::optional<QString> code() const {
    return kind_ == CategoryErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // "CategoryValidationError", "CategoryServerError", "CategoryUnauthorizedError", "CategoryNetworkError".
  QString typeName() const;
  bool operator==(const CategoryError &) const = default;

 private:
  CategoryErrorKind kind_;
  QString message_;
  QString code_;
};

CategoryError mapAuthErrorToCategory(const AuthApiError &error);

class ProductCategoriesClient {
 public:
  explicit ProductCategoriesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<StorefrontCategoryAxis, CategoryError>> fetchAxis();
  // Both values are sent as given; the caller trims and reloads the axis afterwards.
  QCoro::Task<Result<CategoryRenameResult, CategoryError>> rename(QString from, QString to);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<ProductCategoriesClient>> productCategoriesClientProvider;

}  // namespace tavro
