// The widgets behind product_add_variants_card.h (ProductAddVariantsCard), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_add_variants_card.h"
#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;

namespace tavro {

class ProviderContainer;

class ProductAddVariantsCard final : public QWidget {
 public:
  ProductAddVariantsCard(ProviderContainer &container, QString productId, QWidget *parent = nullptr);

  // Opens the define-variants sheet with this product as one of the combinations of a new group.
  QCoro::Task<void> addVariants();

 private:
  void refresh();
  void retranslate();

  ProviderContainer &container_;
  QString productId_;
  QLabel *title_ = nullptr;
  QLabel *subtitle_ = nullptr;
};

}  // namespace tavro
