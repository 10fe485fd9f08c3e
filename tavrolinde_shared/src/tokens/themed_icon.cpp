/*
 * Draws the bundled SVG icons in a colour of the current theme. An icon from themedIcon stores a
 * token and a widget instead of a colour, and looks the colour up each time it is painted, so it
 * follows a change of theme on its next paint. themedPixmap does the lookup once and returns a
 * fixed picture. Both get the parsed SVG from rendererFor and their pixels from cachedRender,
 * whose shared tables have no lock, so all of this belongs on the GUI thread.
 */
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QApplication>
#include <QCache>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>
#include <QWidget>

namespace tavro {

namespace icon_detail {

QString iconPath(const QString &name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }

// Parses each SVG once and shares the renderer among all icons of that name. A failure is
// remembered as well: an unknown name stores a null pointer, so later calls return null without
// trying the file again.
std::shared_ptr<QSvgRenderer> rendererFor(const QString &name) {
  static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
  const auto it = renderers.constFind(name);
  if (it != renderers.constEnd()) return it.value();
  ensureBundledResources();
  auto renderer = std::make_shared<QSvgRenderer>(iconPath(name));
  if (!renderer->isValid()) renderer.reset();
  renderers.insert(name, renderer);
  return renderer;
}

QColor colorAt(const QWidget *context, ColorToken token) {
  if (const ViraroziColors *holder = ViraroziColors::find(context)) return holder->get(token);
  // Painting must not throw; with no theme yet the icon takes the text colour of the palette.
  return QApplication::palette().color(QPalette::WindowText);
}

QPixmap render(QSvgRenderer &renderer, QSize size, qreal dpr, QColor color) {
  if (size.isEmpty()) return {};
  // The picture is made in device pixels: 20x20 at a ratio of 1.5 gives 30x30. The ratio is set on
  // the pixmap only at the end; the painter here works in raw pixels.
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Square icons keep their aspect inside any requested rectangle.
    QSizeF target = renderer.defaultSize().scaled(image.size(), Qt::KeepAspectRatio);
    // Centres the icon in the spare room: a square icon in a 40x20 image is drawn 20x20, starting
    // at x = (40 - 20) / 2 = 10.
    const QRectF box((image.width() - target.width()) / 2.0, (image.height() - target.height()) / 2.0,
                     target.width(), target.height());
    renderer.render(&painter, box);
    // SourceIn keeps only the coverage of what was drawn and replaces its colours. The SVG's own
    // colours don't matter, and a half-covered edge pixel gets half of the tint's alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

// Each icon, tinted and at each size, rendered once and then reused by every icon and pixmap asking for it:
// controls paint them, and long lists make many of the same. Never destroyed, so no pixmap outlives the
// application object at exit.
QPixmap cachedRender(const QString &name, QSvgRenderer &renderer, QSize size, qreal dpr, QColor color) {
  static auto *rendered = new QCache<QString, QPixmap>(256);
  const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dpr)
                          .arg(color.rgba(), 8, 16, QLatin1Char('0'));
  if (const QPixmap *cached = rendered->object(key)) return *cached;
  QPixmap pixmap = render(renderer, size, dpr, color);
  // The cache owns this copy and may drop it once 256 entries are exceeded, so the local pixmap is
  // returned rather than the stored one.
  rendered->insert(key, new QPixmap(pixmap));
  return pixmap;
}

class ThemedIconEngine final : public QIconEngine {
 public:
  ThemedIconEngine(QString name, std::shared_ptr<QSvgRenderer> renderer, ColorToken token, const QWidget *context)
      : name_(std::move(name)),
        renderer_(std::move(renderer)),
        token_(token),
        context_(const_cast<QWidget *>(context)) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, pixmapAt(rect.size(), dpr, mode, state));
  }

  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return pixmapAt(size, 1.0, mode, state);
  }

  QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return pixmapAt(size, scale, mode, state);
  }

  QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine *clone() const override { return new ThemedIconEngine(*this); }
  QString key() const override { return QStringLiteral("tavro-themed"); }
  QString iconName() override { return name_; }

 private:
  ThemedIconEngine(const ThemedIconEngine &other)
      : QIconEngine(other),
        name_(other.name_),
        renderer_(other.renderer_),
        token_(other.token_),
        context_(other.context_) {}

  QPixmap pixmapAt(QSize size, qreal dpr, QIcon::Mode mode, QIcon::State) {
    // A context that is gone leaves the application holder in force.
    QColor color = colorAt(context_.data(), token_);
    // Dimming multiplies the token's own alpha: an opaque 255 becomes 97. The alpha is part of the
    // cache key, so dimmed and normal pictures stay apart. The other modes look like Normal.
    if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38f);
    return cachedRender(name_, *renderer_, size, dpr, color);
  }

  QString name_;
  std::shared_ptr<QSvgRenderer> renderer_;
  ColorToken token_;
  QPointer<QWidget> context_;
};

}  // namespace icon_detail

bool hasBundledIcon(const QString &name) {
  ensureBundledResources();
  // Tests only that the file exists. themedIcon also needs it to parse as SVG.
  return !name.isEmpty() && QFile::exists(icon_detail::iconPath(name));
}

QIcon themedIcon(const QString &name, ColorToken token, const QWidget *context) {
  auto renderer = icon_detail::rendererFor(name);
  if (!renderer) {
    qWarning("themedIcon: no bundled icon named \"%s\"", qPrintable(name));
    return QIcon();
  }
  return QIcon(new icon_detail::ThemedIconEngine(name, std::move(renderer), token, context));
}

// The colour and pixel ratio are fixed at the time of the call, so the caller has to ask again
// after a theme change. An unknown name gives a null pixmap without the warning themedIcon prints.
QPixmap themedPixmap(const QString &name, ColorToken token, int size, const QWidget *context) {
  auto renderer = icon_detail::rendererFor(name);
  if (!renderer) return {};
  qreal dpr = 1.0;
  if (context) {
    dpr = context->devicePixelRatioF();
  } else if (qApp && QGuiApplication::primaryScreen()) {
    dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
  }
  return icon_detail::cachedRender(name, *renderer, QSize(size, size), dpr, icon_detail::colorAt(context, token));
}

}  // namespace tavro
