// Renders every step of the intake wizard on both roads (the seller's code sent and verified, the identity
// step with catalogue hits and confirmed, the review of each road) and the photos nudge, in English and
// Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/vehicles/intake/vehicle_intake_drive.h"

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace {

// Walks the whole wizard once for each pair of language and brightness, and takes a picture
// whenever the screen has reached a new state. Each pass builds its own rig, installs the server's
// answers and only then shows the wizard, so nothing typed or stored in one pass reaches the next.
// Language and brightness go both to the wizard and to the picture call, and the two must agree.
// The seller road ends in a stored intake, while the existing stock road is made to fail at its
// last write. Checks on controls and values stand between the steps because the answers arrive
// asynchronously.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

void answerIntake(VehicleRig &rig) {
  rig.server.route(QStringLiteral("POST"), kOtpRequest, dataAnswer(Json::object()));
  rig.server.route(QStringLiteral("POST"), kOtpVerify, dataAnswer(Json{{"verified_at", 1765000000}}));
  // One search brings back all three kinds of hit: a make, a model and two trims. The second trim
  // carries long Bengali names, so the hits picture holds both scripts in either language.
  rig.server.route(QStringLiteral("GET"), kSearch,
                   dataAnswer(Json{{"results", Json::array({hit("mk_toyota", "make", "Toyota"), hit("md_axio", "model", "Axio", "Toyota"),
                                                            hit("tr_axio_g", "trim", "G Hybrid Premium Package", "Toyota", "Axio"),
                                                            hit("tr_land", "trim", "ল্যান্ড ক্রুজার প্রাডো টিএক্স-এল প্যাকেজ", "টয়োটা", "প্রাডো")})}}));
  rig.server.route(QStringLiteral("POST"), kCandidates, dataAnswer(Json::object()));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio G Hybrid Premium Package"));
  rig.server.route(QStringLiteral("POST"), kIntake, dataAnswer(Json{{"id", "veh_new"}}));
}

// Two languages times two brightnesses give four passes, and each takes twelve pictures, 48 in
// all. A failed picture lets the walk go on, but a failed ASSERT ends the test, since the later
// steps could not be reached.
TEST(VehicleIntakeGallery, RendersTheSellerRoad) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      VehicleRig rig;
      answerIntake(rig);
      IntakeWizard wizard{rig};
      wizard.show(bn, brightness);
      ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-entry-seller")));
      wizard.press(QStringLiteral("vehicle-intake-entry-seller"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-entry"), bn, brightness));
      wizard.next();
      wizard.press(QStringLiteral("vehicle-intake-acquired-trade-in"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-acquisition"), bn, brightness));
      wizard.next();
      // The Bengali name is typed in the English passes too, so those pictures also mix the two
      // scripts.
      wizard.type(QStringLiteral("vehicle-intake-kyc-seller-name"), QStringLiteral("মোহাম্মদ আব্দুর রহিম উদ্দিন চৌধুরী"));
      wizard.type(QStringLiteral("vehicle-intake-kyc-seller-phone"), QStringLiteral("01712345678"));
      wizard.type(QStringLiteral("vehicle-intake-kyc-id-number"), QStringLiteral("1990123456789"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-kyc"), bn, brightness));
      wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
      ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-kyc-otp-code")));
      wizard.type(QStringLiteral("vehicle-intake-kyc-otp-code"), QStringLiteral("123456"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-kyc-code-sent"), bn, brightness));
      wizard.press(QStringLiteral("vehicle-intake-kyc-verify-otp"));
      // The verified state comes with the server's answer, so the walk waits for it in the
      // wizard's values before it takes the next picture.
      ASSERT_TRUE(rig.settleUntil([&] { return wizard.screen->values().phoneVerified(); }));
      // Next stays closed without consent, even with a verified phone.
      wizard.tick(QStringLiteral("vehicle-intake-kyc-consent"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-kyc-verified"), bn, brightness));
      wizard.next();
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-identity"), bn, brightness));
      wizard.type(QStringLiteral("vehicle-intake-identity-search"), QStringLiteral("toyota"));
      wizard.press(QStringLiteral("vehicle-intake-identity-search-go"));
      ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g")));
      // The hits are pictured before one is picked, because picking a hit closes the list.
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-identity-hits"), bn, brightness));
      wizard.press(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g"));
      wizard.press(QStringLiteral("vehicle-intake-identity-confirm"));
      // The change control replaces the form only after the product request has been answered.
      ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-identity-change")));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-identity-confirmed"), bn, brightness));
      wizard.next();
      wizard.fillSpec(QStringLiteral("JTDBT123400012345"), QStringLiteral("2018"));
      wizard.type(QStringLiteral("vehicle-intake-spec-color"), QStringLiteral("পার্ল হোয়াইট"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-spec"), bn, brightness));
      wizard.next();
      // The price is grouped in the South Asian way and has eleven digits with its decimals, while
      // the floor price below is grouped in threes.
      wizard.type(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("98,76,54,321.50"));
      wizard.type(QStringLiteral("vehicle-intake-price-floor"), QStringLiteral("9,000,000"));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-price"), bn, brightness));
      wizard.next();
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-review"), bn, brightness));
      // On the review the primary button submits instead of moving to another step. The nudge
      // follows once the intake request is answered with an id.
      QTest::mouseClick(wizard.primary(), Qt::LeftButton);
      ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-nudge"), bn, brightness));
    }
  }
}

// This road has no acquisition or seller step and sends no intake request. The unit is written to
// the local database, so the failure has to be made there and not on the server.
TEST(VehicleIntakeGallery, RendersTheExistingStockReviewWithAFailedWrite) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      VehicleRig rig;
      answerIntake(rig);
      IntakeWizard wizard{rig};
      wizard.show(bn, brightness);
      wizard.toIdentity("vehicle-intake-entry-existing-stock");
      wizard.confirmIdentity(QStringLiteral("Toyota"), QStringLiteral("Axio"));
      wizard.next();
      wizard.fillSpec();
      wizard.next();
      wizard.type(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("0"));
      wizard.next();
      // The trigger refuses inserts into vehicle_units only. It is created after the walk, so the
      // identity step has already done its work and just the submit fails.
      rig.database->connection().execute(
          QStringLiteral("CREATE TRIGGER refuse_units BEFORE INSERT ON vehicle_units BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
      QTest::mouseClick(wizard.primary(), Qt::LeftButton);
      // Without this wait the picture could be taken before the error is part of the review.
      ASSERT_TRUE(rig.settleUntil([&] { return wizard.screen->values().error.has_value(); }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-intake-review-existing-failed"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::vehicles_test
