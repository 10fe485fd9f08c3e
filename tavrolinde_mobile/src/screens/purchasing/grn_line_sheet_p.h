// The widget classes of grn_line_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet.h"
#include "tavrolinde_mobile/src/net/order_types.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class GrnLineDiscountField;
class GrnLineMrpField;
class GrnLineVatField;
class GrnPackEntryFields;
class GrnQtyPackWarning;
class PickField;
class ProviderContainer;

class GrnLineSheet final : public QWidget {
  Q_OBJECT

 public:
  // The seed is taken by reference and the callback by value, so onCommit_ can hold its own copy
  // of the callback; whatever that callback captures must stay valid as long as the sheet can call
  // it.
  GrnLineSheet(ProviderContainer &container, bool nonVirarozi, bool hasExpiry,
               std::function<void(GoodsReceiptLineInput)> onCommit,
               const std::optional<GoodsReceiptLineInput> &seed = std::nullopt, QWidget *parent = nullptr);

  // Public beside the private pickProduct(), so a hit can be applied without opening the picker.
  void applyProduct(const OrderProductHit &hit);
  void setExpiry(QDate day);
  // Returns a reference into the sheet: copy the value if it has to outlive the sheet or a later
  // change of date.
  const std::optional<QDateTime> &expiry() const { return expiry_; }
  bool isValid() const;
  bool expiryExpired() const;
  std::optional<qint64> piecesPerPack() const { return piecesPerPack_; }

 private:
  QCoro::Task<void> pickProduct();
  QCoro::Task<void> pickExpiry();
  // Amounts are whole paisa and quantities whole numbers. An empty optional is distinct from 0, so
  // test for a value before calculating with it.
  std::optional<qint64> unitCostPaisa() const;
  std::optional<qint64> qtyValue() const;
  std::optional<qint64> mrpPaisa() const;
  bool mrpInvalid() const;
  // The field is a parameter, so one parsing rule can serve more than one charge input.
  std::optional<qint64> chargePaisa(const QLineEdit *input) const;
  bool chargeInvalid(const QLineEdit *input) const;
  qint64 lineGoodsMinor() const;
  bool discountOverCeiling() const;
  bool packAware() const;
  std::optional<QString> packCostEcho() const;
  void remakePackEntry();
  void applyPackTrapFix();
  void commit();
  void refresh();
  void placeCostField();

  // Held by reference, so the container must outlive the sheet.
  ProviderContainer &container_;
  bool nonVirarozi_;
  bool hasExpiry_;
  bool bengali_;
  std::function<void(GoodsReceiptLineInput)> onCommit_;
  QString productId_;
  QString productName_;
  std::optional<QString> variantLabel_;
  std::optional<QString> poLineId_;
  bool serialized_ = false;
  // Holds a date with a time although setExpiry() takes a bare day; none means that no expiry is
  // set.
  std::optional<QDateTime> expiry_;
  bool packMode_ = false;
  std::optional<qint64> piecesPerPack_;
  std::optional<QString> pieceUnit_;

  // The widget pointers start null, so code that runs before they are assigned must not
  // dereference them.
  PickField *product_ = nullptr;
  QWidget *serialBox_ = nullptr;
  QPlainTextEdit *serials_ = nullptr;
  QLabel *unitCount_ = nullptr;
  QLabel *duplicates_ = nullptr;
  QLineEdit *color_ = nullptr;
  QLineEdit *storage_ = nullptr;
  // Where the one cost field sits for a serialized line and for a batch.
  QVBoxLayout *serialCostSlot_ = nullptr;
  QVBoxLayout *ordinaryCostSlot_ = nullptr;
  QWidget *ordinaryBox_ = nullptr;
  QLineEdit *batch_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *costLabel_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLabel *costEcho_ = nullptr;
  GrnQtyPackWarning *packWarning_ = nullptr;
  QPushButton *packToggle_ = nullptr;
  QVBoxLayout *packHost_ = nullptr;
  GrnPackEntryFields *packEntry_ = nullptr;
  GrnLineMrpField *mrp_ = nullptr;
  GrnLineVatField *vat_ = nullptr;
  GrnLineDiscountField *discount_ = nullptr;
  QWidget *expiryBox_ = nullptr;
  QPushButton *expiryButton_ = nullptr;
  QLabel *expired_ = nullptr;
  QPushButton *add_ = nullptr;
};

}  // namespace tavro
