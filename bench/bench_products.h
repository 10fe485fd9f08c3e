// Many products (and their batches) seeded into a bench store (bench_store.h), for the benches that read a big
// catalogue.
//
// Product n (from 0) has the id "prd_" and n in six digits unless the bench names its own, its batch k the
// id "<product id>_b<k>" and the number "B<k>" unless the bench names them; every row is stamped 2025-01-01. The rest of each row comes
// from the bench, as columns and values: a column the bench leaves out keeps the table's default. The rows go
// in one transaction with the full-text triggers dropped and the index rebuilt once after, as the catalogue
// download writes them.
#pragma once

#include "bench/bench_kept.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QLatin1Char>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavro::bench {

// A row's columns beyond those the seeding names itself, with their values; every row of one table names
// the same columns in the same order.
using SeedColumns = std::vector<std::pair<const char *, SqlValue>>;

inline QString seededProductId(int n) { return QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0')); }

struct ProductSeed {
  int count = 100000;
  std::function<QString(int n)> id = seededProductId;
  std::function<SeedColumns(int n)> product{};
  int batchesPerProduct = 0;
  std::function<SeedColumns(int n, int k)> batch{};
  std::function<QString(const QString &productId, int n, int k)> batchId = [](const QString &productId, int, int k) {
    return productId + QStringLiteral("_b%1").arg(k);
  };
  std::function<QString(int n, int k)> batchNo = [](int, int k) { return QStringLiteral("B%1").arg(k); };
};

namespace bench_products_detail {

// "INSERT INTO <table> (<named>, <columns>, updated_at) VALUES (?, …, '2025-01-01T00:00:00.000Z')"
inline QString insertSql(const char *table, const QStringList &named, const SeedColumns &columns) {
  QStringList names = named;
  for (const auto &column : columns) names.append(QString::fromLatin1(column.first));
  return QStringLiteral("INSERT INTO %1 (%2, updated_at) VALUES (%3'2025-01-01T00:00:00.000Z')")
      .arg(QLatin1String(table), names.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(names.size()));
}

inline QList<SqlValue> rowValues(QList<SqlValue> named, const SeedColumns &columns) {
  for (const auto &column : columns) named.append(column.second);
  return named;
}

}  // namespace bench_products_detail

inline void seedProducts(SqliteDatabase &db, const ProductSeed &seed) {
  using namespace bench_products_detail;
  dropProductsFtsTriggers(db);
  const QStringList productNamed{QStringLiteral("id")};
  const QStringList batchNamed{QStringLiteral("id"), QStringLiteral("product_id"), QStringLiteral("batch_no")};
  QString productSql;
  QString batchSql;
  db.transaction([&] {
    for (int n = 0; n < seed.count; ++n) {
      const QString id = seed.id(n);
      const SeedColumns product = seed.product(n);
      if (productSql.isEmpty()) productSql = insertSql("products", productNamed, product);
      executeWithArgs(db, productSql, rowValues({id}, product));
      for (int k = 0; k < seed.batchesPerProduct; ++k) {
        const SeedColumns batch = seed.batch(n, k);
        if (batchSql.isEmpty()) batchSql = insertSql("batches", batchNamed, batch);
        const QList<SqlValue> named{seed.batchId(id, n, k), id, seed.batchNo(n, k)};
        executeWithArgs(db, batchSql, rowValues(named, batch));
      }
    }
  });
  recreateProductsFtsTriggersAndRebuild(db);
}

// A store seeded once with `seed` and kept until the teardown after the last bench (bench_kept.h).
inline BenchStore *seededShop(const ProductSeed &seed) {
  BenchStore &shop = keep(std::make_unique<BenchStore>());
  seedProducts(shop.connection(), seed);
  return &shop;
}

}  // namespace tavro::bench
