// Pictures of the instalment, loyalty, courier, delivery and contact pages in both languages and
// brightnesses: each with data, refused, failed and saving; instalments in a pharmacy; the couriers with
// one card failed; forty delivery zones and none; and the contact page with its field errors.
#include "tests/tavrolinde_mobile/screens/settings/commerce_settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/emi_settings_screen_p.h"
#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// The shop's long Bengali texts, so cut or crowded labels show.
Json galleryCommerce() {
  Json zones = Json::array({Json{{"id", "zone_1"}, {"label", "Inside Dhaka"}, {"label_bn", "ঢাকা শহরের ভেতরে (সিটি কর্পোরেশন এলাকা)"}, {"fee_minor", 6000}},
                            Json{{"id", "zone_2"}, {"label", "Outside Dhaka"}, {"label_bn", "ঢাকার বাইরে"}, {"fee_minor", 12000}}});
  // Json reads a braced list of pairs that start with a string as an object, and any other list as
  // an array. That is why `months` becomes [3, 6, 12] while `emi` and `location` become objects.
  return {{"emi", {{"enabled", true}, {"months", {3, 6, 12}}, {"min_minor", 1000000}, {"provider_note", "0% on EBL/City cards"}}},
          {"delivery_fee_minor", 6000},
          {"free_shipping_threshold_minor", 200000},
          {"same_day_delivery_enabled", true},
          {"delivery_zones", zones},
          {"location", {{"address", "বাড়ি ১২, রোড ৭, ধানমন্ডি আবাসিক এলাকা"}, {"area", "Dhanmondi"}, {"city", "Dhaka"}, {"lat", 23.7461}, {"lng", 90.3742}}}};
}

// One row drives all the pictures of a page. `key` is the stem for the body and error widgets and
// for the picture names, while `save` is both the sign that the data has loaded and the button
// pressed, so it must be a widget that appears only with the data.
struct GalleryPage {
  const char *path;
  const char *key;
  const char *save;
  const char *field;  // typed into before the held save
  const char *failPath;
  const char *failMethod;
};

const GalleryPage kPages[] = {
    {"/home/settings/emi", "emi-settings", "emi-settings-save", "emi-min-amount", "/api/site-config", "GET"},
    {"/home/settings/loyalty", "loyalty-settings", "loyalty-settings-save", "loyalty-settings-min-redeem-field", "/api/loyalty/program", "GET"},
    {"/home/settings/courier", "courier-settings", "courier-settings-pathao-save", "courier-settings-pathao-field-client_id", "/api/courier/config/pathao", "PUT"},
    {"/home/settings/delivery", "delivery-settings", "delivery-settings-save", "delivery-default-fee", "/api/site-config", "GET"},
    {"/home/settings/storefront-contact", "storefront-contact", "location-save", "location-city", "/api/tenants/me", "GET"},
};

// The first parameter selects Bengali and the second the brightness; `setup` turns them into the
// settings that each fixture starts from.
class CommerceSettingsGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  SettingsSetup setup(BusinessVertical vertical = BusinessVertical::gadget) const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = {1100, 900};
    s.vertical = vertical;
    return s;
  }
  // Together with the fixture's default for steadfast this shows three card states: pathao on with
  // credentials, redx off with credentials, and steadfast off with none. It has to run before the
  // page is opened, since the page reads these answers as it loads.
  void serveDemo(CommerceSettingsFixture &f) {
    f.serveCourier("pathao", courierConfig(true, true, {{"client_id", "••••a1"}, {"client_secret", "••••9z"}, {"username", "••••op"}}));
    f.serveCourier("redx", courierConfig(false, true, {{"access_token", "••••tk"}}));
  }
};

// Each block builds its own fixture, so held or failing routes from one state cannot leak into the
// next. The checks are EXPECT, so one picture that fails does not stop the others from being made.
TEST_P(CommerceSettingsGallery, EachPageWithDataRefusedFailedAndSaving) {
  for (const GalleryPage &page : kPages) {
    const QString key = QString::fromLatin1(page.key);
    {
      CommerceSettingsFixture f(setup(), galleryCommerce());
      serveDemo(f);
      f.openAndWait(page.path, page.save);
      f.settle(150);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-data")));
      f.scrollBy(page.key, 2000);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-data-end")));
      // Overshoots on purpose to return to the top from wherever the last scroll ended: at 600 of
      // 600, adding -4000 clamps to 0.
      f.scrollBy(page.key, -4000);
      // Answers tied to this gate wait until it is released, which keeps the page in its saving
      // state long enough to be pictured. The held routes are set only after the page has loaded,
      // and only for writes, so the opening reads are not delayed.
      const auto gate = LoopbackHttpGate::create();
      for (const char *method : {"POST", "PUT"}) {
        f.server.route(QString::fromLatin1(method), QStringLiteral("/api/site-config"), okData(Json::object()).heldBy(gate));
        f.server.route(QString::fromLatin1(method), QStringLiteral("/api/loyalty/program"), okData(Json::object()).heldBy(gate));
        // Only pathao is held because the courier row presses pathao's own Save.
        f.server.route(QString::fromLatin1(method), CommerceSettingsFixture::courierPath("pathao"), okData(Json::object()).heldBy(gate));
      }
      f.retype(page.field, QStringLiteral("12"));
      // Wrapping one side in `std::string` compares the text; two plain `const char *` values
      // would compare addresses.
      if (page.key == std::string("storefront-contact")) f.scrollBy(page.key, 2000);
      // As a person does, the Save is brought into view before it is pressed: the page then stays where it is.
      if (auto *body = f.shown<QScrollArea>(key + QStringLiteral("-body"))) {
        if (QWidget *save = f.shown<QWidget>(QString::fromLatin1(page.save))) body->ensureWidgetVisible(save);
      }
      f.click(page.save);
      f.settle(100);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-saving")));
      // Released while the fixture is still alive, and followed by a settle, so that the held
      // answer can arrive before the page and server are torn down.
      gate->release();
      f.settle(100);
    }
    {
      CommerceSettingsFixture f(setup(), galleryCommerce());
      serveDemo(f);
      // Each courier has its own read, so here one card fails while its neighbours still show
      // data. The wait is therefore for steadfast's error, not for one named after the whole page,
      // and the scroll brings that lower card into view.
      if (page.key == std::string("courier-settings")) {
        f.server.route(QStringLiteral("GET"), CommerceSettingsFixture::courierPath("steadfast"), errorCode(500, "internal"));
        f.openAndWait(page.path, "courier-settings-steadfast-error");
        f.scrollBy(page.key, 700);
      } else {
        // Replaces the default answer before the page opens, so the very first read fails.
        f.server.route(QString::fromLatin1(page.failMethod), QString::fromLatin1(page.failPath), errorCode(500, "internal"));
        // The temporary byte array lives until the end of this full statement, so the pointer
        // stays valid for the whole wait inside `openAndWait`.
        f.openAndWait(page.path, (key + QStringLiteral("-error")).toUtf8().constData());
      }
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-error")));
    }
    {
      SettingsSetup s = setup();
      // A cashier gets the refusal instead of the form, so there is no Save to wait for and the
      // page is opened with plain `openPage`.
      s.user = SettingsUser{QStringLiteral("cashier")};
      CommerceSettingsFixture f(s);
      f.openPage(page.path);
      EXPECT_TRUE(f.shoot(key + QStringLiteral("-not-allowed")));
    }
  }
}

TEST_P(CommerceSettingsGallery, InstalmentsInAPharmacyFortyZonesAndTheContactFieldErrors) {
  {
    CommerceSettingsFixture f(setup(BusinessVertical::virarozi));
    // The screen is built directly here, not opened by its path, so this host must supply the
    // locale and theme itself. It is declared after the fixture and so destroyed first, which
    // takes the screen down while the container it uses still exists.
    QWidget host;
    host.setLocale(f.window.locale());
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), std::get<1>(GetParam())));
    auto *column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new EmiSettingsScreen(f.container, nullptr, &host));
    host.resize(1100, 700);
    host.show();
    f.settle(150);
    test::holdStill(&host);
    EXPECT_TRUE(test::saveGalleryRender(&host, QStringLiteral("settings-emi-settings-not-available"), std::get<0>(GetParam()), std::get<1>(GetParam())));
  }
  {
    Json zones = Json::array();
    for (int i = 0; i < 40; ++i) {
      // Ids count from 0 and labels from 1, with a different fee on each row: the first is zone_0,
      // "Area 1", 5000, and the last zone_39, "Area 40", 24500.
      zones.push_back(Json{{"id", "zone_" + std::to_string(i)}, {"label", "Area " + std::to_string(i + 1)}, {"label_bn", "এলাকা " + std::to_string(i + 1)},
                           {"fee_minor", 5000 + 500 * i}});
    }
    CommerceSettingsFixture f(setup(), Json{{"delivery_zones", zones}});
    f.openAndWait("/home/settings/delivery", "delivery-settings-save");
    // Far more than forty rows need, so the clamp puts the end of the list in the picture.
    f.scrollBy("delivery-settings", 100000);
    EXPECT_TRUE(f.shoot(QStringLiteral("delivery-settings-forty-zones")));
    f.click("delivery-zone-add");
  }
  {
    // The list is passed as an explicit empty array, so the page shows no zones whatever the base
    // fixture holds.
    CommerceSettingsFixture f(setup(), Json{{"delivery_zones", Json::array()}});
    f.openAndWait("/home/settings/delivery", "delivery-settings-save");
    f.scrollBy("delivery-settings", 600);
    EXPECT_TRUE(f.shoot(QStringLiteral("delivery-settings-no-zones")));
    // Pressed after the empty picture is taken, so the next one shows the first zone being added
    // to an empty list.
    f.click("delivery-zone-add");
    EXPECT_TRUE(f.shoot(QStringLiteral("delivery-settings-new-zone")));
  }
  {
    CommerceSettingsFixture f(setup());
    f.openAndWait("/home/settings/storefront-contact", "location-save");
    f.retype("contact-phone", QStringLiteral("(0171) 1"));
    f.type("location-area", QStringLiteral("Gulshan"));
    // Latitude runs from -90 to 90, so 91 is just outside it. No Save is pressed in this block:
    // the picture shows what typing alone brings up.
    f.retype("location-lat", QStringLiteral("91"));
    f.scrollBy("storefront-contact", 250);
    EXPECT_TRUE(f.shoot(QStringLiteral("storefront-contact-field-errors")));
  }
}

// Two languages by two brightnesses run each test four times. The empty first argument leaves the
// test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, CommerceSettingsGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace
}  // namespace tavro::settings_test
