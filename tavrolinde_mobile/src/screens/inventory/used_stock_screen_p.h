// The widgets behind used_stock_screen.h (UsedStockScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class LazyRowFiller;
class UsedStockBulkBar;

class UsedStockScreen final : public QWidget {
 public:
  UsedStockScreen(ProviderContainer &container, Router *router, std::optional<QString> q, QWidget *parent = nullptr);

  UsedStockFilter filter() const { return filter_; }
  const QList<QString> &selection() const { return selection_; }
  void setFilter(UsedStockFilter filter);
  void toggleSelect(const QString &unitId);
  // Reads the current filter's list again and completes when it has loaded.
  QCoro::Task<void> refresh();
  QCoro::Task<void> shareCsv();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void watchList();
  void rebuildList();
  // Adds the next rows of the matched list; rows are made as the list scrolls toward them.
  // Adds matching row `index` (and the rule above it) to the list.
  QWidget *appendRow(int index);
  void clearSelection();
  QWidget *buildRow(const UsedStockUnit &row, bool canManage, QWidget *parent);
  void say(const QString &text);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool gadget_ = false;
  UsedStockFilter filter_ = UsedStockFilter::inStock;
  QString search_;
  QList<QString> selection_;  // in the order of ticking
  QLineEdit *searchField_ = nullptr;
  QWidget *chips_ = nullptr;
  QWidget *listHost_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
  QObject *listWatch_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  // Kept while the selection is not empty, so that a tick during its request neither resets nor drops it.
  QPointer<UsedStockBulkBar> bar_;
  QList<UsedStockUnit> matched_;
  // A row made, with what it shows: a keystroke that still matches the unit puts the same row back.
  struct MadeRow {
    QWidget *widget = nullptr;
    UsedStockUnit unit;
    bool selected = false;
    bool canManage = false;
  };
  // The rows in the list, by unit id, and those of the list before the last rebuild that it has not put back
  // (hidden; deleted at the next rebuild), with the rules between rows likewise.
  QHash<QString, MadeRow> shownRows_;
  QHash<QString, MadeRow> spareRows_;
  QList<QWidget *> shownRules_;
  QList<QWidget *> spareRules_;
  bool rowsStale_ = false;
  // Lets every row made go at the next rebuild (their words or photos change).
  void forgetRows();
  LazyRowFiller *rows_ = nullptr;
  bool canManage_ = false;
  std::optional<QList<UsedStockUnit>> loaded_;
  bool loading_ = true;
  bool failed_ = false;
};

}  // namespace tavro
