#include "tavrolinde_mobile/src/screens/inventory/stock_take_lines_view_p.h"

#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tavro {

namespace {

// A counted line shows its variance under the system quantity; the two kinds of tile differ in height.
int kindOf(const StockTakeItem &item) { return item.countedQty && item.variance ? 1 : 0; }

}  // namespace

StockTakeLinesView::StockTakeLinesView(QScrollArea *area, MakeTile make, QWidget *empty)
    : TonePanel(ColorToken::bg, std::nullopt, 0, area), area_(area), make_(std::move(make)), empty_(empty) {
  setObjectName(QStringLiteral("stock-take-lines-view"));
  if (empty_) {
    empty_->setParent(this);
    empty_->hide();
  }
  area->setWidget(this);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
  // A taller view shows more rows with the scroll position unchanged.
  area->viewport()->installEventFilter(this);
}

void StockTakeLinesView::setLines(const QList<StockTakeItem> &items, bool enabled, bool showExpiry) {
  items_ = items;
  enabled_ = enabled;
  showExpiry_ = showExpiry;
  // Only the made tiles are told; a line made later is made from its item as it is then.
  qsizetype kept = 0;
  for (const StockTakeItem &item : std::as_const(items_)) {
    if (StockTakeLineTile *tile = tiles_.value(item.batchId)) {
      tile->setItem(item, enabled, showExpiry);
      ++kept;
    }
  }
  if (kept != tiles_.size()) {
    QSet<QString> present;
    present.reserve(items_.size());
    for (const StockTakeItem &item : std::as_const(items_)) present.insert(item.batchId);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
      if (present.contains(it.key())) {
        ++it;
      } else {
        shown_.removeAll(it.value());
        delete it.value();
        it = tiles_.erase(it);
      }
    }
  }
  measure();
  place();
}

int StockTakeLinesView::tileHeight(QWidget *tile) const {
  // Asked as the tile will be drawn: polished, at the width it gets.
  tile->ensurePolished();
  const int asked = tile->hasHeightForWidth() ? tile->heightForWidth(width()) : tile->sizeHint().height();
  return std::max(asked, tile->minimumSizeHint().height());
}

int StockTakeLinesView::heightOf(int index) {
  const StockTakeItem &item = items_.at(index);
  if (StockTakeLineTile *tile = tiles_.value(item.batchId)) return tileHeight(tile);
  std::optional<int> &known = kindHeights_[kindOf(item)];
  if (!known) {
    // Measured on a real tile of the line, which is kept for when its row is shown.
    StockTakeLineTile *tile = make_(item, enabled_, showExpiry_, this);
    tile->hide();
    tiles_.insert(item.batchId, tile);
    known = tileHeight(tile);
  }
  return *known;
}

void StockTakeLinesView::measure() {
  const qsizetype count = items_.size();
  heights_.resize(count);
  tops_.resize(count);
  int y = 0;
  for (qsizetype i = 0; i < count; ++i) {
    heights_[i] = heightOf(int(i));
    tops_[i] = y;
    y += heights_[i] + kSpacing;
  }
  const int total = count == 0 ? (empty_ ? empty_->sizeHint().height() : 0) : y - kSpacing;
  setTotal(total);
}

void StockTakeLinesView::setTotal(int total) {
  if (total == total_) return;
  total_ = total;
  updateGeometry();
  // Sized now as the scroll area sizes its widget (the view's height, or all the rows when taller), so the
  // scroll range follows at once rather than after the next layout pass.
  if (area_ && area_->widgetResizable()) resize(width(), std::max(total_, area_->viewport()->height()));
}

void StockTakeLinesView::place() {
  if (placing_) return;
  placing_ = true;
  const int width = this->width();
  const qsizetype count = items_.size();
  if (empty_) {
    empty_->setVisible(count == 0);
    if (count == 0) {
      empty_->setGeometry(0, 0, width, empty_->hasHeightForWidth() ? empty_->heightForWidth(width) : empty_->sizeHint().height());
    }
  }
  const int viewTop = area_ ? area_->verticalScrollBar()->value() : 0;
  const int viewHeight = area_ ? area_->viewport()->height() : height();
  const int from = viewTop - kMargin;
  const int to = viewTop + viewHeight + kMargin;
  // The first row whose bottom reaches below `from`.
  qsizetype first = 0;
  {
    qsizetype low = 0;
    qsizetype high = count;
    while (low < high) {
      const qsizetype middle = (low + high) / 2;
      if (tops_[middle] + heights_[middle] <= from) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    first = low;
  }
  QList<StockTakeLineTile *> shown;
  bool heightsChanged = false;
  qsizetype index = first;
  int y = first < count ? tops_[first] : 0;
  for (; index < count && y < to; ++index) {
    const StockTakeItem &item = items_.at(index);
    StockTakeLineTile *tile = tiles_.value(item.batchId);
    if (!tile) {
      tile = make_(item, enabled_, showExpiry_, this);
      tiles_.insert(item.batchId, tile);
    }
    if (tile->isHidden()) tile->show();
    const int rowHeight = tileHeight(tile);
    if (rowHeight != heights_[index]) {
      heights_[index] = rowHeight;
      heightsChanged = true;
    }
    // Each tile starts below the one above it as placed, whatever the rows' heights were thought to be.
    tops_[index] = y;
    tile->setGeometry(0, y, width, rowHeight);
    shown.append(tile);
    y += rowHeight + kSpacing;
  }
  first_ = int(first);
  end_ = int(index);
  for (StockTakeLineTile *tile : std::as_const(shown_)) {
    if (shown.contains(tile)) continue;
    // Hiding a tile that holds the focus would move the focus on, and the scroll area scroll to it.
    if (QWidget *focus = QApplication::focusWidget(); focus && tile->isAncestorOf(focus)) focus->clearFocus();
    tile->hide();
  }
  shown_ = shown;
  if (heightsChanged) {
    for (qsizetype i = index; i < count; ++i) tops_[i] = i == 0 ? 0 : tops_[i - 1] + heights_[i - 1] + kSpacing;
    placing_ = false;
    setTotal(count == 0 ? total_ : tops_[count - 1] + heights_[count - 1]);
    return;
  }
  placing_ = false;
}

QSize StockTakeLinesView::sizeHint() const { return {0, total_}; }

QSize StockTakeLinesView::minimumSizeHint() const { return {0, total_}; }

bool StockTakeLinesView::event(QEvent *event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      kindHeights_[0].reset();
      kindHeights_[1].reset();
      [[fallthrough]];
    case QEvent::LayoutRequest:
      // A tile asks for another height (a count shown or cleared, the theme's fonts).
      measure();
      place();
      break;
    default: break;
  }
  return TonePanel::event(event);
}

bool StockTakeLinesView::eventFilter(QObject *watched, QEvent *event) {
  if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize) place();
  return TonePanel::eventFilter(watched, event);
}

void StockTakeLinesView::resizeEvent(QResizeEvent *event) {
  TonePanel::resizeEvent(event);
  place();
}

}  // namespace tavro
