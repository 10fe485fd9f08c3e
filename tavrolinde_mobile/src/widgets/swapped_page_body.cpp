/*
 * Provides a waiting body with a centred spinner and exchanges the body in a page's column, the
 * caller's slot recording the current one.
 */
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"

#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

QWidget *loadingPageBody(const QString &key, QWidget *parent) {
  auto *waiting = new QWidget(parent);
  waiting->setObjectName(key);
  auto *layout = new QVBoxLayout(waiting);
  layout->addStretch(1);
  layout->addWidget(new ButtonSpinner(28, ColorToken::accent, waiting), 0, Qt::AlignCenter);
  layout->addStretch(1);
  return waiting;
}

void swapPageBody(QVBoxLayout *column, QWidget *&slot, QWidget *body, int position) {
  // A null slot means a first body, with nothing to take out.
  if (slot) {
    column->removeWidget(slot);
    slot->hide();
    slot->deleteLater();
  }
  slot = body;
  column->insertWidget(position, slot, 1);
}

}  // namespace tavro
