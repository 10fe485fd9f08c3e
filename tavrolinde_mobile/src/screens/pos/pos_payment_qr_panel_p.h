// The merchant QR codes a customer scans to pay by bKash or Nagad, one panel per mobile-money method among
// the tender rows for which the shop has set a QR picture, with the merchant number and the amount to pay.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class PosPaymentQrPanel final : public QWidget {
 public:
  PosPaymentQrPanel(ProviderContainer &container, bool bengali, QWidget *parent = nullptr);

  // The methods present among the rows and the amount each takes. The pictures are rebuilt only when the
  // methods or the shop's settings change; amounts are updated in place.
  void setTenders(const QList<PaymentKind> &providers, const QMap<PaymentKind, qint64> &amounts);

 private:
  void rebuild();

  ProviderContainer &container_;
  bool bn_;
  QVBoxLayout *column_;
  QList<PaymentKind> providers_;
  QMap<PaymentKind, qint64> amounts_;
  QMap<PaymentKind, QLabel *> amountLabels_;
  bool built_ = false;
};

}  // namespace tavro
