/*
 * Paints a list row as one flat button, taking its colours from the theme on each paint and its
 * size hints from whatever layout it holds, and repaints when the pointer enters or leaves so that
 * the shade follows it.
 */
#include "tavrolinde_mobile/src/widgets/tappable_row.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QChildEvent>
#include <QLayout>
#include <QPainter>

namespace tavro {

TappableRow::TappableRow(QWidget *parent, std::optional<int> dividerInset) : QAbstractButton(parent), dividerInset_(dividerInset) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TappableRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

QSize TappableRow::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(); }

void TappableRow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.fillRect(rect(), colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
  if (dividerInset_) painter.fillRect(QRect(*dividerInset_, 0, width() - *dividerInset_, 1), colors.get(ColorToken::borderSubtle));
}

void TappableRow::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  update();
}

void TappableRow::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

// Layouts are QObject children too and arrive here, so the cast skips them. The attribute also
// covers a child's own descendants, so marking direct children is enough for clicks to reach the
// button.
void TappableRow::childEvent(QChildEvent *event) {
  QAbstractButton::childEvent(event);
  if (event->added()) {
    if (auto *child = qobject_cast<QWidget *>(event->child())) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

}  // namespace tavro
