// The identity step against a loopback server: catalogue hits picked and edited, the proposal of an entry
// the catalogue lacks, the product it creates, the failures, and a step that forgets its search once left.
#include "tests/tavrolinde_mobile/screens/vehicles/intake/vehicle_intake_drive.h"

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace {

// Checks how names become a product: a search brings hits, a picked hit fills the make, model and
// trim fields, and confirming creates the product whose id opens Next. Names that differ from a
// picked hit, or were typed without one, are first proposed to the catalogue. The constructor
// walks a new wizard to the identity step on the test's own rig, so each test installs its first
// answers before it builds the step. The tests then compare what the screen shows with the
// requests the loopback server received.
struct IdentityStep : IntakeWizard {
  explicit IdentityStep(VehicleRig &r) : IntakeWizard{r} {
    show();
    toIdentity("vehicle-intake-entry-existing-stock");
  }
  // The button is looked up on every call, because the form gives way to the confirmed view and
  // can come back as a new one.
  QPushButton *confirmButton() const { return rig.visible<QPushButton>(QStringLiteral("vehicle-intake-identity-confirm")); }
  // The field has to be on screen, since the found widget is used at once. After Change, the tests
  // therefore wait for the make field before they read any name.
  QString field(const char *name) const { return rig.visible<QLineEdit>(QStringLiteral("vehicle-intake-identity-") + QLatin1String(name))->text(); }
  // The old text is replaced, not added to, so a second search in the same test asks for its own
  // text alone.
  void search(const QString &text) {
    replace(QStringLiteral("vehicle-intake-identity-search"), text);
    press(QStringLiteral("vehicle-intake-identity-search-go"));
  }
};

// A hit confirmed as it came is already in the catalogue, so only the product request may go out.
TEST(VehicleIntakeIdentity, APickedTrimIsConfirmedWithoutAProposalAndItsPictureKeyGoesWithTheProduct) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kSearch,
                   dataAnswer(Json{{"results", Json::array({hit("mk_toyota", "make", "Toyota"),
                                                            hit("tr_axio_g", "trim", "G", "Toyota", "Axio", "catalog/axio-g.jpg")})}}));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio G"));
  IdentityStep step(rig);
  // The spaces around the text are cut before it is sent: " axio " is asked as "axio".
  step.search(QStringLiteral(" axio "));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g")));
  const test::LoopbackHttpRequest asked = rig.lastRequest(QStringLiteral("GET"), kSearch);
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("q")), "axio");
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("vehicle_class")), "car");  // the class is chosen on a later step
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("limit")), "20");
  rig.click(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g"));
  // The hit's own name goes to the field of its kind, here the trim, and the make and model it
  // belongs to fill the other two. Picking also empties the search field and closes the list.
  EXPECT_EQ(step.field("make"), "Toyota");
  EXPECT_EQ(step.field("model"), "Axio");
  EXPECT_EQ(step.field("trim"), "G");
  EXPECT_EQ(step.field("search"), "");
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g")));
  // The button's label tells which way confirming will go: this text for an unchanged hit, "Add as
  // new" for names that will be proposed.
  EXPECT_EQ(step.confirmButton()->findChild<QLabel *>()->text(), "Confirm this identity");
  step.press(QStringLiteral("vehicle-intake-identity-confirm"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-change")));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("POST"), kCandidates), 0);
  // The bodies are compared as text, so the order of the keys counts as well as their values. The
  // product's name is make, model and trim joined by single spaces, and both prices start at zero.
  EXPECT_EQ(QString::fromUtf8(rig.lastRequest(QStringLiteral("POST"), kProducts).body),
            QString::fromStdString(Json{{"name", "Toyota Axio G"}, {"mrp_minor", 0}, {"selling_price_minor", 0}, {"is_local", true},
                                        {"catalog_image_r2_key", "catalog/axio-g.jpg"}}
                                       .dump()));
  EXPECT_EQ(step.text(QStringLiteral("vehicle-intake-identity-label")), "Toyota Axio G");
  // The id from the server's answer is kept in the wizard's values, and this is what lets Next
  // open.
  EXPECT_EQ(step.screen->values().productId, "prd_axio");
  EXPECT_TRUE(step.nextEnabled());
}

// A proposal that fails must not hold up the intake. It is answered with 500 here while the
// product request succeeds, so the test can tell the two apart.
TEST(VehicleIntakeIdentity, OneMoreLetterMakesItANewEntryAndForgetsThePicture) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kSearch,
                   dataAnswer(Json{{"results", Json::array({hit("tr_axio_g", "trim", "G", "Toyota", "Axio", "catalog/axio-g.jpg")})}}));
  rig.server.route(QStringLiteral("POST"), kCandidates, LoopbackHttpResponse::json(500, Json::object()));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio GX"));
  IdentityStep step(rig);
  step.search(QStringLiteral("axio"));
  step.press(QStringLiteral("vehicle-intake-identity-result-trim-tr_axio_g"));
  // Typing adds to the field, so the picked "G" becomes "GX" and the names no longer match the
  // hit.
  step.type(QStringLiteral("vehicle-intake-identity-trim"), QStringLiteral("X"));
  EXPECT_EQ(step.confirmButton()->findChild<QLabel *>()->text(), "Add as new");
  step.press(QStringLiteral("vehicle-intake-identity-confirm"));
  // The proposal failed; the product is made all the same.
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-change")));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kCandidates).bodyJson(),
            (Json{{"kind", "trim"}, {"make_name", "Toyota"}, {"model_name", "Axio"}, {"vehicle_class", "car"}, {"trim_name", "GX"}}));
  // The picture belongs to the trim that was picked, so its key is left out of the body once the
  // names differ.
  EXPECT_FALSE(rig.lastRequest(QStringLiteral("POST"), kProducts).bodyJson().contains("catalog_image_r2_key"));
}

// The kind follows from which names are filled. A make alone is enough, but an empty form or a gap
// between make and trim keeps the button closed.
TEST(VehicleIntakeIdentity, AMakeAloneIsProposedWithoutAClassAndNamesTheProduct) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kCandidates, dataAnswer(Json{{"id", "cand_1"}}));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_toyota", "Toyota"));
  IdentityStep step(rig);
  EXPECT_FALSE(step.confirmButton()->isEnabled());
  step.type(QStringLiteral("vehicle-intake-identity-make"), QStringLiteral("Toyota"));
  step.type(QStringLiteral("vehicle-intake-identity-trim"), QStringLiteral("G"));
  EXPECT_FALSE(step.confirmButton()->isEnabled());  // a trim without a model is no kind
  step.replace(QStringLiteral("vehicle-intake-identity-trim"), QString());
  EXPECT_TRUE(step.confirmButton()->isEnabled());
  step.press(QStringLiteral("vehicle-intake-identity-confirm"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-change")));
  // A make is not tied to one vehicle class, so the body holds just the kind and the name, with no
  // empty model or trim keys.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kCandidates).bodyJson(), (Json{{"kind", "make"}, {"make_name", "Toyota"}}));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kProducts).bodyJson()["name"], "Toyota");
}

// This hit has no make of its own to offer. Picking it fills the model alone, and as no kind
// exists without a make, the button waits until one is typed.
TEST(VehicleIntakeIdentity, AModelHitWithoutItsMakeLeavesTheMakeToType) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kSearch, dataAnswer(Json{{"results", Json::array({hit("md_x", "model", "Axio")})}}));
  IdentityStep step(rig);
  step.search(QStringLiteral("ax"));
  step.press(QStringLiteral("vehicle-intake-identity-result-model-md_x"));
  EXPECT_EQ(step.field("make"), "");
  EXPECT_EQ(step.field("model"), "Axio");
  EXPECT_FALSE(step.confirmButton()->isEnabled());
  step.type(QStringLiteral("vehicle-intake-identity-make"), QStringLiteral("Toyota"));
  EXPECT_TRUE(step.confirmButton()->isEnabled());
}

// Two letters are the shortest text that is asked: "to" reaches the server, "a" does not. The
// short text still takes away the old hits, which would otherwise stand under a search they do not
// answer.
TEST(VehicleIntakeIdentity, AOneLetterSearchClearsTheHitsWithoutAsking) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kSearch, dataAnswer(Json{{"results", Json::array({hit("mk_toyota", "make", "Toyota")})}}));
  IdentityStep step(rig);
  step.search(QStringLiteral("to"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-result-make-mk_toyota")));
  step.search(QStringLiteral("a"));
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.visible(QStringLiteral("vehicle-intake-identity-result-make-mk_toyota")); }));
  // The one request is that of the first search. It is counted after the list has gone, when the
  // second search has had its effect.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kSearch), 1);
}

// A make the catalog does not hold says so and points to the fields below; a search that finds one again
// shows its hits instead.
TEST(VehicleIntakeIdentity, ASearchThatFindsNothingSaysSo) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kSearch, dataAnswer(Json{{"results", Json::array()}}));
  IdentityStep step(rig);
  step.search(QStringLiteral("Honda"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-no-match")));
  // The message quotes the text that was searched.
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("vehicle-intake-identity-no-match"))->text(),
            QStringLiteral("Nothing in the catalog matches “Honda”. Type the make, model and trim below to add it."));
  // A new answer for the same method and path takes the place of the earlier one.
  rig.server.route(QStringLiteral("GET"), kSearch, dataAnswer(Json{{"results", Json::array({hit("mk_toyota", "make", "Toyota")})}}));
  step.search(QStringLiteral("Toyota"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-result-make-mk_toyota")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-intake-identity-no-match")));
}

// A server that is down gets the text for being offline, while a refusal shows the message from
// its error object in brackets. Each case has its own rig, so no error is left over from the one
// before.
TEST(VehicleIntakeIdentity, FailuresSayWhatWentWrongAndKeepTheNames) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *text;
  } cases[] = {
      {"server down", LoopbackHttpResponse::json(503, Json::object()),
       "This step needs an internet connection — try again once you're back online."},
      {"refused", LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "validation_error"}, {"message", "Name too long"}}}}),
       "Could not add the vehicle identity (Name too long)"},
  };
  for (const auto &c : cases) {
    VehicleRig rig;
    // The proposal succeeds in both cases, so the error on screen can come only from the product
    // request.
    rig.server.route(QStringLiteral("POST"), kCandidates, dataAnswer(Json::object()));
    rig.server.route(QStringLiteral("POST"), kProducts, c.answer);
    rig.server.route(QStringLiteral("GET"), kSearch, LoopbackHttpResponse::json(503, Json::object()));
    IdentityStep step(rig);
    step.type(QStringLiteral("vehicle-intake-identity-make"), QStringLiteral("Toyota"));
    step.press(QStringLiteral("vehicle-intake-identity-confirm"));
    // The expected text is decoded as UTF-8 because the first message holds a dash outside ASCII.
    EXPECT_TRUE(rig.settleAdvancing([&] { return step.text(QStringLiteral("vehicle-intake-identity-error")) == QString::fromUtf8(c.text); }))
        << c.name << ": " << step.text(QStringLiteral("vehicle-intake-identity-error")).toStdString();
    EXPECT_EQ(step.field("make"), "Toyota") << c.name;
    // Without a product id the step is not done, so Next stays closed although the names are still
    // there.
    EXPECT_FALSE(step.nextEnabled()) << c.name;
    // A failed search writes to the same error line, so its text must replace the product error.
    step.search(QStringLiteral("toyota"));
    EXPECT_TRUE(rig.settleAdvancing([&] { return step.text(QStringLiteral("vehicle-intake-identity-error")) == "Catalog search failed — try again."; }))
        << c.name;
  }
}

// Without an API client the form can still be filled and confirmed. The failure is told on
// confirming, and the step does not open Next.
TEST(VehicleIntakeIdentity, WithoutAWorkspaceThereIsNoProduct) {
  VehicleRigOptions options;
  options.withoutApiClient = true;
  VehicleRig rig(options);
  IdentityStep step(rig);
  step.search(QStringLiteral("toyota"));  // no catalogue client: nothing happens
  step.type(QStringLiteral("vehicle-intake-identity-make"), QStringLiteral("Toyota"));
  step.press(QStringLiteral("vehicle-intake-identity-confirm"));
  EXPECT_TRUE(rig.settleUntil([&] { return step.text(QStringLiteral("vehicle-intake-identity-error")) == "No active workspace."; }));
  EXPECT_FALSE(step.nextEnabled());
  // The server has no answers installed here, so the count shows that the search never left the
  // device.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), kSearch), 0);
}

// The typed names live in the form, the confirmed product in the wizard's values. Leaving the step
// drops the first and keeps the second.
TEST(VehicleIntakeIdentity, ChangeShowsTheFormAgainEmptyOnceTheStepWasLeft) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kCandidates, dataAnswer(Json::object()));
  rig.server.route(QStringLiteral("POST"), kProducts, createdProduct("prd_axio", "Toyota Axio"));
  IdentityStep step(rig);
  step.confirmIdentity(QStringLiteral("Toyota"), QStringLiteral("Axio"));
  // Changed while the step still shows: the typed names are there.
  step.press(QStringLiteral("vehicle-intake-identity-change"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-make")));
  EXPECT_EQ(step.field("make"), "Toyota");
  // Change takes the confirmation back at once, so Next is closed until the names are confirmed
  // again, even when they are the same.
  EXPECT_FALSE(step.nextEnabled());
  step.press(QStringLiteral("vehicle-intake-identity-confirm"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-change")));
  // Going one step on and back again is what counts as leaving the step here.
  step.next();
  step.press(QStringLiteral("vehicle-intake-back"));
  // The confirmed product survives leaving the step; the form behind Change is a new, empty one.
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-change")));
  EXPECT_EQ(step.text(QStringLiteral("vehicle-intake-identity-label")), "Toyota Axio");
  step.press(QStringLiteral("vehicle-intake-identity-change"));
  ASSERT_TRUE(step.shows(QStringLiteral("vehicle-intake-identity-make")));
  EXPECT_EQ(step.field("make"), "");
  EXPECT_EQ(step.field("model"), "");
}

}  // namespace
}  // namespace tavro::vehicles_test
