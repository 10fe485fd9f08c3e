// The unit page's photo strip against a loopback server and a real mirror: the empty tiles, uploads online
// and queued, cover, reorder and delete with their refusals, the queue's retries and the thumbs' one fetch.
#include "tests/tavrolinde_mobile/screens/vehicles/unit_detail_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_sections.h"

#include "tests/support/multipart_parts.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace unit_detail_photos_test {

const QString kUnit = QStringLiteral("veh_1");

// The sort orders run 0, 1, 2 with the cover first, so m2 has a neighbour on both sides. The move
// tests count on that: m2 trades 0 with m1, or 2 with m3.
Json threePhotos() { return Json::array({serverPhoto("m1", 0, true), serverPhoto("m2", 1, false), serverPhoto("m3", 2, false)}); }

// The upload's answer carries an id and a key and says nothing of cover or sort order. The id is
// what a test then looks the new tile up by: uploadedAnswer("m9") leads to photo("m9").
LoopbackHttpResponse uploadedAnswer(const char *id) { return dataAnswer(Json{{"id", id}, {"key", std::string("k/") + id}}); }

// The queued half appears when its count is above zero, while the photo half stays even at zero.
// With Bengali chosen both numbers change script along with the words, so 12 and 3 become ১২ and
// ৩.
TEST(VehicleUnitPhotos, TheCountLineSpeaksEachLanguagesDigits) {
  EXPECT_EQ(vehiclePhotoCountLine(12, 0, false), QStringLiteral("12 photo(s)"));
  EXPECT_EQ(vehiclePhotoCountLine(0, 3, false), QStringLiteral("0 photo(s) · 3 queued"));
  EXPECT_EQ(vehiclePhotoCountLine(12, 0, true), QStringLiteral("১২টি ছবি"));
  EXPECT_EQ(vehiclePhotoCountLine(0, 3, true), QStringLiteral("০টি ছবি · ৩টি সারিতে"));
}

// Three states, each in its own rig: a catalogue image and no photos, neither of them, then one
// queued photo. The two placeholders exclude each other, and a queued photo counts as content and
// removes both. Nothing here waits for the catalogue picture itself to load; the tile has to be
// there without it.
TEST(VehicleUnitPhotos, WithNoPhotosTheStripShowsTheCatalogueTileOrNoPhotosAndAQueuedPhotoReplacesBoth) {
  {
    UnitDetailRig rig;
    rig.serveDetail(kUnit, Json::object(), Json::array(), Json::array(), std::string("http://127.0.0.1:1/axio.jpg"));
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle());
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-unit-catalog-default-tile")));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-no-photos")));
  }
  {
    UnitDetailRig rig;
    rig.serveDetail(kUnit);
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle());
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-catalog-default-tile")));
    ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-no-photos")));
  }
  // Opening a page that has an API client sends what is queued for the unit. Without a client the
  // photo stays in the queue, so its tile can be looked at.
  VehicleRigOptions offline;
  offline.withoutApiClient = true;
  UnitDetailRig rig(offline);
  rig.storeUnit(kUnit);
  rig.queue()->enqueue(kUnit, pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-catalog-default-tile")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-no-photos")));
  ASSERT_EQ(rig.queuedTiles().size(), 1);
  EXPECT_EQ(rig.queuedTiles().at(0)->text(), QStringLiteral("Queued"));
  // A waiting tile can't be pressed. It becomes a button once its photo is parked as failed, as
  // the manual retry test shows.
  EXPECT_FALSE(rig.queuedTiles().at(0)->isEnabled());
}

TEST(VehicleUnitPhotos, TheFirstPhotoUploadedOnlineBecomesTheCoverAndIsCounted) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit);
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), uploadedAnswer("m9"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // A colour other than the default of pngBytes, so the comparison with the uploaded file part
  // below can't pass on some other test picture.
  const QByteArray bytes = pngBytes(qRgb(10, 120, 200));
  rig.dialogs->queuePick(QStringLiteral("front.png"), bytes);
  rig.click(QStringLiteral("vehicle-unit-photo-add-gallery"));
  // The detail route goes on answering with no photos, so the m9 tile comes from the upload's own
  // answer and not from a list sent by the server.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.photo(QStringLiteral("m9")) != nullptr; }));
  // The answer didn't name a cover. The photo gets the flag because the unit had none before it.
  EXPECT_TRUE(rig.photo(QStringLiteral("m9"))->property("cover").toBool());
  EXPECT_EQ(rig.countLine(), QStringLiteral("1 photo(s)"));
  QMap<QString, QByteArray> parts;
  // The multipart body is split into its parts and keyed by name, so the checks don't depend on
  // the order in which the form was written.
  for (const test::FormPart &part : test::formParts(rig.lastRequest(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)))) parts[part.name] = part.data;
  EXPECT_EQ(parts.value(QStringLiteral("kind")), QByteArray("photo"));
  EXPECT_EQ(parts.value(QStringLiteral("file")), bytes);
  // An upload that succeeds at once leaves no row behind in the queue, which would otherwise be
  // sent again by a later load.
  EXPECT_TRUE(rig.queue()->photosForUnit(kUnit).isEmpty());
}

// A 503 is handled like a lost connection: the picked photo goes into the queue and the user is
// told it will be sent later. The photo count stays at 0, because a queued photo is counted apart.
TEST(VehicleUnitPhotos, AnUploadTheServerRefusesIsQueuedWithTheNoConnectionMessage) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit);
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), refusedAnswer(503, "unavailable", "down"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.dialogs->queuePick(QStringLiteral("side.png"), pngBytes());
  rig.click(QStringLiteral("vehicle-unit-photo-add-gallery"));
  // The API client may retry a 503 on the rig's fake timers, so the wait has to advance them
  // before the final failure can queue the photo.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.queuedTiles().size() == 1; }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("No connection — the photo is queued and will upload once you're back online."));
  EXPECT_EQ(rig.countLine(), QStringLiteral("0 photo(s) · 1 queued"));
  const QList<QueuedVehiclePhoto> queued = rig.queue()->photosForUnit(kUnit);
  ASSERT_EQ(queued.size(), 1);
  // The queue keeps the picked bytes and file name unchanged, as a later attempt has nothing else
  // to build the upload from.
  EXPECT_EQ(queued.at(0).bytes, pngBytes());
  EXPECT_EQ(queued.at(0).filename, QStringLiteral("side.png"));
}

TEST(VehicleUnitPhotos, APhotoWhoseUploadFailsAfterThePageClosedIsStillQueued) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit);
  // The gate keeps the server's refusal back until the window is closed. Without it the failure
  // could arrive while the page still stood, which is the case of the test before.
  auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), refusedAnswer(503, "unavailable", "down").heldBy(gate));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.dialogs->queuePick(QStringLiteral("rear.png"), pngBytes());
  rig.click(QStringLiteral("vehicle-unit-photo-add-gallery"));
  // The request must have reached the server before the window closes, so that the upload is truly
  // under way when its page goes.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)) == 1; }));
  rig.closeWindow();
  gate->release();
  // The queue is read from the rig's container, which outlives the window. The row can appear
  // there although no page is left to show it.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.queue()->photosForUnit(kUnit).size() == 1; }));
  EXPECT_EQ(rig.queue()->photosForUnit(kUnit).at(0).filename, QStringLiteral("rear.png"));
}

TEST(VehicleUnitPhotos, MovingAPhotoSwapsBothSortOrdersAtOnceAndReloadsOnlyWhenBothWent) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json::object(), threePhotos());
  // With m2's answer held back, a page that sent its two updates one after the other would never
  // get to m1 before the release. Seeing m1's request proves that both go out together.
  auto gate = LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m2")), dataAnswer(Json{{"id", "m2"}}).heldBy(gate));
  rig.server.route(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m1")), dataAnswer(Json{{"id", "m1"}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  const QString detail = UnitDetailRig::detailPath(kUnit);
  // The first photo has nowhere earlier to go and the last nowhere later, so those two buttons are
  // disabled while the inner ones work.
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-earlier-m1"))->isEnabled());
  EXPECT_TRUE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-later-m1"))->isEnabled());
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-later-m3"))->isEnabled());
  rig.click(QStringLiteral("vehicle-unit-photo-earlier-m2"));
  // The neighbour's update is out while the moved photo's is still unanswered.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m1"))) == 1; }));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m2"))), 1);
  // The one GET so far is the opening load. m1 may have been answered by now, but the page must
  // not reload while m2 is open, or it could read a half-done swap.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), detail), 1);
  // Each photo takes the other's number: m2 goes from 1 to 0 and m1 from 0 to 1.
  EXPECT_EQ(rig.lastRequest(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m2"))).bodyJson(), (Json{{"sort_order", 0}}));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m1"))).bodyJson(), (Json{{"sort_order", 1}}));
  gate->release();
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), detail) == 2 && !rig.screen->isLoading(); }));

  // The detail route still lists the original order, so after the reload m2 is in the middle again
  // and moving it later pairs it with m3. This time one half of the swap succeeds and the other is
  // refused.
  rig.server.route(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m3")), refusedAnswer(409, "conflict", "no"));
  rig.server.route(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m2")), dataAnswer(Json{{"id", "m2"}}));
  rig.click(QStringLiteral("vehicle-unit-photo-later-m2"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.snackText() == QStringLiteral("Could not reorder the photos."); }));
  // One refused update is enough to skip the reload: the count stays at the opening load plus the
  // one after the first swap.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), detail), 2);
}

TEST(VehicleUnitPhotos, TappingTheCoverSendsTheCoverAgainAndDeletingNeedsNoConfirmation) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json::object(), threePhotos());
  rig.server.route(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m1")), dataAnswer(Json{{"id", "m1"}}));
  rig.server.route(QStringLiteral("DELETE"), UnitDetailRig::mediaPath(QStringLiteral("m3")), dataAnswer(Json{{"deleted", true}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // Three photos and a cover satisfy the listing gate, so no hint shows yet. The delete below
  // brings it up.
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-detail-gate-hint")));
  // Tapping a tile makes its photo the cover. m1 is the cover already, and the request goes out
  // all the same.
  rig.click(QStringLiteral("vehicle-unit-photo-m1"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)) == 2; }));
  EXPECT_EQ(rig.lastRequest(QStringLiteral("PATCH"), UnitDetailRig::mediaPath(QStringLiteral("m1"))).bodyJson(), (Json{{"is_cover", true}}));
  // The reload has to finish on the three-photo answer before the route is changed below;
  // otherwise m3 could vanish without having been deleted.
  ASSERT_TRUE(rig.idle());

  // After the delete the server's answer lists the two photos left.
  rig.serveDetail(kUnit, Json::object(), Json::array({serverPhoto("m1", 0, true), serverPhoto("m2", 1, false)}));
  rig.click(QStringLiteral("vehicle-unit-photo-delete-m3"));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.photo(QStringLiteral("m3")) == nullptr; }));
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.requestsTo(QStringLiteral("DELETE"), UnitDetailRig::mediaPath(QStringLiteral("m3"))), 1);
  EXPECT_EQ(rig.photoIds(kUnit), (QStringList{"m1", "m2"}));
  // The gate counts the rows of the mirror, so it follows the delete. The cover m1 is still there,
  // hence the hint names the missing photos and not a cover.
  EXPECT_EQ(rig.media()->listingGateStatus(kUnit).photoCount, 2);
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-detail-gate-hint")), QStringLiteral("Needed before listing on Zephorn: at least 3 photos."));
}

TEST(VehicleUnitPhotos, ASuccessfulDeleteDropsTheRowEvenWhenTheReloadFails) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json::object(), threePhotos());
  rig.server.route(QStringLiteral("DELETE"), UnitDetailRig::mediaPath(QStringLiteral("m2")), dataAnswer(Json{{"deleted", true}}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // Replaced after the first load, so the page starts with three photos and every later fetch of
  // the detail fails.
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit), refusedAnswer(503, "unavailable", "down"));
  rig.click(QStringLiteral("vehicle-unit-photo-delete-m2"));
  // At least two rather than exactly two, since the client may repeat a 503. Waiting for the load
  // to end as well makes sure the rows are read after the failure was handled.
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)) >= 2 && !rig.screen->isLoading(); }));
  // With no fresh list from the server, m2 can be gone for one reason: the delete's own answer
  // removed its row.
  EXPECT_EQ(rig.photoIds(kUnit), (QStringList{"m1", "m3"}));
  EXPECT_FALSE(rig.photo(QStringLiteral("m2")));
}

TEST(VehicleUnitPhotos, AFetchThatNoLongerListsAStoredPhotoDropsItsRowButNotTheQueue) {
  UnitDetailRig rig;
  rig.storeUnit(kUnit);
  rig.storeUnit(QStringLiteral("veh_2"));
  // The stored cover is the photo that the server no longer lists, and m1 is stored behind it. The
  // fetch has to remove the one and keep the other.
  rig.storePhoto(kUnit, QStringLiteral("gone"), 0, true);
  rig.storePhoto(kUnit, QStringLiteral("m1"), 1, false);
  rig.storePhoto(QStringLiteral("veh_2"), QStringLiteral("other"), 0, true);
  rig.queue()->enqueue(kUnit, pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  rig.serveDetail(kUnit, Json::object(), Json::array({serverPhoto("m1", 0, true)}));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  EXPECT_EQ(rig.photoIds(kUnit), (QStringList{"m1"}));
  // The clean-up is bound to the unit that was fetched. The photos of veh_2 are missing from this
  // answer too, yet they must stay.
  EXPECT_EQ(rig.photoIds(QStringLiteral("veh_2")), (QStringList{"other"}));
  // A queued photo has no server id yet, so its absence from the list means nothing. No upload
  // answer is routed here, and the row has to outlast the load.
  EXPECT_EQ(rig.queue()->photosForUnit(kUnit).size(), 1);
}

TEST(VehicleUnitPhotos, CoverMoveAndDeleteWithoutAConnectionSayWhatIsNeededAndSendNothing) {
  struct Case {
    const char *button;
    QString message;
  };
  const Case cases[] = {{"vehicle-unit-photo-m1", QStringLiteral("A connection is needed to set the cover.")},
                        {"vehicle-unit-photo-later-m1", QStringLiteral("A connection is needed to reorder photos.")},
                        {"vehicle-unit-photo-delete-m1", QStringLiteral("A connection is needed to delete a photo.")}};
  // A fresh rig for each button, so the message read is the answer to this tap and not one left
  // from the case before.
  for (const Case &c : cases) {
    VehicleRigOptions options;
    options.withoutApiClient = true;
    UnitDetailRig rig(options);
    rig.storeUnit(kUnit);
    rig.storePhoto(kUnit, QStringLiteral("m1"), 0, true);
    // The second photo is what enables the "later" button of m1; on a lone photo it would be
    // disabled and the tap would do nothing.
    rig.storePhoto(kUnit, QStringLiteral("m2"), 1, false);
    rig.open(kUnit);
    ASSERT_TRUE(rig.idle()) << c.button;
    rig.click(QString::fromLatin1(c.button));
    EXPECT_EQ(rig.snackText(), c.message) << c.button;
    // Zero counts every method and path, so neither the opening load nor the tap reached the
    // server.
    EXPECT_EQ(rig.server.requestCount(), 0) << c.button;
    EXPECT_EQ(rig.photoIds(kUnit), (QStringList{"m1", "m2"})) << c.button;
  }
}

TEST(VehicleUnitPhotos, APhotoParkedAfterNineFailuresWaitsForTheManualRetryWhichTriesAtOnce) {
  UnitDetailRig rig;
  rig.storeUnit(kUnit);
  rig.queue()->enqueue(kUnit, pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  const qint64 id = rig.queue()->photosForUnit(kUnit).at(0).id;
  // Failing the row kAttemptCap times brings it to the state where loads pass it over. One failure
  // fewer would leave it open to automatic attempts.
  for (int i = 0; i < QueuedVehicleMediaRepository::kAttemptCap; ++i) rig.queue()->markFailed(id, QStringLiteral("upload_failed"));
  rig.serveDetail(kUnit);
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), uploadedAnswer("m5"));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // The load is done and the upload route would have accepted the photo, so no PUT means that the
  // parked row was skipped.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)), 0);
  ASSERT_EQ(rig.queuedTiles().size(), 1);
  EXPECT_EQ(rig.queuedTiles().at(0)->text(), QStringLiteral("Failed — retry"));
  // A queued tile is named after the id of its queue row, which is why the id was read beforehand.
  rig.click(QStringLiteral("vehicle-unit-photo-queued-") + QString::number(id));
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.photo(QStringLiteral("m5")) != nullptr; }));
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)), 1);
  EXPECT_TRUE(rig.queue()->photosForUnit(kUnit).isEmpty());
  EXPECT_TRUE(rig.queuedTiles().isEmpty());
}

TEST(VehicleUnitPhotos, TwoLoadsTogetherUploadAQueuedPhotoOnce) {
  UnitDetailRig rig;
  rig.storeUnit(kUnit);
  rig.queue()->enqueue(kUnit, pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  auto gate = LoopbackHttpGate::create();
  rig.serveDetail(kUnit);
  // Holding the upload's answer keeps the photo queued and in flight, so that the second load
  // meets it in exactly that state.
  rig.server.route(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit), uploadedAnswer("m7").heldBy(gate));
  rig.open(kUnit);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)) == 1; }));
  rig.click(QStringLiteral("vehicle-unit-detail-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)) == 2; }));
  // Time for the second load to get past its fetch and reach the queue while the first upload is
  // still open. Releasing the gate sooner would let the loads run one after the other.
  rig.settle(200);
  gate->release();
  ASSERT_TRUE(rig.idle());
  // Waits for something that must not happen: the condition is a second PUT, and running out of
  // time is the pass.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)) > 1; }, 200))
      << "the queued photo was uploaded twice";
  EXPECT_EQ(rig.requestsTo(QStringLiteral("PUT"), UnitDetailRig::uploadPath(kUnit)), 1);
  EXPECT_EQ(rig.photoIds(kUnit), (QStringList{"m7"}));
}

TEST(VehicleUnitPhotos, EachThumbIsFetchedOnceAcrossRebuildsAndBadBytesKeepThePlaceholder) {
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json::object(), threePhotos());
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::mediaPath(QStringLiteral("m1")) + QStringLiteral("/content"),
                   LoopbackHttpResponse::text(200, pngBytes(), QByteArrayLiteral("image/png")));
  // m2 answers with an empty body and m3 with text, both as 200 and image/png. Status and type
  // look right, so it is decoding the bytes that must fail.
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::mediaPath(QStringLiteral("m2")) + QStringLiteral("/content"),
                   LoopbackHttpResponse::text(200, QByteArray(), QByteArrayLiteral("image/png")));
  rig.server.route(QStringLiteral("GET"), UnitDetailRig::mediaPath(QStringLiteral("m3")) + QStringLiteral("/content"),
                   LoopbackHttpResponse::text(200, QByteArrayLiteral("not a picture"), QByteArrayLiteral("image/png")));
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  ASSERT_TRUE(rig.settleAdvancing([&] { return rig.photo(QStringLiteral("m1")) && rig.photo(QStringLiteral("m1"))->showsImage(); }));
  // A reload and a local write draw the strip again.
  rig.click(QStringLiteral("vehicle-unit-detail-refresh"));
  ASSERT_TRUE(rig.idle());
  rig.click(QStringLiteral("vehicle-unit-detail-listed-switch"));
  // The result isn't checked here, as the wait just gives the redrawn strip time to show m1 again;
  // the next line does the checking.
  rig.settleUntil([&] { return rig.photo(QStringLiteral("m1")) && rig.photo(QStringLiteral("m1"))->showsImage(); });
  EXPECT_TRUE(rig.photo(QStringLiteral("m1"))->showsImage());
  EXPECT_FALSE(rig.photo(QStringLiteral("m2"))->showsImage());
  EXPECT_FALSE(rig.photo(QStringLiteral("m3"))->showsImage());
  // The bad answers count as fetched too. m2 and m3 are asked for once each, and the redraws don't
  // try them again.
  for (const char *id : {"m1", "m2", "m3"}) {
    EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::mediaPath(QString::fromLatin1(id)) + QStringLiteral("/content")), 1) << id;
  }
}

TEST(VehicleUnitPhotos, ARebuildKeepsTheUnchangedTilesNumberedAnewAndShowsTheNewOnesAtOnce) {
  VehicleRigOptions offline;
  offline.withoutApiClient = true;
  UnitDetailRig rig(offline);
  rig.storeUnit(kUnit);
  for (const auto &[id, order] : {std::pair{"m1", 0}, std::pair{"m2", 1}, std::pair{"m3", 2}}) rig.storePhoto(kUnit, QString::fromLatin1(id), order, order == 0);
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  // The tile pointers are kept to compare them after the rebuild: the same address means the tile
  // was reused and not drawn anew.
  VehiclePhotoTile *second = rig.photo(QStringLiteral("m2"));
  VehiclePhotoTile *third = rig.photo(QStringLiteral("m3"));
  ASSERT_TRUE(second && third);
  EXPECT_EQ(second->position(), 2);

  // The first photo gone and one queued, drawn again with no event-loop turn in between.
  rig.media()->removeMedia(QStringLiteral("m1"));
  rig.queue()->enqueue(kUnit, pngBytes(), QStringLiteral("image/png"), QStringLiteral("a.png"));
  rig.screen->rebuild();
  EXPECT_FALSE(rig.photo(QStringLiteral("m1")));
  EXPECT_EQ(rig.photo(QStringLiteral("m2")), second);
  EXPECT_EQ(rig.photo(QStringLiteral("m3")), third);
  // Positions count from 1 in the order shown, so with m1 gone m2 moves from 2 to 1 and m3 from 3
  // to 2 on the tiles they already have.
  EXPECT_EQ(second->position(), 1);
  EXPECT_EQ(third->position(), 2);
  // The move buttons of a kept tile must follow its new place: m2 is now first and loses
  // "earlier".
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-earlier-m2"))->isEnabled());
  EXPECT_TRUE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-later-m2"))->isEnabled());
  // The queued photo stands in the strip but is no place to move to, so m3 remains the last one.
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-later-m3"))->isEnabled());
  EXPECT_EQ(rig.queuedTiles().size(), 1);
  EXPECT_EQ(rig.countLine(), QStringLiteral("2 photo(s) · 1 queued"));

  // A photo whose place changed is drawn anew in its new place; its neighbour keeps its tile.
  rig.storePhoto(kUnit, QStringLiteral("m2"), 5, false);
  rig.screen->rebuild();
  // m3 keeps sort order 2 and m2 now has 5, so m3 comes first. The position is the rank among the
  // photos and not the stored number: order 5 is shown as position 2.
  EXPECT_EQ(rig.photo(QStringLiteral("m3")), third);
  EXPECT_EQ(third->position(), 1);
  ASSERT_TRUE(rig.photo(QStringLiteral("m2")));
  EXPECT_EQ(rig.photo(QStringLiteral("m2"))->position(), 2);
  EXPECT_EQ(rig.photo(QStringLiteral("m2"))->media().sortOrder, 5);
  EXPECT_TRUE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-earlier-m2"))->isEnabled());
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("vehicle-unit-photo-later-m2"))->isEnabled());
}

}  // namespace unit_detail_photos_test
}  // namespace tavro::vehicles_test
