// Shimmering placeholders shown while figures load: a block, a stack of bars, and the outline of a
// key-figure card. Under reduced motion the blocks stand still in the sunken surface colour.
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavro {

class Skeleton final : public QWidget {
 public:
  static constexpr int kHalfCycleMs = 1100;

  // Without a width the block is as wide as its parent allows.
  Skeleton(std::optional<int> width, int height, int radius = 8, QWidget *parent = nullptr);

  // A column of `count` bars, full width, each `height` tall with radius 8, `gap` pixels apart.
  static QWidget *lines(int count, int gap = 8, int height = 14, QWidget *parent = nullptr);

  int radius() const { return radius_; }
  // 0 to 1 and back over 2 × 1100 ms while shown; 0 under reduced motion.
  qreal shimmer() const { return shimmer_; }
  bool isAnimating() const;
  // The fill painted now: sunkenSurface blended towards borderSubtle by the shimmer.
  QColor fillColor() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void syncAnimation();

  int radius_;
  qreal shimmer_ = 0;
  QVariantAnimation *animation_;
};

// A placeholder with the outline of a key-figure card at rest and three bars inside.
class KpiCardSkeleton final : public QWidget {
 public:
  explicit KpiCardSkeleton(QWidget *parent = nullptr);
  // The room the placeholder keeps around its outline for the resting card's shadow, in full.
  static QMargins shadowRoom();
  // Keeps `room` around the outline instead, as a key-figure card does nearer its holder's edge.
  void setShadowRoom(const QMargins &room);
  // The card's outline within the widget (the rest is room for its shadow).
  QRect surfaceRect() const { return rect().marginsRemoved(shadowRoom_); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QMargins shadowRoom_;
};

// The small decorative bar chart of the sign-in and launcher screens: five bottom-aligned bars, 6 wide
// with 4 after each, in the accent colour at 45 % opacity.
class MiniBars final : public QWidget {
 public:
  enum class Variant {
    brandPanel,  // heights 8, 13, 10, 16, 12; radius 4
    signInChip,  // heights 7, 12, 9, 15, 11; radius 2
  };

  explicit MiniBars(Variant variant, QWidget *parent = nullptr);

  // The bars' rectangles in the widget.
  QList<QRect> barRects() const;
  int radius() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  Variant variant_;
};

}  // namespace tavro
