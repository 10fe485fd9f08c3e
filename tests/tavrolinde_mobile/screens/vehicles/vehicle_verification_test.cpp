// The dealer verification page and its banner against a loopback server: the status per answer, the paper
// uploads with their size limit and failures, the submission and its refusal, and when the banner shows what.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_banner_p.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/multipart_parts.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_verification_test {

// Drives the dealer verification page and its banner through a VehicleRig whose loopback server
// answers with scripted JSON. The tests set the routes they depend on, show the widget, wait with
// settleUntil until a named widget appears or a condition holds, and then read labels, buttons and
// recorded requests. Answers arrive asynchronously, so a check made before its wait could see the
// page still loading. Widgets are looked up by object name and must be visible, so a null lookup
// doubles as the check that something is hidden. Tests and table cases build their own rig, so
// routes and request counts do not carry over between them.
const QString kStatus = QStringLiteral("/api/vehicles/verification");
const QString kUpload = QStringLiteral("/api/vehicles/verification/upload");

// Gives an empty string when no status chip is visible, which lets a wait treat "not empty" as
// "the status has been drawn".
QString chipText(VehicleRig &rig) {
  auto *chip = rig.visible<TokenPill>(QStringLiteral("vehicle-verification-status"));
  return chip ? chip->text() : QString();
}

// Null means no visible button of that name, and the tests read that as "not offered". Call sites
// that go on to ask isEnabled() first wait for the button to exist.
QPushButton *button(VehicleRig &rig, const QString &name) { return rig.visible<QPushButton>(name); }

// Runs a table of status answers through the page, checking in both directions: a case without the
// form fails if the submit button or the licence row appears, just as a case with it fails if
// either is missing.
TEST(VehicleVerification, EachStatusShowsItsChipTextAndForm) {
  struct Case {
    Json answer;
    QString chip;
    const char *text;  // the label that shows, or null
    // Compared only when text is set, so the cases with a null label leave it empty.
    QString textValue;
    bool form;
  };
  // The first two cases share the chip text but not the form: an unrecognised status such as
  // "archived" hides it, while an answer with no status at all offers it. The pending case carries
  // a reason that must not replace the fixed review text, and a rejection without a reason falls
  // back to a stock sentence.
  const QList<Case> cases = {
      {Json{{"status", "archived"}}, QStringLiteral("Not submitted"), nullptr, {}, false},
      {Json::object(), QStringLiteral("Not submitted"), nullptr, {}, true},
      {Json{{"status", "pending"}, {"reason", "Blurry NID"}}, QStringLiteral("Under review"), "vehicle-verification-pending-text",
       QStringLiteral("An operator is reviewing your trade license, owner NID, and showroom photos."), false},
      {Json{{"status", "rejected"}}, QStringLiteral("Rejected"), "vehicle-verification-rejected-text",
       QStringLiteral("No reason given — please resubmit."), true},
      {Json{{"status", "rejected"}, {"reason", "<b>Blurry</b> NID"}}, QStringLiteral("Rejected"), "vehicle-verification-rejected-text",
       QStringLiteral("<b>Blurry</b> NID"), true},
      {Json{{"status", "verified"}}, QStringLiteral("Verified"), "vehicle-verification-verified-text",
       QStringLiteral("Your showroom is verified to list on Zephorn."), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    VehicleRig rig;
    rig.server.route(QStringLiteral("GET"), kStatus, dataAnswer(c.answer));
    rig.showVerification();
    // A failed ASSERT leaves the whole test, so the remaining cases are not run; the EXPECT checks
    // below let the loop go on.
    ASSERT_TRUE(rig.settleUntil([&] { return !chipText(rig).isEmpty(); }));
    EXPECT_EQ(chipText(rig), c.chip);
    if (c.text) {
      EXPECT_EQ(rig.labelText(QString::fromLatin1(c.text)), c.textValue);
      // The rejection reason is text from the server. QLabel's default format guesses at markup
      // and would turn "<b>Blurry</b> NID" into bold type, so plain text is required to show the
      // tags as written.
      EXPECT_EQ(rig.visible<QLabel>(QString::fromLatin1(c.text))->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(button(rig, QStringLiteral("vehicle-verification-submit")) != nullptr, c.form);
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-verification-trade-license")) != nullptr, c.form);
  }
}

// A 500 on the status read is treated like "nothing submitted": the dealer gets the form and the
// "Not submitted" chip, and the read's own failure is not reported in the error label.
TEST(VehicleVerification, AFailedStatusReadOffersTheFormWithoutAMessage) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("GET"), kStatus, refusedAnswer(500, "server_error", "Boom"));
  rig.showVerification();
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-submit")) != nullptr; }));
  EXPECT_EQ(chipText(rig), QStringLiteral("Not submitted"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-verification-error")));
}

TEST(VehicleVerification, FilesUpTo8MiBUploadAndLargerOnesAreRefusedUnsent) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("PUT"), kUpload, dataAnswer(Json{{"key", "k/trade"}}));
  rig.showVerification();
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-trade-license-upload")) != nullptr; }));
  // 8 MiB is 8 × 1024 × 1024 = 8388608 bytes, so this file is one byte too large. The page must
  // turn it down by itself, hence the count of zero PUT requests below.
  rig.dialogs->queuePick(QStringLiteral("licence.pdf"), QByteArray(8388609, 'x'));
  rig.click(QStringLiteral("vehicle-verification-trade-license-upload"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-error")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-error")), QStringLiteral("File must be 8 MB or smaller"));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PUT"), kUpload), 0);

  // Exactly 8388608 bytes is still accepted, so the limit is inclusive. This second pick also has
  // to clear the error left by the first one.
  rig.dialogs->queuePick(QStringLiteral("licence.pdf"), QByteArray(8388608, 'x'));
  rig.click(QStringLiteral("vehicle-verification-trade-license-upload"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-trade-license-uploaded")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-verification-error")));
  // Its check is drawn in the theme's success colour (a page made apart from the window drew it black).
  auto *check = rig.visible<QLabel>(QStringLiteral("vehicle-verification-trade-license-check"));
  ASSERT_TRUE(check);
  EXPECT_TRUE(pictureDrawnIn(check, ColorToken::success));
  const QList<test::FormPart> parts = test::formParts(rig.lastRequest(QStringLiteral("PUT"), kUpload));
  // Asserted rather than expected, because the lines below index both parts.
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].data.size(), 8388608);
  EXPECT_EQ(parts[0].fileName, std::optional<QString>(QStringLiteral("licence.pdf")));
  // The bytes are nothing but the letter x, so the PDF type has to come from the .pdf file name
  // and not from the content.
  EXPECT_EQ(parts[0].contentType, QByteArray("application/pdf"));
  // The second part tells the server which paper the file is.
  EXPECT_EQ(parts[1].data, QByteArray("trade_license"));
  // Uploaded papers cannot be replaced until the form is cleared.
  EXPECT_FALSE(button(rig, QStringLiteral("vehicle-verification-trade-license-upload")));
}

TEST(VehicleVerification, SubmitWaitsForEveryPaperThenSendsTheKeysAndReadsTheStatusAgain) {
  VehicleRig rig;
  // Counts refused uploads too, so the keys handed out skip a number: licence k1, first photo k2,
  // owner NID refused on the third request, owner NID again k4, second photo k5.
  int uploads = 0;
  // The refusal comes with HTTP status 200 and "ok" false, so the page has to look at the body to
  // notice it. The key in that body must be dropped; the submitted JSON further down proves this
  // by naming k4.
  rig.server.route(QStringLiteral("PUT"), kUpload, [&uploads](const test::LoopbackHttpRequest &) {
    ++uploads;
    // The third upload is refused.
    if (uploads == 3) return LoopbackHttpResponse::json(200, Json{{"ok", false}, {"key", "ignored"}});
    return dataAnswer(Json{{"key", "k" + std::to_string(uploads)}});
  });
  rig.showVerification();
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-submit")) != nullptr; }));
  // Dereferences the button, so it may be called only while the form is showing. After the
  // submission the form is gone and the test checks for null instead.
  const auto submitEnabled = [&] { return button(rig, QStringLiteral("vehicle-verification-submit"))->isEnabled(); };
  // The pick is queued before the click, so the file dialog already has its answer when the button
  // asks for one.
  const auto pick = [&](const char *key, const char *name) {
    rig.dialogs->queuePick(QString::fromLatin1(name), QByteArray("img"));
    rig.click(QString::fromLatin1(key));
  };
  pick("vehicle-verification-trade-license-upload", "licence.jpg");
  // Waiting for one upload to finish before picking the next file fixes the order of the requests,
  // and with it which key belongs to which paper.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-trade-license-uploaded")) != nullptr; }));
  pick("vehicle-verification-showroom-photo-add", "front.png");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.labelText(QStringLiteral("vehicle-verification-showroom-label")) == QStringLiteral("Showroom photos (1 added)"); }));
  EXPECT_FALSE(submitEnabled());  // no owner NID
  pick("vehicle-verification-owner-nid-upload", "nid.jpg");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-error")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-error")), QStringLiteral("Upload failed — please retry."));
  // A failed upload must not throw away papers that were already accepted.
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-verification-trade-license-uploaded")));
  EXPECT_FALSE(submitEnabled());
  pick("vehicle-verification-owner-nid-upload", "nid.jpg");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-owner-nid-uploaded")) != nullptr; }));
  // The photo row takes further files after the first, unlike the licence row, whose upload button
  // disappears once it is filled.
  pick("vehicle-verification-showroom-photo-add", "inside.png");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.labelText(QStringLiteral("vehicle-verification-showroom-label")) == QStringLiteral("Showroom photos (2 added)"); }));
  ASSERT_TRUE(submitEnabled());

  // Both routes must be in place before the click, since the page posts and then reads the status
  // again. Setting the GET answer only now leaves the first read, made when the page opened,
  // unaffected.
  rig.server.route(QStringLiteral("POST"), kStatus, dataAnswer(Json{{"status", "pending"}}));
  rig.server.route(QStringLiteral("GET"), kStatus, dataAnswer(Json{{"status", "pending"}}));
  rig.click(QStringLiteral("vehicle-verification-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return chipText(rig) == QStringLiteral("Under review"); }));
  // Photo keys are compared as an array, so their upload order counts: k2 before k5.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("POST"), kStatus).bodyJson(),
            (Json{{"trade_license_r2_key", "k1"}, {"owner_nid_r2_key", "k4"}, {"showroom_photo_r2_keys", {"k2", "k5"}}}));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Submitted for verification."));
  // One read when the page opened and one after the submission. A page that merely took over the
  // status from the POST answer would stop at one.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kStatus), 2);
  EXPECT_FALSE(button(rig, QStringLiteral("vehicle-verification-submit")));
}

// Passing true selects Bengali. The count must change from ০ (0) to ১ (1) after one photo, so both
// the sentence and the number inside it are localised.
TEST(VehicleVerification, TheBengaliPageCountsThePhotosInBengaliDigits) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("PUT"), kUpload, dataAnswer(Json{{"key", "k1"}}));
  rig.showVerification(true);
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-submit")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-showroom-label")), QStringLiteral("শোরুমের ছবি (০ যুক্ত হয়েছে)"));
  rig.dialogs->queuePick(QStringLiteral("front.png"), QByteArray("img"));
  rig.click(QStringLiteral("vehicle-verification-showroom-photo-add"));
  // On a timeout the label's current text is printed, which shows whether the digit or the wording
  // was off.
  EXPECT_TRUE(rig.settleUntil(
      [&] { return rig.labelText(QStringLiteral("vehicle-verification-showroom-label")) == QStringLiteral("শোরুমের ছবি (১ যুক্ত হয়েছে)"); }))
      << rig.labelText(QStringLiteral("vehicle-verification-showroom-label")).toStdString();
}

TEST(VehicleVerification, ARefusedSubmissionKeepsEveryKeyAndSaysWhy) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("PUT"), kUpload, dataAnswer(Json{{"key", "k"}}));
  // The expected message is "Vehicle not found.", not the server's "No such dealer row", so the
  // page words the error itself instead of passing the server's text through.
  rig.server.route(QStringLiteral("POST"), kStatus, refusedAnswer(404, "unit_not_found", "No such dealer row"));
  auto *screen = rig.showVerification();
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-submit")) != nullptr; }));
  for (const char *key : {"vehicle-verification-trade-license-upload", "vehicle-verification-owner-nid-upload",
                          "vehicle-verification-showroom-photo-add"}) {
    rig.dialogs->queuePick(QStringLiteral("p.jpg"), QByteArray("img"));
    // Read before the click, so that "before + 1" means this very upload has reached the server.
    // The settle() afterwards gives the answer time to reach the page before the next pick.
    const int before = rig.requestsTo(QStringLiteral("PUT"), kUpload);
    rig.click(QString::fromLatin1(key));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PUT"), kUpload) == before + 1; }));
    rig.settle();
  }
  ASSERT_TRUE(rig.settleUntil([&] { return button(rig, QStringLiteral("vehicle-verification-submit"))->isEnabled(); }));
  rig.click(QStringLiteral("vehicle-verification-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-verification-error")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-error")), QStringLiteral("Vehicle not found."));
  EXPECT_EQ(screen->showroomPhotoCount(), 1);
  // Submit is enabled only with all papers present, so a button that is still enabled shows the
  // licence and NID keys were kept along with the photo.
  EXPECT_TRUE(button(rig, QStringLiteral("vehicle-verification-submit"))->isEnabled());
}

TEST(VehicleVerificationBanner, ShowsOnlyForAnUnverifiedMotorsShopWithTheMarketplaceOn) {
  struct Case {
    const char *name;
    BusinessVertical vertical;
    Json tenant;
    // Dereferenced for each case when the routes are set, so a new case must fill it.
    std::optional<LoopbackHttpResponse> status;
    QString title, body;  // empty title: hidden
    QString link;
  };
  const Json on{{"marketplace_enabled", true}};
  // The first two cases answer "pending", which would show a banner if the vertical or the
  // marketplace switch were ignored. "none" hides the banner, while an unrecognised status such as
  // "suspended" brings up the general prompt to verify, without link text. A rejection reason is
  // put into the sentence and closed with a full stop; without one the colon goes too.
  const QList<Case> cases = {
      {"outside motors", BusinessVertical::gadget, on, dataAnswer(Json{{"status", "pending"}}), {}, {}, {}},
      {"marketplace off", BusinessVertical::motors, Json{{"marketplace_enabled", false}}, dataAnswer(Json{{"status", "pending"}}), {}, {}, {}},
      {"verified", BusinessVertical::motors, on, dataAnswer(Json{{"status", "verified"}}), {}, {}, {}},
      {"nothing submitted", BusinessVertical::motors, on, dataAnswer(Json{{"status", "none"}}), {}, {}, {}},
      {"a failed read", BusinessVertical::motors, on, refusedAnswer(500, "server_error", "Boom"), {}, {}, {}},
      {"pending", BusinessVertical::motors, on, dataAnswer(Json{{"status", "pending"}}), QStringLiteral("Pending Zephorn verification"),
       QStringLiteral("Your dealership is awaiting Zephorn review — listings stay invisible on the public marketplace until an operator "
                      "approves you."),
       QStringLiteral("View details →")},
      {"rejected with a reason", BusinessVertical::motors, on, dataAnswer(Json{{"status", "rejected"}, {"reason", "Blurry NID"}}),
       QStringLiteral("Verification was rejected"), QStringLiteral("Your verification was rejected: Blurry NID."), QStringLiteral("Resubmit →")},
      {"rejected without one", BusinessVertical::motors, on, dataAnswer(Json{{"status", "rejected"}}), QStringLiteral("Verification was rejected"),
       QStringLiteral("Your verification was rejected."), QStringLiteral("Resubmit →")},
      {"another status", BusinessVertical::motors, on, dataAnswer(Json{{"status", "suspended"}}),
       QStringLiteral("Verify your dealership to list on Zephorn"),
       QStringLiteral("Marketplace is on, but your dealership isn't verified yet — listings won't show on Zephorn until it is."), QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VehicleRigOptions options;
    options.vertical = c.vertical;
    VehicleRig rig(options);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), dataAnswer(c.tenant));
    rig.server.route(QStringLiteral("GET"), kStatus, *c.status);
    auto *banner = rig.show([&rig](QWidget *parent) { return new VehicleVerificationBanner(*rig.container, rig.router.get(), parent); });
    // True when the banner is expected to get as far as reading the verification status: a motors
    // shop whose tenant answer has the marketplace on.
    const bool asks = c.vertical == BusinessVertical::motors && c.tenant.value("marketplace_enabled", false);
    // Where no status read is expected, the arrival of the tenant request is the sign to wait for;
    // otherwise the banner itself reports when it has finished loading.
    ASSERT_TRUE(rig.settleUntil([&] { return asks ? !banner->isLoading() : rig.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/tenants/me")) > 0; }));
    // Gives a late banner or an unwanted status request the chance to turn up, so the checks for
    // absence below do not pass merely by being early.
    rig.settle();
    if (c.title.isEmpty()) {
      EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-verification-banner")));
      // Hidden cases differ in how they got there: verified, none and the failed read asked once,
      // while the other two must not have asked at all.
      EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), kStatus), asks ? 1 : 0);
      continue;
    }
    ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-verification-banner")));
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-banner-title")), c.title);
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-banner-body")), c.body);
    EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-verification-banner-link")), c.link);
    // The click goes to the banner as a whole, so it has to open the verification page even in the
    // case that has no link text.
    rig.click(QStringLiteral("vehicle-verification-banner"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/verification"); }));
  }
}

}  // namespace vehicle_verification_test
}  // namespace tavro::vehicles_test
