// Renders the vehicle stock list (cards with long Bengali names and big prices, the badges, empty, failed,
// not motors), the verification page loading and per status, the banner's three forms and the financing settings
// (loading, failed, off, on) in English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_banner_p.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicles_gallery_test {

// Puts vehicle screens into chosen states with scripted server answers and has the rig save a
// picture of each. The tests go through both languages and both brightnesses, giving four pictures
// per state. Nothing here compares pixels; a test fails when an awaited widget does not appear or
// shoot() reports failure, and judging the pictures is left to the reader. Each state lives in its
// own block or loop pass with its own rig, so its routes and widgets are gone before the next one
// starts. Routes are set before the screen is shown, because showing it can already send requests.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
const QString kUnits = QStringLiteral("/api/vehicles/units");

// One page of five units chosen for variety on the cards: booked, sold and returned states, a
// motorbike, a unit without a chassis number and a price of zero. Prices are in paisa, 100 to the
// taka, so g1's 98765432100 stands for 987654321 taka and needs a 64-bit integer. The cursor at
// the end announces a further page.
Json galleryUnits() {
  // With the UTC spec the ISO text ends in Z, so the moment does not shift with the time zone of
  // the machine running the test.
  const QString future = QDateTime(QDate(2026, 12, 30), QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
  return Json{{"items", Json::array({
                            serverUnit(QStringLiteral("g1"), 80, {{"product_id", "prd_long"}, {"year_mfg", 2020}, {"mileage_km", 18250},
                                                                  {"price_paisa", 98765432100LL}, {"listed", true},
                                                                  {"featured_until", future.toStdString()}}),
                            serverUnit(QStringLiteral("g2"), 30, {{"product_id", "prd_axio"}, {"year_mfg", 2018}, {"mileage_km", 42000},
                                                                  {"status", "booked"}, {"listed", true}, {"price_paisa", 185000000}}),
                            serverUnit(QStringLiteral("g3"), 500, {{"product_id", "prd_fz"}, {"vehicle_class", "motorbike"}, {"year_mfg", 2022},
                                                                   {"vin_chassis", "ME1RG0749K0012345"}, {"price_paisa", 28500000}}),
                            serverUnit(QStringLiteral("g4"), 900, {{"status", "sold"}, {"vin_chassis", "ZSU60-0023456"}, {"price_paisa", 695000000}}),
                            serverUnit(QStringLiteral("g5"), 12, {{"vin_chassis", nullptr}, {"status", "returned"}, {"price_paisa", 0}}),
                        })},
              {"next_cursor", "c5"}};
}

// These ids are the product_id values of g1, g2 and g3 in galleryUnits(); change them together, or
// the cards lose their catalogue names. The long Bengali name tests how a card copes with text
// that does not fit on one line.
void seedCatalogue(VehicleRig &rig) {
  rig.addProduct(QStringLiteral("prd_long"), QStringLiteral("টয়োটা ল্যান্ড ক্রুজার প্রাডো টিএক্স-এল প্যাকেজ হাইব্রিড সানরুফ ২০২০ (রিকন্ডিশন্ড)"));
  rig.addProduct(QStringLiteral("prd_axio"), QStringLiteral("Toyota Axio X 2018"));
  rig.addProduct(QStringLiteral("prd_fz"), QStringLiteral("Yamaha FZS V3 ABS"));
}

TEST(VehiclesGallery, RendersTheStockList) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        VehicleRig rig;
        seedCatalogue(rig);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), dataAnswer(Json{{"marketplace_enabled", true}}));
        // A rejected status together with the marketplace switched on makes the banner appear
        // above the list, and the wait below depends on it. The reason stays Bengali in the
        // English pictures as well, since it is server data.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"),
                         dataAnswer(Json{{"status", "rejected"}, {"reason", "ট্রেড লাইসেন্সের ছবি অস্পষ্ট"}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"),
                         dataAnswer(Json{{"new_leads", 7}, {"new_leads_is_floor", true}, {"pending_bookings", 2}, {"requested_test_drives", 150}}));
        // The queued answer serves the first request and the stalled route catches later ones. A
        // request for the page behind cursor "c5" therefore stays unanswered and cannot change the
        // list while the picture is taken.
        rig.server.enqueue(QStringLiteral("GET"), kUnits, dataAnswer(galleryUnits()));
        rig.server.route(QStringLiteral("GET"), kUnits, LoopbackHttpResponse::stalled());
        rig.showStock(bn, brightness);
        // The cards and the banner come from separate requests that may finish in either order, so
        // both are awaited. g5 is the last unit of the page.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-unit-g5")) && rig.visible(QStringLiteral("vehicle-verification-banner")); }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicles-stock"), bn, brightness));
      }
      {
        // The first page unanswered: the list's loading panel.
        VehicleRig rig;
        rig.server.route(QStringLiteral("GET"), kUnits, LoopbackHttpResponse::stalled());
        rig.showStock(bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicles-stock-loading"), bn, brightness));
      }
      {
        // No route is set, so the empty list comes from what the rig answers by default.
        VehicleRig rig;
        rig.showStock(bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-empty")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicles-stock-empty"), bn, brightness));
      }
      {
        // Options are read when the rig is built, so they have to be filled in first. The failed
        // panel comes from this setup, with no units repository and a cashier without permissions,
        // and not from a scripted server refusal.
        VehicleRigOptions options;
        options.unitsRepository = false;
        options.role = QStringLiteral("cashier");
        options.permissions = QStringList();
        VehicleRig rig(options);
        rig.showStock(bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicles-failed")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicles-stock-failed"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        options.vertical = BusinessVertical::gadget;
        VehicleRig rig(options);
        rig.showStock(bn, brightness);
        // Taken without waiting for a named widget, unlike the other pictures here.
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicles-stock-not-motors"), bn, brightness));
      }
    }
  }
}

TEST(VehiclesGallery, RendersTheVerificationPageAndBanner) {
  // The first member of each pair also becomes the end of the picture's file name, so it must stay
  // unique within the list. The long rejection reason shows how the page wraps text.
  const QList<std::pair<const char *, Json>> statuses = {
      {"none", Json{{"status", "none"}}},
      {"pending", Json{{"status", "pending"}}},
      {"rejected", Json{{"status", "rejected"}, {"reason", "Trade licence photo is blurry and the NID number cannot be read — please upload both again"}}},
      {"verified", Json{{"status", "verified"}}},
  };
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        VehicleRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), LoopbackHttpResponse::stalled());
        // A stalled answer keeps the page in its loading state for as long as the picture needs;
        // an ordinary answer could replace the panel first.
        rig.showVerification(bn, brightness, QSize(760, 760));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("vehicle-verification-loading"), bn, brightness));
      }
      for (const auto &[name, answer] : statuses) {
        VehicleRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), dataAnswer(answer));
        // Set for all four statuses, though only the rejected pass below uploads anything.
        rig.server.route(QStringLiteral("PUT"), QStringLiteral("/api/vehicles/verification/upload"), dataAnswer(Json{{"key", "k"}}));
        rig.showVerification(bn, brightness, QSize(760, 760));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-status")) != nullptr; }));
        // The accepted paper has to come before the refused one: a successful pick clears the
        // error label, so the other order would lose the message from the picture.
        if (QLatin1String(name) == QLatin1String("rejected")) {
          // One paper uploaded, one refused as too large.
          rig.dialogs->queuePick(QStringLiteral("licence.jpg"), QByteArray("img"));
          rig.click(QStringLiteral("vehicle-verification-trade-license-upload"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-trade-license-uploaded")) != nullptr; }));
          // One byte over the limit of 8388608, so the page refuses the file itself and the upload
          // route is not needed for it.
          rig.dialogs->queuePick(QStringLiteral("nid.pdf"), QByteArray(8388609, 'x'));
          rig.click(QStringLiteral("vehicle-verification-owner-nid-upload"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-error")) != nullptr; }));
        }
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-verification-") + QString::fromLatin1(name), bn, brightness));
      }
      // The three forms the banner can take. "unknown" stands for any status the banner does not
      // recognise and brings up the prompt to verify; "none" would hide the banner and the wait
      // below would time out.
      for (const auto &[name, answer] :
           QList<std::pair<const char *, Json>>{{"pending", Json{{"status", "pending"}}},
                                                {"rejected", Json{{"status", "rejected"}, {"reason", "মালিকের NID-এর ছবি অস্পষ্ট"}}},
                                                {"unverified", Json{{"status", "unknown"}}}}) {
        VehicleRig rig;
        // Needed for the banner to show at all; with the marketplace off it stays hidden whatever
        // the verification status is.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), dataAnswer(Json{{"marketplace_enabled", true}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), dataAnswer(answer));
        // Puts the banner in a column with a stretch below it, so it keeps its natural height at
        // the top instead of being pulled out over the 220 pixel page. The page is the banner's
        // parent and deletes it.
        rig.show([&rig](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          column->addWidget(new VehicleVerificationBanner(*rig.container, rig.router.get(), page));
          column->addStretch(1);
          return page;
        }, QSize(640, 220), bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-banner")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-verification-banner-") + QString::fromLatin1(name), bn, brightness));
      }
    }
  }
}

TEST(VehiclesGallery, RendersTheFinancingSettings) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        VehicleRig rig;
        // The bank list mixes Latin and Bengali script, so both fonts are seen side by side in one
        // field.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                         dataAnswer(Json{{"marketplace_enabled", true}, {"financing_available", true},
                                         {"financing_banks_text", "BRAC Bank, City Bank, Dutch-Bangla Bank, ব্র্যাক ব্যাংক"}}));
        // Pending makes the banner appear on the settings page too. It arrives with a later answer
        // than the toggle's, so the wait asks for both.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), dataAnswer(Json{{"status", "pending"}}));
        rig.showFinancing(bn, brightness, QSize(760, 900));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-financing-settings-toggle")) && rig.visible(QStringLiteral("vehicle-verification-banner")); }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-financing-on"), bn, brightness));
      }
      {
        VehicleRig rig;
        // The marketplace flag is left out of this answer, so the wait asks for the toggle alone
        // and expects no banner.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), dataAnswer(Json{{"financing_available", false}}));
        rig.showFinancing(bn, brightness, QSize(760, 900));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-financing-settings-toggle")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-financing-off"), bn, brightness));
      }
      {
        VehicleRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), LoopbackHttpResponse::stalled());
        rig.showFinancing(bn, brightness, QSize(760, 600));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-financing-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-financing-loading"), bn, brightness));
      }
      {
        VehicleRig rig;
        // A failed tenant read gives this page an error panel, whereas the verification page
        // answers a failed status read by offering its form.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), refusedAnswer(500, "server_error", "Boom"));
        rig.showFinancing(bn, brightness, QSize(760, 600));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-financing-error")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-financing-error"), bn, brightness));
      }
    }
  }
}

}  // namespace vehicles_gallery_test
}  // namespace tavro::vehicles_test
