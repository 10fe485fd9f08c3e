#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include <QEvent>

namespace tavro {

namespace {

bool takesFocusInView(QWidget *widget, QWidget *from) {
  if (widget == from || !widget->isEnabled() || !widget->isVisible() || widget->window() != from->window()) return false;
  if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) return false;
  return !widget->visibleRegion().isEmpty();
}

}  // namespace

QWidget *focusNeighbourInView(QWidget *from) {
  // Backwards first: what stands before a Save is what its work was about (the field, the switch).
  for (QWidget *w = from->previousInFocusChain(); w && w != from; w = w->previousInFocusChain()) {
    if (takesFocusInView(w, from)) return w;
  }
  return nullptr;
}

bool FocusKeepingButton::focusNextPrevChild(bool next) {
  // Qt asks this of a widget that is being turned off while it has the focus (the flag is already set then);
  // any other request (Tab pressed on the button) goes the usual way.
  if (isEnabled() || window()->focusWidget() != this) return QPushButton::focusNextPrevChild(next);
  handedAway_ = true;
  heldBy_ = focusNeighbourInView(this);
  if (heldBy_) {
    heldBy_->setFocus(Qt::OtherFocusReason);
  } else {
    clearFocus();
  }
  return true;
}

void FocusKeepingButton::changeEvent(QEvent *event) {
  QPushButton::changeEvent(event);
  if (event->type() != QEvent::EnabledChange || !isEnabled() || !handedAway_) return;
  handedAway_ = false;
  QWidget *now = window()->focusWidget();
  const bool untouched = heldBy_ ? now == heldBy_.data() : now == nullptr;
  heldBy_ = nullptr;
  if (untouched && isVisible()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tavro
