/*
 * Checks the product unit repository on a temporary database: code search, exact look-up, reading
 * of damaged values, trade-in intake, last recorded cost and the provider that hands the
 * repository out. Tests insert raw rows through the fixture, call the repository, then compare its
 * results or read the tables directly with SQL. A fake clock set to a fixed moment makes the
 * timestamps written by the intake predictable. Rows of a second workspace, shop-b, are mixed in
 * to show that queries stay within their own workspace.
 */
#include "tavrolinde_mobile/src/db/product_unit_repository.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimeZone>
#include <memory>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

namespace tavro::product_unit_repository_test {

using UnitColumns = QList<std::pair<QString, SqlValue>>;

// Each test gets its own database and clock. The clock stands at 2025-05-06T07:08:09.010Z, the
// text that tests expect wherever the intake stamps the current time.
class ProductUnitRepositoryTest : public ::testing::Test {
 protected:
  ProductUnitRepositoryTest() {
    database_ = dir_.open(clock_);
    clock_.setNow(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9, 10), QTimeZone::utc()));
  }

  SqliteDatabase &db() { return database_->connection(); }
  ProductUnitRepository repo(const QString &workspace = QStringLiteral("shop-a")) {
    return ProductUnitRepository(database_, workspace, clock_);
  }

  // Inserts a unit from a few defaults plus the columns a test names. A named column that has a
  // default replaces its value in place, such as status; others, such as imei, are appended. No
  // default is therefore listed twice in the INSERT. Columns left out of both lists get the
  // default of the table.
  void addUnit(const QString &id, const UnitColumns &columns = {}) {
    UnitColumns all{{"workspace_id", "shop-a"},
                    {"id", id},
                    {"product_id", "prd_phone"},
                    {"status", "in_stock"},
                    {"updated_at", "2025-01-01T00:00:00.000Z"}};
    for (const auto &[name, value] : columns) {
      bool replaced = false;
      for (auto &column : all) {
        if (column.first == name) {
          column.second = value;
          replaced = true;
        }
      }
      if (!replaced) all.append({name, value});
    }
    QStringList names;
    QList<SqlValue> values;
    for (const auto &[name, value] : all) {
      names.append(name);
      values.append(value);
    }
    // Names and values come from the same list, so the placeholders match the columns in number
    // and order. Only the column names are put into the SQL text; the values are bound, which
    // keeps their type, so a test can store a blob or a fraction.
    executeWithArgs(db(),
                    QStringLiteral("INSERT INTO product_units (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), sqlPlaceholders(values.size())),
                    values);
  }

  // The update time lies in 2024, well before the fake clock, so a test can tell whether the
  // intake touched the product.
  void addProduct(const QString &id, const QString &status = QStringLiteral("active")) {
    db().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, status, updated_at)"
                       " VALUES (?, ?, 'Phone', 0, 0, ?, '2024-01-01T00:00:00.000Z')"),
        id, QStringLiteral("SKU-") + id, status);
  }

  static QStringList idsOf(const QList<ProductUnit> &units) {
    QStringList ids;
    for (const ProductUnit &unit : units) ids.append(unit.id);
    return ids;
  }

  // Members are destroyed in reverse order, so the fixture lets go of its database handle before
  // the temporary directory goes away. Keep this one declared before the database.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// --- searching by code -------------------------------------------------------------------------------------

TEST_F(ProductUnitRepositoryTest, SearchMatchesWildcardCharactersLiterally) {
  addUnit("pun_pct", {{"serial_no", "SN50%OFF"}});
  addUnit("pun_500", {{"serial_no", "SN500OFF"}});
  addUnit("pun_us", {{"imei", "35_1234"}});
  addUnit("pun_x", {{"imei", "35X1234"}});
  addUnit("pun_bs", {{"serial_no", "AB\\CD"}});
  addUnit("pun_nobs", {{"serial_no", "ABCD"}});

  EXPECT_EQ(idsOf(repo().searchByCode(QStringLiteral("0%O"))), QStringList{"pun_pct"});
  EXPECT_EQ(idsOf(repo().searchByCode(QStringLiteral("5_1"))), QStringList{"pun_us"});
  EXPECT_EQ(idsOf(repo().searchByCode(QStringLiteral("B\\C"))), QStringList{"pun_bs"});
  EXPECT_EQ(idsOf(repo().searchByCode(QStringLiteral("  1234 "))), (QStringList{"pun_us", "pun_x"}));
}

TEST_F(ProductUnitRepositoryTest, SearchReturnsUnitsInStockOfTheWorkspaceNewestFirstAtMostTwenty) {
  // Unit i is received on January i + 1, so pun_24 is the newest. With a limit of 20, the result
  // runs from pun_24 down to pun_05, and the five oldest fall off.
  for (int i = 0; i < 25; ++i) {
    addUnit(QStringLiteral("pun_%1").arg(i, 2, 10, QLatin1Char('0')),
            {{"imei", QStringLiteral("3500000000000%1").arg(i, 2, 10, QLatin1Char('0'))},
             {"received_at", QStringLiteral("2025-01-%1T00:00:00.000Z").arg(i + 1, 2, 10, QLatin1Char('0'))}});
  }
  // This unit matches the code and has the latest date, so it would come first if the search did
  // not filter on status.
  addUnit("pun_sold", {{"imei", "350000000000099"}, {"status", "sold"}, {"received_at", "2025-12-01T00:00:00.000Z"}});
  addUnit("pun_elsewhere", {{"workspace_id", "shop-b"}, {"imei", "350000000000098"}});

  const QStringList ids = idsOf(repo().searchByCode(QStringLiteral("350000")));
  ASSERT_EQ(ids.size(), 20);
  EXPECT_EQ(ids.first(), "pun_24");
  EXPECT_EQ(ids.last(), "pun_05");

  // The earlier search ran statements, so the count is reset first. A code of only white space
  // must return empty without touching the database.
  db().resetStatementCount();
  EXPECT_TRUE(repo().searchByCode(QStringLiteral(" \t ")).isEmpty());
  EXPECT_EQ(db().statementCount(), 0);
}

TEST_F(ProductUnitRepositoryTest, ExactLookupPrefersHeldUnitsThenTheLatestReceived) {
  // The sold unit was received in April and the rma_out unit in January, yet the latter is found:
  // status is ranked before the receipt date.
  addUnit("pun_sold", {{"imei", "111"}, {"status", "sold"}, {"received_at", "2025-04-01T00:00:00.000Z"}});
  addUnit("pun_rma", {{"imei", "111"}, {"status", "rma_out"}, {"received_at", "2025-01-01T00:00:00.000Z"}});
  addUnit("pun_other_ws", {{"workspace_id", "shop-b"}, {"imei", "111"}, {"received_at", "2025-05-01T00:00:00.000Z"}});
  EXPECT_EQ(repo().findByImeiOrSerial(QStringLiteral("111"))->id, "pun_rma");

  // Both candidates now count as held, so the date decides, and February beats January. The match
  // is on the serial number this time, so IMEI and serial number compete in one ranking.
  addUnit("pun_returned", {{"serial_no", "111"}, {"status", "returned"}, {"received_at", "2025-02-01T00:00:00.000Z"}});
  EXPECT_EQ(repo().findByImeiOrSerial(QStringLiteral("111"))->id, "pun_returned");

  EXPECT_FALSE(repo().findByImeiOrSerial(QStringLiteral("11")));
  EXPECT_FALSE(repo().findByImeiOrSerial(QStringLiteral(" 111")));  // exact, not trimmed
  // The same code gives a different unit here, since the look-up sees only the workspace the
  // repository was made for.
  EXPECT_EQ(repo(QStringLiteral("shop-b")).findByImeiOrSerial(QStringLiteral("111"))->id, "pun_other_ws");
}

// A dual-SIM handset carries two IMEIs on its box and its label: the till, the look-up and the search find
// it by either, and only by the whole number for the exact look-up.
TEST_F(ProductUnitRepositoryTest, EitherImeiOfADualSimHandsetFindsIt) {
  addUnit("pun_dual", {{"imei", "356938035643809"}, {"imei2", "356938035643817"}, {"serial_no", "R58N"}});
  addUnit("pun_single", {{"imei", "867530900000017"}});
  const struct {
    const char *code;
    const char *exact;   // the unit the exact look-up finds, or none
    const char *search;  // the units the search finds
  } cases[] = {{"356938035643809", "pun_dual", "pun_dual"},
               {"356938035643817", "pun_dual", "pun_dual"},
               {"R58N", "pun_dual", "pun_dual"},
               {"867530900000017", "pun_single", "pun_single"},
               {"3569380356438", nullptr, "pun_dual"},
               {"643817", nullptr, "pun_dual"}};
  // A null exact entry means the exact look-up must find nothing, while the search must still find
  // the unit. That is the case for a part of a number, such as 643817, the end of the second IMEI.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    const std::optional<ProductUnit> found = repo().findByImeiOrSerial(QString::fromLatin1(c.code));
    EXPECT_EQ(found ? found->id : QString(), QString::fromLatin1(c.exact ? c.exact : ""));
    EXPECT_EQ(idsOf(repo().searchByCode(QString::fromLatin1(c.code))), QStringList{QString::fromLatin1(c.search)});
  }
  EXPECT_EQ(repo().findByImeiOrSerial(QStringLiteral("356938035643817"))->imei, QStringLiteral("356938035643809"))
      << "the unit keeps its first IMEI as its own";
}

// Values that cannot be read give an empty field instead of making the whole unit unreadable.
// Fractions lose their decimals, so 1999.9 reads as 1999, and a blob holding the digits 30 reads
// as 30. The text n/a in a cost column and an unparsable date read as none.
TEST_F(ProductUnitRepositoryTest, DamagedNumbersAndDatesReadAsNone) {
  // A number column stores well-formed number text as a number; a blob keeps its bytes.
  addUnit("pun_1", {{"imei", "x"},
                    {"battery_health_pct", "87"},
                    {"selling_price_minor", 1999.9},
                    {"cost_minor", "n/a"},
                    {"warranty_days", QByteArray("30")},
                    {"is_draft", 2},
                    {"is_used", "1"},
                    {"received_at", "not a date"},
                    {"sold_at", ""},
                    {"color", "Blue"},
                    {"attrs_json", "{\"ram\":\"8GB\"}"}});
  const ProductUnit u = *repo().findByImeiOrSerial(QStringLiteral("x"));
  EXPECT_EQ(u.batteryHealthPct, 87);
  EXPECT_EQ(u.sellingPriceMinor, 1999);
  EXPECT_FALSE(u.costMinor);
  EXPECT_EQ(u.warrantyDays, 30);
  EXPECT_FALSE(u.isDraft);  // only exactly 1 is true
  EXPECT_TRUE(u.isUsed);
  EXPECT_FALSE(u.receivedAt);
  EXPECT_FALSE(u.soldAt);
  EXPECT_EQ(u.color, QStringLiteral("Blue"));
  EXPECT_EQ(u.attrsJson, QStringLiteral("{\"ram\":\"8GB\"}"));
  EXPECT_EQ(u.status, "in_stock");

  // The product id gets no such leniency: a blob there raises SqlTypeError, so a unit is never
  // returned with a made-up product. The UPDATE needs no WHERE because the table holds one row.
  db().execute(QStringLiteral("UPDATE product_units SET product_id = X'00'"));
  EXPECT_THROW(repo().findByImeiOrSerial(QStringLiteral("x")), SqlTypeError);
}

// --- trade-in intake ---------------------------------------------------------------------------------------

ProductUnit intakeUnit() {
  ProductUnit unit;
  unit.id = QStringLiteral("pun_trade1");
  unit.productId = QStringLiteral("prd_phone");
  unit.status = QStringLiteral("sold");  // the intake always records it as in stock
  unit.imei = QStringLiteral("356938035643809");
  unit.serialNo = QStringLiteral("SN-1");
  unit.sellingPriceMinor = 2500000;
  unit.costMinor = 1800000;
  unit.conditionGrade = QStringLiteral("grade_a");
  unit.batteryHealthPct = 91;
  unit.color = QStringLiteral("Black");
  unit.storage = QStringLiteral("128GB");
  unit.warrantyDays = 30;
  unit.receivedAt = QDateTime(QDate(2025, 5, 6), QTime(13, 0), QTimeZone(6 * 3600));
  return unit;
}

// No product row exists beforehand, so the intake has to create one. Its name is the given one
// trimmed, its SKU is USED- plus the unit id, and it is serialized.
TEST_F(ProductUnitRepositoryTest, IntakeCreatesTheModelWhenMissingAndRecordsTheUnitWithItsCost) {
  ASSERT_TRUE(repo().insertIntake(intakeUnit(), QStringLiteral("  Galaxy S21  ")));

  const auto product = db().queryOne(QStringLiteral(
      "SELECT sku, name, mrp_minor, pack_size, uom, inventory_mode, status, listing_class, updated_at FROM products"
      " WHERE id = 'prd_phone'"));
  ASSERT_TRUE(product);
  EXPECT_EQ((*product)["sku"].asText(), "USED-pun_trade1");
  EXPECT_EQ((*product)["name"].asText(), "Galaxy S21");
  EXPECT_EQ((*product)["uom"].asText(), "unit");
  EXPECT_EQ((*product)["inventory_mode"].asText(), "serialized");
  EXPECT_EQ((*product)["updated_at"].asText(), "2025-05-06T07:08:09.010Z");

  const auto row = db().queryOne(
      QStringLiteral("SELECT status, cost_minor, is_used, is_draft, received_at, sold_at, updated_at FROM product_units"
                     " WHERE workspace_id = 'shop-a' AND id = 'pun_trade1'"));
  // The checks below would dereference an empty result if the unit were missing, so the test stops
  // here in that case.
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["status"].asText(), "in_stock");
  EXPECT_EQ((*row)["cost_minor"].asInt(), 1800000);
  EXPECT_EQ((*row)["is_used"].asInt(), 1);
  // The receipt time comes from the unit, converted to UTC, whereas updated_at comes from the
  // clock.
  EXPECT_EQ((*row)["received_at"].asText(), "2025-05-06T07:00:00.000Z");
  EXPECT_TRUE((*row)["sold_at"].isNull());
  EXPECT_EQ((*row)["updated_at"].asText(), "2025-05-06T07:08:09.010Z");

  const ProductUnit read = *repo().findByImeiOrSerial(QStringLiteral("356938035643809"));
  EXPECT_EQ(read.costMinor, 1800000);
  EXPECT_EQ(read.batteryHealthPct, 91);
  EXPECT_TRUE(read.isUsed);
  // QDateTime compares moments, not offsets, so the value read back equals the original 13:00 at
  // +6 hours.
  EXPECT_EQ(read.receivedAt, intakeUnit().receivedAt);
  EXPECT_EQ(repo().lastRecordedCostMinor(QStringLiteral("prd_phone")), 1800000);
}

// A product is created only when its id is unknown and a usable name is given. For a known id the
// stored name Phone stays. With a blank or omitted name the unit is still recorded, and its
// product id then points to no product row.
TEST_F(ProductUnitRepositoryTest, IntakeMakesNoProductForAKnownIdOrABlankName) {
  addProduct("prd_phone");
  EXPECT_TRUE(repo().insertIntake(intakeUnit(), QStringLiteral("Another name")));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT name FROM products WHERE id = 'prd_phone'"))->at(0).asText(), "Phone");

  ProductUnit orphan = intakeUnit();
  orphan.id = QStringLiteral("pun_trade2");
  orphan.productId = QStringLiteral("prd_unknown");
  orphan.receivedAt.reset();
  EXPECT_TRUE(repo().insertIntake(orphan, QStringLiteral("   ")));
  // The same unit goes in a second time, so repeating an intake reports success again.
  EXPECT_TRUE(repo().insertIntake(orphan));
  EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT id FROM products WHERE id = 'prd_unknown'")));
  // Without a receipt time the unit is received now.
  EXPECT_EQ(
      db().queryOne(QStringLiteral("SELECT received_at FROM product_units WHERE id = 'pun_trade2'"))->at(0).asText(),
      "2025-05-06T07:08:09.010Z");
}

// A lone surrogate, either the first half (D83D) or the second (DE00), has no valid UTF-8 form.
// Each is replaced by U+FFFD before it is stored, and the rest of the text is kept. The unit's
// serial number and the name of the new product are both covered.
TEST_F(ProductUnitRepositoryTest, IntakeStoresBrokenTextsWellFormed) {
  ProductUnit unit = intakeUnit();
  unit.serialNo = QStringLiteral("SN") + QChar(0xD83D);  // half of an emoji pair, cut off
  ASSERT_TRUE(repo().insertIntake(unit, QStringLiteral("Phone ") + QChar(0xDE00)));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT serial_no FROM product_units"))->at(0).asText(),
            QStringLiteral("SN") + QChar(0xFFFD));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT name FROM products"))->at(0).asText(),
            QStringLiteral("Phone ") + QChar(0xFFFD));
}

// An intake for an archived product makes it active again and stamps it with the clock's time,
// replacing the 2024 date from the helper.
TEST_F(ProductUnitRepositoryTest, IntakeRevivesAnArchivedModel) {
  addProduct("prd_phone", QStringLiteral("archived"));
  EXPECT_TRUE(repo().insertIntake(intakeUnit(), QStringLiteral("Galaxy S21")));
  const auto row = db().queryOne(QStringLiteral("SELECT status, updated_at FROM products WHERE id = 'prd_phone'"));
  EXPECT_EQ(row->at(0).asText(), "active");
  EXPECT_EQ(row->at(1).asText(), "2025-05-06T07:08:09.010Z");
}

// The intake updates the existing row rather than replacing it. In SQLite, INSERT OR REPLACE would
// delete the old row first and so lose the image, the draft flag and the branch. Status, cost and
// IMEI are overwritten, and the old sale date is cleared, since the unit is back in stock.
TEST_F(ProductUnitRepositoryTest, IntakeOverAnExistingUnitKeepsTheColumnsItDoesNotSet) {
  addUnit("pun_trade1", {{"image_url", "https://img/hero.png"},
                         {"is_draft", 1},
                         {"branch_id", "brn_a"},
                         {"status", "sold"},
                         {"sold_at", "2025-01-02T00:00:00.000Z"}});
  ASSERT_TRUE(repo().insertIntake(intakeUnit()));

  const auto row = db().queryOne(
      QStringLiteral("SELECT image_url, is_draft, branch_id, status, sold_at, cost_minor, imei FROM product_units"
                     " WHERE id = 'pun_trade1'"));
  EXPECT_EQ((*row)["image_url"].asText(), "https://img/hero.png");
  EXPECT_EQ((*row)["is_draft"].asInt(), 1);
  EXPECT_EQ((*row)["branch_id"].asText(), "brn_a");
  EXPECT_EQ((*row)["status"].asText(), "in_stock");
  EXPECT_TRUE((*row)["sold_at"].isNull());
  EXPECT_EQ((*row)["cost_minor"].asInt(), 1800000);
  EXPECT_EQ((*row)["imei"].asText(), "356938035643809");
  // The unit was matched by workspace and id, so no second row appears.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT count(*) FROM product_units"))->at(0).asInt(), 1);
}

TEST_F(ProductUnitRepositoryTest, LastRecordedCostIgnoresMissingAndZeroCosts) {
  EXPECT_FALSE(repo().lastRecordedCostMinor(QStringLiteral("prd_phone")));
  // A missing cost and a zero cost are both passed over, although these two units are newer than
  // the shop-a units added later. While they are the only ones, there is no last cost at all.
  addUnit("pun_null", {{"received_at", "2025-04-01T00:00:00.000Z"}});
  addUnit("pun_zero", {{"cost_minor", 0}, {"received_at", "2025-04-02T00:00:00.000Z"}});
  EXPECT_FALSE(repo().lastRecordedCostMinor(QStringLiteral("prd_phone")));

  // Two units share the latest receipt time that has a usable cost. The tie goes to the lower id,
  // pun_a with 650, although pun_b was inserted first.
  addUnit("pun_b", {{"cost_minor", 700}, {"received_at", "2025-03-01T00:00:00.000Z"}});
  addUnit("pun_a", {{"cost_minor", 650}, {"received_at", "2025-03-01T00:00:00.000Z"}});
  addUnit("pun_old", {{"cost_minor", 900}, {"received_at", "2025-01-01T00:00:00.000Z"}});
  // This one has the newest date and a real cost, but belongs to another workspace and must not
  // count.
  addUnit("pun_other_ws",
          {{"workspace_id", "shop-b"}, {"cost_minor", 999}, {"received_at", "2025-06-01T00:00:00.000Z"}});
  EXPECT_EQ(repo().lastRecordedCostMinor(QStringLiteral("prd_phone")), 650);
}

// --- provider ----------------------------------------------------------------------------------------------

TEST_F(ProductUnitRepositoryTest, ProviderIsNoneUntilADatabaseAndAWorkspaceAreThere) {
  test::TempSecureStore secrets;
  ProviderContainer container({overrideWithValue(appDatabaseProvider, database_), secrets.override()});
  (void)test::awaitTask(container.future(appDatabaseProvider));
  EXPECT_EQ(container.read(productUnitRepositoryProvider), nullptr);
  ProviderContainer blank({overrideWithValue(appDatabaseProvider, database_),
                           overrideWithValue(activeWorkspaceProvider, Workspace{QString(), QStringLiteral("https://x.example")})});
  (void)test::awaitTask(blank.future(appDatabaseProvider));
  EXPECT_EQ(blank.read(productUnitRepositoryProvider), nullptr);
  test::activateWorkspace(container, Workspace{QStringLiteral("shop-b"), QStringLiteral("https://x.example")});
  const auto repository = container.read(productUnitRepositoryProvider);
  ASSERT_NE(repository, nullptr);
  // The repository is bound to the workspace that was activated, not to the shop-a default used by
  // the fixture.
  EXPECT_EQ(repository->workspaceId(), "shop-b");

  ProviderContainer failed({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                               throw SqliteError(1, QStringLiteral("disk is gone"));
                               // Never reached, but needed: without a co_return the lambda would
                               // not be a coroutine, and the error would be thrown at the call
                               // instead of through the task.
                               co_return std::shared_ptr<AppDatabase>();
                             }),
                             overrideWithValue(activeWorkspaceProvider,
                                               Workspace{QStringLiteral("shop-b"), QStringLiteral("https://x.example")})});
  // Awaiting the database itself raises the error. The repository provider hides it from its
  // readers and gives null, as it does without a workspace.
  EXPECT_THROW((void)test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
  EXPECT_EQ(failed.read(productUnitRepositoryProvider), nullptr);
}

}  // namespace tavro::product_unit_repository_test
