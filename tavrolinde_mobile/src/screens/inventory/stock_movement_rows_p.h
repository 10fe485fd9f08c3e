// The widgets behind stock_movement_rows.h (MovementRowsView), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_movement_rows.h"
#include "tavrolinde_mobile/src/pos/movement_reasons.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/stock_movements.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace tavro {

// The rows of a ledger inside a scroll area's viewport: only the rows within reach of the viewport are
// widgets. A "Load more" button follows the last row while more pages are there.
class MovementRowsView final : public QWidget {
 public:
  static constexpr int kSpacing = 8;
  static constexpr int kOverscan = 240;
  static constexpr int kMaxWidth = 840;

  MovementRowsView(QWidget *viewport, std::function<void(const StockMovement &)> onTap, std::function<void()> onLoadMore,
                   QWidget *parent = nullptr);
  void setRows(const QList<StockMovement> *items, const QHash<QString, QString> &branchNames, bool bn);
  // Lays out the rows added at the end of the same list since the last call; the others stay as they are.
  void extendRows();
  void setFooter(bool hasMore, bool loadingMore);
  void relayout();
  int liveRowCount() const { return int(live_.size()); }
  QPushButton *loadMoreButton() const { return loadMore_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // The scroll area scrolls by moving this widget inside its viewport.
  void moveEvent(QMoveEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  int heightOf(const StockMovement &movement);
  QWidget *buildRow(const StockMovement &movement);

  QWidget *viewport_;
  std::function<void(const StockMovement &)> onTap_;
  const QList<StockMovement> *items_ = nullptr;
  QHash<QString, QString> names_;
  bool bn_ = false;
  QList<int> tops_;
  int total_ = 0;
  QHash<int, int> heights_;  // by row shape: with or without the reason line
  QHash<int, QWidget *> live_;
  QPushButton *loadMore_;
  bool hasMore_ = false;
};

}  // namespace tavro
