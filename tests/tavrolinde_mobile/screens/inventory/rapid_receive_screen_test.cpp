// The rapid receive screen over a real database file, fed by the desktop hardware's scan stream: wedge
// bursts typed with QTest become lines in scan order (never characters in the focused line field), lines
// are completed through their fields and the expiry picker, and one finalize writes the one outbox row.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen_p.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::rapid_receive_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;

// Joins the text of each label inside the current notice with spaces, so two labels "A" and "B"
// read as "A B". With no notice up it gives a null string, and a comparison with the expected
// wording fails instead of crashing. The tests compare the whole string, so any extra label in the
// notice would break them.
QString snackOf(ReceivingRig &rig) {
  QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
  if (!notice) return QString();
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QChar(u' '));
}

// Drives one screen through its widget keys and reads the controller's lines beside it, so a test
// can compare what is shown with what is stored. The ASSERT macros in the helpers end only the
// helper they stand in; the test body runs on after such a failure.
class RapidReceiveScreenTest : public ::testing::Test {
 protected:
  explicit RapidReceiveScreenTest(BusinessVertical vertical = BusinessVertical::virarozi) : rig(options(vertical)) {}
  // Static because it runs in the constructor's initializer list, before rig exists.
  static RigOptions options(BusinessVertical vertical) {
    RigOptions o;
    o.vertical = vertical;
    return o;
  }
  // Takes the route first, then builds the screen on the same router. With a page below, the
  // inventory is on the stack and closing can go back to it; without one, the receive route is the
  // only entry and the screen has to find its own way out.
  RapidReceiveScreen *open(bool withPageBelow = true) {
    if (withPageBelow) {
      rig.router->go(QStringLiteral("/home/inventory"));
      rig.router->push(QStringLiteral("/home/inventory/receive"));
    } else {
      rig.router->go(QStringLiteral("/home/inventory/receive"));
    }
    auto *screen = rig.show([&](QWidget *parent) { return new RapidReceiveScreen(*rig.container, rig.router.get(), parent); });
    // A burst typed before the screen listens to the scan stream would reach nobody, so no test
    // gets the screen until a listener is attached.
    rig.settleUntil([&] { return rig.container->read(posHardwareProvider)->scanStream().hasListeners(); });
    return screen;
  }
  // Reads the controller's current state on each call. Tests copy a lineId out before they go on,
  // because later scans, removals and discards change the list.
  const QList<RapidReceiveLine> &lines() { return rig.container->notifier(rapidReceiveControllerProvider).state(); }
  // A wedge scanner: the code's characters and Enter within a few milliseconds, well after the last key.
  void burst(QWidget *target, const QString &code) {
    // The size is taken before the first key, so the wait below looks for exactly one more line.
    // This also holds for a barcode already in the list, since a repeat adds its own line.
    const qsizetype before = lines().size();
    rig.clock.advance(std::chrono::milliseconds(400));
    // The rig's clock stands still from the first character to Enter, while type moves it 300 ms
    // before each character. That gap is what tells a scan from typing here.
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
    ASSERT_TRUE(rig.settleUntil([&] { return lines().size() == before + 1; })) << code.toStdString();
  }
  // A person typing: slower than a scanner, so no burst.
  void type(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->setFocus();
    field->selectAll();
    rig.clock.advance(std::chrono::milliseconds(400));
    // Deletes the selected old text with a key press, as a person would. With an empty text the
    // loop below does nothing, so the call simply leaves the field cleared.
    QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
      rig.clock.advance(std::chrono::milliseconds(300));
      QTest::keyClicks(field, QString(c));
    }
  }
  void clickNow(const QString &key) {
    auto *button = rig.visible<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    // Controls a click rebuilt are shown, and the ones they replace gone, before the next one is looked up.
    QCoreApplication::sendPostedEvents();
    // Qt holds back a deferred delete posted at the current event loop level unless that event
    // type is named, so the plain call above is not enough to remove replaced widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Picks a month of 2027, with month counted from 1 for January. The caller gives no day: the
  // line gets the last day of that month.
  void pickExpiry(const QString &lineId, int month) {
    clickNow(QStringLiteral("rapid-receive-line-expiry-") + lineId);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-year-2027")) != nullptr; }));
    clickNow(QStringLiteral("expiry-picker-year-2027"));
    clickNow(QStringLiteral("expiry-picker-month-%1").arg(month));
    clickNow(QStringLiteral("expiry-picker-confirm"));
    // The picker's keys are the same for each line, so a picker still closing could be mistaken
    // for the next line's. Waiting until it is gone keeps the picks apart.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker")) == nullptr; }));
  }
  // A missing button gives a null string, which no expected caption equals.
  QString buttonText(const QString &key) {
    auto *button = rig.visible<QAbstractButton>(key);
    return button ? button->text() : QString();
  }

  ReceivingRig rig;
};

// TEST_F builds its fixture with no arguments, so the shop type is fixed by a subclass instead of
// being passed in by the test.
class GadgetRapidReceiveScreenTest : public RapidReceiveScreenTest {
 protected:
  GadgetRapidReceiveScreenTest() : RapidReceiveScreenTest(BusinessVertical::gadget) {}
};

TEST_F(RapidReceiveScreenTest, FiftyBurstsBecomeFiftyLinesQueuedAsOneRow) {
  QStringList codes;
  for (int n = 0; n < 49; ++n) {
    // Pads the number to 8 digits after the prefix, making 13 characters: n = 1 gives
    // 8941100007919, and n = 13 gives 102947 % 100000 = 2947, so 8941100002947. 7919 shares no
    // factor with 100000, so the 49 codes all differ.
    const QString code = QStringLiteral("89411%1").arg(n * 7919 % 100000, 8, 10, QLatin1Char('0'));
    rig.addProduct(QStringLiteral("p%1").arg(n), QStringLiteral("Product %1").arg(n), {{"barcode", code}});
    codes.append(code);
  }
  // This makes 50 codes for 49 products. From index 21 on, codes[n] belongs to product n - 1, so
  // the checks below compare barcodes and not product numbers.
  codes.insert(20, codes[7]);  // the same pack scanned twice
  RapidReceiveScreen *screen = open();
  EXPECT_EQ(buttonText(QStringLiteral("rapid-receive-finalize")), QStringLiteral("Finalize all"));
  // With no lines the button is disabled and its caption carries no count.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("rapid-receive-finalize"))->isEnabled());
  for (int n = 0; n < 10; ++n) burst(screen, codes[n]);

  // A batch number is being typed when the next pack is scanned, and then a quantity.
  const QString third = lines()[2].lineId;
  type(QStringLiteral("rapid-receive-line-batch-") + third, QStringLiteral("B-3"));
  burst(rig.visible(QStringLiteral("rapid-receive-line-batch-") + third), codes[10]);
  type(QStringLiteral("rapid-receive-line-qty-") + third, QStringLiteral("12"));
  burst(rig.visible(QStringLiteral("rapid-receive-line-qty-") + third), codes[11]);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-batch-") + third)->text(), QStringLiteral("B-3"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + third)->text(), QStringLiteral("12"));
  EXPECT_EQ(lines()[2].batchNo, QStringLiteral("B-3"));
  EXPECT_EQ(lines()[2].qty, 12);
  for (int n = 12; n < 50; ++n) burst(screen, codes[n]);

  // Stops the test here on a wrong count, since the loops below index 50 lines.
  ASSERT_EQ(lines().size(), 50);
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lines()[n].barcode, codes[n]);
    EXPECT_NE(rig.visible(QStringLiteral("rapid-receive-tile-") + lines()[n].lineId), nullptr);
  }
  EXPECT_EQ(lines()[7].product->id, lines()[20].product->id);
  EXPECT_NE(lines()[7].lineId, lines()[20].lineId) << "a second scan is a second line";
  EXPECT_EQ(rig.textOf(QStringLiteral("rapid-receive-count")), QStringLiteral("50 batches this session"));
  EXPECT_EQ(buttonText(QStringLiteral("rapid-receive-finalize")), QStringLiteral("Finalize all (50)"));

  for (int n = 0; n < 50; ++n) {
    const QString id = lines()[n].lineId;
    if (n != 2) type(QStringLiteral("rapid-receive-line-batch-") + id, QStringLiteral("LOT%1").arg(n));
    // Runs through the months in turn: n = 0 picks January, n = 11 December and n = 12 January
    // again.
    pickExpiry(id, n % 12 + 1);
  }
  EXPECT_EQ(buttonText(QStringLiteral("rapid-receive-line-expiry-") + lines()[0].lineId), QStringLiteral("Jan 31, 2027"));
  clickNow(QStringLiteral("rapid-receive-finalize"));
  rig.settle();

  const QList<Json> rows = rig.outbox(QStringLiteral("rapid_receive.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["line_count"], 50);
  ASSERT_EQ(rows[0]["lines"].size(), 50u);
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    const Json &entry = rows[0]["lines"][n];
    EXPECT_EQ(entry["barcode"], codes[n].toStdString());
    EXPECT_EQ(entry["batch_no"], n == 2 ? "B-3" : QStringLiteral("LOT%1").arg(n).toStdString());
    EXPECT_EQ(entry["qty"], n == 2 ? 12 : 1);
    // The end of the picked month, as the instant its Dhaka day begins.
    const QDate day = QDate(2027, n % 12 + 1, 1).addMonths(1).addDays(-1);
    // Dhaka is six hours ahead of UTC, so its midnight is 18:00 UTC on the day before. For n = 1
    // the picked month ends on 2027-02-28, and the expected text is 2027-02-27T18:00:00.000Z.
    EXPECT_EQ(entry["expiry_date"], QDateTime(day.addDays(-1), QTime(18, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString());
  }
  EXPECT_EQ(snackOf(rig), QStringLiteral("Queued 50 batches for sync."));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory"); })) << "the screen closed";
}

// Takes one line through three refused finalizes (unknown product, invalid MRP, failed insert) and
// then a successful one. Each obstacle is cleared before the next is set up, so each message has a
// single cause.
TEST_F(RapidReceiveScreenTest, ALineMustBeResolvedCompleteAndValidBeforeItIsQueued) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"), {{"barcode", "8941100500016"}});
  RapidReceiveScreen *screen = open(false);
  burst(screen, QStringLiteral("UNKNOWN-77"));
  const QString id = lines()[0].lineId;
  EXPECT_EQ(rig.textOf(QStringLiteral("rapid-receive-count")), QStringLiteral("1 batch this session"));
  EXPECT_NE(rig.visible(QStringLiteral("rapid-receive-line-resolve-") + id), nullptr);
  // Batch and expiry are filled in first, which leaves the unknown product as the only thing that
  // can block the finalize.
  type(QStringLiteral("rapid-receive-line-batch-") + id, QStringLiteral("B1"));
  pickExpiry(id, 6);
  clickNow(QStringLiteral("rapid-receive-finalize"));
  EXPECT_EQ(snackOf(rig), QStringLiteral("Please check your inputs and try again.")) << "an unknown product blocks";

  clickNow(QStringLiteral("rapid-receive-line-resolve-") + id);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("learn-barcode-search")) != nullptr; }));
  rig.type(QStringLiteral("learn-barcode-search"), QStringLiteral("Napa"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("learn-barcode-result-p1")) != nullptr; }));
  // Clicked directly because clickNow accepts only a QAbstractButton, and this lookup asks for no
  // particular widget type.
  QTest::mouseClick(rig.visible(QStringLiteral("learn-barcode-result-p1")), Qt::LeftButton);
  clickNow(QStringLiteral("learn-barcode-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("learn-barcode-confirm-save")) != nullptr; }));
  clickNow(QStringLiteral("learn-barcode-confirm-save"));
  // The product is attached to the line already scanned, without a second scan. The line keeps its
  // lineId, so the keys built from id go on working.
  ASSERT_TRUE(rig.settleUntil([&] { return lines()[0].product.has_value(); }));
  EXPECT_EQ(rig.visible(QStringLiteral("rapid-receive-line-resolve-") + id), nullptr);

  // "0" in the quantity is stored, and shown, as 1; an empty quantity changes nothing.
  type(QStringLiteral("rapid-receive-line-qty-") + id, QStringLiteral("4"));
  EXPECT_EQ(lines()[0].qty, 4);
  type(QStringLiteral("rapid-receive-line-qty-") + id, QString());
  EXPECT_EQ(lines()[0].qty, 4);
  type(QStringLiteral("rapid-receive-line-qty-") + id, QStringLiteral("0"));
  EXPECT_EQ(lines()[0].qty, 1);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + id)->text(), QStringLiteral("1"));

  type(QStringLiteral("rapid-receive-line-mrp-") + id, QStringLiteral("0"));
  EXPECT_EQ(rig.textOf(QStringLiteral("rapid-receive-line-mrp-error-") + id), QStringLiteral("Amount must be greater than zero"));
  clickNow(QStringLiteral("rapid-receive-finalize"));
  EXPECT_EQ(snackOf(rig), QStringLiteral("One row has an invalid MRP — fix the red box or clear it, then finalize."));

  type(QStringLiteral("rapid-receive-line-mrp-") + id, QStringLiteral("12.50"));
  EXPECT_TRUE(rig.textOf(QStringLiteral("rapid-receive-line-mrp-error-") + id).isEmpty());
  // The amount is stored in hundredths: 12.50 becomes 1250.
  EXPECT_EQ(lines()[0].mrpMinor, 1250);
  // The trigger makes SQLite itself refuse each insert into the outbox, so the failure comes up
  // through the real write path. The user sees a general message, not the trigger's text.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_full BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  clickNow(QStringLiteral("rapid-receive-finalize"));
  EXPECT_EQ(snackOf(rig), QStringLiteral("Could not save. Please try again."));
  EXPECT_EQ(lines().size(), 1) << "the lines are kept";
  EXPECT_TRUE(rig.outbox(QStringLiteral("rapid_receive.finalize")).isEmpty());

  // The second try uses the lines that were kept, with nothing typed again. The single row checked
  // below also shows that the refused attempts left none behind.
  rig.db().execute(QStringLiteral("DROP TRIGGER outbox_full"));
  clickNow(QStringLiteral("rapid-receive-finalize"));
  EXPECT_EQ(snackOf(rig), QStringLiteral("Queued 1 batch for sync."));
  const QList<Json> rows = rig.outbox(QStringLiteral("rapid_receive.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["lines"][0]["product_id"], "p1");
  EXPECT_EQ(rows[0]["lines"][0]["mrp_minor"], 1250);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory"); }))
      << "with no page below, the screen goes to the inventory";
}

// Covers what the shop type changes: the fields a line has, the word used for counting and what
// finalize demands.
TEST_F(GadgetRapidReceiveScreenTest, AGadgetShopCountsItemsWithoutExpiryOrMrpAndDiscardsAtOnce) {
  rig.addProduct(QStringLiteral("g1"), QStringLiteral("Type-C Cable"), {{"barcode", "CABLE-001"}});
  RapidReceiveScreen *screen = open();
  EXPECT_EQ(rig.textOf(QStringLiteral("rapid-receive-empty")), QStringLiteral("Scanned items will appear here."));
  burst(screen, QStringLiteral("CABLE-001"));
  burst(screen, QStringLiteral("CABLE-001"));
  const QString id = lines()[0].lineId;
  EXPECT_EQ(rig.visible(QStringLiteral("rapid-receive-line-expiry-") + id), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("rapid-receive-line-mrp-") + id), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("rapid-receive-count")), QStringLiteral("2 items this session"));
  // No confirmation is answered here: the click alone empties the list, and the discard button
  // goes away with the lines.
  clickNow(QStringLiteral("rapid-receive-discard"));
  rig.settle();
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_EQ(rig.visible(QStringLiteral("rapid-receive-line-") + id), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("rapid-receive-discard")), nullptr);

  // The screen still takes scans after a discard. The new line's id is read afresh, because the
  // old id went with its line.
  burst(screen, QStringLiteral("CABLE-001"));
  type(QStringLiteral("rapid-receive-line-batch-") + lines()[0].lineId, QStringLiteral("L1"));
  clickNow(QStringLiteral("rapid-receive-finalize"));
  EXPECT_EQ(snackOf(rig), QStringLiteral("Queued 1 item for sync.")) << "no expiry is asked for";
}

class SupermarketRapidReceiveScreenTest : public RapidReceiveScreenTest {
 protected:
  SupermarketRapidReceiveScreenTest() : RapidReceiveScreenTest(BusinessVertical::supermarket) {}
};

// A weighed product's stock is kept in thousandths of its unit: its line is typed as a weight, a piece's
// as a count, and each caption names the unit.
TEST_F(SupermarketRapidReceiveScreenTest, AWeighedLineIsTypedAsItsWeightAndQueuedInThousandths) {
  // The two products differ in how they are sold; the third code scanned below is registered to no
  // product and gives a line without a unit.
  rig.addProduct(QStringLiteral("w1"), QStringLiteral("Miniket Rice"), {{"barcode", "2000000000011"}, {"sold_by", "weight"}, {"weight_uom", "kg"}});
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Fresh Soap"), {{"barcode", "8941100000010"}, {"uom", "piece"}});
  RapidReceiveScreen *screen = open();
  burst(screen, QStringLiteral("2000000000011"));
  burst(screen, QStringLiteral("8941100000010"));
  burst(screen, QStringLiteral("0000000000000"));
  const QString rice = lines()[0].lineId, soap = lines()[1].lineId, unknown = lines()[2].lineId;
  // 1 kg is 1000 thousandths, which the field shows as 1.
  EXPECT_EQ(lines()[0].qty, 1000) << "a scanned sack starts at one kilogram";
  EXPECT_EQ(lines()[1].qty, 1);
  const auto caption = [&](const QString &id) {
    // Takes the first label found under the field's parent widget, so the caption has to come
    // before any other label there.
    return rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + id)->parentWidget()->findChild<QLabel *>()->text();
  };
  EXPECT_EQ(caption(rice), QStringLiteral("Qty (kg)"));
  EXPECT_EQ(caption(soap), QStringLiteral("Qty (piece)"));
  EXPECT_EQ(caption(unknown), QStringLiteral("Qty"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + rice)->text(), QStringLiteral("1"));

  // Typed one character at a time, the field passes through "12." on its way to "12.5". Rewriting
  // it as "12" at that point would lose the point and end in "125".
  type(QStringLiteral("rapid-receive-line-qty-") + rice, QStringLiteral("12.5"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + rice)->text(), QStringLiteral("12.5"))
      << "the point is kept while the weight is typed";
  EXPECT_EQ(lines()[0].qty, 12500);
  // The point is dropped and the digits around it are kept, so 2.5 turns into 25, not 2 or 3.
  type(QStringLiteral("rapid-receive-line-qty-") + soap, QStringLiteral("2.5"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-qty-") + soap)->text(), QStringLiteral("25")) << "pieces are whole";
  EXPECT_EQ(lines()[1].qty, 25);
  // An unresolved line blocks finalize, so it is removed before the other two are completed.
  clickNow(QStringLiteral("rapid-receive-line-remove-") + unknown);
  ASSERT_TRUE(rig.settleUntil([&] { return lines().size() == 2; }));

  for (const QString &id : {rice, soap}) {
    type(QStringLiteral("rapid-receive-line-batch-") + id, QStringLiteral("LOT-7"));
    pickExpiry(id, 6);
  }
  clickNow(QStringLiteral("rapid-receive-finalize"));
  const QList<Json> rows = rig.outbox(QStringLiteral("rapid_receive.finalize"));
  ASSERT_EQ(rows.size(), 1);
  // The outbox carries the stored numbers as they are: 12.5 kg as 12500 and 25 pieces as 25. A
  // reader needs the product's way of selling to tell the two scales apart.
  EXPECT_EQ(rows[0]["lines"][0]["qty"], 12500);
  EXPECT_EQ(rows[0]["lines"][1]["qty"], 25);
}

}  // namespace tavro::rapid_receive_screen_test
