// The search's kept answers: the same rows as the ranked query, dropped by any change to the database.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

QStringList namesOf(const QList<Product> &products) {
  QStringList names;
  for (const Product &product : products) names.append(product.name);
  return names;
}

void insertProduct(SqliteDatabase &db, const QString &id, const QString &name) {
  db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                            " VALUES (?, ?, ?, 100, 100, 1, '2025-01-01T00:00:00.000Z')"),
             id, QStringLiteral("SKU-") + id, name);
}

TEST(ProductSearchCacheTest, KeptAnswersGoWithEveryChangeOfTheDatabase) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("pos.sqlite3"));
  auto database = AppDatabase::openNow(path);
  insertProduct(database->connection(), QStringLiteral("p1"), QStringLiteral("Napa"));
  const ProductRepository repository(database, StockBranchScope::unscoped());
  ProductSearchCache &cache = ProductSearchCache::instance();
  cache.clear();
  const qint64 hitsBefore = cache.hits();
  EXPECT_EQ(namesOf(repository.search(QStringLiteral("na"))), QStringList{"Napa"});
  EXPECT_EQ(namesOf(repository.search(QStringLiteral("na"))), QStringList{"Napa"});
  EXPECT_EQ(cache.hits(), hitsBefore + 1) << "the second answer is the kept one";

  insertProduct(database->connection(), QStringLiteral("p2"), QStringLiteral("Napa Extra"));
  EXPECT_EQ(namesOf(repository.search(QStringLiteral("na"))).size(), 2) << "a write through this connection";

  {
    // A commit by another connection to the same file.
    SqliteDatabase other(path);
    insertProduct(other, QStringLiteral("p3"), QStringLiteral("Napadol"));
  }
  EXPECT_EQ(namesOf(repository.search(QStringLiteral("na"))).size(), 3);

  // Another database never reads this one's answers.
  QTemporaryDir second;
  auto fresh = AppDatabase::openNow(QDir(second.path()).filePath(QStringLiteral("pos.sqlite3")));
  const ProductRepository freshRepository(fresh, StockBranchScope::unscoped());
  EXPECT_TRUE(freshRepository.search(QStringLiteral("na")).isEmpty());
  cache.clear();
}

}  // namespace
}  // namespace tavro
