// The widget classes of supplier_payment_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavro {

class FilterChip;
struct SupplierInvoiceQueued;
class PickField;
class ProviderContainer;
class Router;
class Timer;

class SupplierPaymentNewScreen final : public QWidget {
  Q_OBJECT

 public:
  using PinAsker = std::function<QCoro::Task<std::optional<QString>>(QWidget *context, bool bengali)>;

  SupplierPaymentNewScreen(ProviderContainer &container, Router *router, std::optional<QMap<QString, QString>> prefill,
                           QWidget *parent = nullptr);
  ~SupplierPaymentNewScreen() override;

  std::optional<qint64> ceiling() const { return ceiling_; }
  bool isChecking() const { return checking_; }
  bool lookupFailed() const { return lookupFailed_; }
  bool isOverpayment() const;
  bool isValid() const;
  const QString &method() const { return method_; }
  void setSupplier(const QString &id, const QString &name);
  void setPinAsker(PinAsker asker) { pinAsker_ = std::move(asker); }
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> save();

 private:
  void invoiceEdited();
  QCoro::Task<void> lookUpRemaining(QString invoiceId);
  // What is left to pay on the invoice as this device knows it, 0 at least: for an invoice recorded here, its
  // amount less what was recorded against it here; otherwise what the server says is left (none: not known)
  // less this device's payments for it not sent yet. None when neither is known.
  static std::optional<qint64> leftToPay(const SupplierInvoiceQueued &queued, std::optional<qint64> serverRemaining);
  std::optional<qint64> amountPaisa() const;
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  QString supplierId_;
  QString supplierName_;
  QString method_ = QStringLiteral("cash");
  bool saving_ = false;
  std::optional<qint64> ceiling_;
  bool checking_ = false;
  bool lookupFailed_ = false;
  QString lastInvoiceText_;
  std::unique_ptr<Timer> lookupTimer_;
  PinAsker pinAsker_;

  PickField *supplier_ = nullptr;
  QLineEdit *invoice_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QLabel *amountError_ = nullptr;
  QLabel *unknown_ = nullptr;
  QLabel *settled_ = nullptr;
  QLabel *remainingHint_ = nullptr;
  QPushButton *useRemaining_ = nullptr;
  QList<FilterChip *> methods_;
  QLineEdit *reference_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QPushButton *save_ = nullptr;
};

}  // namespace tavro
