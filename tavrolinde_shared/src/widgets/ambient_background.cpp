/*
 * Draws a cached mesh image behind a content widget that fills the whole area. Painting compares a
 * painter built from the current colours with the one used last, and renders the image again only
 * when they differ or the cache was dropped. Colour changes and resizes merely schedule or
 * invalidate; the rendering itself happens in the paint event.
 */
#include "tavrolinde_shared/src/widgets/ambient_background.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavro {

AmbientBackground::AmbientBackground(QWidget *content, qreal intensity, QWidget *parent)
    : QWidget(parent), content_(content), intensity_(intensity) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);
  ViraroziColors::watch(this, [this](const ViraroziColors &) {
    // Only a changed painter is worth a repaint.
    if (!painted_ || meshPainter().shouldRepaint(*painted_)) update();
  });
}

MeshBackgroundPainter AmbientBackground::meshPainter() const {
  const ViraroziColors &colors = ViraroziColors::of(this);
  return MeshBackgroundPainter(colors.get(ColorToken::accent), colors.get(ColorToken::success),
                               colors.get(ColorToken::info), colors.get(ColorToken::fg), intensity_);
}

void AmbientBackground::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Clearing the remembered painter is what forces the next paint to render at the new size.
  if (mesh_.size() != size() * devicePixelRatioF()) painted_.reset();
}

void AmbientBackground::setMeshShown(bool shown) {
  if (meshShown_ == shown) return;
  meshShown_ = shown;
  update();
}

void AmbientBackground::paintEvent(QPaintEvent *event) {
  if (!meshShown_) return;
  const MeshBackgroundPainter current = meshPainter();
  if (!painted_ || current.shouldRepaint(*painted_) || mesh_.isNull()) {
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels but drawn in logical ones: 400 × 300 at a ratio of 2
    // gives 800 × 600 pixels.
    mesh_ = QPixmap(size() * ratio);
    mesh_.setDevicePixelRatio(ratio);
    mesh_.fill(Qt::transparent);
    QPainter meshPainter(&mesh_);
    meshPainter.setRenderHint(QPainter::Antialiasing);
    current.paint(meshPainter, QSizeF(size()));
    painted_ = current;
    ++renders_;
  }
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawPixmap(0, 0, mesh_);
}

}  // namespace tavro
