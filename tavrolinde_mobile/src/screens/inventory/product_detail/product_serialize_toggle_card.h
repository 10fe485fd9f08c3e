// The product page's switch of a gadget shop's pooled product to per-unit tracking. With stock, one IMEI or
// serial is typed per unit on the shelf (exactly as many as the stock) and the server turns the pooled stock
// into that many units; without stock only the mode changes. The switch goes one way.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

// The codes of the dialog's text: one per line, trimmed, blanks skipped, only the first of equal codes kept
// (exact comparison: letter case counts), in the order typed.
QStringList distinctSerializeCodes(const QString &text);
// A code of exactly 15 ASCII digits goes as an IMEI, anything else as a serial number.
QList<SerializeUnitInput> serializeUnitsFromCodes(const QStringList &codes);
QString serializeFailureText(const ProductsError &error, bool bengali);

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
