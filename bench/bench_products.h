// Many products (and their batches) seeded into a bench store (bench_store.h), for the benches that read a big
// catalogue.
//
// Product n (from 0) has the id "prd_" and n in six digits unless the bench names its own, its batch k the
// id "<product id>_b<k>" and the number "B<k>" unless the bench names them; every row is stamped 2025-01-01
// unless the bench gives its own updated_at. The rest of each row comes from the bench, as columns and values
// (seedRows, bench_store.h): a column the bench leaves out keeps the table's default. The products go first,
// then their batches, in one transaction (the caller's, or one of their own) with the full-text triggers
// dropped and the index rebuilt once after, as the catalogue download writes them.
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
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavro::bench {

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

inline void seedProducts(SqliteDatabase &db, const ProductSeed &seed) {
  const auto stamped = [](SeedColumns columns) {
    const bool own = std::any_of(columns.begin(), columns.end(), [](const auto &column) { return qstrcmp(column.first, "updated_at") == 0; });
    if (!own) columns.emplace_back("updated_at", QStringLiteral("2025-01-01T00:00:00.000Z"));
    return columns;
  };
  const auto write = [&] {
    dropProductsFtsTriggers(db);
    seedRows(db, "products", seed.count, [&](int n) {
      SeedColumns row{{"id", seed.id(n)}};
      for (auto &column : seed.product ? seed.product(n) : SeedColumns{}) row.push_back(std::move(column));
      return stamped(std::move(row));
    });
    seedRows(db, "batches", seed.count * seed.batchesPerProduct, [&](int i) {
      const int n = i / seed.batchesPerProduct;
      const int k = i % seed.batchesPerProduct;
      const QString productId = seed.id(n);
      SeedColumns row{{"id", seed.batchId(productId, n, k)}, {"product_id", productId}, {"batch_no", seed.batchNo(n, k)}};
      for (auto &column : seed.batch ? seed.batch(n, k) : SeedColumns{}) row.push_back(std::move(column));
      return stamped(std::move(row));
    });
    recreateProductsFtsTriggersAndRebuild(db);
  };
  if (db.inTransaction()) {
    write();
  } else {
    db.transaction(write);
  }
}

// A store seeded once with `seed` and kept until the teardown after the last bench (bench_kept.h).
inline BenchStore *seededShop(const ProductSeed &seed) {
  BenchStore &shop = keep(std::make_unique<BenchStore>());
  seedProducts(shop.connection(), seed);
  return &shop;
}

}  // namespace tavro::bench
