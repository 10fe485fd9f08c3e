// The review's help with matching: a line bound to a chosen candidate or a product picked by hand, adopting
// a line as a new product, and the walk over the unmatched lines one after another. One adoption or walk at
// a time (the shared `assisting` flag): a second start does nothing.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_resolve_queue.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class InvoiceScanReviewPanel;

class InvoiceScanReviewAssist {
 public:
  InvoiceScanReviewAssist(InvoiceScanReviewContext context, InvoiceScanReviewPanel &panel);

  const std::optional<ResolveQueueState> &walk() const { return walk_; }
  // A new sheet: the walk of the last one is over.
  void dropWalk() { walk_.reset(); }

  void chooseCandidate(const QString &rowKey, const InvoiceMatchCandidateDto &candidate);
  QCoro::Task<void> pickProduct(QString rowKey);
  void bindProduct(const QString &rowKey, const OrderProductHit &hit);
  QCoro::Task<void> startWalk();
  QCoro::Task<void> adoptForRow(QString rowKey);

 private:
  // The binding steps shared by every way of matching a line.
  struct BindSource {
    QString productId;
    QString productName;
    ScanPackProduct pack;
  };
  void bindRow(const QString &rowKey, const BindSource &source, const std::function<void(InvoiceScanReviewRow &)> &between,
               const std::function<void(InvoiceScanReviewRow &)> &beforeReconcile);
  QCoro::Task<void> adoptRow(QString rowKey, bool fromQueue);
  QCoro::Task<void> runWalk();
  bool advanceWalk();
  void stopWalk();
  void skipFromSheet();
  void afterRowBound(const QString &rowKey, bool fromQueue);
  void ensureRowVisibleAndFocused(const QString &rowKey);

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  InvoiceScanReviewPanel &panel_;
  std::optional<ResolveQueueState> walk_;
  bool adoptSkipped_ = false;
};

}  // namespace tavro
