/*
 * Checks the repository that parks carts in the held_carts table and brings them back. hold()
 * stores the lines and tenders as JSON, list() sums that text for an overview, and restore()
 * rebuilds the cart from it with product and batch lookups supplied by the caller. A line whose
 * batch is gone is reported, a unit no longer in stock is restored but flagged, and a row that
 * cannot be rebuilt is deleted. A successful restore leaves the row, so the caller has to call
 * remove() afterwards.
 */
#include "tavrolinde_mobile/src/db/held_carts_repository.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QTime>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

namespace tavro::held_carts_repository_test {

using namespace std::chrono_literals;

// One price serves as both MRP and selling price, so the expected totals are plain multiples of
// it.
Product heldProduct(const QString &id, qint64 priceMinor) {
  Product p;
  p.id = id;
  p.sku = QStringLiteral("SKU-") + id;
  p.name = QStringLiteral("Product ") + id;
  p.mrpMinor = Money(priceMinor);
  p.sellingPriceMinor = Money(priceMinor);
  p.packSize = 1;
  p.uom = QStringLiteral("piece");
  return p;
}

Batch heldBatch(const QString &id, const QString &productId) {
  Batch b;
  b.id = id;
  b.productId = productId;
  b.batchNo = QStringLiteral("BN-") + id;
  b.expiryDate = QDateTime(QDate(2026, 6, 30), QTime(0, 0), Qt::UTC);
  b.stockQty = 40;
  return b;
}

// The unit price comes from the product, so the line is worth qty × sellingPriceMinor: 3 of a
// product at 250 make 750.
CartLine heldCountedLine(const Product &product, const Batch &batch, qint64 qty) {
  CartLine line;
  line.product = product;
  line.batch = batch;
  line.qty = qty;
  line.unitPrice = product.sellingPriceMinor;
  return line;
}

// 1.250 kg at 80 taka a kilogram.
CartLine heldWeighedLine(const Batch &batch) {
  Product rice = heldProduct(QStringLiteral("rice"), 8000);
  rice.soldBy = QStringLiteral("weight");
  rice.pricePerUomMinor = 8000;
  rice.weightUom = QStringLiteral("kg");
  CartLine line;
  line.product = rice;
  line.batch = batch;
  line.qty = 1;
  line.qtyMilli = 1250;
  line.pricePerUomMinor = 8000;
  line.uom = QStringLiteral("kg");
  // For a weighed line this is the price of the whole portion, 8000 × 1250 / 1000 = 10000, while
  // qty stays 1. The stored JSON differs: its unit_price_minor holds the rate of 8000, and the
  // weight is applied again when it is read.
  line.unitPrice = Money(10000);
  return line;
}

CartLine heldUnitLine(const QString &unitId) {
  Product phone = heldProduct(QStringLiteral("phone"), 2500000);
  phone.inventoryMode = QStringLiteral("serialized");
  CartLine line;
  line.product = phone;
  // The same form that a restore builds for a serialized line: "unit:" plus the unit id, with no
  // row in batches_ to match.
  line.batch.id = QStringLiteral("unit:") + unitId;
  line.batch.productId = phone.id;
  line.batch.batchNo = QStringLiteral("SN-") + unitId;
  line.unitId = unitId;
  line.imei = QStringLiteral("356938035643809");
  line.qty = 1;
  line.unitPrice = phone.sellingPriceMinor;
  return line;
}

// Keeps two kinds of state. Held rows and units live in the database, while products and batches
// mostly come from the hashes below, which a test can change between hold() and restore() to act
// out a catalog that moved on.
class HeldCartsTest : public ::testing::Test {
 protected:
  // The fake clock starts at 2025-01-01T00:00:00Z.
  HeldCartsTest() {
    database_ = dir_.open(clock_);
    for (const Product &p : {heldProduct("napa", 250), heldProduct("seclo", 700)}) products_.insert(p.id, p);
    // Taken from the line builders, so the product a lookup returns is the same as the one on the
    // line, with its weight or serialized settings. The phone gets no batches on purpose: its
    // lines must restore without them.
    products_.insert(QStringLiteral("rice"), heldWeighedLine(Batch{}).product);
    products_.insert(QStringLiteral("phone"), heldUnitLine(QStringLiteral("u")).product);
    batches_.insert(QStringLiteral("napa"), {heldBatch("napa-1", "napa"), heldBatch("napa-2", "napa")});
    batches_.insert(QStringLiteral("seclo"), {heldBatch("seclo-1", "seclo")});
    batches_.insert(QStringLiteral("rice"), {heldBatch("rice-1", "rice")});
  }

  SqliteDatabase &db() { return database_->connection(); }
  HeldCartsRepository repo(const QString &workspace = QStringLiteral("shop-a")) {
    return HeldCartsRepository(database_, workspace, clock_);
  }

  // What the caller builds from one read before restoring: every product (a stand-in for one that is
  // gone) and every product's batches.
  HeldCartsRepository::ProductLookup productLookup() {
    // Reads products_ at the time of the call, so changes made after hold() are seen. An unknown
    // id still yields a product, since the lookup has no way to say "none"; the name "(removed)"
    // marks it.
    return [this](const QString &id) {
      Product stand = heldProduct(id, 0);
      stand.name = QStringLiteral("(removed)");
      return products_.value(id, stand);
    };
  }
  HeldCartsRepository::BatchLookup batchLookup() {
    // For a product without an entry value() returns an empty list and, unlike operator[], adds
    // nothing to the hash.
    return [this](const QString &id) { return batches_.value(id); };
  }
  std::optional<HeldCartRestore> restore(qint64 heldId, const QString &workspace = QStringLiteral("shop-a")) {
    return repo(workspace).restore(heldId, productLookup(), batchLookup());
  }

  // Stores any text, even broken JSON, which hold() would not write. The returned id is that of
  // the row just inserted, so no other insert may come between the two statements.
  qint64 insertRaw(const QString &linesJson, const std::optional<QString> &paymentsJson = std::nullopt,
                   const QString &createdAt = QStringLiteral("2025-01-01T00:00:00.000Z"),
                   const QString &workspace = QStringLiteral("shop-a")) {
    db().execute(QStringLiteral("INSERT INTO held_carts (workspace_id, lines_json, payments_json, created_at)"
                                " VALUES (?, ?, ?, ?)"),
                 workspace, linesJson, paymentsJson, createdAt);
    return db().lastInsertId();
  }
  qint64 heldRowCount() { return db().queryOne(QStringLiteral("SELECT count(*) FROM held_carts"))->at(0).asInt(); }

  // The rows against which a restore checks the units of serialized lines. Status, draft flag and
  // workspace are parameters because each of them alone can make a unit count as not in stock.
  void addUnitRow(const QString &id, const QString &status, const QString &workspace = QStringLiteral("shop-a"),
                  int isDraft = 0) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, is_draft, updated_at)"
                                " VALUES (?, ?, 'phone', ?, ?, '2025-01-01T00:00:00.000Z')"),
                 workspace, id, status, isDraft);
  }

  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
  // Tests also read these with operator[], which on a QHash inserts a default value for an unknown
  // key. A mistyped id would give an empty product, or an empty list whose first element must not
  // be read.
  QHash<QString, Product> products_;
  QHash<QString, QList<Batch>> batches_;
};

TEST_F(HeldCartsTest, ConstructingWithoutAWorkspaceFails) {
  try {
    (void)repo(QString());
    FAIL() << "a repository without a workspace was built";
  } catch (const StateError &error) {
    EXPECT_EQ(error.message(),
              "HeldCartsRepository: workspaceId is required. Open the POS only when a workspace is active.");
  }
}

// --- hold and list -----------------------------------------------------------------------------------------

TEST_F(HeldCartsTest, HoldStoresTheLineAndTenderFormsAndListCountsAWeighedLineByItsWeight) {
  Cart cart;
  cart.lines = {heldWeighedLine(heldBatch("rice-1", "rice")),
                heldCountedLine(products_["napa"], batches_["napa"][0], 3)};
  cart.customerId = QStringLiteral("cus_9");
  // Set so that the total below can show it is ignored: the lines make 10750, and with the
  // discount they would make 10250.
  cart.discount = FlatDiscount{Money(500)};
  Payment cash{PaymentKind::cash, Money(5000), Money(6000), std::nullopt};
  Payment bkash{PaymentKind::bkash, Money(5750), std::nullopt, QStringLiteral("TX42")};

  const qint64 heldId = repo().hold(cart, {cash, bkash});
  const auto row = db().queryOne(
      QStringLiteral("SELECT workspace_id, lines_json, payments_json, customer_id, label, created_at FROM held_carts"
                     " WHERE held_id = ?"),
      heldId);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->at(0).asText(), "shop-a");
  const std::optional<Json> lines = parseJson(row->at(1).asText());
  ASSERT_TRUE(lines && lines->is_array() && lines->size() == 2);
  // The weighed line keeps quantity 1, its rate and its weight in thousandths.
  EXPECT_EQ((*lines)[0]["qty"], 1);
  // The rate per kilogram, not the 10000 that the line in memory holds as its unit price. Storing
  // 10000 next to the weight would charge the weight twice: 10000 × 1.250 = 12500.
  EXPECT_EQ((*lines)[0]["unit_price_minor"], 8000);
  EXPECT_EQ((*lines)[0]["qty_milli"], 1250);
  EXPECT_EQ(row->at(2).asText(), dumpJson(Json::array({cash.toJson(), bkash.toJson()})));
  EXPECT_EQ(row->at(3).asText(), "cus_9");
  EXPECT_TRUE(row->at(4).isNull());
  EXPECT_EQ(row->at(5).asText(), "2025-01-01T00:00:00.000Z");

  const QList<HeldCartSummary> summaries = repo().list();
  ASSERT_EQ(summaries.size(), 1);
  // 8000 × 1.250 kg = 10000, plus 3 × 250; the cart discount is not subtracted (nor stored).
  EXPECT_EQ(summaries[0],
            (HeldCartSummary{heldId, 2, 10750, std::nullopt, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)}));
}

TEST_F(HeldCartsTest, HoldWithoutTendersStoresNull) {
  Cart cart;
  cart.lines = {heldCountedLine(products_["napa"], batches_["napa"][0], 1)};
  // The tender argument is left out here, and the column has to be NULL rather than an empty JSON
  // list. Reading it back gives an empty list all the same.
  const qint64 heldId = repo().hold(cart);
  EXPECT_TRUE(
      db().queryOne(QStringLiteral("SELECT payments_json, customer_id FROM held_carts WHERE held_id = ?"), heldId)
          ->at(0)
          .isNull());
  EXPECT_TRUE(restore(heldId)->payments.isEmpty());
}

TEST_F(HeldCartsTest, ListTalliesWhatItCanReadOfTheStoredLines) {
  struct Case {
    const char *label;
    const char *linesJson;
    qint64 count;
    qint64 total;
  };
  // Weighed lines count price × thousandths / 1000, rounded half away from zero: 100 × 5 / 1000 =
  // 0.5 becomes 1. Counted lines cut both numbers first, so 2.9 × 100.5 gives 2 × 100 = 200. An
  // unreadable value ends the tally but keeps what was counted before it: in the three-line case
  // the first gives 200, and the third, though valid, is never reached.
  const Case cases[] = {
      {"weighed", R"([{"qty":1,"qty_milli":1250,"unit_price_minor":8000}])", 1, 10000},
      {"weighed, nothing weighed", R"([{"qty":1,"qty_milli":0,"unit_price_minor":8000}])", 1, 0},
      {"weighed, half a paisa rounds away from zero", R"([{"qty":1,"qty_milli":5,"unit_price_minor":100}])", 1, 1},
      {"counted, discount not subtracted", R"([{"qty":3,"unit_price_minor":250,"line_discount_minor":100}])", 1, 750},
      {"fractions cut to whole numbers", R"([{"qty":2.9,"unit_price_minor":100.5}])", 1, 200},
      {"missing numbers count as 0", R"([{"product_id":"p"}])", 1, 0},
      {"null weight is no weight", R"([{"qty":2,"qty_milli":null,"unit_price_minor":10}])", 1, 20},
      {"entries that are not objects are skipped", R"([7,"x",null,{"qty":1,"unit_price_minor":5}])", 1, 5},
      {"counting stops at an unreadable value",
       R"([{"qty":2,"unit_price_minor":100},{"qty":"x","unit_price_minor":1},{"qty":1,"unit_price_minor":5}])", 1, 200},
      {"an unreadable weight stops too", R"([{"qty":1,"unit_price_minor":9},{"qty_milli":"1.2"}])", 1, 9},
      {"an object, not a list", R"({"qty":1,"unit_price_minor":5})", 0, 0},
      {"not JSON", "[{", 0, 0},
  };
  for (const Case &c : cases) {
    // Leaves a single row for each case, so that summaries[0] is the one under test.
    db().execute(QStringLiteral("DELETE FROM held_carts"));
    insertRaw(QString::fromUtf8(c.linesJson));
    const QList<HeldCartSummary> summaries = repo().list();
    ASSERT_EQ(summaries.size(), 1) << c.label;
    EXPECT_EQ(summaries[0].lineCount, c.count) << c.label;
    EXPECT_EQ(summaries[0].totalMinor, c.total) << c.label;
  }
}

TEST_F(HeldCartsTest, ListIsNewestFirstThenHigherIdOfTheWorkspaceAtMostFifty) {
  const qint64 older = insertRaw("[]", std::nullopt, "2025-01-01T08:00:00.000Z");
  // Two rows with the same time, to show that the higher id goes first when the times cannot
  // decide.
  const qint64 sameA = insertRaw("[]", std::nullopt, "2025-01-01T09:00:00.000Z");
  const qint64 sameB = insertRaw("[]", std::nullopt, "2025-01-01T09:00:00.000Z");
  // The newest row of them all, but in another workspace. It would head the list if the query did
  // not filter by workspace.
  insertRaw("[]", std::nullopt, "2025-01-01T10:00:00.000Z", "shop-b");
  db().execute(QStringLiteral("UPDATE held_carts SET label = 'window seat' WHERE held_id = ?"), older);

  const QList<HeldCartSummary> summaries = repo().list();
  ASSERT_EQ(summaries.size(), 3);
  EXPECT_EQ(summaries[0].heldId, sameB);
  EXPECT_EQ(summaries[1].heldId, sameA);
  EXPECT_EQ(summaries[2].heldId, older);
  EXPECT_EQ(summaries[2].label, "window seat");
  EXPECT_EQ(summaries[2].createdAt, QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC));

  // Sixty more rows, all from December 2024 and so older than the three above. i % 28 + 1 stays
  // within 1 to 28, which keeps each date valid. With 63 rows in the workspace the list stops at
  // 50 and still starts with the newest.
  db().transaction([&] {
    for (int i = 0; i < 60; ++i)
      insertRaw("[]", std::nullopt,
                QStringLiteral("2024-12-%1T00:00:00.000Z").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
  });
  EXPECT_EQ(repo().list().size(), 50);
  EXPECT_EQ(repo().list().first().heldId, sameB);
}

TEST_F(HeldCartsTest, AHeldTimeThatCannotBeReadShowsAsNow) {
  insertRaw("[]", std::nullopt, "yesterday");
  // Moves the clock after the insert, so the expected 01:30 is the time of the listing and not the
  // time the row was written.
  clock_.advance(90min);
  EXPECT_EQ(repo().list().first().createdAt, QDateTime(QDate(2025, 1, 1), QTime(1, 30), Qt::UTC));
}

// --- restore -----------------------------------------------------------------------------------------------

TEST_F(HeldCartsTest, RestoreRebuildsEveryLineWithItsBatchTheCustomerAndTheTendersButNoDiscount) {
  Cart cart;
  // The first line uses the second Napa batch, so a restore that simply took the first batch of
  // the product would fail.
  cart.lines = {heldCountedLine(products_["napa"], batches_["napa"][1], 2), heldWeighedLine(batches_["rice"][0]),
                heldCountedLine(products_["seclo"], batches_["seclo"][0], 1)};
  cart.customerId = QStringLiteral("cus_1");
  cart.discount = FlatDiscount{Money(100)};
  const QList<Payment> payments{{PaymentKind::nagad, Money(12000), std::nullopt, QStringLiteral("NG1")}};
  const qint64 heldId = repo().hold(cart, payments);

  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->cart.lines.size(), 3);
  for (qsizetype i = 0; i < 3; ++i) {
    // The JSON form and the batch are compared separately, since the batch object comes from the
    // lookup and is not rebuilt from the stored text.
    EXPECT_EQ(restored->cart.lines[i].toJson(), cart.lines[i].toJson()) << i;
    EXPECT_EQ(restored->cart.lines[i].batch, cart.lines[i].batch) << i;
  }
  // Shows that the weighed line regains its full price from the stored rate and weight, 8000 ×
  // 1.250, and does not come back at 8000.
  EXPECT_EQ(restored->cart.lines[1].lineTotal(), Money(10000));
  EXPECT_EQ(restored->cart.customerId, "cus_1");
  EXPECT_EQ(restored->cart.discount, Discount(NoDiscount{}));
  EXPECT_EQ(restored->payments, payments);
  EXPECT_TRUE(restored->unrestoredLines.isEmpty());
  EXPECT_TRUE(restored->unitsNotInStock.isEmpty());
  // The row stays until the caller removes it.
  EXPECT_EQ(heldRowCount(), 1);
}

TEST_F(HeldCartsTest, RestoreReportsTheLinesItCouldNotPutBack) {
  Cart cart;
  // Four lines in all, of which the third alone can be restored. The different quantities, 2 and
  // 4, make sure that each report carries the number of its own line.
  cart.lines = {heldCountedLine(products_["napa"], batches_["napa"][0], 2),
                heldCountedLine(products_["seclo"], batches_["seclo"][0], 4),
                heldCountedLine(products_["napa"], batches_["napa"][1], 1)};
  Product service = heldProduct(QStringLiteral("consult"), 30000);
  service.stockTracked = false;
  products_.insert(service.id, service);
  cart.lines.append(heldCountedLine(service, Batch{}, 1));
  const qint64 heldId = repo().hold(cart);

  // Since the cart was held, the first Napa batch and every Seclo batch went away.
  batches_["napa"].removeFirst();
  // Takes the whole entry away, so the lookup gives an empty list for Seclo, while Napa still has
  // a batch that merely does not match. Both must be reported as batchGone, and the Napa line must
  // not move over to the other batch.
  batches_.remove(QStringLiteral("seclo"));

  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->cart.lines.size(), 1);
  EXPECT_EQ(restored->cart.lines[0].batch.id, "napa-2");

  using Reason = HeldCartUnrestoredLine::Reason;
  ASSERT_EQ(restored->unrestoredLines.size(), 3);
  // The position is the index in the held list, not in the restored cart, which is why the last
  // report says 3. The batch number can come only from the stored line, because the batch itself
  // is no longer there to ask.
  EXPECT_EQ(restored->unrestoredLines[0],
            (HeldCartUnrestoredLine{Reason::batchGone, 0, "napa", "Product napa", QStringLiteral("napa-1"),
                                    QStringLiteral("BN-napa-1"), 2}));
  EXPECT_EQ(restored->unrestoredLines[1],
            (HeldCartUnrestoredLine{Reason::batchGone, 1, "seclo", "Product seclo", QStringLiteral("seclo-1"),
                                    QStringLiteral("BN-seclo-1"), 4}));
  // A service line names no batch to sell from.
  EXPECT_EQ(restored->unrestoredLines[2].reason, Reason::noBatch);
  EXPECT_EQ(restored->unrestoredLines[2].position, 3);
  EXPECT_EQ(restored->unrestoredLines[2].productId, "consult");
  EXPECT_FALSE(restored->unrestoredLines[2].batchId);
  // Nothing is deleted for it: the cashier decides.
  EXPECT_EQ(heldRowCount(), 1);
}

TEST_F(HeldCartsTest, RestoreRebuildsASerializedLineOnItsOwnUnitAndFlagsAUnitNoLongerInStock) {
  Cart cart;
  // Five units, one reason each: sold, in stock, no row at all, still a draft, and in stock but in
  // shop-b. All five lines are restored; the flag list is a warning beside the cart and removes
  // nothing from it.
  cart.lines = {heldUnitLine(QStringLiteral("pun_sold")), heldUnitLine(QStringLiteral("pun_ok")),
                heldUnitLine(QStringLiteral("pun_gone")), heldUnitLine(QStringLiteral("pun_draft")),
                heldUnitLine(QStringLiteral("pun_elsewhere"))};
  const qint64 heldId = repo().hold(cart);
  addUnitRow(QStringLiteral("pun_sold"), QStringLiteral("sold"));
  addUnitRow(QStringLiteral("pun_ok"), QStringLiteral("in_stock"));
  addUnitRow(QStringLiteral("pun_draft"), QStringLiteral("in_stock"), QStringLiteral("shop-a"), 1);
  addUnitRow(QStringLiteral("pun_elsewhere"), QStringLiteral("in_stock"), QStringLiteral("shop-b"));

  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  // No batch look-up is needed for a unit: every line is back, each on a batch of its own unit.
  ASSERT_EQ(restored->cart.lines.size(), 5);
  const Batch &batch = restored->cart.lines[1].batch;
  EXPECT_EQ(batch.id, "unit:pun_ok");
  EXPECT_EQ(batch.productId, "phone");
  EXPECT_EQ(batch.batchNo, "SN-pun_ok");
  EXPECT_EQ(batch.stockQty, 1);
  EXPECT_EQ(batch.costMinor, 0);
  EXPECT_TRUE(batch.isNoExpiry);
  EXPECT_FALSE(batch.isRecalled || batch.isSample || batch.isColdChain);
  // The unit has no expiry date of its own, so it gets one 36500 days ahead. The clock does not
  // move in this test, so the exact value can be compared.
  EXPECT_EQ(batch.expiryDate, clock_.nowUtc().addDays(36500));
  EXPECT_EQ(restored->cart.lines[1].unitId, "pun_ok");
  EXPECT_EQ(restored->cart.lines[1].imei, "356938035643809");

  // The ids follow the order of the cart lines, not the order in which the unit rows were added.
  EXPECT_EQ(restored->unitsNotInStock, (QStringList{"pun_sold", "pun_gone", "pun_draft", "pun_elsewhere"}));
  EXPECT_TRUE(restored->unrestoredLines.isEmpty());
}

TEST_F(HeldCartsTest, AUnitLineWithoutBatchNumberUsesTheUnitId) {
  // With no batch_no in the stored line, the unit id without the "unit:" prefix takes its place.
  const qint64 heldId = insertRaw(R"([{"product_id":"phone","unit_id":"pun_7","qty":1,"unit_price_minor":100}])");
  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->cart.lines.size(), 1);
  EXPECT_EQ(restored->cart.lines[0].batch.batchNo, "pun_7");
}

TEST_F(HeldCartsTest, AHeldCartThatCannotBeRebuiltIsDeleted) {
  struct Case {
    const char *label;
    const char *linesJson;
  };
  const Case cases[] = {
      {"an object instead of a list", R"({"product_id":"napa"})"},
      {"not JSON", "[{\"product_id\":"},
      {"a line the reader refuses", R"([{"product_id":"napa","batch_id":"napa-1","qty":"two"}])"},
  };
  // Each round adds a good row next to the broken one, in the same workspace. The deletion
  // therefore has to go by held_id; clearing the workspace would take the good row too.
  for (const Case &c : cases) {
    const qint64 keep = insertRaw(R"([{"product_id":"napa","batch_id":"napa-1","qty":1}])");
    const qint64 broken = insertRaw(QString::fromUtf8(c.linesJson));
    EXPECT_FALSE(restore(broken)) << c.label;
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT 1 FROM held_carts WHERE held_id = ?"), broken)) << c.label;
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT 1 FROM held_carts WHERE held_id = ?"), keep)) << c.label;
  }
}

TEST_F(HeldCartsTest, AFailingLookupDeletesTheHeldCart) {
  // The stored text is in order here, and the lookup alone fails. The exception does not reach the
  // caller: restore() returns nothing and the held cart is lost, so a lookup that can throw puts
  // the row at risk.
  const qint64 heldId = insertRaw(R"([{"product_id":"napa","batch_id":"napa-1","qty":1}])");
  const HeldCartsRepository::BatchLookup failing = [](const QString &) -> QList<Batch> {
    throw std::runtime_error("catalog unreadable");
  };
  EXPECT_FALSE(repo().restore(heldId, productLookup(), failing));
  EXPECT_EQ(heldRowCount(), 0);
}

TEST_F(HeldCartsTest, EntriesWithoutAProductAreSkippedNotReported) {
  const qint64 heldId =
      insertRaw(R"([5,{"batch_id":"napa-1"},{"product_id":7},{"product_id":"napa","batch_id":"napa-1","qty":2}])");
  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->cart.lines.size(), 1);
  EXPECT_EQ(restored->cart.lines[0].qty, 2);
  EXPECT_TRUE(restored->unrestoredLines.isEmpty());
}

TEST_F(HeldCartsTest, RestoreOfAnotherWorkspacesCartGivesNoneAndDeletesNothing) {
  // Broken on purpose: a restore that read the row before checking its workspace would find it
  // unusable and delete another shop's cart. The same id through shop-b does delete it.
  const qint64 theirs = insertRaw(R"({"broken":true})", std::nullopt, "2025-01-01T00:00:00.000Z", "shop-b");
  EXPECT_FALSE(restore(theirs));
  EXPECT_FALSE(restore(theirs + 100));
  EXPECT_EQ(heldRowCount(), 1);
  EXPECT_FALSE(repo(QStringLiteral("shop-b")).restore(theirs, productLookup(), batchLookup()));
  EXPECT_EQ(heldRowCount(), 0);
}

TEST_F(HeldCartsTest, UnreadableTendersAreDroppedAsAWholeWhileTheCartRestores) {
  // Broken tenders do not count as a broken cart, so the row is not deleted and the line returns
  // with an empty payment list.
  const qint64 heldId = insertRaw(R"([{"product_id":"napa","batch_id":"napa-1","qty":1}])", QStringLiteral("not json"));
  const std::optional<HeldCartRestore> restored = restore(heldId);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->cart.lines.size(), 1);
  EXPECT_TRUE(restored->payments.isEmpty());
}

TEST_F(HeldCartsTest, DecodingTendersSkipsIncompleteEntriesAndDropsAnUnreadableList) {
  struct Case {
    const char *label;
    std::optional<QString> json;
    QList<Payment> expected;
  };
  const Payment cash{PaymentKind::cash, Money(500), Money(1000), std::nullopt};
  const Payment onAccount{PaymentKind::onAccount, Money(250), std::nullopt, QStringLiteral("INV-3")};
  // A wrong-typed kind or amount skips its own entry, while a wrong-typed tendered amount or
  // reference empties the whole list, even the valid tender before it. This is milder than the
  // drafts tests expect, where an amount of the wrong type already drops everything.
  const Case cases[] = {
      {"none", std::nullopt, {}},
      {"empty text", QString(), {}},
      {"one valid, one without kind",
       QStringLiteral(R"([{"kind":"cash","amount_minor":500,"tendered_minor":1000},{"amount_minor":9}])"),
       {cash}},
      {"not objects and wrong kinds skipped",
       QStringLiteral(R"([1,{"kind":7,"amount_minor":5},{"kind":"card","amount_minor":"5"},)"
                      R"({"kind":"on_account","amount_minor":250,"txn_ref":"INV-3"}])"),
       {onAccount}},
      {"null optional parts are absent",
       QStringLiteral(R"([{"kind":"cash","amount_minor":500,"tendered_minor":1000,"txn_ref":null}])"),
       {cash}},
      {"an unknown kind reads as cash",
       QStringLiteral(R"([{"kind":"cheque","amount_minor":500,"tendered_minor":1000}])"),
       {cash}},
      {"not JSON", QStringLiteral("[{"), {}},
      {"not a list", QStringLiteral(R"({"kind":"cash","amount_minor":500})"), {}},
      {"a tendered amount of the wrong type drops even the tenders before it",
       QStringLiteral(R"([{"kind":"cash","amount_minor":500},{"kind":"cash","amount_minor":5,"tendered_minor":"10"}])"),
       {}},
      {"a reference of the wrong type drops the list",
       QStringLiteral(R"([{"kind":"bkash","amount_minor":500,"txn_ref":42}])"),
       {}},
  };
  // Called on the class without a repository, so these cases need no stored row.
  for (const Case &c : cases) EXPECT_EQ(HeldCartsRepository::decodePayments(c.json), c.expected) << c.label;
}

// --- product ids and removal -------------------------------------------------------------------------------

TEST_F(HeldCartsTest, LineProductIdsAreDistinctInOrderOfFirstLine) {
  Cart cart;
  cart.lines = {heldCountedLine(products_["seclo"], batches_["seclo"][0], 1),
                heldCountedLine(products_["napa"], batches_["napa"][0], 1),
                heldCountedLine(products_["seclo"], batches_["seclo"][0], 2)};
  const qint64 heldId = repo().hold(cart);
  // Seclo appears twice in the cart but once here, and stays ahead of Napa because its first line
  // comes first. The result is not sorted.
  EXPECT_EQ(repo().lineProductIds(heldId), (QStringList{"seclo", "napa"}));

  // An unknown id, another workspace's cart and a text that is not a list all give an empty list
  // rather than an exception.
  EXPECT_TRUE(repo().lineProductIds(heldId + 1).isEmpty());
  EXPECT_TRUE(repo(QStringLiteral("shop-b")).lineProductIds(heldId).isEmpty());
  EXPECT_TRUE(repo().lineProductIds(insertRaw("{not json")).isEmpty());
  EXPECT_TRUE(repo().lineProductIds(insertRaw(R"({"product_id":"napa"})")).isEmpty());
}

TEST_F(HeldCartsTest, RestoreFromTheCountersOwnLookupsAfterABatchWasDeleted) {
  // The whole road: held lines → product ids → one batch read for all of them → restore.
  db().exec(
      QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES"
                     " ('napa', 'N', 'Napa', 250, 250, '2025-01-01T00:00:00.000Z'),"
                     " ('seclo', 'S', 'Seclo', 700, 700, '2025-01-01T00:00:00.000Z');"
                     "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES"
                     " ('napa-1', 'napa', 'N1', '2026-01-01', 5, '2025-01-01T00:00:00.000Z'),"
                     " ('seclo-1', 'seclo', 'S1', '2026-01-01', 5, '2025-01-01T00:00:00.000Z');"));
  CounterLookups lookups(database_, StockBranchScope::unscoped(), clock_);
  ProductRepository productRepo(database_, StockBranchScope::unscoped(), std::nullopt, clock_);
  const Product napa = *productRepo.findById(QStringLiteral("napa"));
  const Product seclo = *productRepo.findById(QStringLiteral("seclo"));
  Cart cart;
  cart.lines = {heldCountedLine(napa, lookups.batchesForMany({"napa"})[0], 2),
                heldCountedLine(seclo, lookups.batchesForMany({"seclo"})[0], 1)};
  const qint64 heldId = repo().hold(cart);
  // Has to come after hold(), so that the stored line names a batch which the later read no longer
  // finds. The Seclo product row stays, and the report takes the name from it.
  db().execute(QStringLiteral("DELETE FROM batches WHERE id = 'seclo-1'"));

  const QStringList ids = repo().lineProductIds(heldId);
  QHash<QString, Product> found;
  for (const Product &p : productRepo.findByIds(ids)) found.insert(p.id, p);
  QHash<QString, QList<Batch>> batches;
  // Groups the flat result by product so that one read serves every line. A product with no
  // batches left gets no entry, and value() then hands restore() an empty list.
  for (const Batch &b : lookups.batchesForMany(ids)) batches[b.productId].append(b);
  // The lambdas capture the local hashes by reference, so they may be used only while these are in
  // scope, as they are during this call.
  const std::optional<HeldCartRestore> restored = repo().restore(
      heldId, [&](const QString &id) { return found.value(id); }, [&](const QString &id) { return batches.value(id); });
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->cart.lines.size(), 1);
  EXPECT_EQ(restored->cart.lines[0].product, napa);
  EXPECT_EQ(restored->cart.lines[0].lineTotal(), Money(500));
  ASSERT_EQ(restored->unrestoredLines.size(), 1);
  EXPECT_EQ(restored->unrestoredLines[0].name, "Seclo");
  EXPECT_EQ(restored->unrestoredLines[0].batchNo, "S1");
}

TEST_F(HeldCartsTest, RemoveDeletesOnlyTheWorkspacesRow) {
  const qint64 mine = insertRaw("[]");
  const qint64 theirs = insertRaw("[]", std::nullopt, "2025-01-01T00:00:00.000Z", "shop-b");
  // Removing another workspace's row does nothing and raises no error, which is why the count is
  // still 2.
  repo().remove(theirs);
  EXPECT_EQ(heldRowCount(), 2);
  repo().remove(mine);
  repo().remove(mine);  // already gone: not an error
  EXPECT_EQ(heldRowCount(), 1);
  EXPECT_TRUE(repo().list().isEmpty());
}

}  // namespace tavro::held_carts_repository_test
