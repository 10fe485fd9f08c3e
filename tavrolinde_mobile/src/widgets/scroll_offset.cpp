/*
 * Reads and sets the vertical scroll bar of the scroll area found for a page body; without one the
 * set does nothing.
 */
#include "tavrolinde_mobile/src/widgets/scroll_offset.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tavro {

namespace {

QScrollArea *offsetScrollArea(QWidget *body) {
  if (!body) return nullptr;
  if (auto *scroll = qobject_cast<QScrollArea *>(body)) return scroll;
  return body->findChild<QScrollArea *>();
}

}  // namespace

int scrolledOffset(QWidget *body) {
  QScrollArea *scroll = offsetScrollArea(body);
  return scroll ? scroll->verticalScrollBar()->value() : 0;
}

void scrollToOffset(QWidget *body, int offset) {
  QScrollArea *scroll = offsetScrollArea(body);
  if (!scroll) return;
  // setValue() clamps to the current range. In a new body that range can still end at 0, and an
  // offset of 300 would land at 0.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  scroll->verticalScrollBar()->setValue(offset);
}

}  // namespace tavro
