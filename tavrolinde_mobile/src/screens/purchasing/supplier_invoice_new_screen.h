// The supplier invoice form ("/home/purchasing/invoices/new"): a bill received from a supplier, its number,
// amount, invoice and due days, optionally linked to the stock receipt it charges for. The invoice is queued
// in the outbox ("invoice.create"), so the form works offline.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class PickField;
class ProviderContainer;
class Router;

struct SupplierInvoiceNewArguments {
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<qint64> amountMinor;
  std::optional<QString> grnId;
};

// The amount field's first text: whole taka when the paisa divide by 100, else two decimals; empty for 0,
// a negative amount or none.
QString supplierInvoiceAmountText(std::optional<qint64> amountMinor);
// The instant a picked Dhaka day stands for: its midnight at UTC+6.
QDateTime dhakaDayStart(QDate day);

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

 private:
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

  PickField *supplier_ = nullptr;
  QLineEdit *number_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QLabel *amountError_ = nullptr;
  QPushButton *invoiceDay_ = nullptr;
  QPushButton *dueDay_ = nullptr;
  QLabel *dueError_ = nullptr;
  QWidget *grnField_ = nullptr;
  QLineEdit *grn_ = nullptr;
  QVBoxLayout *grnCardHost_ = nullptr;
  QWidget *grnCard_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QPushButton *save_ = nullptr;
};

}  // namespace tavro
