// The widgets behind batch_receipt_detail_screen.h (BatchReceiptDetailScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen.h"
#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;
struct BatchReceiptBundle;

class BatchReceiptDetailScreen final : public RecordDetailPage {
 public:
  BatchReceiptDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent = nullptr);

  bool isFinalizing() const { return finalizing_; }
  QCoro::Task<void> finalize();
  QCoro::Task<void> cancel();
  // The product id and batch number are taken by value: a coroutine keeps its own copies in its
  // frame, while references could dangle once it is suspended.
  QCoro::Task<void> removeLine(QString productId, QString batchNo);

 private:
  void showRecord() override;
  QWidget *buildBody(const BatchReceiptBundle &bundle);
  void setFinalizing(bool finalizing);
  void leaveToList();

  // A plain reference, so the container must outlive this screen; router_ below is a QPointer that
  // turns null when the router is destroyed, so test it before navigating.
  ProviderContainer &container_;
  QPointer<Router> router_;
  QString localId_;
  bool finalizing_ = false;
  bool isDraft_ = false;
};

}  // namespace tavro
