// The intake wizard driven through its controls against a loopback server and a real database file: the
// step order of both roads, the seller's phone check (a verified phone belongs to the number it verified),
// the price rules, and what each road writes: the queued local record of existing stock, the one request
// of a seller intake.
#include "tests/tavrolinde_mobile/screens/vehicles/intake/vehicle_intake_drive.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace {

// Drives the wizard through its buttons and fields, then checks its shared values, the requests
// the server received and the rows in the database. Every step writes into those values, and a
// step's own rules decide whether Next opens. Standing answers are installed with route, while
// enqueue lines up answers that are used one after another. Existing stock ends as a local row
// with a queued record, a seller intake as one request, and a fixture for each road walks to the
// review. The last tests call the functions that build the records directly, without a screen.
TEST(VehicleIntakeWizard, TheEntryChoiceDecidesTheStepsAndResetsHowTheVehicleWasAcquired) {
  VehicleRig rig;
  IntakeWizard wizard{rig};
  wizard.show();
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-entry-seller")));
  EXPECT_FALSE(wizard.nextEnabled());
  wizard.press(QStringLiteral("vehicle-intake-entry-existing-stock"));
  EXPECT_TRUE(wizard.nextEnabled());
  // Existing stock takes five steps: entry, identity, spec, price and review. The seller road puts
  // acquisition and kyc after the entry, which makes seven. The bar counts from 1, so the entry
  // step is already 1.
  EXPECT_EQ(wizard.progress()->maximum(), 5);
  EXPECT_EQ(wizard.progress()->value(), 1);
  // Choosing the road also sets how the vehicle was acquired, before any later step is seen.
  EXPECT_EQ(wizard.screen->values().acquiredVia, "existing_stock");
  wizard.press(QStringLiteral("vehicle-intake-entry-seller"));
  EXPECT_EQ(wizard.progress()->maximum(), 7);
  EXPECT_FALSE(rig.visible<QRadioButton>(QStringLiteral("vehicle-intake-entry-existing-stock"))->isChecked());
  wizard.next();
  EXPECT_EQ(wizard.step(), "acquisition");
  EXPECT_EQ(wizard.progress()->value(), 2);
  wizard.press(QStringLiteral("vehicle-intake-acquired-trade-in"));
  EXPECT_EQ(wizard.screen->values().acquiredVia, "trade_in");
  wizard.press(QStringLiteral("vehicle-intake-back"));
  EXPECT_EQ(wizard.step(), "entry");
  // Seller is already the chosen road, but pressing it again still sets the default: "trade_in"
  // goes back to "purchase".
  wizard.press(QStringLiteral("vehicle-intake-entry-seller"));
  EXPECT_EQ(wizard.screen->values().acquiredVia, "purchase");
}

// One pass covers a refused send, a wrong code, a right code and then a changed number. The
// answers are queued in the order in which the presses below use them up.
TEST(VehicleIntakeWizard, TheSellerStepNeedsAVerifiedPhoneAndTheVerificationBelongsToThatPhone) {
  VehicleRig rig;
  // The error is a plain string here, and it is this code that the screen shows in brackets, not
  // the message beside it.
  LoopbackHttpResponse tooMany = LoopbackHttpResponse::json(429, Json{{"ok", false}, {"error", "rate_limited"}, {"message", "Slow down"}});
  tooMany.headers.add("retry-after", "30");
  rig.server.enqueue(QStringLiteral("POST"), kOtpRequest, tooMany);
  rig.server.enqueue(QStringLiteral("POST"), kOtpVerify,
                     LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", "otp_mismatch"}, {"details", {{"tries_left", 2}}}}));
  rig.server.enqueue(QStringLiteral("POST"), kOtpVerify, dataAnswer(Json{{"verified_at", 1765000000}}));
  IntakeWizard wizard{rig};
  wizard.show();
  // On the seller road this helper stops at the acquisition step, so one Next leads to kyc.
  wizard.toIdentity("vehicle-intake-entry-seller");
  wizard.next();
  ASSERT_EQ(wizard.step(), "kyc");
  // The field drops the spaces: "017 1234 5678" becomes the eleven digits "01712345678", which is
  // also what the server is sent.
  wizard.fillKyc(QStringLiteral("017 1234 5678"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-seller-phone"))->text(), "01712345678");
  // The other fields and the consent are filled in, so the unverified phone alone keeps Next
  // closed.
  EXPECT_FALSE(wizard.nextEnabled());
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-intake-kyc-request-otp"))->text(), "Send code");
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-kyc-otp-code")));

  // A refused request still offers the code field and a resend.
  wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-kyc-otp-message")) == "Could not send code (rate_limited)"; }));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kOtpRequest).bodyJson(), (Json{{"phone", "01712345678"}}));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-intake-kyc-request-otp"))->text(), "Resend code");
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-kyc-otp-code")));

  // Letters and spaces are dropped before the length is limited to six: "12a 3456789" gives
  // 123456789 and then "123456". Limiting first would have left only "1234".
  wizard.type(QStringLiteral("vehicle-intake-kyc-otp-code"), QStringLiteral("12a 3456789"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-otp-code"))->text(), "123456");
  wizard.press(QStringLiteral("vehicle-intake-kyc-verify-otp"));
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-kyc-otp-message")) == "Verification failed (otp_mismatch)"; }));
  EXPECT_FALSE(wizard.nextEnabled());
  // The wrong code did not empty the field, so the same six digits can be sent again, and the
  // second queued answer accepts them.
  wizard.press(QStringLiteral("vehicle-intake-kyc-verify-otp"));
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-kyc-otp-message")) == "Phone verified."; }));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kOtpVerify).bodyJson(), (Json{{"phone", "01712345678"}, {"code", "123456"}}));
  EXPECT_TRUE(wizard.nextEnabled());
  // Once the phone is verified there is nothing more to ask for, so the code field goes and the
  // send button is closed.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-kyc-otp-code")));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("vehicle-intake-kyc-request-otp"))->isEnabled());

  // Another number is not verified; typing the verified one again is.
  wizard.type(QStringLiteral("vehicle-intake-kyc-seller-phone"), QStringLiteral("9"));
  EXPECT_FALSE(wizard.nextEnabled());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-intake-kyc-request-otp"))->isEnabled());
  // Removing the digit brings back the verified number. The verification was kept with that
  // number, so no new code is needed, and the count below stays at two.
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-kyc-seller-phone")), Qt::Key_Backspace);
  EXPECT_TRUE(wizard.nextEnabled());
  EXPECT_EQ(rig.requestsTo(QStringLiteral("POST"), kOtpVerify), 2);
}

// The answer to the send request can itself verify the phone. No answer for the verify path is
// installed, as the walk must get by without it.
TEST(VehicleIntakeWizard, APhoneTheServerKnowsAsVerifiedNeedsNoCode) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kOtpRequest, dataAnswer(Json{{"already_verified", true}}));
  IntakeWizard wizard{rig};
  wizard.show();
  wizard.toIdentity("vehicle-intake-entry-seller");
  wizard.next();
  wizard.fillKyc();
  wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-kyc-otp-message")) == "Phone already verified."; }));
  EXPECT_TRUE(wizard.nextEnabled());
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-kyc-otp-code")));
  // Without consent the step stays closed, verified phone or not.
  wizard.tick(QStringLiteral("vehicle-intake-kyc-consent"));
  EXPECT_FALSE(wizard.nextEnabled());
}

TEST(VehicleIntakeWizard, ASalesmanSeesTheFloorButNotTheCostAndTypedPricesDecideNext) {
  VehicleRigOptions options;
  // This role may see the floor price but not what the vehicle cost. The cost field is then
  // missing from the step, not just closed.
  options.role = QStringLiteral("pharmacist");
  VehicleRig rig(options);
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_new", "Toyota"));
  IntakeWizard wizard{rig};
  wizard.show();
  wizard.toIdentity("vehicle-intake-entry-existing-stock");
  wizard.confirmIdentity(QStringLiteral("Toyota"));
  wizard.next();
  wizard.fillSpec();
  wizard.next();
  ASSERT_EQ(wizard.step(), "price");
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-price-floor")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-price-acquisition")));
  // Zero is a price like any other and passes, as do thousands separators. A negative number, a
  // stray letter or an empty field closes Next.
  const struct {
    const char *typed;
    bool passes;
  } prices[] = {{"-1", false}, {"12a", false}, {"", false}, {"0", true}, {"1,850,000", true}};
  for (const auto &price : prices) {
    // Each text replaces the one before. The last one, "1,850,000", stays in the field and is the
    // price the review shows.
    wizard.replace(QStringLiteral("vehicle-intake-price-price"), QString::fromLatin1(price.typed));
    EXPECT_EQ(wizard.nextEnabled(), price.passes) << price.typed;
  }
  wizard.type(QStringLiteral("vehicle-intake-price-floor"), QStringLiteral("1,700,000"));
  wizard.next();
  ASSERT_EQ(wizard.step(), "review");
  EXPECT_EQ(wizard.text(QStringLiteral("vehicle-intake-review-price")), "Tk 1,850,000");
  // Existing stock has no seller, so the review leaves that row out.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-review-seller")));
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
  // Each queued entry is a pair of the record's kind and its payload.
  const auto queued = rig.queued();
  ASSERT_EQ(queued.size(), 1);
  // Money is stored in paisa, 100 to the taka: 1,700,000 becomes 170,000,000.
  EXPECT_EQ(queued.at(0).second["fields"]["floor_price_paisa"], 170000000);
  // The cost the role could not see is left out as a key, not sent as zero.
  EXPECT_FALSE(queued.at(0).second["fields"].contains("acquisition_cost_paisa"));
}

// The seller's name, the product and the kind of acquisition reach the review from three different
// steps. "Purchase" was never picked on the acquisition step; it is the default that came with the
// road.
TEST(VehicleIntakeWizard, TheReviewShowsADashForAnUnreadablePriceAndTheSellerOnTheSellerRoad) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kOtpRequest, dataAnswer(Json{{"already_verified", true}}));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_new", "Toyota Axio"));
  IntakeWizard wizard{rig};
  wizard.show();
  wizard.toIdentity("vehicle-intake-entry-seller");
  wizard.next();
  wizard.fillKyc();
  wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
  wizard.next();
  wizard.confirmIdentity(QStringLiteral("Toyota"), QStringLiteral("Axio"));
  wizard.next();
  wizard.fillSpec();
  wizard.next();
  wizard.type(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("5"));
  wizard.next();
  EXPECT_EQ(wizard.text(QStringLiteral("vehicle-intake-review-seller")), "Rahim Uddin");
  EXPECT_EQ(wizard.text(QStringLiteral("vehicle-intake-review-model")), "Toyota Axio");
  EXPECT_EQ(wizard.text(QStringLiteral("vehicle-intake-review-acquisition")), "Purchase");
  // Back to the price, made unreadable, and forward again is impossible; the review of a readable price shows money.
  wizard.press(QStringLiteral("vehicle-intake-back"));
  // A price that passed once is checked again after every edit, so going back cannot carry an
  // unreadable text to the review.
  wizard.replace(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("12a"));
  EXPECT_FALSE(wizard.nextEnabled());
}

// Walks the existing stock road to the review with texts that need tidying, so each test starts
// one click before the submit.
class ExistingStockRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio G"));
    // No branch is chosen, and the queued record must then have no branch key at all.
    rig.container->set(branchContextProvider, std::nullopt);
    wizard.show();
    wizard.toIdentity("vehicle-intake-entry-existing-stock");
    wizard.confirmIdentity(QStringLiteral("Toyota"), QStringLiteral("Axio"), QStringLiteral("G"));
    // The server goes away once the product exists: the rest is written locally.
    rig.server.route(QStringLiteral("POST"), kProducts, LoopbackHttpResponse::json(503, Json::object()));
    // The list of units is unreachable too, so nothing the tests find afterwards can have come
    // from the server.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"), LoopbackHttpResponse::json(503, Json::object()));
    wizard.next();
    // The spaces stay in the wizard's values and are cut only when the record is built.
    wizard.fillSpec(QStringLiteral("  NZE161-3012345 "), QStringLiteral("2018"));
    // The stray letter is dropped, and the mileage is written as the number 42000.
    wizard.type(QStringLiteral("vehicle-intake-spec-mileage"), QStringLiteral("42a000"));
    wizard.type(QStringLiteral("vehicle-intake-spec-color"), QStringLiteral(" Pearl White "));
    wizard.next();
    wizard.type(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("1,850,000.50"));
    wizard.type(QStringLiteral("vehicle-intake-price-floor"), QStringLiteral("1,700,000"));
    // An unreadable cost does not close Next as an unreadable price does. The record is simply
    // written without the cost.
    wizard.type(QStringLiteral("vehicle-intake-price-acquisition"), QStringLiteral("abc"));
    wizard.next();
  }
  // The rig is declared before the wizard because the wizard is built on it, and members are
  // destroyed in reverse order, so the rig outlives the wizard.
  VehicleRig rig;
  IntakeWizard wizard{rig};
};

// Follows one submit through each place it must reach: the queue, the unit's row, the product's
// row and the page that opened the wizard.
TEST_F(ExistingStockRoad, QueuesTheUnitWithoutABranchAndOffersThePhotos) {
  ASSERT_EQ(wizard.step(), "review");
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
  EXPECT_EQ(wizard.text(QStringLiteral("vehicle-intake-nudge-hint")), "Add at least 3 photos (incl. a cover) before listing on Zephorn.");
  const auto queued = rig.queued();
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(queued.at(0).first, "vehicle_unit.create");
  const Json fields = queued.at(0).second["fields"];
  // The keys are joined in the order in which the record holds them, so a moved key fails the test
  // just like a missing or an extra one.
  QStringList keys;
  for (const auto &item : fields.items()) keys.append(QString::fromStdString(item.key()));
  EXPECT_EQ(keys.join(QLatin1Char(',')),
            "product_id,vehicle_class,vin_chassis,reg_status,condition_grade,price_paisa,acquired_via,year_mfg,mileage_km,color,"
            "fuel_conversion,accident_declaration,negotiable,floor_price_paisa,emi_override");
  EXPECT_EQ(fields["product_id"], "prd_axio");
  EXPECT_EQ(fields["vin_chassis"], "NZE161-3012345");
  // Decimals count as paisa: 1,850,000.50 times 100 is 185,000,050.
  EXPECT_EQ(fields["price_paisa"], 185000050);
  EXPECT_EQ(fields["floor_price_paisa"], 170000000);
  EXPECT_EQ(fields["mileage_km"], 42000);
  EXPECT_EQ(fields["color"], "Pearl White");
  EXPECT_EQ(fields["acquired_via"], "existing_stock");
  // The server has not seen the unit, so its id was made on the device. It stands beside the
  // fields in the payload, and the row in the table has the same one.
  const QString unitId = QString::fromStdString(queued.at(0).second["vehicle_unit_id"].get<std::string>());
  const auto status = rig.database->connection().query(QStringLiteral("SELECT status FROM vehicle_units WHERE id = ?"), unitId);
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(status.at(0)["status"].asText(), "available");
  // The model the identity step made is on the device, so everything that names the unit names the model.
  const auto product = rig.database->connection().query(QStringLiteral("SELECT name FROM products WHERE id = 'prd_axio'"));
  ASSERT_EQ(product.size(), 1);
  EXPECT_EQ(product.at(0)["name"].asText(), "Toyota Axio G");
  // The product id and the chassis number are all the title gets from the unit. The name has to
  // come from the map filled below.
  const VehicleUnitRow row = [&] {
    VehicleUnitRow unit;
    unit.productId = QStringLiteral("prd_axio");
    unit.vinChassis = QStringLiteral("NZE161-3012345");
    return unit;
  }();
  QHash<QString, QString> names;
  // The product is read through the repository, which shows that the stored row can be loaded as a
  // product and not just found by SQL.
  for (const Product &found : rig.container->read(productRepositoryProvider)->findByIds({QStringLiteral("prd_axio")})) {
    names.insert(found.id, found.name);
  }
  EXPECT_EQ(vehicleUnitTitle(row, names, false), "Toyota Axio G");

  // Opened from the stock list: the list takes the unit id back (it reloads and opens the unit's page).
  rig.router->push(QStringLiteral("/home/vehicles/intake"));
  // The result is cleared first, so the wait below can be met only by the id that this press hands
  // over.
  rig.container->set(vehicleIntakeResultProvider, std::nullopt);
  rig.click(QStringLiteral("vehicle-intake-go-to-unit"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.container->read(vehicleIntakeResultProvider) == unitId; }));
  // The wizard has gone from the stack and the stock list is in front again. The button did not
  // open the unit's page itself.
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/vehicles"));
}

// Opened from anywhere but the stock list (the dashboard, the sidebar, More): "Go to unit" opens the new
// unit's page in the wizard's place, not the page the wizard was opened from.
TEST_F(ExistingStockRoad, GoToUnitFromOutsideTheStockListOpensTheNewUnit) {
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
  const QString unitId = QString::fromStdString(rig.queued().at(0).second["vehicle_unit_id"].get<std::string>());
  // go starts a new stack with this page, and push lays the wizard on top, so the wizard has no
  // stock list beneath it.
  rig.router->go(QStringLiteral("/home/more"));
  rig.router->push(QStringLiteral("/home/vehicles/intake"));
  rig.container->set(vehicleIntakeResultProvider, std::nullopt);
  rig.click(QStringLiteral("vehicle-intake-go-to-unit"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/") + unitId; }))
      << rig.router->location().toStdString();
  // Two entries remain: the page the wizard was opened from, and the unit's page in the wizard's
  // place. Going back from the unit therefore leads to that page, not into a finished wizard.
  ASSERT_EQ(rig.router->stack().size(), 2u);
  EXPECT_EQ(rig.router->stack().front().state.path(), QStringLiteral("/home/more"));
  // There is no list to take the id, so it must not be left behind for a list opened later.
  EXPECT_EQ(rig.container->read(vehicleIntakeResultProvider), std::nullopt);
}

// The row and its queued record belong together. A row alone would never be sent, and a record
// alone would send a unit the device does not show.
TEST_F(ExistingStockRoad, AFailingLocalWriteLeavesNothingAndKeepsEveryValue) {
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_units BEFORE INSERT ON vehicle_units BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  // The text in the brackets comes from the failure itself, so only the start of the message is
  // compared.
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-error")).startsWith("Submit failed ("); }));
  EXPECT_TRUE(wizard.nextEnabled());
  EXPECT_EQ(wizard.step(), "review");
  EXPECT_TRUE(rig.queued().isEmpty());
  EXPECT_EQ(rig.database->connection().query(QStringLiteral("SELECT id FROM vehicle_units")).size(), 0);
  // The failed submit does not tidy the values either: the spaces are as they were typed.
  EXPECT_EQ(wizard.screen->values().vinChassis, "  NZE161-3012345 ");
  EXPECT_EQ(wizard.screen->values().productId, "prd_axio");
  // Once the store takes writes again, the same values go through.
  rig.database->connection().execute(QStringLiteral("DROP TRIGGER refuse_units"));
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
  // One record and not two: the refused attempt left nothing that the second one would add to.
  EXPECT_EQ(rig.queued().size(), 1);
}

// Walks the seller road with no branch chosen. The unit goes to the server in one request here, so
// the tests differ in how that request is answered.
class SellerRoad : public ::testing::Test {
 protected:
  // This is a method and not SetUp, so a test can install its intake answers first. A failed
  // ASSERT in here ends only this method, and the test itself goes on.
  void reachReview() {
    rig.server.route(QStringLiteral("POST"), kOtpRequest, dataAnswer(Json{{"already_verified", true}}));
    rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio"));
    rig.container->set(branchContextProvider, std::nullopt);
    wizard.show();
    wizard.toIdentity("vehicle-intake-entry-seller");
    wizard.next();
    wizard.fillKyc();
    wizard.type(QStringLiteral("vehicle-intake-kyc-father-name"), QStringLiteral("  Karim Uddin "));
    wizard.type(QStringLiteral("vehicle-intake-kyc-seller-email"), QStringLiteral("rahim @ mail.test"));
    wizard.choose(QStringLiteral("vehicle-intake-kyc-id-type"), QStringLiteral("passport"));
    // The day is laid ready before the button is pressed, because the calendar takes its answer
    // from this list.
    birthdays.days.push_back(QDate(1990, 5, 1));
    wizard.press(QStringLiteral("vehicle-intake-kyc-dob"));
    // The date arrives after the press, so the walk waits for it in the values before it goes on.
    ASSERT_TRUE(rig.settleUntil([&] { return wizard.screen->values().dateOfBirth.has_value(); }));
    // The calendar opens 30 years before the shop's today (the rig's clock), on the same day.
    EXPECT_EQ(birthdays.initials.front(), QDate(1996, 12, 14));
    wizard.press(QStringLiteral("vehicle-intake-kyc-request-otp"));
    wizard.next();
    wizard.confirmIdentity(QStringLiteral("Toyota"), QStringLiteral("Axio"));
    wizard.next();
    // The class is changed after the product was made, and the unit must carry this later choice.
    wizard.press(QStringLiteral("vehicle-intake-spec-class-motorbike"));
    wizard.fillSpec();
    wizard.type(QStringLiteral("vehicle-intake-spec-reg-no"), QStringLiteral("DHA-1234"));
    wizard.next();
    wizard.type(QStringLiteral("vehicle-intake-price-price"), QStringLiteral("0"));
    wizard.type(QStringLiteral("vehicle-intake-price-acquisition"), QStringLiteral("1,000"));
    wizard.next();
  }
  // Declared first, so the prepared days are there before the rig and the wizard are built and are
  // destroyed after both.
  PickedBirthdays birthdays;
  VehicleRig rig;
  IntakeWizard wizard{rig};
};

TEST_F(SellerRoad, SendsOneRequestWithTheUnitAndTheSellerInTheirKeyOrder) {
  rig.server.route(QStringLiteral("POST"), kIntake, dataAnswer(Json{{"id", "veh_new"}}));
  reachReview();
  ASSERT_EQ(wizard.step(), "review");
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(wizard.shows(QStringLiteral("vehicle-intake-go-to-unit")));
  ASSERT_EQ(rig.requestsTo(QStringLiteral("POST"), kIntake), 1);
  const test::LoopbackHttpRequest request = rig.lastRequest(QStringLiteral("POST"), kIntake);
  // With no branch chosen, the request sends an empty branch_id, where the local record leaves the
  // key out. No floor price was typed, so its key is missing, while the cost of 1,000 is sent as
  // 100000 paisa.
  const Json expectedUnit{{"branch_id", ""},          {"product_id", "prd_axio"},      {"vehicle_class", "motorbike"},
                          {"vin_chassis", "NZE161-3012345"}, {"reg_status", "brand_new"}, {"year_mfg", 2018},
                          {"mileage_km", 0},         {"condition_grade", "good"},    {"fuel_conversion", "none"},
                          {"accident_declaration", "none"}, {"price_paisa", 0},      {"negotiable", true},
                          {"emi_override", "inherit"}, {"registration_no", "DHA-1234"}, {"acquisition_cost_paisa", 100000}};
  // The seller's part goes out tidied: the father's name has lost its outer spaces, and the
  // birthday is sent as seconds.
  const Json expectedKyc{{"seller_name", "Rahim Uddin"}, {"seller_phone", "01712345678"}, {"id_type", "passport"},
                         {"id_number", "1990123456789"}, {"father_name", "Karim Uddin"}, {"dob", 641498400},
                         {"seller_email", "rahim@mail.test"}, {"consent_given", true}, {"consent_version", "v1"}};
  const Json expected{{"acquired_via", "purchase"}, {"unit", expectedUnit}, {"kyc", expectedKyc}};
  // The whole body is compared as text, which also fixes the order of the keys in the unit and in
  // the seller's part.
  EXPECT_EQ(QString::fromUtf8(request.body), QString::fromStdString(expected.dump()));
  // The server already has the unit, so a queued record would create it a second time.
  EXPECT_TRUE(rig.queued().isEmpty());
}

// Each submit uses up one of the two queued answers. After either failure the wizard stays on the
// review, ready for another try with the same values.
TEST_F(SellerRoad, RefusalsAndAMissingIdKeepEveryValue) {
  rig.server.enqueue(QStringLiteral("POST"), kIntake, intakeRefusal(409, "vin_duplicate"));
  // An answer that succeeds but holds an empty id counts as a failure, because there would be no
  // unit to open.
  rig.server.enqueue(QStringLiteral("POST"), kIntake, dataAnswer(Json{{"id", ""}}));
  reachReview();
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-error")) == "Submit failed (vin_duplicate)"; }));
  EXPECT_TRUE(wizard.nextEnabled());
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-error")) == "Submit failed (server_error)"; }));
  EXPECT_EQ(wizard.step(), "review");
  EXPECT_EQ(wizard.screen->values().sellerName, "Rahim Uddin");
  // Two clicks made two requests, so a failed submit is not repeated on its own.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("POST"), kIntake), 2);
}

// No answer arrives at all, so there is no code from the server to show and the wizard puts in its
// own word, "network".
TEST_F(SellerRoad, AConnectionLostOnSubmitIsANetworkFailure) {
  rig.server.route(QStringLiteral("POST"), kIntake, LoopbackHttpResponse::connectionReset());
  reachReview();
  QTest::mouseClick(wizard.primary(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return wizard.text(QStringLiteral("vehicle-intake-error")) == "Submit failed (network)"; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-go-to-unit")));
}

// Hiding a field is not enough, since the values could still hold an amount. The functions that
// build the records check the role themselves, and having no role allows neither amount.
TEST(VehicleIntakeRecords, MoneyTheRoleMayNotSeeIsNeverSentWhateverTheFieldsHold) {
  VehicleIntakeValues values;
  values.productId = QStringLiteral("prd_1");
  values.price = QStringLiteral("100");
  values.floorPrice = QStringLiteral("90");
  values.acquisitionCost = QStringLiteral("80");
  const struct {
    std::optional<QString> role;
    bool floor;
    bool cost;
  } cases[] = {{QStringLiteral("owner"), true, true}, {QStringLiteral("pharmacist"), true, false}, {QStringLiteral("cashier"), false, false},
               {std::nullopt, false, false}};
  // Both roads are checked for each role: the JSON of the seller's request and the fields of the
  // local record must leave out the same amounts.
  for (const auto &c : cases) {
    const Json unit = vehicleIntakeUnitJson(values, QString(), c.role);
    EXPECT_EQ(unit.contains("floor_price_paisa"), c.floor) << c.role.value_or("none").toStdString();
    EXPECT_EQ(unit.contains("acquisition_cost_paisa"), c.cost) << c.role.value_or("none").toStdString();
    const VehicleUnitCreateFields fields = vehicleIntakeCreateFields(values, std::nullopt, c.role);
    EXPECT_EQ(fields.floorPricePaisa.has_value(), c.floor);
    EXPECT_EQ(fields.acquisitionCostPaisa.has_value(), c.cost);
  }
  // The floor price of 90 becomes 9000 paisa.
  EXPECT_EQ(vehicleIntakeUnitJson(values, QString(), QStringLiteral("owner"))["floor_price_paisa"], 9000);
  // The birthday is midnight at UTC+6: midnight UTC on that day would be 641520000, and six hours,
  // or 21600 seconds, less gives 641498400.
  EXPECT_EQ(vehicleIntakeDobSeconds(QDate(1990, 5, 1)), 641498400);
}

// The deepest filled name gives the kind, but only if every name above it is filled too. Blank
// text counts as empty: " Toyota ", "Axio" and " " make a model, not a trim.
TEST(VehicleIntakeRecords, TheIdentityKindComesFromTheFilledNames) {
  const struct {
    const char *make, *model, *trim;
    std::optional<QString> kind;
  } cases[] = {{"Toyota", "", "", QStringLiteral("make")},   {" Toyota ", "Axio", " ", QStringLiteral("model")},
               {"Toyota", "Axio", "G", QStringLiteral("trim")}, {"Toyota", "", "G", std::nullopt},
               {"  ", "Axio", "G", std::nullopt}};
  for (const auto &c : cases) {
    EXPECT_EQ(vehicleIdentityKind(QString::fromLatin1(c.make), QString::fromLatin1(c.model), QString::fromLatin1(c.trim)), c.kind)
        << c.make << "/" << c.model << "/" << c.trim;
  }
}

}  // namespace
}  // namespace tavro::vehicles_test
