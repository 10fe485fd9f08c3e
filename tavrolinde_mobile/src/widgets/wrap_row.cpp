/*
 * Arranges child widgets in wrapping lines by their size hints. One routine, place(), does both
 * jobs: height questions run it without moving anything, and a resize runs it again to set the
 * geometry, so the two agree. Hidden children take neither room nor gap.
 */
#include "tavrolinde_mobile/src/widgets/wrap_row.h"

#include <algorithm>

namespace tavro {

WrapRow::WrapRow(QWidget *parent, int gap, bool centred) : QWidget(parent), gap_(gap), centred_(centred) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void WrapRow::add(QWidget *child) {
  child->setParent(this);
  items_.append(child);
  updateGeometry();
}

QSize WrapRow::sizeHint() const {
  int w = 0, h = 0;
  for (QWidget *item : items_) {
    if (item->isHidden()) continue;
    w += item->sizeHint().width() + gap_;
    h = std::max(h, item->sizeHint().height());
  }
  return {std::max(0, w - gap_), h};
}

// The least width is 0 so the row can be squeezed; the height is the one needed at the present
// width.
QSize WrapRow::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

void WrapRow::resizeEvent(QResizeEvent *) { place(width(), true); }

int WrapRow::place(int width, bool apply) const {
  // Lines first, then each line placed (centred lines need their width before their first item is set).
  struct Line {
    QList<QWidget *> items;
    int width = 0;
    int height = 0;
  };
  QList<Line> lines(1);
  for (QWidget *item : items_) {
    if (item->isHidden()) continue;
    const QSize size = item->sizeHint();
    Line *line = &lines.last();
    // At width 100 and gap 6, items of 40 and 50 share a line (96), and a 30 would make 132, so it
    // wraps. An over-wide item on an empty line stays there.
    if (!line->items.isEmpty() && line->width + gap_ + size.width() > width) {
      lines.append(Line{});
      line = &lines.last();
    }
    line->width += (line->items.isEmpty() ? 0 : gap_) + std::min(size.width(), width);
    line->height = std::max(line->height, size.height());
    line->items.append(item);
  }
  int y = 0;
  for (const Line &line : lines) {
    if (line.items.isEmpty()) continue;
    if (apply) {
      int x = centred_ ? std::max(0, (width - line.width) / 2) : 0;
      for (QWidget *item : line.items) {
        const QSize size = item->sizeHint();
        const int w = std::min(size.width(), width);
        item->setGeometry(x, y + (line.height - size.height()) / 2, w, size.height());
        x += w + gap_;
      }
    }
    y += line.height + gap_;
  }
  // Takes off the gap after the last line; with nothing visible, y is 0 and the result stays 0.
  return std::max(0, y - gap_);
}

}  // namespace tavro
