#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace tavro {

QScrollArea *scrollAreaOf(QWidget *body) {
  if (!body) return nullptr;
  if (auto *area = qobject_cast<QScrollArea *>(body)) return area;
  return body->findChild<QScrollArea *>();
}

int scrollPlaceOf(const QScrollArea *area) { return area ? area->verticalScrollBar()->value() : 0; }

void restoreScrollPlace(QScrollArea *area, int place) {
  if (!area || place <= 0) return;
  // Content just made is laid out an event-loop turn later, and until then the bar's range is the old one:
  // the layouts run now, from the view's own holder down to the content.
  if (QWidget *holder = area->parentWidget(); holder && holder->layout()) holder->layout()->activate();
  if (QWidget *content = area->widget(); content && content->layout()) {
    content->layout()->activate();
    area->setWidgetResizable(area->widgetResizable());
  }
  QScrollBar *bar = area->verticalScrollBar();
  bar->setValue(place);
  if (bar->value() == place) return;
  // Content that fills in as it is reached (rows made lazily) grows the range later: the bar follows it
  // there, unless the user scrolls first.
  auto *follow = new QObject(bar);
  QObject::connect(bar, &QScrollBar::rangeChanged, follow, [bar, place, follow](int, int maximum) {
    bar->setValue(place);
    if (maximum >= place) follow->deleteLater();
  });
  QObject::connect(bar, &QScrollBar::actionTriggered, follow, [follow](int) { follow->deleteLater(); });
}

namespace {

// Whether `widget` stands in what `holder` shows: neither it nor a parent up to `holder` was hidden, as what a
// rebuild replaces is until its deferred delete (a child made just now is shown at the next event-loop turn).
bool standsIn(const QWidget *widget, const QWidget *holder) {
  if (!holder->isAncestorOf(widget)) return false;
  for (const QWidget *up = widget; up && up != holder; up = up->parentWidget()) {
    if (up->isHidden() && up->testAttribute(Qt::WA_WState_ExplicitShowHide)) return false;
  }
  return true;
}

}  // namespace

void rebuildKeepingFocus(QWidget *holder, const std::function<void()> &rebuild) {
  const QPointer<QWidget> focus = holder->window()->focusWidget();
  if (!focus || !holder->isAncestorOf(focus)) {
    rebuild();
    return;
  }
  const QString name = focus->objectName();
  rebuild();
  if (focus && standsIn(focus, holder)) {
    focus->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (name.isEmpty()) return;
  for (QWidget *widget : holder->findChildren<QWidget *>(name)) {
    if (widget != focus && standsIn(widget, holder)) {
      widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace tavro
