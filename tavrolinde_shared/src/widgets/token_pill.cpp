#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tavro {

TokenPill::TokenPill(QWidget *parent) : QWidget(parent) {
  // The small label style at weight 600.
  setFont(kitFont(kitTextTheme().labelSmall, 600));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

void TokenPill::setLook(const Look &look) {
  if (look == look_) return;
  look_ = look;
  updateGeometry();
  update();
}

void TokenPill::setText(const QString &text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);  // painted, so a screen reader reads it from here
  updateGeometry();
  update();
}

QSize TokenPill::sizeHint() const {
  const QFontMetrics metrics(font());
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  const int height = std::max(metrics.height(), kIconSize) + 2 * kPaddingY;
  return {2 * kPaddingX + iconPart + metrics.horizontalAdvance(text_), height};
}

QSize TokenPill::minimumSizeHint() const {
  const QSize hint = sizeHint();
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  return {2 * kPaddingX + iconPart + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")), hint.height()};
}

int TokenPill::textWidthAvailable() const {
  const int iconPart = look_.icon.isEmpty() ? 0 : kIconSize + kIconGap;
  return std::max(0, width() - 2 * kPaddingX - iconPart);
}

QString TokenPill::shownText() const {
  return fitText(QFontMetrics(font()), text_, textWidthAvailable());
}

void TokenPill::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  QPainterPath capsule;
  capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.fillPath(capsule, colors.get(look_.background));

  int x = kPaddingX;
  if (!look_.icon.isEmpty()) {
    const QPixmap glyph = themedPixmap(look_.icon, look_.foreground, kIconSize, this);
    painter.drawPixmap(QRect(x, (height() - kIconSize) / 2, kIconSize, kIconSize), glyph);
    x += kIconSize + kIconGap;
  }
  painter.setPen(colors.get(look_.foreground));
  painter.setFont(font());
  painter.drawText(QRect(x, 0, textWidthAvailable(), height()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

}  // namespace tavro
