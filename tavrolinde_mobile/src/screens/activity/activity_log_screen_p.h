// The workspace's activity (audit) log ("/home/activity"): the server's audit entries newest first, grouped
// under day headers and told in plain words, with a severity badge, the filters above, a detail sheet per
// entry and a CSV export of what is loaded. It pages on by cursor as the list nears its end.
//
// Signed out, the sample entries under a strip that says so; signed in, a failed first load is an error with
// Retry, and a failed later load keeps the entries shown.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"
#include "tavrolinde_mobile/src/screens/activity/activity_log_rows.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class LazyRowFiller;
class ProviderContainer;
class Router;

class ActivityLogScreen final : public QWidget {
  Q_OBJECT

 public:
  ActivityLogScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~ActivityLogScreen() override;

  QCoro::Task<void> refresh();
  // Writes the loaded entries as a CSV file and puts its path on the clipboard (the CSV itself when the
  // file cannot be written); reports by snack bar.
  void exportCsv();
  void openEntry(const AuditLogEntry &entry);
  // Shows a state of the log (what the screen does on every change of the controller's state).
  void render(const ActivityLogState &state);

 private:
  void rebuildPlaceholder(const ActivityLogState &state);
  void makeRowsFrom(qsizetype first);
  QWidget *makeItem(qsizetype block);
  void updateFooter(const ActivityLogState &state);
  void onScroll();
  std::optional<QString> brand() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  bool firstLoadStarted_ = false;
  QWidget *mockStrip_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *content_ = nullptr;
  QVBoxLayout *list_ = nullptr;
  QWidget *footer_ = nullptr;
  LazyRowFiller *filler_ = nullptr;
  QList<AuditLogEntry> entries_;
  QList<ActivityListItem> items_;
  // Where each made block starts in items_: a day's header goes in one block with the row under it, so the
  // filler, which counts by its shortest block, does not take a header's height for a row's.
  QList<qsizetype> blocks_;
  qsizetype fillerBase_ = 0;  // the blocks made before the filler's current run
  bool showingList_ = false;
};

}  // namespace tavro
