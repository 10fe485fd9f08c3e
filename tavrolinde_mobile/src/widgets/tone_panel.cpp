#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPainter>

namespace tavro {

TonePanel::TonePanel(ColorToken fill, std::optional<ColorToken> outline, int radius, QWidget *parent)
    : QFrame(parent), fill_(fill), outline_(outline), radius_(radius) {
  repaintOnThemeChange(this);
}

void TonePanel::setTones(ColorToken fill, std::optional<ColorToken> outline) {
  fill_ = fill;
  outline_ = outline;
  update();
}

void TonePanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setBrush(colors.get(fill_));
  if (outline_) {
    painter.setPen(QPen(colors.get(*outline_), 1));
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

void bindLabelColor(QLabel *label, ColorToken token) {
  bindStyleSheet(label, [token](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssColor(colors, token));
  });
}

}  // namespace tavro
