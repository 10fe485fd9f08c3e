#include "tavrolinde_mobile/src/screens/inventory/wrap_row.h"

#include <algorithm>

namespace tavro {

InventoryWrapRow::InventoryWrapRow(QWidget *parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void InventoryWrapRow::add(QWidget *child) {
  child->setParent(this);
  items_.append(child);
  updateGeometry();
}

QSize InventoryWrapRow::sizeHint() const {
  int w = 0, h = 0;
  for (QWidget *item : items_) {
    w += item->sizeHint().width() + kGap;
    h = std::max(h, item->sizeHint().height());
  }
  return {w, h};
}

QSize InventoryWrapRow::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

void InventoryWrapRow::resizeEvent(QResizeEvent *) { place(width(), true); }

int InventoryWrapRow::place(int width, bool apply) const {
  int x = 0, y = 0, line = 0;
  for (QWidget *item : items_) {
    const QSize size = item->sizeHint();
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += line + kGap;
      line = 0;
    }
    if (apply) item->setGeometry(x, y, std::min(size.width(), width), size.height());
    x += size.width() + kGap;
    line = std::max(line, size.height());
  }
  return y + line;
}

}  // namespace tavro
