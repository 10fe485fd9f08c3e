// One supplier invoice as the server holds it ("/home/purchasing/invoices/:id"): its number, status,
// amount and what is paid with a progress bar, the dates, the linked stock receipt, notes and the payments
// made against it; a payment is recorded from here, and the invoice marked disputed or its dispute resolved.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_invoices.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QStackedWidget;

namespace tavro {

class ProviderContainer;
class Router;
struct PaperBadgeLook;

// The badge of an invoice status (and of "overdue"); any other shows its own text, muted.
PaperBadgeLook supplierInvoiceBadgeLook(const QString &status);
// The prefill of the payment form for this invoice: supplier, invoice and what is left (amount − paid).
QMap<QString, QString> supplierInvoicePaymentPrefill(const SupplierInvoiceSummaryDto &invoice);

class SupplierInvoiceDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  // The dispute dialog's answer: the note typed, or none when the user did not confirm.
  using DisputeAsker = std::function<QCoro::Task<std::optional<QString>>(QWidget *context, bool marking)>;

  SupplierInvoiceDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  void setDisputeAsker(DisputeAsker asker) { asker_ = std::move(asker); }
  QCoro::Task<void> toggleDispute();

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const SupplierInvoiceDetailDto &invoice, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  bool rebuildPending_ = false;
  std::optional<SupplierInvoiceDetailDto> shown_;
  DisputeAsker asker_;
  QStackedWidget *stack_ = nullptr;
  QWidget *content_ = nullptr;
  QWidget *bar_ = nullptr;
  QWidget *dispute_ = nullptr;
};

// The dialog of the dispute toggle: a note of at most 500 characters with Cancel and Dispute or Resolve.
QCoro::Task<std::optional<QString>> askSupplierInvoiceDispute(QWidget *context, bool marking);

}  // namespace tavro
