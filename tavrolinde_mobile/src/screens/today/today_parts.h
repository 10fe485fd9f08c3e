// What the landing page's sections share: the tile grid of its key figures and money cards, the entrance
// that fades the page in and slides the cards up one after another, and how amounts and counts read.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace tavro {

// Amounts in taka: "Tk 1,250.50" / "৳১,২৫০.৫০".
QString todayMoney(qint64 minor, bool bengali);
// "No items", "1 item", "12 items" / "কোনো আইটেম নেই", "১টি আইটেম", "১২টি আইটেম".
QString todayItemsCount(qint64 count, bool bengali);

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

// The decelerating curve of the entrance.
double todayDecelerate(double t);
// Card `index` of `count` runs over [index ÷ count × 0.5, that + 0.5] of the entrance, decelerating: its
// progress at entrance time `t`.
double todayStaggeredProgress(double t, int index, int count);

// The room around a tile's card that its shadow (and hover lift) takes: the tile is given its box grown by
// this, so the card itself fills the box.
QMargins todayTileBleed(const QWidget *tile);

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

}  // namespace tavro
