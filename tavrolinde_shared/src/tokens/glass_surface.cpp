/*
 * Paints a rounded panel with shadows, a fill and an optional outline around one child widget. The
 * shadows' reach becomes the widget's contents margins, and the panel, the child's layout and the
 * size hint all follow from those margins. Changes of theme or accessibility flags only trigger a
 * repaint, since fillColor works out the colour afresh each time.
 */
#include "tavrolinde_shared/src/tokens/glass_surface.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

GlassSurface::GlassSurface(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { update(); });
  ViraroziColors::watch(this, [this](const ViraroziColors &) { update(); });
  updateMargins();
}

void GlassSurface::setChild(QWidget *child) {
  // Without this check, setting the same child again would delete it and then add the dead
  // pointer.
  if (child_ == child) return;
  delete child_;
  child_ = child;
  if (child_) layout()->addWidget(child_);
  updateGeometry();
}

void GlassSurface::setBorder(std::optional<ColorToken> token, qreal width) {
  borderToken_ = token;
  borderWidth_ = width;
  update();
}

void GlassSurface::setShadows(ShadowList shadows) {
  shadows_ = std::move(shadows);
  updateMargins();
  update();
}

bool GlassSurface::isFrosted() const {
  const auto &flags = AccessibilityFlags::instance();
  // Either flag alone is enough to make the panel opaque.
  return !flags.highContrast() && !flags.reducedMotion();
}

QColor GlassSurface::fillColor() const {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QColor fill = colors.get(ColorToken::surface);
  if (isFrosted()) fill.setAlphaF(colors.isDark() ? 0.42f : 0.58f);
  return fill;
}

void GlassSurface::updateMargins() {
  const QMarginsF reach = shadowExtent(shadows_);
  // Rounded up, so a fractional reach is not cut off. With Elevation::low the margins are 23, 20,
  // 23 and 26, and the fixed width is 560 + 46 = 606.
  const QMargins margins(int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
                         int(std::ceil(reach.bottom())));
  setContentsMargins(margins);
  if (fillsWidth_) {
    // Undoes an earlier setFixedWidth, which had set both limits.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    setFixedWidth(kWidth + margins.left() + margins.right());
  }
}

void GlassSurface::setFillsWidth(bool fills) {
  fillsWidth_ = fills;
  updateMargins();
  updateGeometry();
}

QRectF GlassSurface::panelRect() const { return QRectF(contentsRect()); }

QSize GlassSurface::sizeHint() const {
  const QSize inner = layout() ? layout()->sizeHint() : QSize();
  // The layout's hint covers only the child, so the shadow margins are added here.
  const QMargins m = contentsMargins();
  const int width = fillsWidth_ ? inner.width() : kWidth;
  return QSize(width + m.left() + m.right(), inner.height() + m.top() + m.bottom());
}

void GlassSurface::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = panelRect();
  QPainterPath shape;
  shape.addRoundedRect(panel, kRadius, kRadius);
  // The shadows are drawn outside the panel only: a translucent fill must not show them through.
  QPainterPath outside;
  outside.addRect(QRectF(rect()));
  painter.save();
  painter.setClipPath(outside.subtracted(shape));
  paintBoxShadows(painter, panel, kRadius, shadows_);
  painter.restore();
  painter.fillPath(shape, fillColor());
  if (borderToken_ && borderWidth_ > 0) {
    QPen pen(ViraroziColors::of(this).get(*borderToken_), borderWidth_);
    painter.setPen(pen);
    // A pen is centred on its path, so the path moves in by half the width to keep the stroke
    // inside the panel. Width 1 gives an inset of 0.5 and a corner radius of 15.5.
    const qreal inset = borderWidth_ / 2;
    painter.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);
  }
}

}  // namespace tavro
