/*
 * Builds a card from an optional header and a body, and paints the surface beneath them itself.
 * Both constructors end in build, which lays the parts out once from options that do not change
 * afterwards. The layout's margins and the painted rectangle both start from shadowMargins, which
 * keeps the content and the card's edge in step. The painted surface reads its colours at each
 * paint, while the title's colour is written into its style sheet by a theme watcher.
 */
#include "tavrolinde_shared/src/widgets/section_card.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace section_card_detail {

constexpr qreal kRadius = 12;

// The icon on its tinted square: 16 pixels with 6 pixels of space around, corners of radius 4.
class IconBadge final : public QWidget {
 public:
  IconBadge(const QString &icon, QWidget *parent) : QWidget(parent), icon_(icon) {
    setObjectName(QStringLiteral("section-card-icon"));
    setFixedSize(28, 28);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(ColorToken::accentSubtle));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.drawPixmap(6, 6, themedPixmap(icon_, ColorToken::accent, 16, this));
  }

 private:
  QString icon_;
};

}  // namespace section_card_detail

SectionCard::SectionCard(QWidget *child, SectionCardOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
  // A null child becomes an empty list, so the card shows just its header, if it has one.
  build(child ? QList<QWidget *>{child} : QList<QWidget *>{}, true);
}

SectionCard::SectionCard(const QList<QWidget *> &children, SectionCardOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
  build(children, false);
}

SectionCard::Surface SectionCard::surface() const {
  if (options_.sunken) return Surface::sunken;
  if (options_.elevated) return Surface::elevated;
  return Surface::plain;
}

QMargins SectionCard::shadowMargins() const {
  if (surface() != Surface::elevated) return {};
  // Measured with the dark shadow in either theme: build puts these margins into the layout once,
  // so they must not depend on the theme of the moment. Fractions round up, as an extent of 7.2
  // needs 8 whole pixels.
  const QMarginsF extent = shadowExtent(Elevation::low(Brightness::dark));
  return {static_cast<int>(std::ceil(extent.left())), static_cast<int>(std::ceil(extent.top())),
          static_cast<int>(std::ceil(extent.right())), static_cast<int>(std::ceil(extent.bottom()))};
}

QRect SectionCard::cardRect() const { return rect().marginsRemoved(shadowMargins()); }

void SectionCard::build(const QList<QWidget *> &body, bool single) {
  auto *layout = new QVBoxLayout(this);
  // The margins add up side by side, so the padding counts from the card's edge and not the
  // widget's: a shadow needing 8 puts default content 24 in.
  layout->setContentsMargins(shadowMargins() + options_.padding.value_or(QMargins(16, 16, 16, 16)));
  layout->setSpacing(0);
  if (options_.title) {
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 12);
    header->setSpacing(0);
    // The badge is part of the header, so an icon given without a title is not shown.
    if (options_.icon) {
      header->addWidget(new section_card_detail::IconBadge(*options_.icon, this), 0, Qt::AlignVCenter);
      header->addSpacing(8);
    }
    title_ = new QLabel(*options_.title, this);
    title_->setObjectName(QStringLiteral("section-card-title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(TextStyle{16, 600, QColor(), 1.5, appFontFamilies()}.font());
    title_->setWordWrap(true);
    markAccessibleHeading(title_);
    header->addWidget(title_, 1);
    layout->addLayout(header);
  }
  if (single && !body.isEmpty()) {
    layout->addWidget(body.first());
  } else {
    // Listed children keep their preferred width at the left, whereas the single child above has
    // no alignment and fills the card's width.
    for (QWidget *child : body) layout->addWidget(child, 0, Qt::AlignLeft);
  }
  // Takes up spare height, so that parts that do not expand stay at the top of a card made taller
  // than its content.
  layout->addStretch(0);
  ViraroziColors::watch(this, [this](const ViraroziColors &colors) {
    if (title_) {
      // HexArgb keeps the colour's alpha, which a plain name() would drop.
      title_->setStyleSheet(
          QStringLiteral("color: %1; background: transparent;").arg(colors.get(ColorToken::fg).name(QColor::HexArgb)));
    }
    update();
  });
}

void SectionCard::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QRectF card = QRectF(cardRect());
  const Surface kind = surface();
  // Painted first so that the fill covers the part of the shadow under the card.
  if (kind == Surface::elevated) paintBoxShadows(painter, card, section_card_detail::kRadius, Elevation::low(colors.brightness()));
  const ColorToken fill = kind == Surface::sunken     ? ColorToken::surfaceSunken
                          : kind == Surface::elevated ? ColorToken::surfaceElevated
                                                      : ColorToken::surface;
  QPainterPath shape;
  if (kind == Surface::sunken) {
    shape.addRoundedRect(card, section_card_detail::kRadius, section_card_detail::kRadius);
    painter.fillPath(shape, colors.get(fill));
    return;
  }
  // The outline sits inside the card's edge.
  const QRectF outline = card.adjusted(0.5, 0.5, -0.5, -0.5);
  // A 1-pixel pen reaches half a pixel to each side of its path: inset by 0.5, a card starting at
  // 0 gets its line from 0 to 1, not blurred over two pixels. The radius shrinks by the same 0.5,
  // so the line's outer edge still curves at 12.
  shape.addRoundedRect(outline, section_card_detail::kRadius - 0.5, section_card_detail::kRadius - 0.5);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(fill));
  painter.drawPath(shape);
}

}  // namespace tavro
