// The add-product form ("/home/inventory/products/new") for callers outside the inventory: the page, or its
// form alone inside another sheet, adopting the product it creates.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_outcome.h"

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

struct ProductAddParams {
  std::optional<QString> initialName{};
  // The caller wants the product's id back instead of the created-product sheet.
  bool adopt = false;
  // The form alone, without the page's app bar (inside another sheet).
  bool embedded = false;
  ProductAddAdopt::OnAdopted onAdopted{};
};

QWidget *makeProductAddScreen(ProviderContainer &container, Router *router, ProductAddParams params,
                              QWidget *parent = nullptr);

}  // namespace tavro
