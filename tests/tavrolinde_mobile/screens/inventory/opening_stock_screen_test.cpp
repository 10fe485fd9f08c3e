// The opening stock screen and its row sheet over a real database file and a loopback server: rows staged
// through search and the sheet, kept across a restart (a second container over the same file) and per
// workspace, imported in chunks of 100 with progress, and the refused rows kept with their reasons.
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_row_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen_p.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/full_disk.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavro::opening_stock_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

const QString kImport = QStringLiteral("/api/opening-stock/import");

// Joins a real container, its database file and a loopback server whose import route answers as
// the test asks. Tests stage rows through the controller or the sheet, open the screen, import,
// then compare three places: the controller's state, the widgets found by object name, and what
// the server or the draft table received. The knobs failingChunk and unanswered are read while a
// request is handled, so they must be set before the import starts.
class OpeningStockScreenTest : public ::testing::Test {
 protected:
  // The options go into the rig as it is built, so a derived fixture can replace providers before
  // the controller is first listened to. The search route finds no products, which leads a typed
  // name to the free text path.
  explicit OpeningStockScreenTest(RigOptions options = {}) : rig(std::move(options)) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", Json::array()}}}}));
    rig.server.route(QStringLiteral("POST"), kImport, [this](const LoopbackHttpRequest &request) {
      const Json rows = request.bodyJson()["rows"];
      chunkSizes.append(int(rows.size()));
      // Read while the chunk is still unanswered, so the text counts the chunks finished before
      // this one: the first request sees 0 of 3, not 1 of 3.
      progressSeen.append(rig.textOf(QStringLiteral("opening-stock-progress-text")));
      // The size is already appended, so chunk numbers start at 1, and a failingChunk of 0 matches
      // none.
      const int chunk = int(chunkSizes.size());
      if (failingChunk == chunk) {
        return LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Database busy"}}}});
      }
      Json results = Json::array();
      for (const Json &row : rows) {
        // The reply is still a 200 with ok true, but has no entry for this row. That is a
        // different failure from a refused chunk, and the row must not be taken as imported.
        if (row["name"] == unanswered.toStdString()) continue;
        // The row's own id is sent back, so a result can be matched to its row even when another
        // row was skipped and the positions no longer agree.
        results.push_back(Json{{"client_row_id", row["client_row_id"]}, {"ok", true}, {"product_id", "prd_new"}});
      }
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"results", results}}}});
    });
    keep = rig.container->listen(openingStockControllerProvider, [](const auto &...) {});
  }
  OpeningStockController &stock() { return rig.container->notifier(openingStockControllerProvider); }
  OpeningStockState state() { return rig.container->read(openingStockControllerProvider); }
  // Stages rows straight through the controller, without the sheet. The names run from Row 0, so
  // Row 100 is the first of the second chunk. The quantity keeps its default, which the running
  // value test relies on being 1.
  void addRows(int count) {
    for (int n = 0; n < count; ++n) {
      OpeningStockController::NewRow row;
      row.name = QStringLiteral("Row %1").arg(n);
      row.mrpPaisa = 1000;
      stock().addRow(row);
    }
  }
  OpeningStockScreen *open() {
    return rig.show([&](QWidget *parent) { return new OpeningStockScreen(*rig.container, rig.router.get(), parent); }, {1000, 900});
  }
  // Joins the texts of the labels in the current notice with spaces. The result is empty while no
  // notice is up, so a wait can use it as its condition.
  QString snack() {
    QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  // Imports and keeps the notice it ended with: the notice goes after a few seconds of real time, which a
  // busy machine can spend on the checks that follow.
  void importNow() {
    rig.click(QStringLiteral("opening-stock-import"));
    // Both conditions are needed: importing is also false before the run has begun, and only the
    // notice shows that it has ended. A failed ASSERT here leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(rig.settleUntil([&] { return !state().importing && !snack().isEmpty(); }));
    importSnack = snack();
    rig.settle();
  }
  QString importSnack;
  void search(const QString &text) {
    auto *field = rig.visible<QLineEdit>(QStringLiteral("opening-stock-search"));
    field->setFocus();
    QTest::keyClicks(field, text);
    // Moves the rig's timers on by 250 ms after the last key, so a search delayed until typing
    // stops runs without a real wait.
    rig.timers.advance(std::chrono::milliseconds(250));
    rig.settle();
  }
  void typeIn(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    // Clears what the field holds first. The price field opens with 0.00, and the typed digits
    // would otherwise be mixed with it. Key events are used rather than setText so that the field
    // reacts as it does to a user.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  // Through the picker's exact-date calendar.
  void pickExactDay(QDate day) {
    rig.click(QStringLiteral("opening-stock-expiry"));
    // The picker is walked in its own order: year, month, then the exact day. The year buttons
    // must have appeared before one can be clicked.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-year-%1").arg(day.year())) != nullptr; }));
    rig.click(QStringLiteral("expiry-picker-year-%1").arg(day.year()));
    rig.click(QStringLiteral("expiry-picker-month-%1").arg(day.month()));
    rig.click(QStringLiteral("expiry-picker-exact"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-calendar")) != nullptr; }));
    rig.visible<QCalendarWidget>(QStringLiteral("expiry-picker-calendar"))->setSelectedDate(day);
    rig.click(QStringLiteral("expiry-picker-calendar-confirm"));
    // Waits until the picker is gone, so that the caller's next clicks and checks meet the sheet
    // and not the picker above it.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker")) == nullptr; }));
  }

  ReceivingRig rig;
  // Holds a listener on the controller for the length of the test. Declared after rig, it is
  // destroyed before the container it listens to.
  ProviderSubscription keep;
  QList<int> chunkSizes;
  QStringList progressSeen;
  // The number of the import request to answer with a 500, counted from 1; 0 refuses none.
  int failingChunk = 0;
  // The name of a row that the server leaves out of its results.
  QString unanswered;
};

TEST(OpeningStockSheetText, ALargerOrSmallerTitleStepsFromTheThemesPixelSizeNeverFromMinusOnePoint) {
  // The theme gives its fonts a pixel size (their point size reads -1): the sheet's product title (+3) once
  // came out at 2 pt.
  const struct {
    bool pixels;
    int delta;
    // With a base of 14 pixels the ranges lie on either side of it: a step of +3 must give 15 to
    // 20 and a step of -1 must give 9 to 13. With a base of 10 points the step is exact, 13 or 9.
    int lowest;
    int highest;  // the font's size in its own unit after the step
  } cases[] = {{true, 3, 15, 20}, {true, -1, 9, 13}, {false, 3, 13, 13}, {false, -1, 9, 9}};
  for (const auto &c : cases) {
    QWidget parent;
    QFont base = parent.font();
    if (c.pixels) {
      base.setPixelSize(14);
    } else {
      base.setPointSize(10);
    }
    // The font must be on the parent before the label is made, because the label takes its
    // starting size from there.
    parent.setFont(base);
    QLabel *label = peripheryLabel(QStringLiteral("Napa Extra 500 mg"), ColorToken::fg, &parent, 700, c.delta);
    // A QFont keeps its size in one unit and reports -1 for the other, so the size is read in the
    // unit that was set.
    const int size = c.pixels ? label->font().pixelSize() : label->font().pointSize();
    EXPECT_GE(size, c.lowest) << c.pixels << " " << c.delta;
    EXPECT_LE(size, c.highest) << c.pixels << " " << c.delta;
    // Compares the drawn height too: a larger number in the wrong unit could still give smaller
    // text.
    EXPECT_EQ(c.delta > 0, QFontMetrics(label->font()).height() > QFontMetrics(base).height()) << c.pixels << " " << c.delta;
  }
}

TEST_F(OpeningStockScreenTest, TwoHundredFiftyRowsGoInThreeChunksWithProgress) {
  addRows(250);
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-running-count")), QStringLiteral("250 items"));
  MoneyFormatOptions en;
  // 250 rows at 1000 paisa with a quantity of 1 make 250000 paisa.
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-running-value")), QStringLiteral("Stock value ") + Money(250 * 1000).format(en));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("opening-stock-import"))->text(), QStringLiteral("Save opening stock (250)"));
  importNow();
  // Full chunks of 100 go first and the remainder last: 100 + 100 + 50.
  EXPECT_EQ(chunkSizes, (QList<int>{100, 100, 50}));
  EXPECT_EQ(progressSeen, (QStringList{QStringLiteral("Saving 0/3…"), QStringLiteral("Saving 1/3…"), QStringLiteral("Saving 2/3…")}));
  EXPECT_EQ(importSnack, QStringLiteral("250 imported"));
  EXPECT_TRUE(state().rows.isEmpty());
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM opening_stock_drafts")), 0) << "an empty list leaves no draft";
  EXPECT_NE(rig.visible(QStringLiteral("opening-stock-empty")), nullptr);
}

// Row 5 is left out of the first reply, the second chunk (Rows 100 to 199) gets a 500, and the
// third (Rows 200 to 249) stays unsent. That keeps 1 + 100 + 50 = 151 rows, in their old order:
// index 0 is Row 5, 1 to 100 are the refused chunk and 101 to 150 are the unsent rows.
TEST_F(OpeningStockScreenTest, AFailedChunkEndsTheRunAndKeepsItsRowsMarked) {
  addRows(250);
  failingChunk = 2;
  unanswered = QStringLiteral("Row 5");
  open();
  importNow();
  EXPECT_EQ(chunkSizes, (QList<int>{100, 100})) << "the third chunk is never sent";
  // A copy from just after the import. The ids in it still find the widgets after the edit below,
  // while the new marks must be read from state() again.
  const QList<OpeningStockRow> rows = state().rows;
  ASSERT_EQ(rows.size(), 151);
  EXPECT_EQ(rows[0].name, QStringLiteral("Row 5"));
  // This reason does not come from the server, which sent nothing at all for the row.
  EXPECT_EQ(rows[0].lastError, QStringLiteral("no_result"));
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-row-error-") + rows[0].clientRowId), QStringLiteral("Import failed: no_result"));
  ASSERT_TRUE(rows[1].lastError.has_value());
  EXPECT_TRUE(rows[1].lastError->contains(QStringLiteral("Database busy"))) << rows[1].lastError->toStdString();
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-row-error-") + rows[100].clientRowId),
            QStringLiteral("Import failed: ") + *rows[100].lastError);
  EXPECT_EQ(rows[101].name, QStringLiteral("Row 200"));
  // A row that was never sent has not failed, so it is kept without a mark or an error line.
  EXPECT_EQ(rows[101].lastError, std::nullopt);
  EXPECT_EQ(rig.visible(QStringLiteral("opening-stock-row-error-") + rows[150].clientRowId), nullptr);
  // 99 is the first chunk less Row 5, and 101 is Row 5 plus the 100 refused rows. The 50 unsent
  // rows are in neither number.
  EXPECT_EQ(importSnack, QStringLiteral("99 imported · 101 failed — kept for retry")) << "only the sent chunks are counted";

  // Saving an edit of a refused row clears its mark.
  rig.click(QStringLiteral("opening-stock-row-edit-") + rows[0].clientRowId);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-save")) != nullptr; }));
  // No field is changed before saving: the save itself clears the mark.
  rig.click(QStringLiteral("opening-stock-row-save"));
  rig.settle();
  EXPECT_EQ(state().rows[0].lastError, std::nullopt);
  EXPECT_EQ(rig.visible(QStringLiteral("opening-stock-row-error-") + rows[0].clientRowId), nullptr);
}

TEST_F(OpeningStockScreenTest, AFreeTextRowIsStagedKeptAcrossARestartAndOnlyInItsWorkspace) {
  open();
  search(QStringLiteral("Zinc syrup"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-no-match")) != nullptr; }));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("opening-stock-free-text"))->toolTip(), QStringLiteral("Add \"Zinc syrup\" as a new product"));
  rig.click(QStringLiteral("opening-stock-free-text"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-sheet")) != nullptr; }));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("opening-stock-search"))->text().isEmpty()) << "the search is cleared";
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-row-sheet-title")), QStringLiteral("Zinc syrup"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("opening-stock-qty"))->text(), QStringLiteral("1"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("opening-stock-mrp"))->text(), QStringLiteral("0.00"));
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("opening-stock-cost"))->text().isEmpty());
  EXPECT_TRUE(rig.visible<QLineEdit>(QStringLiteral("opening-stock-sell"))->text().isEmpty());

  // Today (Dec 14 in Dhaka) is still sellable: no warning in the sheet; yesterday would be.
  pickExactDay(QDate(2026, 12, 14));
  EXPECT_EQ(rig.visible(QStringLiteral("opening-stock-expired-warning")), nullptr);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("opening-stock-expiry"))->text(), QStringLiteral("Dec 14, 2026"));
  typeIn(QStringLiteral("opening-stock-qty"), QStringLiteral("0"));
  typeIn(QStringLiteral("opening-stock-mrp"), QStringLiteral("1,250.50"));
  typeIn(QStringLiteral("opening-stock-batch-no"), QStringLiteral("  ZS-9 "));
  rig.click(QStringLiteral("opening-stock-row-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return state().rows.size() == 1; }));
  const OpeningStockRow row = state().rows[0];
  EXPECT_EQ(row.name, QStringLiteral("Zinc syrup"));
  // The field accepts the typed 0, and the quantity is raised to 1 on saving.
  EXPECT_EQ(row.qty, 1) << "a zero quantity is saved as 1";
  // The grouping comma is accepted, and 1,250.50 becomes 125050 paisa.
  EXPECT_EQ(row.mrpPaisa, 125050);
  // A price left empty stays absent and is not stored as 0.
  EXPECT_EQ(row.sellPricePaisa, std::nullopt);
  EXPECT_EQ(row.batchNo, QStringLiteral("ZS-9"));
  // Dhaka is six hours ahead of UTC, so the start of Dec 14 there is 18:00 UTC on Dec 13.
  EXPECT_EQ(row.expiresAt, QDateTime(QDate(2026, 12, 13), QTime(18, 0), Qt::UTC).toSecsSinceEpoch()) << "Dhaka midnight of the day";
  EXPECT_EQ(rig.visible(QStringLiteral("opening-stock-row-expired-") + row.clientRowId), nullptr);

  // A restart: a second container over the same file finds the row; another workspace does not.
  const QString path = rig.db().path();
  // The row was staged in the workspace shop, so the same file must give it back there and give an
  // empty list for other.
  for (const char *workspace : {"shop", "other"}) {
    SCOPED_TRACE(workspace);
    ProviderContainer again({
        overrideWithValue(appDatabasePathProvider, path),
        overrideWithValue(clockProvider, static_cast<Clock *>(&rig.clock)),
        overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QString::fromLatin1(workspace), rig.server.origin()})),
    });
    // The database must be open before the controller is first listened to, since its rows are
    // read straight afterwards without waiting for a load.
    test::awaitTask(again.future(appDatabaseProvider));
    ProviderSubscription hold = again.listen(openingStockControllerProvider, [](const auto &...) {});
    const QList<OpeningStockRow> back = again.read(openingStockControllerProvider).rows;
    if (QLatin1String(workspace) == QLatin1String("shop")) {
      ASSERT_EQ(back.size(), 1);
      // Compares the whole row, so a field lost on its way through the stored JSON would show
      // here.
      EXPECT_EQ(back[0], row);
    } else {
      EXPECT_TRUE(back.isEmpty());
    }
    again.read(appDatabaseProvider).value()->close();
  }
}

// With no room left on the disk, adding and removing a row each say the change was not kept on the device;
// the page keeps the list as the user left it (the typed row included), and nothing ends the program.
TEST_F(OpeningStockScreenTest, OnAFullDiskAddingAndRemovingARowSayTheyWereNotKept) {
  open();
  // Ends at the click on save without waiting for the outcome, because that differs between
  // callers: a stored row, or a notice that it was not kept.
  const auto addFreeText = [&](const QString &name, const QString &batch) {
    search(name);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-free-text")) != nullptr; }));
    rig.click(QStringLiteral("opening-stock-free-text"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-sheet")) != nullptr; }));
    typeIn(QStringLiteral("opening-stock-batch-no"), batch);
    rig.click(QStringLiteral("opening-stock-row-save"));
  };
  // Counts the rows inside the stored JSON, that is, what a restart would find, as opposed to the
  // list in state(). No draft record counts as 0.
  const auto storedRows = [&] {
    const auto row = rig.db().queryOne(QStringLiteral("SELECT rows_json FROM opening_stock_drafts"));
    return row ? qsizetype(Json::parse(row->at(0).asText().toStdString()).size()) : qsizetype(0);
  };
  addFreeText(QStringLiteral("Zinc syrup"), QStringLiteral("ZS-1"));
  ASSERT_TRUE(rig.settleUntil([&] { return state().rows.size() == 1; }));
  ASSERT_EQ(storedRows(), 1);
  {
    // The disk counts as full until this object goes at the end of the block.
    test::FullDisk full;
    addFreeText(QStringLiteral("Iron drops"), QStringLiteral("ID-7"));
    ASSERT_TRUE(rig.settleUntil([&] { return snack().startsWith(QStringLiteral("Not saved on this device")); })) << snack().toStdString();
    ASSERT_EQ(state().rows.size(), 2) << "the page keeps the typed row";
    EXPECT_EQ(state().rows[1].batchNo, QStringLiteral("ID-7"));
    // The list on the page has two rows, but the file still holds the draft from before the failed
    // write.
    EXPECT_EQ(storedRows(), 1);

    // Both failures give a notice with the same beginning. Without hiding the first, the wait
    // below would be met at once by the old one.
    AppSnackBarMessenger::of(rig.window()).hideCurrent();
    rig.click(QStringLiteral("opening-stock-row-remove-") + state().rows[0].clientRowId);
    ASSERT_TRUE(rig.settleUntil([&] { return snack().startsWith(QStringLiteral("Not saved on this device")); })) << snack().toStdString();
    EXPECT_EQ(state().rows.size(), 1);
    // The two counts agree here but mean different rows: the page is left with Iron drops, while
    // the file still holds Zinc syrup.
    EXPECT_EQ(storedRows(), 1);
  }
  // With room again, the next change keeps the list as the page shows it.
  addFreeText(QStringLiteral("Calcium tablets"), QStringLiteral("CT-2"));
  ASSERT_TRUE(rig.settleUntil([&] { return state().rows.size() == 2; }));
  // The stored rows are now Iron drops and Calcium tablets. The change writes the whole list, so
  // the addition and the removal that failed earlier are caught up with as well.
  EXPECT_EQ(storedRows(), 2);
}

TEST_F(OpeningStockScreenTest, ARowPastItsExpiryDayIsMarkedInTheListAndTheSheet) {
  OpeningStockController::NewRow row;
  row.name = QStringLiteral("Old stock");
  row.expiresAt = QDateTime(QDate(2026, 12, 12), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();  // Dec 13 in Dhaka
  // addRow returns the row as staged, with the clientRowId that the widget names are built from.
  const OpeningStockRow old = stock().addRow(row);
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-row-expired-") + old.clientRowId),
            QStringLiteral("This batch is expired — sales will be blocked"));
  rig.click(QStringLiteral("opening-stock-row-edit-") + old.clientRowId);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-row-sheet")) != nullptr; }));
  EXPECT_NE(rig.visible(QStringLiteral("opening-stock-expired-warning")), nullptr);
  rig.click(QStringLiteral("opening-stock-row-cancel"));
}

// One row is worth 9,999,999 × 1,000,000,000,000, about 9.99e18 paisa, while a signed 64-bit
// number ends near 9.22e18. The product must stop at that maximum instead of wrapping to a wrong
// or negative amount.
TEST_F(OpeningStockScreenTest, ValuesTooLargeFor64BitsShowTheLargestAmount) {
  OpeningStockController::NewRow row;
  row.name = QStringLiteral("Bulk lot");
  row.qty = 9'999'999;
  row.mrpPaisa = 1'000'000'000'000;
  const OpeningStockRow big = stock().addRow(row);
  // A second equal row tests the sum as well: adding two amounts already at the maximum would
  // overflow again.
  stock().addRow(row);
  open();
  MoneyFormatOptions en;
  const QString largest = Money(std::numeric_limits<qint64>::max()).format(en);
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-row-value-") + big.clientRowId), largest);
  EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-running-value")), QStringLiteral("Stock value ") + largest);
}

class OfflineOpeningStockTest : public OpeningStockScreenTest {
 protected:
  // Static because it is called for the base class's argument, before any part of this object has
  // been built. The null pointer stands for having no API client.
  static RigOptions offline() {
    RigOptions options;
    options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    return options;
  }
  OfflineOpeningStockTest() : OpeningStockScreenTest(offline()) {}
};

TEST_F(OfflineOpeningStockTest, WithoutAClientNothingIsSentAndTheDraftStays) {
  addRows(2);
  open();
  rig.click(QStringLiteral("opening-stock-import"));
  EXPECT_EQ(snack(), QStringLiteral("Offline — import needs a connection (your draft is saved)."));
  // The loopback server is running and its import route is set, so an empty list shows that no
  // import request reached it.
  EXPECT_TRUE(chunkSizes.isEmpty());
  EXPECT_EQ(state().rows.size(), 2);
  // One draft record holds the whole list, so two staged rows still count as 1.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM opening_stock_drafts")), 1);
}

}  // namespace tavro::opening_stock_screen_test
