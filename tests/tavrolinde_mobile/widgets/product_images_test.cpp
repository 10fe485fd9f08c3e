/*
 * Exercises the product thumb, the picture carousel and the full-page lightbox against a loopback
 * server that answers with a picture, the same picture after a delay, or a 404. The fixture's
 * container hands the widgets an ImageLoader, and tests parent their widgets to the page of
 * window_, then drive them with key and mouse events or direct calls. Loading needs the event
 * loop, so tests that look at a finished or failed picture first pump events until the state
 * changes. Lightbox tests keep the task from showImageLightbox, close the viewer, and then await
 * the task; awaiting before closing would wait on a viewer that is still open.
 */
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;
using test::LoopbackHttpResponse;

// The 2:1 shape matters: the expected rectangles in the thumb and lightbox tests are worked out
// from 40×20, so another size here changes those numbers.
QByteArray productPng() {
  QImage image(QSize(40, 20), QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // QImage::save writes to a device that is already open for writing, so the buffer is opened
  // first.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Members are destroyed in reverse order, so window_ goes before container_, and container_ before
// secrets_ and server_. Keep secrets_ above container_, because the container's initializer calls
// secrets_.override().
class ProductImagesTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a server that is
  // not listening.
  void SetUp() override {
    ASSERT_TRUE(server_.isListening());
    server_.route(QStringLiteral("GET"), QStringLiteral("/p.png"),
                  LoopbackHttpResponse::text(200, productPng(), QByteArrayLiteral("image/png")));
    // The 150 delay holds the answer back long enough for a test to see the loading state before
    // the picture arrives.
    server_.route(QStringLiteral("GET"), QStringLiteral("/slow.png"),
                  LoopbackHttpResponse::text(200, productPng(), QByteArrayLiteral("image/png")).withDelay(150));
    server_.route(QStringLiteral("GET"), QStringLiteral("/gone.png"), LoopbackHttpResponse::empty(404));
  }
  QString url(const char *path) const { return server_.url(QString::fromLatin1(path)).toString(); }
  // The classes carry no meta-object of their own, so look them up by name and type.
  ImageLightbox *openLightbox() const {
    // findChild with the class itself would need its own Q_OBJECT, hence the search as a plain
    // QWidget and the cast afterwards. The result is null when no such child exists, which the
    // tests use to tell that no viewer is open.
    return dynamic_cast<ImageLightbox *>(window_.page()->findChild<QWidget *>(QStringLiteral("image-lightbox")));
  }
  // Walks all descendants, not just direct children, because findChildren is recursive by default.
  template <class T>
  static QList<T *> childrenOfType(QWidget *parent) {
    QList<T *> found;
    for (QWidget *w : parent->findChildren<QWidget *>()) {
      if (auto *t = dynamic_cast<T *>(w)) found << t;
    }
    return found;
  }

  test::LoopbackHttpServer server_;
  test::TempSecureStore secrets_;
  // The loader is made anew with each fixture, so a picture loaded in one test cannot be answered
  // from memory in another.
  ProviderContainer container_{{overrideWithValue(imageLoaderProvider, std::make_shared<ImageLoader>()),
                                secrets_.override()}};
  TokenPage window_;
};

// A thumb given no glyph takes it from the active vertical and follows later changes without being
// rebuilt, while a glyph passed in stays fixed. The empty address also means that no image view is
// made, so only the placeholder is there.
TEST_F(ProductImagesTest, ThumbPlaceholderGlyphFollowsTheBusinessType) {
  test::activateVertical(container_, BusinessVertical::gadget);
  auto *thumb = new ProductThumb(container_, {QString(), 48, std::nullopt}, window_.page());
  EXPECT_EQ(thumb->placeholderGlyph(), QStringLiteral("phone"));
  EXPECT_EQ(thumb->imageView(), nullptr);
  EXPECT_EQ(thumb->size(), QSize(48, 48));
  test::activateVertical(container_, BusinessVertical::motors);
  EXPECT_EQ(thumb->placeholderGlyph(), QStringLiteral("car-front"));

  auto *given = new ProductThumb(container_, {std::nullopt, 34, QStringLiteral("box-seam")}, window_.page());
  EXPECT_EQ(given->placeholderGlyph(), QStringLiteral("box-seam"));
  test::activateVertical(container_, BusinessVertical::supermarket);
  EXPECT_EQ(given->placeholderGlyph(), QStringLiteral("box-seam"));
  EXPECT_EQ(thumb->placeholderGlyph(), QStringLiteral("basket"));

  // The placeholder box: sunken fill inside a border outline.
  const QImage box = controls_test::grabImage(thumb);
  // With a side of 48, (4, 24) lies just inside the left edge at half height, clear of a glyph in
  // the centre, and (24, 0) is the middle of the top border, clear of the corners.
  EXPECT_EQ(box.pixelColor(4, 24), window_.color(ColorToken::surfaceSunken));
  EXPECT_EQ(box.pixelColor(24, 0), window_.color(ColorToken::border));

  EXPECT_EQ(productPlaceholderGlyph(BusinessVertical::virarozi), QStringLiteral("capsule"));
}

// The placeholder is shown while loading, hidden once the picture is there, and kept after a
// failure. For the cover rectangle the scale is the larger of 64/40 and 64/20, so 3.2: the picture
// becomes 128×64 and its left edge lies at (64 - 128) / 2 = -32.
TEST_F(ProductImagesTest, ThumbShowsThePlaceholderWhileLoadingAndOnFailure) {
  auto *loading = new ProductThumb(container_, {url("/slow.png"), 64, std::nullopt}, window_.page());
  auto *failing = new ProductThumb(container_, {url("/gone.png"), 64, std::nullopt}, window_.page());
  window_.page()->show();
  ASSERT_NE(loading->imageView(), nullptr);
  // Read before any wait for the answer, so the delayed route still has the view in its first
  // state.
  EXPECT_EQ(loading->imageView()->state(), NetworkImageView::State::loading);
  auto visiblePlaceholders = [](QWidget *thumb) {
    int shown = 0;
    for (QWidget *w : thumb->findChildren<QWidget *>(QStringLiteral("product-thumb-placeholder"))) {
      // isVisibleTo asks whether the placeholder would show if the thumb did, so the count does
      // not depend on whether the thumb's own window is on screen.
      shown += w->isVisibleTo(thumb) ? 1 : 0;
    }
    return shown;
  };
  EXPECT_EQ(visiblePlaceholders(loading), 1);
  // Waits for both views, since the 404 and the delayed picture finish at different times.
  ASSERT_TRUE(test::processEventsUntil([&] {
    return loading->imageView()->state() != NetworkImageView::State::loading &&
           failing->imageView()->state() != NetworkImageView::State::loading;
  }));
  EXPECT_EQ(loading->imageView()->state(), NetworkImageView::State::loaded);
  EXPECT_EQ(visiblePlaceholders(loading), 0);
  // Cover: a 40×20 picture fills the 64 square, cropped at the sides.
  EXPECT_EQ(loading->imageView()->imageRect(), QRectF(-32, 0, 128, 64));
  EXPECT_EQ(failing->imageView()->state(), NetworkImageView::State::failed);
  EXPECT_EQ(visiblePlaceholders(failing), 1);
}

TEST_F(ProductImagesTest, CarouselWithOnePictureShowsAThumbAndNoDots) {
  // The empty second address is dropped, which leaves one picture and therefore no dots.
  auto *carousel = new ProductImageCarousel(container_, {url("/p.png"), QString()}, window_.page());
  EXPECT_EQ(carousel->pictures().size(), 1);
  EXPECT_FALSE(carousel->showsDots());
  EXPECT_EQ(carousel->findChild<QWidget *>(QStringLiteral("product-gallery-dots")), nullptr);
  const QList<ProductThumb *> thumbs = childrenOfType<ProductThumb>(carousel);
  ASSERT_EQ(thumbs.size(), 1);
  EXPECT_EQ(thumbs[0]->side(), 132);
}

TEST_F(ProductImagesTest, CarouselPagesDotsAndSpokenLabel) {
  // A blank address counts as a picture here (only empty ones are left out).
  auto *carousel = new ProductImageCarousel(container_, {url("/p.png"), url("/gone.png"), QStringLiteral(" ")},
                                            window_.page());
  ASSERT_TRUE(carousel->showsDots());
  auto *dots = carousel->findChild<QWidget *>(QStringLiteral("product-gallery-dots"));
  ASSERT_NE(dots, nullptr);
  // Three dots of 7 with two gaps of 4 give a width of 29.
  EXPECT_EQ(dots->size(), QSize(3 * 7 + 2 * 4, 7));
  EXPECT_EQ(carousel->spokenLabel(), QStringLiteral("Image gallery, 3 photos, photo 1"));
  QTest::keyClick(carousel, Qt::Key_Right);
  EXPECT_EQ(carousel->currentPage(), 1);
  // The second dot starts at 7 + 4 = 11, so x = 14 is its centre; x = 3 is the centre of the first
  // dot, which is no longer the current one.
  EXPECT_EQ(controls_test::grabImage(dots).pixelColor(11 + 3, 3), window_.color(ColorToken::accent));
  EXPECT_EQ(controls_test::grabImage(dots).pixelColor(3, 3), window_.color(ColorToken::border));
  // An index past the end is clamped to the last page: 7 becomes 2 with three pictures.
  carousel->setCurrentPage(7);
  EXPECT_EQ(carousel->currentPage(), 2);
  window_.setBengali(true);
  // The language switch reaches a carousel that already exists. This label keeps Western digits,
  // unlike the lightbox counter, which uses Bengali ones.
  EXPECT_EQ(carousel->spokenLabel(), QStringLiteral("3টি ছবির গ্যালারি, ছবি 3"));
  // A horizontal swipe to the right goes back a page.
  QTest::mousePress(carousel, Qt::LeftButton, {}, QPoint(20, 60));
  // The release lies 70 to the right of the press and no move event comes between them, so the
  // page turn is decided from press and release alone.
  QTest::mouseRelease(carousel, Qt::LeftButton, {}, QPoint(90, 60));
  EXPECT_EQ(carousel->currentPage(), 1);
}

// Unlike the carousel, the lightbox drops addresses of nothing but spaces as well as empty ones.
// With none left it opens no viewer, and the task must still complete, or a caller awaiting it
// would hang.
TEST_F(ProductImagesTest, LightboxWithoutPicturesCompletesAtOnce) {
  window_.page()->resize(800, 600);
  QCoro::Task<void> none = showImageLightbox(window_.page(), container_, {}, QStringLiteral("Napa"));
  EXPECT_EQ(openLightbox(), nullptr);
  test::awaitTask(std::move(none));
  QCoro::Task<void> blanks =
      showImageLightbox(window_.page(), container_, {QString(), QStringLiteral("  ")}, QStringLiteral("Napa"));
  EXPECT_EQ(openLightbox(), nullptr);
  test::awaitTask(std::move(blanks));
}

// For the contain rectangle the scale is the smaller of 800/40 and 600/20, so 20: the picture
// becomes 800×400, with (600 - 400) / 2 = 100 left above and below.
TEST_F(ProductImagesTest, LightboxWithOnePictureHasNoCounterAndClosesWithItsButton) {
  window_.page()->resize(800, 600);
  window_.page()->show();
  QCoro::Task<void> viewing = showImageLightbox(window_.page(), container_, {url("/p.png")}, QStringLiteral("Napa"));
  ImageLightbox *lightbox = openLightbox();
  ASSERT_NE(lightbox, nullptr);
  EXPECT_EQ(lightbox->geometry(), window_.page()->rect());
  EXPECT_EQ(lightbox->counter(), nullptr);
  EXPECT_EQ(lightbox->findChild<QLabel *>(QStringLiteral("image-lightbox-counter")), nullptr);
  auto *close = lightbox->findChild<QToolButton *>(QStringLiteral("image-lightbox-close"));
  ASSERT_NE(close, nullptr);
  EXPECT_GE(close->width(), 48);
  // QRect::right() is x + width - 1, so a margin of 8 on an 800 wide page puts it at 791.
  EXPECT_EQ(close->geometry().right(), 800 - 8 - 1);
  EXPECT_EQ(close->toolTip(), QStringLiteral("Close"));
  LightboxPage *page = lightbox->page(0);
  EXPECT_EQ(page->objectName(), QStringLiteral("image-lightbox-page-0"));
  EXPECT_EQ(page->accessibleName(), QStringLiteral("Napa"));
  ASSERT_TRUE(test::processEventsUntil([&] { return page->state() != LightboxPage::State::loading; }));
  EXPECT_EQ(page->state(), LightboxPage::State::loaded);
  // Contain: the 40×20 picture fits the 800×600 page without cropping, centred.
  EXPECT_EQ(page->fittedImageRect(), QRectF(0, 100, 800, 400));
  close->click();
  test::awaitTask(std::move(viewing));
  // A widget handed to deleteLater stays a child of the page until its DeferredDelete event runs,
  // so these events are flushed before the page is searched again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openLightbox(), nullptr);
}

TEST_F(ProductImagesTest, LightboxCounterInBothLanguagesAndEscapeCloses) {
  window_.page()->resize(800, 600);
  window_.setBengali(true);
  QCoro::Task<void> viewing = showImageLightbox(
      window_.page(), container_, {url("/p.png"), QStringLiteral(" "), url("/gone.png"), url("/p.png")},
      QStringLiteral("Napa"));
  ImageLightbox *lightbox = openLightbox();
  ASSERT_NE(lightbox, nullptr);
  // The blank address is left out of four, so page 1 is the missing picture and not the blank.
  EXPECT_EQ(lightbox->count(), 3);
  ASSERT_NE(lightbox->counter(), nullptr);
  EXPECT_EQ(lightbox->counter()->text(), QStringLiteral("১ / ৩"));
  EXPECT_EQ(lightbox->counter()->pos(), QPoint(12, 8));
  EXPECT_EQ(lightbox->closeButton()->toolTip(), QStringLiteral("বন্ধ করুন"));
  // Switching the language with the viewer open must also change the counter, which the next check
  // reads in English after one page turn.
  window_.setBengali(false);
  QTest::keyClick(lightbox, Qt::Key_Right);
  EXPECT_EQ(lightbox->counter()->text(), QStringLiteral("2 / 3"));
  ASSERT_TRUE(test::processEventsUntil([&] { return lightbox->page(1)->state() == LightboxPage::State::failed; }));
  QTest::keyClick(lightbox, Qt::Key_Escape);
  test::awaitTask(std::move(viewing));
}

TEST_F(ProductImagesTest, DoubleTapZoomsAroundTheTappedPointAndBack) {
  window_.page()->resize(800, 600);
  QCoro::Task<void> viewing =
      showImageLightbox(window_.page(), container_, {url("/p.png"), url("/p.png")}, QStringLiteral("Napa"));
  ImageLightbox *lightbox = openLightbox();
  ASSERT_NE(lightbox, nullptr);
  LightboxPage *page = lightbox->page(0);
  // At scale 2.5 the point (100, 200) stays put when the offset is 100 - 250 = -150 across and 200
  // - 500 = -300 down, which is what mapping the point to itself checks.
  QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(100, 200));
  const QTransform zoomed = page->viewTransform();
  EXPECT_DOUBLE_EQ(maxAxisScale(zoomed), 2.5);
  EXPECT_EQ(zoomed.map(QPointF(100, 200)), QPointF(100, 200));
  EXPECT_TRUE(lightbox->isZoomed());
  EXPECT_FALSE(lightbox->isSwipeEnabled());
  QTest::keyClick(lightbox, Qt::Key_Right);  // no page turning while zoomed
  EXPECT_EQ(lightbox->currentIndex(), 0);
  // The second double tap is at another point on purpose: a zoomed page goes back to the identity
  // wherever it is tapped.
  page->doubleTapAt(QPointF(300, 300));
  EXPECT_TRUE(page->viewTransform().isIdentity());
  EXPECT_FALSE(lightbox->isZoomed());
  lightbox->closeViewer();
  test::awaitTask(std::move(viewing));
}

// The page counts as zoomed from somewhere between 1.008 and 1.02, not from the first change in
// scale, so a tiny pinch does not block swiping. Each page keeps its own transform when another
// page is shown.
TEST_F(ProductImagesTest, PinchThresholdAndTransformsBelongToTheirPages) {
  window_.page()->resize(800, 600);
  QCoro::Task<void> viewing =
      showImageLightbox(window_.page(), container_, {url("/p.png"), url("/p.png")}, QStringLiteral("Napa"));
  ImageLightbox *lightbox = openLightbox();
  ASSERT_NE(lightbox, nullptr);
  LightboxPage *first = lightbox->page(0);
  first->zoomAt(1.005, QPointF(400, 300));
  EXPECT_FALSE(lightbox->isZoomed());
  EXPECT_TRUE(lightbox->isSwipeEnabled());
  // zoomAt multiplies the present scale, so dividing by 1.005 lands on 1.02 in total.
  first->zoomAt(1.02 / 1.005, QPointF(400, 300));
  EXPECT_NEAR(maxAxisScale(first->viewTransform()), 1.02, 1e-9);
  EXPECT_FALSE(lightbox->isSwipeEnabled());
  // A drag pans the zoomed picture, kept inside its bounds.
  QTest::mousePress(lightbox, Qt::LeftButton, {}, QPoint(400, 300));
  QTest::mouseMove(lightbox, QPoint(600, 300));
  QTest::mouseRelease(lightbox, Qt::LeftButton, {}, QPoint(600, 300));
  EXPECT_EQ(lightbox->currentIndex(), 0);
  // Zooming 1.02 times about x = 400 leaves an offset of -8. The drag of 200 would take it to 192,
  // but the left edge may not move inside the page, so it stops at 0.
  EXPECT_DOUBLE_EQ(first->viewTransform().dx(), 0);  // panned right as far as the picture allows
  first->zoomAt(1.008 / 1.02, QPointF(400, 300));
  EXPECT_TRUE(lightbox->isSwipeEnabled());
  // Taken after the scale has dropped to 1.008, as this is the transform the first page must still
  // have on return.
  const QTransform slight = first->viewTransform();
  EXPECT_GT(maxAxisScale(slight), 1.0);
  // A swipe turns the page; the slight zoom stays with the first page.
  QTest::mousePress(lightbox, Qt::LeftButton, {}, QPoint(600, 300));
  QTest::mouseMove(lightbox, QPoint(300, 300));
  QTest::mouseRelease(lightbox, Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_EQ(lightbox->currentIndex(), 1);
  EXPECT_TRUE(lightbox->page(1)->viewTransform().isIdentity());
  lightbox->goToPage(0);
  EXPECT_EQ(lightbox->page(0)->viewTransform(), slight);
  // Zoom stays within 1 and 4 times.
  first->zoomAt(100, QPointF(10, 10));
  // The factor 100 would give 100.8 and is held at 4; the factor 0.001 after it would give 0.004
  // and is held at 1.
  EXPECT_DOUBLE_EQ(maxAxisScale(first->viewTransform()), 4.0);
  first->zoomAt(0.001, QPointF(10, 10));
  EXPECT_DOUBLE_EQ(maxAxisScale(first->viewTransform()), 1.0);
  lightbox->closeViewer();
  test::awaitTask(std::move(viewing));
}

}  // namespace
}  // namespace tavro
