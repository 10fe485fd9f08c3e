// Renders a product-form piece to <build>/gallery/<name>-<en|bn>-<light|dark>.png in a themed page, once per
// language and brightness.
#pragma once

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tests/support/event_loop.h"
#include "tests/support/hold_still.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::product_form_gallery {

// Fills its whole area with the theme's background colour, read at each paint, so that the
// pictures do not depend on the platform's default window colour.
class GalleryPage final : public QWidget {
 public:
  GalleryPage() = default;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::bg));
  }
};

// A themed page in the given language, shown at `size`; `build` fills its column.
struct GalleryHost {
  // Theme and language are set on the page before the caller adds anything, so the pieces are
  // created under a page that already has both.
  GalleryHost(QSize size, bool bengali, Brightness brightness) {
    registerBundledFonts();
    Money::setDisplayCurrency(Currency::bdt);
    applyThemeTo(&page, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
    page.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    page.resize(size);
  }
  void show() {
    page.show();
    // The condition is never true, so events are processed for the full time and pending layout
    // and paint work gets done.
    test::processEventsUntil([] { return false; }, 120);
  }

  GalleryPage page;
  QVBoxLayout *column;
};

// Makes four pictures per name, two languages by two brightnesses, each with a new host so that no
// state carries over.
inline void render(const QString &name, QSize size, const std::function<void(GalleryHost &)> &build) {
  ASSERT_TRUE(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/gallery")));
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      GalleryHost host(size, bengali, brightness);
      build(host);
      // Takes up the spare height, which keeps the pieces at the top at their own size.
      host.column->addStretch(1);
      host.show();
      // A focused field would bring its cursor or focus frame into the picture.
      if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
      const QString path = QCoreApplication::applicationDirPath() +
                           QStringLiteral("/gallery/%1-%2-%3.png")
                               .arg(name, bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                    brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
      test::holdStill(&host.page);
      const QImage image = host.page.grab().toImage();
      ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
  }
}

}  // namespace tavro::product_form_gallery
