/*
 * Shows one image scaled to fit and lets it be zoomed and panned. The view is held as a zoom
 * factor over the fitted size and an offset of the picture's centre; pictureRect turns these into
 * the painted rectangle. Wheel, pinch and drag events all go through zoomAt or panBy, which clamp
 * the offset before asking for a repaint.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_sheet_zoom_p.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavro {

SheetZoomPane::SheetZoomPane(QImage image, QWidget *parent) : QWidget(parent), image_(std::move(image)) {
  setObjectName(QStringLiteral("invoice-scan-sheet-full-image"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(200, 200);
}

// A 1000 by 2000 image in a 400 by 400 pane fits as 200 by 400. A null image or a pane without
// area gives an invalid size.
QSizeF SheetZoomPane::fittedSize() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  return QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
}

QRectF SheetZoomPane::pictureRect() const {
  QRectF picture(QPointF(0, 0), fittedSize() * zoom_);
  picture.moveCenter(QRectF(rect()).center() + offset_);
  return picture;
}

// The picture may move by half of what overhangs the pane on each axis. At zoom 3, a fitted 200 by
// 400 in a 400 by 400 pane shows as 600 by 1200, so x stays within 100 and y within 400 either
// way.
void SheetZoomPane::clampOffset() {
  const QSizeF shown = fittedSize() * zoom_;
  const qreal spareX = std::max(0.0, (shown.width() - width()) / 2);
  const qreal spareY = std::max(0.0, (shown.height() - height()) / 2);
  offset_ = QPointF(std::clamp(offset_.x(), -spareX, spareX), std::clamp(offset_.y(), -spareY, spareY));
}

void SheetZoomPane::zoomAt(qreal factor, QPointF focal) {
  // Written as a negation so that NaN is turned away along with zero and negative factors.
  if (!(factor > 0)) return;
  const qreal target = std::clamp(zoom_ * factor, 1.0, kSheetMaxZoom);
  // The ratio really applied after clamping: at zoom 5, a factor of 1.5 stops at 6, so k is 1.2.
  const qreal k = target / zoom_;
  // The centre moves away from (or towards) the focal point by the same factor, so that point stays put.
  const QPointF centre = QRectF(rect()).center();
  // With the pane's centre at 200, no offset, the focal point at 300 and k of 2, the offset
  // becomes -100.
  offset_ = focal + k * (centre + offset_ - focal) - centre;
  zoom_ = target;
  clampOffset();
  followZoom();
}

void SheetZoomPane::panBy(QPointF delta) {
  offset_ += delta;
  clampOffset();
  update();
}

void SheetZoomPane::followZoom() {
  setCursor(zoom_ > 1.0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
  update();
  if (onZoomChanged_) onZoomChanged_();
}

void SheetZoomPane::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(pictureRect(), image_);
}

void SheetZoomPane::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The fitted size follows the pane, so an offset that was in range before may now be too large.
  clampOffset();
}

void SheetZoomPane::wheelEvent(QWheelEvent *event) {
  // Ctrl + wheel zooms; a plain wheel pans a zoomed picture and otherwise scrolls what holds the view.
  if (event->modifiers() & Qt::ControlModifier) {
    // One usual wheel notch of 120 gives about 1.2, and the same notch back gives its inverse.
    zoomAt(std::pow(1.0015, event->angleDelta().y()), event->position());
  } else if (zoom_ > 1.0) {
    panBy(QPointF(event->angleDelta()) / 2);
  } else {
    return QWidget::wheelEvent(event);
  }
  event->accept();
}

void SheetZoomPane::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragFrom_ = event->position();
  if (zoom_ > 1.0) setCursor(Qt::ClosedHandCursor);
  event->accept();
}

void SheetZoomPane::mouseMoveEvent(QMouseEvent *event) {
  if (!dragFrom_) return QWidget::mouseMoveEvent(event);
  panBy(event->position() - *dragFrom_);
  // Moved on even when the pan was clamped, so dragging back from an edge responds at once.
  dragFrom_ = event->position();
  event->accept();
}

void SheetZoomPane::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !dragFrom_) return QWidget::mouseReleaseEvent(event);
  dragFrom_.reset();
  setCursor(zoom_ > 1.0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
  event->accept();
}

bool SheetZoomPane::event(QEvent *event) {
  if (event->type() == QEvent::NativeGesture) {
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture reports a relative change: 0.1 zooms by 1.1.
      zoomAt(1 + gesture->value(), gesture->position());
      return true;
    }
  }
  return QWidget::event(event);
}

}  // namespace tavro
