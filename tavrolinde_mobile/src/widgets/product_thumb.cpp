/*
 * Draws product pictures and, where there is none, a box with a glyph. A thumbnail either holds
 * the box alone or gives an image view two boxes to show in place of the picture; the boxes ask
 * their thumbnail for the glyph while painting. The carousel stacks one thumbnail per picture in
 * the same spot and shows the current one. Swipes, arrow keys and the sideways wheel lead to
 * setCurrentPage(), which keeps the page in range and has refresh() bring the thumbnails, the
 * spoken label and the dots in step.
 */
#include "tavrolinde_mobile/src/widgets/product_thumb.h"

#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tavro {
namespace product_thumb_detail {

// The box shown without a picture, while it loads and when it fails.
class PlaceholderBox final : public QWidget {
 public:
  // The owner is passed apart from the parent because the boxes meant for the image view are made
  // without a parent, yet still need the thumbnail's glyph and side.
  explicit PlaceholderBox(const ProductThumb *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("product-thumb-placeholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset puts the centre of the 1 px border in the middle of a pixel row: a 48
    // px box is outlined from 0.5 to 47.5, so the line is sharp and not cut off at the edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ProductThumb::kRadius, ProductThumb::kRadius);
    painter.fillPath(box, colors.get(ColorToken::surfaceSunken));
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.drawPath(box);
    // A side of 48 gives a glyph of 24 placed at 12, 12; the floor of 1 keeps a tiny side from
    // asking for an empty pixmap.
    const int glyph = std::max(1, owner_->side() / 2);
    painter.drawPixmap(QRect((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
                       themedPixmap(owner_->placeholderGlyph(), ColorToken::fgMuted, glyph, this));
  }

 private:
  const ProductThumb *owner_;
};

// Reads the pictures and the page from the carousel at each painting and keeps no copy, so an
// update() is enough after a page turn.
class GalleryDots final : public QWidget {
 public:
  GalleryDots(const ProductImageCarousel *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("product-gallery-dots"));
    const int count = static_cast<int>(owner_->pictures().size());
    // Gaps lie between dots and not after the last one: three pictures give 3 * 7 + 2 * 4 = 29 px.
    // The size is set once, which holds because the carousel fills its picture list before it
    // makes the dots and does not change it later.
    setFixedSize(count * kDot + std::max(0, count - 1) * kGap, kDot);
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < owner_->pictures().size(); ++i) {
      painter.setBrush(colors.get(i == owner_->currentPage() ? ColorToken::accent : ColorToken::border));
      painter.drawEllipse(QRect(i * (kDot + kGap), 0, kDot, kDot));
    }
  }

 private:
  static constexpr int kDot = 7;
  static constexpr int kGap = 4;
  const ProductImageCarousel *owner_;
};

}  // namespace product_thumb_detail

QString productPlaceholderGlyph(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::virarozi:
      return QStringLiteral("capsule");
    case BusinessVertical::supermarket:
      return QStringLiteral("basket");
    case BusinessVertical::gadget:
      return QStringLiteral("phone");
    case BusinessVertical::motors:
      return QStringLiteral("car-front");
  }
  // Reached for a value outside the cases above, which an enum can hold.
  return QStringLiteral("capsule");
}

ProductThumb::ProductThumb(ProviderContainer &container, Setup setup, QWidget *parent)
    : QWidget(parent), setup_(std::move(setup)) {
  using product_thumb_detail::PlaceholderBox;
  setFixedSize(setup_.side, setup_.side);
  // A glyph of its own does not depend on the business type, so such a thumbnail watches nothing.
  if (!setup_.glyph) {
    watch(this, container, businessTypeProvider, [this](BusinessVertical vertical) {
      vertical_ = vertical;
      // The search goes through nested widgets too, so it also reaches boxes that sit inside the
      // image view. They look up the glyph when painted, so a repaint is all they need.
      for (QWidget *child : findChildren<QWidget *>()) child->update();
      update();
    });
  }
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!setup_.imageUrl || setup_.imageUrl->isEmpty()) {
    layout->addWidget(new PlaceholderBox(this, this));
    return;
  }
  // Two boxes are needed, one for loading and one for failure, as a widget can have only one
  // place.
  image_ = new NetworkImageView(container.read(imageLoaderProvider), *setup_.imageUrl, NetworkImageView::Fit::cover,
                                new PlaceholderBox(this, nullptr), new PlaceholderBox(this, nullptr), kRadius, this);
  image_->setObjectName(QStringLiteral("product-thumb-image"));
  layout->addWidget(image_);
}

QString ProductThumb::placeholderGlyph() const { return setup_.glyph.value_or(productPlaceholderGlyph(vertical_)); }

ProductImageCarousel::ProductImageCarousel(ProviderContainer &container, const QStringList &imageUrls, QWidget *parent)
    : QWidget(parent) {
  for (const QString &url : imageUrls) {
    if (!url.isEmpty()) urls_ << url;  // no trimming here
  }
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // In this form pages_, dots_ and thumbs_ stay empty, which is why the methods below test them
  // before use.
  if (urls_.size() < 2) {
    ProductThumb::Setup single;
    if (!urls_.isEmpty()) single.imageUrl = urls_.first();
    single.side = kSide;
    column->addWidget(new ProductThumb(container, single, this), 0, Qt::AlignHCenter);
    return;
  }
  pages_ = new QWidget(this);
  pages_->setObjectName(QStringLiteral("product-gallery-pages"));
  pages_->setFixedSize(kSide, kSide);
  for (const QString &url : urls_) {
    ProductThumb::Setup page;
    page.imageUrl = url;
    page.side = kSide;
    // No layout places these pages, so they lie on top of each other at the origin of pages_ until
    // refresh() hides the ones that are not current.
    thumbs_ << new ProductThumb(container, page, pages_);
  }
  column->addWidget(pages_, 0, Qt::AlignHCenter);
  dots_ = new product_thumb_detail::GalleryDots(this, this);
  column->addWidget(dots_, 0, Qt::AlignHCenter);
  setFocusPolicy(Qt::StrongFocus);
  refresh();
  watchLocale(this, [this] { refresh(); });
}

// Does not wrap around: with three pictures, page 3 becomes 2 and page -1 becomes 0. Callers can
// therefore pass the current page plus or minus one without testing the ends.
void ProductImageCarousel::setCurrentPage(int page) {
  if (thumbs_.isEmpty()) return;
  page = std::clamp(page, 0, static_cast<int>(thumbs_.size()) - 1);
  if (page == current_) return;
  current_ = page;
  refresh();
}

QString ProductImageCarousel::spokenLabel() const {
  const QString count = QString::number(urls_.size());
  const QString photo = QString::number(current_ + 1);
  return trEnBn(this, QStringLiteral("Image gallery, ") + count + QStringLiteral(" photos, photo ") + photo,
                count + QStringLiteral("টি ছবির গ্যালারি, ছবি ") + photo);
}

void ProductImageCarousel::refresh() {
  for (int i = 0; i < thumbs_.size(); ++i) thumbs_[i]->setVisible(i == current_);
  if (pages_) pages_->setAccessibleName(spokenLabel());
  if (dots_) dots_->update();
}

void ProductImageCarousel::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && pages_ && pages_->geometry().contains(event->position().toPoint())) {
    pressAt_ = event->position();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

// The threshold is 132 / 5 = 26 in whole pixels. A move of -30 shows the next picture, +26 the one
// before, and +20 is passed on to the parent. The press is forgotten before the test, so it cannot
// be paired with a later release.
void ProductImageCarousel::mouseReleaseEvent(QMouseEvent *event) {
  if (!pressAt_) return QWidget::mouseReleaseEvent(event);
  const qreal dx = event->position().x() - pressAt_->x();
  pressAt_.reset();
  // A swipe of a fifth of the page turns it; a shorter move is a tap, left to whoever wraps the carousel.
  if (std::abs(dx) >= kSide / 5) {
    setCurrentPage(current_ + (dx < 0 ? 1 : -1));
    event->accept();
    return;
  }
  event->ignore();
}

void ProductImageCarousel::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Right) return setCurrentPage(current_ + 1);
  if (event->key() == Qt::Key_Left) return setCurrentPage(current_ - 1);
  QWidget::keyPressEvent(event);
}

// A purely vertical turn goes to the base class, so a scrolling page around the carousel can still
// use it. A negative sideways delta shows the next picture, the same sign as a swipe.
void ProductImageCarousel::wheelEvent(QWheelEvent *event) {
  const int dx = event->angleDelta().x();
  if (dx == 0 || !pages_) return QWidget::wheelEvent(event);
  setCurrentPage(current_ + (dx < 0 ? 1 : -1));
  event->accept();
}

}  // namespace tavro
