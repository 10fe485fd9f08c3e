// The typing of a review kept on the device: half a second after the last change the lines are saved
// against the scan's id (compared with the lines as read), laid back when the same scan is read again, and
// dropped once the sheet is confirmed. A save the device refuses is told once, under the lines.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class Timer;

class InvoiceScanTypingKeeper {
 public:
  // `restored` runs after earlier typing was laid back on the lines, `refresh` after a save failed.
  InvoiceScanTypingKeeper(InvoiceScanReviewContext context, std::function<void()> restored, std::function<void()> refresh);
  ~InvoiceScanTypingKeeper();

  // The lines were just read: they are what the typing is compared with, and earlier typing of this scan
  // is laid back on them.
  void startFromReading();
  // The lines changed: saved after the pause, while a scan is reviewed.
  void schedule();
  // A pending save is dropped, not flushed; the entry stays for the next visit.
  void cancel();
  // The sheet was confirmed: its entry goes.
  void clearSaved(const QString &scanId);
  // The next sheet starts from nothing.
  void forget();

 private:
  InvoiceScanDraftStore &store();
  QCoro::Task<void> restore(QString scanId);

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  std::function<void()> restored_;
  std::function<void()> refresh_;
  std::unique_ptr<InvoiceScanDraftStore> store_;
  std::unique_ptr<Timer> timer_;
  std::optional<QList<InvoiceScanDraftRow>> baseline_;
};

}  // namespace tavro
