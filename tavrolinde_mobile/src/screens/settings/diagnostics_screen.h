// The page where an operator sees what went wrong on this device and repairs it: the outbox rows that
// failed or that the server refused (each with Retry and Discard, and under it the later steps of its record
// that wait for it), the device's recent crash log (a detail
// sheet per crash, an upload now, a clear), and the app info card. Both lists are read from the store on
// every rebuild, never cached.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class LazyRowFiller;
class Router;

// The first line of a crash message, trimmed.
QString diagnosticsCrashFirstLine(const QString &message);
// What the crash detail shows and Copy puts on the clipboard: the message, "library: x" when there is one,
// an empty line and the stack when there is one; trailing white space removed. Nothing else of the device.
QString diagnosticsCrashBody(const CrashLogEntry &entry);

class DiagnosticsScreen final : public QWidget {
  Q_OBJECT
 public:
  DiagnosticsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reads both lists again and lays the page out anew (the refresh action and F5).
  void rebuild();
  bool uploading() const { return uploading_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::vector<CrashLogEntry> loadCrashes() const;

  // Item `index` of the page's run (see rebuild()).
  void build(bool bn);
  QWidget *makeItem(int index, int failedItems, bool bn, QWidget *host);
  QWidget *failedRow(const OutboxRecord &record, bool bn, QWidget *parent);
  QWidget *crashRow(const CrashLogEntry &entry, bool bn, QWidget *parent);
  void renderUploadButton();

  QCoro::Task<void> uploadNow();
  QCoro::Task<void> confirmClearCrashLog();
  QCoro::Task<void> openDetail(CrashLogEntry entry);
  QCoro::Task<void> retryFailed(qint64 rowId, bool asksForPin);
  QCoro::Task<void> discardFailed(qint64 rowId);
  void recountSyncHealth();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool uploading_ = false;
  QVBoxLayout *list_ = nullptr;
  // The rows of the last rebuild, made as they scroll into view.
  LazyRowFiller *filler_ = nullptr;
  bool bn_ = false;
  QList<OutboxRecord> failed_;
  QList<OutboxWaitingRow> waiting_;
  std::vector<CrashLogEntry> crashes_;
  QPushButton *upload_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
