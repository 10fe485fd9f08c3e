// The label preview (box size, font pixels, the code type a text previews as, the QR side, the price line
// captions, what it paints) and the printer help; the designer driven as a person would: chips, a drag of a
// box and of its handle, the font buttons, the palette by vertical, Bengali texts.
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace tavro::labels_test {

namespace {

// Only the size, the symbology and an id are set. Each test adds the flow fields or the free
// layout it needs.
LabelTemplate sized(qint64 w, qint64 h, LabelSymbology symbology = LabelSymbology::code128) {
  LabelTemplate label;
  label.id = QStringLiteral("t");
  label.widthMm = w;
  label.heightMm = h;
  label.symbology = symbology;
  return label;
}

// How many dark pixels the widget paints.
int inkOf(QWidget *widget) {
  // Counts what the widget really paints, so one call can be compared with the next after setData.
  // The loops leave out the outer two pixels on each side, which keeps the frame out of the count
  // and lets a label with nothing on it give exactly 0. Greys of 100 and lighter don't count
  // either.
  const QImage image = widget->grab().toImage();
  int dark = 0;
  for (int y = 2; y < image.height() - 2; ++y) {
    for (int x = 2; x < image.width() - 2; ++x) dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
  }
  return dark;
}

}  // namespace

// The scale is pixels per millimetre: 50 × 30 mm at 4 is 200 × 120.
TEST(LabelPreviewMeasures, BoxFontAndQrFollowTheScale) {
  test::ScreenRig rig;
  auto *preview = rig.show([](QWidget *parent) { return new LabelPreview(sized(50, 30), labelSampleData(), 4, QStringLiteral("MRP"), parent); });
  EXPECT_EQ(preview->boxSize(), QSize(200, 120));
  // 1.5 × 3.78 is 5.67 pixels per millimetre, so 283.5 × 170.1 is rounded to 284 × 170.
  preview->setScale(1.5 * 3.78);
  EXPECT_EQ(preview->size(), QSize(284, 170));
  // A point is 25.4 / 72 mm, so 10 pt is 3.528 mm, and at 3.78 pixels per millimetre that is about
  // 13.3 pixels.
  EXPECT_NEAR(previewFontPixels(10, 3.78), 13.3, 0.05);
  // The QR side is the shorter side of its box, held between 8 and 400 pixels. The next two checks
  // take it past each limit.
  EXPECT_NEAR(previewQrSide(30, 20), 20, 1e-9);
  EXPECT_NEAR(previewQrSide(2, 1), 8, 1e-9) << "a tiny box still gets an 8-pixel code, overflowing it";
  EXPECT_NEAR(previewQrSide(900, 700), 400, 1e-9);
}

// std::nullopt means that the text isn't previewed as a linear code at all, which is a different
// answer from falling back to Code 128.
TEST(LabelPreviewMeasures, TheCodeTypeFollowsThePrintRules) {
  struct Case {
    LabelSymbology symbology;
    const char *text;
    std::optional<LabelCodeType> type;
  };
  // For 400638133393 the weighted digit sum (weights 1 and 3 in turn) is 89, so the check digit is
  // 1. The same digits ending in 2 are no valid EAN-13, yet they are plain ASCII and still fit
  // Code 128. Bengali text fits neither.
  const Case cases[] = {
      {LabelSymbology::ean13, "4006381333931", LabelCodeType::ean13},
      {LabelSymbology::ean13, "4006381333932", LabelCodeType::code128},  // wrong check digit
      {LabelSymbology::code128, "P000042", LabelCodeType::code128},
      {LabelSymbology::code128, "নাপা", std::nullopt},
      {LabelSymbology::qr, "P000042", std::nullopt},
      {LabelSymbology::datamatrix, "P000042", std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(previewLinearType(c.symbology, QString::fromUtf8(c.text)), c.type) << c.text;
}

TEST(LabelPreviewMeasures, TheFlowCaptionIsTheHostsThePrintAndFreeLayoutSayMrp) {
  LabelTemplate label = sized(50, 30);
  // Price is listed before MRP on purpose: the line still comes out with the MRP first, so its
  // order doesn't follow the field list.
  label.fields.fields = {QStringLiteral("price"), QStringLiteral("mrp")};
  LabelData data;
  data.price = QStringLiteral("Tk 12");
  data.mrp = QStringLiteral("15");
  EXPECT_EQ(labelPriceLine(label, data, QStringLiteral("MRP")), QStringLiteral("MRP 15  Tk 12"));
  // Only the caption before the MRP amount changes with the argument. elementText takes no caption
  // and writes its own "MRP".
  EXPECT_EQ(labelPriceLine(label, data, QStringLiteral("Price")), QStringLiteral("Price 15  Tk 12"));
  EXPECT_EQ(elementText(QStringLiteral("mrp"), data), QStringLiteral("MRP 15")) << "print and free layout";
  // Without an MRP its caption and the gap after it must go too, leaving the price alone.
  data.mrp.reset();
  EXPECT_EQ(labelPriceLine(label, data, QStringLiteral("Price")), QStringLiteral("Tk 12"));
}

// The free layout holds a single code element as wide and high as the label, with no text element,
// so all the ink counted is the code's. That is why the last count can be compared with exactly 0.
TEST(LabelPreviewPaint, CodesPaintAndARefusedTextPaintsNothing) {
  test::ScreenRig rig;
  LabelTemplate free = sized(50, 30, LabelSymbology::ean13);
  LabelElement code;
  code.el = QStringLiteral("code");
  code.w = 100;
  code.h = 100;
  free.fields.layout = {code};
  LabelData data;
  data.barcode = QStringLiteral("4006381333931");
  auto *preview = rig.show([&](QWidget *parent) { return new LabelPreview(free, data, 6, QStringLiteral("MRP"), parent); });
  const int ean = inkOf(preview);
  EXPECT_GT(ean, 500) << "bars are painted";
  // The template still asks for EAN-13 here. The text decides that the code is drawn as a QR
  // instead.
  data.barcode = QStringLiteral("নাপা");
  preview->setData(data);
  EXPECT_GT(inkOf(preview), 500) << "non-ASCII goes as a QR code";
  data.barcode.clear();
  preview->setData(data);
  EXPECT_EQ(inkOf(preview), 0) << "no code text, no code";
}

// A phone's 40 × 30 QR label with every serialized line: the code takes what the texts leave, so the QR is
// drawn whole inside the bottom margin instead of running past the label's edge.
TEST(LabelPreviewPaint, AFullSmallLabelKeepsItsQrInsideTheBottomMargin) {
  test::ScreenRig rig;
  LabelTemplate phone = sized(40, 30, LabelSymbology::qr);
  phone.fields.fields = {QStringLiteral("name"), QStringLiteral("variant"), QStringLiteral("imei"), QStringLiteral("condition"),
                         QStringLiteral("warranty"), QStringLiteral("price")};
  LabelData data;
  data.name = QStringLiteral("Galaxy A55 5G");
  data.variant = QStringLiteral("8GB / 256GB · Navy");
  data.imei = QStringLiteral("356789012345678");
  data.condition = QStringLiteral("Grade A");
  data.warranty = QStringLiteral("6 months");
  data.price = QStringLiteral("Tk 42,999");
  data.barcode = QStringLiteral("356789012345678");
  data.labelCode = QStringLiteral("pos1|u|356789012345678");
  const qreal scale = 4;
  auto *preview = rig.show([&](QWidget *parent) { return new LabelPreview(phone, data, scale, QStringLiteral("MRP"), parent); });
  const QImage image = preview->grab().toImage();
  // The bottom margin (0.75 mm) inside the 1-pixel frame.
  const int marginTop = int(std::ceil(image.height() - 0.75 * scale));
  // At 4 pixels per millimetre the label is 160 × 120 pixels and the margin 3, so marginTop is 117
  // and rows 117 and 118 are searched. The last row and the outer columns belong to the frame and
  // are left out.
  int inkInMargin = 0;
  for (int y = marginTop; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) inkInMargin += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
  }
  EXPECT_EQ(inkInMargin, 0) << "the QR runs into the bottom margin and is cut at the edge";
  // Both the label code and the barcode are emptied, so that neither can supply a code and the
  // count is of the texts alone.
  data.labelCode.reset();
  data.barcode.clear();
  const int textsOnly = [&] {
    preview->setData(data);
    return inkOf(preview);
  }();
  // The barcode stays empty, so the added ink comes from the label code. Without this check the
  // margin test above would also pass on a label whose QR was never drawn.
  data.labelCode = QStringLiteral("pos1|u|356789012345678");
  preview->setData(data);
  EXPECT_GT(inkOf(preview), textsOnly + 300) << "the QR is still drawn";
}

// The number is part of each tip's text, in the digits of its language. List indexes start at 0
// but the widget names count from 1, so the label ending in tip_3 holds the third tip.
TEST(LabelPrinterHelpCard, FiveNumberedTipsInOneLanguage) {
  const QStringList en = labelPrinterTips(false);
  ASSERT_EQ(en.size(), 5);
  EXPECT_TRUE(en[0].startsWith(QStringLiteral("1.  Install your label printer")));
  EXPECT_TRUE(en[4].startsWith(QStringLiteral("5.  Print one label")));
  EXPECT_TRUE(labelPrinterTips(true)[1].startsWith(QStringLiteral("২.  কাগজ"))) << "numbered in Bengali digits";
  test::ScreenRig rig;
  auto *help = rig.show([](QWidget *parent) { return new LabelPrinterHelp(true, parent); });
  EXPECT_FALSE(help->isExpanded());
  EXPECT_EQ(rig.visible(QStringLiteral("lblprint_setuphelp_tip_1")), nullptr);
  rig.click(QStringLiteral("lblprint_setuphelp"));
  EXPECT_TRUE(help->isExpanded());
  auto *tip = rig.visible<QLabel>(QStringLiteral("lblprint_setuphelp_tip_3"));
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->text().startsWith(QStringLiteral("৩.  স্কেল")));
  EXPECT_EQ(rig.visible<QToolButton>(QStringLiteral("lblprint_setuphelp"))->text(), QStringLiteral("প্রিন্টার সেটআপ ও টিপস"));
}

// Positions and sizes of elements are percentages of the label, while drags are given in canvas
// pixels. The scale is the available width divided by the label's width in millimetres, held
// between 2 and 6: 600 / 40 = 15 becomes 6, 60 / 40 = 1.5 becomes 2, and 320 / 80 = 4 stays.
TEST(LabelDesignerRules, ScaleAddMoveResizeAndFontSteps) {
  EXPECT_NEAR(labelDesignerScale(600, 40), 6, 1e-9) << "240 pixels";
  EXPECT_NEAR(labelDesignerScale(60, 40), 2, 1e-9) << "wider than the space";
  EXPECT_NEAR(labelDesignerScale(std::nullopt, 80), 4, 1e-9) << "unbounded counts as 320";

  QList<LabelElement> list;
  QList<double> ys;
  // Each new element starts 18 lower than the one before, from 6 down to a limit of 80, where
  // later ones pile up. The result can be dereferenced in this loop because an add is refused only
  // once the list holds 24.
  for (int i = 0; i < 24; ++i) {
    list = *labelDesignerAdd(list, QStringLiteral("name"));
    ys.append(list.last().y);
  }
  EXPECT_EQ(ys.mid(0, 7), (QList<double>{6, 24, 42, 60, 78, 80, 80}));
  EXPECT_FALSE(labelDesignerAdd(list, QStringLiteral("name")).has_value()) << "the 25th does nothing";
  // A code gets its own starting box and no font size or alignment, unlike a text element.
  const LabelElement code = labelDesignerAdd({}, QStringLiteral("code"))->first();
  EXPECT_EQ(std::tuple(code.x, code.y, code.w, code.h, code.fontPt.has_value(), code.align.has_value()), std::tuple(10.0, 6.0, 80.0, 30.0, false, false));
  const LabelElement text = list.first();
  EXPECT_EQ(std::tuple(text.x, text.w, text.h, text.fontPt, text.align), std::tuple(6.0, 88.0, 16.0, std::optional<double>(9), std::optional<QString>(QStringLiteral("center"))));

  // 5000 pixels on a canvas 200 wide is 2500 percent, far past the limit of 100 − 88 = 12. The
  // resize checks below do the same for the lower limit of 5 and for the height, which may grow to
  // 100 − 6 = 94.
  const LabelElement far = labelDesignerMove(text, 5000, 0, 200, 120);
  EXPECT_DOUBLE_EQ(far.x, 100 - text.w) << "the right edge stops on the label's";
  EXPECT_DOUBLE_EQ(labelDesignerMove(text, -5000, -5000, 200, 120).y, 0);
  EXPECT_DOUBLE_EQ(labelDesignerResize(text, -5000, 0, 200, 120).w, 5);
  EXPECT_DOUBLE_EQ(labelDesignerResize(text, 5000, 5000, 200, 120).h, 100 - text.y);
  // With x at 97 and a width of 120 the usual limits would be 100 − 120 = −20 for x and 100 − 97 =
  // 3 for the width. Applying them would make the box jump at the first touch, so the current
  // value is kept when it is already beyond the limit.
  LabelElement past = text.copyWith(97, std::nullopt, 120);
  EXPECT_EQ(labelDesignerMove(past, 40, 0, 200, 120).x, 97) << "a box already past the label keeps its place";
  EXPECT_EQ(labelDesignerResize(past, 40, 0, 200, 120).w, 120);
  // A drag becomes a percentage by way of the canvas size, and a width of 0 gives none. The whole
  // element comes back unchanged, the vertical part of the drag included.
  EXPECT_EQ(labelDesignerMove(text, 10, 10, 0, 120), text) << "an empty canvas ignores the drag";

  // A missing size counts as 9, so one step up gives 10. The fifth argument of copyWith below is
  // the font size, set at each bound, 40 and 4, to show that a further step stays there.
  LabelElement unsized = text;
  unsized.fontPt.reset();
  EXPECT_EQ(labelDesignerFontStep(unsized, 1), 10);
  EXPECT_EQ(labelDesignerFontStep(text.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 40), 1), 40);
  EXPECT_EQ(labelDesignerFontStep(text.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4), -1), 4);
}

// Plays the host of the designer: each change it reports is stored in elements and handed back
// through setElements, so the tests check the list and the widgets after a full round trip.
class LabelDesignerTest : public ::testing::Test {
 protected:
  // The change handler uses the designer member, which is assigned only when rig.show returns. The
  // designer must therefore report no change while it is being built and shown.
  LabelDesigner *open(QList<LabelElement> start = {}, QSet<QString> allowed = allowedFieldsForVertical(QStringLiteral("virarozi")), bool bn = false) {
    elements = std::move(start);
    designer = rig.show([&](QWidget *parent) {
      auto *made = new LabelDesigner(
          50, 30, elements,
          [this](const QList<LabelElement> &next) {
            ++changes;
            elements = next;
            designer->setElements(next);
          },
          bn, allowed, [this] { ++arranges; }, parent);
      // 400 pixels over 50 mm would be a scale of 8. The limit of 6 makes the canvas 300 pixels
      // wide, the figure behind the drag tests.
      made->setFixedWidth(400);
      return made;
    });
    rig.settle(30);
    return designer;
  }
  // Boxes are named by their place in the list, so an index has to be looked up again after an
  // element is removed.
  QWidget *box(int index) const { return rig.visible(QStringLiteral("lbldesign_el_") + QString::number(index)); }
  void drag(QWidget *widget, QPoint by) {
    const QPoint start = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, start);
    // The move is built by hand so that it reports the left button as held, which is what makes it
    // a drag. It goes straight to the pressed widget even when the point lies far outside it, and
    // that widget must survive any setElements call before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + by), widget->mapToGlobal(QPointF(start + by)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, start + by);
    rig.settle(20);
  }

  test::ScreenRig rig;
  LabelDesigner *designer = nullptr;
  QList<LabelElement> elements;
  int changes = 0;
  int arranges = 0;
};

TEST_F(LabelDesignerTest, ChipsPlaceFieldsAndTheCodeIsSelected) {
  open();
  EXPECT_NEAR(designer->canvasScale(), 6, 1e-9) << "400 pixels for 50 mm, kept at 6";
  rig.click(QStringLiteral("lbldesign_add_name"));
  rig.click(QStringLiteral("lbldesign_add_code"));
  ASSERT_EQ(elements.size(), 2);
  EXPECT_EQ(elements[1].el, QStringLiteral("code"));
  // The code is the second element, so its y is 6 + 18 = 24.
  EXPECT_EQ(std::tuple(elements[1].x, elements[1].y, elements[1].w, elements[1].h), std::tuple(10.0, 24.0, 80.0, 30.0));
  EXPECT_EQ(designer->selected(), 1);
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_prop_title"))->text(), labelFieldName(QStringLiteral("code"), false));
  EXPECT_EQ(rig.visible(QStringLiteral("lbldesign_font_up")), nullptr) << "a code has only its title and remove";
  // Auto-arrange only calls the host, which merely counts here. Both elements are still in the
  // list when the remove button is clicked next.
  rig.click(QStringLiteral("lbldesign_autoarrange"));
  EXPECT_EQ(arranges, 1);
  rig.click(QStringLiteral("lbldesign_remove"));
  EXPECT_EQ(elements.size(), 1);
  EXPECT_EQ(designer->selected(), std::nullopt);
  EXPECT_EQ(rig.visible(QStringLiteral("lbldesign_properties")), nullptr);
}

TEST_F(LabelDesignerTest, DraggingKeepsTheBoxOnTheLabel) {
  LabelElement name = labelDesignerAdd({}, QStringLiteral("name"))->first();
  // At its starting width of 88 the box could move only as far as 12. Narrowed to 40, it has room
  // up to 60.
  name.w = 40;
  open({name});
  drag(box(0), QPoint(2000, 0));
  ASSERT_EQ(elements.size(), 1);
  EXPECT_DOUBLE_EQ(elements[0].x, 60) << "x = 100 − w";
  EXPECT_EQ(designer->selected(), 0) << "a press selects";
  drag(rig.visible(QStringLiteral("lbldesign_handle_0")), QPoint(-2000, 0));
  EXPECT_DOUBLE_EQ(elements[0].w, 5);
  const QWidget *canvas = rig.visible(QStringLiteral("lbldesign_canvas"));
  // QRect::right() is one less than left plus width, hence the + 1. With x at 60 and a width of 5
  // the edge lies at 65 percent, 195 pixels on a canvas 300 wide.
  EXPECT_EQ(box(0)->geometry().right() + 1, int(std::lround((60 + 5) / 100.0 * canvas->width()))) << "the box follows the list";
}

TEST_F(LabelDesignerTest, FontButtonsStepWithinTheirBounds) {
  open();
  rig.click(QStringLiteral("lbldesign_add_name"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_font_size"))->text(), QStringLiteral("9pt"));
  // A new text starts at 9, so ten steps give 19. Each click has to start from the list the host
  // handed back, or steps would be lost.
  for (int i = 0; i < 10; ++i) rig.click(QStringLiteral("lbldesign_font_up"));
  EXPECT_EQ(elements[0].fontPt, 19);
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_font_size"))->text(), QStringLiteral("19pt"));
  rig.click(QStringLiteral("lbldesign_align_left"));
  rig.click(QStringLiteral("lbldesign_bold"));
  EXPECT_EQ(elements[0].align, QStringLiteral("left"));
  EXPECT_TRUE(elements[0].bold);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("lbldesign_align_left"))->isChecked());
  rig.click(QStringLiteral("lbldesign_canvas"));
  EXPECT_EQ(designer->selected(), std::nullopt) << "a tap on the empty canvas clears the selection";
}

TEST_F(LabelDesignerTest, AnElementWithoutASizeShowsNineAndStepsToTen) {
  LabelElement unsized;
  unsized.el = QStringLiteral("name");
  open({unsized});
  rig.click(QStringLiteral("lbldesign_el_0"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_font_size"))->text(), QStringLiteral("9pt"));
  rig.click(QStringLiteral("lbldesign_font_up"));
  EXPECT_EQ(elements[0].fontPt, 10);
}

TEST_F(LabelDesignerTest, ThePaletteShowsOnlyGroupsWithAnAllowedFieldInBengali) {
  // All the allowed fields that have a chip belong to the first group, so the other three headings
  // must stay away. The barcode is allowed too, yet gets no chip.
  open({}, {QStringLiteral("name"), QStringLiteral("price"), QStringLiteral("code"), QStringLiteral("barcode")}, true);
  const QList<LabelFieldGroupInfo> &groups = labelFieldGroups();
  ASSERT_EQ(groups.size(), 4);
  // Widget names are built from the English title in both languages. Only the text shown is
  // Bengali.
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_group_") + groups[0].titleEn)->text(), groups[0].titleBn);
  for (int i = 1; i < groups.size(); ++i) {
    EXPECT_EQ(rig.visible(QStringLiteral("lbldesign_group_") + groups[i].titleEn), nullptr) << groups[i].titleEn.toStdString();
  }
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("lbldesign_autoarrange"))->text(), QStringLiteral("ফিল্ড অটো-সাজাও"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("lbldesign_add_name"))->text(), labelFieldName(QStringLiteral("name"), true));
  EXPECT_EQ(rig.find(QStringLiteral("lbldesign_add_barcode")), nullptr) << "no chip for the barcode number";
  EXPECT_EQ(rig.find(QStringLiteral("lbldesign_add_sku")), nullptr) << "only allowed fields";
  // The remove button belongs to the properties of a selected element, so one is added before its
  // tooltip is read.
  rig.click(QStringLiteral("lbldesign_add_name"));
  EXPECT_EQ(rig.visible<QToolButton>(QStringLiteral("lbldesign_remove"))->toolTip(), QStringLiteral("সরান"));
}

TEST_F(LabelDesignerTest, AGadgetShopSeesTheSerializedGroupWithItsHint) {
  open({}, allowedFieldsForVertical(QStringLiteral("gadget")));
  // The serialized group is taken by its place, second in labelFieldGroups(). Reordering the
  // groups would point this test at another one.
  const LabelFieldGroupInfo &serialized = labelFieldGroups()[1];
  EXPECT_NE(rig.visible(QStringLiteral("lbldesign_group_") + serialized.titleEn), nullptr);
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_hint_") + serialized.titleEn)->text(), serialized.hintEn);
  EXPECT_NE(rig.visible(QStringLiteral("lbldesign_add_imei")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("lbldesign_add_batch")), nullptr);
}

}  // namespace tavro::labels_test
