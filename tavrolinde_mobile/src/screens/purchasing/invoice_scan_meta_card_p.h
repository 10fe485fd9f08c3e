// The widget classes of invoice_scan_meta_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// Declares widgets that a host creates with callbacks and then feeds through their set methods.
// Forward declarations are enough for the child pointers, so the child widgets' headers are needed
// only in the implementation. Those pointers do not own anything: Qt deletes the children with
// their parent.
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavro {

class GrnBillChargeFields;
class InvoiceScanVarianceFields;

class InvoiceScanSupplierField final : public QWidget {
 public:
  InvoiceScanSupplierField(bool bengali, std::function<void()> onPick, std::function<void()> onClear, QWidget *parent = nullptr);
  void setSupplier(const std::optional<QString> &name, bool enabled);

 private:
  bool bengali_;
  QPushButton *field_;
  QToolButton *clear_;
};

class InvoiceScanBranchPicker final : public QWidget {
 public:
  InvoiceScanBranchPicker(bool bengali, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  void setInputs(const AsyncValue<BranchesSnapshot> &branches, const std::optional<QString> &selectedId, bool enabled);
  QComboBox *combo() const { return combo_; }

 private:
  bool bengali_;
  // May be empty; the combo's handler checks it before calling.
  std::function<void(const QString &)> onChanged_;
  QWidget *spinner_;
  QComboBox *combo_;
  QLabel *warning_;
  // True only while setInputs rebuilds the combo, to tell its own index changes from the user's.
  bool filling_ = false;
};

// The invoice details card; the host owns what is typed and reads it back from the four fields.
class InvoiceScanMetaCard final : public QWidget {
 public:
  struct Callbacks {
    std::function<void(bool)> onAcknowledge;
    std::function<void(const QString &)> onAmountEdited;
  };
  InvoiceScanMetaCard(bool bengali, Callbacks callbacks, QWidget *parent = nullptr);
  void setInputs(const InvoiceScanMetaInputs &inputs);

  QLineEdit *invoiceNo() const { return invoiceNo_; }
  // This input and the next two belong to nested widgets, so the returned pointers must not
  // outlive the card.
  QLineEdit *vat() const;
  QLineEdit *discount() const;
  QLineEdit *amount() const;

 private:
  bool bengali_;
  QLineEdit *invoiceNo_;
  GrnBillChargeFields *charges_;
  InvoiceScanVarianceFields *variance_;
  QLabel *printed_;
};

}  // namespace tavro
