/*
 * Shows one photo over the window and completes once it is closed. A non-blank address goes to the
 * shared lightbox; otherwise the bytes are decoded into a view laid over the window. That view
 * owns the image and the zoom factor, and its stage reads both by reference, so a zoom change
 * needs only a repaint. Closing hides the view and schedules its deletion, and the destroyed
 * signal then resumes the waiting coroutine.
 */
#include "tavrolinde_mobile/src/screens/inventory/unit_photo_zoom.h"

#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>
#include <qcoro/qcorosignal.h>

namespace tavro {

namespace {

// The picture itself, fitted into the view and scaled by its zoom; the view under it takes the pointer.
class UnitPhotoStage final : public QWidget {
 public:
  UnitPhotoStage(const QImage &image, const qreal &zoom, QWidget *parent) : QWidget(parent), image_(image), zoom_(zoom) {
    setObjectName(QStringLiteral("unit-photo-zoom"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const QRect area = rect().adjusted(16, 16, -16, -16);
    if (image_.isNull()) {
      const QIcon broken = themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this);
      broken.paint(&painter, QRect(area.center() - QPoint(24, 24), QSize(48, 48)));
      return;
    }
    // A 4000x3000 picture in a 432x832 stage gets a 400x800 area, fits at 400x300 and is drawn at
    // 800x600 when the zoom is 2; whatever passes the widget's edge is clipped. Pictures smaller
    // than the area are enlarged to fit.
    QSizeF fitted = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio) * zoom_;
    QRectF target(QPointF(0, 0), fitted);
    target.moveCenter(QRectF(area).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
  }

 private:
  // Both references borrow members of the owning view, so they must never be bound to temporaries.
  const QImage &image_;
  const qreal &zoom_;
};

// The view of picked bytes (the lightbox reads addresses only): a barrier over the whole window, so the page
// under it is neither reached nor read while the picture shows.
class UnitBytesPhotoView final : public QWidget {
 public:
  UnitBytesPhotoView(QWidget *window, const QByteArray &bytes) : QWidget(window) {
    setObjectName(QStringLiteral("unit-photo-zoom-barrier"));
    // Bytes that cannot be decoded leave the image null: the stage then paints an icon and
    // loaded() returns false.
    image_.loadFromData(bytes);
    setGeometry(window->rect());
    setFocusPolicy(Qt::StrongFocus);
    stage_ = new UnitPhotoStage(image_, zoom_, this);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("unit-photo-zoom-close"));
    close_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this));
    close_->setIconSize({22, 22});
    close_->setAutoRaise(true);
    close_->setToolTip(trEnBn(this, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
    connect(close_, &QToolButton::clicked, this, [this] { finish(); });
    // No layout manages this view, so it follows the window's resizes through the event filter.
    window->installEventFilter(this);
    placeChildren();
  }

  qreal zoom() const { return zoom_; }
  bool loaded() const { return !image_.isNull(); }
  void zoomBy(qreal factor) {
    // Steps multiply, so 1.25 followed by 0.8 returns to the start. From 1.0 the eighth step in
    // would give 5.96 and is held at 5.0; one step out from there gives 4.0.
    zoom_ = std::clamp(zoom_ * factor, 1.0, kUnitPhotoMaxZoom);
    stage_->update();
  }
  void finish() {
    // Another tap or Escape can arrive before the deferred deletion runs; only the first close
    // counts.
    if (closed_) return;
    closed_ = true;
    hide();
    deleteLater();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    QColor backdrop = ViraroziColors::of(this).get(ColorToken::bg);
    backdrop.setAlphaF(0.96);
    painter.fillRect(rect(), backdrop);
  }
  void wheelEvent(QWheelEvent *event) override {
    zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton) finish();
  }
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Escape) finish();
  }
  bool event(QEvent *event) override {
    if (event->type() == QEvent::NativeGesture) {
      auto *gesture = static_cast<QNativeGestureEvent *>(event);
      // The pinch value is an increment, so 0.1 zooms by 1.1. Other native gestures are consumed
      // without effect.
      if (gesture->gestureType() == Qt::ZoomNativeGesture) zoomBy(1.0 + gesture->value());
      return true;
    }
    return QWidget::event(event);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      placeChildren();
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  void placeChildren() {
    stage_->setGeometry(rect());
    // At width 400 the button spans x 344 to 388, leaving a margin of 12; it is raised to stay
    // above the stage, which fills the view.
    close_->setGeometry(width() - 56, 12, 44, 44);
    close_->raise();
  }

  QImage image_;
  UnitPhotoStage *stage_ = nullptr;
  QToolButton *close_ = nullptr;
  qreal zoom_ = 1.0;
  bool closed_ = false;
};

}  // namespace

QCoro::Task<void> showUnitPhotoZoom(QWidget *context, ProviderContainer &container, UnitPhotoImage image) {
  if (!context) co_return;
  if (image.url && !image.url->trimmed().isEmpty()) {
    const QString label = trEnBn(context, QStringLiteral("Device photo"), QStringLiteral("ডিভাইসের ছবি"));
    QStringList urls;
    urls.append(*image.url);
    std::shared_ptr<ImageLoader> loader = container.read(imageLoaderProvider);
    co_await showImageLightboxWith(context, loader, urls, label, kUnitPhotoMaxZoom);
    co_return;
  }
  QWidget *window = context->window();
  auto *view = new UnitBytesPhotoView(window, image.bytes);
  view->show();
  view->raise();
  view->setFocus();
  QPointer<UnitBytesPhotoView> alive(view);
  // Deletion by finish() or along with the parent window both emit destroyed, so either ends the
  // wait. The view must not be used after this.
  co_await qCoro(view, &QObject::destroyed);
  (void)alive;
}

}  // namespace tavro
