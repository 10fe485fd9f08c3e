// Renders the units register (pager, empty, failed), the unit dossier (sold, in stock, offline), the edit
// unit sheet with photos, the used-stock register (with the bulk bar, empty) and the photo zoom, in English
// and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/unit_photo_zoom.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/units/units_test_support.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavro::units_gallery_test {

using namespace units_test;

// Draws screens with a fixed set of unit rows and saves each as a picture, once for each pairing
// of two languages and two brightnesses. Each scene starts with a fresh UnitsRig, puts rows in its
// database and, for the dossier, answers on its loopback server, shows a widget or opens a sheet,
// waits for a named widget to appear or go, and then calls shoot(). Rows and answers must be in
// place before the screen opens, because it reads them from there. Apart from those waits and
// shoot()'s own result, little is asserted. The long name in two scripts is shared by the scenes
// that show a product.
const QString kModel = QStringLiteral("স্যামসাং গ্যালাক্সি এস২৩ আল্ট্রা 5G (Samsung Galaxy S23 Ultra) 12/512GB");

// Carries the same id, p1, that seedUnits gives its phone and units. The register finds its rows
// through that id, so the two must change together.
Product galleryProduct() {
  Product product;
  product.id = QStringLiteral("p1");
  product.name = kModel;
  return product;
}

// Adds the phone first and then count units, u0 upwards, whose fields vary with the index so that
// one picture holds many kinds of tile. The other tests rely on particular indexes: u1 is the one
// draft, and odd indexes are used units.
void seedUnits(UnitsRig &rig, int count) {
  rig.addPhone(QStringLiteral("p1"), kModel);
  for (int i = 0; i < count; ++i) {
    // The two padded digits bring the IMEI to 15 characters for indexes up to 99. For i = 0 the
    // price 14999900 lies under the cost 16000000, a loss; i = 4 and i = 8 are losses too, while i
    // = 12 has price 16199900 and gains. For i = 1 the cost is 12500000, so the draft shows a
    // gain.
    rig.addUnit(QStringLiteral("u%1").arg(i), QStringLiteral("p1"),
                {{"imei", QStringLiteral("3569380356438%1").arg(i, 2, 10, QLatin1Char('0'))},
                 {"color", i % 2 ? "Phantom Black" : "Lavender"},
                 {"storage", "512GB"},
                 {"attrs_json", R"({"region":"UAE"})"},
                 {"condition_grade", i % 3 ? "like_new" : "grade_b"},
                 {"battery_health_pct", 80 + i % 20},
                 {"warranty_days", 180},
                 {"selling_price_minor", 14999900 + i * 100000},
                 {"cost_minor", i % 4 ? 12500000 : 16000000},
                 {"is_used", i % 2},
                 {"is_draft", i == 1 ? 1 : 0}},
                i);
  }
}

// Passes empty hooks, as nothing is tapped in these pictures. The height of 1500 leaves room for
// far more tiles than the 420 and 520 used for the empty and failed boxes.
ProductUnitsSection *showRegister(UnitsRig &rig, bool bn, Brightness brightness) {
  return rig.show([&](QWidget *parent) { return new ProductUnitsSection(*rig.container, galleryProduct(), {}, parent); }, {900, 1500}, bn,
                  brightness);
}

TEST(UnitsGallery, Register) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        UnitsRig rig;
        // One of the 30 is the draft u1, which the default In stock list leaves out. The other 29
        // fill a first page of 25 and leave 4 for a second, so the pager has somewhere to go.
        seedUnits(rig, 30);
        showRegister(rig, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("units-register-pager"), bn, brightness));
      }
      {
        // A second rig, so that none of the 30 units above can reach the empty register. The phone
        // is still added, which makes this a known product without units rather than an unknown
        // one.
        UnitsRig rig;
        rig.addPhone(QStringLiteral("p1"), kModel);
        rig.show([&](QWidget *parent) { return new ProductUnitsSection(*rig.container, galleryProduct(), {}, parent); }, {900, 420}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("units-register-empty"), bn, brightness));
        // Renaming the table makes the next read of it fail with a real database error, with no
        // need for a fake repository.
        rig.db().execute(QStringLiteral("ALTER TABLE product_units RENAME TO product_units_away"));
        // Builds a new section instead of refreshing the one above, so its very first read meets
        // the missing table and the failure box is drawn with no earlier page behind it.
        rig.show([&](QWidget *parent) { return new ProductUnitsSection(*rig.container, galleryProduct(), {}, parent); }, {900, 520}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("units-register-failed"), bn, brightness));
        rig.db().execute(QStringLiteral("ALTER TABLE product_units_away RENAME TO product_units"));
      }
    }
  }
}

// Shows a blank host, opens the dossier of one seeded unit over it and returns once the loading
// line has gone. It returns void because gtest's ASSERT macros leave the function with a plain
// return. The server's answer for the unit has to be set before the call.
void openDossier(UnitsRig &rig, const QString &unitId, bool bn, Brightness brightness) {
  // The unit is read back from the database, so it carries changes made by SQL after seeding, such
  // as the sold status of u0.
  const std::optional<ProductUnit> unit = ProductUnitRepository(rig.database, QStringLiteral("shop")).findById(unitId);
  ASSERT_TRUE(unit);
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1000, 900}, bn, brightness);
  fireAndForget(showProductUnitDetailSheet(host, *rig.container, {}, galleryProduct(), *unit), QStringLiteral("gallery"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-sheet")) != nullptr; }));
  // Without this wait the picture could catch the sheet between its local facts and the server's
  // answer. The result is not asserted, so a sheet that keeps loading shows up in the picture and
  // not as a failure here.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-loading")) == nullptr; });
}

TEST(UnitsGallery, Dossier) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      UnitsRig rig;
      seedUnits(rig, 3);
      // The local row must say sold as well as the server's answer, since the sheet is opened from
      // the local unit before that answer arrives.
      rig.db().execute(QStringLiteral("UPDATE product_units SET status = 'sold', sold_at = '2026-11-20T10:00:00.000Z' WHERE id = 'u0'"));
      // A full answer for the sold picture: long buyer and branch names to test the layout, a
      // refunded sale, a buyback as the source, an active warranty and a purge that is allowed.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/u0"),
                       LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                            {"data", {{"sale", {{"customer", {{"name", "মোহাম্মদ রফিকুল ইসলাম চৌধুরী"}, {"phone", "01711-000000"}}},
                                                                                {"cashier", {{"name", "Nusrat Jahan"}}}, {"sold_at", 1795500000},
                                                                                {"sale_no", "INV-2026-004512"}, {"branch_name", "ধানমন্ডি শাখা"},
                                                                                {"line_total_minor", 14500000}, {"status", "refunded"}}},
                                                                      {"provenance", {{"source", "buyback"}, {"buyback", {{"seller_name", "Tanvir Ahmed"}}}}},
                                                                      {"warranty", {{"days", 180}, {"state", "active"}, {"expires_at", 1811000000}}},
                                                                      {"purge", {{"allowed", true}}}}}}));
      // The in-stock case: u2 costs 12500000 and sells at 15199900, and can_view_cost is true, so
      // there is a gain to show. The purge is refused with a blocker and its receipt number, which
      // brings out the explaining note instead of the button.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/u2"),
                       LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                            {"data", {{"location", {{"branch_name", "উত্তরা শাখা"}}}, {"can_view_cost", true},
                                                                      {"provenance", {{"source", "grn"}, {"supplier_name", "Star Tech & Engineering Ltd."}, {"receipt_no", "GRN-0042"}}},
                                                                      {"purge", {{"allowed", false}, {"blocker", "unit_from_goods_receipt"}, {"detail", "GRN-0042"}}}}}}));
      // An error status, not a dropped connection, stands for offline here. The unit is the draft
      // u1, so the picture rests on the local row alone.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/u1"), LoopbackHttpResponse::json(503, Json{{"ok", false}}));
      for (const auto &[id, name] : std::vector<std::pair<QString, QString>>{{QStringLiteral("u0"), QStringLiteral("unit-dossier-sold")},
                                                                             {QStringLiteral("u2"), QStringLiteral("unit-dossier-in-stock")},
                                                                             {QStringLiteral("u1"), QStringLiteral("unit-dossier-offline")}}) {
        openDossier(rig, id, bn, brightness);
        ASSERT_TRUE(rig.shoot(name, bn, brightness)) << name.toStdString();
      }
      // The history's read held unanswered: the sheet shows what the device knows and a line saying the rest is on its way.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/u1"), LoopbackHttpResponse::stalled());
      // The steps of openDossier are written out because that helper waits for the loading line to
      // go, and a stalled answer never takes it away. Here the wait is for the line to appear.
      const std::optional<ProductUnit> held = ProductUnitRepository(rig.database, QStringLiteral("shop")).findById(QStringLiteral("u1"));
      ASSERT_TRUE(held);
      QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1000, 900}, bn, brightness);
      fireAndForget(showProductUnitDetailSheet(host, *rig.container, {}, galleryProduct(), *held), QStringLiteral("gallery"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("unit-dossier-loading"), bn, brightness));
    }
  }
}

TEST(UnitsGallery, EditSheetWithPhotos) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      UnitsRig rig;
      seedUnits(rig, 1);
      // Gives the unit two stored photo keys and a note in both scripts. The note is bound as a
      // parameter, while the JSON list is written into the SQL text.
      rig.db().execute(QStringLiteral("UPDATE product_units SET photos_r2_keys_json = '[\"a\",\"b\"]', cosmetic_notes = ? WHERE id = 'u0'"),
                       QStringLiteral("পেছনে হালকা দাগ, স্ক্রিনে কোনো দাগ নেই — Light scuff on the back frame"));
      // Must come after the update, because the row handed to the sheet is a copy of the unit as
      // it was read here.
      const std::optional<ProductUnit> unit = ProductUnitRepository(rig.database, QStringLiteral("shop")).findById(QStringLiteral("u0"));
      UsedStockUnit row;
      row.unit = *unit;
      row.productName = kModel;
      QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {1000, 1300}, bn, brightness);
      fireAndForget(showEditUnitSheet(host, *rig.container, row, {}), QStringLiteral("gallery"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-sheet")) != nullptr; }));
      // The photo is put in the rig's queue before the button is pressed, so that it is there when
      // the press asks for one.
      rig.photos->queue.push_back(tinyPhoto(QStringLiteral("new.png")));
      rig.clickButton(QStringLiteral("edit-unit-add-photo"));
      // New photos are numbered from 0 on their own, even though the unit already has two stored
      // keys.
      rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-new-photo-0")) != nullptr; });
      ASSERT_TRUE(rig.shoot(QStringLiteral("edit-unit-sheet-photos"), bn, brightness));
    }
  }
}

TEST(UnitsGallery, UsedStockAndPhotoZoom) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        UnitsRig rig;
        seedUnits(rig, 8);
        // seedUnits leaves u0, u2, u4 and u6 as new stock and u1 as a draft. This puts all eight
        // in the same state, so that u0, waited for below, and u1, ticked below, are on the
        // used-stock list.
        rig.db().execute(QStringLiteral("UPDATE product_units SET is_used = 1, is_draft = 0"));
        rig.show([&](QWidget *parent) { return new UsedStockScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 900}, bn,
                 brightness);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-row-u0")) != nullptr; });
        rig.visible<QCheckBox>(QStringLiteral("used-stock-select-u1"))->click();
        rig.settle(10);
        // The second checkbox is looked up only after the first tick has settled, so no pointer is
        // kept across a change the tick may bring to the list. Two ticked units give the bulk bar
        // a plural count.
        rig.visible<QCheckBox>(QStringLiteral("used-stock-select-u3"))->click();
        rig.settle(10);
        ASSERT_TRUE(rig.shoot(QStringLiteral("used-stock-bulk-bar"), bn, brightness));
      }
      {
        UnitsRig rig;
        // The register's table out of reach: the list's read fails and the page offers to try again.
        rig.db().execute(QStringLiteral("ALTER TABLE product_units RENAME TO product_units_away"));
        rig.show([&](QWidget *parent) { return new UsedStockScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 700}, bn,
                 brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-failed")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("used-stock-failed"), bn, brightness));
        // The table comes back before the button is pressed, since the press is what starts the
        // new read. The rig was given no units, so a read that works ends in the empty state,
        // which is the next picture.
        rig.db().execute(QStringLiteral("ALTER TABLE product_units_away RENAME TO product_units"));
        rig.clickButton(QStringLiteral("empty-state-action"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("used-stock-empty"), bn, brightness));
        // A plain picture made in code, so no image file is needed. The light block is centred:
        // 200 + 240 + 200 = 640 across and 80 + 320 + 80 = 480 down, which makes a shifted or
        // cropped zoom easy to see.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        QPainter painter(&picture);
        painter.fillRect(200, 80, 240, 320, QColor(230, 230, 230));
        // Painting has to be finished before the image is saved, as Qt does not want an image used
        // elsewhere while a painter is active on it.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // The photo is given as bytes with the first field left empty, so the zoom has its picture
        // in hand from the start.
        fireAndForget(showUnitPhotoZoom(rig.window(), *rig.container, {std::nullopt, bytes}), QStringLiteral("gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-photo-zoom")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("unit-photo-zoom"), bn, brightness));
        rig.clickButton(QStringLiteral("unit-photo-zoom-close"));
        EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-photo-zoom")) == nullptr; }));
      }
    }
  }
}

}  // namespace tavro::units_gallery_test
