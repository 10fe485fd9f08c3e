// The lines of a stock take as the content of a scroll area: a take may hold thousands of batches, so a tile
// is made only once its row comes near the view, and only the tiles in and near the view are shown. Tiles
// are placed by hand, each at the bottom of the one above it: a made tile's row is as tall as the tile asks
// for, a row not made yet as tall as a real tile of its kind (counted or not) asks for, so the scroll range
// is right before the tiles are made and shown tiles never overlap. A made tile is kept by batch id until
// its line leaves the take, so its text, focus and pending count survive every reload and every scroll.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QScrollArea;

namespace tavro {

class StockTakeLineTile;

class StockTakeLinesView final : public TonePanel {
 public:
  static constexpr int kSpacing = 8;    // between two tiles
  static constexpr int kMargin = 400;   // pixels shown above and below what the view shows
  using MakeTile = std::function<StockTakeLineTile *(const StockTakeItem &item, bool enabled, bool showExpiry, QWidget *parent)>;

  // Becomes `area`'s widget. `empty` (a child made by the caller) shows in place of the lines when there are
  // none.
  StockTakeLinesView(QScrollArea *area, MakeTile make, QWidget *empty);

  // The take's lines in their order: made tiles follow their line; a line that left the take takes its
  // tile (and pending count) with it.
  void setLines(const QList<StockTakeItem> &items, bool enabled, bool showExpiry);
  StockTakeLineTile *tileFor(const QString &batchId) const { return tiles_.value(batchId); }
  const QHash<QString, StockTakeLineTile *> &tiles() const { return tiles_; }
  // The rows shown now, [first, end), and where row `index` starts.
  int firstShown() const { return first_; }
  int endShown() const { return end_; }
  int rowTop(int index) const { return tops_.value(index); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  int heightOf(int index);
  int tileHeight(QWidget *tile) const;
  // Heights, tops and the whole height from every row's height.
  void measure();
  void setTotal(int total);
  // Shows and places the tiles of the rows in and near the view, making those not made yet.
  void place();

  QPointer<QScrollArea> area_;
  MakeTile make_;
  QWidget *empty_ = nullptr;
  QList<StockTakeItem> items_;
  bool enabled_ = false;
  bool showExpiry_ = false;
  QHash<QString, StockTakeLineTile *> tiles_;
  QList<StockTakeLineTile *> shown_;
  QList<int> heights_;
  QList<int> tops_;
  int total_ = 0;
  int first_ = 0;
  int end_ = 0;
  // A real tile's height for a line not counted yet and for a counted one, measured once.
  std::optional<int> kindHeights_[2];
  bool placing_ = false;
};

}  // namespace tavro
