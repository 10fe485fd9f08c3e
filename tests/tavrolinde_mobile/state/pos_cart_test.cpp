/*
 * Drives the till's cart through its notifier and checks how lines merge, are priced, are held
 * within stock and reach the drafts table. A change to the cart passes through the notifier, which
 * reprices the lines and schedules a save, and the tests then read the result from the cart's
 * state or straight from the database. Time is the fixture's own: a save happens only when a test
 * advances the timers by 300 ms or flushes it. Promotions, branch and workspace are changed
 * through the container's providers, and the cart has to follow them without being called.
 */
#include "tavrolinde_mobile/src/state/pos_cart.h"

#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

namespace tavro::pos_cart_test {

using namespace std::chrono_literals;

// The price is for the whole pack of ten, so the default of 1000 makes a loose tablet 100.
// Quantities in packs use up ten pieces of stock each.
Product tablets(const QString &id = QStringLiteral("p-napa"), qint64 price = 1000) {
  Product product;
  product.id = id;
  product.name = QStringLiteral("Napa ") + id;
  product.sellingPriceMinor = Money(price);
  product.mrpMinor = Money(price);
  product.packSize = 10;
  product.uom = QStringLiteral("tablet");
  product.form = QStringLiteral("tablet");
  return product;
}

// Sold by weight: the price comes from the rate per kg, so at 12000 a weight of 250 g costs 3000.
Product rice(qint64 ratePerKg = 12000) {
  Product product;
  product.id = QStringLiteral("p-rice");
  product.name = QStringLiteral("Miniket rice");
  product.soldBy = QStringLiteral("weight");
  product.pricePerUomMinor = ratePerKg;
  product.weightUom = QStringLiteral("kg");
  product.uom = QStringLiteral("kg");
  product.packSize = 1;
  return product;
}

// Stock counts pieces, not packs: the default of 1000 covers a hundred packs of a ten-piece
// product.
Batch batchOf(const Product &product, const QString &id, qint64 stock = 1000) {
  Batch batch;
  batch.id = id;
  batch.productId = product.id;
  batch.batchNo = id;
  batch.expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
  batch.stockQty = stock;
  return batch;
}

// The unit carries a price of its own, below the 3000000 the tests give the phone, so a test can
// tell which of the two was used. The last character of the id ends the IMEI and keeps units
// apart.
ProductUnit phoneUnit(const QString &id, const QString &status = QStringLiteral("in_stock")) {
  ProductUnit unit;
  unit.id = id;
  unit.productId = QStringLiteral("p-phone");
  unit.status = status;
  unit.imei = QStringLiteral("35000000000000") + id.right(1);
  unit.sellingPriceMinor = 2500000;
  return unit;
}

class PosCartTest : public ::testing::Test {
 protected:
  PosCartNotifier &cart() { return till_.container->notifier(posCartProvider); }
  const QList<CartLine> &lines() { return cart().state().lines; }
  std::optional<SqlRow> draftRow() {
    return till_.db().queryOne(
        QStringLiteral("SELECT lines_json, payments_json FROM drafts WHERE workspace_id = 'shop-a'"));
  }
  // Gives -1 when there is no draft row, so a missing draft cannot be mistaken for a saved cart
  // with no lines.
  qsizetype draftLineCount() {
    const std::optional<SqlRow> row = draftRow();
    if (!row) return -1;
    return parseJson(row->value(QStringLiteral("lines_json")).asText().toUtf8())->size();
  }

  test::TillFixture till_;
};

TEST_F(PosCartTest, MergeRulesOfAddLine) {
  const Product napa = tablets();
  const Batch b1 = batchOf(napa, QStringLiteral("b-1"));
  const Batch b2 = batchOf(napa, QStringLiteral("b-2"));
  ASSERT_TRUE(cart().addLine(napa, b1, {1000}));
  ASSERT_TRUE(cart().addLine(napa, b1, {1000}));
  ASSERT_EQ(lines().size(), 1);
  EXPECT_EQ(lines()[0].qty, 2);

  ASSERT_TRUE(cart().addLine(napa, b2, {1000}));  // another batch
  EXPECT_EQ(lines().size(), 2);
  ASSERT_TRUE(cart().toggleLoose(0, true));
  ASSERT_TRUE(cart().addLine(napa, b1, {1000}));  // the b-1 line is loose now: a new pack line
  EXPECT_EQ(lines().size(), 3);
  EXPECT_EQ(lines()[0].unitPrice, Money(100));  // loose price of a 10-piece pack of 1,000
}

TEST_F(PosCartTest, LoosePiecesArePricedAsAShareOfThePackRoundedOnceForTheLine) {
  // A strip of 10 at Tk 9.55: one tablet shows at Tk 0.95, but 5 of them are half the strip, Tk 4.78.
  struct Case {
    qint64 pieces, total;
  };
  // The total is 955 × pieces / 10 with halves rounded up: 5 pieces give 477.5, so 478, and 7 give
  // 668.5, so 669. Multiplying a rounded piece price would drift further with every piece.
  const std::vector<Case> cases = {{5, 478}, {1, 96}, {3, 287}, {10, 955}, {7, 669}};
  for (const Case &c : cases) {
    cart().clear();
    const Product napa = tablets(QStringLiteral("p-napa"), 955);
    ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
    ASSERT_TRUE(cart().toggleLoose(0, true));
    cart().setQty(0, c.pieces);
    ASSERT_EQ(lines()[0].qty, c.pieces);
    // The price shown for one piece is cut down from 95.5 to 95, whatever the count.
    EXPECT_EQ(lines()[0].unitPrice, Money(95));
    EXPECT_EQ(lines()[0].lineTotal(), Money(c.total)) << c.pieces;
    EXPECT_EQ(cart().state().total(), Money(c.total)) << c.pieces;
    // The pushed line carries the amount the customer paid, which its per-piece price cannot give back.
    const Json wire = lines()[0].toJson();
    if (c.total != 95 * c.pieces) {
      // For 5 pieces a reader of the pushed line would get 95 × 5 = 475 from the unit price, so
      // the 478 has to travel with it. The default of -1 makes a missing key fail the comparison.
      EXPECT_EQ(wire.value("line_total_minor", qint64(-1)), c.total) << c.pieces;
    } else {
      EXPECT_FALSE(wire.contains("line_total_minor")) << c.pieces;
    }
  }
  // Whole strips and a loose line at a price of the cashier's own are price × quantity.
  cart().clear();
  const Product napa = tablets(QStringLiteral("p-napa"), 955);
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  cart().setQty(0, 3);
  EXPECT_EQ(lines()[0].lineTotal(), Money(2865));
  // 90 is not the 95 derived from the pack, so the line counts as priced by hand: 5 × 90 = 450,
  // with no share of the pack and nothing extra to send.
  CartLine edited = lines()[0].copyWith({.unitPrice = Money(90), .isLoose = true});
  edited.qty = 5;
  EXPECT_EQ(edited.lineTotal(), Money(450));
  EXPECT_FALSE(edited.toJson().contains("line_total_minor"));
}

TEST_F(PosCartTest, ACartOfTwoHundredLinesRefusesANewProductButMergesAKnownOne) {
  for (int i = 0; i < PosCartNotifier::kMaxLines; ++i) {
    const Product product = tablets(QStringLiteral("p-%1").arg(i));
    ASSERT_TRUE(cart().addLine(product, batchOf(product, QStringLiteral("b-%1").arg(i)), {1000})) << i;
  }
  const Product extra = tablets(QStringLiteral("p-extra"));
  // The limit is on lines, not on pieces, so only an add that needs a new line is refused. The
  // known product below still goes in and raises its quantity to 2.
  EXPECT_FALSE(cart().addLine(extra, batchOf(extra, QStringLiteral("b-extra")), {1000}));
  const Product first = tablets(QStringLiteral("p-0"));
  EXPECT_TRUE(cart().addLine(first, batchOf(first, QStringLiteral("b-0")), {1000}));
  EXPECT_EQ(lines().size(), PosCartNotifier::kMaxLines);
  EXPECT_EQ(lines()[0].qty, 2);
}

TEST_F(PosCartTest, QuantitiesStayWithinStock) {
  const Product napa = tablets();
  const Batch b1 = batchOf(napa, QStringLiteral("b-1"));
  // Batches of 30 pieces: three packs of ten.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cart().addLine(napa, b1, {30}));
  // The result tells whether the product is in the cart, not whether the count went up. A fourth
  // pack would need 40 of the 30 pieces.
  EXPECT_TRUE(cart().addLine(napa, b1, {30}));  // stock is used up: still true, still 3
  EXPECT_EQ(lines()[0].qty, 3);
  // Too large a count is cut to what the stock allows, here 3 packs, while a count of zero removes
  // the line.
  cart().setQty(0, 9);
  EXPECT_EQ(lines()[0].qty, 3);
  cart().setQty(0, 0);
  EXPECT_TRUE(lines().isEmpty());

  ASSERT_TRUE(cart().addLine(napa, b1, {10}));
  cart().decrementQty(0);
  EXPECT_TRUE(lines().isEmpty());
  // 5 pieces do not fill a pack of 10, so no line is made and the add reports false.
  EXPECT_FALSE(cart().addLine(napa, b1, {5}));  // not even one pack
}

TEST_F(PosCartTest, WeighedLines) {
  const Product product = rice();
  const Batch batch = batchOf(product, QStringLiteral("b-rice"));
  cart().addWeightLine(product, batch, 250);
  // Weights of the same product and batch add up: 250 + 500 = 750 g, and 12000 × 750 / 1000 =
  // 9000. The unit price of a weighed line is the amount for its whole weight, and its count stays
  // 1.
  cart().addWeightLine(product, batch, 500);
  ASSERT_EQ(lines().size(), 1);
  EXPECT_EQ(*lines()[0].qtyMilli, 750);
  EXPECT_EQ(lines()[0].unitPrice, Money(9000));
  cart().setQty(0, 5);  // a weighed line ignores counts
  EXPECT_EQ(lines()[0].qty, 1);
  cart().setWeightQtyMilli(0, 1000);
  EXPECT_EQ(lines()[0].unitPrice, Money(12000));
  // A weight of zero adds no line and leaves the one that is there.
  cart().addWeightLine(product, batch, 0);
  EXPECT_EQ(lines().size(), 1);
}

TEST_F(PosCartTest, AScaleLabelChargesItsOwnAmountAndMergesWithNothing) {
  // 1,000 paisa at 3,000 per kg decodes to 333 g, which would price at 999; 500 paisa to 167 g, at 501.
  const Product product = rice(3000);
  const Batch batch = batchOf(product, QStringLiteral("b-rice"));
  // The fourth argument is the amount printed on the label, and it wins over the weight: 333 g at
  // 3000 per kg would give 999, but the customer is charged 1000.
  cart().addWeightLine(product, batch, 333, 1000);
  cart().addWeightLine(product, batch, 167, 500);
  ASSERT_EQ(lines().size(), 2);
  EXPECT_EQ(lines()[0].unitPrice, Money(1000));
  EXPECT_EQ(lines()[1].unitPrice, Money(500));
  // Merging this into a label's line would force a new price from the summed weight and lose the
  // printed amount. It stands alone at 3000 × 100 / 1000 = 300.
  cart().addWeightLine(product, batch, 100);  // a weighed (not labelled) amount joins neither label
  ASSERT_EQ(lines().size(), 3);
  EXPECT_EQ(lines()[2].unitPrice, Money(300));
}

TEST_F(PosCartTest, ProductHelpers) {
  EXPECT_EQ(weightLineNet(333, 1000), 333);
  // 333 × 1500 / 1000 is 499.5, and the half goes up to 500.
  EXPECT_EQ(weightLineNet(333, 1500), 500);
  EXPECT_EQ(weightLineNet(0, 1500), 0);
  Product looseThree = tablets();
  looseThree.packSize = 3;
  // 1000 / 3 is cut to 333, as the price of a single loose piece.
  EXPECT_EQ(loosePrice(looseThree), Money(333));

  struct Case {
    const char *form;
    qint64 packSize;
    std::optional<bool> own;
    bool tenant;
    LooseBlockReason expected;
  };
  // The product's own setting beats the tenant's in both directions, and the tenant's counts only
  // where the product has none. Neither lifts a physical limit: the syrup bottle stays indivisible
  // although its own setting allows loose sale.
  const Case cases[] = {
      {"injection vial", 1, std::nullopt, true, LooseBlockReason::singleUnit},
      {"syrup bottle", 1, true, true, LooseBlockReason::indivisible},
      {"tablet", 10, std::nullopt, false, LooseBlockReason::policy},
      {"tablet", 10, std::nullopt, true, LooseBlockReason::none},
      {"tablet", 10, false, true, LooseBlockReason::policy},
      {"tablet", 10, true, false, LooseBlockReason::none},
  };
  for (const Case &c : cases) {
    Product product = tablets();
    product.form = QString::fromUtf8(c.form);
    product.packSize = c.packSize;
    product.allowLooseSale = c.own;
    EXPECT_EQ(looseBlockReasonFor(product, c.tenant), c.expected) << c.form << " " << c.packSize;
  }
}

TEST_F(PosCartTest, SerializedUnits) {
  Product phone = tablets(QStringLiteral("p-phone"), 3000000);
  phone.inventoryMode = QStringLiteral("serialized");
  EXPECT_EQ(cart().addUnitLine(phone, phoneUnit(QStringLiteral("u-1"))), UnitLineRefusal::none);
  EXPECT_EQ(lines()[0].unitPrice, Money(2500000));
  // A serialized line has no real batch, so it gets one made from the unit's id.
  EXPECT_EQ(lines()[0].batch.id, "unit:u-1");
  EXPECT_EQ(cart().addUnitLine(phone, phoneUnit(QStringLiteral("u-1"))), UnitLineRefusal::alreadyInCart);
  EXPECT_EQ(cart().addUnitLine(phone, phoneUnit(QStringLiteral("u-2"), QStringLiteral("sold"))),
            UnitLineRefusal::notSellable);
  // Locking a line to the unit it already holds has its own refusal, apart from the one for a unit
  // found in the cart by an add.
  EXPECT_EQ(cart().lockLineToUnit(0, phoneUnit(QStringLiteral("u-1"))), UnitLineRefusal::alreadyOnThisLine);
  // The cart has one line, so index 4 does not exist. The unit itself is in stock, which leaves
  // the index as the only ground for refusal.
  EXPECT_EQ(cart().lockLineToUnit(4, phoneUnit(QStringLiteral("u-3"))), UnitLineRefusal::lineOutOfRange);
  // One serial-numbered unit cannot be sold five times, so the count stays 1. Zero is still
  // obeyed, as the end of the test shows, and removes the line.
  cart().setQty(0, 5);
  EXPECT_EQ(lines()[0].qty, 1);
  cart().setLineSerial(0, QStringLiteral("  SN-9 "));
  EXPECT_EQ(lines()[0].serialNo, QStringLiteral("SN-9"));
  EXPECT_TRUE(lines()[0].imei.has_value());
  // A blank entry clears the IMEI instead of storing spaces, and it leaves the serial number
  // alone.
  cart().setLineImei(0, QStringLiteral("  "));
  EXPECT_FALSE(lines()[0].imei.has_value());
  EXPECT_EQ(lines()[0].serialNo, QStringLiteral("SN-9"));
  cart().setQty(0, 0);
  EXPECT_TRUE(lines().isEmpty());
}

TEST_F(PosCartTest, WarrantyOverrideBounds) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  cart().setLineWarrantyDays(0, 3650);
  EXPECT_EQ(lines()[0].warrantyDaysOverride, 3650);
  // Values outside 0 to 3650 are ignored, not cut to the nearest bound: after -1 the override is
  // still 3650. Only nullopt removes it.
  cart().setLineWarrantyDays(0, 3651);
  cart().setLineWarrantyDays(0, -1);
  EXPECT_EQ(lines()[0].warrantyDaysOverride, 3650);
  cart().setLineWarrantyDays(0, std::nullopt);
  EXPECT_FALSE(lines()[0].warrantyDaysOverride.has_value());
}

TEST_F(PosCartTest, PromotionsFollowTheActiveRules) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  PromotionRule rule;
  rule.id = QStringLiteral("r1");
  rule.name = QStringLiteral("Winter 10%");
  // The value is in hundredths of a percent: 1000 is 10%, which takes 100 off a pack at 1000.
  rule.discountValue = 1000;
  rule.startsAt = 0;
  rule.endsAt = std::numeric_limits<qint64>::max();
  // The rule arrives after the line is already in the cart, so the discount can only come from the
  // cart repricing its lines when the active promotions change.
  till_.container->set(test::tillTestPromotions, QList<PromotionRule>{rule});
  (void)test::awaitTask(till_.container->future(activePromotionsProvider));
  ASSERT_EQ(lines()[0].promoDiscountMinor, 100);
  EXPECT_EQ(lines()[0].promoName, QStringLiteral("Winter 10%"));
  cart().incrementQty(0);
  EXPECT_EQ(lines()[0].promoDiscountMinor, 200);
}

// A promotion saved for one branch applies at that branch's till and at no other; a promotion for every
// branch applies everywhere, the demonstration context included.
TEST_F(PosCartTest, ABranchPromotionAppliesAtItsOwnBranchOnly) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  auto rule = [](const char *id, std::optional<QString> branch, qint64 percentBp, int priority) {
    PromotionRule made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromLatin1(id);
    made.discountValue = percentBp;
    made.priority = priority;
    made.branchId = std::move(branch);
    made.startsAt = 0;
    made.endsAt = std::numeric_limits<qint64>::max();
    return made;
  };
  // The branch rule has both the higher priority and the larger discount, so it would win wherever
  // it applied. Seeing 5% in the other contexts shows that it was filtered out by branch.
  till_.container->set(test::tillTestPromotions,
                       QList<PromotionRule>{rule("Everywhere 5%", std::nullopt, 500, 0),
                                            rule("Dhanmondi 20%", QStringLiteral("brn_dhanmondi"), 2000, 1)});
  (void)test::awaitTask(till_.container->future(activePromotionsProvider));
  auto branch = [](const char *id) {
    BranchContext context = demoBranchContext(BusinessVertical::virarozi);
    if (id) context.branchId = QString::fromLatin1(id);
    return context;
  };
  // Dhanmondi comes twice so that the discount is seen to return after another branch. It is also
  // last, which leaves its 20% in force for the line added after the loop: 2000 × 20% = 400.
  const struct {
    const char *branchId;  // null: the demonstration context
    qint64 discount;
    const char *promo;
  } cases[] = {{nullptr, 50, "Everywhere 5%"},
               {"brn_dhanmondi", 200, "Dhanmondi 20%"},
               {"brn_gulshan", 50, "Everywhere 5%"},
               {"brn_dhanmondi", 200, "Dhanmondi 20%"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.branchId ? c.branchId : "demo");
    till_.container->set(branchContextProvider, std::optional<BranchContext>(branch(c.branchId)));
    EXPECT_EQ(lines()[0].promoDiscountMinor, c.discount);
    EXPECT_EQ(lines()[0].promoName, QString::fromLatin1(c.promo));
  }
  // A line added later is priced for the branch too.
  const Product ace = tablets(QStringLiteral("p-ace"), 2000);
  ASSERT_TRUE(cart().addLine(ace, batchOf(ace, QStringLiteral("b-2")), {2000}));
  EXPECT_EQ(lines()[1].promoDiscountMinor, 400);
}

TEST_F(PosCartTest, LiveBatchStock) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1"), 100), {100}));
  cart().setLineDiscount(0, 50);
  // The save is forced now, since one still waiting would fire during the later advance and look
  // like a write caused by the live stock.
  cart().flushPendingSave();
  const std::optional<SqlRow> before = draftRow();
  // Taken after draftRow, which runs a query of its own. For the same reason the count is compared
  // below before the row is read again.
  const qint64 statements = till_.db().statementCount();
  const Cart cartBefore = cart().state();

  cart().applyLiveBatchStock(QStringLiteral("b-foreign"), 3);
  EXPECT_EQ(cart().state(), cartBefore);
  // Live stock reaches the cart the way the realtime controller sends it.
  till_.container->read(posCartLiveBatchStockProvider)(QStringLiteral("b-1"), -4);
  EXPECT_EQ(lines()[0].batch.stockQty, 0);
  EXPECT_EQ(lines()[0].qty, 1);
  EXPECT_EQ(lines()[0].lineDiscountPaisa, 50);
  EXPECT_EQ(lines()[0].stockLotsBase, QList<qint64>{100});
  till_.timers.advance(1s);
  EXPECT_EQ(till_.db().statementCount(), statements);  // no draft write
  EXPECT_EQ(draftRow()->values(), before->values());
}

// --- the draft autosave ---

TEST_F(PosCartTest, TenChangesOneHundredMillisecondsApartWriteOnceWithTheFinalCart) {
  const Product napa = tablets();
  const Batch b1 = batchOf(napa, QStringLiteral("b-1"));
  // Each change starts the 300 ms wait again. The last add is at 900 ms and the loop ends at 1000
  // ms, so 199 ms more makes 299 and the save is due 1 ms later. All ten products share one batch,
  // yet they stay ten lines.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(cart().addLine(tablets(QStringLiteral("p-%1").arg(i)), b1, {1000}));
    till_.timers.advance(100ms);
  }
  EXPECT_FALSE(draftRow().has_value());
  till_.timers.advance(199ms);
  EXPECT_FALSE(draftRow().has_value());
  till_.timers.advance(1ms);
  EXPECT_EQ(draftLineCount(), 10);
}

// A save still waiting would write back a cart that is gone (after a sale, the sold one): the clear drops it.
TEST_F(PosCartTest, ClearWithASavePendingDeletesTheDraftAndDropsThePendingSave) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  cart().flushPendingSave();
  ASSERT_EQ(draftLineCount(), 1);
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  cart().clear();
  EXPECT_FALSE(draftRow().has_value());
  // The full delay has to pass here: the second add had scheduled a save, and if it were still
  // alive it would put the row back after the delete.
  till_.timers.advance(300ms);
  EXPECT_FALSE(draftRow().has_value());
}

TEST_F(PosCartTest, HydrateDropsDiscountsAndSchedulesASave) {
  const Product napa = tablets();
  Cart stored;
  CartLine a;
  a.product = napa;
  a.batch = batchOf(napa, QStringLiteral("b-1"));
  a.unitPrice = Money(1000);
  a.lineDiscountPaisa = 500;
  CartLine b = a;
  b.batch = batchOf(napa, QStringLiteral("b-2"));
  b.lineDiscountPaisa = 0;
  stored.lines = {a, b};
  stored.discount = FlatDiscount{Money(300)};
  stored.customerId = QStringLiteral("cus-1");
  // Both the line discount of 500 and the cart discount of 300 are lost on purpose of the load,
  // while the customer and the lines stay. The restored cart is then saved like any other change.
  cart().hydrateFromDraft(stored);
  EXPECT_EQ(lines()[0].lineDiscountPaisa, 0);
  EXPECT_EQ(lines()[1].lineDiscountPaisa, 0);
  EXPECT_EQ(cart().state().discount, Discount(NoDiscount{}));
  EXPECT_EQ(cart().state().customerId, QStringLiteral("cus-1"));
  till_.timers.advance(300ms);
  EXPECT_EQ(draftLineCount(), 2);
}

TEST_F(PosCartTest, TheAutosaveKeepsTheTendersAndAChangeOfThemSaves) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  till_.timers.advance(300ms);
  EXPECT_TRUE(draftRow()->value(QStringLiteral("payments_json")).isNull());

  PaymentsNotifier &payments = till_.container->notifier(posPaymentsProvider);
  // The payments live in another notifier, so the cart has to watch them: no line changes here,
  // yet the draft is written again.
  payments.add(Payment{PaymentKind::cash, Money(1000), Money(2000), std::nullopt});
  till_.timers.advance(300ms);
  const QString stored = draftRow()->value(QStringLiteral("payments_json")).asText();
  EXPECT_TRUE(stored.contains(QStringLiteral("\"amount_minor\":1000"))) << stored.toStdString();

  // A later change of the lines keeps them (a second crash must not lose them).
  cart().incrementQty(0);
  till_.timers.advance(300ms);
  // A save writes lines and tenders together, so one caused by a line change must carry the
  // current tenders or it would wipe them.
  EXPECT_EQ(draftRow()->value(QStringLiteral("payments_json")).asText(), stored);
  payments.clear();
  till_.timers.advance(300ms);
  EXPECT_TRUE(draftRow()->value(QStringLiteral("payments_json")).isNull());
}

TEST_F(PosCartTest, DisposeStopsAWaitingSaveAndAFailingSaveIsReported) {
  QStringList reports;
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &r) { reports.append(r.text); });
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  // Without its table the waiting save must fail. It runs inside a timer with no caller to catch
  // the error, so it is reported to the sink and not thrown.
  till_.db().exec(QStringLiteral("DROP TABLE drafts"));
  EXPECT_NO_THROW(till_.timers.advance(300ms));
  EXPECT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports.value(0).contains(QStringLiteral("cart draft autosave")));
  // The sink holds a reference to the local list, so the earlier one is put back before that list
  // goes out of scope.
  setErrorReportSink(previous);

  cart().incrementQty(0);
  cart().dispose();
  EXPECT_EQ(till_.timers.pendingTimerCount(), 0);
}

TEST_F(PosCartTest, AWorkspaceChangeGivesAnEmptyCartAndNoWorkspaceSavesNothing) {
  const Product napa = tablets();
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  // The first add still has a save waiting at this point. The missing row at the end shows that
  // neither that save nor the one after the next add reached the drafts of shop-a.
  till_.container->set(test::tillTestWorkspace, std::nullopt);
  EXPECT_TRUE(lines().isEmpty());
  ASSERT_TRUE(cart().addLine(napa, batchOf(napa, QStringLiteral("b-1")), {1000}));
  till_.timers.advance(1s);
  EXPECT_FALSE(draftRow().has_value());
}

}  // namespace tavro::pos_cart_test
