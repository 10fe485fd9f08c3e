// The website's departments as the categories page shows and renames them: the product field the server
// groups by with each category's product count, and a rename (or a merge into a category of the name typed).
// Each request is sent at once and answers none when no workspace is active (nothing is sent).
#pragma once

#include "tavrolinde_mobile/src/net/product_categories_client.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether the categories can be asked for now: a workspace is active.
bool canAskStorefrontCategories(ProviderContainer &container);

QCoro::Task<std::optional<Result<StorefrontCategoryAxis, CategoryError>>> readStorefrontCategories(ProviderContainer &container);
QCoro::Task<std::optional<Result<CategoryRenameResult, CategoryError>>> renameStorefrontCategory(ProviderContainer &container,
                                                                                                 QString from, QString to);

}  // namespace tavro
