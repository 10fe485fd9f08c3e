#include "tavrolinde_shared/src/widgets/mesh_background_painter.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace tavro {

namespace mesh_detail {
QColor atOpacity(QColor color, qreal opacity) {
  color.setAlphaF(static_cast<float>(std::clamp<qreal>(opacity, 0, 1)));
  return color;
}
}  // namespace mesh_detail

MeshBackgroundPainter::MeshBackgroundPainter(QColor first, QColor second, QColor third, QColor dots, qreal intensity)
    : blobs_{first, second, third}, dots_(dots), intensity_(intensity) {}

QList<QPointF> MeshBackgroundPainter::dotCentres(const QSizeF &size) {
  QList<QPointF> centres;
  for (qreal y = kDotStart; y < size.height(); y += kDotSpacing) {
    for (qreal x = kDotStart; x < size.width(); x += kDotSpacing) centres.append(QPointF(x, y));
  }
  return centres;
}

void MeshBackgroundPainter::paint(QPainter &painter, const QSizeF &size) const {
  if (size.isEmpty() || intensity_ <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QRectF area(QPointF(0, 0), size);
  for (int i = 0; i < 3; ++i) {
    const Blob &blob = kBlobs[i];
    const QPointF centre(blob.centreX * size.width(), blob.centreY * size.height());
    QRadialGradient gradient(centre, blob.radius * size.width());
    gradient.setColorAt(0, mesh_detail::atOpacity(blobs_[i], blob.opacity * intensity_));
    gradient.setColorAt(1, mesh_detail::atOpacity(blobs_[i], 0));
    painter.fillRect(area, gradient);
  }
  painter.setBrush(mesh_detail::atOpacity(dots_, kDotOpacity * intensity_));
  for (const QPointF &centre : dotCentres(size)) painter.drawEllipse(centre, kDotRadius, kDotRadius);
  painter.restore();
}

MeshBackgroundView::MeshBackgroundView(MeshBackgroundPainter painter, QWidget *parent)
    : QWidget(parent), painter_(std::move(painter)) {}

bool MeshBackgroundView::setPainter(const MeshBackgroundPainter &painter) {
  if (!painter.shouldRepaint(painter_)) return false;
  painter_ = painter;
  update();
  return true;
}

void MeshBackgroundView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  painter_.paint(p, QSizeF(size()));
}

}  // namespace tavro
