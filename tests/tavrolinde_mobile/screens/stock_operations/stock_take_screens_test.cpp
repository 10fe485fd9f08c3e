// The stock take screens driven by their keys over a real database file: counting with the debounce, a
// pending count never lost, finalize under a PIN, cancel, the new take's branch tile, and the lists.
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_lines_view_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_takes_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/focus_ring_probe.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::stock_take_screens_test {

using stock_operations_test::StockOpsRig;
using stock_operations_test::hashOf;

// One draft take with two lines: b1 with 10 in the system and b2 with 5. Each expected variance
// below is the typed count less one of these.
class StockTakeCountingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 10);
    rig.addBatch(QStringLiteral("b2"), QStringLiteral("p2"), 5);
    // The batches come first because the take gets its lines from the stock present when it is
    // created.
    take = rig.newTake();
    // The list is put below the detail page, so a test can tell a screen that stayed from one that
    // went back to the list.
    rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
    rig.router->push(stockTakeLocation(take.localId));
  }
  // Shows whatever `take` holds at the time of the call, so a test may assign another take and
  // open again.
  StockTakeDetailScreen *open(bool bn = false) {
    screen = rig.show([&](QWidget *parent) { return new StockTakeDetailScreen(*rig.container, rig.router.get(), take.localId, parent); },
                      {}, bn);
    rig.waitFor(QStringLiteral("stock-take-count-b1"));
    return screen;
  }
  // Answers -1 for a line not yet counted, which keeps it apart from a real count of 0. The row is
  // found by batch alone, so this suits tests with one take.
  qint64 counted(const QString &batchId) {
    const auto row = rig.db().queryOne(QStringLiteral("SELECT counted_qty FROM stock_take_items WHERE batch_id = ?"), batchId);
    return row->at(0).isNull() ? -1 : row->at(0).asInt();
  }
  QString tone(const QString &name) { return rig.visible(name)->property("tone").toString(); }
  // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
  // calling test goes on.
  void finalizeWith(const QString &pin) {
    rig.click(QStringLiteral("stock-take-finalize-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-pin-field")));
    QTest::keyClicks(rig.visible(QStringLiteral("stock-take-pin-field")), pin);
    rig.click(QStringLiteral("stock-take-pin-confirm"));
    rig.settle(100);
  }

  StockOpsRig rig;
  StockTake take;
  StockTakeDetailScreen *screen = nullptr;
};

// Follows one line through typing, debounce, storing and reload, then uses the second line to show
// that a reload restores an emptied field and leaves typed digits alone.
TEST_F(StockTakeCountingTest, DigitsTypedWithinTheDebounceAreOneCountAndTheLineShowsItsVariance) {
  open();
  StockTakeLineTile *tile = screen->tileFor(QStringLiteral("b1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("0 of 2 lines counted"));
  QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("1"));
  rig.advance(200);
  QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("2"));
  // The second digit came 200 ms after the first, so this stands at 549 ms from the first and 349
  // ms from the second. A timer not restarted would have stored a count by now.
  rig.advance(349);
  EXPECT_EQ(counted(QStringLiteral("b1")), -1) << "the timer restarted with the second digit";
  rig.advance(1);
  EXPECT_EQ(counted(QStringLiteral("b1")), 12);
  // One row, holding 12: no separate count of 1 was queued for the first digit.
  EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.update_count")).size(), 1);
  // The count is already stored here, but the variance comes with the reload that follows, hence
  // the wait. 12 counted against 10 gives +2.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-take-variance-b1")) == QStringLiteral("Variance: +2"); }));
  EXPECT_EQ(tone(QStringLiteral("stock-take-variance-b1")), QStringLiteral("danger"));
  // A rebuilt tile would lose the keyboard focus and any digits typed in the meantime.
  EXPECT_EQ(screen->tileFor(QStringLiteral("b1")), tile) << "the tile is kept across the reload";

  struct Case {
    const char *typed;
    const char *variance;
    const char *tone;
  };
  // Zero is a count like any other: 0 against 5 is -5. An exact match, 5 against 5, is the case
  // that turns the tone to success.
  for (const Case &c : {Case{"0", "Variance: -5", "danger"}, Case{"5", "Variance: 0", "success"}}) {
    rig.retype(QStringLiteral("stock-take-count-b2"), QString::fromLatin1(c.typed));
    rig.advance(350);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-take-variance-b2")) == QLatin1String(c.variance); })) << c.typed;
    EXPECT_EQ(tone(QStringLiteral("stock-take-variance-b2")), QLatin1String(c.tone));
  }
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("2 of 2 lines counted"));
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-total")), QStringLiteral("+Tk 180")) << "+2 × 90.00 and 0";

  // Emptying records nothing; the next reload puts the recorded count back.
  auto *field = rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b1"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  rig.advance(350);
  EXPECT_EQ(counted(QStringLiteral("b1")), 12);
  // The three rows are the counts 12, 0 and 5 from above; emptying the field added none.
  EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.update_count")).size(), 3);
  // Counting the other line is what causes the reload that fills b1 again.
  rig.retype(QStringLiteral("stock-take-count-b2"), QStringLiteral("4"));
  rig.advance(350);
  ASSERT_TRUE(rig.settleUntil([&] { return field->text() == QStringLiteral("12"); }));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b2"))->text(), QStringLiteral("4")) << "a digit is never overwritten";
}

// A point dropped in silence would turn 48.5 into 485, so the text must stay as typed, be refused
// with a message and store nothing.
TEST_F(StockTakeCountingTest, ACountWithAPointIsNeverReadAsAnotherNumberButRefusedWithAWord) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    // Each language gets its own rig, so the outbox starts empty and the checks on its size hold
    // in both passes.
    StockOpsRig fresh;
    fresh.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 10);
    const StockTake counting = fresh.newTake();
    fresh.show([&](QWidget *parent) { return new StockTakeDetailScreen(*fresh.container, fresh.router.get(), counting.localId, parent); }, {}, bn);
    ASSERT_TRUE(fresh.waitFor(QStringLiteral("stock-take-count-b1")));
    QTest::keyClicks(fresh.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("48.5"));
    fresh.advance(350);
    EXPECT_EQ(fresh.visible<QLineEdit>(QStringLiteral("stock-take-count-b1"))->text(), QStringLiteral("48.5")) << "never 485";
    EXPECT_TRUE(fresh.outboxRows(QStringLiteral("stock_take.update_count")).isEmpty()) << "nothing is counted";
    EXPECT_EQ(fresh.textOf(QStringLiteral("stock-take-count-word-b1")),
              bn ? QStringLiteral("এই পণ্য পূর্ণ এককে গোনা হয়: দশমিক বিন্দু মুছে পুরো সংখ্যা লিখুন।")
                 : QStringLiteral("This product is counted in whole units: remove the point and type a whole number."));
    // A valid count typed over the refused one is stored and takes the message away. The single
    // outbox row also shows that the refused text left nothing behind.
    fresh.retype(QStringLiteral("stock-take-count-b1"), QStringLiteral("48"));
    fresh.advance(350);
    ASSERT_EQ(fresh.outboxRows(QStringLiteral("stock_take.update_count")).size(), 1);
    EXPECT_EQ(fresh.outboxRows(QStringLiteral("stock_take.update_count")).front().second["counted_qty"], 48);
    EXPECT_EQ(fresh.visible(QStringLiteral("stock-take-count-word-b1")), nullptr);
  }
}

// Loose goods are counted by weight: the line shows its weight, a count in kilograms is stored in grams, a
// fourth decimal is refused in words, and the variance is valued at the rate per kilogram.
TEST(StockTakeWeighedCount, AWeighedLineIsCountedInKilogramsAndStoredInGrams) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    StockOpsRig rig;
    rig.addProduct(QStringLiteral("tom"), QStringLiteral("Tomatoes (loose)"));
    // Stock of a weighed product is held in grams: 46787 is shown as 46.787 kg.
    rig.addBatch(QStringLiteral("tom-1"), QStringLiteral("tom"), 46787);
    // The product turns into a weighed one before the take is made and the screen shown, so both
    // see it by weight. The price of 12000 is in hundredths, Tk 120.00 a kilogram.
    rig.db().execute(QStringLiteral("UPDATE products SET sold_by = 'weight', weight_uom = 'kg', price_per_uom_minor = 12000,"
                                    " selling_price_minor = 12000 WHERE id = 'tom'"));
    const StockTake counting = rig.newTake();
    rig.show([&](QWidget *parent) { return new StockTakeDetailScreen(*rig.container, rig.router.get(), counting.localId, parent); }, {}, bn);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-count-tom-1")));
    EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-system-tom-1")),
              bn ? QStringLiteral("সিস্টেম: 46.787 kg") : QStringLiteral("System: 46.787 kg"));
    // 46.5001 kg would be 46500.1 g, which whole grams can't hold, so it is refused rather than
    // rounded.
    QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-tom-1")), QStringLiteral("46.5001"));
    rig.advance(350);
    EXPECT_TRUE(rig.outboxRows(QStringLiteral("stock_take.update_count")).isEmpty()) << "a tenth of a gram is no count";
    EXPECT_NE(rig.visible(QStringLiteral("stock-take-count-word-tom-1")), nullptr);
    rig.retype(QStringLiteral("stock-take-count-tom-1"), QStringLiteral("46.5"));
    rig.advance(350);
    const auto counts = rig.outboxRows(QStringLiteral("stock_take.update_count"));
    ASSERT_EQ(counts.size(), 1u);
    // 46.5 kg times 1000 is 46500 g, and 46500 less 46787 leaves the variance of -287 g.
    EXPECT_EQ(counts.front().second["counted_qty"], 46500);
    EXPECT_EQ(counts.front().second["variance"], -287);
    EXPECT_EQ(rig.visible(QStringLiteral("stock-take-count-word-tom-1")), nullptr);
    EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-variance-tom-1")),
              bn ? QStringLiteral("তারতম্য: -0.287 kg") : QStringLiteral("Variance: -0.287 kg"));
    // 0.287 kg at Tk 120.00 a kilogram is Tk 34.44 short.
    const std::optional<StockTakeBundle> bundle = test::awaitTask(rig.container->future(stockTakeProvider(counting.localId)));
    ASSERT_TRUE(bundle);
    // 287 g at 12000 a kilogram is 287 × 12000 / 1000 = 3444, negative because the count fell
    // short. Multiplying the grams by the price without the division would be a thousand times too
    // much.
    EXPECT_EQ(bundle->totalVariancePaisa(), -3444);
  }
}

// The Bengali sentence names the total first and the counted lines second, the reverse of the
// English one. Its numerals are Bengali, unlike the weights, which keep Western digits.
TEST_F(StockTakeCountingTest, TheProgressLineReadsInBengaliWithWesternDigits) {
  open(true);
  QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b2")), QStringLiteral("3"));
  rig.advance(350);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-take-progress")) == QStringLiteral("২টির মধ্যে ১টি গণনা হয়েছে"); }));
}

// Finalizing must not overtake a count still waiting for its debounce, or the last typed number
// would be missing from the total.
TEST_F(StockTakeCountingTest, ACountTypedJustBeforeFinalizeIsStoredFirstAndInTheTotal) {
  open();
  QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("7"));
  // Time isn't advanced after the digit, so the debounce timer can't have fired: the click itself
  // has to store the count.
  rig.click(QStringLiteral("stock-take-finalize-button"));
  EXPECT_EQ(counted(QStringLiteral("b1")), 7) << "recorded before the PIN is asked";
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-pin-field")));
  auto *pin = rig.visible<QLineEdit>(QStringLiteral("stock-take-pin-field"));
  // Three digits are too few for the confirm button. The four typed next would make seven, and the
  // field stops at six.
  QTest::keyClicks(pin, QStringLiteral("123"));
  EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-take-pin-confirm")));
  QTest::keyClicks(pin, QStringLiteral("4567"));
  EXPECT_EQ(pin->text(), QStringLiteral("123456")) << "a seventh digit is not typed";
  // Put back to four digits, which is enough for the confirm button to work.
  pin->setText(QStringLiteral("1234"));
  rig.click(QStringLiteral("stock-take-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/stock-takes"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Stock take finalized"));
  const auto counts = rig.outboxRows(QStringLiteral("stock_take.update_count"));
  const auto finalized = rig.outboxRows(QStringLiteral("stock_take.finalize"));
  ASSERT_EQ(counts.size(), 1);
  ASSERT_EQ(finalized.size(), 1);
  // The lower row id shows that the count was queued ahead of the finalize.
  EXPECT_LT(counts[0].first, finalized[0].first);
  // The hash covers the user id and the PIN joined by a colon, so the same PIN gives different
  // hashes for different users.
  EXPECT_EQ(QString::fromStdString(finalized[0].second["manager_pin_hash"].get<std::string>()), hashOf(QStringLiteral("usr_1:1234")));
  EXPECT_EQ(finalized[0].second["manager_user_id"], "usr_1");
  const auto row = rig.db().queryOne(QStringLiteral("SELECT status, total_variance_paisa FROM stock_takes WHERE local_id = ?"), take.localId);
  EXPECT_EQ(row->at(0).asText(), QStringLiteral("finalized"));
  // Only b1 was counted: 7 less 10 is -3, at 9000 paisa each gives -27000. The uncounted b2 adds
  // nothing, although the system holds 5 of it.
  EXPECT_EQ(row->at(1).asInt(), -3 * 9000);
}

// Only 100 ms of the 350 ms debounce pass before the window closes, so closing has to store the
// pending count itself.
TEST_F(StockTakeCountingTest, ACountTypedJustBeforeTheScreenClosesIsStored) {
  open();
  QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b2")), QStringLiteral("9"));
  rig.advance(100);
  rig.closeWindow();
  // Read straight after the close with no further wait: the count must be in the database by the
  // time the window is gone.
  EXPECT_EQ(counted(QStringLiteral("b2")), 9);
  EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.update_count")).size(), 1);
}

// Lines left uncounted are not taken as zero. If they were, this total would be short by the whole
// stock of 10 and 5.
TEST_F(StockTakeCountingTest, FinalizingWithNothingCountedStoresNoVariance) {
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-total")), QStringLiteral("No variance"));
  finalizeWith(QStringLiteral("1234"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/stock-takes"); }));
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT total_variance_paisa FROM stock_takes"))->at(0).asInt(), 0);
}

// The status is changed straight in the database while the screen still shows a draft, so the
// refusal has to come from a fresh check of the stored take and not from what the screen holds.
TEST_F(StockTakeCountingTest, ATakeClosedBehindTheScreenIsRefusedForFinalizeAndCancel) {
  // Made up front, while both takes can still be created as drafts over the same batches, for the
  // second half of the test.
  const StockTake other = rig.newTake();
  open();
  rig.db().execute(QStringLiteral("UPDATE stock_takes SET status = 'cancelled' WHERE local_id = ?"), take.localId);
  finalizeWith(QStringLiteral("1234"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("This stock take is no longer editable."));
  // The refused finalize must not be queued.
  EXPECT_TRUE(rig.outboxRows(QStringLiteral("stock_take.finalize")).isEmpty());

  rig.closeWindow();
  // Assigned before open(), which reads `take` to choose what to show.
  take = other;
  open();
  // Without a WHERE this closes both takes, the one on screen included.
  rig.db().execute(QStringLiteral("UPDATE stock_takes SET status = 'finalized'"));
  rig.click(QStringLiteral("stock-take-cancel-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-cancel-confirm")));
  rig.click(QStringLiteral("stock-take-cancel-confirm"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("This stock take is no longer editable."); }));
  // The router was never told about the second take and still stands on the first one's page. What
  // matters is that a refused cancel doesn't go back to the list.
  EXPECT_NE(rig.location(), QStringLiteral("/home/inventory/stock-takes"));
}

TEST_F(StockTakeCountingTest, CancellingWithAnEmptyReasonSendsNoReason) {
  open();
  rig.click(QStringLiteral("stock-take-cancel-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-cancel-reason-field")));
  rig.click(QStringLiteral("stock-take-cancel-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/stock-takes"); }));
  const auto rows = rig.outboxRows(QStringLiteral("stock_take.cancel"));
  ASSERT_EQ(rows.size(), 1);
  // The key is left out altogether, not sent as an empty string.
  EXPECT_FALSE(rows[0].second.contains("reason"));
}

// Covers an exception, as opposed to a refusal the controller returns: it goes to the error sink
// once, no message is shown, and the screen must be usable again.
TEST_F(StockTakeCountingTest, AFinalizeThatThrowsIsLoggedOnceAndShowsNothing) {
  open();
  // The trigger makes each insert into the outbox fail from here on, while the other tables still
  // accept writes.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_refuses BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  finalizeWith(QStringLiteral("1234"));
  // The result isn't checked here because the next line fails with the actual number of reports.
  rig.settleUntil([&] { return !rig.reports.isEmpty(); });
  ASSERT_EQ(rig.reports.size(), 1);
  EXPECT_TRUE(rig.reports[0].text.contains(QStringLiteral("disk is full")));
  EXPECT_EQ(rig.snackText(), QString());
  // A flag left set after the throw would keep the button disabled and block another try.
  EXPECT_FALSE(screen->isFinalizing());
  EXPECT_TRUE(rig.isEnabled(QStringLiteral("stock-take-finalize-button")));
  // Still a draft: the change of status doesn't stay when its outbox row can't be written.
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT status FROM stock_takes"))->at(0).asText(), QStringLiteral("draft"));
}

// A take longer than the view: tiles are made and shown only near the view, so scrolling must show every
// line in its place and a count must reach its tile wherever the line is.
class StockTakeLongListTest : public ::testing::Test {
 protected:
  // Far more lines than fit in the 700 pixel window, so most of them start out of view.
  static constexpr int kLines = 120;
  void SetUp() override {
    for (int i = 0; i < kLines; ++i) {
      // Ids run from b000 to b119, padded so that they sort as text in number order. Even ones
      // belong to p1 and odd ones to p2, and stock runs from 10 to 129, so any count below 10
      // gives a negative variance.
      rig.addBatch(QStringLiteral("b%1").arg(i, 3, 10, QChar(u'0')), i % 2 ? QStringLiteral("p2") : QStringLiteral("p1"), 10 + i);
    }
    take = rig.newTake();
    screen = rig.show([&](QWidget *parent) { return new StockTakeDetailScreen(*rig.container, rig.router.get(), take.localId, parent); },
                      {800, 700});
    // The lines view fills in after the screen is shown, so the fixture waits until it has placed
    // at least one row.
    ASSERT_TRUE(rig.settleUntil([&] { return screen->linesView() && screen->linesView()->endShown() > 0; }));
    scroll = rig.visible<QScrollArea>(QStringLiteral("stock-take-lines"));
    // The take is held here: a range over a member of the read's temporary would outlive it.
    const auto stored = container().read(stockTakeProvider(take.localId)).value();
    // The expected order is read from the stored take instead of being assumed from the ids.
    for (const StockTakeItem &item : stored->items) order.append(item.batchId);
  }
  ProviderContainer &container() { return *rig.container; }
  // Tiles for the new position are made and placed after the scroll bar moves, so the loop must
  // run before they are looked at.
  void scrollTo(int value) {
    scroll->verticalScrollBar()->setValue(value);
    rig.settle(20);
  }
  // The lines whose tiles show, top to bottom; fails the test when two are not one right below the other or
  // a part of the view shows no tile.
  QStringList shownInOrder() {
    QList<StockTakeLineTile *> shown;
    for (StockTakeLineTile *tile : screen->linesView()->tiles()) {
      // isVisibleTo tells whether the tile is hidden inside the screen, not whether it is scrolled
      // out of sight. A shown tile just outside the viewport therefore counts too.
      if (tile->isVisibleTo(screen)) shown.append(tile);
    }
    // Sorted by position, so the check doesn't rest on the order in which the view keeps its
    // tiles.
    std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QStringList ids;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      // Cuts the name down to the batch id: "stock-take-line-b007" becomes "b007".
      ids.append(shown[i]->objectName().mid(QStringLiteral("stock-take-line-").size()));
      // A tile squeezed below its size hint would cut off its text even though the spacing looked
      // right.
      EXPECT_GE(shown[i]->height(), shown[i]->sizeHint().height()) << ids.last().toStdString();
      // Qt's bottom() is the last row inside the rectangle, so 1 is added to reach the edge. A
      // tile at y 0 with height 80 has bottom 79, and the next must start at 80 plus the spacing.
      if (i > 0) { EXPECT_EQ(shown[i]->y(), shown[i - 1]->geometry().bottom() + 1 + StockTakeLinesView::kSpacing) << ids.last().toStdString(); }
    }
    const int top = scroll->verticalScrollBar()->value();
    // Both edges are in the coordinates of the lines view. The lower one stops at the view's own
    // height, since a short list ends before the viewport does.
    const int bottom = std::min(top + scroll->viewport()->height(), screen->linesView()->height());
    // EXPECT instead of ASSERT, because a function that returns a value can't use ASSERT. For the
    // same reason the checks on the first and last tile are guarded by hand.
    EXPECT_FALSE(shown.isEmpty());
    if (!shown.isEmpty()) {
      EXPECT_LE(shown.first()->y(), top);
      EXPECT_GE(shown.last()->geometry().bottom() + 1, bottom);
    }
    return ids;
  }

  StockOpsRig rig;
  StockTake take;
  StockTakeDetailScreen *screen = nullptr;
  QScrollArea *scroll = nullptr;
  QStringList order;
};

// Walks the whole take in overlapping steps. At each stop the tiles must be an unbroken run of the
// take's lines, and together the stops must cover all 120.
TEST_F(StockTakeLongListTest, ScrollingToTheEndShowsEveryLineOnceInOrder) {
  ASSERT_EQ(order.size(), kLines);
  // Fewer than 60 tiles may exist before any scrolling; a view that built all rows at once would
  // fail here.
  EXPECT_LT(screen->linesView()->tiles().size(), kLines / 2) << "only the rows near the view are made";
  QStringList seen;
  // Half a view at a time, so neighbouring stops overlap and no line can fall between them.
  const int step = scroll->viewport()->height() / 2;
  // The maximum is read again on each pass because the scroll range may change as rows are placed.
  // With a step of 300 and a maximum of 1000 the stops are 0, 300, 600, 900 and 1000; the break
  // comes after the last one is checked.
  for (int value = 0;; value = std::min(value + step, scroll->verticalScrollBar()->maximum())) {
    scrollTo(value);
    const QStringList shown = shownInOrder();
    ASSERT_FALSE(shown.isEmpty()) << value;
    const qsizetype first = order.indexOf(shown.first());
    // The shown ids must equal the slice of the same length that starts at the first of them, so a
    // gap, a repeat or a swap fails.
    EXPECT_EQ(order.mid(first, shown.size()), shown) << "at " << value;
    for (const QString &id : shown) {
      if (!seen.contains(id)) seen.append(id);
    }
    if (value == scroll->verticalScrollBar()->maximum()) break;
  }
  // Ids were added on first sight only, so equality means that every line came up and that they
  // came up in the take's order.
  EXPECT_EQ(seen, order);
  // endShown is one past the last shown index, so at the bottom it equals the number of lines.
  EXPECT_EQ(screen->linesView()->endShown(), kLines);
  // The scroll range ends at the last tile's bottom.
  StockTakeLineTile *last = screen->tileFor(order.last());
  EXPECT_EQ(screen->linesView()->height(), last->geometry().bottom() + 1);
  // Straight back to the top: the first lines show again.
  scrollTo(0);
  EXPECT_EQ(shownInOrder().first(), order.first());
}

// Three ways a count can meet a tile that isn't in a steady place: stored while its line is far
// off, stored in a tile that then grows, and typed just before its tile leaves the view.
TEST_F(StockTakeLongListTest, ACountReachesItsTileWhereverTheLineIsAndTheRowsBelowMakeRoom) {
  // A line far down counted from elsewhere (another screen on the same take) shows its count once scrolled to.
  const QString far = order.at(100);
  // Goes through the controller and not through a field, so the screen learns of the count only
  // from the changed take.
  EXPECT_TRUE(test::awaitTask(container().read(stockTakeActionsControllerProvider)->updateCount(far, 3, take.localId)).isOk());
  rig.settle(50);
  // Scrolled down half a view at a time until the line shows, wherever the view's height puts it.
  const int step = scroll->viewport()->height() / 2;
  // Also ends at the bottom of the list, so a line that never shows fails the assertion below
  // instead of looping for ever.
  for (int value = 0; !shownInOrder().contains(far) && value < scroll->verticalScrollBar()->maximum();) {
    value = std::min(value + step, scroll->verticalScrollBar()->maximum());
    scrollTo(value);
  }
  ASSERT_TRUE(shownInOrder().contains(far));
  EXPECT_EQ(screen->tileFor(far)->countField()->text(), QStringLiteral("3"));
  // Only the sign is checked: every batch holds at least 10, so a count of 3 is short whichever
  // line this is.
  EXPECT_TRUE(rig.textOf(QStringLiteral("stock-take-variance-") + far).startsWith(QStringLiteral("Variance: -")));

  // Typed into a line in the middle: the count is recorded, the same tile shows its variance, and every tile
  // below it moves down by what the variance line adds.
  scrollTo(scroll->verticalScrollBar()->maximum() / 2);
  const QStringList shown = shownInOrder();
  // Taken from the middle of the shown tiles, so there are tiles below it that have to move.
  const QString middle = shown.at(shown.size() / 2);
  StockTakeLineTile *tile = screen->tileFor(middle);
  rig.retype(QStringLiteral("stock-take-count-") + middle, QStringLiteral("1"));
  rig.advance(StockTakeLineTile::kDebounceMs);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-take-variance-") + middle).startsWith(QStringLiteral("Variance: ")); }));
  // The same tile before and after, as the field being typed in must survive the reload.
  EXPECT_EQ(screen->tileFor(middle), tile);
  // The two counted lines are the far one and this one.
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("2 of 120 lines counted"));
  // Calling shownInOrder again repeats its spacing checks, now with the taller tile in place.
  EXPECT_TRUE(shownInOrder().contains(middle)) << "no overlap after the tile grew";

  // Scrolled away and back, a typed digit not yet recorded stays in its kept tile and is then recorded.
  const QString typed = shownInOrder().first();
  rig.retype(QStringLiteral("stock-take-count-") + typed, QStringLiteral("8"));
  // Scrolled away before the debounce has run out, so the digit exists only in the tile's field at
  // this moment.
  scrollTo(scroll->verticalScrollBar()->maximum());
  // The timer fires while the tile is out of view. Had the tile been dropped or reused for another
  // line, the 8 would be lost or stored against the wrong batch.
  rig.advance(StockTakeLineTile::kDebounceMs);
  scrollTo(scroll->verticalScrollBar()->maximum() / 2);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-take-variance-") + typed).startsWith(QStringLiteral("Variance: ")); }));
  EXPECT_EQ(screen->tileFor(typed)->countField()->text(), QStringLiteral("8"));
  const auto row = rig.db().queryOne(QStringLiteral("SELECT counted_qty FROM stock_take_items WHERE batch_id = ?"), typed);
  EXPECT_EQ(row->at(0).asInt(), 8);
}

// The finder changes only which lines show; the take keeps all its lines and counts, as the
// progress text at the end confirms.
TEST_F(StockTakeLongListTest, TheFinderNarrowsTheLinesAndEnterGoesToTheFoundLinesCount) {
  // The lines whose tiles show, top to bottom (a few lines leave the view partly empty).
  const auto found = [&] {
    // shownInOrder isn't used here because it expects the tiles to fill the view, and a narrowed
    // list may be shorter than that.
    QList<StockTakeLineTile *> shown;
    for (StockTakeLineTile *tile : screen->linesView()->tiles()) {
      if (tile->isVisibleTo(screen)) shown.append(tile);
    }
    std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QStringList ids;
    for (QWidget *tile : shown) ids.append(tile->objectName().mid(QStringLiteral("stock-take-line-").size()));
    return ids;
  };
  // A batch number far down the take: its line alone, and Enter (a scanner's last key) is ready for its count.
  rig.retype(QStringLiteral("stock-take-find"), QStringLiteral("b-B100"));
  // One line out of 120, even though it lies far below the rows made when the screen opened.
  EXPECT_EQ(found(), QStringList{QStringLiteral("b100")});
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("stock-take-find")), Qt::Key_Return);
  // With the focus already in the count field, the next keys typed are the count, and no click is
  // needed between scan and count.
  EXPECT_EQ(QApplication::focusWidget(), screen->tileFor(QStringLiteral("b100"))->countField());
  rig.retype(QStringLiteral("stock-take-count-b100"), QStringLiteral("4"));
  rig.advance(StockTakeLineTile::kDebounceMs);

  // A scanned SKU or barcode finds every line of its product, in the take's order.
  rig.retype(QStringLiteral("stock-take-find"), QStringLiteral("SKU-p2"));
  const QStringList p2 = found();
  ASSERT_FALSE(p2.isEmpty());
  // Odd batches belong to p2, so the first match is b001 and not b000.
  EXPECT_EQ(p2.first(), QStringLiteral("b001"));
  // Dropping the leading "b" leaves the number: b001 gives 1, and 1 % 2 is 1. An even number would
  // be a line of p1.
  for (const QString &id : p2) EXPECT_EQ(id.mid(1).toInt() % 2, 1) << id.toStdString();

  rig.retype(QStringLiteral("stock-take-find"), QStringLiteral("no such line"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-take-no-lines")) != nullptr; }));
  EXPECT_TRUE(test::settledTextsIn(screen).contains(QStringLiteral("No line matches")));

  // Cleared: every line again, the count typed in a found one kept.
  rig.retype(QStringLiteral("stock-take-find"), QString());
  // shownInOrder is fit for use again, as the full list fills the view.
  EXPECT_EQ(shownInOrder().first(), order.first());
  // The total stays at 120, so progress is measured over the whole take and not over the lines
  // found.
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("1 of 120 lines counted"));
  const auto row = rig.db().queryOne(QStringLiteral("SELECT counted_qty FROM stock_take_items WHERE batch_id = 'b100'"));
  EXPECT_EQ(row->at(0).asInt(), 4);
}

// The form for a new take. The rig has products but no batches, so a test that wants the create to
// succeed adds stock itself.
class NewStockTakeTest : public ::testing::Test {
 protected:
  StockTakeNewScreen *open() {
    rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
    // The form is pushed over the list, which lets a test see whether creating leaves anything
    // below the new page.
    rig.router->push(QStringLiteral("/home/inventory/stock-takes/new"));
    auto *screen = rig.show([&](QWidget *parent) { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); });
    // Gives the branch list time to arrive from the loopback server.
    rig.settle(200);
    return screen;
  }
  qint64 takes() { return rig.count(QStringLiteral("SELECT COUNT(*) FROM stock_takes")); }

  StockOpsRig rig;
};

TEST_F(NewStockTakeTest, ALoneBranchIsFixedAndTwoOfferAPickerWithoutThePlaceholderAddress) {
  // The address is a placeholder with spaces around it, set both on the till's branch and in the
  // server's list, so neither source may bring it onto the tile.
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"), QStringLiteral("  tbd  "));
  rig.serveBranches({{"brn_a", "Dhanmondi"}}, QStringLiteral("  tbd  "));
  open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-check")));
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-branch-address")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-branch-hint")), nullptr);
  rig.click(QStringLiteral("stock-take-branch-tile"));
  // Waits a short while for a picker that must not come; a check made at once could pass before a
  // late one opened.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-take-branch-option-brn_a")) != nullptr; }, 100)) << "a lone branch offered a picker";
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-branch-option-brn_a")), nullptr) << "a lone branch ignores taps";

  rig.closeWindow();
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}}, QStringLiteral("  tbd  "));
  // The provider still holds the list with one branch, so it is invalidated to make the next open
  // ask the server again.
  rig.container->invalidate(branchesListProvider);
  StockTakeNewScreen *screen = open();
  // The hint shows only when there is a choice, so it marks the moment the second list has
  // arrived.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-hint")));
  rig.click(QStringLiteral("stock-take-branch-tile"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-option-brn_b")));
  EXPECT_NE(rig.visible(QStringLiteral("stock-take-branch-option-brn_a")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-branch-address")), nullptr);
  rig.click(QStringLiteral("stock-take-branch-option-brn_b"));
  // The outcome is left to the next line, which prints the id actually picked when it is wrong.
  rig.settleUntil([&] { return screen->pickedBranchId() == QStringLiteral("brn_b"); });
  EXPECT_EQ(screen->pickedBranchId(), QStringLiteral("brn_b"));
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-branch-name")), QStringLiteral("Uttara"));
}

// The branch cards of the picker, by the keyboard alone: Tab reaches each, its ring shows, Space or Enter picks it.
TEST_F(NewStockTakeTest, TheBranchCardsAreReachedByTabRingedAndPickedBySpaceOrEnter) {
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  // Tells whether a widget lies inside a visible overlay. With no widget, as when nothing has the
  // focus, it answers false.
  const auto inSheet = [&](QWidget *widget) {
    for (ModalOverlay *overlay : rig.window()->findChildren<ModalOverlay *>()) {
      if (widget && overlay->isVisible() && overlay->isAncestorOf(widget)) return true;
    }
    return false;
  };
  const auto tabTo = [&](const QString &name) {
    // At most 30 Tabs, so a card that can't be reached makes the helper answer false and not hang.
    for (int i = 0; i < 30 && !(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name); ++i) {
      // When nothing has the focus yet, the first Tab is sent to the window.
      QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : rig.window();
      QTest::keyClick(from, Qt::Key_Tab);
      // The sheet keeps the focus inside it: a Tab that left it is brought back on the next turn.
      rig.settleUntil([&] { return inSheet(QApplication::focusWidget()); });
    }
    return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name;
  };
  struct Case {
    const char *branch;
    Qt::Key key;
    const char *name;
  };
  // The till stands on brn_a, so brn_b goes first and brn_a second: each pick then has to change
  // the choice, and neither can pass by leaving it as it was.
  const Case cases[] = {{"brn_b", Qt::Key_Space, "Uttara"}, {"brn_a", Qt::Key_Return, "Dhanmondi"}};
  StockTakeNewScreen *screen = open();
  for (const Case &c : cases) {
    const QString card = QStringLiteral("stock-take-branch-option-") + QLatin1String(c.branch);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-tile")));
    rig.click(QStringLiteral("stock-take-branch-tile"));
    ASSERT_TRUE(rig.waitFor(card));
    QWidget *option = rig.visible(card);
    // The ring's colour is asked of the card's own theme, so the pixel count follows the palette.
    const QColor ring = ViraroziColors::of(option).get(ColorToken::focusRing);
    // The card is captured without focus and again after the Tabs. Comparing the two keeps pixels
    // that had the ring's colour all along from passing as a ring.
    const test::RingShots shots = test::shootRing(option, ring, [&] { EXPECT_TRUE(tabTo(card)) << c.branch << ": Tab never reached the card"; });
    EXPECT_TRUE(test::ringAppeared(shots)) << c.branch << ": " << shots.without << " ring pixels, then " << shots.with;
    QTest::keyClick(option, c.key);
    EXPECT_TRUE(rig.settleUntil([&] { return screen->pickedBranchId() == QLatin1String(c.branch); })) << c.branch;
    EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-branch-name")), QLatin1String(c.name));
  }
}

// Two branches are served on purpose: a list to pick from is no substitute for the till's own
// branch.
TEST_F(NewStockTakeTest, WithoutABranchContextNothingCanBeCreated) {
  rig.container->set(branchContextProvider, std::optional<BranchContext>());
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  open();
  EXPECT_NE(rig.visible(QStringLiteral("stock-take-no-branch")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-branch-tile")), nullptr);
  // isEnabled is also false for a missing button, so this holds whether the form disables it or
  // leaves it out.
  EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-take-create-button")));
}

// The rig's two products have no batches, so there is nothing to count and the create is refused
// before it writes a take or an outbox row.
TEST_F(NewStockTakeTest, NoStockIsRefusedWithNothingWrittenAndAPickClearsTheError) {
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  StockTakeNewScreen *screen = open();
  rig.click(QStringLiteral("stock-take-create-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-new-error")));
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-new-error")), QStringLiteral("No batches in stock — add inventory before counting."));
  EXPECT_EQ(takes(), 0);
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
  // The form must be ready for another try after the refusal.
  EXPECT_FALSE(screen->isCreating());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-hint")));
  rig.click(QStringLiteral("stock-take-branch-tile"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-branch-option-brn_a")));
  // This is the branch the till already has, so it is the pick itself that clears the error and
  // not a change of branch.
  rig.click(QStringLiteral("stock-take-branch-option-brn_a"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-take-new-error")) == nullptr; }));
}

// A take started without a branch picked counts the till's branch, so its create row names it.
TEST_F(NewStockTakeTest, ACreatedTakeWithoutAPickedBranchTakesTheTillsBranchAndOpensItsCount) {
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 10);
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}});
  open();
  rig.click(QStringLiteral("stock-take-create-button"));
  // The form's own address starts with the same prefix, so it is ruled out by name; without that
  // the wait would end before anything was created.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location().startsWith(QStringLiteral("/home/inventory/stock-takes/")) && rig.location() != QStringLiteral("/home/inventory/stock-takes/new"); }));
  const auto row = rig.db().queryOne(QStringLiteral("SELECT local_id, branch_id FROM stock_takes"));
  // The page opened must be that of the stored take, so the location is built from its row.
  EXPECT_EQ(rig.location(), stockTakeLocation(row->at(0).asText()));
  EXPECT_EQ(row->at(1).asText(), QStringLiteral("brn_a"));
  // canPop is false only when nothing lies below, so the list that open() put under the form is
  // gone too.
  EXPECT_FALSE(rig.router->canPop()) << "the form was replaced, not left below";
  EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.create")).size(), 1);
}

// Here the create throws instead of being refused. The form shows the failure itself, and the
// error is reported once as well.
TEST_F(NewStockTakeTest, AFailingCreateKeepsTheFormWithTheFailure) {
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 10);
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  StockTakeNewScreen *screen = open();
  // Set after the form is open, so only the create runs into it.
  rig.db().execute(QStringLiteral("CREATE TRIGGER outbox_refuses BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  rig.click(QStringLiteral("stock-take-create-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-new-error")));
  EXPECT_TRUE(rig.textOf(QStringLiteral("stock-take-new-error")).startsWith(QStringLiteral("Could not create stock take: ")));
  EXPECT_FALSE(screen->isCreating());
  EXPECT_TRUE(rig.isEnabled(QStringLiteral("stock-take-create-button")));
  // The take must not stay behind when its outbox row fails: a take stored without one would never
  // be queued for the server.
  EXPECT_EQ(takes(), 0);
  EXPECT_EQ(rig.reports.size(), 1);
}

// The list with its tabs. Takes are written straight into the table, which gives exact statuses
// and times without going through a count.
class StockTakesListTest : public ::testing::Test {
 protected:
  StockTakesScreen *open(bool bn = false) {
    rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
    auto *screen = rig.show([&](QWidget *parent) { return new StockTakesScreen(*rig.container, rig.router.get(), parent); }, {}, bn);
    rig.settle(150);
    return screen;
  }
  void insertTake(const QString &localId, const QString &status, int minute) {
    // `minute` counts from 10:00 UTC and sets the age of the take. QTime wraps at midnight, so it
    // must stay below 840 for a higher number to mean a newer take. The fixed ISO form also sorts
    // as text in time order.
    const QString at = QDateTime(QDate(2026, 12, 1), QTime(10, 0).addSecs(minute * 60), Qt::UTC).toString(Qt::ISODateWithMs);
    rig.db().execute(QStringLiteral("INSERT INTO stock_takes (workspace_id, local_id, status, total_variance_paisa, created_at, updated_at)"
                                    " VALUES ('shop', ?, ?, 0, ?, ?)"),
                     localId, status, at, at);
  }

  StockOpsRig rig;
};

TEST_F(StockTakesListTest, OnlyTheNewestHundredAreListedAndACardOpensItsTake) {
  // One more than the list shows: take-000 at 10:00 is the oldest and take-100 at 11:40 the
  // newest.
  for (int i = 0; i < 101; ++i) insertTake(QStringLiteral("take-%1-abcdefgh").arg(i, 3, 10, QChar(u'0')), QStringLiteral("draft"), i);
  open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-card-take-100-abcdefgh")));
  // Counted by name prefix, so the cards of all the takes are included whatever their number.
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("stock-take-card-take-")).size(), 100);
  EXPECT_EQ(rig.visible(QStringLiteral("stock-take-card-take-000-abcdefgh")), nullptr) << "the oldest is left out";
  auto *card = rig.visible(QStringLiteral("stock-take-card-take-100-abcdefgh"));
  QStringList texts;
  // All label texts of the card are gathered, so the local id is looked for anywhere on it and not
  // just in the title.
  for (QLabel *label : card->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("Stock take (not sent yet)"))) << texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(texts.join(QStringLiteral(" | ")).contains(QStringLiteral("take-100"))) << "no internal id";
  rig.click(QStringLiteral("stock-take-card-take-100-abcdefgh"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/stock-takes/take-100-abcdefgh"); }));
}

// The branch name is put into the middle of the sentence, and in Bengali it carries a suffix, so
// both wordings are checked in full.
TEST_F(StockTakesListTest, TheEmptyDraftTabNamesTheBranchInBothLanguages) {
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Main"));
  open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-takes-tab-draft-empty")));
  auto *empty = rig.visible<EmptyState>(QStringLiteral("stock-takes-tab-draft-empty"));
  EXPECT_EQ(empty->setup().message, QStringLiteral("Start a physical count for Main."));
  rig.closeWindow();
  open(true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-takes-tab-draft-empty")));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("stock-takes-tab-draft-empty"))->setup().message,
            QStringLiteral("\"নতুন স্টক টেক\" দিয়ে Main-এর স্টক গণনা করুন।"));
}

TEST_F(StockTakesListTest, RetryReloadsEveryTab) {
  insertTake(QStringLiteral("d1"), QStringLiteral("draft"), 1);
  insertTake(QStringLiteral("f1"), QStringLiteral("finalized"), 2);
  // With the table renamed the list's query fails, which brings up the retry button without
  // touching the rows.
  rig.db().execute(QStringLiteral("ALTER TABLE stock_takes RENAME TO stock_takes_hidden"));
  StockTakesScreen *screen = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-takes-tab-draft-retry")));
  // Put back before the click, so the retry finds both takes.
  rig.db().execute(QStringLiteral("ALTER TABLE stock_takes_hidden RENAME TO stock_takes"));
  rig.click(QStringLiteral("stock-takes-tab-draft-retry"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-card-d1")));
  // Index 1 is the finalized tab. Its own retry is never pressed, so its card can only come from
  // the one on the draft tab.
  screen->tabs()->setCurrentIndex(1);
  EXPECT_TRUE(rig.waitFor(QStringLiteral("stock-take-card-f1"))) << "the finalized tab reloaded too";
}

// A language switched while the list is open, on each tab, with takes and empty: no English text is left where
// the list has a Bengali one, the tab names turn too, and the tab chosen stays chosen.
TEST_F(StockTakesListTest, ALanguageSwitchTurnsTheOpenListBengali) {
  // Puts the locale back in its destructor, so a failed ASSERT that leaves the test early doesn't
  // pass Bengali on to the next one.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Each case names the tab to open and whether takes exist, so that both cards and an empty tab
  // go through the switch.
  const struct {
    const char *state;
    int tab;
    bool takes;
  } cases[] = {{"drafts", 0, true}, {"finalized with a variance", 1, true}, {"no drafts", 0, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Opens the list in one language on the case's tab and returns the texts on it once they have
    // settled.
    const auto opened = [&](StockOpsRig &on, bool bengali) {
      if (c.takes) {
        const QString at = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).toString(Qt::ISODateWithMs);
        // One take for each of the two tabs under test. The variance of -12550 paisa is Tk 125.50
        // short, so the finalized card has an amount to show.
        on.db().execute(QStringLiteral("INSERT INTO stock_takes (workspace_id, local_id, status, total_variance_paisa, created_at, updated_at)"
                                       " VALUES ('shop', 'take-d1', 'draft', 0, ?, ?), ('shop', 'take-f1', 'finalized', -12550, ?, ?)"),
                        at, at, at, at);
      }
      on.router->go(QStringLiteral("/home/inventory/stock-takes"));
      auto *screen = on.show([&](QWidget *parent) { return new StockTakesScreen(*on.container, on.router.get(), parent); }, {}, bengali);
      screen->tabs()->setCurrentIndex(c.tab);
      return test::settledTextsIn(on.window());
    };
    // Two rigs give the reference texts, opened in English and in Bengali from the start. The
    // third is opened in English and switched while its window is up.
    StockOpsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    StockOpsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    StockOpsRig switching;
    opened(switching, false);
    setAppLocale(localeOf(AppLanguage::bn));
    // With both references at hand, a text that is the same in the two languages isn't taken for
    // one left behind.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(switching.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the comparison itself: given the unswitched English texts it must find leftovers, or
    // the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    auto *tabs = switching.window()->findChild<QTabBar *>(QStringLiteral("stock-takes-tabs"));
    ASSERT_NE(tabs, nullptr);
    // A switch that rebuilt the tab bar could fall back to the first tab, which the finalized case
    // would show.
    EXPECT_EQ(tabs->currentIndex(), c.tab);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("খসড়া"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("চূড়ান্ত"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("বাতিল"));
    // The next case starts from English again.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::stock_take_screens_test
