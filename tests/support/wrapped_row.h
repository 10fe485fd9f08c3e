// How the controls of a row that should wrap lie in the view that shows them: which are cut short (given less
// width than they ask, or reaching past the right edge of `bound`, the window or viewport the person sees) and
// on how many rows they stand, so that a test on a narrow page tells a wrapping row from one that squeezes its
// controls or pushes them out of sight.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tavro::test {

struct RowLayout {
  QStringList cut;        // object names of the controls cut short
  int rows = 0;           // distinct tops the controls stand at
  bool overfull = false;  // side by side, with `spacing` between them, the controls need more than the room they have
};

inline RowLayout rowLayoutOf(const QList<QWidget *> &items, int spacing, QWidget *bound) {
  RowLayout out;
  if (items.isEmpty()) return out;
  QSet<int> tops;
  int wanted = -spacing;
  int left = bound->width();
  for (QWidget *item : items) {
    const QRect seen(item->mapTo(bound, QPoint(0, 0)), item->size());
    if (item->width() < item->sizeHint().width() || seen.right() >= bound->width()) out.cut << item->objectName();
    tops.insert(seen.top());
    left = std::min(left, seen.left());
    wanted += item->sizeHint().width() + spacing;
  }
  out.rows = int(tops.size());
  out.overfull = wanted > bound->width() - left;
  return out;
}

// The layout that places `widget` beside its neighbours (a row nested in its parent's layout), or null.
inline QLayout *layoutHolding(QWidget *widget) {
  QLayout *holding = nullptr;
  if (!widget || !widget->parentWidget()) return holding;
  for (QLayout *layout : widget->parentWidget()->findChildren<QLayout *>()) {
    if (layout->indexOf(widget) >= 0) holding = layout;
  }
  return holding;
}

}  // namespace tavro::test
