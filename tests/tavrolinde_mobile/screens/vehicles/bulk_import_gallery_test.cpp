// Renders the bulk import page empty, with a previewed file, with its results, with a file that does not
// read and a failed import, and the not-motors panel, in English and Bengali, light and dark, to PNG files
// under <build>/gallery.
#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen_p.h"
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace bulk_import_gallery_test {

// Walks the bulk import page through its states in every pairing of language and brightness and
// takes a picture at each stop. lotCsv makes the file, the rig's dialog hands it over when the
// pick button is clicked, and a loopback route answers the import. Before each picture the test
// waits for a control that belongs to the wanted state, so the shot does not catch the page
// halfway. One rig serves several pictures in a row, so the order of picks and clicks matters.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
const QString kImport = QStringLiteral("/api/vehicles/bulk-import");

// Row 1 is a typed Toyota, row 2 has long Bengali names and a twelve-digit price, and row 3 has a
// product_id with its name cells empty. From there on, multiples of three are product rows and the
// others typed ones.
QByteArray lotCsv(int rows) {
  QByteArray text = "branch_id,product_id,make,model,trim,vehicle_class,vin_chassis,reg_status,year_mfg,condition_grade,price_paisa\n";
  for (int i = 1; i <= rows; ++i) {
    if (i == 2) {
      text += "br_main,,টয়োটা,ল্যান্ড ক্রুজার প্রাডো,টিএক্স-এল প্যাকেজ হাইব্রিড সানরুফ,car,JTEBU5JR0K5612345,recon_unregistered,2019,excellent,"
              "987654321000\n";
      continue;
    }
    text += i % 3 ? "br_main,,Toyota,Axio,G,car,NZE161-30" : "br_main,prd_000004,,,,motorbike,ME1RG0749K00";
    // The number completes the VIN begun above: row 1 ends up as NZE161-3010001 and row 3 as
    // ME1RG0749K0010003, so the rows of one file do not repeat a VIN.
    text += QByteArray::number(10000 + i) + ",registered,2018,good,185000000\n";
  }
  return text;
}

VehicleBulkImportScreen *showPage(VehicleRig &rig, bool bn, Brightness brightness) {
  return rig.show([&rig](QWidget *parent) { return new VehicleBulkImportScreen(*rig.container, rig.router.get(), parent); }, {}, bn, brightness);
}

TEST(VehicleBulkImportGallery, RendersThePageInEachState) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      VehicleRig rig;
      Json results = Json::array({{{"index", 0}, {"ok", true}},
                                  {{"index", 1}, {"ok", true}, {"duplicate", true}},
                                  {{"index", 2}, {"ok", false}, {"error", "invalid_year"}, {"message", "year_mfg must be between 1950 and 2026"}}});
      // Indexes 3 to 21 are nineteen added rows. With index 0 they make the 20 created, and with
      // one duplicate and one failure the 22 rows of lotCsv(22).
      for (int i = 3; i < 22; ++i) results.push_back({{"index", i}, {"ok", true}});
      rig.server.route(QStringLiteral("POST"), kImport, dataAnswer(Json{{"created", 20}, {"duplicates", 1}, {"failed", 1}, {"results", results}}));
      showPage(rig, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-pick")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-empty"), bn, brightness));
      // The answer is queued before the click, because the click is what asks the dialog for a
      // file.
      rig.dialogs->queuePick(QStringLiteral("zephorn-lot-december.csv"), lotCsv(22));
      rig.click(QStringLiteral("vehicle-bulk-import-pick"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-count")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-preview"), bn, brightness));
      QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-submit")), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-summary")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-results"), bn, brightness));
    }
  }
}

TEST(VehicleBulkImportGallery, RendersTheErrorsAndThePanels) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        VehicleRig rig;
        // The empty object carries neither an error nor a message, so the answer itself gives the
        // page no text to show.
        rig.server.route(QStringLiteral("POST"), kImport, LoopbackHttpResponse::json(503, Json::object()));
        showPage(rig, bn, brightness);
        rig.dialogs->queuePick(QStringLiteral("lot.csv"), lotCsv(3));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-pick")) != nullptr; }));
        rig.click(QStringLiteral("vehicle-bulk-import-pick"));
        QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-submit")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-error")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-import-failed"), bn, brightness));
        // The added row names both a product_id and a make, while a lotCsv row has one or the
        // other.
        rig.dialogs->queuePick(QStringLiteral("lot.csv"), lotCsv(2) + "br_main,prd_1,Honda,,,car,V,registered,2018,good,1\n");
        rig.click(QStringLiteral("vehicle-bulk-import-pick"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-parse-error")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-parse-error"), bn, brightness));
        // A price written in lakh grouping is no whole number of paisa: the file stops at its row.
        rig.dialogs->queuePick(QStringLiteral("lot.csv"), lotCsv(1) + "br_main,,Toyota,Axio,G,car,NZE161-3099,registered,2018,good,\"1,50,00,000\"\n");
        rig.click(QStringLiteral("vehicle-bulk-import-pick"));
        // The label from the previous file may still be showing, so its presence proves nothing
        // here. Waiting for the cell's own text makes sure the picture shows the new error.
        ASSERT_TRUE(rig.settleUntil([&] {
          auto *shown = rig.visible<QLabel>(QStringLiteral("vehicle-bulk-import-parse-error"));
          return shown && shown->text().contains(QStringLiteral("1,50,00,000"));
        }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-money-cell"), bn, brightness));
      }
      {
        VehicleRigOptions options;
        options.vertical = BusinessVertical::supermarket;
        // The vertical goes in through the constructor, so it has to be set on the options first.
        // No import route is set up, as this page is never submitted.
        VehicleRig rig(options);
        showPage(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-not-motors")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-bulk-import-not-motors"), bn, brightness));
      }
    }
  }
}

}  // namespace bulk_import_gallery_test
}  // namespace tavro::vehicles_test
