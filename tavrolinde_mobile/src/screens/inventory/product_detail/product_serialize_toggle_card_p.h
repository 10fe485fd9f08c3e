// The widgets behind product_serialize_toggle_card.h (ProductSerializeToggleCard), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_serialize_toggle_card.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class ProductSerializeToggleCard final : public QWidget {
 public:
  ProductSerializeToggleCard(ProviderContainer &container, QString productId, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  QCoro::Task<void> turnOn();

 private:
  void refresh();

  ProviderContainer &container_;
  QString productId_;
  qint64 totalStock_ = 0;
  bool busy_ = false;
  QCheckBox *toggle_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *subtitle_ = nullptr;
  QLabel *icon_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
