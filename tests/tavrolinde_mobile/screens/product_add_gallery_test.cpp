// The add-product form rendered to build/gallery: per vertical and mode, the search states, the locked card
// of a drug pick, the duplicate warning and dialog, and the created-product sheets.
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"

#include <QDir>
#include <QImage>

namespace tavro::product_add_test {
namespace {

class ProductAddGallery : public ProductAddFixture {
 protected:
  // Opens the screen once per language and brightness, runs `fill`, and saves the window.
  void shoot(const QString &name, const std::function<void()> &fill, QSize size = {960, 2300},
             ProductAddScreen::Params params = {}) {
    ASSERT_TRUE(QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/gallery")));
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        open(params, size, bengali, brightness);
        fill();
        settle(120);
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
        settle(20);
        const QString path = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/gallery/%1-%2-%3.png")
                                 .arg(name, bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                      brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ASSERT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
  void searchFor(const QString &key, const QString &text) {
    type(key, text);
    advance(ProductAddScreen::kSearchDebounceMs);
    settle(200);
  }
};

TEST_F(ProductAddGallery, PharmacyForms) {
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
               okData(Json{{"items", Json::array({drugHit("cat_1", "Napa", 250), drugHit("cat_2", "Napa Extra", 0),
                                                  drugHit("cat_3", "Napa Extend", std::nullopt)})}}));
  Json detail = drugHit("cat_1", "Napa", 250);
  detail["pack_size"] = 100;
  detail["base_uom"] = "tablet";
  detail["ncd_class"] = "B";
  detail["rx_required"] = true;
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(detail));
  http().route(QStringLiteral("GET"), QStringLiteral("/api/products"),
               okData(Json{{"items", Json::array({Json{{"id", "prd_9"}, {"name", "Napa"}, {"strength", "500 mg"}, {"form", "tablet"}}})}}));

  shoot(QStringLiteral("product-add-empty"), [] {});
  shoot(QStringLiteral("product-add-search-results"), [&] { searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa")); }, {960, 900});
  shoot(QStringLiteral("product-add-search-loading"), [&] {
    type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Nap"));
  }, {960, 700});
  shoot(QStringLiteral("product-add-locked-drug"), [&] {
    searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
    click(QStringLiteral("product-add-result-cat_1"));
    settle(200);
    advance(ProductAddScreen::kProbeDebounceMs);
    settle(200);
    type(QStringLiteral("product-add-price"), QStringLiteral("2.80"));
  });
  shoot(QStringLiteral("product-add-custom-bengali-name"), [&] {
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QStringLiteral("Ace Plus Syrup 100ml for children"));
    typeBengali(QStringLiteral("product-add-name-bn"), QStringLiteral("এইস প্লাস সিরাপ শিশুদের জন্য"));
    type(QStringLiteral("product-add-pack"), QStringLiteral("3x10"));
    type(QStringLiteral("product-add-price"), QStringLiteral("abc12.5.0"));
  });
}

TEST_F(ProductAddGallery, SearchErrors) {
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
               LoopbackHttpResponse::json(400, Json{{"ok", false},
                                                    {"error", {{"code", "catalog_daily_browse_limit"}, {"message", "Limit"}}},
                                                    {"details", {{"cap", 2500}}}}));
  shoot(QStringLiteral("product-add-search-cap"), [&] { searchFor(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa")); }, {960, 700});
  http().route(QStringLiteral("GET"), QStringLiteral("/api/surgical-catalog/search"), okData(Json{{"results", Json::array()}}));
  shoot(QStringLiteral("product-add-search-no-match"), [&] {
    click(QStringLiteral("product-add-mode-surgical"));
    searchFor(QStringLiteral("product-add-surgical-search"), QStringLiteral("Zzz"));
  }, {960, 700});
}

TEST_F(ProductAddGallery, OtherVerticals) {
  setVertical(BusinessVertical::supermarket);
  shoot(QStringLiteral("product-add-supermarket-weight"), [&] {
    type(QStringLiteral("product-add-name"), QStringLiteral("Miniket Rice (loose)"));
    screen->setSoldBy(QStringLiteral("weight"));
    type(QStringLiteral("product-add-price"), QStringLiteral("85"));
  });
  setVertical(BusinessVertical::gadget);
  shoot(QStringLiteral("product-add-gadget-custom"), [&] {
    click(QStringLiteral("product-add-mode-custom"));
    type(QStringLiteral("product-add-name"), QStringLiteral("Samsung Galaxy A15 8/256"));
    type(QStringLiteral("product-add-price"), QStringLiteral("18500"));
    click(QStringLiteral("premium-details-toggle"));
  });
  setVertical(BusinessVertical::motors);
  shoot(QStringLiteral("product-add-motors"), [] {}, {600, 1300});
}

}  // namespace
}  // namespace tavro::product_add_test
