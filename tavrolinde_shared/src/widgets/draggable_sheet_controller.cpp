#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace tavro {

DraggableSheetController::DraggableSheetController(qreal initialChildSize, qreal minChildSize, qreal maxChildSize,
                                                   QObject *parent)
    : QObject(parent), min_(minChildSize), max_(std::max(minChildSize, maxChildSize)) {
  fraction_ = std::clamp(initialChildSize, min_, max_);
}

void DraggableSheetController::attach(QAbstractScrollArea *list) {
  if (list) list->viewport()->installEventFilter(this);
}

void DraggableSheetController::setFraction(qreal fraction) {
  const qreal next = std::clamp(fraction, min_, max_);
  if (next == fraction_) return;
  fraction_ = next;
  if (onChanged_) onChanged_();
}

bool DraggableSheetController::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::Wheel || availableHeight_ <= 0) return false;
  auto *list = qobject_cast<QAbstractScrollArea *>(watched->parent());
  if (!list) return false;
  const auto *wheel = static_cast<QWheelEvent *>(event);
  // Positive: towards the top of the list. A notch of the wheel moves the sheet 60 pixels.
  const int dy = wheel->pixelDelta().y() != 0 ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 2;
  const qreal step = static_cast<qreal>(dy) / availableHeight_;
  const QScrollBar *bar = list->verticalScrollBar();
  if (dy < 0 && fraction_ < max_) {
    setFraction(fraction_ - step);  // the list is pulled up: the sheet grows first
    return true;
  }
  if (dy > 0 && bar->value() <= bar->minimum() && fraction_ > min_) {
    setFraction(fraction_ - step);  // pulled down past the list's top: the sheet shrinks
    return true;
  }
  return false;
}

}  // namespace tavro
