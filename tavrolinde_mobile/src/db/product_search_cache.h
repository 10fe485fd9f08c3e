// The counter's recent full-text answers, so that the short prefixes a cashier types again and again (one
// or two letters rank nearly the whole catalog) answer without ranking it again. An answer is kept only
// while the database is exactly as it was when it was computed: any row change made by this connection, a
// commit by another connection and any schema change (the index triggers disarmed or rearmed) drop them
// all. Answers are the same rows in the same order as the ranked query gives.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tavro {

class AppDatabase;

class ProductSearchCache {
 public:
  static constexpr int kMaxEntries = 128;

  // The cache of the process (there is one local database at a time).
  static ProductSearchCache &instance();

  // The answer for (match expression, limit) on `database`: the kept one when the database has not changed
  // since, else `compute()`, kept for next time.
  QList<Product> answer(const std::shared_ptr<AppDatabase> &database, const QString &match, int limit,
                        const std::function<QList<Product>()> &compute);

  void clear();
  // Answers served from the cache so far (the bench and tests read it).
  qint64 hits() const { return hits_; }

 private:
  struct State;
  ProductSearchCache();
  ~ProductSearchCache();
  std::unique_ptr<State> state_;
  qint64 hits_ = 0;
};

}  // namespace tavro
