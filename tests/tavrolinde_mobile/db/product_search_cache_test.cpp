// The counter's search against the ranked full-text statement over a real database file: the answers the
// in-memory index gives are the statement's rows in the statement's order, through the writes a shop makes
// (sales, price and stock changes, renames, archiving, deletes, another connection, a bulk load, a workspace
// switch), and the statement's own kept answers go with every change.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/fts_query.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace tavro::product_search_cache_test {

QStringList namesOf(const QList<Product> &products) {
  QStringList names;
  for (const Product &product : products) names.append(product.name);
  return names;
}

// What a test compares: each row's id, name and price, so that a failure reads.
std::vector<std::string> rowsOf(const QList<Product> &products) {
  std::vector<std::string> rows;
  for (const Product &product : products) {
    rows.push_back((product.id + QLatin1Char('|') + product.name + QLatin1Char('|') +
                    QString::number(product.sellingPriceMinor.minor()))
                       .toStdString());
  }
  return rows;
}

void insertProduct(SqliteDatabase &db, const QString &id, const QString &name) {
  db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                            " VALUES (?, ?, ?, 100, 100, 1, '2025-01-01T00:00:00.000Z')"),
             id, QStringLiteral("SKU-") + id, name);
}

TEST(ProductSearchCacheTest, KeptStatementAnswersGoWithEveryChangeOfTheDatabase) {
  test::TempAppDatabase folder;
  const QString path = folder.file();
  auto database = folder.open();
  insertProduct(database->connection(), QStringLiteral("p1"), QStringLiteral("Napa Extra"));
  const ProductRepository repository(database, StockBranchScope::unscoped());
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.reset();
  // "napa-ex" is a phrase to the tokenizer: only the statement answers it.
  const QString phrase = QStringLiteral("napa-ex");
  const qint64 hitsBefore = cache.hits();
  EXPECT_EQ(namesOf(repository.search(phrase)), QStringList{"Napa Extra"});
  EXPECT_EQ(namesOf(repository.search(phrase)), QStringList{"Napa Extra"});
  EXPECT_EQ(cache.hits(), hitsBefore + 1) << "the second answer is the kept one";

  insertProduct(database->connection(), QStringLiteral("p2"), QStringLiteral("Napa Extra Forte"));
  EXPECT_EQ(namesOf(repository.search(phrase)).size(), 2) << "a write through this connection";

  {
    // A commit by another connection to the same file.
    SqliteDatabase other(path);
    insertProduct(other, QStringLiteral("p3"), QStringLiteral("Napa Extra Rapid"));
  }
  EXPECT_EQ(namesOf(repository.search(phrase)).size(), 3);

  // Another database never reads this one's answers.
  test::TempAppDatabase second;
  auto fresh = second.open();
  const ProductRepository freshRepository(fresh, StockBranchScope::unscoped());
  EXPECT_TRUE(freshRepository.search(phrase).isEmpty());
  EXPECT_TRUE(freshRepository.search(QStringLiteral("na")).isEmpty());
  cache.reset();
}

const char *const kSyllables[] = {"na", "pa", "se", "clo", "ce", "fe", "mo", "ri", "ta", "lo",
                                  "ver", "ma", "de", "sol", "ne", "ra", "to", "bi", "cal", "me"};
const char *const kGenerics[] = {"Paracetamol", "Amoxicillin", "Metformin", "Omeprazole", "Vitamin D3", "Naproxen"};
const char *const kMakers[] = {"Square Pharmaceuticals", "Beximco Pharma", "Navana", "Acme Laboratories", "Renata"};
const char *const kForms[] = {"Tablet", "Capsule", "Syrup"};
const char *const kStrengths[] = {"5 mg", "10 mg", "500 mg", "1 g", "120 ml"};

template <class T, std::size_t N>
const T &pickOne(const T (&items)[N], std::mt19937 &random) {
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// A shop's catalogue in a real file: some archived products, some reference rows, Bengali and accented
// names, products without a generic name; one stocked batch to sell from.
class SearchedShop {
 public:
  SearchedShop() {
    database_ = folder_.open();
    seed(QStringLiteral("prd"), 0, 400, 11);
    db().execute(QStringLiteral(
        "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
        " VALUES ('b1', 'prd_1', 'B1', '2030-01-01', 1000, '2025-01-01T00:00:00.000Z')"));
  }

  SqliteDatabase &db() { return database_->connection(); }
  const std::shared_ptr<AppDatabase> &database() { return database_; }
  QString path() const { return folder_.file(); }
  ProductRepository repository() { return ProductRepository(database_, StockBranchScope::unscoped()); }

  // Products `first` to `first + count - 1` with ids "<prefix>_<n>".
  void seed(const QString &prefix, int first, int count, unsigned seed) {
    std::mt19937 random(seed);
    db().transaction([&] {
      SqliteStatement insert = db().prepare(QStringLiteral(
          "INSERT INTO products (id, sku, name, generic_name, manufacturer, storage_location, mrp_minor,"
          " selling_price_minor, pack_size, status, is_catalog_ref, updated_at)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 10, ?, ?, '2025-01-01T00:00:00.000Z')"));
      for (int i = first; i < first + count; ++i) {
        QString name = QString::fromLatin1(pickOne(kSyllables, random)) + QString::fromLatin1(pickOne(kSyllables, random));
        name[0] = name[0].toUpper();
        if (i % 37 == 3) name = QString::fromUtf16(u"নাপা");
        if (i % 41 == 5) name = QStringLiteral("Café");
        name += QLatin1Char(' ') + QString::fromLatin1(pickOne(kStrengths, random)) + QLatin1Char(' ') +
                QString::fromLatin1(pickOne(kForms, random));
        const qint64 price = std::uniform_int_distribution<qint64>(100, 90000)(random);
        insert.execute(QStringLiteral("%1_%2").arg(prefix).arg(i), QStringLiteral("SKU%1").arg(i), name,
                       i % 9 == 0 ? SqlValue() : SqlValue(QString::fromLatin1(pickOne(kGenerics, random))),
                       QString::fromLatin1(pickOne(kMakers, random)), QStringLiteral("Rack %1").arg(i % 7), price, price,
                       i % 13 == 0 ? "archived" : "active", i % 17 == 0 ? 1 : 0);
      }
    });
  }

  // The ranked statement the counter's search has to equal.
  QList<Product> statementAnswer(const QString &typed, int limit) {
    const std::optional<QString> match = buildFtsMatchExpression(typed);
    const QString sql = QStringLiteral(
                            "SELECT %1 FROM products p INNER JOIN products_fts f ON p.rowid = f.rowid"
                            " WHERE products_fts MATCH ? AND p.status != 'archived' AND p.is_catalog_ref = 0"
                            " ORDER BY f.rank ASC LIMIT ?")
                            .arg(product_rows::productColumns(QStringLiteral("p")));
    return product_rows::productsFromRows(db().query(sql, *match, limit));
  }

  void sellOne() {
    OutboxWriter writer(database_);
    SaleInput sale;
    sale.workspaceId = QStringLiteral("shop-a");
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_1");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-1");
    CartLine line;
    line.product.id = QStringLiteral("prd_1");
    line.product.name = QStringLiteral("Sold product");
    line.product.packSize = 10;
    line.batch.id = QStringLiteral("b1");
    line.qty = 2;
    line.unitPrice = Money(500);
    sale.cart.lines.append(line);
    Payment cash;
    cash.amount = Money(1000);
    sale.tenders = {cash};
    writer.enqueueSale(sale);
    OutboxMarks marks;
    for (const OutboxRecord &record : writer.pending(50, sale.workspaceId)) marks.sent.append(record.id);
    writer.applyMarks(marks);
  }

  void rename(const QString &id, const QString &name) {
    db().execute(QStringLiteral("UPDATE products SET name = ? WHERE id = ?"), name, id);
  }

 private:
  test::TempAppDatabase folder_;
  std::shared_ptr<AppDatabase> database_;
};

// One-, two- and three-letter prefixes (most of the catalogue), words of every column, two required words,
// Bengali and accents, and texts the tokenizer makes a phrase of or nothing at all.
const char *const kTyped[] = {"n",  "na",    "nap",   "s",  "p",      "pa",   "m",      "t",     "tab",     "ra",
                              "r",  "rack",  "rack 3", "a",  "1",      "500",  "mg",     "na t",  "pa 5 mg", "squ",
                              "navana", "vitamin d", "caf", "cafe", "é", "zzz", "para-c", "\"", "SKU12"};

struct SearchStep {
  const char *what;
  std::function<void(SearchedShop &)> apply;
  bool rebuildsTheIndex;  // whether the in-memory index has to read the whole table again
};

TEST(ProductSearchFastPathTest, AnswersTheRankedStatementsRowsThroughAShopsWrites) {
  SearchedShop shop;
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.reset();
  const SearchStep steps[] = {
      {"the catalogue as loaded", [](SearchedShop &) {}, true},
      {"a sale, its outbox rows marked sent", [](SearchedShop &s) { s.sellOne(); }, false},
      {"prices and stock changed",
       [](SearchedShop &s) {
         s.db().execute(QStringLiteral("UPDATE products SET selling_price_minor = selling_price_minor + 7"));
         s.db().execute(QStringLiteral("UPDATE batches SET stock_qty = 3"));
       },
       false},
      {"30 products renamed",
       [](SearchedShop &s) {
         s.db().transaction([&] {
           for (int i = 0; i < 30; ++i) s.rename(QStringLiteral("prd_%1").arg(i * 11 + 2), QStringLiteral("Tapanol %1 mg").arg(i));
         });
       },
       false},
      {"products archived, one brought back, one made a reference row",
       [](SearchedShop &s) {
         s.db().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE id IN ('prd_4', 'prd_8', 'prd_15')"));
         s.db().execute(QStringLiteral("UPDATE products SET status = 'active' WHERE id = 'prd_13'"));
         s.db().execute(QStringLiteral("UPDATE products SET is_catalog_ref = 1 WHERE id = 'prd_20'"));
       },
       false},
      {"products deleted and others added",
       [](SearchedShop &s) {
         s.db().execute(QStringLiteral("DELETE FROM products WHERE id IN ('prd_6', 'prd_7', 'prd_9', 'prd_10')"));
         s.seed(QStringLiteral("new"), 400, 25, 12);
       },
       false},
      {"another connection renames a product",
       [](SearchedShop &s) {
         SqliteDatabase other(s.path());
         other.execute(QStringLiteral("UPDATE products SET name = 'Nazolin 10 mg Syrup' WHERE id = 'prd_11'"));
       },
       true},
      {"another connection changes a stock figure only",
       [](SearchedShop &s) {
         SqliteDatabase other(s.path());
         other.execute(QStringLiteral("UPDATE batches SET stock_qty = 9"));
       },
       false},
      {"a bulk load with the index triggers disarmed",
       [](SearchedShop &s) {
         dropProductsFtsTriggers(s.db());
         s.seed(QStringLiteral("bulk"), 500, 60, 13);
         recreateProductsFtsTriggersAndRebuild(s.db());
       },
       true},
      {"a workspace switch: the catalogue cleared, another shop's loaded",
       [](SearchedShop &s) {
         clearTenantCatalogRows(s.db());
         s.seed(QStringLiteral("other"), 0, 300, 99);
       },
       true},
  };
  for (const SearchStep &step : steps) {
    SCOPED_TRACE(step.what);
    step.apply(shop);
    const qint64 rebuildsBefore = cache.rebuilds();
    const ProductRepository repository = shop.repository();
    for (const char *typedText : kTyped) {
      const QString typed = QString::fromUtf8(typedText);
      for (const int limit : {40, 3}) {
        const QList<Product> found = repository.search(typed, limit);
        const QList<Product> expected = shop.statementAnswer(typed, limit);
        EXPECT_EQ(rowsOf(found), rowsOf(expected)) << typedText << " limit " << limit;
        EXPECT_TRUE(found == expected) << "every column the same: " << typedText;
      }
    }
    EXPECT_EQ(cache.rebuilds() - rebuildsBefore, step.rebuildsTheIndex ? 1 : 0);
    EXPECT_GT(cache.indexBytes(), 0);
  }
  cache.reset();
}

TEST(ProductSearchFastPathTest, ARenamedProductIsFoundByItsNewNameAtOnceAndNoLongerByItsOld) {
  SearchedShop shop;
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.reset();
  const ProductRepository repository = shop.repository();
  shop.rename(QStringLiteral("prd_1"), QStringLiteral("Quorvex 20 mg Tablet"));
  ASSERT_EQ(namesOf(repository.search(QStringLiteral("quorv"))), QStringList{"Quorvex 20 mg Tablet"});
  const qint64 rebuilds = cache.rebuilds();

  shop.rename(QStringLiteral("prd_1"), QStringLiteral("Wexalin 20 mg Tablet"));
  EXPECT_EQ(namesOf(repository.search(QStringLiteral("wexa"))), QStringList{"Wexalin 20 mg Tablet"});
  EXPECT_TRUE(repository.search(QStringLiteral("quorv")).isEmpty());
  EXPECT_TRUE(repository.search(QStringLiteral("quorvex 20")).isEmpty());
  EXPECT_EQ(cache.rebuilds(), rebuilds) << "followed from the changed row, not read again whole";
  cache.reset();
}

TEST(ProductSearchFastPathTest, WritesOfAnOpenTransactionThatRollBackLeaveNoTrace) {
  SearchedShop shop;
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.reset();
  const ProductRepository repository = shop.repository();
  ASSERT_TRUE(repository.search(QStringLiteral("quorv")).isEmpty());
  struct RolledBack {};
  try {
    shop.db().transaction([&] {
      shop.rename(QStringLiteral("prd_1"), QStringLiteral("Quorvex 20 mg Tablet"));
      // Inside the transaction the statement answers, with the transaction's own rows.
      EXPECT_EQ(namesOf(repository.search(QStringLiteral("quorv"))), QStringList{"Quorvex 20 mg Tablet"});
      throw RolledBack{};
    });
  } catch (const RolledBack &) {
  }
  EXPECT_TRUE(repository.search(QStringLiteral("quorv")).isEmpty());
  for (const char *typed : {"n", "pa", "tab"}) {
    EXPECT_EQ(rowsOf(repository.search(QString::fromUtf8(typed))), rowsOf(shop.statementAnswer(QString::fromUtf8(typed), 30)))
        << typed;
  }
  cache.reset();
}

// The receipt line sheet looks a typed text up as a code on every keystroke. With statistics that show every
// barcode empty (a shop that has scanned none yet), "sku = ? OR barcode = ?" was answered by reading the
// whole table.
TEST(ProductScanLookupTest, ACodeIsFoundThroughItsIndexesWhateverTheStatisticsSay) {
  SearchedShop shop;
  shop.seed(QStringLiteral("more"), 1000, 3000, 21);
  shop.db().exec(QStringLiteral("ANALYZE"));
  const ProductRepository repository = shop.repository();
  // Virtual machine steps a statement takes: a scan of the table takes several per row.
  qint64 steps = 0;
  const auto stepsOf = [&](const QString &code) {
    steps = 0;
    sqlite3_progress_handler(
        shop.db().handle(), 1, [](void *count) { return ++*static_cast<qint64 *>(count), 0; }, &steps);
    const std::optional<Product> found = repository.findByScan(code);
    sqlite3_progress_handler(shop.db().handle(), 0, nullptr, nullptr);
    return std::pair(found, steps);
  };
  const auto [bySku, skuSteps] = stepsOf(QStringLiteral("SKU2000"));
  const auto [none, missSteps] = stepsOf(QStringLiteral("na"));
  ASSERT_TRUE(bySku);
  EXPECT_EQ(bySku->id, QStringLiteral("more_2000"));
  EXPECT_FALSE(none);
  EXPECT_LT(skuSteps, 2000) << "3,400 rows were read";
  EXPECT_LT(missSteps, 2000) << "3,400 rows were read";
}

// The index is built a slice at a time between the event loop's other work, so that the first search after
// the database opens finds it ready; what the shop writes while it is being built must be in it all the same.
// Each slice here reads one batch of rows (a budget of nothing), so that the writes land between slices
// whatever the machine's speed.
struct WhileBuilding {
  const char *what;
  std::function<void(SearchedShop &)> apply;
};

TEST(ProductSearchPreparedTest, AnIndexBuiltBetweenEventsAnswersAsTheStatementThroughWritesMadeMeanwhile) {
  const WhileBuilding cases[] = {
      {"nothing written", [](SearchedShop &) {}},
      {"this connection renames a row already read and one not yet read, deletes one, adds some",
       [](SearchedShop &s) {
         s.rename(QStringLiteral("prd_1"), QStringLiteral("Quorvex 20 mg Tablet"));
         s.rename(QStringLiteral("more_2900"), QStringLiteral("Wexalin 10 mg Syrup"));
         s.db().execute(QStringLiteral("DELETE FROM products WHERE id IN ('prd_2', 'more_2950')"));
         s.db().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE id = 'prd_5'"));
         s.seed(QStringLiteral("late"), 0, 30, 7);
       }},
      {"another connection renames a row already read",
       [](SearchedShop &s) {
         SqliteDatabase other(s.path());
         other.execute(QStringLiteral("UPDATE products SET name = 'Nazolin 10 mg Syrup' WHERE id = 'prd_3'"));
       }},
      {"the index triggers disarmed and rearmed around a bulk load",
       [](SearchedShop &s) {
         dropProductsFtsTriggers(s.db());
         s.seed(QStringLiteral("bulk"), 0, 200, 13);
         recreateProductsFtsTriggersAndRebuild(s.db());
       }},
  };
  ProductSearchCache &cache = ProductSearchCache::instance();
  for (const WhileBuilding &step : cases) {
    for (const bool searchedBeforeTheEnd : {false, true}) {
      SCOPED_TRACE(std::string(step.what) + (searchedBeforeTheEnd ? ", searched before the build ended" : ""));
      SearchedShop shop;
      shop.seed(QStringLiteral("more"), 400, 2600, 5);
      cache.reset();
      cache.prepare(shop.database(), 0);
      ASSERT_TRUE(cache.preparing());
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();  // one slice: the first rows read
      step.apply(shop);
      if (!searchedBeforeTheEnd) {
        ASSERT_TRUE(test::processEventsUntil([&] { return !cache.preparing(); }));
      }
      const ProductRepository repository = shop.repository();
      for (const char *typedText : kTyped) {
        const QString typed = QString::fromUtf8(typedText);
        EXPECT_EQ(rowsOf(repository.search(typed, 40)), rowsOf(shop.statementAnswer(typed, 40))) << typedText;
      }
      EXPECT_FALSE(cache.preparing());
      cache.reset();
    }
  }
}

// The first search after the build answers what a later one does, and reads nothing whole itself.
TEST(ProductSearchPreparedTest, TheFirstSearchAfterTheBuildAnswersAsALaterOneWithoutReadingTheTable) {
  SearchedShop shop;
  shop.seed(QStringLiteral("more"), 400, 2600, 5);
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.reset();
  cache.prepare(shop.database());
  ASSERT_TRUE(test::processEventsUntil([&] { return !cache.preparing(); }));
  const qint64 rebuilds = cache.rebuilds();
  ASSERT_GT(cache.indexBytes(), 0) << "built before it was asked";
  const ProductRepository repository = shop.repository();
  std::vector<std::vector<std::string>> first;
  for (const char *typed : kTyped) first.push_back(rowsOf(repository.search(QString::fromUtf8(typed), 40)));
  EXPECT_EQ(cache.rebuilds(), rebuilds) << "the first search read the table again";
  // A later search, on an index the search itself built.
  cache.reset();
  for (std::size_t i = 0; i < std::size(kTyped); ++i) {
    EXPECT_EQ(rowsOf(repository.search(QString::fromUtf8(kTyped[i]), 40)), first[i]) << kTyped[i];
  }
  cache.reset();
}

}  // namespace tavro::product_search_cache_test
