// The decorative background of the screens before sign-in: three soft colour blobs and a faint grid of
// dots. A value: two painters with the same colours and intensity are equal, and a view given an equal
// painter does not repaint.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace tavro {

class MeshBackgroundPainter {
 public:
  struct Blob {
    qreal centreX;  // fractions of the width and height
    qreal centreY;
    qreal radius;   // fraction of the width
    qreal opacity;  // at the centre, before the intensity
  };
  static constexpr Blob kBlobs[3] = {{0.22, 0.18, 0.55, 0.1}, {0.90, 0.14, 0.44, 0.055}, {0.34, 0.88, 0.60, 0.05}};
  static constexpr qreal kDotSpacing = 34;
  static constexpr qreal kDotStart = 17;
  static constexpr qreal kDotRadius = 1;
  static constexpr qreal kDotOpacity = 0.04;

  MeshBackgroundPainter(QColor first, QColor second, QColor third, QColor dots, qreal intensity);

  void paint(QPainter &painter, const QSizeF &size) const;
  // True when a colour or the intensity differs from `previous`.
  bool shouldRepaint(const MeshBackgroundPainter &previous) const { return !(*this == previous); }

  // The centres of the dots on a rectangle of `size` (first at 17, then every 34, while inside).
  static QList<QPointF> dotCentres(const QSizeF &size);

  bool operator==(const MeshBackgroundPainter &) const = default;

 private:
  QColor blobs_[3];
  QColor dots_;
  qreal intensity_;
};

// A widget that paints a MeshBackgroundPainter over its whole area.
class MeshBackgroundView : public QWidget {
  Q_OBJECT

 public:
  MeshBackgroundView(MeshBackgroundPainter painter, QWidget *parent = nullptr);

  // Repaints only when the new painter asks for it; returns whether it did.
  bool setPainter(const MeshBackgroundPainter &painter);
  const MeshBackgroundPainter &painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  MeshBackgroundPainter painter_;
};

}  // namespace tavro
