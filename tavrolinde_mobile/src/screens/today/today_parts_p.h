// The widget class of today_parts.h that only this page's own files place: the staggered tile; the tile grid
// stays in the plain header, the reports home places it.
#pragma once

#include "tavrolinde_mobile/src/screens/today/today_parts.h"

#include <QWidget>

class QGraphicsOpacityEffect;

namespace tavro {

// A tile of the grid that fades in and slides up 16 pixels with its share of the entrance.
class TodayStaggeredTile final : public QWidget {
  Q_OBJECT

 public:
  TodayStaggeredTile(QWidget *child, int index, int count, const TodayEntrance *entrance, QWidget *parent = nullptr);

  QWidget *child() const { return child_; }
  double progress() const { return progress_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void follow(double t);
  void place();

  QWidget *child_;
  int index_;
  int count_;
  double progress_ = 1.0;
  QGraphicsOpacityEffect *fade_ = nullptr;
};

}  // namespace tavro
