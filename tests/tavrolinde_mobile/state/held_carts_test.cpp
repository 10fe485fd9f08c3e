/*
 * Drives the hold, restore and remove calls of the held-carts controller on a till with a real SQL
 * store, and checks what they leave behind. A test fills the cart through its notifier, holds it,
 * often changes stock rows directly in the database, then restores and compares. The state around
 * the cart (payments, discount, approval, warnings, shortfall) sits in separate providers of one
 * container, so the checks read them one by one. A restore parks whatever is in the cart as a new
 * held row, so the order of holds, clears and restores decides what the list contains.
 */
#include "tavrolinde_mobile/src/state/held_carts.h"

#include <gtest/gtest.h>

#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

namespace tavro::held_carts_test {

using namespace std::chrono_literals;

// Seeds one batch for each of three products: Napa and Seclo sold by the pack, rice sold by
// weight. Tests name these ids literally in their SQL, so a changed id here has to change there as
// well.
class HeldCartsStateTest : public ::testing::Test {
 protected:
  HeldCartsStateTest() {
    till_.addProductRow(QStringLiteral("p-napa"), QStringLiteral("Napa"), 10);
    till_.addBatchRow(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 40);
    till_.addProductRow(QStringLiteral("p-seclo"), QStringLiteral("Seclo"), 1, 700);
    till_.addBatchRow(QStringLiteral("b-seclo"), QStringLiteral("p-seclo"), 40);
    // Rice gets its own INSERT because it needs sold_by and a price per kilogram; its two ordinary
    // price columns stay 0.
    till_.db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size,"
                                      " sold_by, price_per_uom_minor, weight_uom, uom, updated_at) VALUES"
                                      " ('p-rice', 'SKU-rice', 'Rice', 0, 0, 1, 'weight', 8000, 'kg', 'kg', ?)"),
                       QStringLiteral("2025-01-01T00:00:00.000Z"));
    till_.addBatchRow(QStringLiteral("b-rice"), QStringLiteral("p-rice"), 1000);  // 1 kg, in grams
  }

  PosCartNotifier &cart() { return till_.container->notifier(posCartProvider); }
  // The controller is reached through the container on each call, so a test that changes the
  // workspace or a provider gets what the container holds at that moment.
  HeldCartsController &held() { return *till_.container->read(heldCartsControllerProvider); }
  QList<HeldCartSummary> list() { return till_.container->read(heldCartsProvider); }
  // Dereferences the lookup result unchecked, so the id must be a row of products at the time of
  // the call.
  Product product(const QString &id) { return *till_.container->read(productRepositoryProvider)->findById(id); }
  // Takes the first batch, so the product must still have at least one. Call it before a test
  // deletes the batches.
  Batch batch(const QString &productId) { return till_.container->read(productRepositoryProvider)->batchesFor(productId)[0]; }
  // Each call puts one more pack in the cart, and repeated calls for one batch grow a single line:
  // two Napa adds later need 20 pieces from one line of packs of 10. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void add(const QString &id, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(cart().addLine(product(id), batch(id), {1000}));
  }
  // Writes the stock behind the cart's back, the way a sale elsewhere would change it, so a held
  // cart can come back to less than it was held with.
  void setStock(const QString &batchId, qint64 stock) {
    till_.db().execute(QStringLiteral("UPDATE batches SET stock_qty = ? WHERE id = ?"), stock, batchId);
  }

  test::TillFixture till_;
};

// Sets every part of the till that a sale can touch before the hold, because a part left at its
// default would pass the checks below without having been reset.
TEST_F(HeldCartsStateTest, HoldResetsTheWholeTill) {
  add(QStringLiteral("p-napa"), 2);
  add(QStringLiteral("p-seclo"));
  cart().addWeightLine(product(QStringLiteral("p-rice")), batch(QStringLiteral("p-rice")), 500);
  till_.container->notifier(posPaymentsProvider).add(Payment{PaymentKind::cash, Money(500)});
  till_.container->notifier(cartDiscountProvider).setDiscount(CartDiscount{CartDiscountKind::fixed, 100, CartScope{}});
  till_.container->set(hasValidatedRxProvider, true);
  till_.container->set(posAttachedCustomerProvider, PosAttachedCustomer{QStringLiteral("cus-1"), QStringLiteral("Rahim")});
  // Writes the draft now. Without this the later check that no draft row exists could pass simply
  // because none had been saved yet.
  cart().flushPendingSave();

  const std::optional<qint64> heldId = held().holdCurrent();
  // Stops the test here when nothing was held, since the id is dereferenced further down.
  ASSERT_TRUE(heldId);
  EXPECT_TRUE(cart().state().lines.isEmpty());
  EXPECT_TRUE(till_.container->read(posPaymentsProvider).isEmpty());
  EXPECT_FALSE(till_.container->read(cartDiscountProvider).discount);
  EXPECT_FALSE(till_.container->read(hasValidatedRxProvider));
  EXPECT_FALSE(till_.container->read(posAttachedCustomerProvider));
  EXPECT_FALSE(till_.db().queryOne(QStringLiteral("SELECT 1 FROM drafts WHERE workspace_id = 'shop-a'")));
  ASSERT_EQ(list().size(), 1);
  EXPECT_EQ(list()[0].heldId, *heldId);
  // Four adds make three lines: both Napa packs share one, then Seclo and the weighed rice.
  EXPECT_EQ(list()[0].lineCount, 3);
  EXPECT_FALSE(held().holdCurrent());  // an empty cart is not held
}

// A restore is a swap: the cart in progress goes to the list while the chosen one leaves it, so
// the list stays at one entry throughout.
TEST_F(HeldCartsStateTest, RestoreSwapsTheTillWithAHeldCart) {
  add(QStringLiteral("p-napa"));
  // The payment belongs to the Napa sale. Finding it again after the restore shows that payments
  // travel with the held cart and do not stay on the till.
  till_.container->notifier(posPaymentsProvider).add(Payment{PaymentKind::bkash, Money(700)});
  const qint64 first = *held().holdCurrent();
  add(QStringLiteral("p-seclo"), 3);
  EXPECT_TRUE(held().restore(first).isEmpty());
  ASSERT_EQ(cart().state().lines.size(), 1);
  EXPECT_EQ(cart().state().lines[0].product.id, "p-napa");
  ASSERT_EQ(till_.container->read(posPaymentsProvider).size(), 1);
  EXPECT_EQ(till_.container->read(posPaymentsProvider)[0].kind, PaymentKind::bkash);
  ASSERT_EQ(list().size(), 1);  // the Seclo sale is held now, the Napa one is gone from the list
  // Counts lines, not packs: the three Seclo packs are one line.
  EXPECT_EQ(list()[0].lineCount, 1);
  // The parked sale gets an id of its own, so an id kept from before the restore does not silently
  // point to another customer's cart.
  EXPECT_NE(list()[0].heldId, first);
}

// A cart held with its discount comes back with it: one within the cap as it was, one above the cap with its
// manager's approval, so the sale then goes with the same approval as if it had never been held.
TEST_F(HeldCartsStateTest, TheCartDiscountAndItsApprovalComeBackWithTheCart) {
  // One row of the table: the discount set on the cart and the manager credentials that go with
  // it, none where no approval was needed.
  struct Case {
    const char *name;
    CartDiscount discount;
    std::optional<DiscountOverrideCreds> creds;
  };
  CartDiscount approved{CartDiscountKind::percent, 1500, CartScope{}, QStringLiteral("u-cashier"), true};
  approved.managerUserId = QStringLiteral("u-manager");
  // The hash goes in on purpose, so that the check on the stored text has something to catch.
  approved.managerPinHash = pinAttestationHash(QStringLiteral("u-manager"), QStringLiteral("4821"));
  approved.reason = QStringLiteral("regular customer");
  // The same manager and PIN as in the hash above, because the approval and the credentials have
  // to describe one person.
  const DiscountOverrideCreds pin{QStringLiteral("4821"), QStringLiteral("u-manager")};
  const std::vector<Case> cases{
      {"fixed, within the cap", CartDiscount{CartDiscountKind::fixed, 200, CartScope{}, QStringLiteral("u-cashier")}, std::nullopt},
      {"on the second line", CartDiscount{CartDiscountKind::fixed, 100, LineScope{1}, QStringLiteral("u-cashier")}, std::nullopt},
      {"above the cap, approved", approved, pin},
  };
  // The cases share one till, so each must leave it with no cart, no discount and no held row for
  // the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    add(QStringLiteral("p-napa"), 2);
    add(QStringLiteral("p-seclo"));
    till_.container->notifier(cartDiscountProvider).setDiscount(c.discount);
    till_.container->set(posDiscountOverrideCredsProvider, c.creds);
    // Taken with the discount in place. The assertion after it proves that the discount lowers the
    // total; if it did nothing, the equal totals after the restore would prove nothing.
    const qint64 totalBefore = cart().state().total().minor();
    ASSERT_LT(totalBefore, cart().state().subtotal().minor());
    const qint64 heldId = *held().holdCurrent();
    EXPECT_FALSE(till_.container->read(cartDiscountProvider).discount);
    // The held row keeps the discount's terms and approver, never the PIN nor a hash of it.
    const QString stored =
        till_.db().queryOne(QStringLiteral("SELECT discount_json FROM held_carts WHERE held_id = ?"), heldId)->at(0).asText();
    EXPECT_FALSE(stored.contains(QStringLiteral("4821")));
    EXPECT_FALSE(stored.contains(QStringLiteral("manager_pin_hash")));

    add(QStringLiteral("p-seclo"));  // the next customer, parked by the restore
    EXPECT_TRUE(held().restore(heldId).isEmpty());
    // Two lines are the held cart's; the next customer's cart had only one.
    ASSERT_EQ(cart().state().lines.size(), 2);
    EXPECT_EQ(till_.container->read(cartDiscountProvider).discount, std::optional<CartDiscount>(c.discount));
    EXPECT_EQ(till_.container->read(posDiscountOverrideCredsProvider), c.creds);
    EXPECT_EQ(cart().state().total().minor(), totalBefore);
    EXPECT_EQ(till_.container->read(posRestoreShortfallProvider).droppedCartDiscountMinor, 0);

    // The parked customer's cart had no discount and gets none.
    const qint64 parked = list()[0].heldId;
    // The restore took the held cart off the list, so the first entry is the parked one. It is
    // removed, and discount and cart are cleared, or the next case's adds would land on top of
    // these lines.
    held().remove(parked);
    till_.container->notifier(cartDiscountProvider).clear();
    cart().clear();
  }
}

// What the held cart cannot bring back is given up and told: an approval whose PIN went with the program's
// last run, and a discount whose lines are not all there.
TEST_F(HeldCartsStateTest, ADiscountThatCannotComeBackIsGivenUpAndTold) {
  add(QStringLiteral("p-napa"), 2);
  // A copy of the cart, handed to the repository directly a few lines below.
  const Cart cartHeld = cart().state();
  CartDiscount approved{CartDiscountKind::percent, 1500, CartScope{}, QStringLiteral("u-cashier"), true};
  approved.managerUserId = QStringLiteral("u-manager");
  // Holding through the repository goes around the controller, which therefore has not seen any
  // PIN for this row, as after a restart. The 300 is the discount's amount at the time of the
  // hold, stored with the cart.
  const qint64 fromLastRun =
      till_.container->read(heldCartsRepositoryProvider)->hold(cartHeld, {}, 300, approved.toJson());
  // Empties the till first, so the restore has no sale in progress to deal with.
  cart().clear();
  (void)held().restore(fromLastRun);
  EXPECT_EQ(cart().state().lines.size(), 1);
  EXPECT_FALSE(till_.container->read(cartDiscountProvider).discount);
  EXPECT_FALSE(till_.container->read(posDiscountOverrideCredsProvider));
  // The goods come back at full price, since a discount above the cap may not apply without its
  // approval.
  EXPECT_EQ(cart().state().discountAmount().minor(), 0);
  // The amount reported is the 300 given to hold().
  EXPECT_EQ(till_.container->read(posRestoreShortfallProvider).droppedCartDiscountMinor, 300);

  cart().clear();
  add(QStringLiteral("p-napa"));
  add(QStringLiteral("p-seclo"));
  till_.container->notifier(cartDiscountProvider).setDiscount(
      CartDiscount{CartDiscountKind::fixed, 100, LineScope{1}, QStringLiteral("u-cashier")});
  const qint64 heldId = *held().holdCurrent();
  till_.db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'b-seclo'"));
  (void)held().restore(heldId);
  EXPECT_EQ(cart().state().lines.size(), 1);
  EXPECT_FALSE(till_.container->read(cartDiscountProvider).discount);
  // The fixed 100 is reported as lost; it is not moved to the Napa line that did come back.
  EXPECT_EQ(till_.container->read(posRestoreShortfallProvider).droppedCartDiscountMinor, 100);
}

TEST_F(HeldCartsStateTest, ShortStockIsWarnedAndGoneGoodsAreReported) {
  add(QStringLiteral("p-napa"), 2);  // 2 packs of 10
  // 1500 g against a stock of 1000 g: adding a weighed line does not refuse the excess, so this
  // line is short from the start.
  cart().addWeightLine(product(QStringLiteral("p-rice")), batch(QStringLiteral("p-rice")), 1500);
  add(QStringLiteral("p-seclo"));
  // Gives the Napa line a discount, so that the 0 expected after the restore is a change and not
  // the starting value.
  cart().setLineDiscount(0, 300);
  const qint64 heldId = *held().holdCurrent();
  // Two packs of 10 need 20 pieces, so 15 makes the line short while the batch still exists.
  setStock(QStringLiteral("b-napa"), 15);
  till_.db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'b-seclo'"));

  const QStringList stale = held().restore(heldId);
  // The ids follow the order of the lines. Seclo is not among them: a batch that is gone is a
  // dropped line, not a short one.
  EXPECT_EQ(stale, (QStringList{QStringLiteral("b-napa"), QStringLiteral("b-rice")}));
  const QList<StaleStockWarning> warnings = till_.container->read(posStaleStockWarningsProvider);
  ASSERT_EQ(warnings.size(), 2);
  // The two numbers are what the line needs and what is in stock, both in the batch's own unit: 20
  // and 15 pieces here, 1500 and 1000 grams for the rice below.
  EXPECT_EQ(warnings[0], (StaleStockWarning{QStringLiteral("b-napa"), QStringLiteral("Napa"), 20, 15}));
  EXPECT_EQ(warnings[1], (StaleStockWarning{QStringLiteral("b-rice"), QStringLiteral("Rice"), 1500, 1000}));
  ASSERT_EQ(cart().state().lines.size(), 2);
  EXPECT_EQ(cart().state().lines[0].lineDiscountPaisa, 0);
  // The Seclo line could not come back: the cashier is told instead of finding it gone.
  const RestoreShortfall shortfall = till_.container->read(posRestoreShortfallProvider);
  ASSERT_EQ(shortfall.droppedLines.size(), 1);
  EXPECT_EQ(shortfall.droppedLines[0].productName, "Seclo");

  // Enough stock again: the next restore replaces the warnings by none.
  setStock(QStringLiteral("b-napa"), 20);
  // Stock equal to the need is enough: 20 for 20 and 1500 for 1500 give no warning.
  setStock(QStringLiteral("b-rice"), 1500);
  const qint64 again = *held().holdCurrent();
  EXPECT_TRUE(held().restore(again).isEmpty());
  EXPECT_TRUE(till_.container->read(posStaleStockWarningsProvider).isEmpty());
  // The second hold took only the two lines that had come back, so Seclo is not missed again.
  EXPECT_TRUE(till_.container->read(posRestoreShortfallProvider).isEmpty());
}

TEST_F(HeldCartsStateTest, AUnitLineOfADeletedProductComesBackAsRemoved) {
  Product phone = product(QStringLiteral("p-seclo"));
  // This unit is built in memory and gets no database row, which is why the restore lists it as
  // not in stock.
  ProductUnit unit;
  unit.id = QStringLiteral("u-1");
  unit.productId = phone.id;
  unit.serialNo = QStringLiteral("SN-1");
  ASSERT_EQ(cart().addUnitLine(phone, unit), UnitLineRefusal::none);
  const qint64 heldId = *held().holdCurrent();
  // The batches go before the product, so no batch is left pointing to a missing row.
  till_.db().execute(QStringLiteral("DELETE FROM batches WHERE product_id = 'p-seclo'"));
  till_.db().execute(QStringLiteral("DELETE FROM products WHERE id = 'p-seclo'"));
  (void)held().restore(heldId);
  ASSERT_EQ(cart().state().lines.size(), 1);
  // Unlike a pack line whose batch is gone, the unit line is kept under a placeholder product, so
  // the cashier still sees which line is affected.
  EXPECT_EQ(cart().state().lines[0].product.name, "(removed)");
  EXPECT_EQ(till_.container->read(posRestoreShortfallProvider).unitsNotInStock, QStringList{QStringLiteral("u-1")});
}

TEST_F(HeldCartsStateTest, ADraftReportsTheLinesItCouldNotRestore) {
  add(QStringLiteral("p-napa"), 2);
  add(QStringLiteral("p-seclo"));
  // The draft must be on disk before the batch is deleted, because the snapshot is read from the
  // database and not from the cart.
  cart().flushPendingSave();
  till_.db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'b-seclo'"));
  // Both callbacks capture this pointer by reference, so it has to live until the load returns.
  std::shared_ptr<ProductRepository> products = till_.container->read(productRepositoryProvider);
  const std::optional<DraftSnapshot> snapshot = till_.container->read(draftsRepositoryProvider)->loadActiveSnapshot(
      [&](const QString &id) { return products->findById(id).value_or(removedProductPlaceholder(id)); },
      [&](const QString &id) { return products->batchesFor(id); });
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->cart.lines.size(), 1);
  ASSERT_EQ(snapshot->unrestoredLines.size(), 1);
  EXPECT_EQ(snapshot->unrestoredLines[0].name, "Seclo");
  // Counted from 0 in the cart as it was saved, so 1 is the Seclo line.
  EXPECT_EQ(snapshot->unrestoredLines[0].position, 1);
  EXPECT_EQ(snapshot->unrestoredLines[0].reason, HeldCartUnrestoredLine::Reason::batchGone);
}

TEST_F(HeldCartsStateTest, TheRepositoryNeedsAWorkspace) {
  // Takes the workspace away before the repository is first read in this test; building it is what
  // fails.
  till_.container->set(test::tillTestWorkspace, std::nullopt);
  try {
    (void)till_.container->read(heldCartsRepositoryProvider);
    FAIL() << "no StateError";
  } catch (const ProviderException &error) {
    // The container wraps the provider's own error, so the test looks for the cause inside the
    // message instead of comparing the whole text.
    EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("no active workspace")), -1) << error.what();
  }
}

}  // namespace tavro::held_carts_test
