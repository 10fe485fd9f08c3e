#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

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

namespace {

// The panel's shape as a path: the fill, and its outline with the line's centre half a pixel in so that the
// whole line stays inside.
void drawPanelShape(QPainter &painter, QRectF area, int radius, const QColor &fill, const std::optional<QColor> &outline) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(fill);
  if (outline) {
    painter.setPen(QPen(*outline, 1));
    area.adjust(0.5, 0.5, -0.5, -0.5);
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.drawRoundedRect(area, radius, radius);
}

struct PanelTileKey {
  int radius;
  QRgb fill;
  std::optional<QRgb> outline;
  int ratio;
  bool operator==(const PanelTileKey &) const = default;
};

size_t qHash(const PanelTileKey &key, size_t seed = 0) noexcept {
  return qHashMulti(seed, key.radius, key.fill, key.outline.value_or(0), key.outline.has_value(), key.ratio);
}

// The smallest panel of a radius: its corners and one pixel of straight edge between them, drawn once for each
// radius, pair of colours and pixel ratio. Every card of a long list then paints from it instead of
// rasterising its rounded outline again.
const QPixmap &panelTile(int radius, const QColor &fill, const std::optional<QColor> &outline, int ratio) {
  static QHash<PanelTileKey, QPixmap> tiles;
  const PanelTileKey key{radius, fill.rgba(), outline ? std::optional<QRgb>(outline->rgba()) : std::nullopt, ratio};
  if (const auto found = tiles.constFind(key); found != tiles.constEnd()) return *found;
  if (tiles.size() >= 64) tiles.clear();  // themes and tones come and go; a handful is in use at a time
  const int side = 2 * (radius + 1) + 1;
  QPixmap tile(side * ratio, side * ratio);
  tile.setDevicePixelRatio(ratio);
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  drawPanelShape(painter, QRectF(0, 0, side, side), radius, fill, outline);
  painter.end();
  return *tiles.insert(key, tile);
}

}  // namespace

void paintTonePanel(QPainter &painter, const QRect &area, int radius, const QColor &fill, const std::optional<QColor> &outline,
                    qreal pixelRatio) {
  // Square and unframed: a plain fill to the edges. Drawn antialiased half a pixel in, its edge pixels were
  // blended with whatever lies behind, a thin grey outline on a dark page.
  if (!outline && radius <= 0) {
    painter.fillRect(area, fill);
    return;
  }
  const int ratio = int(pixelRatio);
  const int corner = std::max(radius, 0) + 1;
  const int x = area.x();
  const int y = area.y();
  const int w = area.width();
  const int h = area.height();
  // Too small to hold two corners, or at a fractional pixel ratio where the pieces would not meet exactly.
  if (ratio < 1 || ratio != pixelRatio || w < 2 * corner + 1 || h < 2 * corner + 1) {
    painter.save();
    drawPanelShape(painter, QRectF(area), radius, fill, outline);
    painter.restore();
    return;
  }
  const QPixmap &tile = panelTile(std::max(radius, 0), fill, outline, ratio);
  const int side = 2 * corner + 1;
  const auto piece = [ratio](int px, int py, int pw, int ph) { return QRect(px * ratio, py * ratio, pw * ratio, ph * ratio); };
  painter.drawPixmap(QRect(x, y, corner, corner), tile, piece(0, 0, corner, corner));
  painter.drawPixmap(QRect(x + w - corner, y, corner, corner), tile, piece(side - corner, 0, corner, corner));
  painter.drawPixmap(QRect(x, y + h - corner, corner, corner), tile, piece(0, side - corner, corner, corner));
  painter.drawPixmap(QRect(x + w - corner, y + h - corner, corner, corner), tile, piece(side - corner, side - corner, corner, corner));
  // The straight edges repeat the tile's middle row and column.
  painter.drawPixmap(QRect(x + corner, y, w - 2 * corner, corner), tile, piece(corner, 0, 1, corner));
  painter.drawPixmap(QRect(x + corner, y + h - corner, w - 2 * corner, corner), tile, piece(corner, side - corner, 1, corner));
  painter.drawPixmap(QRect(x, y + corner, corner, h - 2 * corner), tile, piece(0, corner, corner, 1));
  painter.drawPixmap(QRect(x + w - corner, y + corner, corner, h - 2 * corner), tile, piece(side - corner, corner, corner, 1));
  painter.fillRect(QRect(x + corner, y + corner, w - 2 * corner, h - 2 * corner), fill);
}

void TonePanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const std::optional<QColor> outline = outline_ ? std::optional<QColor>(colors.get(*outline_)) : std::nullopt;
  paintTonePanel(painter, rect(), radius_, colors.get(fill_), outline, devicePixelRatioF());
}

void bindLabelColor(QLabel *label, ColorToken token) {
  bindStyleSheet(label, [token](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssTextColor(colors, token));
  });
}

}  // namespace tavro
