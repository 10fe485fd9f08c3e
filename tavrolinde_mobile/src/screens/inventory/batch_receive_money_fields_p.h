// The widgets behind batch_receive_money_fields.h (BatchReceiveCostField, BatchReceiveMrpField,
// BatchReceiveLineChargeFields), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields.h"
#include "tavrolinde_mobile/src/util/validators.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

#include "tavrolinde_shared/src/tokens/color_token.h"

class QLabel;
class QLineEdit;
class QLabel;

namespace tavro {

class GrnLineDiscountField;
class GrnLineVatField;

class BatchReceiveCostField final : public QWidget {
 public:
  BatchReceiveCostField(bool perUnit, QWidget *parent = nullptr);
  QLineEdit *input() const { return input_; }
  // The serialized form labels the cost per unit.
  void setPerUnit(bool perUnit);
  // The product's MRP in paisa and pack size (0 and 1 when none is picked).
  void setProduct(qint64 mrpPaisa, qint64 packSize);
  bool packHintShown() const;

 private:
  void refresh();
  qint64 mrpPaisa_ = 0;
  qint64 packSize_ = 1;
  QLabel *label_;
  QLineEdit *input_;
  QLabel *error_;
  QLabel *hint_;
};

class BatchReceiveMrpField final : public QWidget {
 public:
  explicit BatchReceiveMrpField(QWidget *parent = nullptr);
  QLineEdit *input() const { return input_; }

 private:
  QLineEdit *input_;
  QLabel *error_;
};

class BatchReceiveLineChargeFields final : public QWidget {
 public:
  BatchReceiveLineChargeFields(std::function<void()> onChanged, QWidget *parent = nullptr);
  QLineEdit *vatInput() const;
  QLineEdit *discountInput() const;
  GrnLineVatField *vatField() const { return vat_; }
  GrnLineDiscountField *discountField() const { return discount_; }
  // Re-reads both texts against the line's goods total.
  void setGoodsMinor(qint64 goodsMinor);

 private:
  qint64 goodsMinor_ = 0;
  GrnLineVatField *vat_;
  GrnLineDiscountField *discount_;
};

}  // namespace tavro
