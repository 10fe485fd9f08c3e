/*
 * Paints a short text in a tinted, rounded box that is exactly as large as the text needs. The
 * factory at the end makes the badge and names it, returning a plain QLabel so that callers need
 * not know the class.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge_p.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

namespace tavro {

VehicleToneBadge::VehicleToneBadge(const QString &text, ColorToken tone, QWidget *parent) : QLabel(text, parent), tone_(tone) {
  setTextFormat(Qt::PlainText);
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

QSize VehicleToneBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  // 8 px beside the text and 3 px above and below: a text of 40 by 14 gives 56 by 20.
  return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
}

// Outlined badges of the unit card take their text colour from here too. A tone without a strong
// shade listed, such as fgMuted, is used as it is.
ColorToken vehicleBadgeTextToken(ColorToken tone) {
  switch (tone) {
    case ColorToken::success: return ColorToken::successStrong;
    case ColorToken::warning: return ColorToken::warningStrong;
    case ColorToken::danger: return ColorToken::dangerStrong;
    case ColorToken::info: return ColorToken::infoStrong;
    case ColorToken::accent: return ColorToken::accentStrong;
    default: return tone;
  }
}

void VehicleToneBadge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tone = ViraroziColors::of(this).get(tone_);
  QColor tint = tone;
  tint.setAlphaF(0.12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint);
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
  // The pen was switched off for the box; without a new one the text would not be drawn.
  painter.setPen(ViraroziColors::of(this).get(vehicleBadgeTextToken(tone_)));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

QLabel *vehicleToneBadge(const QString &text, ColorToken tone, const QString &key, QWidget *parent) {
  auto *badge = new VehicleToneBadge(text, tone, parent);
  badge->setObjectName(key);
  return badge;
}

}  // namespace tavro
