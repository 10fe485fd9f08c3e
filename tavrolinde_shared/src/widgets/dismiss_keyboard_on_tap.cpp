#include "tavrolinde_shared/src/widgets/dismiss_keyboard_on_tap.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavro {

DismissKeyboardOnTap::DismissKeyboardOnTap(QWidget *content, QWidget *parent) : QWidget(parent), content_(content) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);
}

void DismissKeyboardOnTap::mousePressEvent(QMouseEvent *event) {
  QWidget *focused = QApplication::focusWidget();
  if (focused && focused->window() == window()) focused->clearFocus();
  // Let the press go on up, as if the wrapper were not there.
  event->ignore();
}

}  // namespace tavro
