// The widgets behind storefront_categories_screen.h (StorefrontCategoriesScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen.h"
#include "tavrolinde_mobile/src/state/storefront_categories.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class StorefrontCategoriesScreen final : public QWidget {
 public:
  StorefrontCategoriesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  QCoro::Task<void> load();
  QCoro::Task<void> rename(StorefrontCategory category);
  void showUncategorized();

 private:
  void render();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  std::optional<StorefrontCategoryAxis> axis_;
  std::optional<QString> error_;
  bool loading_ = true;
  QVBoxLayout *body_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
