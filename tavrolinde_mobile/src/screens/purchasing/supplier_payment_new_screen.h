// The supplier payment form ("/home/purchasing/payments/new"): one payment to a supplier, against one of its
// invoices or, with the invoice left blank, as an advance. A linked invoice is looked up (450 ms after the
// last key) to refuse an amount above what is left on it. Saving asks for the manager PIN; the payment is
// queued in the outbox ("payment.create"), so the form works offline.
#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavro {

class FilterChip;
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

// The manager PIN dialog of a supplier payment; the typed PIN, or none when dismissed.
QCoro::Task<std::optional<QString>> promptSupplierPaymentPin(QWidget *context, ProviderContainer &container, bool bengali);

}  // namespace tavro
