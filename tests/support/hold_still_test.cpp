#include "tests/support/hold_still.h"

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavro::test {
namespace {

QPropertyAnimation *animate(QWidget *target, const QByteArray &property, int from, int to, QObject *parent) {
  auto *animation = new QPropertyAnimation(target, property, parent);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(5000);
  return animation;
}

// A picture taken mid-slide showed wherever the machine's load had left the animation: one that ends is shown
// ended, one that loops on its first frame, a sequence (a slide, then a fade) at its last step.
TEST(HoldStill, PutsEveryAnimationOnAFrameThatDoesNotDependOnTime) {
  QWidget root;
  auto *sheet = new QWidget(&root);
  auto *spinner = new QWidget(&root);

  QPropertyAnimation *slide = animate(sheet, "minimumWidth", 10, 200, sheet);
  slide->start();
  QPropertyAnimation *spin = animate(spinner, "minimumHeight", 3, 90, spinner);
  spin->setLoopCount(-1);
  spin->start();
  spin->setCurrentTime(2200);
  auto *sequence = new QSequentialAnimationGroup(&root);
  sequence->addAnimation(animate(sheet, "maximumHeight", 400, 300, nullptr));
  sequence->addAnimation(animate(sheet, "minimumHeight", 0, 40, nullptr));
  sequence->start();

  holdStill(&root);

  EXPECT_EQ(slide->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(sheet->minimumWidth(), 200);
  EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
  EXPECT_EQ(spin->currentLoopTime(), 0);
  EXPECT_EQ(spinner->minimumHeight(), 3);
  EXPECT_EQ(sequence->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(sheet->maximumHeight(), 300);
  EXPECT_EQ(sheet->minimumHeight(), 40);
}

TEST(HoldStill, LeavesAStoppedAnimationWhereItWasAndTakesNoWindow) {
  QWidget root;
  QPropertyAnimation *unused = animate(&root, "minimumWidth", 10, 200, &root);
  unused->setCurrentTime(2500);
  const int width = root.minimumWidth();
  holdStill(&root);
  holdStill(nullptr);
  EXPECT_EQ(unused->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(root.minimumWidth(), width);
}

}  // namespace
}  // namespace tavro::test
