// A token holder and a locale for the controls under test, without the application theme.
#pragma once

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/find_named.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace tavro::controls_test {

// A top-level page with its own holder of the emerald-trust colours; controls are built as its children.
class TokenPage {
 public:
  explicit TokenPage(Brightness brightness = Brightness::light, bool bengali = false,
                     const QString &presetSlug = QStringLiteral("emerald-trust"))
      : page_(std::make_unique<QWidget>()), preset_(&presetBySlug(presetSlug)) {
    colors_ = ViraroziColors::attach(page_.get(), preset_->mapFor(brightness), brightness);
    setBengali(bengali);
  }

  QWidget *page() const { return page_.get(); }
  ViraroziColors &colors() const { return *colors_; }
  QColor color(ColorToken token) const { return colors_->get(token); }

  void setBrightness(Brightness brightness) { colors_->setMap(preset_->mapFor(brightness), brightness); }
  void setPreset(const QString &slug) {
    preset_ = &presetBySlug(slug);
    colors_->setMap(preset_->mapFor(colors_->brightness()), colors_->brightness());
  }
  void setBengali(bool bengali) {
    page_->setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
  }

 private:
  std::unique_ptr<QWidget> page_;
  const Preset *preset_;
  ViraroziColors *colors_;
};

// The widget drawn into an image of its own size (device pixel ratio 1).
inline QImage grabImage(QWidget *widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The bounding box of the pixels whose colour is close to `color` (empty when none is).
inline QRect pixelsOfColor(const QImage &image, const QColor &color, int tolerance = 40) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) <=
          tolerance) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

// A shown window of a given size for controls that open panels, with animations made instant so that the
// panel is in place at once.
class ModalWindow {
 public:
  ModalWindow(int width, int height, Brightness brightness = Brightness::light, bool bengali = false)
      : tokens_(brightness, bengali) {
    AccessibilityFlags::instance().setReducedMotion(true);
    tokens_.page()->resize(width, height);
    tokens_.page()->show();
    QCoreApplication::processEvents();
  }
  ~ModalWindow() { AccessibilityFlags::instance().setReducedMotion(false); }

  QWidget *window() const { return tokens_.page(); }
  TokenPage &tokens() { return tokens_; }

  // The open panel on this window, if any.
  ModalOverlay *overlay() const {
    for (ModalOverlay *overlay : test::findAllNamed<ModalOverlay>(window(), QString(), Qt::FindDirectChildrenOnly)) {
      if (!overlay->isClosed()) return overlay;
    }
    return nullptr;
  }

  // Runs queued resumptions and deferred deletes until nothing is left to do right now.
  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }

 private:
  TokenPage tokens_;
};

}  // namespace tavro::controls_test
