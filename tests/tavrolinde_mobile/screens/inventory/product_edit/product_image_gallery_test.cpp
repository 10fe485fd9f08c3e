// The photo gallery against a loopback server: the key order a change sends, the catalogue's references,
// the cap of eight, the multipart upload and its time-out, and the refresh that follows each success.
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_edit/product_edit_test_support.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::product_gallery_test {

using product_edit_test::EditRig;
using product_edit_test::okData;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Builds the server's image objects from bare keys and keeps their order, so the tests can compare
// plain key lists. It starts from an empty array because a default Json value would stay null when
// no key is given, as after the last photo is removed.
Json imagesOf(const QStringList &keys) {
  Json images = Json::array();
  for (const QString &key : keys) {
    images.push_back(Json{{"key", key.toStdString()}, {"url", ("https://img.example/" + key).toStdString()}});
  }
  return images;
}

// The gallery's server: the detail with `keys` and the catalogue's pictures; list changes answered with the
// keys they send, in that order.
void serveGallery(EditRig &rig, const QStringList &keys, const Json &catalogImages = Json::array()) {
  // This answer is built once from the starting keys and a later PATCH does not alter it. A
  // gallery that read the detail again after a change would get the old list back, so the tests
  // see new lists through the answer to the change itself.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                   LoopbackHttpResponse::json(200, okData(Json{{"images", imagesOf(keys)}, {"catalog_images", catalogImages}})));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1/images"), [](const LoopbackHttpRequest &request) {
    QStringList sent;
    // The body is copied into a local first because the loop takes references into it; looping
    // over a member of a temporary could leave those references dangling.
    const Json body = request.bodyJson();
    for (const Json &key : body["keys"]) sent.append(QString::fromStdString(key.get<std::string>()));
    return LoopbackHttpResponse::json(200, okData(Json{{"images", imagesOf(sent)}}));
  });
  // An empty page with a null cursor gives a catalogue pull nothing to store and no next page to
  // ask for, so one pull is counted as one request.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   LoopbackHttpResponse::json(200, okData(Json{{"items", Json::array()}, {"next_cursor", nullptr}})));
}

// The product row goes in before the gallery is built. The wait covers the load of the detail, and
// the settle after it gives the strip the further event loop turns in which its tiles appear. The
// returned pointer does not own the gallery, which is created under the parent that show() hands
// over.
ProductImageGallery *openGallery(EditRig &rig) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  auto *gallery = rig.show([&](QWidget *parent) { return new ProductImageGallery(*rig.container, QStringLiteral("p1"), parent); },
                           {900, 500});
  rig.settleUntil([&] { return !gallery->isLoading(); });
  rig.settle(60);
  return gallery;
}

// Reads the gallery's own list, not its tiles, so a change can be seen here a moment before the
// strip shows it.
QStringList keysOf(const ProductImageGallery &gallery) {
  QStringList keys;
  for (const ProductGalleryImage &image : gallery.images()) keys.append(image.key);
  return keys;
}

// `index` counts the list changes from 0 in the order they were recorded, so 1 is the second
// PATCH. It must exist, as at() does not accept a position past the end; callers therefore wait
// until the gallery has taken the change.
QStringList sentKeys(EditRig &rig, int index) {
  QStringList keys;
  const QList<LoopbackHttpRequest> patches = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1/images"));
  const Json body = patches.at(index).bodyJson();
  for (const Json &key : body["keys"]) keys.append(QString::fromStdString(key.get<std::string>()));
  return keys;
}

// Tiles share one object name and are told apart by their imageKey property; those hidden within
// the window are passed over. Null means that no shown tile has the key, or that its tile lacks
// the button, as with the primary photo.
QAbstractButton *tileButton(EditRig &rig, const QString &key, const char *button) {
  for (QWidget *tile : rig.window()->findChildren<QWidget *>(QStringLiteral("product-image-own"))) {
    if (tile->isVisibleTo(rig.window()) && tile->property("imageKey").toString() == key) {
      return tile->findChild<QAbstractButton *>(QString::fromLatin1(button));
    }
  }
  return nullptr;
}

// A tap on a thumbnail's corner button. A rebuilt strip shows its tiles on the next turn of the event loop,
// so the tap waits for the tile to be on screen and its button enabled.
void press(EditRig &rig, const QString &key, const char *button) {
  // A failed ASSERT leaves this helper and not the test that called it, and it needs a function
  // that returns void.
  ASSERT_TRUE(rig.settleUntil([&] {
    QAbstractButton *found = tileButton(rig, key, button);
    return found != nullptr && found->isEnabled();
  })) << "no enabled " << button << " on " << key.toStdString();
  tileButton(rig, key, button)->click();
}

void answerDelete(EditRig &rig, bool yes) {
  // The question is open once its confirm button shows, so both answers wait for that button
  // before pressing their own.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("product-image-delete-confirm") != nullptr; }));
  rig.click(yes ? QStringLiteral("product-image-delete-confirm") : QStringLiteral("product-image-delete-cancel"));
}

// Each change sends the whole remaining list, not just the key that moved. From a, b, c, d, making
// c primary puts it in front and keeps the others in order: c, a, b, d. Removing b afterwards
// gives c, a, d.
TEST(ProductImageGalleryTest, MakePrimaryAndDeleteSendTheKeysInOrder) {
  EditRig rig;
  serveGallery(rig, {"a", "b", "c", "d"});
  ProductImageGallery *gallery = openGallery(rig);
  ASSERT_EQ(keysOf(*gallery), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(tileButton(rig, "a", "product-image-make-primary"), nullptr) << "the primary has a badge, not the button";

  press(rig, "c", "product-image-make-primary");
  // value(0) gives an empty string for an empty list, so polling cannot read out of range.
  ASSERT_TRUE(rig.settleUntil([&] { return keysOf(*gallery).value(0) == QLatin1String("c"); })) << keysOf(*gallery).join(",").toStdString();
  EXPECT_EQ(sentKeys(rig, 0), (QStringList{"c", "a", "b", "d"}));

  // Cancelled: nothing is sent.
  press(rig, "b", "product-image-remove");
  answerDelete(rig, false);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("product-image-delete-cancel") == nullptr; }));
  // This wait is meant to run out: the condition coming true within the limit would mean that a
  // second PATCH had followed the cancelled question.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1/images")).size() > 1; }, 120))
      << "a cancelled removal was sent";
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1/images")).size(), 1);

  press(rig, "b", "product-image-remove");
  answerDelete(rig, true);
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->images().size() == 3; }));
  // Index 1 is the next change after the primary one, since the cancelled removal added no request
  // between them.
  EXPECT_EQ(sentKeys(rig, 1), (QStringList{"c", "a", "d"}));
  // Each success starts one forced catalogue pull.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")).size() >= 1; }));
}

TEST(ProductImageGalleryTest, RemovingTheOnlyPhotoBringsBackTheCatalogueReferences) {
  EditRig rig;
  serveGallery(rig, {"a"}, Json::array({Json{{"url", "https://cat.example/1.jpg"}}, Json{{"url", ""}}}));
  ProductImageGallery *gallery = openGallery(rig);
  // As long as the product has a photo of its own, the catalogue's pictures stay off the strip.
  EXPECT_EQ(rig.visible("product-image-catalog-ref"), nullptr);
  press(rig, "a", "product-image-remove");
  answerDelete(rig, true);
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->images().isEmpty(); }));
  // Removing the last photo still goes to the server, as a PATCH whose key list is empty; without
  // that request there would be no index 0 to read.
  EXPECT_EQ(sentKeys(rig, 0), QStringList());
  EXPECT_EQ(gallery->catalogRefUrls(), QStringList{"https://cat.example/1.jpg"});
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible("product-image-catalog-ref") != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-image-hint")),
            QStringLiteral("Add your own photos — the first is the main one on your website."));
}

// Starts right at the cap: with eight photos the add button is gone and the hint says why. One
// removal leaves seven, which brings back both the button and the usual hint.
TEST(ProductImageGalleryTest, EightPhotosHideTheAddButtonUntilOneGoes) {
  EditRig rig;
  serveGallery(rig, {"a", "b", "c", "d", "e", "f", "g", "h"});
  ProductImageGallery *gallery = openGallery(rig);
  EXPECT_EQ(rig.visible("product-image-add"), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("product-image-hint")), QStringLiteral("Maximum number of photos reached."));
  press(rig, "h", "product-image-remove");
  answerDelete(rig, true);
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->images().size() == 7; }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible("product-image-add") != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-image-hint")), QStringLiteral("The first image is the primary shown on your website."));
}

TEST(ProductImageGalleryTest, AnUploadSendsOneFilePartAndATimeOutKeepsThePhotos) {
  EditRig rig;
  serveGallery(rig, {"a"});
  // Queued for a single upload, so that the stalled answer queued further down meets the second
  // one.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/p1/image"),
                     LoopbackHttpResponse::json(200, okData(Json{{"images", imagesOf({"a", "n1"})}})));
  ProductImageGallery *gallery = openGallery(rig);

  // A cancelled pick changes nothing; a failing picker says so.
  rig.click(QStringLiteral("product-image-add"));
  // With no photo queued the source returns none, which is how a cancelled dialog looks to the
  // gallery. The pick count is what the wait can watch, because a cancel leaves no other trace.
  rig.settleUntil([&] { return rig.photos->picks == 1; });
  EXPECT_EQ(rig.photos->picks, 1);
  EXPECT_FALSE(gallery->errorText().has_value());
  // The flag makes pick() throw after it has counted the call. It has to be lowered again before
  // the next upload, or that one would fail in the same way.
  rig.photos->fails = true;
  rig.click(QStringLiteral("product-image-add"));
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->errorText().has_value(); }));
  EXPECT_EQ(*gallery->errorText(), QStringLiteral("Couldn't add the photo."));
  rig.photos->fails = false;

  // The length of 12 is two leading bytes plus the ten characters of the text. The leading bytes
  // are not valid UTF-8, so the comparison below would catch an upload that passed the data
  // through a string.
  rig.photos->queued.push_back(CapturedPhoto{QByteArray("\xff\xd8jpeg-bytes", 12), QStringLiteral("shelf.jpg"), QStringLiteral("image/jpeg")});
  rig.click(QStringLiteral("product-image-add"));
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->images().size() == 2; }));
  EXPECT_FALSE(gallery->errorText().has_value()) << "a new upload clears the last error";
  const QList<LoopbackHttpRequest> uploads = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/p1/image"));
  ASSERT_EQ(uploads.size(), 1);
  const QList<test::media_support::FormPart> parts = test::media_support::formParts(uploads[0]);
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].fileName, std::optional<QString>(QStringLiteral("shelf.jpg")));
  EXPECT_EQ(parts[0].contentType, QByteArray("image/jpeg"));
  EXPECT_EQ(parts[0].data, QByteArray("\xff\xd8jpeg-bytes", 12));
  // Exactly one: neither the cancelled pick nor the failing picker started a pull. The check at
  // the end of the test builds on this count.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")).size() == 1; }));

  // A stalled upload times out after 30 seconds: the error shows, the photos stay.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/p1/image"), LoopbackHttpResponse::stalled());
  rig.photos->queued.push_back(CapturedPhoto{QByteArray("png"), QStringLiteral("b.png"), QStringLiteral("image/png")});
  rig.click(QStringLiteral("product-image-add"));
  // Busy alone is not enough. The time-out must already be set when the clock is moved, or the 29
  // seconds would pass before it began to count.
  ASSERT_TRUE(rig.settleUntil([&] { return gallery->isBusy() && rig.timers.nextDueMicros().has_value(); }));
  rig.timers.advance(std::chrono::seconds(29));
  EXPECT_FALSE(rig.settleUntil([&] { return !gallery->isBusy(); }, 60)) << "the upload gave up before 30 seconds";
  EXPECT_TRUE(gallery->isBusy());
  // 29 and 2 make 31 seconds, just past the limit of 30.
  rig.timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(rig.settleUntil([&] { return !gallery->isBusy(); }));
  ASSERT_TRUE(gallery->errorText().has_value());
  EXPECT_EQ(*gallery->errorText(), humanErrorText(ProductsError::network(QStringLiteral("Image upload timed out: x")), false));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-image-error")), *gallery->errorText());
  {
    // The error turns with a language switch, like the rest of the gallery.
    struct RestoreLocale {
      QLocale saved = QLocale();
      ~RestoreLocale() { setAppLocale(saved); }
    } restore;
    setAppLocale(localeOf(AppLanguage::bn));
    const QString bengali = humanErrorText(ProductsError::network(QStringLiteral("Image upload timed out: x")), true);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("product-image-error")) == bengali; }));
    EXPECT_EQ(gallery->errorText(), bengali);
  }
  EXPECT_EQ(keysOf(*gallery), (QStringList{"a", "n1"}));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")).size(), 1) << "no pull after a failure";
}

}  // namespace tavro::product_gallery_test
