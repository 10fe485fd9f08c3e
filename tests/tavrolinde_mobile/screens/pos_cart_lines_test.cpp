// A cart line's controls as the cashier uses them: the typed quantity, minus, the weight dialog, the loose
// toggle, the price and warranty dialogs, the serial fields and removing a line by dragging it.
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/cart_line_controls.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_list.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::pos_sell_test {

// Totals quantities rather than counting lines, so a tap that only raises the quantity of a line
// already in the cart would still register as a change.
qint64 unitsInCart(PosSellRig &rig) {
  qint64 units = 0;
  for (const CartLine &line : rig.cart().lines) units += line.qty;
  return units;
}

// A product with one batch of `stock`, tapped into the cart through its tile; `addsALine` false for a tile
// that asks first (a weighed product's weight).
void addThroughTile(PosSellRig &rig, const Json &product, qint64 stock = 100, bool addsALine = true) {
  // The product and its batch are stored before the first screen opens. The batch takes the id
  // "b-" plus the product's id, which the Bengali lot number test relies on: product "p4-1" gives
  // the "b-p4-1" inside its expected label.
  rig.addProduct(product);
  const QString id = QString::fromStdString(product.at("id").get<std::string>());
  rig.addBatches({batchItem(QStringLiteral("b-") + id, id, stock)});
  // A test that needs its own window size or language opens the screen before calling this helper;
  // otherwise the default one opens here, once per rig.
  if (!rig.screen) rig.openScreen();
  // An empty term and two invalidated providers force a new read. Without them, a second or third
  // product added to the same rig could be missing from results already held.
  rig.container->set(productSearchTermProvider, QString());
  rig.container->invalidate(rawProductSearchResultsProvider);
  rig.container->invalidate(productSearchInStockProvider);
  // The search reads the database off the event loop: wait for the tile it shows, not for a fixed time.
  const QString tileName = QStringLiteral("pos-product-tile-") + id;
  rig.settleUntil([&] { return rig.find(tileName) != nullptr && rig.find(tileName)->isVisible(); });
  QWidget *tile = rig.find(tileName);
  // A fatal assertion leaves only this helper, not the test that called it, so the caller's next
  // lines still run after a failure here.
  ASSERT_NE(tile, nullptr) << id.toStdString();
  // Taken before the tap because the cart may already hold lines: for the third of three products
  // the wait is for the total to pass 2, not merely to be above zero.
  const qint64 before = unitsInCart(rig);
  QTest::mouseClick(tile, Qt::LeftButton);
  if (addsALine) {
    ASSERT_TRUE(rig.settleUntil([&] { return unitsInCart(rig) > before; })) << id.toStdString();
  }
  rig.settle();
}

// The outcome of the wait is dropped, so null means no widget of type W with that name, while a
// widget that exists but never became visible is still returned. Callers check for null;
// visibility needs its own check.
template <class W = QWidget>
W *waitFor(PosSellRig &rig, const QString &name) {
  rig.settleUntil([&] { return rig.find<W>(name) != nullptr && rig.find<W>(name)->isVisible(); });
  return rig.find<W>(name);
}

// Waits for the target first, so a click can directly follow the action that opens a dialog. It
// settles afterwards, so the next line of a test reads the state the click led to.
void click(PosSellRig &rig, const QString &name) {
  QWidget *target = waitFor(rig, name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  QTest::mouseClick(target, Qt::LeftButton);
  rig.settle();
}

// Works through key events instead of setText, because QLineEdit's setText passes over the
// validator and emits no textEdited. The old text is selected and deleted first, so an empty
// `text` simply leaves the field blank.
void replaceText(PosSellRig &rig, const QString &field, const QString &text) {
  auto *edit = waitFor<QLineEdit>(rig, field);
  ASSERT_NE(edit, nullptr) << field.toStdString();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  // Bengali digits cannot go through keyClicks.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  rig.settle(20);
}

// Outer spaces and leading zeros are dropped, so "০০৭" gives 7, but a space between digits is
// refused. Five digits pass and six do not: 99999 is taken, 123456 is not. Zero, signs, fractions
// and blank text give nullopt rather than a fallback quantity.
TEST(PosSellLines, TypedQuantitiesFollowTheirGrammar) {
  const struct {
    const char *typed;
    std::optional<qint64> qty;
  } cases[] = {{"১২", 12}, {" 7 ", 7}, {"০০৭", 7}, {"99999", 99999}, {"0", std::nullopt}, {"-3", std::nullopt},
               {"2.5", std::nullopt}, {"12 3", std::nullopt}, {"123456", std::nullopt}, {"", std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(parseTypedQty(QString::fromUtf8(c.typed)), c.qty) << c.typed;
}

TEST(PosSellLines, TheQuantityDialogTakesBengaliDigitsAndRefusesTheRest) {
  PosSellRig rig;
  addThroughTile(rig, productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000));
  click(rig, QStringLiteral("pos-line-qty-0"));
  // A refused quantity must leave the dialog open: each round types into the same field again
  // without another tap on the line's quantity.
  for (const char *bad : {"0", "-3", "2.5", "12 3"}) {
    replaceText(rig, QStringLiteral("pos-line-qty-field"), QString::fromUtf8(bad));
    click(rig, QStringLiteral("pos-line-qty-ok"));
    auto *error = rig.find<QLabel>(QStringLiteral("pos-line-qty-error"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible()) << bad;
    EXPECT_EQ(error->text(), QStringLiteral("Enter a valid quantity (1 or more)")) << bad;
  }
  replaceText(rig, QStringLiteral("pos-line-qty-field"), QString::fromUtf8("১২"));
  EXPECT_FALSE(rig.find<QLabel>(QStringLiteral("pos-line-qty-error"))->isVisible()) << "typing clears the error";
  click(rig, QStringLiteral("pos-line-qty-ok"));
  EXPECT_EQ(rig.cart().lines.first().qty, 12);
}

// The tap adds the line with a quantity of one, so a single minus has to drop the line rather than
// leave it at zero. Focus must then be back in the search field, ready for the next product.
TEST(PosSellLines, MinusAtOneRemovesTheLine) {
  PosSellRig rig;
  addThroughTile(rig, productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  click(rig, QStringLiteral("pos-line-minus-0"));
  EXPECT_EQ(rig.cart().lineCount(), 0);
  EXPECT_TRUE(rig.search()->hasFocus());
}

// The quantity's dotted underline marks the digits as tappable: it runs right under them, inside the
// stepper, not along the foot of the 44-pixel buttons' row.
TEST(PosSellLines, TheQuantitysDottedLineSitsUnderItsDigits) {
  PosSellRig rig;
  addThroughTile(rig, productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000));
  auto *qty = waitFor<QToolButton>(rig, QStringLiteral("pos-line-qty-0"));
  QWidget *stepper = waitFor(rig, QStringLiteral("pos-line-stepper-0"));
  ASSERT_TRUE(qty && stepper);
  EXPECT_EQ(waitFor(rig, QStringLiteral("pos-line-minus-0"))->height(), 44) << "the buttons keep their tap area";
  // The button may be at most 6 pixels taller than one line of its own font, which holds the
  // underline close to the digits although the buttons beside it are 44 high.
  EXPECT_LE(qty->height(), qty->fontMetrics().height() + 6) << "the line is " << qty->height() - qty->fontMetrics().height()
                                                           << " pixels below a line of text";
  // The button's centre is translated into the stepper's coordinates, since its own y says nothing
  // about where it sits. Two pixels of slack absorb odd heights and rounding.
  const int middle = qty->mapTo(stepper, QPoint(0, qty->height() / 2)).y();
  EXPECT_NEAR(middle, stepper->height() / 2, 2);
}

// The pack price is 0, so any amount must come from the rate: 48000 minor units per kg, that is Tk
// 480.00.
Json weighedRice() {
  Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("Miniket rice"), 0);
  rice["sold_by"] = "weight";
  rice["weight_uom"] = "kg";
  rice["price_per_uom_minor"] = 48000;
  return rice;
}

TEST(PosSellLines, TheWeightDialogPreviewsTheAmountAndGivesThousandths) {
  PosSellRig rig;
  addThroughTile(rig, weighedRice(), 100, false);
  // 0.0004 kg is less than one thousandth, the smallest step qtyMilli can hold, so there is no
  // weight to add and the button stays off.
  replaceText(rig, QStringLiteral("pos-weight-field"), QStringLiteral("0.0004"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-weight-add"))->isEnabled());
  replaceText(rig, QStringLiteral("pos-weight-field"), QStringLiteral("0.25"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("pos-weight-preview"))->text(),
            QStringLiteral("0.25 kg × Tk 480.00/kg = Tk 120.00"));
  click(rig, QStringLiteral("pos-weight-add"));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  // 0.25 kg is stored as 250 thousandths. The line's unitPrice then holds the amount for the whole
  // weight, not the rate: 48000 × 250 / 1000 = 12000, the Tk 120.00 of the preview.
  EXPECT_EQ(rig.cart().lines.first().qtyMilli, 250);
  EXPECT_EQ(rig.cart().lines.first().unitPrice.minor(), 12000);
  EXPECT_NE(rig.find(QStringLiteral("pos-line-weight-0")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("pos-line-price-chip-0")), nullptr) << "a weighed line has no price chip";
}

// A weight pasted from elsewhere keeps its number when all else is white space and the field's own unit;
// anything else leaves the field as it was and says why. The unit is drawn inside the field.
TEST(PosSellLines, APastedWeightKeepsItsNumberAndAnythingElseIsRefusedWithAWord) {
  PosSellRig rig;
  addThroughTile(rig, weighedRice(), 100, false);
  auto *field = waitFor<QLineEdit>(rig, QStringLiteral("pos-weight-field"));
  ASSERT_NE(field, nullptr);
  // The unit must match the field's own, whatever its case. "250 g" is refused because keeping
  // only its number would turn it into 250 kg, and "1,5" because a comma is not read as a decimal
  // point.
  const struct {
    const char *pasted;
    const char *kept;  // the field held "9" before the paste
    bool refused;
  } cases[] = {
      {"1.25 kg", "1.25", false}, {" 0.5", "0.5", false}, {"2kg", "2", false},  {"2 KG", "2", false},
      {"0.75\t", "0.75", false},  {"1.5 lb", "9", true},  {"250 g", "9", true}, {"abc", "9", true},
      {"-3", "9", true},          {"kg", "9", true},      {"1,5", "9", true},
  };
  field->setFocus();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pasted);
    // Each round starts from a fully selected "9". An accepted paste replaces it completely, and a
    // refused one must leave it, so the kept text alone tells the two apart.
    field->setText(QStringLiteral("9"));
    field->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);  // the paste and its check happen in the key's delivery
    EXPECT_EQ(field->text(), QString::fromLatin1(c.kept));
    // The word's widget may not exist before the first refusal, so a null pointer counts as not
    // shown instead of failing the test.
    QWidget *word = rig.find(QStringLiteral("pos-weight-refused"));
    EXPECT_EQ(word && word->isVisible(), c.refused);
  }
  // A non-fatal check followed by an `if` lets the typing and pasting steps below still run when
  // the unit label is absent.
  auto *unit = field->findChild<QLabel *>(QStringLiteral("pos-weight-field-suffix"));
  EXPECT_NE(unit, nullptr) << "the unit is drawn inside the field";
  if (unit) {
    EXPECT_EQ(unit->text(), QStringLiteral("kg"));
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(field->rect().contains(unit->geometry()));
    EXPECT_GE(field->textMargins().right(), unit->width()) << "typed text stops before the unit";
  }

  // A letter typed is refused the same way, and the next digit takes the word away.
  field->setText(QStringLiteral("1"));
  QTest::keyClick(field, 'x');
  EXPECT_EQ(field->text(), QStringLiteral("1"));
  auto *word = rig.find<QLabel>(QStringLiteral("pos-weight-refused"));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->text(), QStringLiteral("Only a number goes here, like 1.25"));
  EXPECT_TRUE(word->isVisible());
  QTest::keyClick(field, '5');
  EXPECT_FALSE(word->isVisible());

  // Follows a pasted weight through to the cart: "1.25 kg" becomes 1.25 in the field and 1.25 ×
  // 1000 = 1250 thousandths on the line.
  field->setText(QString());
  QApplication::clipboard()->setText(QStringLiteral("1.25 kg"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  click(rig, QStringLiteral("pos-weight-add"));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().qtyMilli, 1250);
}

// For kg and L the stored number is divided by 1000, so 1500 reads "1.5 kg" and 2000 reads "2 L"
// without trailing zeros. For g it is shown as it stands, 250 as "250 g". Bengali changes the
// digits but not the unit.
TEST(PosSellLines, WeightLabelsReadInTheirUnit) {
  const struct {
    qint64 milli;
    const char *unit;
    bool bn;
    const char *text;
  } cases[] = {{1500, "kg", false, "1.5 kg"}, {1500, "kg", true, "১.৫ kg"}, {250, "g", false, "250 g"}, {2000, "L", false, "2 L"}};
  for (const auto &c : cases) {
    CartLine line;
    line.qtyMilli = c.milli;
    line.uom = QString::fromLatin1(c.unit);
    EXPECT_EQ(weightLineLabel(line, c.bn), QString::fromUtf8(c.text)) << c.text;
  }
}

// At the width of a 1366 screen a capsule's name beside its loose toggle, stepper and total is read whole,
// over two lines if need be, never cut to its first word.
TEST(PosSellLines, ALinesNameIsReadWholeBesideItsControls) {
  PosSellRig rig;
  // Opened here with its own size, since addThroughTile opens a default screen only when there is
  // none yet.
  rig.openScreen({1366, 768});
  Json seclo = productItem(QStringLiteral("p-seclo"), QStringLiteral("Seclo 20 mg Capsule (Omeprazole)"), 6000, 10);
  seclo["form"] = "Capsule";
  addThroughTile(rig, seclo);
  auto *name = waitFor<LineCappedLabel>(rig, QStringLiteral("pos-line-name-0"));
  ASSERT_NE(name, nullptr);
  // shownLines gives the text as laid out, so joining the lines with spaces equals the full name
  // only if nothing was cut or shortened.
  EXPECT_EQ(name->shownLines().join(QLatin1Char(' ')), QStringLiteral("Seclo 20 mg Capsule (Omeprazole)"));
}

// A lot number is what the box prints: the Bengali cart shows "B-b-p4-1", never "B-b-p৪-১", while its
// price is in Bengali digits.
TEST(PosSellLines, ALotNumberStaysAsPrintedInBengali) {
  PosSellRig rig;
  rig.openScreen({1366, 768}, true);
  // The id carries digits on purpose: it ends up in the lot number, where a conversion applied to
  // the whole subtitle would alter the 4 and the 1. The price, 951 minor units, must be converted,
  // to ৯.৫১.
  addThroughTile(rig, productItem(QStringLiteral("p4-1"), QStringLiteral("Napa 500 mg"), 951, 10));
  auto *subtitle = waitFor<LineCappedLabel>(rig, QStringLiteral("pos-line-subtitle-0"));
  ASSERT_NE(subtitle, nullptr);
  EXPECT_TRUE(subtitle->text().startsWith(QStringLiteral("ব্যাচ B-b-p4-1 · "))) << subtitle->text().toStdString();
  EXPECT_TRUE(subtitle->text().contains(QStringLiteral("৯.৫১"))) << subtitle->text().toStdString();
}

// In a 1280 by 720 window, the sidebar beside it, a loose tablet line's batch and rate beside its controls
// are read whole, in both languages, over two lines if need be: one line left "Tk 9.51 per p…".
TEST(PosSellLines, ALooseLinesBatchAndRateAreReadWhole) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    PosSellRig rig;
    rig.openScreen({1030, 720}, bn);
    // A pack of ten at 9510 minor units gives 951 for one tablet, the 9.51 expected in the
    // subtitle once the line is loose.
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa Extend 665 mg Tablet"), 9510, 10);
    napa["form"] = "Tablet";
    napa["base_uom"] = "tablet";
    addThroughTile(rig, napa);
    click(rig, QStringLiteral("pos-line-loose-0"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.cart().lines.isEmpty() && rig.cart().lines.first().isLoose; }));
    rig.settle();
    auto *subtitle = waitFor<LineCappedLabel>(rig, QStringLiteral("pos-line-subtitle-0"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->text().contains(bn ? QStringLiteral("৯.৫১ প্রতি") : QStringLiteral("9.51 per "))) << subtitle->text().toStdString();
    // The label's text is complete even when its drawing is cut, so the check above is not enough;
    // the drawn lines must add up to that same text.
    EXPECT_EQ(subtitle->shownLines().join(QLatin1Char(' ')), subtitle->text()) << subtitle->width() << ": " << subtitle->shownLines().join(QLatin1Char('|')).toStdString();

    // The stepper counts the loose pieces in the plural English asks for.
    const struct {
      qint64 qty;
      const char *en;
      const char *bn;
    } counts[] = {{1, "1 tablet", "১ ট্যাবলেট"}, {5, "5 tablets", "৫ ট্যাবলেট"}};
    for (const auto &c : counts) {
      // Sets the quantity on the cart's notifier, bypassing the dialog, and then waits for the
      // button's text, because the stepper is redrawn after the state changes. On a loose line the
      // quantity counts pieces, so 5 reads "5 tablets".
      rig.container->notifier(posCartProvider).setQty(0, c.qty);
      ASSERT_TRUE(rig.settleUntil([&] {
        auto *qty = rig.find<QAbstractButton>(QStringLiteral("pos-line-qty-0"));
        return qty && qty->text() == QString::fromUtf8(bn ? c.bn : c.en);
      })) << c.qty << ": " << rig.find<QAbstractButton>(QStringLiteral("pos-line-qty-0"))->text().toStdString();
    }
  }
}

// The toggle is present on a syrup too and answers a tap with a notice. The line itself must stay
// whole.
TEST(PosSellLines, ASyrupCannotGoLoose) {
  PosSellRig rig;
  Json syrup = productItem(QStringLiteral("p-syrup"), QStringLiteral("Cough syrup 100 ml"), 9000, 1);
  syrup["form"] = "Syrup";
  addThroughTile(rig, syrup);
  click(rig, QStringLiteral("pos-line-loose-0"));
  EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-loose-blocked-snackbar"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("This product is sold whole — it can't be split into loose units."));
  EXPECT_FALSE(rig.cart().lines.first().isLoose);
}

TEST(PosSellLines, AGadgetPackCannotUndercutTheShopsMrp) {
  PosSellRig rig(BusinessVertical::gadget);
  // The owner, whom the cashier's discount cap does not hold: the floor alone is what refuses here.
  rig.signIn();
  Json charger = productItem(QStringLiteral("p-charger"), QStringLiteral("Fast charger"), 60000);
  // The shop's own MRP, 50000, lies below the selling price of 60000, so there is room to lower
  // the price before the floor stops it.
  charger["mrp_minor"] = 50000;
  charger["mrp_source"] = "tenant";
  addThroughTile(rig, charger);
  click(rig, QStringLiteral("pos-line-price-chip-0"));
  // One minor unit under the floor: 49999 against 50000. Exactly 500.00 is accepted further down,
  // so the limit itself is allowed.
  replaceText(rig, QStringLiteral("pos-line-price-field"), QStringLiteral("499.99"));
  auto *error = rig.find<QLabel>(QStringLiteral("pos-line-price-error"));
  EXPECT_TRUE(error->isVisible());
  EXPECT_TRUE(error->text().contains(QStringLiteral("This shop's own MRP for this item is Tk 500.00. You entered Tk 499.99")))
      << error->text().toStdString();
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-line-price-apply"))->isEnabled());
  replaceText(rig, QStringLiteral("pos-line-price-field"), QStringLiteral("500.00"));
  EXPECT_FALSE(error->isVisible());
  click(rig, QStringLiteral("pos-line-price-apply"));
  EXPECT_EQ(rig.cart().lines.first().unitPrice.minor(), 50000);
}

TEST(PosSellLines, ATypedPriceRoundsHalvesAwayFromZero) {
  PosSellRig rig;
  addThroughTile(rig, productItem(QStringLiteral("p1"), QStringLiteral("Alpha"), 1000));
  click(rig, QStringLiteral("pos-line-price-chip-0"));
  // 10.125 is 1012.5 minor units, an exact half. Rounding away from zero gives 1013, where
  // rounding halves to even would give 1012.
  replaceText(rig, QStringLiteral("pos-line-price-field"), QStringLiteral("10.125"));
  click(rig, QStringLiteral("pos-line-price-apply"));
  EXPECT_EQ(rig.cart().lines.first().unitPrice.minor(), 1013);
  EXPECT_TRUE(rig.find<QToolButton>(QStringLiteral("pos-line-price-chip-0"))->property("active").toBool());
}

TEST(PosSellLines, TheWarrantyDialogTakesZeroToTenYearsAndGoesBackToDefault) {
  PosSellRig rig(BusinessVertical::gadget);
  Json phone = productItem(QStringLiteral("p-case"), QStringLiteral("Phone case"), 50000);
  phone["warranty_days"] = 365;
  addThroughTile(rig, phone);
  const auto chipText = [&] { return waitFor<QToolButton>(rig, QStringLiteral("pos-line-warranty-chip-0"))->text(); };
  EXPECT_EQ(chipText(), QStringLiteral("365-day warranty"));
  click(rig, QStringLiteral("pos-line-warranty-chip-0"));
  // The limit is ten years of 365 days: 3650 is the last value accepted and 3651 the first
  // refused.
  replaceText(rig, QStringLiteral("pos-line-warranty-field"), QStringLiteral("3651"));
  EXPECT_TRUE(rig.find<QLabel>(QStringLiteral("pos-line-warranty-error"))->isVisible());
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-line-warranty-apply"))->isEnabled());
  replaceText(rig, QStringLiteral("pos-line-warranty-field"), QStringLiteral("3650"));
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("pos-line-warranty-apply"))->isEnabled());
  replaceText(rig, QStringLiteral("pos-line-warranty-field"), QStringLiteral("0"));
  click(rig, QStringLiteral("pos-line-warranty-apply"));
  // An override of 0 is a real choice, "No warranty", and differs from nullopt, which falls back
  // to the product's own 365 days. Code that treats 0 as unset would bring the default back.
  EXPECT_EQ(rig.cart().lines.first().warrantyDaysOverride, 0);
  EXPECT_EQ(chipText(), QStringLiteral("No warranty"));
  click(rig, QStringLiteral("pos-line-warranty-chip-0"));
  click(rig, QStringLiteral("pos-line-warranty-reset"));
  EXPECT_EQ(rig.cart().lines.first().warrantyDaysOverride, std::nullopt);
  EXPECT_EQ(chipText(), QStringLiteral("365-day warranty"));
}

TEST(PosSellLines, TheEditChipsWrapOntoAFurtherRowInANarrowCart) {
  PosSellRig rig(BusinessVertical::gadget);
  addThroughTile(rig, productItem(QStringLiteral("p-case"), QStringLiteral("Phone case"), 50000));
  auto *warranty = waitFor<QToolButton>(rig, QStringLiteral("pos-line-warranty-chip-0"));
  ASSERT_NE(warranty, nullptr);
  ASSERT_NE(rig.find(QStringLiteral("pos-line-price-chip-0")), nullptr);
  QWidget *chips = warranty->parentWidget();
  // Room for one chip a row: the second goes under the first, 4 apart, rather than past the pane's edge.
  const int oneRow = chips->heightForWidth(1000);
  // heightForWidth returns -1 for a widget whose height does not depend on its width, so a
  // positive value is required before the comparison below means anything.
  ASSERT_GT(oneRow, 0);
  // The width fits the warranty chip plus 8 pixels, too little for the price chip beside it. The
  // height must then be two rows and the gap: a 30-pixel row would give 64.
  EXPECT_EQ(chips->heightForWidth(warranty->sizeHint().width() + 8), 2 * oneRow + 4);
}

TEST(PosSellLines, AScannedSerialBindsTheCompleteCodeNotItsFirstCharacters) {
  PosSellRig rig(BusinessVertical::gadget);
  addThroughTile(rig, productItem(QStringLiteral("p-laptop"), QStringLiteral("Laptop 14"), 9'000'000));
  // One serial is the beginning of the other and both belong to real units. After the fourth key
  // the field holds exactly the serial of u-short, so a lookup on each keystroke would bind the
  // wrong unit.
  rig.addUnits({unitItem(QStringLiteral("u-short"), QStringLiteral("p-laptop"), QStringLiteral("ABCD"), {}),
                unitItem(QStringLiteral("u-long"), QStringLiteral("p-laptop"), QStringLiteral("ABCDE"), {})});
  auto *serial = waitFor<QLineEdit>(rig, QStringLiteral("pos-line-serial-0"));
  ASSERT_NE(serial, nullptr);
  serial->setFocus();
  for (const QChar c : QStringLiteral("ABCDE")) {
    // Moves the rig's timers on by 10 ms per key, the pace of a scanner rather than of a person
    // typing.
    rig.timers.advance(std::chrono::milliseconds(10));
    QTest::keyClick(serial, c.toLatin1());
  }
  EXPECT_EQ(rig.cart().lines.first().unitId, std::nullopt) << "nothing bound while the scanner is still typing";
  QTest::keyClick(serial, Qt::Key_Return);
  rig.settle();
  EXPECT_EQ(rig.cart().lines.first().unitId, QStringLiteral("u-long"));
  // Binding a unit fills in the existing line; it must not add a second piece.
  EXPECT_EQ(rig.cart().lines.first().qty, 1);
}

TEST(PosSellLines, AWrongImeiCheckDigitWarns) {
  PosSellRig rig(BusinessVertical::gadget);
  addThroughTile(rig, productItem(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1'000'000));
  auto *imei = waitFor<QLineEdit>(rig, QStringLiteral("pos-line-imei-0"));
  ASSERT_NE(imei, nullptr);
  imei->setFocus();
  // The last digit of an IMEI is a Luhn check digit. These digits sum to 69 under that rule;
  // ending in 9 instead of 8 they make 70, a multiple of ten, and the warning goes.
  QTest::keyClicks(imei, QStringLiteral("356938035643808"));
  rig.settle();
  EXPECT_TRUE(rig.find(QStringLiteral("pos-line-imei-warning-0"))->isVisible());
  QTest::keyClick(imei, Qt::Key_Backspace);
  QTest::keyClick(imei, '9');
  rig.settle();
  EXPECT_FALSE(rig.find(QStringLiteral("pos-line-imei-warning-0"))->isVisible());
  EXPECT_EQ(rig.cart().lines.first().imei, QStringLiteral("356938035643809"));
}

TEST(PosSellLines, DraggingTheSecondOfThreeLinesRemovesIt) {
  PosSellRig rig;
  for (const char *id : {"p1", "p2", "p3"}) addThroughTile(rig, productItem(QString::fromLatin1(id), QString::fromLatin1(id), 1000));
  ASSERT_EQ(rig.cart().lineCount(), 3);
  // The wrapper is named after the line's identity and not its position, so the name is built from
  // the cart's second line.
  QWidget *wrapper = rig.find(QStringLiteral("pos-cart-line-dismiss:") + cartLineIdentity(rig.cart().lines.at(1)));
  ASSERT_NE(wrapper, nullptr);
  const int y = wrapper->height() / 2;
  // Events go straight to the wrapper, so a child under the pointer cannot take them. `buttons` is
  // what is held after the event, which is why the release passes NoButton.
  const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, y), wrapper->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(wrapper, &event);
  };
  // The drag runs leftwards from 8 pixels inside the right edge to 8 pixels from the left, with a
  // stop halfway, so the wrapper sees movement and not just a jump.
  send(QEvent::MouseButtonPress, wrapper->width() - 8, Qt::LeftButton);
  send(QEvent::MouseMove, wrapper->width() / 2, Qt::LeftButton);
  send(QEvent::MouseMove, 8, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 8, Qt::NoButton);
  rig.settle();
  const Cart cart = rig.cart();
  ASSERT_EQ(cart.lineCount(), 2);
  // The count alone would also be right if a neighbour had been removed; the remaining ids show
  // that it was p2 that went and that the order held.
  EXPECT_EQ(cart.lines.at(0).product.id, QStringLiteral("p1"));
  EXPECT_EQ(cart.lines.at(1).product.id, QStringLiteral("p3"));
}

}  // namespace tavro::pos_sell_test
