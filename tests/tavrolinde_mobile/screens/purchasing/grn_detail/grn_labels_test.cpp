// Labels from a stock receipt: the serial-unit label PDF read back (page size, lines, the code drawn and
// decoded again), the serial labels button against the loopback server and the fake print dialog, the
// paper width rule, and the product labels of a finalized receipt through the print-labels button (template
// pick, barcodes assigned by the server, nothing to print).
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/grn_detail/grn_detail_rig.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

namespace tavro::grn_detail_test {

namespace {

// The codes ZXing reads on a page image.
QStringList codesOn(const QImage &page) {
  // ImageView only points at pixels it does not own, so the converted copy is kept in a local that
  // outlives the read. Lum expects one byte per pixel, which Grayscale8 gives, and the row stride
  // is passed because QImage pads its scan lines to four bytes.
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  // Only the two symbologies the tests expect are searched, so a code of another kind would show
  // up as an empty list.
  hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  QStringList codes;
  for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
    // The format name goes in front of the text, as in "Code128:P000042", so one comparison checks
    // both the kind of code and its content.
    codes.append(QString::fromStdString(ZXing::ToString(result.format())) + QLatin1Char(':') +
                 QString::fromStdString(result.text()));
  }
  return codes;
}

// Builds a unit with a fixed variant and condition, so the tests differ only in name, IMEI and
// serial. std::nullopt means the value is absent, while an empty QString is present but blank, and
// the page test relies on that difference.
SerialLabelUnit unit(const char *name, std::optional<QString> imei, std::optional<QString> serial) {
  return SerialLabelUnit{QString::fromUtf8(name), std::move(imei), std::move(serial), QStringLiteral("Midnight / 128 GB"),
                         QStringLiteral("New")};
}

}  // namespace

TEST(SerialLabelsPdf, OnePagePerUnitWithACodeAsWideAsThePaper) {
  // The first IMEI has spaces around it to show that they are trimmed. The third unit has a blank
  // IMEI and a usable serial: the serial is not taken as a fallback, so four units give three
  // pages.
  const QList<SerialLabelUnit> units{unit("iPhone 15", QStringLiteral("  356789012345678 "), std::nullopt),
                                     unit("Galaxy A55", std::nullopt, QStringLiteral("SN-A55-0091")),
                                     unit("Empty IMEI", QString(), QStringLiteral("SN-IGNORED")),
                                     unit("Redmi Note", std::nullopt, QStringLiteral("সিরিয়াল-৭"))};
  const test::ReadPdf pdf = test::readPdf(buildSerialLabelsPdf(false, SerialLabelShop{QStringLiteral("Gadget Corner")}, units, 58), 300);
  // Fatal checks come first because the lines below index into the pages and would read past the
  // end of a short list.
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  ASSERT_EQ(pdf.pageCount(), 3) << "a present but blank IMEI gives no page";
  for (const QSizeF &size : pdf.pageSizes) {
    // PDF sizes are in points, 72 to the inch of 25.4 mm: 58 mm is about 164.4 points and the 42
    // mm height about 119.1.
    EXPECT_NEAR(size.width(), 58 * 72 / 25.4, 0.5);
    EXPECT_NEAR(size.height(), 42 * 72 / 25.4, 0.5);
  }
  EXPECT_TRUE(pdf.pageTexts[0].contains(QLatin1String("IMEI: 356789012345678"))) << pdf.pageTexts[0].toStdString();
  EXPECT_TRUE(pdf.pageTexts[0].contains(QLatin1String("Gadget Corner")));
  EXPECT_TRUE(pdf.pageTexts[1].contains(QLatin1String("Serial: SN-A55-0091")));
  // The whole list is compared, so a second code on the page would fail as well as a wrong one.
  EXPECT_EQ(codesOn(pdf.pages[0]), QStringList{QStringLiteral("Code128:356789012345678")});
  EXPECT_EQ(codesOn(pdf.pages[1]), QStringList{QStringLiteral("Code128:SN-A55-0091")});
  // Index 2 holds the fourth unit, because the blank IMEI before it took no page. Code 128 has no
  // Bengali letters, so this serial needs the other symbology.
  EXPECT_EQ(codesOn(pdf.pages[2]), QStringList{QStringLiteral("QRCode:সিরিয়াল-৭")}) << "Bengali letters go as a QR code";

  // mid(1, 1) keeps just the Galaxy unit. This time the label is in Bengali, without a shop name
  // and on 80 mm paper, about 226.8 points wide.
  const test::ReadPdf wide = test::readPdf(buildSerialLabelsPdf(true, SerialLabelShop{}, units.mid(1, 1), 80));
  ASSERT_EQ(wide.pageCount(), 1);
  EXPECT_NEAR(wide.pageSizes[0].width(), 80 * 72 / 25.4, 0.5);
  EXPECT_TRUE(wide.pageTexts[0].contains(QLatin1String("SN-A55-0091")));
  // The Bengali caption is checked on the label's lines and not on the PDF text; the line with the
  // code comes last.
  EXPECT_EQ(serialLabelLines(units[1], SerialLabelShop{}, true).last(), QStringLiteral("সিরিয়াল: SN-A55-0091"));
}

// A goods receipt's units carry the server's condition code ("grade_a"): the label prints the grade in the
// words the unit registers use, in the label's language, and a condition the shop typed as it was typed.
TEST(SerialLabelsPdf, TheConditionCodeOfAUnitPrintsAsItsWords) {
  // The first three rows are codes that have wording in both languages. The last is free text: it
  // loses its outer spaces, and only the caption in front of it is translated.
  const struct {
    const char *condition;
    const char *english;
    const char *bengali;
  } cases[] = {{"grade_a", "Condition: Grade A", "অবস্থা: গ্রেড A"},
               {"like_new", "Condition: Like new", "অবস্থা: নতুনের মতো"},
               {"brand_new", "Condition: Brand new", "অবস্থা: একদম নতুন"},
               {" Box opened ", "Condition: Box opened", "অবস্থা: Box opened"}};
  for (const auto &c : cases) {
    // Names the row in any failure message, since all the rows share the same checks.
    SCOPED_TRACE(c.condition);
    const SerialLabelUnit phone{QStringLiteral("Redmi Note 13 256GB"), QStringLiteral("358123770000014"), std::nullopt, std::nullopt,
                                QString::fromUtf8(c.condition)};
    const test::ReadPdf english = test::readPdf(buildSerialLabelsPdf(false, SerialLabelShop{QStringLiteral("Dhaka Gadget House")}, {phone}, 58));
    ASSERT_EQ(english.pageCount(), 1) << english.error.toStdString();
    EXPECT_TRUE(english.pageTexts[0].contains(QString::fromUtf8(c.english))) << english.pageTexts[0].toStdString();
    EXPECT_TRUE(english.pageTexts[0].contains(QLatin1String("IMEI: 358123770000014"))) << english.pageTexts[0].toStdString();
    // contains() on a string list matches a whole line, so this is stricter than the substring
    // search in the page text above.
    EXPECT_TRUE(serialLabelLines(phone, SerialLabelShop{}, true).contains(QString::fromUtf8(c.bengali)))
        << serialLabelLines(phone, SerialLabelShop{}, true).join(QStringLiteral(" | ")).toStdString();
  }
}

// A serial of spaces counts as no code, yet the document still has one page carrying the message
// instead of coming out empty.
TEST(SerialLabelsPdf, WithoutCodesOnePageSaysSo) {
  const test::ReadPdf pdf = test::readPdf(buildSerialLabelsPdf(false, SerialLabelShop{QStringLiteral("Shop")},
                                                               {unit("Nothing", std::nullopt, QStringLiteral("  "))}, 58));
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_TRUE(pdf.pageTexts[0].contains(QLatin1String("No serialized units")));
  // A shop name of spaces is treated like a missing one and leaves no blank first line.
  EXPECT_EQ(serialLabelLines(unit("Phone", std::nullopt, QStringLiteral("S1")), SerialLabelShop{QStringLiteral("  ")}, false).first(),
            QStringLiteral("Phone")) << "without a shop name the product leads";
}

// Any value other than "80mm", whether missing or a sheet size such as A4, falls back to 58.
TEST(SerialLabelsPaper, EightyOnlyWhenTheReceiptIsEighty) {
  EXPECT_EQ(serialLabelPaperWidthMm(QStringLiteral("80mm")), 80);
  EXPECT_EQ(serialLabelPaperWidthMm(QStringLiteral("58mm")), 58);
  EXPECT_EQ(serialLabelPaperWidthMm(std::nullopt), 58);
  EXPECT_EQ(serialLabelPaperWidthMm(QStringLiteral("A4")), 58);
}

TEST(LabelPdf, ARollGivesOnePageAPerCopyAtTheLabelsSize) {
  LabelTemplate label;
  label.widthMm = 40;
  label.heightMm = 30;
  // The fields list names only name and batch, yet the barcode is still drawn, as the decoded page
  // below shows.
  label.fields.fields = {QStringLiteral("name"), QStringLiteral("batch")};
  LabelData data;
  data.barcode = QStringLiteral("P000042");
  data.name = QStringLiteral("Napa 500");
  data.batch = QStringLiteral("B1");
  // The first item asks for 0 copies and gets one, the second gets two: 1 + 2 = 3 pages.
  const test::ReadPdf pdf = test::readPdf(buildLabelPdf(label, {LabelPrintItem{data, 0}, LabelPrintItem{data, 2}}), 300);
  ASSERT_EQ(pdf.pageCount(), 3) << "0 copies print one";
  // 40 mm by 30 mm is about 113.4 by 85.0 points.
  EXPECT_NEAR(pdf.pageSizes[0].width(), 113.4, 0.5);
  EXPECT_NEAR(pdf.pageSizes[0].height(), 85.0, 0.5);
  EXPECT_TRUE(pdf.pageTexts[0].contains(QLatin1String("Napa 500")));
  EXPECT_EQ(codesOn(pdf.pages[0]), QStringList{QStringLiteral("Code128:P000042")});
  // The number of copies has an upper bound: 600 asked for gives 500.
  EXPECT_EQ(expandItems({LabelPrintItem{data, 600}}).size(), 500);
}

TEST(LabelTemplatePick, UnitsWantImeiTemplatesProductsWantRolls) {
  const auto make = [](const char *id, LabelMedia media, bool isDefault, bool imei) {
    LabelTemplate label;
    label.id = QString::fromLatin1(id);
    label.media = media;
    label.isDefault = isDefault;
    // What makes a template one for units is an "imei" entry in its fields; neither its id nor its
    // media says so.
    if (imei) label.fields.fields = {QStringLiteral("imei")};
    return label;
  };
  // The order matters: a default sheet comes first and a plain roll before the default roll, so
  // taking the first entry, the first default or the first roll would each fail below.
  const QList<LabelTemplate> templates{make("sheet-default", LabelMedia::sheet, true, false), make("roll", LabelMedia::roll, false, false),
                                       make("roll-default", LabelMedia::roll, true, false), make("imei", LabelMedia::sheet, false, true)};
  // For units the imei field outweighs both the default flag and the media, as this template is a
  // sheet and not the default.
  EXPECT_EQ(pickLabelTemplate(templates, true)->id, QStringLiteral("imei"));
  EXPECT_EQ(pickLabelTemplate(templates, false)->id, QStringLiteral("roll-default"));
  // Both rolls are cut out here, leaving the default sheet and the imei template, and the default
  // sheet is picked.
  EXPECT_EQ(pickLabelTemplate(templates.mid(0, 1) + templates.mid(3), false)->id, QStringLiteral("sheet-default"));
  EXPECT_FALSE(pickLabelTemplate({}, false).has_value());
  // A quantity of 0 counts as one label, so 0 and 3 add up to 1 + 3 = 4.
  EXPECT_EQ(labelTargetTotal({ProductLabelTarget{QStringLiteral("p"), QStringLiteral("n"), {}, {}, {}, 0},
                              ProductLabelTarget{QStringLiteral("q"), QStringLiteral("m"), {}, {}, {}, 3}},
                             {}),
            4);
}

// Shared set-up for the button tests. A test adds any further routes it needs, calls open() to
// show the receipt, then presses a button and reads the outcome from the rig's snack text and
// recorded print jobs.
class GrnLabelButtonsTest : public ::testing::Test {
 protected:
  explicit GrnLabelButtonsTest(GrnRigOptions options = {}) : rig(std::move(options)) {}
  void open(const Json &receipt) {
    // Both answers are in place before the screen is built, so its requests find them whenever
    // they are sent.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(receipt));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), parent); });
    rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-body")) != nullptr; });
    rig.settle(40);
  }
  // Looks the button up afresh on each call and gives null while it is not visible, so callers
  // hold no pointer across a rebuild of the screen.
  GrnSerialLabelsButton *serial() const { return rig.visible<GrnSerialLabelsButton>(QStringLiteral("grn-detail-print-serial-labels")); }
  void pressSerial() {
    rig.click(QStringLiteral("grn-detail-print-serial-labels"));
    // Printing runs on after the click returns, so this waits for the busy state to end. The null
    // test comes first because the button may not be visible at that moment.
    rig.settleUntil([&] { return serial() && !serial()->isBusy(); });
    rig.settle(30);
  }
  // A finalized receipt whose lines are replaced by a single serialized one, holding one unit with
  // an IMEI, which is enough for one label.
  static Json serializedReceipt() {
    Json receipt = receiptJson("finalized");
    receipt["lines"] = Json::array({Json{{"id", "l1"}, {"product_id", "p1"}, {"product_name", "iPhone 15"}, {"inventory_mode", "serialized"},
                                         {"qty_received", 1}, {"unit_cost_minor", 9000000},
                                         {"units", Json::array({Json{{"imei", "356789012345678"}, {"color", "Black"}, {"condition_grade", "New"}}})}}});
    return receipt;
  }
  void routeTemplates(const Json &templates) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), dataAnswer(Json{{"templates", templates}}));
  }

  GrnDetailRig rig;
};

TEST_F(GrnLabelButtonsTest, SerialLabelsGoToThePrintDialogAsTheirOwnJob) {
  open(serializedReceipt());
  pressSerial();
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 1);
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("serial-labels"));
  EXPECT_TRUE(serial()->isEnabled());

  // The hook throws from inside the fake dialog. The button has to turn that into a message and
  // leave its busy state, or it could not be pressed again.
  rig.dialogs->whilePrinting = [] { throw std::runtime_error("printer went away"); };
  pressSerial();
  EXPECT_FALSE(rig.snack().isEmpty()) << "a print failure is told";
  EXPECT_FALSE(serial()->isBusy());
  EXPECT_TRUE(serial()->isEnabled());
}

// The button can be pressed on a draft too; the missing units are reported after the press, and
// the print dialog is never reached.
TEST_F(GrnLabelButtonsTest, AReceiptWithoutUnitsPrintsNothing) {
  open(receiptJson("draft"));
  pressSerial();
  EXPECT_EQ(rig.snack(), QStringLiteral("No serialized units on this receipt"));
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 0);
}

TEST_F(GrnLabelButtonsTest, ProductLabelsAskForBarcodesThenPrint) {
  Json receipt = receiptJson("finalized");
  // Neither line carries a barcode, so both products have to be sent to the server for one. The
  // first has a received quantity of 0 and is still included.
  receipt["lines"] = Json::array({Json{{"id", "l1"}, {"product_id", "p1"}, {"product_name", "Napa"}, {"batch_no", "B1"}, {"qty_received", 0}},
                                  Json{{"id", "l2"}, {"product_id", "p2"}, {"product_name", "Seclo"}, {"batch_no", "S1"}, {"qty_received", 3}}});
  routeTemplates(Json::array({Json{{"id", "t1"}, {"name", "Shelf"}, {"media_kind", "roll"}, {"width_mm", 50}, {"height_mm", 30},
                                   {"is_default", true}, {"fields", {{"fields", Json::array({"name", "batch"})}}}}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"),
                   dataAnswer(Json{{"results", Json::array({Json{{"product_id", "p1"}, {"barcode", "P000001"}, {"label_code", "pos1|p|p1"}, {"generated", true}},
                                                            Json{{"product_id", "p2"}, {"barcode", "P000002"}, {"label_code", "pos1|p|p2"}, {"generated", true}}})}}));
  open(receipt);
  auto *button = rig.visible<PrintLabelsButton>(QStringLiteral("print-labels-button"));
  ASSERT_NE(button, nullptr);
  rig.click(QStringLiteral("print-labels-button"));
  // The job is recorded only after the templates and barcodes have been answered, so the test
  // polls for it and stops here if it never comes.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->printedJobs.size() == 1; }));
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("labels"));
  // The 2 matches the two results marked as generated in the server's answer.
  EXPECT_EQ(rig.snack(), QStringLiteral("Generated 2 new barcode(s)."));
  const QList<test::LoopbackHttpRequest> assigned = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"));
  // Both products travel in a single request, with their ids in the order of the receipt lines.
  ASSERT_EQ(assigned.size(), 1);
  EXPECT_EQ(assigned[0].bodyJson()["product_ids"], Json::array({"p1", "p2"}));
  // The job is recorded while the button may still be finishing, so its enabled state is read only
  // once it is no longer busy.
  rig.settleUntil([&] { return !button->isBusy(); });
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(GrnLabelButtonsTest, WithoutATemplateOrACodeThereIsNothingToPrint) {
  // No barcode route exists yet at the first press: with an empty template list the button stops
  // at the template message.
  routeTemplates(Json::array());
  open(receiptJson("finalized"));
  rig.click(QStringLiteral("print-labels-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snack().isEmpty(); }));
  EXPECT_EQ(rig.snack(), QStringLiteral("No label template available."));

  // The new answer takes the place of the empty list for the same path, so the second press gets
  // past the template pick.
  routeTemplates(Json::array({Json{{"id", "t1"}, {"name", "Shelf"}, {"media_kind", "roll"}}}));
  // An empty result list leaves the products without codes, and so without labels.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"), dataAnswer(Json{{"results", Json::array()}}));
  rig.click(QStringLiteral("print-labels-button"));
  // Waits for the exact text, because the message of the first press could still be showing and
  // would satisfy a mere check for a non-empty one.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("Nothing to print."); }));
  EXPECT_EQ(rig.dialogs->printedJobs.size(), 0);
}

class GrnLabelButtonsOfflineTest : public GrnLabelButtonsTest {
 protected:
  // The options go through the base constructor because the rig is built there, before this class
  // could change anything.
  GrnLabelButtonsOfflineTest() : GrnLabelButtonsTest(GrnRigOptions{true, false}) {}
};

TEST_F(GrnLabelButtonsOfflineTest, SerialLabelsNeedAConnection) {
  rig.router->go(QStringLiteral("/home/purchasing"));
  // The button is shown by itself, without the receipt screen, so no receipt has to be loaded
  // first.
  auto *button = rig.show([&](QWidget *parent) { return new GrnSerialLabelsButton(*rig.container, QStringLiteral("grn_1"), parent); });
  // print() is called directly and its task awaited, so the message and the busy state can be read
  // straight afterwards without polling.
  test::awaitTask(button->print());
  EXPECT_EQ(rig.snack(), QStringLiteral("Offline — printing labels needs a connection"));
  EXPECT_FALSE(button->isBusy());
}

}  // namespace tavro::grn_detail_test
