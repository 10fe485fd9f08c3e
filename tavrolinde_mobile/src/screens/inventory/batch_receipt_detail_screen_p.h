// The widgets behind batch_receipt_detail_screen.h (BatchReceiptDetailScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen.h"
#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;
struct BatchReceiptBundle;

class BatchReceiptDetailScreen final : public QWidget {
 public:
  BatchReceiptDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent = nullptr);

  bool isFinalizing() const { return finalizing_; }
  QCoro::Task<void> finalize();
  QCoro::Task<void> cancel();
  QCoro::Task<void> removeLine(QString productId, QString batchNo);

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const BatchReceiptBundle &bundle);
  void setFinalizing(bool finalizing);
  void leaveToList();
  void notify(const QString &message, int durationMs = 0);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString localId_;
  bool finalizing_ = false;
  bool isDraft_ = false;
  bool rebuildPending_ = false;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
