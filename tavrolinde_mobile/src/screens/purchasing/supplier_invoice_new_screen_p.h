// The widget classes of supplier_invoice_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class PickField;
class ProviderContainer;
class Router;

class SupplierInvoiceNewScreen final : public QWidget {
  Q_OBJECT

 public:
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;

  SupplierInvoiceNewScreen(ProviderContainer &container, Router *router, SupplierInvoiceNewArguments arguments,
                           QWidget *parent = nullptr);

  const QDateTime &invoiceDate() const { return invoiceDate_; }
  const QDateTime &dueDate() const { return dueDate_; }
  bool dueBeforeInvoice() const;
  bool isValid() const;
  void setSupplier(const QString &id, const QString &name);
  void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
  QCoro::Task<void> pickDate(bool due);
  QCoro::Task<void> pickSupplier();
  void submit();
  // The supplier's receipts to pick from (their id goes in the field and the card shows the receipt).
  QCoro::Task<void> pickReceipt();

 private:
  // What the receipt field links for a save: nothing or a receipt's id (ready), a number that can be told only
  // once the supplier's receipts are in (waiting), or a number that names none of them (refused, told under
  // the field).
  enum class ReceiptCheck { ready, waiting, refused };
  enum class ReceiptError { none, unknown, several, listMissing };
  ReceiptCheck checkReceipt(QString &id);
  // A number typed and finished (Return, or the focus moving on) becomes its receipt's id when it names one.
  void linkTypedReceipt();
  void followChoices();
  std::optional<qint64> amountPaisa() const;
  void refreshReceipt();
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  QString supplierId_;
  QString supplierName_;
  QDateTime invoiceDate_;
  QDateTime dueDate_;
  bool saving_ = false;
  DatePicker datePicker_;
  QString watchedReceipt_;
  QString shownCard_;
  QString choicesOf_;
  bool linkWhenChecked_ = false;
  bool saveWhenChecked_ = false;
  ReceiptError receiptError_ = ReceiptError::none;
  QString refusedText_;

  PickField *supplier_ = nullptr;
  QLineEdit *number_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QLabel *amountError_ = nullptr;
  QPushButton *invoiceDay_ = nullptr;
  QPushButton *dueDay_ = nullptr;
  QLabel *dueError_ = nullptr;
  QWidget *grnField_ = nullptr;
  QLineEdit *grn_ = nullptr;
  QPushButton *grnPick_ = nullptr;
  QLabel *grnError_ = nullptr;
  QVBoxLayout *grnCardHost_ = nullptr;
  QWidget *grnCard_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QPushButton *save_ = nullptr;
};

}  // namespace tavro
