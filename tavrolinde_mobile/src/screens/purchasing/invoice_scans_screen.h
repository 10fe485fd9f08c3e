// The workspace's invoice scans ("/home/purchasing/invoice-scans"), in the order the server sends them: a
// confirmed scan opens its goods receipt, any other the review, which picks up where the scan stands; the
// floating action starts a new scan. Online only: without a connection the page says so and offers a retry.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_mobile/src/state/invoice_scans.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;

namespace tavro {

class Router;

struct InvoiceScanStatusChip {
  QString label;
  ColorToken foreground;
  ColorToken background;
};
// The chip of a status, compared exactly: any status not named is "Pending".
InvoiceScanStatusChip invoiceScanStatusChip(const QString &status, bool bengali);
// Where a row leads: a confirmed scan with a receipt to the receipt, any other to the review.
QString invoiceScanRowLocation(const InvoiceScanSummaryDto &scan);

class InvoiceScansScreen final : public QWidget {
 public:
  static constexpr int kPlaceholderRows = 6;

  InvoiceScansScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reloads the list and waits for it.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showList(const AsyncValue<QList<InvoiceScanSummaryDto>> &value);
  QWidget *row(const InvoiceScanSummaryDto &scan, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  QScrollArea *body_ = nullptr;
};

}  // namespace tavro
