// A serialized product's on-hand on a real file: the inventory list read from the device, the product page,
// the variants' stock and both low-stock counts (the today page's and the inventory's) give the same figure,
// its units in stock and not held back, and follow a unit that is held back, released or sold.
#include "tavrolinde_mobile/src/db/product_actions_repository.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::serialized_on_hand_test {

const QString kShop = QStringLiteral("shop-a");

class SerializedOnHandTest : public operations_test::OperationsTest {
 protected:
  void addUnit(const QString &id, const QString &productId, const QString &status, int held) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, imei, is_draft,"
                                " updated_at) VALUES (?, ?, ?, ?, ?, ?, '2025-01-01T00:00:00.000Z')"),
                 kShop, id, productId, status, QStringLiteral("35000000000") + id, held);
  }
  qint64 listed(const QString &productId) {
    for (const inventory::Product &p : cachedInventoryPage(db(), std::nullopt).products) {
      if (p.id == productId) return p.stockOnHand;
    }
    return -1;
  }
  qint64 onPage(const QString &productId) {
    const auto found = ProductActionsRepository(database_, nullptr, clock_).findByIdWithBatches(kShop, productId);
    return found ? found->stockOnHand : -1;
  }
  int inventoryLow() { return lowStockNudgeCount(cachedInventoryPage(db(), std::nullopt).products); }
  qint64 todayLow() {
    const qint64 kept = lowStockCount(db(), clock_);
    EXPECT_EQ(kept, lowStockCountFromLots(db(), clock_));
    return kept;
  }
};

TEST_F(SerializedOnHandTest, EveryScreenCountsThePhonesInStockAndNotHeldBack) {
  // A phone with 3 units in stock, 1 travelling on a sent transfer and 1 sold; the server's lot for it still
  // says 5. A second phone has 11 in stock (above the low-stock level of 10) and no lot at all; a pooled
  // charger has 4 in its lot.
  addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone A"), 1000, QStringLiteral("serialized"));
  db().execute(QStringLiteral("UPDATE products SET variant_group_id = 'g-a' WHERE id = 'p-phone'"));
  addBatch(QStringLiteral("b-phone"), QStringLiteral("p-phone"), QStringLiteral("PH"), 5);
  for (const char *id : {"u1", "u2", "u3"}) addUnit(QString::fromLatin1(id), QStringLiteral("p-phone"), QStringLiteral("in_stock"), 0);
  addUnit(QStringLiteral("u4"), QStringLiteral("p-phone"), QStringLiteral("in_stock"), 1);
  addUnit(QStringLiteral("u5"), QStringLiteral("p-phone"), QStringLiteral("sold"), 0);
  addProduct(QStringLiteral("p-big"), QStringLiteral("Phone B"), 1000, QStringLiteral("serialized"));
  for (int i = 0; i < 11; ++i) addUnit(QStringLiteral("b%1").arg(i), QStringLiteral("p-big"), QStringLiteral("in_stock"), 0);
  addProduct(QStringLiteral("p-charger"), QStringLiteral("Charger"));
  addBatch(QStringLiteral("b-charger"), QStringLiteral("p-charger"), QStringLiteral("CH"), 4);

  const auto expectEverywhere = [&](const char *step, qint64 phone, qint64 big) {
    SCOPED_TRACE(step);
    EXPECT_EQ(listed(QStringLiteral("p-phone")), phone);
    EXPECT_EQ(onPage(QStringLiteral("p-phone")), phone);
    EXPECT_EQ(variantGroupStockByProduct(db(), QStringLiteral("g-a"), kShop).value(QStringLiteral("p-phone"), -1), phone);
    EXPECT_EQ(listed(QStringLiteral("p-big")), big);
    EXPECT_EQ(onPage(QStringLiteral("p-big")), big);
    const int low = 1 + (phone <= 10 ? 1 : 0) + (big <= 10 ? 1 : 0);  // the charger is always low
    EXPECT_EQ(todayLow(), low);
    EXPECT_EQ(inventoryLow(), low);
  };
  expectEverywhere("received", 3, 11);

  // The transfer is received back at this branch: its unit is released.
  db().execute(QStringLiteral("UPDATE product_units SET is_draft = 0 WHERE id = 'u4'"));
  expectEverywhere("released", 4, 11);

  // Two of the big phone's units are sold and one is held back: 8 left, so it is low now.
  db().execute(QStringLiteral("UPDATE product_units SET status = 'sold' WHERE id IN ('b0', 'b1')"));
  db().execute(QStringLiteral("UPDATE product_units SET is_draft = 1 WHERE id = 'b2'"));
  expectEverywhere("sold and held", 4, 8);

  // A unit deleted and one moved to the other product.
  db().execute(QStringLiteral("DELETE FROM product_units WHERE id = 'u1'"));
  db().execute(QStringLiteral("UPDATE product_units SET product_id = 'p-big' WHERE id = 'u2'"));
  expectEverywhere("deleted and moved", 2, 9);
}

TEST_F(SerializedOnHandTest, AProductTurnedSerializedCountsItsUnitsNotItsLots) {
  addProduct(QStringLiteral("p-turn"), QStringLiteral("Turned"));
  addBatch(QStringLiteral("b-turn"), QStringLiteral("p-turn"), QStringLiteral("T"), 30);
  for (int i = 0; i < 2; ++i) addUnit(QStringLiteral("t%1").arg(i), QStringLiteral("p-turn"), QStringLiteral("in_stock"), 0);
  EXPECT_EQ(todayLow(), 0);  // 30 in its lot
  db().execute(QStringLiteral("UPDATE products SET inventory_mode = 'serialized' WHERE id = 'p-turn'"));
  EXPECT_EQ(listed(QStringLiteral("p-turn")), 2);
  EXPECT_EQ(todayLow(), 1);
  EXPECT_EQ(inventoryLow(), 1);
}

}  // namespace tavro::serialized_on_hand_test
