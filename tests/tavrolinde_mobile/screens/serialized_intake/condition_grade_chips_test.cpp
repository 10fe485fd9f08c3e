// The condition grade chips of the serialized stock-in and of the buyback form, in light and dark: the
// chosen grade is the one checked, and a render shows it plainly apart from the others (its fill and its
// accent ink), not only in the widget's state.
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace tavro::condition_grade_chips_test {
namespace {

int colourDistance(const QColor &a, const QColor &b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// What a chip looks like painted: the colour of its fill beside its rounded end, and how many of its pixels
// are in the accent's ink.
struct PaintedChip {
  QColor fill;
  int accentPixels = 0;
};

PaintedChip painted(QWidget *chip) {
  const QImage image = chip->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = image.devicePixelRatio();
  const QColor accent = ViraroziColors::of(chip).get(ColorToken::accent);
  PaintedChip out;
  out.fill = image.pixelColor(int(12 * ratio), image.height() / 2);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) out.accentPixels += colourDistance(image.pixelColor(x, y), accent) < 60 ? 1 : 0;
  }
  return out;
}

// The chip of `chosen` is checked and the others are not; painted, it stands apart from each of them.
void expectPlainlyChosen(QWidget *root, const QString &prefix, const QString &chosen, const QStringList &codes,
                         const std::function<bool(QAbstractButton *)> &isChosen) {
  auto *picked = root->findChild<QAbstractButton *>(prefix + chosen);
  ASSERT_NE(picked, nullptr) << (prefix + chosen).toStdString();
  EXPECT_TRUE(isChosen(picked));
  const PaintedChip on = painted(picked);
  const QColor ground = ViraroziColors::of(picked).get(ColorToken::bg);
  EXPECT_GT(colourDistance(on.fill, ground), 24) << "the chosen chip's fill " << on.fill.name().toStdString()
                                                 << " against the page " << ground.name().toStdString();
  EXPECT_GT(on.accentPixels, 60) << "the chosen chip is drawn in the accent";
  for (const QString &code : codes) {
    if (code == chosen) continue;
    auto *other = root->findChild<QAbstractButton *>(prefix + code);
    ASSERT_NE(other, nullptr) << (prefix + code).toStdString();
    EXPECT_FALSE(isChosen(other)) << code.toStdString();
    const PaintedChip off = painted(other);
    EXPECT_GT(colourDistance(on.fill, off.fill), 24) << code.toStdString() << ": " << on.fill.name().toStdString() << " beside "
                                                     << off.fill.name().toStdString();
    EXPECT_LT(off.accentPixels * 4, on.accentPixels) << code.toStdString();
  }
}

const QStringList kGradeCodes{QStringLiteral("brand_new"), QStringLiteral("like_new"), QStringLiteral("grade_a"),
                              QStringLiteral("grade_b"), QStringLiteral("grade_c")};

TEST(ConditionGradeChips, TheStockInShowsTheChosenGradePlainlyInBothThemes) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    receiving_test::RigOptions options;
    options.vertical = BusinessVertical::gadget;
    receiving_test::ReceivingRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Redmi Note 13 256GB"), {{"inventory_mode", "serialized"}});
    QWidget *screen = rig.show(
        [&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), QStringLiteral("p1"), QString(), parent); },
        {1280, 900}, false, brightness);
    const QString prefix = QStringLiteral("serialized-intake-grade-");
    QTest::mouseClick(rig.visible<QAbstractButton>(prefix + QStringLiteral("grade_a")), Qt::LeftButton);
    rig.settle();
    expectPlainlyChosen(screen, prefix, QStringLiteral("grade_a"), kGradeCodes, [](QAbstractButton *b) { return b->isChecked(); });
    // Tapped again, the grade is cleared: no chip is chosen.
    QTest::mouseClick(rig.visible<QAbstractButton>(prefix + QStringLiteral("grade_a")), Qt::LeftButton);
    rig.settle();
    for (const QString &code : kGradeCodes) EXPECT_FALSE(rig.visible<QAbstractButton>(prefix + code)->isChecked()) << code.toStdString();
  }
}

TEST(ConditionGradeChips, TheBuybackFormShowsTheChosenGradePlainlyInBothThemes) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    trade_in_test::TradeInRig rig;
    QWidget *form = rig.showForm(false, brightness);
    rig.click(QStringLiteral("tradein-grade-grade_b"));
    rig.settle();
    expectPlainlyChosen(form, QStringLiteral("tradein-grade-"), QStringLiteral("grade_b"), kGradeCodes,
                        [](QAbstractButton *b) { return b->isChecked(); });
  }
}

}  // namespace
}  // namespace tavro::condition_grade_chips_test
