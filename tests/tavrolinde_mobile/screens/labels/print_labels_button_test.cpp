// The print-labels button against the loopback labels API and the fake print dialog: which template it
// picks, what it prints for products and units (read back from the printed document), what it tells, and
// that it is never left busy.
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <algorithm>
#include <cmath>

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::labels_test {

// Calls the picking function directly, with no button or server, so each rule shows by itself.
TEST(PrintLabelsPick, OneTemplateServesTheRun) {
  // Only the imei flag sets a field list here; without it the template keeps the fields it is
  // built with.
  const auto make = [](const char *id, LabelMedia media, bool isDefault, bool imei) {
    LabelTemplate label;
    label.id = QString::fromLatin1(id);
    label.media = media;
    label.isDefault = isDefault;
    if (imei) label.fields.fields = {QStringLiteral("name"), QStringLiteral("imei")};
    return label;
  };
  struct Case {
    const char *what;
    QList<LabelTemplate> templates;
    bool units;
    std::optional<QString> picked;
  };
  // Units look for a template with an imei field first, a default one before others. Failing that,
  // they follow the products' rule: the default roll, then the first roll, then the first template
  // of any kind. In the third case the sheet is the default, but it has neither imei nor roll, so
  // the roll wins.
  const QList<Case> cases{
      {"units: a default with imei beats a default roll", {make("roll", LabelMedia::roll, true, false), make("imei", LabelMedia::sheet, true, true)}, true,
       QStringLiteral("imei")},
      {"units: any with imei before the rolls", {make("roll", LabelMedia::roll, true, false), make("imei", LabelMedia::sheet, false, true)}, true,
       QStringLiteral("imei")},
      {"units without an imei template fall to the roll rule", {make("sheet", LabelMedia::sheet, true, false), make("roll", LabelMedia::roll, false, false)},
       true, QStringLiteral("roll")},
      {"products: the default roll", {make("r1", LabelMedia::roll, false, false), make("r2", LabelMedia::roll, true, false)}, false, QStringLiteral("r2")},
      {"products: else the first roll", {make("s1", LabelMedia::sheet, true, false), make("r1", LabelMedia::roll, false, false)}, false, QStringLiteral("r1")},
      {"sheets only: the first, even before a default", {make("s1", LabelMedia::sheet, false, false), make("s2", LabelMedia::sheet, true, false)}, false,
       QStringLiteral("s1")},
      {"none", {}, true, std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<LabelTemplate> picked = pickLabelTemplate(c.templates, c.units);
    // Compared as optionals, so an empty list has to give no pick at all, not a template with an
    // empty id.
    EXPECT_EQ(picked ? std::optional<QString>(picked->id) : std::nullopt, c.picked) << c.what;
  }
}

// Tests route the templates and codes first, then call open() and press(). What was printed is
// read from the fake dialog, what was told from the snack text.
class PrintLabelsButtonTest : public ::testing::Test {
 protected:
  // With no alignment the column stretches the button over its full width; a given one leaves it
  // at its own width. It may be called again within a test to show a new button.
  PrintLabelsButton *open(QList<ProductLabelTarget> products, QList<UnitLabelTarget> units, Qt::Alignment align = {}) {
    button = rig.show([&](QWidget *parent) {
      auto *page = new QWidget(parent);
      auto *column = new QVBoxLayout(page);
      auto *made = new PrintLabelsButton(*rig.container, products, units, std::nullopt, page);
      column->addWidget(made, 0, align);
      column->addStretch(1);
      return page;
    })->findChild<PrintLabelsButton *>(QStringLiteral("print-labels-button"));
    return button;
  }
  // Waits for the whole run, from fetching the template to the end of printing or a failure, and
  // then a little longer for the message to show.
  void press() {
    rig.click(QStringLiteral("print-labels-button"));
    rig.settleUntil([&] { return !button->isBusy(); });
    rig.settle(30);
  }
  // Passes copies through unchanged, so a test can also ask for 0.
  static ProductLabelTarget product(const char *id, int copies) {
    return ProductLabelTarget{QString::fromLatin1(id), QStringLiteral("Napa ") + QString::fromLatin1(id), QStringLiteral("SKU-1"),
                              QStringLiteral("B1"), QStringLiteral("06/2027"), copies};
  }
  // One entry of the server's answer. Barcode and label code differ on purpose, so the decoded
  // print tells which of them was used.
  static Json code(const char *id, const char *barcode, bool generated) {
    return Json{{"product_id", id}, {"barcode", barcode}, {"label_code", std::string("pos1|p|") + id}, {"generated", generated}};
  }

  LabelsRig rig;
  PrintLabelsButton *button = nullptr;
};

TEST_F(PrintLabelsButtonTest, CopiesOfEachProductWithACodeAndTheNewCodesToldFirst) {
  rig.routeTemplates(Json::array({templateJson("roll", "Roll", {{"is_default", true}})}));
  rig.routeAssigned(Json::array({code("p1", "P000001", true), code("p2", "P000002", true)}));
  open({product("p1", 0), product("p2", 3)}, {});
  EXPECT_TRUE(button->isEnabled());
  // Read while the dialog is printing, which proves that the message about new codes comes before
  // the print and not after it.
  QString snackAtDialog;
  rig.dialogs->whilePrinting = [&] { snackAtDialog = rig.snackText(); };
  press();
  ASSERT_EQ(rig.dialogs->printedJobs.size(), 1);
  EXPECT_EQ(snackAtDialog, QStringLiteral("Generated 2 new barcode(s)."));
  const test::ReadPdf printed = printedLabels(*rig.dialogs);
  // Zero copies count as one, so p1 fills page 0 and p2 pages 1 to 3, four in all.
  ASSERT_EQ(printed.pageCount(), 4) << "0 copies print one, then three";
  EXPECT_EQ(decodedCodes(printed.pages[0]), QStringList{QStringLiteral("Code128:P000001")});
  EXPECT_EQ(decodedCodes(printed.pages[3]), QStringList{QStringLiteral("Code128:P000002")});
  EXPECT_TRUE(button->isEnabled());

  // The answer now lacks p1, so only the three copies of p2 remain.
  rig.routeAssigned(Json::array({code("p2", "P000002", false)}));
  press();
  EXPECT_EQ(printedLabels(*rig.dialogs).pageCount(), 3) << "a product without a code is left out";
}

TEST_F(PrintLabelsButtonTest, AUnitCarriesItsTrimmedCodeAsItsPayload) {
  // The roll is the default, but the second template has the imei field and so wins for units. Its
  // qr symbology is why a QR code is decoded below.
  rig.routeTemplates(Json::array({templateJson("roll", "Roll", {{"is_default", true}}),
                                  templateJson("unit", "Unit", {{"symbology", "qr"}, {"fields", {{"fields", Json::array({"name", "imei"})}}}})}));
  open({}, {UnitLabelTarget{QStringLiteral("Galaxy A55"), QStringLiteral("  356789012345678 "), QStringLiteral("SN-1"), QStringLiteral("Navy")}});
  press();
  ASSERT_EQ(rig.dialogs->printedJobs.size(), 1);
  // The spaces around the code are gone, and the payload is put together by the app as prefix,
  // kind and code.
  EXPECT_EQ(decodedCodes(printedLabels(*rig.dialogs).pages.value(0)), QStringList{QStringLiteral("QRCode:pos1|u|356789012345678")});
  EXPECT_EQ(rig.requests("POST", "/api/labels/assign-barcodes").size(), 0) << "units need no barcode from the server";
}

TEST_F(PrintLabelsButtonTest, NothingToPrintForUnitsWithoutACode) {
  rig.routeTemplates(Json::array({templateJson("roll", "Roll")}));
  // A blank code and a null one are treated alike, and the serial number in the second case does
  // not stand in for the missing code.
  const QList<QList<UnitLabelTarget>> cases{{UnitLabelTarget{QStringLiteral("Phone"), QStringLiteral("  "), QStringLiteral(" "), {}}},
                                            {UnitLabelTarget{QStringLiteral("Phone"), QString(), QStringLiteral("SN-9"), {}}}};
  for (const QList<UnitLabelTarget> &units : cases) {
    open({}, units);
    // The button does not judge its units beforehand; having nothing to print comes out only on
    // pressing.
    EXPECT_TRUE(button->isEnabled());
    press();
    EXPECT_EQ(rig.snackText(), QStringLiteral("Nothing to print."));
    EXPECT_EQ(rig.dialogs->printedJobs.size(), 0);
    EXPECT_FALSE(button->isBusy());
  }
}

// Lets one button fail at each stage in turn: fetching templates, finding none, getting barcodes,
// printing. Each further press works only if the failure before it left the button ready.
TEST_F(PrintLabelsButtonTest, FailuresAreToldInTheSharedWordsAndLeaveItReady) {
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), refusal(503, "unavailable", "down"));
  open({product("p1", 1)}, {});
  press();
  EXPECT_EQ(rig.snackText(), QStringLiteral("Server problem — please try again shortly.")) << "a failed fetch is not \"no template\"";
  rig.routeTemplates(Json::array());
  press();
  EXPECT_EQ(rig.snackText(), QStringLiteral("No label template available."));
  rig.routeTemplates(Json::array({templateJson("roll", "Roll")}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/assign-barcodes"), refusal(422, "validation_failed", "bad ids"));
  press();
  EXPECT_EQ(rig.snackText(), QStringLiteral("Please check your inputs and try again."));
  rig.routeAssigned(Json::array({code("p1", "P000001", false)}));
  // An exception from inside the print has to end in the general message, without its own text,
  // and must still clear the busy state.
  rig.dialogs->whilePrinting = [] { throw std::runtime_error("the printer went away"); };
  press();
  EXPECT_EQ(rig.snackText(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_FALSE(button->isBusy());
  EXPECT_TRUE(button->isEnabled());
}

// While a print runs the ring stands where the printer icon stood, beside the caption and not over it: the
// caption's pixels (the button grabbed with the ring hidden) and the ring's square share no column.
TEST_F(PrintLabelsButtonTest, TheBusyRingTakesTheIconsPlaceBesideTheCaption) {
  // The template answer is held back at the gate, which keeps the button busy for as long as the
  // measuring takes.
  const auto gate = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"),
                     okData(Json{{"templates", Json::array({templateJson("roll", "Roll")})}}).heldBy(gate));
  // At its own width, as the receipt page shows it, where a ring over the caption shows.
  open({product("p1", 1)}, {}, Qt::AlignLeft);
  const int idleWidth = button->width();
  rig.click(QStringLiteral("print-labels-button"));
  rig.settleUntil([&] { return button->isBusy(); });
  auto *ring = button->findChild<ButtonSpinner *>();
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->isVisible());
  EXPECT_EQ(button->width(), idleWidth) << "the caption keeps its place while busy";
  // Hidden only for the grab, so the picture holds the caption alone. It is shown again afterwards
  // because the last check is that the button itself hides it when the run ends.
  ring->hide();
  const QImage caption = button->grab().toImage();
  ring->show();
  // Inside the outline: its border would read as ink.
  const int inset = int(6 * caption.devicePixelRatio());
  // A point just inside the left edge at half height, taken as the background colour that the
  // caption is told apart from.
  const QColor ground = caption.pixelColor(inset, caption.height() / 2);
  // Starting values that cross over: if no ink is found, first stays at the width and last at -1,
  // and the assertion below fails.
  int first = caption.width(), last = -1;
  for (int x = inset; x < caption.width() - inset; ++x) {
    for (int y = caption.height() / 4; y < caption.height() * 3 / 4; ++y) {
      const QColor c = caption.pixelColor(x, y);
      // A clear difference in lightness is asked for, so faint shading is not taken for text.
      if (std::abs(c.lightness() - ground.lightness()) > 60) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  ASSERT_LT(first, last) << "the caption is drawn";
  const qreal dpr = caption.devicePixelRatio();
  // QRect's right() is the last column inside, so one is added to get the first column past the
  // ring. The factor turns widget units into image pixels: a right() of 27 at a ratio of 2 gives
  // 56.
  const int ringRight = int((ring->geometry().right() + 1) * dpr);
  EXPECT_LE(ringRight, first) << "the ring ends before the caption starts";
  EXPECT_GE(ring->geometry().left(), 4) << "the ring stays inside the button";
  // Lets the held answer through, without which the run could not end.
  gate->release();
  rig.settleUntil([&] { return !button->isBusy(); });
  EXPECT_FALSE(ring->isVisible());
}

// A language switched while the button shows turns its own caption; a caption its host gave stays the host's.
TEST(PrintLabelsButtonLanguage, TheDefaultCaptionFollowsASwitch) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Set before the buttons are built, so the first caption checked is the English one.
  setAppLocale(localeOf(AppLanguage::en));
  LabelsRig rig;
  QWidget *page = rig.show([&](QWidget *parent) {
    auto *made = new QWidget(parent);
    auto *column = new QVBoxLayout(made);
    column->addWidget(new PrintLabelsButton(*rig.container, {}, {UnitLabelTarget{QStringLiteral("Phone"), QStringLiteral("35"), {}, {}}},
                                            std::nullopt, made));
    auto *given = new PrintLabelsButton(*rig.container, {}, {}, QStringLiteral("Print label"), made);
    // Both buttons carry the same object name by default, so this one is renamed for findChild to
    // tell them apart.
    given->setObjectName(QStringLiteral("given-caption"));
    column->addWidget(given);
    return made;
  });
  auto *own = page->findChild<PrintLabelsButton *>(QStringLiteral("print-labels-button"));
  auto *given = page->findChild<PrintLabelsButton *>(QStringLiteral("given-caption"));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(own->text(), QStringLiteral("Print labels"));
  setAppLocale(localeOf(AppLanguage::bn));
  // Waited for, as the new caption may come only after events have been handled.
  EXPECT_TRUE(rig.settleUntil([&] { return own->text() == QStringLiteral("লেবেল প্রিন্ট"); })) << own->text().toStdString();
  EXPECT_EQ(given->text(), QStringLiteral("Print label"));
  setAppLocale(localeOf(AppLanguage::en));
  // Going back shows that the caption follows every switch and is not turned just once.
  EXPECT_TRUE(rig.settleUntil([&] { return own->text() == QStringLiteral("Print labels"); })) << own->text().toStdString();
}

}  // namespace tavro::labels_test
