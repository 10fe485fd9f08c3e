/*
 * Covers a window with a black picture viewer and lets a coroutine wait until it closes. Each page
 * loads its own picture and holds its own zoom transform; gestures change it through
 * setViewTransform, which notifies the viewer. The viewer's zoomed flag then decides whether a
 * drag pans the picture or turns the page. Closing or destroying the viewer runs finish once,
 * which fires the callback that wakes the waiting coroutine through the event loop.
 */
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCoreApplication>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace tavro {
namespace lightbox_detail {

// The stage's own marks: a black backdrop and white glyphs, whatever the theme.
const QColor kStage = Qt::black;
const QColor kMark = Qt::white;

// Renders at physical pixels and then marks the pixmap with the ratio: size 20 at ratio 2 gives a
// 40 × 40 image that still draws as 20 × 20 and stays sharp. The glyph is rendered anew on each
// call.
QPixmap whiteGlyph(const QString &name, int size, qreal ratio) {
  ensureBundledResources();
  QSvgRenderer renderer(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
  QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  // SourceIn keeps the alpha already drawn and replaces the colour, so the icon turns white
  // whatever colour its SVG uses.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), kMark);
  painter.end();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// The indeterminate white ring shown while a picture loads: 28 × 28, stroke 2.
class LoadingRing final : public QWidget {
 public:
  explicit LoadingRing(QWidget *parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("image-lightbox-loading"));
    setFixedSize(28, 28);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }

 protected:
  // The animation is tied to visibility, so a ring on a hidden page causes no repaints.
  void showEvent(QShowEvent *) override { turn_->start(); }
  void hideEvent(QHideEvent *) override { turn_->stop(); }
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kMark, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start makes
    // the ring turn clockwise: at 90 it is −1440. The inset of 1 is half the pen width and keeps
    // the stroke within the widget.
    painter.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), int(-turn_->currentValue().toDouble() * 16), 270 * 16);
  }

 private:
  QVariantAnimation *turn_;
};

// The close control: a white cross on a black disc (radius 20, 54 %) inside a 48 × 48 target.
class CloseButton final : public QToolButton {
 public:
  explicit CloseButton(QWidget *parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("image-lightbox-close"));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = kStage;
    disc.setAlphaF(0.54f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    // Disc and glyph share the centre (24, 24) of the 48 × 48 button: the disc spans 4 to 44, the
    // glyph 14 to 34.
    painter.drawEllipse(QRectF(4, 4, 40, 40));
    painter.drawPixmap(QRect(14, 14, 20, 20), whiteGlyph(QStringLiteral("x-lg"), 20, devicePixelRatioF()));
  }
};

}  // namespace lightbox_detail

// Pages build uniform scales without rotation, so for them this is simply the zoom factor, and 1
// for an untouched page.
qreal maxAxisScale(const QTransform &t) {
  // The longer of the two axis vectors: the largest scale on any axis.
  const qreal x = std::hypot(t.m11(), t.m12());
  const qreal y = std::hypot(t.m21(), t.m22());
  return std::max(x, y);
}

// --- Page ----------------------------------------------------------------------------------------------------

LightboxPage::LightboxPage(ImageLightbox *owner, int index, std::shared_ptr<ImageLoader> loader, QString url,
                           QString label)
    : QWidget(owner), owner_(owner), index_(index), ring_(new lightbox_detail::LoadingRing(this)) {
  setObjectName(QStringLiteral("image-lightbox-page-") + QString::number(index));
  setAccessibleName(label);
  grabGesture(Qt::PinchGesture);
  // A picture already in the cache is shown at once, without the ring. Without a loader the page
  // goes straight to the failed state.
  if (const std::optional<QImage> hit = loader ? loader->cached(url) : std::nullopt) {
    image_ = *hit;
    state_ = State::loaded;
    ring_->hide();
  } else if (loader) {
    fireAndForget(fetch(std::move(loader), std::move(url)), QStringLiteral("lightbox-image"));
  } else {
    state_ = State::failed;
    ring_->hide();
  }
}

// The loader and URL are taken by value, so the coroutine frame keeps both alive while it is
// suspended.
QCoro::Task<void> LightboxPage::fetch(std::shared_ptr<ImageLoader> loader, QString url) {
  QPointer<LightboxPage> self(this);
  const std::optional<QImage> image = co_await loader->load(url);
  // The page may be deleted while the load runs; members must not be touched after the await
  // unless this check passes.
  if (!self) co_return;
  state_ = image ? State::loaded : State::failed;
  if (image) image_ = *image;
  ring_->hide();
  update();
}

// Takes the smaller of the two ratios so the whole picture fits: 1000 × 500 on a 400 × 800 page
// scales by 0.4 to 400 × 200, placed at (0, 300). Small pictures are enlarged as well. An empty
// picture or page gives an empty rectangle.
QRectF LightboxPage::fittedImageRect() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  const qreal scale = std::min(width() / qreal(image_.width()), height() / qreal(image_.height()));
  const QSizeF drawn = QSizeF(image_.size()) * scale;
  return QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

QTransform LightboxPage::clamped(const QTransform &t) const {
  // Scale within [1, the viewer's largest]; the page scaled around its origin must still cover the whole page.
  const qreal s = std::clamp(maxAxisScale(t), kMinScale, owner_->maxScale());
  // On a page 400 wide, scale 2 allows dx from −400 to 0, and scale 1 allows only 0. The scale
  // must be clamped first: a scale below 1 would put the lower bound above the upper, which
  // std::clamp does not permit.
  const qreal dx = std::clamp(t.dx(), width() - s * width(), 0.0);
  const qreal dy = std::clamp(t.dy(), height() - s * height(), 0.0);
  return QTransform(s, 0, 0, s, dx, dy);
}

// Stores the transform as given, so limiting it is up to the caller. It must be stored before the
// viewer is told, because transformChanged reads it back from the page.
void LightboxPage::setViewTransform(const QTransform &transform) {
  transform_ = transform;
  update();
  owner_->transformChanged(index_);
}

void LightboxPage::zoomAt(qreal factor, QPointF focal) {
  if (factor <= 0) return;
  const qreal s = maxAxisScale(transform_);
  const qreal target = std::clamp(s * factor, kMinScale, owner_->maxScale());
  // Derived from the clamped target, not from the raw factor. At the largest scale k is then 1 and
  // further zooming in does not shift the picture. Doubling from scale 1 at x = 100 gives dx =
  // −100, and 2 · 100 − 100 is 100 again.
  const qreal k = target / s;
  // Keep the point under `focal` where it is: translate(f) · scale(k) · translate(−f) · T.
  QTransform zoomed(transform_.m11() * k, 0, 0, transform_.m22() * k, focal.x() + k * (transform_.dx() - focal.x()),
                    focal.y() + k * (transform_.dy() - focal.y()));
  // Clamping can still move the focal point near an edge, since covering the page takes
  // precedence.
  setViewTransform(clamped(zoomed));
}

// The delta is in page pixels and is not divided by the zoom, so the picture moves exactly with
// the pointer until it reaches an edge.
void LightboxPage::panBy(QPointF delta) {
  const QTransform &t = transform_;
  setViewTransform(clamped(QTransform(t.m11(), 0, 0, t.m22(), t.dx() + delta.x(), t.dy() + delta.y())));
}

// Works as a toggle: a page zoomed beyond the threshold returns to the fitted view, any other
// jumps to the double-tap scale. A tap at x = 100 gives dx = −150, and 2.5 · 100 − 150 is 100. For
// a point on the page the shift stays between −1.5 · width and 0, the same range that clamped
// allows at that scale.
void LightboxPage::doubleTapAt(QPointF p) {
  if (maxAxisScale(transform_) > kLightboxZoomThreshold) {
    setViewTransform(QTransform());
    return;
  }
  // Translate by −1.5·p, then scale 2.5: the tapped point maps onto itself.
  const qreal grow = kDoubleTapScale - 1;
  setViewTransform(QTransform(kDoubleTapScale, 0, 0, kDoubleTapScale, -grow * p.x(), -grow * p.y()));
}

void LightboxPage::mouseDoubleClickEvent(QMouseEvent *event) {
  doubleTapAt(event->position());
  event->accept();
}

void LightboxPage::wheelEvent(QWheelEvent *event) {
  // Ctrl + wheel (and a touchpad's pinch, which arrives so on several systems) zooms.
  if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
  // An exponential makes equal turns in opposite directions cancel out, unless a limit is hit. A
  // usual wheel notch of 120 zooms by about 1.2.
  zoomAt(std::pow(1.0015, event->angleDelta().y()), event->position());
  event->accept();
}

bool LightboxPage::event(QEvent *e) {
  if (e->type() == QEvent::NativeGesture) {
    auto *gesture = static_cast<QNativeGestureEvent *>(e);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture's value is a change relative to the current size, so 0.1 means a factor of
      // 1.1.
      zoomAt(1 + gesture->value(), gesture->position());
      return true;
    }
  }
  if (e->type() == QEvent::Gesture) {
    auto *gestures = static_cast<QGestureEvent *>(e);
    if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
      // scaleFactor covers the step since the previous update, which suits zoomAt because it
      // multiplies the current scale. The centre comes in screen coordinates and has to be mapped
      // to the page.
      zoomAt(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
      return true;
    }
  }
  if (e->type() == QEvent::Resize) {
    QWidget::event(e);
    ring_->move((width() - ring_->width()) / 2, (height() - ring_->height()) / 2);
    return true;
  }
  return QWidget::event(e);
}

void LightboxPage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (state_ == State::failed) {
    constexpr int kGlyph = 48;
    painter.drawPixmap(QRect((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph),
                       lightbox_detail::whiteGlyph(QStringLiteral("file-earmark-break"), kGlyph, devicePixelRatioF()));
    return;
  }
  // While loading, nothing is painted here; the ring is a child widget that draws itself.
  if (state_ != State::loaded) return;
  // The zoom is applied on top of the fitted rectangle, which is worked out at each paint and so
  // follows a resize.
  painter.setTransform(transform_);
  painter.drawImage(fittedImageRect(), image_);
}

// --- Viewer --------------------------------------------------------------------------------------------------

ImageLightbox::ImageLightbox(QWidget *context, std::shared_ptr<ImageLoader> loader, const QStringList &urls,
                             int firstIndex, const QString &label)
    : QWidget(context->window()), window_(context->window()) {
  setObjectName(QStringLiteral("image-lightbox"));
  setFocusPolicy(Qt::StrongFocus);
  // Pages are created in URL order, so a page's index is also its position in pages_, which
  // transformChanged relies on. All pages start loading now, not when they are first turned to.
  for (int i = 0; i < urls.size(); ++i) pages_ << new LightboxPage(this, i, loader, urls[i], label);
  // The inner max keeps the range valid for an empty list, where count() − 1 is −1.
  current_ = std::clamp(firstIndex, 0, std::max(0, count() - 1));

  if (count() >= 2) {
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("image-lightbox-counter"));
    counter_->setFont(kitFont(kitTextTheme().bodyMedium, 600));
    QColor pill = lightbox_detail::kStage;
    pill.setAlphaF(0.54f);
    counter_->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: rgba(0, 0, 0, %2); "
                                           "border-radius: 12px; padding: 4px 12px; }")
                                .arg(lightbox_detail::kMark.name())
                                .arg(pill.alpha()));
  }
  close_ = new lightbox_detail::CloseButton(this);
  connect(close_, &QToolButton::clicked, this, [this] { closeViewer(); });
  auto retranslate = [this] {
    close_->setToolTip(trEnBn(this, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
    refresh();
  };
  // Runs after the counter and close button have been created, because it leads through refresh to
  // placeChrome, which uses the close button unconditionally.
  retranslate();
  watchLocale(this, retranslate);

  // The viewer is a child without a layout, so it follows the window's size by watching its resize
  // events.
  window_->installEventFilter(this);
  setGeometry(window_->rect());
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

// Covers a viewer destroyed together with its window without closeViewer: the closing callback
// still fires.
ImageLightbox::~ImageLightbox() { finish(); }

// The flag is set and the callback taken out before it is called, so closing again from within it,
// or the later destructor, does not call it twice.
void ImageLightbox::finish() {
  if (closed_) return;
  closed_ = true;
  if (onClosed_) std::exchange(onClosed_, nullptr)();
}

void ImageLightbox::closeViewer() {
  if (closed_) return;
  hide();
  finish();
  // Deletion is deferred because this can run inside the close button's click or the viewer's own
  // key handler, which must return first.
  deleteLater();
}

void ImageLightbox::refresh() {
  for (LightboxPage *page : pages_) page->setVisible(page->index() == current_);
  if (counter_) {
    const bool bengali = isBengaliContext(this);
    counter_->setText(localizedInt(current_ + 1, bengali) + QStringLiteral(" / ") + localizedInt(count(), bengali));
    // The label has no layout, so its size must follow its text, for instance from "9 / 10" to "10
    // / 10".
    counter_->adjustSize();
  }
  placeChrome();
}

// Hidden pages get the full size as well, so they are ready when turned to. The counter and close
// button are raised to stay above the pages.
void ImageLightbox::placeChrome() {
  for (LightboxPage *page : pages_) page->setGeometry(rect());
  if (counter_) {
    counter_->move(12, 8);
    counter_->raise();
  }
  close_->move(width() - 8 - close_->width(), 4);
  close_->raise();
}

// Does not wrap around at either end, and ignores the request while the current page is zoomed;
// that includes the arrow keys.
void ImageLightbox::goToPage(int index) {
  if (zoomed_ || index < 0 || index >= count() || index == current_) return;
  current_ = index;
  zoomed_ = maxAxisScale(pages_[current_]->viewTransform()) > kLightboxZoomThreshold;
  refresh();
}

// Runs for each small pan or zoom, so it refreshes only when the zoom crosses the threshold.
void ImageLightbox::transformChanged(int index) {
  if (index != current_) return;
  const bool zoomed = maxAxisScale(pages_[index]->viewTransform()) > kLightboxZoomThreshold;
  if (zoomed != zoomed_) {
    zoomed_ = zoomed;
    refresh();
  }
}

void ImageLightbox::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), lightbox_detail::kStage);
}

void ImageLightbox::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  placeChrome();
}

void ImageLightbox::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
      closeViewer();
      return;
    case Qt::Key_Right:
      goToPage(current_ + 1);
      return;
    case Qt::Key_Left:
      goToPage(current_ - 1);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void ImageLightbox::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Two positions are kept: dragFrom_ moves along with the pointer to give pan steps, while
  // dragStart_ stays put to measure the whole swipe on release.
  dragFrom_ = event->position();
  dragStart_ = event->position();
  event->accept();
}

void ImageLightbox::mouseMoveEvent(QMouseEvent *event) {
  if (!dragFrom_) return QWidget::mouseMoveEvent(event);
  // Zoomed: the drag pans the picture; otherwise the page follows only when released.
  if (zoomed_) pages_[current_]->panBy(event->position() - *dragFrom_);
  dragFrom_ = event->position();
  event->accept();
}

void ImageLightbox::mouseReleaseEvent(QMouseEvent *event) {
  if (!dragFrom_) return QWidget::mouseReleaseEvent(event);
  dragFrom_.reset();
  const qreal dx = event->position().x() - dragStart_.x();
  // A swipe needs a fifth of the width, 80 pixels on a 400-wide viewer. Dragging left gives a
  // negative dx and turns to the next page.
  if (!zoomed_ && std::abs(dx) >= width() / 5.0) goToPage(current_ + (dx < 0 ? 1 : -1));
  event->accept();
}

// The new geometry triggers resizeEvent, which lays out the pages and controls. The event is
// passed on, so the window still handles its own resize.
bool ImageLightbox::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_ && event->type() == QEvent::Resize) setGeometry(window_->rect());
  return QWidget::eventFilter(watched, event);
}

// --- Opening ----------------------------------------------------------------------------------------------------

namespace lightbox_detail {

// Shared by the viewer's callback and the waiting coroutine, so it stays valid whichever goes
// first.
struct ClosedSignal {
  bool done = false;
  std::coroutine_handle<> waiter;
};

struct ClosedAwaiter {
  std::shared_ptr<ClosedSignal> signal;
  // If the viewer has already closed, the coroutine does not suspend, as nothing would wake it
  // afterwards.
  bool await_ready() const noexcept { return signal->done; }
  void await_suspend(std::coroutine_handle<> handle) noexcept { signal->waiter = handle; }
  void await_resume() const noexcept {}
};

}  // namespace lightbox_detail

// Not a coroutine itself: the loader is read before the call returns, so the container reference
// is not held while the viewer is open.
QCoro::Task<void> showImageLightbox(QWidget *context, ProviderContainer &container, QStringList imageUrls,
                                    QString label) {
  return showImageLightboxWith(context, container.read(imageLoaderProvider), std::move(imageUrls), std::move(label));
}

// QCoro tasks start running at once, so the viewer is already open when the caller gets the task,
// and context is used before the first suspension. Blank URLs are dropped, and the counter counts
// just those kept. With none left, or no context, the task ends without opening anything.
QCoro::Task<void> showImageLightboxWith(QWidget *context, std::shared_ptr<ImageLoader> loader, QStringList imageUrls,
                                        QString label, qreal maxScale) {
  QStringList kept;
  for (const QString &url : imageUrls) {
    if (!url.trimmed().isEmpty()) kept << url;
  }
  if (kept.isEmpty() || !context) co_return;
  auto signal = std::make_shared<lightbox_detail::ClosedSignal>();
  auto *viewer = new ImageLightbox(context, std::move(loader), kept, 0, label);
  // Set after construction, which works because pages ask the viewer for the limit each time they
  // clamp.
  viewer->setMaxScale(maxScale);
  viewer->setOnClosed([signal] {
    signal->done = true;
    // Taking the handle out ensures that it is resumed at most once.
    if (const auto waiter = std::exchange(signal->waiter, {})) {
      // Resume on the next turn of the event loop, never inside the viewer's own handler.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
  });
  // A named awaiter: g++ 12 destroys a braced temporary inside co_await twice.
  lightbox_detail::ClosedAwaiter closed{signal};
  co_await closed;
}

}  // namespace tavro
