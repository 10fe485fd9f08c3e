// Pictures of the counter and payment settings pages in both languages and brightnesses: each page with
// data, refused, failed and saving; quick discounts with an invalid row and at six rows; quick keys with
// results, at the cap and empty; the QR page with a picture and its fallback; the gateways configured and
// not, and their PIN dialog.
#include "tests/tavrolinde_mobile/screens/settings/quick_keys_fixture.h"

#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;
using test::LoopbackHttpResponse;

// Draws a QR-like square of 29 by 29 modules, 8 pixels to a module and so 232 pixels a side, and
// returns it as PNG bytes. The modules come from arithmetic on their position, so the picture is
// the same on each run and carries no payment data.
QByteArray galleryQrPng() {
  QImage image(29 * 8, 29 * 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 29; ++x) {
      // The three corner squares of a QR code are 7 modules wide: 0 to 6 on the near side and 22
      // to 28 on the far one. The bottom right corner has none and is filled like the middle.
      const bool finder = (x < 7 && y < 7) || (x > 21 && y < 7) || (x < 7 && y > 21);
      // Outside the corners the remainder darkens about two modules in five: (8, 0) gives 56 % 5 =
      // 1 and is dark, (7, 0) gives 49 % 5 = 4 and stays white.
      const bool dark = finder ? (x % 6 == 0 || y % 6 == 0 || (x % 7 > 1 && x % 7 < 5 && y % 7 > 1 && y % 7 < 5)) : ((x * 7 + y * 13) % 5 < 2);
      if (!dark) continue;
      // One loop paints the 64 pixels of a module: d % 8 is the column and d / 8 the row, so d =
      // 19 is column 3 of row 2.
      for (int d = 0; d < 64; ++d) image.setPixel(x * 8 + d % 8, y * 8 + d / 8, qRgb(17, 17, 17));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to tell it from. The buffer writes
  // straight into `bytes`, which is declared first and so outlives it.
  image.save(&buffer, "PNG");
  return bytes;
}

// Money is in paisa, a hundredth of a taka: 5000 stands for 50 taka.
Json flatDiscount(qint64 paisa) { return {{"kind", "flat"}, {"amount_paisa", paisa}}; }
// Shares are in basis points, a hundredth of a percent: 1250 stands for 12.5 percent, the value
// the quick discounts case types back into this row.
Json percentDiscount(qint64 bps) { return {{"kind", "percent"}, {"bps", bps}}; }

// The site configuration behind the counter, discount and QR pictures. Those cases rely on its
// details: Nagad is off, so its switch can be turned on; there are three discounts, so three more
// make six; and the second picture address is one the QR case answers with 404.
Json galleryShop() {
  return {{"features", {{"delivery", true}, {"cash", true}, {"bkash", true}, {"nagad", false}, {"card", true}, {"on_account", true}}},
          {"require_shift", true},
          {"pos_quick_discounts", Json::array({flatDiscount(5000), percentDiscount(1250), flatDiscount(10000)})},
          {"pos_quick_discounts_is_custom", false},
          {"bkash_merchant_msisdn", "01711-555123"},
          {"bkash_qr_image_url", "/qr/bkash.png"},
          {"nagad_merchant_msisdn", "01819-444987"},
          {"nagad_qr_image_url", "/qr/nagad-missing.png"}};
}

// One gateway configured and live, one neither configured nor on, so both kinds of card get into
// the pictures. Nagad is left out of the list.
Json galleryGateways() {
  return Json{{"providers", Json::array({Json{{"provider", "bkash"}, {"enabled", true}, {"mode", "live"}, {"configured", true}, {"merchant_id", "SHANTI-BK-01"}},
                                         Json{{"provider", "sslcommerz"}, {"enabled", false}, {"mode", "sandbox"}, {"configured", false}}})}};
}

// The products the quick keys pictures draw from, with long names in both scripts and two sold by
// weight. The ids have to match those in the QuickKeys case's configurations and in its button
// names.
void fillGalleryCatalog(QuickKeysCatalog &catalog) {
  catalog.add(QStringLiteral("p-tom"), QStringLiteral("টমেটো (খোলা) — দেশি লাল টমেটো প্রতি কেজি"), QString(), "weight");
  catalog.add(QStringLiteral("p-hil"), QStringLiteral("ইলিশ মাছ পদ্মা বড় সাইজ"), QString(), "weight");
  catalog.add(QStringLiteral("p-rice"), QStringLiteral("Miniket Rice Premium 5kg family pack"), QStringLiteral("Rice, parboiled"));
  catalog.add(QStringLiteral("p-tea"), QStringLiteral("Tea 400g"), QStringLiteral("Black tea leaves"));
  catalog.add(QStringLiteral("p-toast"), QStringLiteral("Toast biscuits 350g"));
  catalog.add(QStringLiteral("p-tofu"), QStringLiteral("Tofu block 250g"), QStringLiteral("Soy bean curd"));
}

// The parameter is the pair of Bengali or not and the brightness. It reaches a page only through
// setup(), so a fixture built in a case without it would be photographed in the default looks.
class PaymentSettingsGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  // The default argument is a default SettingsUser; a caller passes another one to see the page
  // under a different role.
  SettingsSetup setup(const std::optional<SettingsUser> &user = SettingsUser{}) const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = {1100, 900};
    s.user = user;
    return s;
  }
  // Opens the page and waits for the widget named `shows`, which its data draws: the page asks the server
  // for that data as it opens, and on a busy machine the answer comes after the opening's settle.
  static bool openLoaded(PaymentSettingsFixture &f, const char *path, const char *shows) {
    f.openPage(path);
    // False means the wait ended without the widget. The callers assert on it, so that no picture
    // is taken of a page still without its data.
    return f.settleUntil([&] { return f.shown(shows) != nullptr; });
  }
  // Looks for the scroll area named after the page, such as "payments-qr-body" for "payments-qr".
  // If none is shown it does nothing, and the next picture is of the page as it stood.
  static void scrollToEnd(PaymentSettingsFixture &f, const QString &key) {
    if (auto *area = f.shown<QScrollArea>(key + QStringLiteral("-body"))) {
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      f.settle(40);
    }
  }
  // The refused and failed pictures of a route page.
  void shootRefusedAndFailed(const char *path, const QString &key, const char *failPath, const char *failMethod = "GET") {
    {
      // The inner scope ends this fixture, window and server included, before the one for the
      // failed picture is built.
      PaymentSettingsFixture f(setup(SettingsUser{QStringLiteral("cashier")}));
      f.openPage(path);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-not-allowed")));
    }
    PaymentSettingsFixture f(setup());
    // The route has to fail before the page opens, because it is the opening load that must be cut
    // off.
    f.server.route(QString::fromLatin1(failMethod), QString::fromLatin1(failPath), LoopbackHttpResponse::connectionReset());
    f.openPage(path);
    // In a helper an ASSERT leaves the helper alone and not the case that called it. The cases
    // call this last, so nothing after it depends on the page.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(key + QStringLiteral("-error")) != nullptr; })) << path;
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-error")));
  }
};

TEST_P(PaymentSettingsGallery, CounterOptions) {
  const QString key = QStringLiteral("counter-options");
  {
    PaymentSettingsFixture f(setup(), galleryShop());
    ASSERT_TRUE(openLoaded(f, "/home/settings/counter-options", "counter-options-editor"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
    // The gate holds back the answer to the save, so the page stays in its saving state for as
    // long as the picture takes.
    const auto gate = LoopbackHttpGate::create();
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(galleryShop()).heldBy(gate));
    // Nagad is off in the loaded configuration, so this gives the page a change to save.
    f.toggle("counter-nagad-switch");
    f.click("counter-options-save");
    f.settle(100);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
    // Letting the held answer go and settling lets the save finish while the fixture still exists.
    // The other gated cases end the same way.
    gate->release();
    f.settle(100);
  }
  shootRefusedAndFailed("/home/settings/counter-options", key, "/api/site-config");
}

TEST_P(PaymentSettingsGallery, QuickDiscounts) {
  const QString key = QStringLiteral("quick-discounts");
  {
    PaymentSettingsFixture f(setup(), galleryShop());
    ASSERT_TRUE(openLoaded(f, "/home/settings/quick-discounts", "quick-discounts-editor"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
    // Rows count from 0, so this is the percent row loaded as 12.5. More than 100 percent is not a
    // discount a row can hold.
    f.retype("quick-discount-value-1", QStringLiteral("100.5"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-invalid-row")));
    // The valid value has to come back before the save below, or the page would have an invalid
    // row to send.
    f.retype("quick-discount-value-1", QStringLiteral("12.5"));
    // Three loaded rows and three added ones make the six of the next picture.
    for (int i = 0; i < 3; ++i) f.click("quick-discounts-add");
    scrollToEnd(f, key);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-six-rows")));
    const auto gate = LoopbackHttpGate::create();
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(Json::object()).heldBy(gate));
    f.click("quick-discounts-save");
    f.settle(100);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
    gate->release();
    f.settle(100);
  }
  {
    // An empty list with the custom flag set: the shop's own choice is to have no quick discounts.
    PaymentSettingsFixture f(setup(), {{"pos_quick_discounts", Json::array()}, {"pos_quick_discounts_is_custom", true}});
    ASSERT_TRUE(openLoaded(f, "/home/settings/quick-discounts", "quick-discounts-editor"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-empty")));
    // The confirmation is photographed and left unanswered, so no reset is sent.
    f.click("quick-discounts-reset");
    f.settleUntil([&] { return f.shown("quick-discounts-reset-confirm") != nullptr; });
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-reset-confirm")));
  }
  shootRefusedAndFailed("/home/settings/quick-discounts", key, "/api/site-config");
}

TEST_P(PaymentSettingsGallery, PaymentsQr) {
  const QString key = QStringLiteral("payments-qr");
  {
    PaymentSettingsFixture f(setup(), galleryShop());
    // The configuration gives both picture addresses as paths, so the page asks this same server
    // for them. Both routes must stand before it opens.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/qr/bkash.png"), LoopbackHttpResponse::text(200, galleryQrPng(), "image/png"));
    f.server.route(QStringLiteral("GET"), QStringLiteral("/qr/nagad-missing.png"), errorCode(404, "not_found"));
    f.openPage("/home/settings/payments-qr");
    // Both pictures asked for have come: the bKash one drawn, the Nagad one refused and shown by its fallback.
    ASSERT_TRUE(f.settleUntil([&] {
      int loaded = 0;
      int failed = 0;
      for (QWidget *widget : f.shownNamed(QStringLiteral("payment-qr-network-image"))) {
        const auto *image = dynamic_cast<NetworkImageView *>(widget);
        if (!image) continue;
        // A comparison adds 1 or 0, so the two sums count the pictures in each state; one still on
        // its way adds to neither and the wait goes on.
        loaded += image->state() == NetworkImageView::State::loaded;
        failed += image->state() == NetworkImageView::State::failed;
      }
      return loaded == 1 && failed == 1;
    }));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
    scrollToEnd(f, key);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-fallback")));
  }
  {
    // A number with no picture address for bKash, and nothing at all for Nagad.
    PaymentSettingsFixture f(setup(), {{"bkash_merchant_msisdn", "01711-555123"}});
    ASSERT_TRUE(openLoaded(f, "/home/settings/payments-qr", "payments-qr-bkash-card"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-number-only")));
  }
  {
    PaymentSettingsFixture f(setup(), galleryShop());
    const auto gate = LoopbackHttpGate::create();
    // Here the load itself is held, so the page can be photographed while it still waits for its
    // configuration.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(storeSiteConfig(galleryShop())).heldBy(gate));
    f.openPage("/home/settings/payments-qr");
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-loading")));
    gate->release();
    f.settle(60);
  }
  shootRefusedAndFailed("/home/settings/payments-qr", key, "/api/site-config");
}

TEST_P(PaymentSettingsGallery, PaymentGateways) {
  const QString key = QStringLiteral("payment-gateways");
  {
    PaymentSettingsFixture f(setup());
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/payment-config"), okData(galleryGateways()));
    const auto gate = LoopbackHttpGate::create();
    // This can be held from the start, since the PUT goes out only after the PIN is entered.
    f.server.route(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/sslcommerz"), okData({{"provider", "sslcommerz"}, {"configured", true}}).heldBy(gate));
    ASSERT_TRUE(openLoaded(f, "/home/settings/payment-gateways", "payment-gateways-bkash-card"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
    scrollToEnd(f, key);
    // Both credentials are typed, because a half-filled set is refused before the PIN dialog
    // opens.
    f.type("payment-gateways-sslcommerz-field-store_id", QStringLiteral("shanti01"));
    f.type("payment-gateways-sslcommerz-field-store_passwd", QStringLiteral("secret"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-not-configured")));
    f.click("payment-gateways-sslcommerz-save");
    f.settleUntil([&] { return f.shown("payment-gateways-sslcommerz-pin") != nullptr; });
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-pin-dialog")));
    f.enterPin(QStringLiteral("payment-gateways-sslcommerz"), QStringLiteral("1234"));
    f.settle(100);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
    gate->release();
    f.settle(100);
  }
  shootRefusedAndFailed("/home/settings/payment-gateways", key, "/api/payment-config");
}

TEST_P(PaymentSettingsGallery, QuickKeys) {
  const QString key = QStringLiteral("quick-keys");
  // One catalogue serves all the fixtures below, so it is declared outside their scopes and
  // outlives them.
  QuickKeysCatalog catalog;
  fillGalleryCatalog(catalog);
  {
    // "gone-42" is not in the catalogue, so the picture also shows a key whose product cannot be
    // found.
    QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array({"p-tom", "p-hil", "p-rice", "gone-42"})}}, setup());
    ASSERT_TRUE(f.openFromMore());
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
    f.type("quick-keys-search", QStringLiteral("t"));
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-results")));
    f.retype("quick-keys-search", QString());
    // Moving the first key down one place changes the order, which gives the save something new to
    // send.
    f.click("quick-keys-down-p-tom");
    const auto gate = LoopbackHttpGate::create();
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(Json::object()).heldBy(gate));
    f.click("quick-keys-save");
    f.settle(100);
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
    gate->release();
    f.settle(100);
  }
  {
    Json ids = Json::array();
    // Sixty keys from three products in turn: 0 is p-tom, 1 p-rice, 2 p-tea, 3 p-tom again. Each
    // id comes twenty times, as the catalogue has just six products.
    for (int i = 0; i < 60; ++i) ids.push_back(i % 3 == 0 ? "p-tom" : i % 3 == 1 ? "p-rice" : "p-tea");
    QuickKeysFixture f(catalog, {{"pos_quick_keys", ids}}, setup());
    ASSERT_TRUE(f.openFromMore());
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-cap")));
  }
  {
    QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array()}}, setup());
    ASSERT_TRUE(f.openFromMore());
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-empty")));
  }
  {
    QuickKeysFixture f(catalog, Json::object(), setup());
    // Set after the fixture is built and before the page opens, so the first load already meets
    // the error.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "internal"));
    ASSERT_TRUE(f.openFromMore());
    f.settleUntil([&] { return f.shown("quick-keys-error") != nullptr; });
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-error")));
  }
  {
    // This page is refused to a manager who holds settings.manage, where the other pages' refused
    // pictures use a cashier.
    SettingsSetup s = setup(SettingsUser{QStringLiteral("manager"), QStringList{QStringLiteral("settings.manage")}});
    QuickKeysFixture f(catalog, Json::object(), s);
    ASSERT_TRUE(f.openFromMore());
    EXPECT_TRUE(f.shoot(key + QStringLiteral("-not-allowed")));
  }
}

// Two languages by two brightnesses run each case four times. The order of the generators has to
// match the tuple that setup() reads.
INSTANTIATE_TEST_SUITE_P(Looks, PaymentSettingsGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace
}  // namespace tavro::settings_test
