// The batch receipts stored on this device ("/home/inventory/receive"), in three tabs by status, newest
// first; the way into receiving: its button opens a new receipt and each card its receipt.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace tavro {

class ProviderContainer;
class Router;

// The receipt number, or "Local #" and the first eight characters of the local id.
QString batchReceiptTitle(const BatchReceipt &receipt, bool bengali);
// "Draft" (warning), "Finalized" (success), "Cancelled" (muted on sunken).
QLabel *batchReceiptStatusPill(BatchReceiptStatus status, QWidget *parent);
// "/home/inventory/receive/" and the local id as one encoded path component.
QString batchReceiptLocation(const QString &localId);

class BatchReceiptsScreen final : public QWidget {
 public:
  BatchReceiptsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  BatchReceiptStatus selectedStatus() const;
  QTabBar *tabs() const { return tabs_; }
  // Reloads every tab's list and waits for the selected one; its error stays for the tab to show.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  ProviderContainer &container_;
  QPointer<Router> router_;
  QTabBar *tabs_ = nullptr;
  QStackedWidget *pages_ = nullptr;
};

}  // namespace tavro
