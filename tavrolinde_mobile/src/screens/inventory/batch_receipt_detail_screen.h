// One batch receipt stored on this device ("/home/inventory/receive/:localId") with its lines: the only
// place where a draft is finalized into stock under a manager PIN, cancelled, or trimmed line by line.
// Every write goes through the receipt actions, which store it with its outbox row.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;
struct BatchReceiptBundle;

// The text of a refused receipt write on this screen.
QString batchReceiptDetailErrorText(const BatchReceiptError &error, bool bengali);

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
