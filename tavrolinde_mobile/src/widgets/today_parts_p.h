// The classes of today_parts.h that only this page's own files use: the entrance, the tile grid (the reports
// home places it through makeTodayTileGrid) and the staggered tile.
#pragma once

#include "tavrolinde_mobile/src/widgets/today_parts.h"

#include <QList>
#include <QObject>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tavro {

// The page's one entrance: 480 ms from the page's opening, shown at once under reduced motion or once run.
class TodayEntrance final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 480;

  explicit TodayEntrance(QObject *parent = nullptr);
  // Runs once; later calls do nothing. Under reduced motion it finishes at once.
  void start();
  // The time fraction, 0 to 1.
  double value() const { return value_; }
  bool isFinished() const { return value_ >= 1.0; }

 signals:
  void progressed(double value);

 private:
  QVariantAnimation *animation_;
  double value_ = 0.0;
  bool started_ = false;
};

// Tiles 168 pixels high in columns at most 340 wide (as many as the width takes), 12 apart and 16 in
// from both sides; laid out again whenever the width changes.
class TodayTileGrid final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxColumnWidth = 340;
  static constexpr int kTileHeight = 168;
  static constexpr int kSpacing = 12;
  static constexpr int kSideInset = 16;

  explicit TodayTileGrid(QList<QWidget *> tiles, QWidget *parent = nullptr);

  const QList<QWidget *> &tiles() const { return tiles_; }
  static int columnsFor(int width);
  int columns() const { return columnsFor(width()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  QMargins bleed() const;

  QList<QWidget *> tiles_;
};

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
