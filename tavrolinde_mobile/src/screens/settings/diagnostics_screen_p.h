// The widgets behind diagnostics_screen.h (DiagnosticsScreen), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen.h"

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
