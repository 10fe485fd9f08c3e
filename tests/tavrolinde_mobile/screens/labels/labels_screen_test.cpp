// The labels screen against the loopback labels API, driven by its keys: the default template per shop,
// the search pause and stale answers, copies and the print caption, printing through the fake dialog, the
// failed template load with Retry, zoom; the rules behind it as tables.
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::labels_test {

namespace {

// Covers the labels screen in two layers: plain functions that pick a template, format amounts and
// read copies, and the whole screen run against the loopback server. In the screen tests a route
// is set, open() shows the page, found() brings in search rows, and clicks by key change the
// selection, which is then read back from widgets and from the screen itself. Time for the search
// pause is fake and moved by advance, while server answers arrive in real time and are waited for
// with settleUntil. The locale belongs to the whole process, so tests that switch it put it back.
// The last test reaches the same screen through the app's route table.
LabelTemplate sourced(const char *id, std::optional<QString> source, bool isDefault) {
  LabelTemplate label;
  label.id = QString::fromLatin1(id);
  label.catalogSource = std::move(source);
  label.isDefault = isDefault;
  return label;
}

}  // namespace

// The order of preference runs from a template for the shop's own kind of goods, through the
// sourceless default, the first sourceless one and the first default, down to the first of the
// list. An empty list gives nullopt.
TEST(LabelsScreenRules, TheDefaultTemplatePrefersTheShopsCatalogue) {
  const auto drug = QStringLiteral("drug");
  struct Case {
    const char *what;
    BusinessVertical vertical;
    QList<LabelTemplate> templates;
    std::optional<QString> picked;
  };
  // Ids are chosen so that a simpler rule would fail. In the gadget case the mobile template comes
  // first and is the default, yet Y wins because the source ranks above the default flag. In the
  // motors case the drug default S is passed over, since a template made for other goods yields to
  // one without a source.
  const QList<Case> cases{
      {"a drug template beats a sourceless default", BusinessVertical::virarozi,
       {sourced("A", std::nullopt, true), sourced("B", drug, false)}, QStringLiteral("B")},
      {"the default among the source's templates", BusinessVertical::virarozi, {sourced("C", drug, false), sourced("D", drug, true)}, QStringLiteral("D")},
      {"gadget before mobile", BusinessVertical::gadget,
       {sourced("X", QStringLiteral("mobile"), true), sourced("Y", QStringLiteral("gadget"), false)}, QStringLiteral("Y")},
      {"no preferred source: the sourceless default", BusinessVertical::motors,
       {sourced("S", drug, true), sourced("N1", std::nullopt, false), sourced("N2", std::nullopt, true)}, QStringLiteral("N2")},
      {"else the first sourceless", BusinessVertical::supermarket, {sourced("S", drug, false), sourced("N1", std::nullopt, false)}, QStringLiteral("N1")},
      {"else the first default", BusinessVertical::supermarket, {sourced("S1", drug, false), sourced("S2", drug, true)}, QStringLiteral("S2")},
      {"else the first", BusinessVertical::supermarket, {sourced("S1", drug, false), sourced("S2", drug, false)}, QStringLiteral("S1")},
      {"none at all", BusinessVertical::virarozi, {}, std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(pickDefaultLabelTemplateId(c.templates, c.vertical), c.picked) << c.what;
}

TEST(LabelsScreenRules, AmountsCopiesAndRowTexts) {
  EXPECT_EQ(labelTaka(680000, false), QStringLiteral("Tk 6800"));
  EXPECT_EQ(labelTaka(680000, true), QStringLiteral("৳6800"));
  EXPECT_EQ(labelTaka(12345, false), QStringLiteral("Tk 123.45"));
  EXPECT_EQ(labelTaka(1205, true), QStringLiteral("৳12.05"));
  // Text that is not a number counts as 1, spaces around a number are ignored, and the result is
  // held within 1 to 500. So "-4" gives 1 and "9999" gives 500.
  const std::pair<const char *, int> copies[] = {{"0", 1}, {"abc", 1}, {"", 1}, {" 12 ", 12}, {"9999", 500}, {"-4", 1}, {"500", 500}};
  for (const auto &[text, count] : copies) EXPECT_EQ(labelCopiesFromText(QString::fromLatin1(text)), count) << text;

  LabelProductRow row;
  row.id = QStringLiteral("p1");
  row.name = QStringLiteral("Galaxy A55");
  row.nameBn = QStringLiteral("গ্যালাক্সি এ৫৫");
  row.pricePaisa = 4000000;
  // Lower than pricePaisa on purpose: 3899900 gives 38999 and 4000000 would give 40000, so the
  // printed price shows which field was used.
  row.unitPriceMinMinor = 3899900;
  row.inventoryMode = QStringLiteral("serialized");
  LabelData data = labelRowData(row, QStringLiteral("P1"), QStringLiteral("pos1|p|p1"), QStringLiteral("  "), true);
  EXPECT_EQ(data.name, QStringLiteral("গ্যালাক্সি এ৫৫")) << "a blank text prints the display name";
  EXPECT_EQ(data.price, QStringLiteral("৳38999")) << "a serialized row prints its lowest unit price";
  EXPECT_FALSE(data.mrp.has_value()) << "an MRP of 0 prints none";
  EXPECT_FALSE(data.batch.has_value());
  // The lowest unit price is still set here, so a missing price shows that it counts for
  // serialized rows and not for pooled ones.
  row.inventoryMode = QStringLiteral("pooled");
  row.pricePaisa = 0;
  EXPECT_FALSE(labelRowData(row, {}, {}, QStringLiteral(" Own text "), false).price.has_value());
  // The shop's own text replaces the product's name, with the spaces around it removed.
  EXPECT_EQ(labelRowData(row, {}, {}, QStringLiteral(" Own text "), false).name, QStringLiteral("Own text"));
}

class LabelsScreenTest : public ::testing::Test {
 protected:
  // The options let a derived fixture choose another kind of shop, because the rig signs in during
  // construction and the vertical must be known by then.
  explicit LabelsScreenTest(LabelsRigOptions options = {}) : rig(options) {}

  // Templates must be routed before this call. It also sets screen, which printNow and many of the
  // checks use, so it comes first in a test.
  LabelsScreen *open(bool bn = false) {
    screen = rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; });
    rig.settle(30);
    return screen;
  }
  void search(const QString &text) {
    rig.type(QStringLiteral("lblprint_search"), text);
  }
  // Sets the products answer, types a search and moves the fake time past the pause, then waits
  // for any row to appear. Since typing adds to what the search field holds, it is meant for one
  // call per test.
  void found(const Json &items) {
    rig.routeProducts(items);
    search(QStringLiteral("na"));
    rig.advance(250);
    rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("lblrow_")).isEmpty(); });
  }
  // A click toggles the row, so a second call with the same id takes the product out of the
  // selection again.
  void tick(const char *id) { rig.click(QStringLiteral("lblrow_") + QString::fromLatin1(id)); }
  QString caption() const { return rig.visible<QPushButton>(QStringLiteral("lblprint_print"))->text(); }
  QLineEdit *copies(const char *id) const { return rig.visible<QLineEdit>(QStringLiteral("lblcopies_") + QString::fromLatin1(id)); }
  // Clears the field with a key press, as staff would, so the line edit reports an edit by the
  // user; setText would report only a changed text. Without the clearing, new digits would be
  // added to the old ones.
  void typeCopies(const char *id, const QString &text) {
    QLineEdit *field = copies(id);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    rig.type(QStringLiteral("lblcopies_") + QString::fromLatin1(id), text);
  }
  // Calls print() itself and not the button, so printing can be tried when the button is disabled
  // or, without templates, not on the page at all.
  void printNow() {
    test::awaitTask(screen->print());
    rig.settle(30);
  }

  LabelsRig rig;
  LabelsScreen *screen = nullptr;
};

TEST_F(LabelsScreenTest, ThePharmacyGetsItsDrugTemplateAndTheSamplePreview) {
  // A is the default and comes first but has no source; B is for drugs and wins in the rig's
  // pharmacy.
  rig.routeTemplates(Json::array({templateJson("A", "Shelf", {{"is_default", true}}), templateJson("B", "Drug strip", {{"catalog_source", "drug"}})}));
  open();
  ASSERT_TRUE(screen->selectedTemplate().has_value());
  EXPECT_EQ(screen->selectedTemplate()->id, QStringLiteral("B"));
  auto *box = rig.visible<QComboBox>(QStringLiteral("lblprint_template"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), QStringLiteral("Drug strip · 50×30mm"));
  auto *preview = rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"));
  ASSERT_NE(preview, nullptr);
  // Nothing is ticked yet, so the preview shows the sample product.
  EXPECT_EQ(preview->data().barcode, QStringLiteral("P000042"));
  EXPECT_EQ(preview->data().mrp, QStringLiteral("6,800"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lblprint_zoom_value"))->text(), QStringLiteral("150%"));
  auto *zoom = rig.visible<QSlider>(QStringLiteral("lblprint_zoom"));
  // The slider's own ends are used, so the limits of 0.5 and 3.0 are checked without relying on
  // its scale.
  zoom->setValue(zoom->minimum());
  EXPECT_EQ(screen->zoom(), 0.5);
  zoom->setValue(zoom->maximum());
  EXPECT_EQ(screen->zoom(), 3.0);
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lblprint_zoom_value"))->text(), QStringLiteral("300%"));
  // At zoom 3 a label of 50 by 30 mm takes 50 × 3 × 3.78 = 567 by 30 × 3 × 3.78 = 340.2 pixels,
  // rounded to 340.
  EXPECT_EQ(preview->boxSize(), QSize(int(std::lround(50 * 3 * 3.78)), int(std::lround(30 * 3 * 3.78))));
  EXPECT_EQ(rig.requests("GET", "/api/labels/templates").size(), 1);

  box->setCurrentIndex(0);
  // QComboBox sends activated only for a choice made by the user, so setting the index in code has
  // to be followed by the signal.
  emit box->activated(0);
  EXPECT_EQ(screen->selectedTemplate()->id, QStringLiteral("A"));
}

TEST_F(LabelsScreenTest, OneSearchAfterThePauseAndOnlyTheNewestAnswerCounts) {
  rig.routeTemplates(Json::array({templateJson("A", "Shelf")}));
  open();
  // The gate holds back the first answer until release, which lets the second search overtake it.
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json{{"items", Json::array({productJson("old", "Old answer")})}});
  held.heldBy(gate);
  // The queued answer goes to the first request, and the route set below serves those after it.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), held);
  rig.routeProducts(Json::array({productJson("p1", "Napa 500"), productJson("p2", "Napa Extra", {{"sku", "NX-1"}, {"variant_label", "10 tabs"}})}));
  search(QStringLiteral("nap"));
  // With 200 ms nothing has been asked; the next 50 complete the pause of 250.
  rig.advance(200);
  EXPECT_EQ(rig.requests("GET", "/api/products").size(), 0) << "no request while typing";
  rig.advance(50);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/products").size() == 1; }));
  EXPECT_EQ(rig.requests("GET", "/api/products")[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("nap"));
  EXPECT_EQ(rig.requests("GET", "/api/products")[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("25"));
  // Typed while the first answer is still held, so two requests are under way and the newer is
  // answered first.
  search(QStringLiteral("a"));
  rig.advance(250);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblrow_p1")) != nullptr; }));
  gate->release();
  // Waits up to 150 ms for something that must not happen, giving the late answer time to arrive.
  // A check straight after release could pass before it had come in.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblrow_old")) != nullptr; }, 150)) << "the older answer came last and is dropped";
  EXPECT_EQ(rig.visible(QStringLiteral("lblrow_old")), nullptr) << "the older answer came last and is dropped";
  EXPECT_EQ(rig.visible<QCheckBox>(QStringLiteral("lblrow_p1"))->text(), QStringLiteral("Napa 500"));

  // Ticked before the results are emptied, so the end of the test can show that the selection does
  // not depend on the rows.
  tick("p2");
  // Taken after both searches, so any growth from here on would come from the spaces.
  const int before = int(rig.requests("GET", "/api/products").size());
  auto *field = rig.visible<QLineEdit>(QStringLiteral("lblprint_search"));
  field->clear();
  rig.type(QStringLiteral("lblprint_search"), QStringLiteral("   "));
  rig.advance(250);
  rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("lblrow_")).isEmpty(); });
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("lblrow_")).isEmpty()) << "spaces empty the results";
  // a search for the spaces would be asked within this time
  EXPECT_FALSE(rig.settleUntil([&] { return int(rig.requests("GET", "/api/products").size()) > before; }, 60)) << "without a request";
  EXPECT_EQ(rig.requests("GET", "/api/products").size(), before) << "without a request";
  EXPECT_NE(rig.visible(QStringLiteral("lblsel_p2")), nullptr) << "the selection outlives the results";
}

TEST_F(LabelsScreenTest, CopiesStayWithinOneToFiveHundredAndTheCaptionCountsThem) {
  rig.routeTemplates(Json::array({templateJson("A", "Shelf")}));
  open();
  // p1 has a SKU and p2 has none, which lets the preview's barcode tell which of them is first in
  // the selection.
  found(Json::array({productJson("p1", "Napa 500", {{"sku", "NP-500"}}), productJson("p2", "Seclo 20")}));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("lblprint_print"))->isEnabled());
  tick("p1");
  tick("p2");
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lblprint_selected_heading"))->text(), QStringLiteral("Selected (2)"));
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"))->data().barcode, QStringLiteral("NP-500")) << "the first ticked, its SKU";
  // One copy is the least, so minus leaves the count where it is.
  rig.click(QStringLiteral("lblminus_p1"));
  EXPECT_EQ(screen->selection()[0].copies, 1);
  EXPECT_EQ(copies("p1")->text(), QStringLiteral("1"));
  // The count and the text are kept apart: "0" counts as 1 but is not rewritten, so the field does
  // not change under the hands of someone still typing.
  typeCopies("p1", QStringLiteral("0"));
  EXPECT_EQ(screen->selection()[0].copies, 1);
  EXPECT_EQ(copies("p1")->text(), QStringLiteral("0")) << "the field keeps what was typed";
  typeCopies("p1", QStringLiteral("x"));
  EXPECT_EQ(screen->selection()[0].copies, 1);
  typeCopies("p1", QStringLiteral(" 12 "));
  EXPECT_EQ(screen->selection()[0].copies, 12);
  typeCopies("p1", QStringLiteral("9999"));
  EXPECT_EQ(screen->selection()[0].copies, 500);
  // The count is already at its limit of 500 and stays there, but the button replaces the typed
  // "9999" with the real count.
  rig.click(QStringLiteral("lblplus_p1"));
  EXPECT_EQ(screen->selection()[0].copies, 500);
  EXPECT_EQ(copies("p1")->text(), QStringLiteral("500")) << "plus rewrites the field";
  typeCopies("p1", QStringLiteral("3"));
  // p2 goes from 1 to 2, and with 3 of p1 the caption counts labels and not products: 3 + 2 = 5.
  rig.click(QStringLiteral("lblplus_p2"));
  EXPECT_EQ(caption(), QStringLiteral("Print 5 label(s)"));

  tick("p1");
  // Qt carries out deleteLater from the event loop. Sending those events here removes widgets
  // given up on unticking, so that a later lookup by key cannot meet an old one.
  rig.deferred();
  tick("p1");
  // Ticked again, p1 goes to the end of the selection with one copy instead of its former 3. That
  // leaves p2 first, which the preview shows next.
  EXPECT_EQ(screen->selection().last().copies, 1) << "ticked again it starts over";
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"))->data().barcode, QStringLiteral("P000000"))
      << "now the first ticked has no SKU";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("lblname_p1"))->text(), QStringLiteral("Napa 500"));
  rig.deferred();
  // Removing from the selection also unticks the search row, and p1, now the only one left,
  // supplies the preview again.
  rig.click(QStringLiteral("lblremove_p2"));
  rig.deferred();
  EXPECT_EQ(rig.visible(QStringLiteral("lblsel_p2")), nullptr);
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("lblrow_p2"))->isChecked());
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"))->data().barcode, QStringLiteral("NP-500"));
}

TEST_F(LabelsScreenTest, PrintsWhatTheServerGaveCodesAndSkipsTheRest) {
  // With QR the printed code carries label_code and not the barcode, as the decoded pages below
  // show.
  rig.routeTemplates(Json::array({templateJson("A", "Shelf", {{"symbology", "qr"}})}));
  open();
  found(Json::array({productJson("p1", "Napa 500"), productJson("p2", "Seclo 20"), productJson("p3", "Maxpro")}));
  tick("p1");
  tick("p2");
  tick("p3");
  rig.click(QStringLiteral("lblplus_p2"));
  // p1 gets a new code, p2 comes without the generated mark, and p3 is missing from the answer. So
  // the message counts 1 and the print covers two of the three products.
  rig.routeAssigned(Json::array({Json{{"product_id", "p1"}, {"barcode", "P000001"}, {"label_code", "pos1|p|p1"}, {"generated", true}},
                                 Json{{"product_id", "p2"}, {"barcode", "P000002"}, {"label_code", "pos1|p|p2"}}}));
  QString snackAtDialog;
  // Reads the message from within the dialog call, since afterwards it could not be told whether
  // it came before or after the dialog opened.
  rig.dialogs->whilePrinting = [&] { snackAtDialog = rig.snackText(); };
  rig.click(QStringLiteral("lblprint_print"));
  // Waits for the job and for the end of printing, because the error text and the button are
  // checked in their final state.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->printedJobs.size() == 1 && !screen->isPrinting(); }));
  // The ids go out in the order ticked, once per product whatever the number of copies.
  EXPECT_EQ(rig.requests("POST", "/api/labels/assign-barcodes")[0].bodyJson()["product_ids"], Json::array({"p1", "p2", "p3"}));
  EXPECT_EQ(snackAtDialog, QStringLiteral("Generated 1 new barcode(s).")) << "told before the dialog opens";
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("labels"));
  const test::ReadPdf printed = printedLabels(*rig.dialogs);
  ASSERT_EQ(printed.pageCount(), 3) << "p1 once, p2 twice, p3 without a code left out";
  EXPECT_EQ(decodedCodes(printed.pages[0]), QStringList{QStringLiteral("QRCode:pos1|p|p1")});
  // Pages follow the selection with copies together, so the third page is the second copy of p2.
  EXPECT_EQ(decodedCodes(printed.pages[2]), QStringList{QStringLiteral("QRCode:pos1|p|p2")});
  EXPECT_EQ(screen->errorText(), QString()) << "no message for the product left out";
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("lblprint_print"))->isEnabled());

  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"), refusal(422, "validation_failed", "nope"));
  printNow();
  // The page words the failure itself; the server's own "nope" is not shown.
  EXPECT_EQ(screen->errorText(), QStringLiteral("Please check your inputs and try again."));
  EXPECT_FALSE(screen->isPrinting());
  EXPECT_EQ(screen->selection().size(), 3) << "the selection survives a failure";
  // A successful answer without any codes leaves no label to draw, which is reported, unlike the
  // single product left out above.
  rig.routeAssigned(Json::array());
  printNow();
  EXPECT_EQ(screen->errorText(), QStringLiteral("Nothing to print."));
}

TEST_F(LabelsScreenTest, PrintingNeedsATemplateAndAProduct) {
  rig.routeTemplates(Json::array());
  open();
  EXPECT_EQ(rig.visible(QStringLiteral("lblprint_template")), nullptr);
  // Without a template there is neither a picker nor a preview panel, so the print below goes
  // through the method.
  EXPECT_EQ(rig.visible(QStringLiteral("lblprint_panel")), nullptr);
  printNow();
  // Template and product are both missing here, and the template is named first.
  EXPECT_EQ(screen->errorText(), QStringLiteral("Choose a template."));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lblprint_error"))->text(), QStringLiteral("Choose a template."));
  rig.routeTemplates(Json::array({templateJson("A", "Shelf")}));
  // Loads again on the open page, so that the product is now the only thing missing.
  test::awaitTask(screen->loadTemplates());
  printNow();
  EXPECT_EQ(screen->errorText(), QStringLiteral("Select a product."));
  // Both attempts stopped before the server was asked to assign any barcode.
  EXPECT_EQ(rig.requests("POST", "/api/labels/assign-barcodes").size(), 0);
}

TEST_F(LabelsScreenTest, AFailedTemplateLoadIsAnErrorWithRetry) {
  // The first load takes this queued refusal; Retry then meets the route set on the next line.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), refusal(503, "unavailable", "down"));
  rig.routeTemplates(Json::array({templateJson("A", "Shelf")}));
  open();
  ASSERT_NE(rig.visible(QStringLiteral("labels-error")), nullptr) << "a failure is not \"no templates\"";
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("labels-error-text"))->text(), QStringLiteral("Server problem — please try again shortly."));
  {
    // A language switched while the failure shows words it anew, nothing asked of the server again.
    struct RestoreLocale {
      // Remembers the locale on construction and restores it on leaving the block, even when a
      // failed ASSERT returns early. Otherwise later tests in the process would run in Bengali.
      QLocale saved = QLocale();
      ~RestoreLocale() { setAppLocale(saved); }
    } restore;
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const auto worded = [&] {
      auto *text = rig.visible<QLabel>(QStringLiteral("labels-error-text"));
      // The label is looked up anew on each try and checked for null, so the wait also works if
      // the switch replaces the widget.
      return text && text->text() == QStringLiteral("সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।");
    };
    EXPECT_TRUE(rig.settleUntil(worded)) << "the failure is worded in Bengali and still shows";
    // The stored failure is worded again from what the page holds, without another load.
    EXPECT_EQ(rig.server.requestCount(), asked);
  }
  rig.click(QStringLiteral("labels-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblprint_template")) != nullptr; }));
  EXPECT_EQ(screen->selectedTemplate()->id, QStringLiteral("A"));
}

// Signed in as before but as a gadget shop, which changes the preferred template source and the
// sample product.
class LabelsScreenBengaliGadgetTest : public LabelsScreenTest {
 protected:
  LabelsScreenBengaliGadgetTest() : LabelsScreenTest(LabelsRigOptions{true, BusinessVertical::gadget}) {}
};

TEST_F(LabelsScreenBengaliGadgetTest, CaptionAndSampleInBengali) {
  // The mobile template is first and the default, so picking Y shows that the gadget source
  // decides on the screen too, not just in the rule table.
  rig.routeTemplates(Json::array({templateJson("X", "Phone", {{"catalog_source", "mobile"}, {"is_default", true}}),
                                  templateJson("Y", "Gadget", {{"catalog_source", "gadget"}})}));
  open(true);
  EXPECT_EQ(screen->selectedTemplate()->id, QStringLiteral("Y"));
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"))->data().name, QStringLiteral("নমুনা ডিভাইস"));
  found(Json::array({productJson("p1", "Galaxy", {{"name_bn", "গ্যালাক্সি"}})}));
  tick("p1");
  rig.click(QStringLiteral("lblplus_p1"));
  EXPECT_EQ(caption(), QStringLiteral("২টি লেবেল প্রিন্ট")) << "a count in Bengali reads in Bengali digits";
  // The editable label text starts from the Bengali name when the page is in Bengali.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("lblname_p1"))->text(), QStringLiteral("গ্যালাক্সি"));
}

// A language switched while the labels page is open: no English text is left where the page has a Bengali
// one, the search, a label text and copies as typed stay, the counts read in Bengali digits and nothing is
// asked of the server again.
TEST(LabelsLanguage, ALanguageSwitchTurnsTheOpenPageBengaliKeepingWhatWasTyped) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Brings a page to one fixed state, with two products ticked and p1 at two copies, and returns
  // the texts showing in its window. Running the same steps in both languages makes the two sets
  // comparable.
  const auto opened = [](LabelsRig &rig, bool bengali) {
    rig.routeTemplates(Json::array({templateJson("A", "Shelf", {{"is_default", true}}), templateJson("B", "Drug strip", {{"catalog_source", "drug"}})}));
    rig.routeProducts(Json::array({productJson("p1", "Napa 500", {{"sku", "NP-500"}}), productJson("p2", "Seclo 20")}));
    rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1000, 700}, bengali);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; }));
    rig.type(QStringLiteral("lblprint_search"), QStringLiteral("na"));
    rig.advance(250);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblrow_p2")) != nullptr; }));
    rig.click(QStringLiteral("lblrow_p1"));
    rig.click(QStringLiteral("lblrow_p2"));
    rig.click(QStringLiteral("lblplus_p1"));
    rig.settle(60);
    return test::settledTextsIn(rig.window());
  };
  // Two reference pages are opened, one per language, and a third that is switched while open.
  // Comparing them tells text that should have changed from text, such as product names, that
  // reads the same in both.
  LabelsRig english;
  const QSet<QString> englishTexts = opened(english, false);
  LabelsRig bengali;
  const QSet<QString> bengaliTexts = opened(bengali, true);
  LabelsRig rig;
  opened(rig, false);
  // Edited after the references were taken, so this text is in neither set and tests purely that
  // typing is kept.
  auto *name = rig.visible<QLineEdit>(QStringLiteral("lblname_p2"));
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Backspace);
  rig.type(QStringLiteral("lblname_p2"), QStringLiteral("Seclo strip"));
  // Counted just before the switch, so a reload caused by it would show up at the end.
  const int asked = rig.server.requestCount();
  setAppLocale(localeOf(AppLanguage::bn));
  rig.settle(60);
  const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // A check on the comparison itself: given the unswitched English texts, it must report some as
  // left. Without this, an empty result above could also mean that it finds nothing at all.
  EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("lblprint_search"))->text(), QStringLiteral("na"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("lblname_p2"))->text(), QStringLiteral("Seclo strip"));
  // Keeping the focus means that staff can go on typing after the switch.
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("lblname_p2"))->hasFocus());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("lblcopies_p1"))->text(), QStringLiteral("2"));
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("lblrow_p1"))->isChecked());
  // Two copies of p1 and one of p2 make three, now in Bengali digits.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("lblprint_print"))->text(), QStringLiteral("৩টি লেবেল প্রিন্ট"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lblprint_selected_heading"))->text(), QStringLiteral("নির্বাচিত (২)"));
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
}

// Builds the page with the factory from the app's real routes, since the rig's own router knows
// its two paths by pattern and name only. The empty RouterState shows that the page needs nothing
// from the path.
TEST(LabelsRoute, TheMoreHubsLabelsPageIsTheLabelsScreen) {
  LabelsRig rig;
  rig.routeTemplates(Json::array({templateJson("A", "Shelf")}));
  const std::vector<Route> routes = buildAppRoutes();
  const auto found = std::find_if(routes.begin(), routes.end(), [](const Route &route) { return route.name == QLatin1String("labels"); });
  ASSERT_NE(found, routes.end());
  EXPECT_EQ(found->pattern, QStringLiteral("/home/labels"));
  // Stops the test here if the route has no page, because the factory is called on the next line.
  ASSERT_TRUE(bool(found->page)) << "no placeholder";
  QWidget *page = rig.show([&](QWidget *parent) { return found->page(RouterState{}, *rig.container, *rig.router, parent); });
  EXPECT_NE(qobject_cast<LabelsScreen *>(page), nullptr);
  // Seeing the template picker means that the page made this way has also loaded its data through
  // the container it was given.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblprint_template")) != nullptr; }));
  EXPECT_NE(rig.visible(QStringLiteral("help-action-labels")), nullptr);
}

}  // namespace tavro::labels_test
