// Pictures of the product edit page, its photo gallery and the Facebook switch, in both languages and
// brightnesses, with realistic data: a pharmacy product with a long Bengali-friendly name, a corrected MRP,
// a compliance change waiting for the PIN and an error; a phone with its server-only fields; the gallery
// full, with catalogue references and after a failed upload; the switch offline.
#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery_p.h"
#include "tavrolinde_mobile/src/widgets/meta_channel_switch.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_edit/product_edit_test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace tavro::product_edit_gallery_test {

using product_edit_test::EditRig;
using product_edit_test::okData;
using product_edit_test::serverDetail;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Calls f for the four looks in the order English light, English dark, Bengali light, Bengali
// dark. f has to return nothing, because a failing ASSERT inside it does a bare return. That
// return leaves only the current look, so the next one is still drawn and the test goes on.
template <class F>
void eachLook(F f) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) f(bengali, brightness);
  }
}

// Builds entries with the keys k0, k1, k2 and so on. Starting from an explicit array keeps a count
// of 0 an empty list instead of JSON null. The keys matter: the delete dialog render further down
// finds its tile by k1.
Json galleryImages(int count) {
  Json images = Json::array();
  for (int i = 0; i < count; ++i) images.push_back(Json{{"key", "k" + std::to_string(i)}, {"url", "http://127.0.0.1:1/none.jpg"}});
  return images;
}

TEST(ProductEditGalleryTest, RendersTheEditPageForAPharmacyAndAPhoneShop) {
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    // Money is in minor units and belongs to the whole pack: 1400 for a pack of 10 is 14.00 a
    // pack, which the form's price field shows per piece, as 1.40.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend 665 mg Paracetamol Extended Release"),
                   {{"generic_name", "Paracetamol"}, {"manufacturer", "Beximco Pharmaceuticals Ltd."}, {"brand", "Napa"},
                    {"strength", "665 mg"}, {"form", "tablet"}, {"pack_size", 10}, {"mrp_minor", 1500}, {"selling_price_minor", 1400},
                    {"compare_at_price_minor", 1500}, {"ncd_class", "A"}, {"storage_location", "Rack A3"},
                    {"barcode", "8941100351932"}});
    // The first argument is the reorder level. The detail is changed before it is served, so the
    // two photos are part of the answer the page reads.
    Json detail = serverDetail(25);
    detail["images"] = galleryImages(2);
    rig.serveDetail(QStringLiteral("p1"), detail);
    // The answer maps a product id to its channel state, here "include" for p1. It is set up
    // before the page opens, so that a question asked during opening already meets it.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/products/channels"),
                     LoopbackHttpResponse::json(200, okData(Json{{"channels", Json{{"p1", "include"}}}})));
    rig.open(QStringLiteral("p1"), {1000, 2900}, bengali, brightness);
    // 3x10 stands for 3 strips of 10, so the pack goes from 10 to 30 pieces.
    rig.type(QStringLiteral("product-edit-pack"), QStringLiteral("3x10"));
    rig.click(QStringLiteral("product-edit-mrp-correct-open"));
    // The stored class is A, so choosing B is a compliance change. No PIN is typed after it, which
    // leaves the form waiting for one in the picture.
    rig.click(QStringLiteral("product-edit-ncd-b"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-edit-pharmacy"), bengali, brightness));
  });
  eachLook([](bool bengali, Brightness brightness) {
    receiving_test::RigOptions options;
    options.vertical = BusinessVertical::gadget;
    EditRig rig(options);
    // An MRP of 0 means none is stored, so this page has no correction to offer. The price is
    // 24,499.00.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Samsung Galaxy A15 8/256GB Light Blue"),
                   {{"manufacturer", "Samsung"}, {"brand", "Samsung"}, {"mrp_minor", 0}, {"selling_price_minor", 2449900}});
    // The arguments are reorder level 2, not recalled, 365 days of warranty and the device
    // category.
    rig.serveDetail(QStringLiteral("p1"), serverDetail(2, false, 365, "Phones"));
    rig.open(QStringLiteral("p1"), {1000, 2300}, bengali, brightness);
    // 100 is 10000 in minor units, far below the price of 2449900, so the picture carries the
    // compare-at error.
    rig.type(QStringLiteral("product-edit-compare-at-price"), QStringLiteral("100"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-edit-gadget"), bengali, brightness));
  });
  eachLook([](bool bengali, Brightness brightness) {
    receiving_test::RigOptions options;
    options.vertical = BusinessVertical::supermarket;
    EditRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Chinigura Aromatic Rice"),
                   {{"sold_by", "weight"}, {"price_per_uom_minor", 14000}, {"weight_uom", "kg"}, {"selling_price_minor", 14000}});
    rig.serveDetail(QStringLiteral("p1"), serverDetail());
    rig.open(QStringLiteral("p1"), {700, 2500}, bengali, brightness);
    // The product is stored as sold by weight at 140.00 a kg. Switching to volume and then
    // emptying the price puts the form between two valid states, with a new way of selling and no
    // price for it.
    rig.click(QStringLiteral("product-edit-sold-by-volume"));
    rig.type(QStringLiteral("product-edit-sold-by-price"), QString());
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-edit-supermarket"), bengali, brightness));
  });
}

// A product the device does not hold yet: the page waits on the catalogue's pull from the server.
TEST(ProductEditGalleryTest, RendersTheEditPageWhileAProductNotOnTheDeviceIsFetched) {
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    // Both routes stall, so the pull cannot finish and the loading state stays up long enough to
    // be drawn. No row is added for p_new either, since a product on the device would give the
    // page something to show.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/health"), LoopbackHttpResponse::stalled());
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
    rig.show([&](QWidget *parent) { return new ProductEditScreen(*rig.container, rig.router.get(), QStringLiteral("p_new"), parent); }, {1000, 700},
             bengali, brightness);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-edit-loading")) != nullptr; }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-edit-loading"), bengali, brightness));
  });
}

TEST(ProductEditGalleryTest, RendersThePhotoGalleryAndTheFacebookSwitch) {
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    // The detail holds nothing but images, which is enough here because the gallery widget is
    // shown alone, without the edit page around it. Eight entries, k0 to k7, make the full
    // gallery.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                     LoopbackHttpResponse::json(200, okData(Json{{"images", galleryImages(8)}})));
    auto *gallery = rig.show([&](QWidget *parent) { return new ProductImageGallery(*rig.container, QStringLiteral("p1"), parent); },
                             {900, 260}, bengali, brightness);
    // Drawn once the photos are in: a render taken while they load is another state of the page.
    ASSERT_TRUE(rig.settleUntil([&] { return !gallery->isLoading(); }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-image-gallery-full"), bengali, brightness));
  });
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    // The product has no photos of its own, only three catalogue references, so the picture shows
    // how the gallery draws those when nothing else is there.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                     LoopbackHttpResponse::json(200, okData(Json{{"images", Json::array()},
                                                                 {"catalog_images", galleryImages(3)}})));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/p1/image"),
                     LoopbackHttpResponse::json(413, Json{{"ok", false}, {"error", "file_too_large"}, {"message", "Too large"}}));
    // This is the photo the add button will receive, so it must be queued before the click. It is
    // a single byte: the refusal comes from the scripted 413 and not from the size of the file.
    rig.photos->queued.push_back(CapturedPhoto{QByteArray("x"), QStringLiteral("a.jpg"), QStringLiteral("image/jpeg")});
    auto *gallery = rig.show([&](QWidget *parent) { return new ProductImageGallery(*rig.container, QStringLiteral("p1"), parent); },
                             {520, 320}, bengali, brightness);
    // On a busy machine the detail can take longer than one wait's default: wait for what the click needs.
    ASSERT_TRUE(rig.settleUntil([&] { return !gallery->isLoading() && rig.visible("product-image-add"); }));
    rig.click(QStringLiteral("product-image-add"));
    // The click only starts the upload. The refusal comes back through the event loop, and a
    // picture taken at once would show the gallery without its error.
    rig.settleUntil([&] { return gallery->errorText().has_value(); });
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-image-gallery-catalog-error"), bengali, brightness));
  });
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                     LoopbackHttpResponse::json(200, okData(Json{{"images", galleryImages(3)}})));
    auto *gallery = rig.show([&](QWidget *parent) { return new ProductImageGallery(*rig.container, QStringLiteral("p1"), parent); },
                             {560, 420}, bengali, brightness);
    rig.settleUntil([&] { return !gallery->isLoading(); });
    // Each tile has a remove button of the same name, so a lookup by name over the whole window
    // could not tell them apart. The tile is found first by its imageKey, and the button is then
    // looked up inside it. Of k0, k1 and k2 this is the middle photo.
    for (QWidget *tile : rig.window()->findChildren<QWidget *>(QStringLiteral("product-image-own"))) {
      if (tile->property("imageKey").toString() != QLatin1String("k1")) continue;
      if (auto *remove = tile->findChild<QAbstractButton *>(QStringLiteral("product-image-remove"))) remove->click();
    }
    // The remove button opens a question first. The picture is taken while it is open, and nothing
    // is confirmed.
    rig.settleUntil([&] { return rig.visible("product-image-delete-dialog") != nullptr; });
    ASSERT_TRUE(rig.shoot(QStringLiteral("product-image-delete-dialog"), bengali, brightness));
  });
  eachLook([](bool bengali, Brightness brightness) {
    EditRig rig;
    // The switch is made unavailable by a refused answer, not by a missing server. isUnavailable
    // tells when that answer has been taken in, and the picture waits for it.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/products/channels"),
                     LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", "bad_request"}}));
    auto *view = rig.show([&](QWidget *parent) { return new MetaChannelSwitch(*rig.container, QStringLiteral("p1"), parent); },
                          {420, 160}, bengali, brightness);
    rig.settleUntil([&] { return view->isUnavailable(); });
    ASSERT_TRUE(rig.shoot(QStringLiteral("meta-channel-switch-offline"), bengali, brightness));
  });
}

}  // namespace tavro::product_edit_gallery_test
