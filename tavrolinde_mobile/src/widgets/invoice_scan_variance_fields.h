// Small views of the invoice-scan review. The variance fields hold the invoice's total as typed, show the
// sum of the reviewed lines beside it with the difference, and, when the difference is too large to pass
// unnoticed, ask for the confirmation that it was compared with the paper. The notice is the review's
// warning row (a failed read, a short read, one sheet of several). Neither keeps state: the host passes its
// values again on every change.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"

#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace tavro {

class ScanAckRow;

// "Total amount (BDT)" in the display currency's code; "মোট পরিমাণ (টাকা)" in Bengali whatever the currency.
QString scanAmountCaption(bool bengali);

struct InvoiceScanVarianceInputs {
  QString amountText;
  ScanVariance variance;
  bool acknowledged = false;
  bool enabled = true;
};

class InvoiceScanVarianceFields final : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(bool)> onAcknowledge;
    std::function<void(const QString &)> onAmountChanged;
  };
  InvoiceScanVarianceFields(InvoiceScanVarianceInputs inputs, Callbacks callbacks, QWidget *parent = nullptr);
  void setInputs(InvoiceScanVarianceInputs inputs);
  QLineEdit *amountField() const { return amount_; }

 private:
  void refresh();

  InvoiceScanVarianceInputs inputs_;
  Callbacks callbacks_;
  QLineEdit *amount_;
  QLabel *caption_;
  QLabel *sum_;
  QLabel *delta_;
  ScanAckRow *ack_;
};

class InvoiceScanNotice final : public QFrame {
  Q_OBJECT

 public:
  // `icon` names a bundled icon; the text, in the language in force at the notice (and again when it is
  // switched), wraps beside it.
  InvoiceScanNotice(const QString &icon, const QString &en, const QString &bn, QWidget *parent = nullptr);
  QLabel *text() const { return text_; }

 private:
  QLabel *text_;
};

}  // namespace tavro
