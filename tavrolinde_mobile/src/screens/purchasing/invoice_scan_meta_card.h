// The review's fixed fields around the lines: who supplied the invoice, which branch receives it, and the
// invoice's own details (its number, the bill's VAT and discount, the stated total with its check against
// the lines, the total the server read off the print). Only active branches of the server's own list are
// offered; the stand-by list made without the server offers none and says so.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavro {

class GrnBillChargeFields;
class InvoiceScanVarianceFields;

// A real branch context found in the list, else the first default branch, else the first. `branches` is
// not empty.
QString defaultInvoiceScanBranchId(const QList<Branch> &branches, const std::optional<BranchContext> &context);
// Empty while loading, after a failure and for the stand-by list.
QList<Branch> activeInvoiceScanBranches(const AsyncValue<BranchesSnapshot> &value);
bool invoiceScanBranchReadFailed(const AsyncValue<BranchesSnapshot> &value);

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
  std::function<void(const QString &)> onChanged_;
  QWidget *spinner_;
  QComboBox *combo_;
  QLabel *warning_;
  bool filling_ = false;
};

struct InvoiceScanMetaInputs {
  bool enabled = true;
  std::optional<qint64> lineVatMinor;
  std::optional<qint64> lineDiscountMinor;
  qint64 goodsTotalMinor = 0;
  bool discountExceedsTotal = false;
  ScanVariance variance;
  bool varianceAcknowledged = false;
  std::optional<qint64> printedTotalMinor;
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
