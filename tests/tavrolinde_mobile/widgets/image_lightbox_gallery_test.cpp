// Renders the picture viewer over a window in each state of its page (the picture shown, still loading, failed)
// at a desktop window's size and a phone's, in English and Bengali, light and dark, to the gallery.
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"

#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using test::LoopbackHttpResponse;

// A product photograph's stand-in: a box on a lit table, wider than tall as a phone's photo is.
QByteArray photoPng() {
  // The pixels start out undefined, so the gradient fill has to cover the whole 1200 by 900 area
  // before anything is drawn on it.
  QImage image(QSize(1200, 900), QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient light(0, 0, 0, 900);
  light.setColorAt(0, QColor(0xE8, 0xE4, 0xDC));
  light.setColorAt(1, QColor(0xB8, 0xB0, 0xA4));
  painter.fillRect(image.rect(), light);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1F, 0x6F, 0x5C));
  // Box and label are centred by their numbers: 380 + 440 leaves 380 to the right edge of 1200,
  // and the label's 420 + 360 ends 40 short of the box's right side at 820, as it begins 40 after
  // its left.
  painter.drawRoundedRect(QRectF(380, 220, 440, 520), 18, 18);
  painter.setBrush(QColor(0xF4, 0xF1, 0xEA));
  painter.drawRoundedRect(QRectF(420, 300, 360, 140), 10, 10);
  // Painting has to be finished before the image is encoded, because the painter is still active
  // on it until then.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // QImage writes to a device that is already open, and the buffer fills the byte array that is
  // returned.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Takes 24 pictures: 3 states, 2 window sizes, 2 languages and 2 themes. Each pass opens the
// viewer over a plain page, waits for the first picture to reach the wanted state, checks state
// and geometry, and only then shoots.
TEST(ImageLightboxGallery, RendersThePictureLoadingAndFailedOverTheWindow) {
  registerBundledFonts();
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  server.route(QStringLiteral("GET"), QStringLiteral("/napa-front.png"),
               LoopbackHttpResponse::text(200, photoPng(), QByteArrayLiteral("image/png")));
  // An answer that never arrives holds its page in the loading state while the shot is taken, and
  // the 404 below drives its page to the failed state.
  server.route(QStringLiteral("GET"), QStringLiteral("/napa-back.png"), LoopbackHttpResponse::stalled());
  server.route(QStringLiteral("GET"), QStringLiteral("/napa-gone.png"), LoopbackHttpResponse::empty(404));
  const auto url = [&](const char *path) { return server.url(QString::fromLatin1(path)).toString(); };
  struct Shot {
    const char *name;
    const char *first;  // the picture the viewer opens at
    LightboxPage::State state;
  };
  const Shot shots[] = {{"image-lightbox", "/napa-front.png", LightboxPage::State::loaded},
                        {"image-lightbox-loading", "/napa-back.png", LightboxPage::State::loading},
                        {"image-lightbox-failed", "/napa-gone.png", LightboxPage::State::failed}};
  const std::pair<const char *, QSize> sizes[] = {{"wide", {1280, 720}}, {"narrow", {400, 820}}};
  for (const Shot &shot : shots) {
    for (const auto &[width, size] : sizes) {
      for (const bool bengali : {false, true}) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
          // Window, viewer and loader are new in each pass, so neither an open viewer nor a
          // picture already in memory can carry a state over into the next shot.
          test::ScreenRig rig;
          QWidget *page = rig.show([](QWidget *parent) { return new QLabel(QStringLiteral("Napa Extra 500 mg"), parent); },
                                   size, bengali, brightness);
          // The page's other pictures follow the one it opens at, as a product's gallery does.
          const QStringList urls{url(shot.first), url("/napa-front.png"), url("/napa-back.png")};
          // The task is not awaited, since the test has to go on and look at the viewer while it
          // is open. The loader is given no disk folder, so the front picture is fetched from the
          // server again in each pass.
          fireAndForget(showImageLightboxWith(page, std::make_shared<ImageLoader>(), urls,
                                              bengali ? QStringLiteral("নাপা এক্সট্রা ৫০০ মিগ্রা") : QStringLiteral("Napa Extra 500 mg")),
                        QStringLiteral("gallery"));
          ImageLightbox *viewer = nullptr;
          ASSERT_TRUE(rig.settleUntil([&] {
            viewer = dynamic_cast<ImageLightbox *>(rig.find(QStringLiteral("image-lightbox")));
            // The first test guards against the viewer not being there yet. The loading shot is
            // accepted as soon as the viewer exists, because there is no later state to wait for;
            // the other two wait until page 0 has changed.
            return viewer && (shot.state == LightboxPage::State::loading || viewer->page(0)->state() == shot.state);
          })) << shot.name;
          // For the loading shot this is the real check of the state, as the wait above did not
          // look at it.
          EXPECT_EQ(viewer->page(0)->state(), shot.state) << shot.name;
          // The viewer has to cover the window from corner to corner, for example 400 by 820 at
          // the origin in the narrow one.
          EXPECT_EQ(viewer->geometry(), rig.window()->rect()) << shot.name;
          // The name joins state and width, as in "image-lightbox-failed-narrow"; language and
          // theme are passed on their own.
          EXPECT_TRUE(rig.shoot(QStringLiteral("%1-%2").arg(QString::fromLatin1(shot.name), QString::fromLatin1(width)), bengali,
                                brightness));
          rig.closeWindow();
        }
      }
    }
  }
}

// A picture of a page in each of its states: still on its way (its busy ring), shown, and failed (the picture's
// sign), in a box of the size a prescription's scan gets.
TEST(ImageLightboxGallery, RendersAPagesPictureInEachState) {
  registerBundledFonts();
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  server.route(QStringLiteral("GET"), QStringLiteral("/scan.png"), LoopbackHttpResponse::text(200, photoPng(), QByteArrayLiteral("image/png")));
  server.route(QStringLiteral("GET"), QStringLiteral("/scan-slow.png"), LoopbackHttpResponse::stalled());
  server.route(QStringLiteral("GET"), QStringLiteral("/scan-gone.png"), LoopbackHttpResponse::empty(404));
  const struct {
    const char *name;
    const char *path;
    NetworkImageView::State state;
  } shots[] = {{"network-image-loading", "/scan-slow.png", NetworkImageView::State::loading},
               {"network-image-loaded", "/scan.png", NetworkImageView::State::loaded},
               {"network-image-failed", "/scan-gone.png", NetworkImageView::State::failed}};
  // Three states in two languages and two themes give 12 pictures, each from its own window and
  // loader.
  for (const auto &shot : shots) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        test::ScreenRig rig;
        // Filled in by the page builder below and read by the wait after it, so the builder has to
        // capture it by reference.
        NetworkImageView *view = nullptr;
        rig.show([&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          auto *failed = new QLabel;
          failed->setPixmap(themedIcon(QStringLiteral("image"), ColorToken::fgSubtle, page).pixmap(56, 56));
          failed->setAlignment(Qt::AlignCenter);
          view = new NetworkImageView(std::make_shared<ImageLoader>(), server.url(QString::fromLatin1(shot.path)).toString(),
                                      NetworkImageView::Fit::contain, new ButtonSpinner(28, ColorToken::accent), failed, 12, page);
          // The fixed box keeps the three states the same size whatever is inside. It has the
          // photo's own proportions (1200 by 900 and 320 by 240 are both 4 to 3), so the whole
          // picture fits without empty bands.
          view->setFixedSize(320, 240);
          column->addWidget(view, 0, Qt::AlignCenter);
          return page;
        }, {400, 300}, bengali, brightness);
        // A view that never reaches its state fails here under the shot's name, before a
        // misleading picture is written.
        ASSERT_TRUE(rig.settleUntil([&] { return view->state() == shot.state; })) << shot.name;
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(shot.name), bengali, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro
