/*
 * Paints one picture and shows a child view in its place while it loads or after it fails. The
 * constructor takes the picture from the loader's cache or starts fetch(), and both report through
 * setState(), which switches the child views and asks for a repaint. paintEvent() then draws the
 * picture where imageRect() places it.
 */
#include "tavrolinde_mobile/src/widgets/network_image_view.h"

#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPainter>
#include <QPainterPath>

namespace tavro {

NetworkImageView::NetworkImageView(std::shared_ptr<ImageLoader> loader, QString url, Fit fit, QWidget *loadingView,
                                   QWidget *errorView, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), loader_(std::move(loader)), url_(std::move(url)), fit_(fit), loadingView_(loadingView),
      errorView_(errorView), radius_(cornerRadius) {
  for (QWidget *view : {loadingView, errorView}) {
    if (view) view->setParent(this);
  }
  // A cached picture is there from the first paint, without a flash of the loading view. With no
  // loader at all the view goes straight to failed.
  if (const std::optional<QImage> hit = loader_ ? loader_->cached(url_) : std::nullopt) {
    image_ = *hit;
    setState(State::loaded);
  } else if (!loader_) {
    setState(State::failed);
  } else {
    setState(State::loading);
    fireAndForget(fetch(), QStringLiteral("network-image"));
  }
}

QCoro::Task<void> NetworkImageView::fetch() {
  QPointer<NetworkImageView> self(this);
  // This copy keeps the loader alive until load() ends, even if the widget and its own pointer are
  // gone by then.
  const std::shared_ptr<ImageLoader> loader = loader_;
  const std::optional<QImage> image = co_await loader->load(url_);
  if (!self) co_return;
  if (image) {
    image_ = *image;
    setState(State::loaded);
  } else {
    setState(State::failed);
  }
}

void NetworkImageView::setState(State state) {
  state_ = state;
  if (loadingView_) loadingView_->setVisible(state == State::loading);
  if (errorView_) errorView_->setVisible(state == State::failed);
  update();
}

QRectF NetworkImageView::imageRect() const {
  // An empty picture or area ends here, which also keeps the divisions below from dividing by
  // zero.
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  const QSizeF picture = image_.size();
  const QSizeF area = size();
  // A 200x100 picture in a 100x100 area: cover takes scale 1 and starts at x = -50, cropping both
  // sides; contain takes 0.5 and draws 100x50 from y = 25.
  const qreal scale = fit_ == Fit::cover
                          ? std::max(area.width() / picture.width(), area.height() / picture.height())
                          : std::min(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF drawn = picture * scale;
  return QRectF(QPointF((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2), drawn);
}

void NetworkImageView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  for (QWidget *view : {loadingView_.data(), errorView_.data()}) {
    // Hidden views are resized too, so a later change of state shows them at the right size.
    if (view) view->setGeometry(rect());
  }
}

void NetworkImageView::paintEvent(QPaintEvent *) {
  if (state_ != State::loaded) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (radius_ > 0) {
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(clip);
  } else {
    painter.setClipRect(rect());
  }
  painter.drawImage(imageRect(), image_);
}

}  // namespace tavro
