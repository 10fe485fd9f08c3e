// The review's line arithmetic and the sheet tray: the bonus fold with its residual, the field rules that
// make a line unsendable, the pack conversion with its undo and retyping, the expiry seconds a line is
// confirmed with, and the tray's limits with the note that explains what was dropped.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_staging.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_rows_test {

// A matched pharmacy line: 3 packs of 10 at 125.50 a pack with 1 free pack, batch and expiry present.
InvoiceScanReviewRow workedRow() {
  // The expected figures in two tests rest on this line: the printed pack text and the matched
  // product's packSize both say 10, so the row comes back already converted from packs to pieces.
  // Changing either number shifts the quantities, costs and fold checked below.
  InvoiceExtractLineDto line;
  line.name = QStringLiteral("NAPA 500");
  line.pack = QStringLiteral("10's");
  line.qty = 3;
  line.unitPriceMinor = 12'550;
  line.bonusQty = 1;
  // The surrounding spaces are deliberate; the row must come back with the trimmed text NP-1.
  line.batchNo = QStringLiteral(" NP-1 ");
  line.expiry = QStringLiteral("2027-06-30");
  line.expiryPrinted = true;
  InvoiceMatchCandidateDto best;
  best.productId = QStringLiteral("prd_1");
  best.name = QStringLiteral("Napa 500mg");
  best.confidence = 0.876;
  best.packSize = 10;
  best.dosageForm = QStringLiteral("tablet");
  line.best = best;
  line.preselect = true;
  return invoiceScanRowFromLine(line, QStringLiteral("row-1"));
}

// A matched line counted in pieces, without any pack question.
InvoiceScanReviewRow pieceRow(qint64 qty, qint64 costMinor) {
  // Sets just what a row needs to pass with both flags on, so each test can break one thing at a
  // time. Nothing is converted yet, which lets the pack tests start from a known quantity and
  // cost.
  InvoiceScanReviewRow row = blankInvoiceScanRow(QStringLiteral("row-9"));
  row.grid.productId = QStringLiteral("prd_9");
  row.grid.batchText = QStringLiteral("B1");
  row.grid.expiry = QDate(2027, 1, 31);
  row.grid.qty = qty;
  row.grid.rateMinor = costMinor;
  return row;
}

TEST(InvoiceScanRowsTest, AgreeingPackArrivesConvertedAndFoldsTheFreePack) {
  const InvoiceScanReviewRow row = workedRow();
  EXPECT_EQ(row.grid.qty, 30);
  // 12550 minor units a pack divided by 10 gives 1255 a piece, while qtyText and costText keep the
  // figures per pack as printed.
  EXPECT_EQ(row.grid.rateMinor, 1'255);
  EXPECT_EQ(row.qtyText, QStringLiteral("3"));
  EXPECT_EQ(row.costText, QStringLiteral("125.50"));
  EXPECT_EQ(row.grid.batchText, QStringLiteral("NP-1"));
  // A date read from the invoice stays flagged even when it was printed there, and the flag alone
  // does not make the row invalid.
  EXPECT_TRUE(row.grid.expiryUnverified);
  // Worked fold: 30 paid pieces at 1255 make 37650, and the free pack adds 10 pieces for 40 in
  // all. 37650 / 40 is 941.25, cut to 941 a piece; 40 x 941 is 37640, leaving a residual of 10.
  EXPECT_EQ(scanRowFold(row), (ScanRowFold{10, 37'640, 37'650, 40, 10, 941}));
  EXPECT_TRUE(scanRowIsValidFor(row, true, true));
}

TEST(InvoiceScanRowsTest, FieldRulesDecideValidity) {
  struct Case {
    const char *name;
    std::function<void(InvoiceScanReviewRow &)> change;
    bool valid;
  };
  // Limits are inclusive, so each one is paired with a value just past it. For the discount, goods
  // of 10.00 plus VAT of 1.00 allow 11.00 and refuse 11.01.
  const std::vector<Case> cases = {
      {"vat with three decimals", [](InvoiceScanReviewRow &r) { r.vatText = QStringLiteral("12.345"); }, false},
      {"mrp zero", [](InvoiceScanReviewRow &r) { r.mrpText = QStringLiteral("0"); }, false},
      {"mrp a paisa over the limit", [](InvoiceScanReviewRow &r) { r.mrpText = QStringLiteral("10000000.01"); }, false},
      {"mrp at the limit", [](InvoiceScanReviewRow &r) { r.mrpText = QStringLiteral("10000000"); }, true},
      {"qty at the limit", [](InvoiceScanReviewRow &r) { r.grid.qty = 1'000'000; }, true},
      {"qty above the limit", [](InvoiceScanReviewRow &r) { r.grid.qty = 1'000'001; }, false},
      {"discount equal to goods and vat", [](InvoiceScanReviewRow &r) { r.vatText = QStringLiteral("1"); r.discountText = QStringLiteral("11"); }, true},
      {"discount a paisa over", [](InvoiceScanReviewRow &r) { r.vatText = QStringLiteral("1"); r.discountText = QStringLiteral("11.01"); }, false},
      {"no product", [](InvoiceScanReviewRow &r) { r.grid.productId.reset(); }, false},
      {"no batch", [](InvoiceScanReviewRow &r) { r.grid.batchText = QStringLiteral("  "); }, false},
      {"no expiry", [](InvoiceScanReviewRow &r) { r.grid.expiry.reset(); }, false},
      {"no cost", [](InvoiceScanReviewRow &r) { r.grid.rateMinor = 0; }, false},
  };
  for (const Case &c : cases) {
    // A fresh row for each case keeps one change from leaking into the next.
    InvoiceScanReviewRow row = pieceRow(10, 100);  // goods 10.00 taka
    c.change(row);
    EXPECT_EQ(scanRowIsValidFor(row, true, true), c.valid) << c.name;
  }
  // Outside a pharmacy neither batch nor expiry is asked for.
  InvoiceScanReviewRow bare = pieceRow(10, 100);
  bare.grid.expiry.reset();
  bare.grid.batchText.clear();
  EXPECT_TRUE(scanRowIsValidFor(bare, false, false));
  EXPECT_FALSE(scanRowIsValidFor(bare, true, true));
}

TEST(InvoiceScanRowsTest, FreeQuantityTextAndZeroCostBonus) {
  InvoiceScanReviewRow row = pieceRow(1, 1);
  // Unreadable, zero, negative and empty text all count as no free quantity rather than as an
  // error.
  for (const char *text : {"abc", "0", "-3", ""}) {
    row.bonusText = QString::fromLatin1(text);
    EXPECT_EQ(scanRowBonusQty(row), 0) << text;
  }
  row.bonusText = QStringLiteral("1");
  // One paid piece at 1 minor unit shared over two pieces is half a unit, which rounds down to 0.
  // Such a row is refused even with both flags off.
  EXPECT_EQ(scanRowFold(row).unitCostMinor, 0);
  EXPECT_TRUE(scanRowBonusLeavesZeroCost(row));
  EXPECT_FALSE(scanRowIsValidFor(row, false, false));
}

TEST(InvoiceScanRowsTest, ConversionAppliesOnceAndTreatsTypedFreePiecesApart) {
  InvoiceScanReviewRow row = pieceRow(3, 12'550);
  applyScanRowPack(row, 10);
  // The repeat must change nothing; a second multiplication would give 300 pieces.
  applyScanRowPack(row, 10);
  EXPECT_EQ(row.grid.qty, 30);

  InvoiceScanReviewRow one = pieceRow(3, 500);
  // A factor of 0 is recorded as 1, so the line counts as converted with its quantity unchanged.
  applyScanRowPack(one, 0);
  EXPECT_EQ(one.grid.appliedConversion->factor, 1);
  EXPECT_EQ(one.grid.qty, 3);

  InvoiceScanReviewRow free = pieceRow(3, 12'550);
  free.bonusText = QStringLiteral("25");
  // Marks the 25 as typed in pieces. Converting by 10 turns it into 2 whole packs and leaves 5
  // pieces stranded.
  free.bonusTyped = true;
  applyScanRowPack(free, 10);
  EXPECT_EQ(free.bonusText, QStringLiteral("2"));
  EXPECT_EQ(strandedScanRowBonus(free), 5);
  // The copy lets both undo paths start from the same converted state. Left alone, the text
  // returns to the original 25, stranded pieces included; edited to 3 packs, it becomes 3 x 10 =
  // 30 instead.
  InvoiceScanReviewRow untouched = free;
  undoScanRowPack(untouched);
  EXPECT_EQ(untouched.bonusText, QStringLiteral("25"));
  EXPECT_EQ(untouched.grid.qty, 3);
  EXPECT_FALSE(untouched.grid.packConfirmed);
  free.bonusText = QStringLiteral("3");
  undoScanRowPack(free);
  EXPECT_EQ(free.bonusText, QStringLiteral("30"));
}

TEST(InvoiceScanRowsTest, RetypingAConvertedLineKeepsPiecesInStep) {
  InvoiceScanReviewRow row = workedRow();
  // On a converted line the typed number means packs, so 4 becomes 40 pieces.
  typeScanRowQty(row, 4);
  EXPECT_EQ(row.grid.qty, 40);
  EXPECT_EQ(row.grid.appliedConversion->freeQtyBefore, 0);
  typeScanRowCost(row, 9'999);
  // 9999 / 10 is 999.9, and the fraction is dropped rather than rounded up.
  EXPECT_EQ(row.grid.rateMinor, 999);

  InvoiceScanReviewRow zero = pieceRow(3, 0);
  applyScanRowPack(zero, 10);
  EXPECT_EQ(zero.grid.rateMinor, 0);
  EXPECT_EQ(zero.grid.qty, 30);
}

TEST(InvoiceScanRowsTest, TypedFieldsAreReadStrictly) {
  // Zero doubles as the result for refused input: a quantity over the limit is not clamped to it,
  // and a third decimal in a cost is not rounded away.
  EXPECT_EQ(scanTypedQty(QStringLiteral("0")), 0);
  EXPECT_EQ(scanTypedQty(QStringLiteral("ten")), 0);
  EXPECT_EQ(scanTypedQty(QStringLiteral("1000001")), 0);
  EXPECT_EQ(scanTypedQty(QStringLiteral(" 1000000 ")), 1'000'000);
  EXPECT_EQ(scanTypedCostMinor(QStringLiteral("12.345")), 0);
  EXPECT_EQ(scanTypedCostMinor(QStringLiteral("12.5")), 1'250);
}

TEST(InvoiceScanRowsTest, ExpirySecondsByWhereTheDateCameFrom) {
  InvoiceScanReviewRow row = pieceRow(1, 100);
  row.grid.expiry = QDate(2027, 6, 30);
  EXPECT_EQ(scanRowExpirySeconds(row, true), QDateTime(QDate(2027, 6, 30), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
  row.expiryPicked = true;
  // A picked date counts as midnight six hours ahead of UTC, so it falls 6 x 3600 seconds before
  // the same date read from the invoice.
  EXPECT_EQ(scanRowExpirySeconds(row, true), QDateTime(QDate(2027, 6, 30), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * 3600);
  row.grid.expiry.reset();
  // With no date, the flag decides: 0 when true, a fixed later second when false.
  EXPECT_EQ(scanRowExpirySeconds(row, true), 0);
  EXPECT_EQ(scanRowExpirySeconds(row, false), 4'102'444'800);
}

StagedInvoiceSheet sheetOf(InvoiceSheetQueue &queue, qint64 size) {
  // Every call uses up a key from the queue, whether or not the sheet is later accepted.
  return StagedInvoiceSheet{queue.nextKey(), QByteArray(qsizetype(size), 'x'), QStringLiteral("s.jpg"), QStringLiteral("image/jpeg")};
}

TEST(InvoiceSheetQueueTest, LimitsComeFirstAndTheNoteNamesBoth) {
  InvoiceSheetQueue queue;
  for (int i = 0; i < 6; ++i) queue.stage({sheetOf(queue, 10)});
  // Six sheets leave room for two. The first is exactly at the byte limit and fits, the second is
  // one byte over and takes no place, the third fills the tray and the fourth is dropped. Braces
  // evaluate left to right, so these get keys 7 to 10 and the last one kept is sheet_9.
  const SheetStageDrops drops = queue.stage({sheetOf(queue, kInvoiceSheetMaxBytes), sheetOf(queue, kInvoiceSheetMaxBytes + 1),
                                             sheetOf(queue, 10), sheetOf(queue, 10)});
  EXPECT_EQ(queue.size(), 8);
  EXPECT_EQ(drops, (SheetStageDrops{1, 1}));
  EXPECT_EQ(sheetStageNote(drops, false), QStringLiteral("1 dropped (limit 8 sheets); 1 over 10 MB"));
  EXPECT_FALSE(sheetStageNote({}, false));
  EXPECT_EQ(queue.sheets().last().key, QStringLiteral("sheet_9"));  // refused keys are not reused
}

TEST(InvoiceSheetQueueTest, ReorderTakeAndReturnKeepTheOrder) {
  InvoiceSheetQueue queue;
  queue.stage({sheetOf(queue, 1), sheetOf(queue, 1), sheetOf(queue, 1)});
  // Moving the first sheet up or the last one down does nothing; only the third call changes the
  // order, from 1, 2, 3 to 1, 3, 2.
  queue.reorder(QStringLiteral("sheet_1"), -1);
  queue.reorder(QStringLiteral("sheet_3"), 1);
  queue.reorder(QStringLiteral("sheet_3"), -1);
  QStringList keys;
  for (const StagedInvoiceSheet &sheet : queue.sheets()) keys << sheet.key;
  EXPECT_EQ(keys, (QStringList{QStringLiteral("sheet_1"), QStringLiteral("sheet_3"), QStringLiteral("sheet_2")}));
  queue.setNote(QStringLiteral("n"));
  const std::optional<StagedInvoiceSheet> head = queue.takeHead();
  // Taking the head clears the note, as discarding a sheet does further down.
  EXPECT_FALSE(queue.note());
  queue.returnHead(*head);
  EXPECT_EQ(queue.sheets().first().key, QStringLiteral("sheet_1"));
  // head() is empty again although sheets remain, so it is no peek at the front of the tray.
  EXPECT_FALSE(queue.head());
  queue.setNote(QStringLiteral("n"));
  queue.discard(QStringLiteral("sheet_3"));
  EXPECT_FALSE(queue.note());
  EXPECT_EQ(queue.size(), 2);
}

}  // namespace tavro::invoice_scan_rows_test
