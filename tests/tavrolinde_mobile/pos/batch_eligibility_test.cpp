#include "tavrolinde_mobile/src/pos/batch_eligibility.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tavro {
namespace {

// Holds one instant for its whole life, so that results do not depend on when the tests run. The
// instant arrives in milliseconds and is kept in microseconds, the unit nowMicros() has to return.
class EligibilityClock final : public Clock {
 public:
  explicit EligibilityClock(const QDateTime &now) : micros_(now.toMSecsSinceEpoch() * 1000) {}
  qint64 nowMicros() const override { return micros_; }

 private:
  qint64 micros_;
};

// The time is built explicitly in UTC, so the time zone of the machine running the tests cannot
// move a day boundary.
QDateTime eligibilityUtc(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// With the default pack size of 10, a quantity of 1 stands for 10 base units unless the line is
// loose.
Product eligibilityTablets(const QString &id = QStringLiteral("P1"), qint64 packSize = 10) {
  Product p;
  p.id = id;
  p.name = QStringLiteral("Napa");
  p.form = QStringLiteral("Tablet");
  p.uom = QStringLiteral("tablet");
  p.packSize = packSize;
  p.sellingPriceMinor = Money(2000);
  return p;
}

// The lots argument has two different empty states: nullopt means the line carries no stock
// snapshot, while an empty list is a snapshot without any lots.
CartLine eligibilityLine(const Product &product, qint64 qty, std::optional<QList<qint64>> lots, bool loose = false) {
  CartLine line;
  line.product = product;
  line.batch.id = QStringLiteral("B-") + product.id;
  line.batch.productId = product.id;
  line.batch.expiryDate = eligibilityUtc(2030, 1, 1);
  line.qty = qty;
  line.unitPrice = product.sellingPriceMinor;
  line.isLoose = loose;
  line.stockLotsBase = std::move(lots);
  return line;
}

// Ids are the same for each batch built here; tests tell batches apart by their stock figure.
Batch eligibilityBatch(qint64 stock, const QDateTime &expiry) {
  Batch b;
  b.id = QStringLiteral("b");
  b.productId = QStringLiteral("P1");
  b.batchNo = QStringLiteral("BN1");
  b.expiryDate = expiry;
  b.stockQty = stock;
  return b;
}

TEST(EligibilityExpiry, SellableThroughTheWholeDhakaExpiryDay) {
  // Expiry 2026-03-31: the Dhaka day ends at 2026-03-31T18:00:00Z.
  const Batch batch = eligibilityBatch(10, eligibilityUtc(2026, 3, 31));
  // Dhaka is six hours ahead of UTC, so 17:59:59Z is 23:59:59 on the expiry day. The end is
  // exclusive: at exactly 18:00:00Z it is already midnight of 1 April and the batch has expired.
  EXPECT_FALSE(isExpiredAt(batch, eligibilityUtc(2026, 3, 31, 17, 59, 59)));
  EXPECT_TRUE(isExpiredAt(batch, eligibilityUtc(2026, 3, 31, 18, 0, 0)));
  EXPECT_TRUE(isExpiredAt(batch, eligibilityUtc(2027, 1, 1)));
  // The Clock variant must follow the same Dhaka day: 12:00Z on 31 March is 18:00 local time on
  // the expiry day, still sellable.
  EXPECT_FALSE(isExpired(batch, EligibilityClock(eligibilityUtc(2026, 3, 31, 12))));
  EXPECT_TRUE(isExpired(batch, EligibilityClock(eligibilityUtc(2026, 4, 1, 12))));

  // The flag outranks the date: the copy keeps its 2026 expiry and is still not expired in 2090.
  Batch noExpiry = batch;
  noExpiry.isNoExpiry = true;
  EXPECT_FALSE(isExpiredAt(noExpiry, eligibilityUtc(2090, 1, 1)));
  // A date as far out as 2100-01-01 acts as no expiry even though the flag is not set, so the
  // batch is still sellable fifty years after it.
  const Batch farDate = eligibilityBatch(10, eligibilityUtc(2100, 1, 1));
  EXPECT_FALSE(isExpiredAt(farDate, eligibilityUtc(2150, 1, 1)));
  // No date at all: nothing to test, and no exception at the till.
  EXPECT_FALSE(isExpiredAt(eligibilityBatch(10, QDateTime()), eligibilityUtc(2026, 1, 1)));
}

TEST(EligibilityLots, OnlySellableBatchesWithStockInOrder) {
  // At 18:00 Dhaka time on 31 March, the batch dated the 30th is over and the one dated the 31st
  // is not.
  const EligibilityClock clock(eligibilityUtc(2026, 3, 31, 12));
  // Each batch gets its own stock figure, so the numbers in the result show which batches came
  // through.
  Batch expired = eligibilityBatch(11, eligibilityUtc(2026, 3, 30));
  Batch today = eligibilityBatch(12, eligibilityUtc(2026, 3, 31));
  Batch recalled = eligibilityBatch(13, eligibilityUtc(2027, 1, 1));
  recalled.isRecalled = true;
  Batch sample = eligibilityBatch(14, eligibilityUtc(2027, 1, 1));
  sample.isSample = true;
  Batch empty = eligibilityBatch(0, eligibilityUtc(2027, 1, 1));
  Batch negative = eligibilityBatch(-3, eligibilityUtc(2027, 1, 1));
  Batch cold = eligibilityBatch(15, eligibilityUtc(2027, 1, 1));
  cold.isColdChain = true;
  // The 2020 date would rule this batch out if the no-expiry flag were not looked at.
  Batch timeless = eligibilityBatch(16, eligibilityUtc(2020, 1, 1));
  timeless.isNoExpiry = true;
  // Input order must survive, because allocation later draws the lots down in that order.
  // Cold-chain stock stays in; expired, recalled and sample batches and those with stock of 0 or
  // less drop out.
  EXPECT_EQ(eligibleLotsBase({expired, today, recalled, sample, empty, negative, cold, timeless}, clock),
            (QList<qint64>{12, 15, 16}));
  EXPECT_TRUE(eligibleLotsBase({}, clock).isEmpty());
}

TEST(EligibilityLots, FreshestSnapshotAndFillableUnits) {
  const Product p = eligibilityTablets();
  // The later lines hold an empty snapshot and none at all, and neither replaces the {5} before
  // them.
  EXPECT_EQ(freshestLots({eligibilityLine(p, 1, QList<qint64>{5}), eligibilityLine(p, 1, QList<qint64>{}),
                          eligibilityLine(p, 1, std::nullopt)}),
            QList<qint64>{5});
  // Of two filled snapshots the later line's wins outright; the lots are not merged.
  EXPECT_EQ(freshestLots({eligibilityLine(p, 1, QList<qint64>{5}), eligibilityLine(p, 1, QList<qint64>{7, 8})}),
            (QList<qint64>{7, 8}));
  EXPECT_EQ(freshestLots({eligibilityLine(p, 1, std::nullopt)}), std::nullopt);
  EXPECT_EQ(freshestLots({}), std::nullopt);

  EXPECT_EQ(fillableUnits({5, 8}, 10), 0);  // never pieced together from two batches
  EXPECT_EQ(fillableUnits({5, 8}, 1), 13);
  // Each lot is divided on its own and the results are added: 30 / 10 + 50 / 10 = 3 + 5.
  EXPECT_EQ(fillableUnits({30, 50}, 10), 8);
  // 25 gives 2 packs and 19 gives 1, while the negative and the empty lot give none. Pooling the
  // stock first would wrongly give 4.
  EXPECT_EQ(fillableUnits({25, 19, -4, 0}, 10), 3);
  EXPECT_EQ(fillableUnits({7}, 0), 7);  // a size below 1 counts as 1
  // The sum has to stop at the largest value, since overflow of a signed integer is undefined
  // behaviour in C++.
  EXPECT_EQ(fillableUnits({std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}, 1),
            std::numeric_limits<qint64>::max());
}

TEST(EligibilityAllocation, BatchesDrawnDownInOrderWithWholeUnits) {
  const Product p = eligibilityTablets();
  const QList<qint64> lots = {30, 50};
  const CartLine twoPacks = eligibilityLine(p, 2, lots);
  // 2 packs take 20 of the first batch; 4 packs take the last 10 of it and 30 of the second.
  EXPECT_TRUE(canAllocateProduct({twoPacks, eligibilityLine(p, 4, lots)}, lots));
  // After 2 packs the first lot has 10 tablets left, good for 1 pack, and the second lot gives 5
  // more. Six is therefore the most that fits, and the seventh pack fails.
  EXPECT_TRUE(canAllocateProduct({twoPacks, eligibilityLine(p, 6, lots)}, lots));
  EXPECT_FALSE(canAllocateProduct({twoPacks, eligibilityLine(p, 7, lots)}, lots));
  // The other lines are served first: 8 packs in stock less the 2 already taken leaves 6, however
  // large the quantity asked for.
  EXPECT_EQ(maxQtyForLine(eligibilityLine(p, 99, lots), {twoPacks}, lots), 6);

  // 5 and 8 tablets: no pack of 10, but loose tablets.
  EXPECT_FALSE(canAllocateProduct({eligibilityLine(p, 1, QList<qint64>{5, 8})}, {5, 8}));
  // A loose line counts single tablets, so it may run across both lots: 5 + 8 = 13, and 14 is one
  // too many.
  EXPECT_TRUE(canAllocateProduct({eligibilityLine(p, 13, QList<qint64>{5, 8}, true)}, {5, 8}));
  EXPECT_FALSE(canAllocateProduct({eligibilityLine(p, 14, QList<qint64>{5, 8}, true)}, {5, 8}));

  // Quantities of 0 or less are served at once; negative stock counts as 0.
  EXPECT_TRUE(canAllocateProduct({eligibilityLine(p, 0, lots), eligibilityLine(p, -3, lots)}, {}));
  EXPECT_FALSE(canAllocateProduct({eligibilityLine(p, 1, lots, true)}, {-5}));
}

TEST(EligibilityMaxQty, NotAppliedToWeighedSerializedOrWithoutSnapshot) {
  const Product p = eligibilityTablets();
  CartLine weighed = eligibilityLine(p, 1, QList<qint64>{5});
  // A set qtyMilli marks the line as weighed. The nullopt result means that no limit applies,
  // which is different from a limit of 0.
  weighed.qtyMilli = 1500;
  EXPECT_EQ(maxQtyForLine(weighed, {}, {5}), std::nullopt);
  CartLine serialized = eligibilityLine(p, 1, QList<qint64>{5});
  serialized.unitId = QStringLiteral("unt_1");
  EXPECT_EQ(maxQtyForLine(serialized, {}, {5}), std::nullopt);
  CartLine emptyUnitId = serialized;
  emptyUnitId.unitId = QString();  // an empty unit id is no unit
  // A real number comes back, so the limit does apply: 50 tablets make 5 packs, and the line asks
  // for only 1.
  EXPECT_EQ(maxQtyForLine(emptyUnitId, {}, {50}), 1);
  // The lots passed in decide, not the line's own snapshot: without lots there is no limit, while
  // the next two calls pass {50} and get a number.
  EXPECT_EQ(maxQtyForLine(eligibilityLine(p, 3, std::nullopt), {}, {}), std::nullopt);
  EXPECT_EQ(maxQtyForLine(eligibilityLine(p, 0, std::nullopt), {}, {50}), 0);
  // The other line wants 9 packs and only 5 exist, so nothing is left and the answer is 0, not
  // nullopt.
  EXPECT_EQ(maxQtyForLine(eligibilityLine(p, 1, std::nullopt), {eligibilityLine(p, 9, std::nullopt)}, {50}), 0);
}

// The Part's own procedure, step by step: each quantity from the top down until the lines fit.
std::optional<qint64> eligibilityMaxQtyByTrial(const CartLine &line, const QList<CartLine> &others,
                                               const QList<qint64> &lots) {
  if (line.qtyMilli || (line.unitId && !line.unitId->isEmpty()) || lots.isEmpty()) return std::nullopt;
  // No quantity above the fillable units can ever be allocated, so starting there loses no answer
  // and keeps the loop short.
  const qint64 start = std::min(line.qty, fillableUnits(lots, baseUnitsPerSoldUnit(line)));
  for (qint64 q = start; q >= 1; --q) {
    // The tried line goes last, after the other lines have drawn on the lots, because the order of
    // lines decides who is served first.
    QList<CartLine> all = others;
    CartLineChanges changes;
    changes.qty = q;
    all.append(line.copyWith(changes));
    if (canAllocateProduct(all, lots)) return q;
  }
  // Reached when not even one unit fits, and also when the start is below 1 and the loop never
  // runs, as with a negative quantity.
  return 0;
}

TEST(EligibilityMaxQty, SameAnswerAsTryingEachQuantity) {
  // The fixed seed repeats the same cases on each run with a given standard library, so the round
  // number in a failure message leads back to its case.
  std::mt19937 rng(20261215);
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 20000; ++round) {
    // The ranges reach into the edge cases on purpose: pack size 0, negative lots, and quantities
    // of 0 and -1.
    const Product p = eligibilityTablets(QStringLiteral("P1"), pick(0, 12));
    QList<qint64> lots;
    for (int b = pick(1, 4); b > 0; --b) lots.append(pick(-5, 60));
    QList<CartLine> others;
    for (int o = pick(0, 3); o > 0; --o) others.append(eligibilityLine(p, pick(-1, 6), lots, pick(0, 1) == 1));
    const CartLine line = eligibilityLine(p, pick(-1, 40), lots, pick(0, 1) == 1);
    // ASSERT ends the test at the first mismatch instead of reporting thousands of rounds.
    ASSERT_EQ(maxQtyForLine(line, others, lots), eligibilityMaxQtyByTrial(line, others, lots)) << "round " << round;
  }
}

TEST(EligibilityClamp, TrimsRefusesOrKeepsTheLine) {
  const Product p = eligibilityTablets();
  const QList<qint64> sevenPacks = {70};

  const auto nine = clampToProductStock({}, eligibilityLine(p, 9, sevenPacks));
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->qty, 7);
  const CartLine seven = eligibilityLine(p, 7, sevenPacks);
  // A line that exactly uses up the stock comes back equal to the one passed in.
  EXPECT_EQ(clampToProductStock({}, seven), seven);

  // 5 and 8 tablets: no whole pack at all, although 13 tablets are on hand; a loose tablet is fine.
  EXPECT_EQ(clampToProductStock({}, eligibilityLine(p, 1, QList<qint64>{5, 8})), std::nullopt);
  const CartLine loose = eligibilityLine(p, 1, QList<qint64>{5, 8}, true);
  EXPECT_EQ(clampToProductStock({}, loose), loose);

  // Lines already in the cart are served first; lines of other products do not count.
  const Product other = eligibilityTablets(QStringLiteral("P2"));
  // The 5 packs take 50 of the 70 tablets, which leaves 2 packs. The line for P2 is overdrawn, so
  // it would spoil the result if it were counted.
  const QList<CartLine> cart = {eligibilityLine(p, 5, sevenPacks), eligibilityLine(other, 50, QList<qint64>{10})};
  const auto rest = clampToProductStock(cart, eligibilityLine(p, 5, sevenPacks));
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->qty, 2);

  // Changing the line at position 2: its old quantity does not count against the new one.
  const QList<CartLine> three = {eligibilityLine(other, 1, QList<qint64>{10}), eligibilityLine(p, 2, sevenPacks),
                                 eligibilityLine(p, 4, sevenPacks)};
  // The position is zero-based and names the 4-pack line. Leaving that line out, only 2 of the 7
  // packs are taken and 5 remain.
  const auto changed = clampToProductStock(three, eligibilityLine(p, 6, sevenPacks), 2);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->qty, 5);
  // Without a position each P1 line counts: 7 - 2 - 4 = 1.
  const auto counted = clampToProductStock(three, eligibilityLine(p, 6, sevenPacks));
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->qty, 1);

  // A line's own snapshot is used ahead of the other lines'.
  const QList<CartLine> stale = {eligibilityLine(p, 1, QList<qint64>{100})};
  const auto own = clampToProductStock(stale, eligibilityLine(p, 9, QList<qint64>{30}));
  ASSERT_TRUE(own);
  // The own snapshot of 30 tablets makes 3 packs, and the cart line takes 1 of them; the older
  // figure of 100 would have allowed 9.
  EXPECT_EQ(own->qty, 2);
  // Without its own snapshot, the latest one in the cart.
  const auto borrowed = clampToProductStock(stale, eligibilityLine(p, 20, std::nullopt));
  ASSERT_TRUE(borrowed);
  EXPECT_EQ(borrowed->qty, 9);

  // No snapshot anywhere, a weighed or a serialized line: unchanged.
  const CartLine unknownStock = eligibilityLine(p, 500, std::nullopt);
  EXPECT_EQ(clampToProductStock({}, unknownStock), unknownStock);
  CartLine weighed = eligibilityLine(p, 1, QList<qint64>{1});
  weighed.qtyMilli = 99999;
  EXPECT_EQ(clampToProductStock({}, weighed), weighed);
}

TEST(EligibilityClamp, HugeTypedQuantityIsClampedAtOnce) {
  const Product p = eligibilityTablets(QStringLiteral("P1"), 1);
  const auto clamped =
      clampToProductStock({}, eligibilityLine(p, std::numeric_limits<qint64>::max(), QList<qint64>{kServiceBatchStock}));
  ASSERT_TRUE(clamped);
  // With a pack size of 1 the limit equals the stock figure itself.
  EXPECT_EQ(clamped->qty, kServiceBatchStock);
  // Lines already in the cart that the batches cannot serve leave nothing for the new line; tried one
  // quantity at a time this would take 2^30 allocations.
  const QList<CartLine> overdrawn = {eligibilityLine(p, qint64(1) << 31, QList<qint64>{kServiceBatchStock})};
  EXPECT_EQ(clampToProductStock(overdrawn, eligibilityLine(p, std::numeric_limits<qint64>::max(), std::nullopt)),
            std::nullopt);
}

TEST(EligibilityService, SyntheticBatchAndTexts) {
  Product service = eligibilityTablets(QStringLiteral("P1"));
  service.stockTracked = false;
  const QDateTime now = eligibilityUtc(2026, 12, 15, 9, 30);
  const Batch batch = serviceBatchFor(service, EligibilityClock(now));
  EXPECT_EQ(batch.id, QStringLiteral("service:P1"));
  EXPECT_EQ(batch.productId, QStringLiteral("P1"));
  EXPECT_EQ(batch.batchNo, QString());
  EXPECT_EQ(batch.expiryDate, now.addDays(36500));
  EXPECT_EQ(batch.expiryDate.timeSpec(), Qt::UTC);
  // The number is written out instead of using kServiceBatchStock, so a change to the constant
  // shows up here. It equals 2^30.
  EXPECT_EQ(batch.stockQty, 1073741824);
  EXPECT_EQ(batch.costMinor, 0);
  EXPECT_FALSE(batch.isRecalled || batch.isSample || batch.isColdChain);
  EXPECT_TRUE(batch.isNoExpiry);
  // 40000 days is past the batch's own date of 36500 days, so only the no-expiry handling keeps it
  // sellable.
  EXPECT_FALSE(isExpiredAt(batch, now.addDays(40000)));

  struct Case {
    const char *vertical;
    bool bengali;
    QString badge;
    QString explanation;
  };
  const std::vector<Case> cases = {
      {"motors", false, QStringLiteral("Labour charge"),
       QStringLiteral("This is a labour charge — it is sold, never stocked, so it has no quantity.")},
      {"gadget", false, QStringLiteral("Service"),
       QStringLiteral("This is a service — it is sold, never stocked, so it has no quantity.")},
      {"virarozi", false, QStringLiteral("Service charge"),
       QStringLiteral("This is a service charge — it is sold, never stocked, so it has no quantity.")},
      {"supermarket", false, QStringLiteral("Service charge"),
       QStringLiteral("This is a service charge — it is sold, never stocked, so it has no quantity.")},
      {"motors", true, QStringLiteral("লেবার চার্জ"),
       QStringLiteral("এটি একটি লেবার চার্জ — এটি বিক্রি হয়, স্টক করা হয় না, তাই এর কোনো পরিমাণ নেই।")},
      {"gadget", true, QStringLiteral("সার্ভিস"),
       QStringLiteral("এটি একটি সার্ভিস — এটি বিক্রি হয়, স্টক করা হয় না, তাই এর কোনো পরিমাণ নেই।")},
      {"supermarket", true, QStringLiteral("সেবা চার্জ"),
       QStringLiteral("এটি একটি সেবা চার্জ — এটি বিক্রি হয়, স্টক করা হয় না, তাই এর কোনো পরিমাণ নেই।")},
  };
  // The vertical is added to each failure message, since all cases run through the same two
  // checks.
  for (const Case &c : cases) {
    const QString vertical = QString::fromLatin1(c.vertical);
    EXPECT_EQ(serviceBadgeLabel(vertical, c.bengali), c.badge) << c.vertical;
    EXPECT_EQ(noStockExplanation(vertical, c.bengali), c.explanation) << c.vertical;
  }
}

}  // namespace
}  // namespace tavro
