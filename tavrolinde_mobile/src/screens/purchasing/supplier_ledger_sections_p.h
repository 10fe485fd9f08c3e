// The widget classes of supplier_ledger_sections.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

// The status of a receipt or an invoice as a small capsule.
class SupplierDocStatusPill final : public TokenPill {
  Q_OBJECT

 public:
  SupplierDocStatusPill(const QString &status, bool bengali, QWidget *parent = nullptr);
};

// The shell of one list: heading with its count and link, then loading, error, degraded, empty or rows.
class SupplierSection final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    QString keyPrefix;
    QString title;
    bool bengali = false;
    std::optional<qint64> count;
    QString emptyIcon;
    QString emptyTitle;
    std::optional<QString> emptyMessage;
    std::function<void()> retry;
    std::function<void()> link;
  };

  explicit SupplierSection(Setup setup, QWidget *parent = nullptr);

  // The heading told again from `setup` (a switched language); the body is told again by the next show.
  void retell(Setup setup);

  void showLoading();
  void showError(const QString &message);
  void showDegraded();
  // No rows gives the empty state.
  void showRows(const QList<QWidget *> &rows, bool hasMore);
  QWidget *body() const { return body_; }

 private:
  void replaceBody(QWidget *body);
  QString titleText() const;
  QString linkText() const;

  Setup setup_;
  QLabel *title_ = nullptr;
  QPushButton *link_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
};

// One of the four lists, for a supplier id; `count` only for invoices and payments.
class SupplierLedgerSection final : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { receipts, invoices, payments, returns };

  SupplierLedgerSection(ProviderContainer &container, Router *router, Kind kind, QString supplierId, QString supplierName,
                        bool bengali, std::optional<qint64> count = std::nullopt, QWidget *parent = nullptr);

  void setReversalOpener(SupplierReversalOpener opener) { opener_ = std::move(opener); }
  SupplierSection *section() const { return section_; }

 private:
  SupplierSection::Setup setupFor(bool bengali) const;
  void scheduleRebuild();
  void rebuild();
  QWidget *receiptRow(const GoodsReceiptSummaryDto &receipt, QWidget *parent);
  QWidget *invoiceRow(const SupplierInvoiceSummaryDto &invoice, QWidget *parent);
  QWidget *paymentRow(const SupplierPaymentDto &payment, bool mayReverse, QWidget *parent);
  QWidget *returnRow(const SupplierReturnSummaryDto &row, QWidget *parent);
  QCoro::Task<void> reverse(QString paymentId);

  ProviderContainer &container_;
  QPointer<Router> router_;
  Kind kind_;
  QString supplierId_;
  QString supplierName_;
  bool bengali_;
  std::optional<qint64> count_;
  bool rebuildPending_ = false;
  SupplierReversalOpener opener_;
  SupplierSection *section_ = nullptr;
};

}  // namespace tavro
