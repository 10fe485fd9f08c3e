/*
 * Follows stock takes through the repository: create records the batches in stock as lines,
 * updateLineCount sets a counted number beside a batch's quantity, and finalize or cancel closes
 * the take. Each of these changes must also queue an outbox row, so the tests compare its ids, its
 * payload keys in order and its values as well as the returned result. Products and batches are
 * written straight into the local tables by fixture helpers or SQL, which also lets a test change
 * stock behind an open take. Amounts are whole hundredths, so a price of 1093 is Tk 10.93.
 */
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"

#include "tavrolinde_mobile/src/state/stock_takes_state.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::stock_takes_test {

using operations_test::keysOf;

// The workspace these tests work in. Rows of another one, such as 'shop-b' in the list test, must
// stay out of its results.
const QString kShop = QStringLiteral("shop-a");

class StockTakesRepositoryTest : public operations_test::OperationsTest {
 protected:
  // Each call builds a new repository, so nothing remembered in the object can carry over: one
  // step reaches the next through the database alone.
  StockTakesRepository repo() { return StockTakesRepository(database_, clock_); }
  // On failure it records the error and returns an empty id, so value() is not called on a failed
  // result. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
  QString startTake(const std::optional<QString> &branch = std::nullopt) {
    auto made = repo().create(branch, QStringLiteral("u-1"), kShop);
    EXPECT_TRUE(made.isOk());
    return made.isOk() ? made.value().localId : QString();
  }
};

TEST_F(StockTakesRepositoryTest, FinalizeValuesTheCountedDifferencesAtTheSellingPrice) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"), 1000);
  addProduct(QStringLiteral("p-b"), QStringLiteral("Beta"), 500);
  addProduct(QStringLiteral("p-free"), QStringLiteral("Gamma"), 0);
  addBatch(QStringLiteral("b-a"), QStringLiteral("p-a"), QStringLiteral("A1"), 10);
  addBatch(QStringLiteral("b-b"), QStringLiteral("p-b"), QStringLiteral("B1"), 4);
  addBatch(QStringLiteral("b-free"), QStringLiteral("p-free"), QStringLiteral("G1"), 4);
  // This later expiry fixes the order of Alpha's two lines, as b-a gets the helper's default of
  // 2027-01-31.
  addBatch(QStringLiteral("b-open"), QStringLiteral("p-a"), QStringLiteral("A2"), 6, std::nullopt, QStringLiteral("2027-06-30"));
  addBatch(QStringLiteral("b-empty"), QStringLiteral("p-a"), QStringLiteral("A3"), 0);
  const QString id = startTake();

  const auto items = repo().itemsFor(id, kShop);
  ASSERT_EQ(items.size(), 4);  // no line for the empty batch
  EXPECT_EQ(items[0].productName, QStringLiteral("Alpha"));
  EXPECT_EQ(items[0].batchId, QStringLiteral("b-a"));  // sooner expiry first
  EXPECT_EQ(items[0].unitPriceMinor, 1000);
  EXPECT_EQ(items[0].expiryDate, QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc()));
  EXPECT_FALSE(items[0].countedQty);

  ASSERT_EQ(repo().updateLineCount(QStringLiteral("b-a"), 8, id, kShop).value().variance, -2);
  ASSERT_TRUE(repo().updateLineCount(QStringLiteral("b-b"), 7, id, kShop).isOk());
  ASSERT_TRUE(repo().updateLineCount(QStringLiteral("b-free"), 1, id, kShop).isOk());
  // With its spaces this PIN is four characters long, like the valid one below, yet it is refused:
  // the spaces do not count. The take stays open, so the next finalize succeeds.
  EXPECT_EQ(repo().finalize(QStringLiteral("mgr"), id, QStringLiteral(" 12 "), kShop).error(), StockTakeError::missingPin);
  const auto done = repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("9876"), kShop);
  ASSERT_TRUE(done.isOk());
  EXPECT_EQ(done.value().status, StockTakeStatus::finalized);
  // -2 * 1000 for Alpha and +3 * 500 for Beta make -500. Gamma is three short at a price of 0, and
  // b-open was never counted, so neither adds anything.
  EXPECT_EQ(done.value().totalVariancePaisa, -500);
  EXPECT_EQ(stockOf(QStringLiteral("b-a")), 10);  // the server corrects the stock, not the device

  const auto rows = outbox(QStringLiteral("stock_take.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("stake-finalize-") + id);
  // The keys are compared as an ordered list, so adding, dropping or moving a payload field fails
  // here.
  EXPECT_EQ(rows[0].keys(), (QStringList{"id", "local_id", "finalized_by", "finalized_at", "total_variance_paisa",
                                         "manager_pin_hash", "manager_user_id"}));
  EXPECT_EQ(rows[0].payload["total_variance_paisa"], -500);
  // The hash covers the manager's id together with the PIN, so two managers with the same PIN get
  // different hashes. The PIN itself is not among the payload keys.
  EXPECT_EQ(rows[0].payload["manager_pin_hash"], utf8FromQString(sha256Hex(QStringLiteral("mgr:9876"))));

  // The arguments are all valid, so it is the finalized status alone that turns down a new count,
  // a second finalize and a cancel.
  for (const auto &again : {repo().updateLineCount(QStringLiteral("b-a"), 1, id, kShop).error(),
                            repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("9876"), kShop).error(),
                            repo().cancel(QStringLiteral("mgr"), id, QString(), kShop).error()}) {
    EXPECT_EQ(again, StockTakeError::notEditable);
  }
}

TEST_F(StockTakesRepositoryTest, AVarianceIsValuedPerBaseUnitNotPerPack) {
  // Counts are of tablets; the price is of a strip of ten. Two tablets short of Napa at Tk 10.93 a strip are
  // Tk 2.19 (not two strips, Tk 21.86); three Seclo capsules over at Tk 9.55 a strip of 10 are Tk 2.87.
  addProduct(QStringLiteral("p-napa"), QStringLiteral("Napa"), 1093);
  addProduct(QStringLiteral("p-seclo"), QStringLiteral("Seclo"), 955);
  addProduct(QStringLiteral("p-syrup"), QStringLiteral("Syrup"), 8500);
  db().execute(QStringLiteral("UPDATE products SET pack_size = 10, form = 'Tablet' WHERE id IN ('p-napa', 'p-seclo')"));
  // The 100 is the millilitres in one bottle, not a number of units sold singly. Dividing by it
  // would value the missing bottle at 85 instead of 8500.
  db().execute(QStringLiteral("UPDATE products SET pack_size = 100, uom = 'ml', form = 'Syrup' WHERE id = 'p-syrup'"));
  addBatch(QStringLiteral("b-napa"), QStringLiteral("p-napa"), QStringLiteral("NP-1"), 40);
  addBatch(QStringLiteral("b-seclo"), QStringLiteral("p-seclo"), QStringLiteral("SC-1"), 20);
  addBatch(QStringLiteral("b-syrup"), QStringLiteral("p-syrup"), QStringLiteral("SY-1"), 5);
  const QString id = startTake();
  ASSERT_TRUE(repo().updateLineCount(QStringLiteral("b-napa"), 38, id, kShop).isOk());
  ASSERT_TRUE(repo().updateLineCount(QStringLiteral("b-seclo"), 23, id, kShop).isOk());
  ASSERT_TRUE(repo().updateLineCount(QStringLiteral("b-syrup"), 4, id, kShop).isOk());  // a bottle is its own unit

  StockTakeBundle bundle;
  bundle.items = repo().itemsFor(id, kShop);
  // Napa is -2 * 1093 / 10 = -218.6, rounded to -219, and Seclo is 3 * 955 / 10 = 286.5, rounded
  // up to 287. With the syrup's -8500 the total is -8432. finalize must reach the same figure, or
  // the amount shown before closing would differ from the one queued.
  EXPECT_EQ(bundle.totalVariancePaisa(), -219 + 287 - 8500);  // the running total the screen shows

  const auto done = repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("9876"), kShop);
  ASSERT_TRUE(done.isOk());
  EXPECT_EQ(done.value().totalVariancePaisa, -219 + 287 - 8500);
  const auto rows = outbox(QStringLiteral("stock_take.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].payload["total_variance_paisa"], -219 + 287 - 8500);
}

TEST_F(StockTakesRepositoryTest, EachCountStoresItsVarianceAndQueuesItsOwnRow) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  addBatch(QStringLiteral("b-a"), QStringLiteral("p-a"), QStringLiteral("A1"), 7);
  const QString id = startTake();
  // Zero is a real count, not a line left uncounted, so the whole stock of 7 is missing.
  EXPECT_EQ(repo().updateLineCount(QStringLiteral("b-a"), 0, id, kShop).value().variance, -7);
  // A new count replaces the old one and is again set against the stock: 9 - 7 = 2, not 9 - 0.
  const StockTakeItem second = repo().updateLineCount(QStringLiteral("b-a"), 9, id, kShop).value();
  EXPECT_EQ(second.countedQty, 9);
  EXPECT_EQ(second.variance, 2);
  const auto rows = outbox(QStringLiteral("stock_take.update_count"));
  ASSERT_EQ(rows.size(), 2);
  // Two counts of one line are two events. An id built only from the take and the batch would be
  // the same for both.
  EXPECT_NE(rows[0].localId, rows[1].localId);
  EXPECT_TRUE(rows[1].localId.startsWith(QStringLiteral("stake-update-")));
  EXPECT_EQ(rows[1].keys(), (QStringList{"stock_take_id", "local_id", "batch_id", "product_id", "system_qty",
                                         "counted_qty", "variance", "notes", "updated_at"}));
  EXPECT_EQ(rows[1].payload["variance"], 2);
  // The key is sent with null when there is no note, so the payload has the same shape either way.
  EXPECT_TRUE(rows[1].payload["notes"].is_null());

  EXPECT_EQ(repo().updateLineCount(QStringLiteral("b-none"), 3, id, kShop).error(), StockTakeError::notFound);
  EXPECT_EQ(repo().updateLineCount(QStringLiteral("b-a"), 3, QStringLiteral("missing"), kShop).error(),
            StockTakeError::notFound);
  // The two refused counts have queued nothing.
  EXPECT_EQ(outbox(QStringLiteral("stock_take.update_count")).size(), 2);
}

// Stock sold after the count was opened and before the shelf was counted is not counted as missing: each line
// is set beside what the device holds of its batch when it is counted (the server books the difference against
// the same figure), and a line not counted yet shows that figure as it stands.
TEST_F(StockTakesRepositoryTest, ALineIsCountedAgainstItsBatchAsItStandsWhenCounted) {
  addProduct(QStringLiteral("p-tom"), QStringLiteral("Tomatoes"));
  addBatch(QStringLiteral("b-tom"), QStringLiteral("p-tom"), QStringLiteral("T1"), 50000);
  addBatch(QStringLiteral("b-gone"), QStringLiteral("p-tom"), QStringLiteral("T0"), 900);
  const QString id = startTake();
  // Another till sells 2.478 kg, heard as a live figure; the other lot's row leaves the device.
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 47522 WHERE id = 'b-tom'"));
  db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'b-gone'"));
  // The lines are read afresh on each call, so changes to the batches show up. An unknown batch
  // gives a default item, which then fails the comparison instead of ending the test run.
  const auto line = [&](const char *batch) {
    for (const StockTakeItem &item : repo().itemsFor(id, kShop)) {
      if (item.batchId == QLatin1String(batch)) return item;
    }
    return StockTakeItem{};
  };
  EXPECT_EQ(line("b-tom").systemQty, 47522) << "the line shows the shelf's figure now, not the snapshot's";
  EXPECT_EQ(line("b-gone").systemQty, 900) << "a batch the device no longer holds keeps the snapshot";

  // 47300 - 47522 = -222. Against the snapshot of 50000 it would be -2700, and the 2478 sold in
  // between would look like missing stock.
  const StockTakeItem counted = repo().updateLineCount(QStringLiteral("b-tom"), 47300, id, kShop).value();
  EXPECT_EQ(counted.systemQty, 47522);
  EXPECT_EQ(counted.variance, std::optional<qint64>(-222));
  const auto rows = outbox(QStringLiteral("stock_take.update_count"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].payload["system_qty"], 47522);
  EXPECT_EQ(rows[0].payload["variance"], -222);
  // A sale after the count leaves the counted line as it was counted.
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 47000 WHERE id = 'b-tom'"));
  // Counting fixed this figure on the line. If it still followed the batch, now at 47000, the
  // shortage of 222 would turn into a surplus of 300.
  EXPECT_EQ(line("b-tom").systemQty, 47522);
  // With the batch row gone, the count falls back on the snapshot: 880 - 900 = -20.
  EXPECT_EQ(repo().updateLineCount(QStringLiteral("b-gone"), 880, id, kShop).value().variance, std::optional<qint64>(-20));
}

TEST_F(StockTakesRepositoryTest, ALargeSnapshotIsWrittenInChunksOfAHundred) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  // Batch i holds i + 1, so each line has its own quantity. The padded ids b-000 to b-249 sort as
  // text in the same order as their numbers.
  for (int i = 0; i < 250; ++i) {
    addBatch(QStringLiteral("b-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("p-a"), QStringLiteral("N%1").arg(i), i + 1);
  }
  // Reset after the setup, whose inserts would otherwise be counted too.
  db().resetStatementCount();
  const QString id = startTake();
  // Snapshot, BEGIN, header, three line inserts (100, 100, 50), outbox row, COMMIT, read back.
  EXPECT_EQ(db().statementCount(), 9);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM stock_take_items")), 250);
  const auto rows = outbox(QStringLiteral("stock_take.create"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("stake-create-") + id);
  EXPECT_EQ(rows[0].keys(), (QStringList{"id", "local_id", "branch_id", "created_by", "created_at", "items"}));
  ASSERT_EQ(rows[0].payload["items"].size(), 250u);
  EXPECT_EQ(keysOf(rows[0].payload["items"][249]), (QStringList{"batch_id", "product_id", "system_qty"}));
  // The last batch made, b-249, holds 250 and is still last in the payload, so the lines kept
  // their order and the short final chunk was not lost.
  EXPECT_EQ(rows[0].payload["items"][249]["system_qty"], 250);
}

TEST_F(StockTakesRepositoryTest, ATakeCountsItsBranchAndUnassignedBatchesOnly) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  addBatch(QStringLiteral("b-a"), QStringLiteral("p-a"), QStringLiteral("A"), 3, QStringLiteral("br-a"));
  addBatch(QStringLiteral("b-b"), QStringLiteral("p-a"), QStringLiteral("B"), 3, QStringLiteral("br-b"));
  addBatch(QStringLiteral("b-none"), QStringLiteral("p-a"), QStringLiteral("C"), 3);
  QStringList counted;
  for (const StockTakeItem &item : repo().itemsFor(startTake(QStringLiteral("br-a")), kShop)) counted.append(item.batchId);
  counted.sort();
  // Sorted first, because this test is about which batches are taken and not about their order.
  EXPECT_EQ(counted, (QStringList{"b-a", "b-none"}));
  // The placeholder branch is no real branch: every batch counts.
  EXPECT_EQ(repo().itemsFor(startTake(QStringLiteral("brn_local_dev")), kShop).size(), 3);
}

TEST_F(StockTakesRepositoryTest, NothingToCountAndCancelling) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  addBatch(QStringLiteral("b-a"), QStringLiteral("p-a"), QStringLiteral("A"), 0);
  const QString before = tablesSnapshot();
  EXPECT_EQ(repo().create(std::nullopt, QStringLiteral("u"), kShop).error(), StockTakeError::noBatches);
  // Comparing the tables as a whole shows that the refused take left no header, line or outbox row
  // behind.
  EXPECT_EQ(tablesSnapshot(), before);
  // Having nothing to count is an ordinary result the caller can handle, but an empty workspace id
  // is a misuse and throws.
  EXPECT_THROW((void)repo().create(std::nullopt, QStringLiteral("u"), QString()), StateError);

  db().execute(QStringLiteral("UPDATE batches SET stock_qty = 2"));
  const QString quiet = startTake();
  // A second take may be opened while the first is still a draft.
  const QString spoken = startTake();
  EXPECT_EQ(repo().cancel(QStringLiteral("u-2"), quiet, QString(), kShop).value().status, StockTakeStatus::cancelled);
  ASSERT_TRUE(repo().cancel(QStringLiteral("u-2"), spoken, QStringLiteral(" wrong shelf "), kShop).isOk());
  const auto rows = outbox(QStringLiteral("stock_take.cancel"));
  ASSERT_EQ(rows.size(), 2);
  // With no reason given the key is left out, unlike notes in a count, which is sent as null.
  EXPECT_EQ(rows[0].keys(), (QStringList{"id", "local_id", "cancelled_by", "cancelled_at"}));
  // The reason is passed on as typed, with its outer spaces.
  EXPECT_EQ(rows[1].payload["reason"], " wrong shelf ");
  EXPECT_EQ(repo().cancel(QStringLiteral("u"), QStringLiteral("nope"), QString(), kShop).error(), StockTakeError::notFound);
}

TEST_F(StockTakesRepositoryTest, ListsNewestFirstAndReadsOddStatusesAsDraft) {
  // Written by hand to get an unknown status into the table. The older take goes in first, so
  // plain insertion order would fail the check below. The shop-b row is the newest of all and
  // would lead the list if the workspace were ignored.
  db().exec(QStringLiteral(
      "INSERT INTO stock_takes (workspace_id, local_id, status, created_at, updated_at) VALUES"
      " ('shop-a', 't-old', 'finalized', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'),"
      " ('shop-a', 't-new', 'weird', '2025-02-01T00:00:00.000Z', '2025-02-01T00:00:00.000Z'),"
      " ('shop-b', 't-other', 'draft', '2025-03-01T00:00:00.000Z', '2025-03-01T00:00:00.000Z');"));
  const auto all = repo().list(std::nullopt, kShop);
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].localId, QStringLiteral("t-new"));
  EXPECT_EQ(all[0].status, StockTakeStatus::draft);
  // The INSERT names no variance column, and a take without a total reads as 0.
  EXPECT_EQ(all[0].totalVariancePaisa, 0);
  // A status narrows the list, while nullopt above asks for takes of any status.
  EXPECT_EQ(repo().list(StockTakeStatus::finalized, kShop).size(), 1);
  // The text carries the type name in front, unlike the bare 'finalized' in the status column, so
  // the two forms are not interchangeable.
  EXPECT_EQ(toString(StockTakeStatus::cancelled), QStringLiteral("StockTakeStatus.cancelled"));
}

}  // namespace tavro::stock_takes_test
