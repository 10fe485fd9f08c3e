// The label pages in Bengali write their numbers in Bengali digits (the printer tips, the designer's font
// size), while the count of new barcodes told before printing keeps ASCII digits in both languages.
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview.h"
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::labels_test {
namespace {

// Checks number formatting by reading finished text, once from the tip list and once from widgets
// on screen. The font size comes from a designer shown alone in a plain rig. The barcode count
// needs a full LabelsRig, because it appears after the server has assigned codes and while the
// print dialog is running. Both languages go through the same steps, so the expected texts are the
// sole difference between the two passes.
bool hasLatinDigit(const QString &text) {
  // Bengali digits lie at U+09E6 to U+09EF, outside this range, so "৪০" passes as free of Latin
  // digits while "40" does not.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

TEST(LabelsDigits, EveryBengaliPrinterTipIsWithoutLatinDigits) {
  const QStringList tips = labelPrinterTips(true);
  // This has to stop the test on a mismatch, because tips[1] and tips[2] are indexed below.
  ASSERT_EQ(tips.size(), 5);
  for (const QString &tip : tips) EXPECT_FALSE(hasLatinDigit(tip)) << tip.toStdString();
  EXPECT_TRUE(tips[1].contains(QStringLiteral("৪০×৩০mm")));
  EXPECT_TRUE(tips[2].contains(QStringLiteral("১০০%")));
  EXPECT_TRUE(labelPrinterTips(false)[1].contains(QStringLiteral("40×30mm"))) << "English keeps its digits";
}

TEST(LabelsDigits, TheDesignersFontSizeFollowsTheLanguageAndTheNewCodesCountKeepsAsciiDigits) {
  const struct {
    bool bengali;
    QString fontSize;
    QString told;
  } cases[] = {
      {true, QStringLiteral("৯pt"), QStringLiteral("2টি নতুন বারকোড তৈরি হয়েছে।")},
      {false, QStringLiteral("9pt"), QStringLiteral("Generated 2 new barcode(s).")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengali ? "bn" : "en");
    {
      test::ScreenRig rig;
      QList<LabelElement> elements;
      // Stays null until show returns, so the change callback below may run only after that, as it
      // does on the click.
      LabelDesigner *designer = nullptr;
      designer = rig.show(
          [&](QWidget *parent) {
            auto *made = new LabelDesigner(
                50, 30, elements, [&](const QList<LabelElement> &next) {
                  // The designer hands over the changed list and the test gives it back through
                  // setElements; without that step the designer would not be told of the list the
                  // test now holds.
                  elements = next;
                  designer->setElements(next);
                },
                c.bengali, allowedFieldsForVertical(QStringLiteral("virarozi")), [] {}, parent);
            made->setFixedWidth(400);
            return made;
          },
          {}, c.bengali);
      rig.click(QStringLiteral("lbldesign_add_name"));
      EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbldesign_font_size"))->text(), c.fontSize);
    }
    LabelsRig rig;
    rig.routeTemplates(Json::array({templateJson("roll", "Roll", {{"is_default", true}})}));
    // Both results are marked generated, which is where the 2 in the expected message comes from.
    rig.routeAssigned(Json::array({Json{{"product_id", "p1"}, {"barcode", "P000001"}, {"label_code", "pos1|p|p1"}, {"generated", true}},
                                   Json{{"product_id", "p2"}, {"barcode", "P000002"}, {"label_code", "pos1|p|p2"}, {"generated", true}}}));
    const QList<ProductLabelTarget> products{
        ProductLabelTarget{QStringLiteral("p1"), QStringLiteral("Napa"), QStringLiteral("SKU-1"), QStringLiteral("B1"), QStringLiteral("06/2027"), 1},
        ProductLabelTarget{QStringLiteral("p2"), QStringLiteral("Seclo"), QStringLiteral("SKU-2"), QStringLiteral("B2"), QStringLiteral("06/2027"), 1}};
    PrintLabelsButton *button = rig.show(
                                       [&](QWidget *parent) {
                                         auto *page = new QWidget(parent);
                                         auto *column = new QVBoxLayout(page);
                                         column->addWidget(new PrintLabelsButton(*rig.container, products, {}, std::nullopt, page));
                                         column->addStretch(1);
                                         return page;
                                       },
                                       {}, c.bengali)
                                    ->findChild<PrintLabelsButton *>(QStringLiteral("print-labels-button"));
    ASSERT_NE(button, nullptr);
    QString told;
    // The message is read from inside the dialog call, which proves it was already showing at that
    // moment. If the hook never ran, told would stay empty and the comparison would fail.
    rig.dialogs->whilePrinting = [&] { told = rig.snackText(); };
    rig.click(QStringLiteral("print-labels-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->printedJobs.size() >= 1; }));
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace tavro::labels_test
