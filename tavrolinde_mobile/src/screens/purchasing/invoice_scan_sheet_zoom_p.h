// The picture of one invoice sheet in its full-size view: fitted whole into the pane, zoomed up to six
// times around a point (Ctrl + wheel, a touchpad pinch, or the view's zoom buttons) and, while zoomed,
// dragged to pan. The picture never leaves its edges: an axis it does not fill stays centred.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

inline constexpr qreal kSheetMaxZoom = 6.0;

class SheetZoomPane final : public QWidget {
 public:
  SheetZoomPane(QImage image, QWidget *parent);

  qreal zoom() const { return zoom_; }
  // Where the picture is painted, in the pane's coordinates.
  QRectF pictureRect() const;
  // Zooms by `factor` keeping the picture's point under `focal` in place, between 1 and six times.
  void zoomAt(qreal factor, QPointF focal);
  void zoomBy(qreal factor) { zoomAt(factor, QRectF(rect()).center()); }
  void panBy(QPointF delta);
  // Called after every change of the zoom.
  void setOnZoomChanged(std::function<void()> callback) { onZoomChanged_ = std::move(callback); }

  QSize sizeHint() const override { return {640, 720}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool event(QEvent *event) override;

 private:
  QSizeF fittedSize() const;
  void clampOffset();
  void followZoom();

  QImage image_;
  qreal zoom_ = 1.0;
  QPointF offset_;  // of the picture's centre from the pane's centre
  std::optional<QPointF> dragFrom_;
  std::function<void()> onZoomChanged_;
};

}  // namespace tavro
