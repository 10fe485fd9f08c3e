/*
 * Places items in rows from left to right and starts a new row where the next item would pass the
 * right edge. heightForWidth and setGeometry both run arrange, so the height reported and the rows
 * placed come from the same walk. The layout owns its items until takeAt hands one out, and
 * deletes the rest when it goes.
 */
#include "tavrolinde_shared/src/widgets/flow_layout.h"

#include <QPair>

#include <QWidget>

#include <algorithm>

namespace tavro {

FlowLayout::FlowLayout(int spacing, int runSpacing, QWidget *parent)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { items_.append(item); }

QLayoutItem *FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

void FlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem *item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::arrange(const QRect &rect, bool apply) const {
  const QMargins margins = contentsMargins();
  const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  QList<QPair<QLayoutItem *, QRect>> row;  // the current row's items, placed once its height is known
  const auto place = [&] {
    for (const auto &[item, box] : std::as_const(row)) {
      item->setGeometry(centredRows_ ? box.translated(0, (rowHeight - box.height()) / 2) : box);
    }
    row.clear();
  };
  for (QLayoutItem *item : items_) {
    if (item->widget() && item->widget()->isHidden()) continue;
    const QSize hint = item->sizeHint();
    // A row's first item never wraps, so one wider than the area still gets a place. right() is
    // the last pixel inside, hence the + 1: at width 100 and spacing 10, two items of 45 share a
    // row.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      // Must run before rowHeight is reset, since place() centres by it.
      if (apply) place();
      x = area.x();
      y += rowHeight + runSpacing_;
      rowHeight = 0;
    }
    if (apply) row.append({item, QRect(QPoint(x, y), hint)});
    x += hint.width() + spacing_;
    rowHeight = std::max(rowHeight, hint.height());
  }
  if (apply) place();
  return y + rowHeight - rect.y() + margins.bottom();
}

}  // namespace tavro
