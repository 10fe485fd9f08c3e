// The widgets behind federated_catalog_search.h (FederatedCatalogSearchView), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search.h"
#include "tavrolinde_mobile/src/net/catalog_values.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tavro {

class FilterChip;

// The query field (the form names it "product-add-catalog-search"), the kind chips "product-add-gadget-kind-<kind>", then the spinner, the error
// box ("product-add-catalog-search-error"), the closed banner, "No catalog match." or the rows
// "product-add-gadget-result-<source>-<id>".
class FederatedCatalogSearchView final : public QWidget {
 public:
  FederatedCatalogSearchView(FederatedSearchProps props, QLineEdit *edit, QWidget *parent = nullptr);

  void setProps(FederatedSearchProps props);
  const FederatedSearchProps &props() const { return props_; }
  QLineEdit *edit() const { return edit_; }

 private:
  void rebuildResults();
  QWidget *buildError(const CatalogError &error);
  QWidget *buildRows();

  FederatedSearchProps props_;
  QLineEdit *edit_;
  QList<FilterChip *> kindChips_;
  QWidget *area_;
  QVBoxLayout *areaLayout_;
};

}  // namespace tavro
