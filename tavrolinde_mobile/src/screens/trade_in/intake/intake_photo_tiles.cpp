/*
 * Turns raw image bytes into a fixed-size rounded tile, or a broken-image mark when they do not
 * decode, and draws the small remove button for a tile's corner. tradeInImageTile chooses the look
 * by whether coverTile returned a pixmap, while tradeInRemoveBadge hands out a RemoveBadge that
 * paints itself from the theme. The two share no state. The parent owns the widget returned, and
 * for a tile it must not be null, because its pixel ratio is read.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_photo_tiles_p.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include <optional>

namespace tavro {

namespace {

// The image cropped to fill `size` with rounded corners; none when the bytes do not decode.
std::optional<QPixmap> coverTile(const QByteArray &bytes, QSize size, int radius, qreal ratio) {
  QImage image;
  if (!image.loadFromData(bytes) || image.isNull()) return std::nullopt;
  // Drawing happens in device pixels: a 72 by 72 tile at ratio 2 gives a 144 by 144 pixmap, and a
  // radius of 8 becomes 16. The ratio is set on the pixmap after painting, since set earlier it
  // would make the painter scale these numbers a second time.
  const QSize pixels = size * ratio;
  const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPixmap out(pixels);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius * ratio, radius * ratio);
  painter.setClipPath(clip);
  // Expanding leaves one side longer than the tile, and the negative offset centres it: a 400 by
  // 200 image for 100 by 100 pixels scales to 200 by 100 and is drawn at x = -50, losing 50 pixels
  // on either side.
  painter.drawImage(QPoint((pixels.width() - scaled.width()) / 2, (pixels.height() - scaled.height()) / 2), scaled);
  painter.end();
  out.setDevicePixelRatio(ratio);
  return out;
}

// A small round remove button on a tile's top-right corner.
class RemoveBadge final : public QToolButton {
 public:
  explicit RemoveBadge(QWidget *parent) : QToolButton(parent) {
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    // In the 44-wide button the circle spans x 18 to 40 and y 4 to 26; the rest of the square is
    // unpainted but still takes the click.
    const QRectF badge(width() - 26, 4, 22, 22);
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.setBrush(colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
    painter.drawEllipse(badge);
    const QPixmap mark = themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this).pixmap(10, 10);
    painter.drawPixmap(QPointF(badge.center().x() - 5, badge.center().y() - 5), mark);
  }
};

}  // namespace

QLabel *tradeInImageTile(const QByteArray &bytes, QSize size, QWidget *parent) {
  auto *tile = new QLabel(parent);
  tile->setFixedSize(size);
  tile->setAlignment(Qt::AlignCenter);
  if (const std::optional<QPixmap> pixmap = coverTile(bytes, size, 8, parent->devicePixelRatioF())) {
    tile->setPixmap(*pixmap);
  } else {
    tile->setObjectName(QStringLiteral("tradein-photo-broken"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    bindStyleSheet(tile, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { border-radius: 8px; background: %1; }").arg(cssColor(colors, ColorToken::surfaceSunken));
    });
    tile->setPixmap(themedIcon(QStringLiteral("image"), ColorToken::fgMuted, tile).pixmap(24, 24));
  }
  return tile;
}

QToolButton *tradeInRemoveBadge(const QString &key, const QString &tooltip, QWidget *parent) {
  auto *remove = new RemoveBadge(parent);
  remove->setObjectName(key);
  remove->setToolTip(tooltip);
  remove->setAccessibleName(tooltip);
  return remove;
}

}  // namespace tavro
