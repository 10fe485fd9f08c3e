// Pictures of the store settings pages in both languages and brightnesses: each page as it normally reads,
// offline, failed, refused and saving; the after-sale print section overridden and warning; the store logo
// and its placeholder; and the kit's time picker.
#include "tests/tavrolinde_mobile/screens/settings/store_settings_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// One row of the page table the gallery walks. `key` names the pictures and is the stem of the
// widget keys looked up with "-body", "-error" and "-editor-true" added, so it has to match the
// page's own widgets and not its route: warranty-terms goes with receipt-settings.
struct StoreGalleryPage {
  const char *path;
  const char *key;
  const char *save;
  const char *field;
};

const StoreGalleryPage kGalleryPages[] = {
    {"/home/settings/business-identity", "business-identity", "business-identity-save", "business-identity-address-field"},
    {"/home/settings/warranty-terms", "receipt-settings", "receipt-settings-save", "receipt-footer-field"},
    {"/home/settings/sales-defaults", "sales-defaults", "sales-defaults-save", "sales-cashier-max-discount"},
};

// Draws the logo in memory, so the test needs no image file. The fill covers every pixel, which
// matters because a new QImage starts with undefined contents.
QByteArray galleryLogoPng() {
  QImage image(160, 90, QImage::Format_ARGB32);
  image.fill(QColor(0x0f, 0x76, 0x6e));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.setFont(QFont(QStringLiteral("Noto Sans"), 28, QFont::Bold));
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("SP"));
  // Painting ends before the image is read for encoding.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The shop's long Bengali texts, so cut or crowded labels show.
Json storeGalleryShop() {
  // These keys replace those of storeSiteConfig, and the rest keep their defaults, such as a
  // cashier limit of 5. The hours close at 01:30, earlier on the clock than they open.
  return {{"business_name", "শান্তি ফার্মেসি অ্যান্ড সার্জিক্যাল হাউস"},
          {"legal_entity", "শান্তি ফার্মা লিমিটেড"},
          {"bin", "000000000"},
          {"tin", "12345678901"},
          {"address", "বাড়ি ১২, রোড ৫, ধানমন্ডি আবাসিক এলাকা, ঢাকা ১২০৫"},
          {"receipt_footer", "ধন্যবাদ। আবার আসবেন।"},
          {"sale_print_default", "a4"},
          {"vat_pct", 7.5},
          {"working_hours", {{"open", "09:00"}, {"close", "01:30"}}}};
}

// Does nothing when no scroll area has the key. The maximum comes from the laid-out body, so call
// it after the page has settled.
void scrollToEnd(StoreSettingsFixture &f, const char *key) {
  if (auto *area = f.shown<QScrollArea>(QString::fromLatin1(key) + QStringLiteral("-body"))) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    f.settle(40);
  }
}

// The parameter is the pair of Bengali or not, and brightness.
class StoreSettingsGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  SettingsSetup setup() const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = {1100, 900};
    return s;
  }
};

// Each state gets its own fixture in its own block, so routes and edits don't carry over. A failed
// ASSERT ends the whole run for that parameter, later pages included, while a failed picture lets
// it go on.
TEST_P(StoreSettingsGallery, EachPageInEveryState) {
  for (const StoreGalleryPage &page : kGalleryPages) {
    const QString key = QString::fromLatin1(page.key);
    {
      StoreSettingsFixture f(setup(), storeGalleryShop());
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me/logo/image"),
                     test::LoopbackHttpResponse::text(200, galleryLogoPng(), "image/png"));
      f.openPage(page.path);
      ASSERT_TRUE(f.settleUntil([&] { return f.shown(page.save) != nullptr; }));
      f.settle(150);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-normal")));
      scrollToEnd(f, page.key);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-normal-end")));
      // The held answer keeps the save in flight while the picture is taken. saveAndWait would not
      // do here, since it waits for the notice of the outcome.
      const auto gate = LoopbackHttpGate::create();
      f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(Json::object()).heldBy(gate));
      // "12" suits all three fields: it is plain text for the address and footer, and as a cashier
      // discount it differs from the served 5 and stays under the manager's 15.
      f.retype(page.field, QStringLiteral("12"));
      f.click(page.save);
      f.settle(100);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
      // Lets the answer through and gives the page time to take it before the fixture goes.
      gate->release();
      f.settle(100);
    }
    {
      StoreSettingsFixture f(setup());
      // Replaces the answer the constructor set up, before the page asks for it. Sales-defaults
      // gets a server error; the other two get a 200 whose business_name is a number instead of
      // text.
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
                     page.key == std::string("sales-defaults") ? errorCode(500, "internal") : test::LoopbackHttpResponse::json(200, "{\"ok\":true,\"data\":{\"business_name\":5}}"));
      f.openPage(page.path);
      ASSERT_TRUE(f.settleUntil([&] { return f.shown(key + QStringLiteral("-error")) != nullptr; }));
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-error")));
    }
    {
      SettingsSetup s = setup();
      // The user is set before the fixture is built from `s`.
      s.user = SettingsUser{QStringLiteral("cashier")};
      StoreSettingsFixture f(s);
      f.openPage(page.path);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-not-allowed")));
    }
    // With the connection reset, these two pages still show an editor, which is what the wait
    // looks for.
    if (page.key != std::string("sales-defaults")) {
      StoreSettingsFixture f(setup());
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), test::LoopbackHttpResponse::connectionReset());
      f.openPage(page.path);
      ASSERT_TRUE(f.settleUntil([&] { return f.shown(key + QStringLiteral("-editor-true")) != nullptr; }));
      f.settle(150);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-fallback")));
    }
  }
}

TEST_P(StoreSettingsGallery, ThePrintSectionOverriddenAndWarningAndTheLogoPlaceholder) {
  StoreSettingsFixture f(setup(), storeGalleryShop());
  f.openPage("/home/settings/warranty-terms");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("receipt-settings-save") != nullptr; }));
  EXPECT_TRUE(f.shoot(QStringLiteral("receipt-settings-print-warning")));
  // The shop's default is a4, so choosing thermal departs from it.
  f.click("sale-print-device-thermal");
  f.settle(100);
  EXPECT_TRUE(f.shoot(QStringLiteral("receipt-settings-print-override")));
  f.router().go(QStringLiteral("/home/settings"));
  f.settle();
  // The missing logo is routed before the identity page is pushed, so its first request already
  // gets the 404.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me/logo/image"), errorCode(404, "not_found"));
  f.router().push(QStringLiteral("/home/settings/business-identity"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("store-logo-empty") != nullptr; }));
  scrollToEnd(f, "business-identity");
  EXPECT_TRUE(f.shoot(QStringLiteral("business-identity-logo-placeholder")));
}

TEST_P(StoreSettingsGallery, TheTimePicker) {
  StoreSettingsFixture f(setup(), storeGalleryShop());
  f.openPage("/home/settings/sales-defaults");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("sales-hours-open") != nullptr; }));
  f.click("sales-hours-open");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("time-picker-hour") != nullptr; }));
  f.settle(200);
  EXPECT_TRUE(f.shoot(QStringLiteral("sales-defaults-time-picker")));
  f.click("time-picker-cancel");
}

// Two languages by two brightnesses make four runs of each test.
INSTANTIATE_TEST_SUITE_P(, StoreSettingsGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace
}  // namespace tavro::settings_test
