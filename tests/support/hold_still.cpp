#include "tests/support/hold_still.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tavro::test {

void holdStill(QWidget *root) {
  if (!root) return;
  // An animation that ends can start the next (a sheet's slide, then its content's fade): a few rounds.
  for (int round = 0; round < 4; ++round) {
    bool ended = false;
    for (QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>()) {
      if (animation->state() != QAbstractAnimation::Running || animation->group()) continue;
      const int total = animation->totalDuration();  // -1 for one that loops for ever
      const bool backward = animation->direction() == QAbstractAnimation::Backward;
      animation->setCurrentTime(total < 0 || backward ? 0 : total);
      ended = ended || total >= 0;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!ended) break;
  }
}

}  // namespace tavro::test
