// Renders the unit page in English and Bengali, light and dark, to PNG files under <build>/gallery: online
// with photos (cover, thumbs), offline with queued and failed photos, booked, returned, loading, not found and could
// not load; the papers with the deferred note; the paper dialog; the edit sheet listed and not listed.
#include "tests/tavrolinde_mobile/screens/vehicles/unit_detail_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/unit_edit_sheet_p.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace unit_detail_gallery_test {

// Both tests run every page state in four versions, two languages times two brightnesses, with a
// new rig for each state so that no server route, stored row or queued photo leaks into the next
// shot. The path is the same throughout: seed the loopback server or the local mirror, open the
// unit, wait until the page has settled, then write the PNG. Seeding has to come before opening,
// since opening is what loads the data. The checks cover reaching the state and writing the shot,
// not how the picture looks. A failed ASSERT leaves the whole test, so the remaining versions are
// not drawn.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
// Long on purpose of layout: the title has to wrap or elide in Bengali script. It reaches the page
// through the product id prd_long, which galleryUnit also carries.
const QString kLongName = QStringLiteral("টয়োটা ল্যান্ড ক্রুজার প্রাডো টিএক্স-এল প্যাকেজ হাইব্রিড সানরুফ ২০২০ (রিকন্ডিশন্ড)");

// Prices are in paisa, 100 to the taka, so 98765432100 is 987,654,321 taka. That is far beyond a
// 32-bit integer, so the amounts need 64 bits all the way to the label. Callers change single keys
// on the returned copy.
Json galleryUnit(const char *status) {
  return Json{{"product_id", "prd_long"}, {"vin_chassis", "JTDBT123400012345"}, {"price_paisa", 98765432100LL}, {"status", status},
              {"reg_status", "registered"}, {"year_mfg", 2020}, {"mileage_km", 48250}, {"color", "পার্ল সাদা (Pearl white)"},
              {"condition_grade", "excellent"}, {"fuel_conversion", "cng"}, {"negotiable", true}, {"listed", true},
              {"floor_price_paisa", 95000000000LL}, {"acquisition_cost_paisa", 90000000000LL}};
}

// Expiry instants are Dhaka midnights written in UTC, six hours behind: 2026-11-30T18:00Z is 1
// December 2026 in Dhaka. The three papers differ in what they hold: a scan key with no date, a
// lapsed date, and a date still ahead.
Json galleryPapers() {
  return Json::array({Json{{"doc_type", "registration"}, {"status", "present"}, {"r2_key", "k/reg"}},
                      Json{{"doc_type", "tax_token"}, {"status", "expired"}, {"expires_on", "2026-11-30T18:00:00.000Z"}},
                      Json{{"doc_type", "insurance"}, {"status", "present"}, {"expires_on", "2027-06-14T18:00:00.000Z"}}});
}

// Photo ids run from m1 to m<count> and must match the ids in the served detail, or the page asks
// for content that has no route. Colours repeat after four, so a fifth photo (i = 4) would be red
// again.
void servePhotos(UnitDetailRig &rig, int count) {
  const QRgb colours[] = {qRgb(180, 40, 40), qRgb(30, 110, 190), qRgb(40, 150, 80), qRgb(200, 160, 30)};
  for (int i = 0; i < count; ++i) {
    rig.server.route(QStringLiteral("GET"), UnitDetailRig::mediaPath(QStringLiteral("m%1").arg(i + 1)) + QStringLiteral("/content"),
                     LoopbackHttpResponse::text(200, pngBytes(colours[i % 4], {120, 90}), QByteArrayLiteral("image/png")));
  }
}

// Does nothing when the scroll area or the target is absent, so a misspelt name shows up as an
// unscrolled picture and not as a failure. The 24 is a vertical margin in pixels around the
// target.
void scrollTo(UnitDetailRig &rig, const QString &name) {
  auto *scroll = rig.visible<QScrollArea>(QStringLiteral("vehicle-unit-detail-content"));
  QWidget *target = rig.find(name);
  if (scroll && target) scroll->ensureWidgetVisible(target, 0, 24);
}

TEST(VehicleUnitDetailGallery, RendersThePageInItsStates) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        UnitDetailRig rig;
        rig.addProduct(QStringLiteral("prd_long"), kLongName);
        rig.serveDetail(QStringLiteral("veh_1"), galleryUnit("available"),
                        Json::array({serverPhoto("m1", 0, false), serverPhoto("m2", 1, true), serverPhoto("m3", 2, false), serverPhoto("m4", 3, false)}),
                        galleryPapers());
        servePhotos(rig, 4);
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        // Photo bytes arrive in requests of their own, so the shot waits for the last one to be
        // drawn. The null check comes first because the condition may run before the m4 widget
        // exists.
        rig.settleAdvancing([&] { return rig.photo(QStringLiteral("m4")) && rig.photo(QStringLiteral("m4"))->showsImage(); });
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-online"), bn, brightness));
        // The same rig serves a second shot further down the page, which saves loading the unit
        // and its photos again.
        scrollTo(rig, QStringLiteral("vehicle-unit-spec-grid"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-papers"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        // The client exists here but its connection is refused, unlike withoutApiClient below. The
        // page has to fall back on the unit and photo stored in the mirror.
        options.refusedPort = true;
        UnitDetailRig rig(options);
        rig.addProduct(QStringLiteral("prd_long"), kLongName);
        rig.storeUnit(QStringLiteral("veh_1"), galleryUnit("available"));
        rig.storePhoto(QStringLiteral("veh_1"), QStringLiteral("m1"), 0, true);
        rig.queue()->enqueue(QStringLiteral("veh_1"), pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
        rig.queue()->enqueue(QStringLiteral("veh_1"), pngBytes(), QStringLiteral("image/png"), QStringLiteral("b.png"));
        // Both photos must be queued before at(1) is read. Failing just one of them puts a waiting
        // and a failed photo in the same picture.
        rig.queue()->markFailed(rig.queue()->photosForUnit(QStringLiteral("veh_1")).at(1).id, QStringLiteral("upload_failed"));
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-offline"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        options.withoutApiClient = true;
        UnitDetailRig rig(options);
        rig.addProduct(QStringLiteral("prd_long"), kLongName);
        rig.storeUnit(QStringLiteral("veh_1"), galleryUnit("booked"));
        // The booking is tied to the page by vehicle_unit_id. Its agreed price, 980,000,000 taka,
        // lies between the unit's floor of 950,000,000 and its asking price.
        rig.storeBooking(Json{{"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী"},
                              {"buyer_phone", "01711000111"}, {"agreed_price_paisa", 98000000000LL}, {"deposit_paisa", 1000000000},
                              {"outcome", "pending"}, {"created_at", "2026-12-13T06:00:00.000Z"}});
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-booked"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        options.withoutApiClient = true;
        UnitDetailRig rig(options);
        Json unit = galleryUnit("returned");
        // With brand_new and no stored papers, every paper falls under the deferred note, which
        // the second shot of this block needs. Dropping product_id also draws the page for a unit
        // that has no product behind it.
        unit["reg_status"] = "brand_new";
        unit.erase("product_id");
        rig.storeUnit(QStringLiteral("veh_1"), unit);
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-returned"), bn, brightness));
        scrollTo(rig, QStringLiteral("vehicle-unit-spec-grid"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-papers-deferred"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        options.withoutApiClient = true;
        UnitDetailRig rig(options);
        // Nothing is stored under this id and there is no client to ask, so the lookup ends empty.
        rig.open(QStringLiteral("veh_none"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-not-found"), bn, brightness));
      }
      {
        UnitDetailRig rig;
        // The mirror is empty too, so the 503 leaves nothing to fall back on. The page must show a
        // failure, not claim that the unit does not exist.
        rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(QStringLiteral("veh_1")), refusedAnswer(503, "unavailable", "down"));
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-failed"), bn, brightness));
      }
      {
        UnitDetailRig rig;
        rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(QStringLiteral("veh_1")), LoopbackHttpResponse::stalled());
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        // The reply never completes, so this block waits for the loading widget where the others
        // wait for idle.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-unit-detail-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-detail-loading"), bn, brightness));
      }
    }
  }
}

TEST(VehicleUnitDetailGallery, RendersThePaperDialogAndTheEditSheet) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        VehicleRigOptions options;
        options.withoutApiClient = true;
        UnitDetailRig rig(options);
        rig.storeUnit(QStringLiteral("veh_1"), galleryUnit("available"));
        // Without a client the papers go straight into the mirror, by the same call a fetch result
        // would use, and before the page opens.
        for (const Json &paper : galleryPapers()) rig.media()->upsertDocumentFromFetch(QStringLiteral("veh_1"), VehicleUnitDocumentDto::fromJson(paper));
        rig.open(QStringLiteral("veh_1"), bn, brightness);
        ASSERT_TRUE(rig.idle());
        scrollTo(rig, QStringLiteral("vehicle-unit-doc-tax_token"));
        // The tax token is the paper with both an expired status and a date, so the dialog opens
        // with its fields filled.
        rig.click(QStringLiteral("vehicle-unit-doc-tax_token"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-unit-doc-edit-save")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-unit-paper-dialog"), bn, brightness));
      }
      for (const bool listed : {true, false}) {
        VehicleRigOptions options;
        options.withoutApiClient = true;
        UnitDetailRig rig(options);
        Json unit = galleryUnit("available");
        unit["listed"] = listed;
        // Ten days after the rig's present of 14 December 2026, so the featured period is still
        // running. This and the next three keys fill fields that galleryUnit leaves out, to show
        // the sheet at its fullest.
        unit["featured_until"] = "2026-12-24T06:00:00.000Z";
        unit["engine_no"] = "2ZR-FXE 1234567";
        unit["registration_no"] = "ঢাকা মেট্রো গ ১২-৩৪৫৬";
        unit["accident_note"] = "সামনের বাম্পার বদলানো হয়েছে (Front bumper replaced)";
        rig.storeUnit(QStringLiteral("veh_1"), unit);
        // A larger window than the default, to give the tall edit sheet room.
        rig.open(QStringLiteral("veh_1"), bn, brightness, QSize(1100, 1200));
        ASSERT_TRUE(rig.idle());
        rig.click(QStringLiteral("vehicle-unit-detail-edit"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-unit-edit-save")) != nullptr; }));
        // Separate names keep the second pass from overwriting the first one's PNG.
        EXPECT_TRUE(rig.shoot(listed ? QStringLiteral("vehicle-unit-edit-sheet-listed") : QStringLiteral("vehicle-unit-edit-sheet-not-listed"), bn,
                              brightness));
      }
    }
  }
}

}  // namespace unit_detail_gallery_test
}  // namespace tavro::vehicles_test
