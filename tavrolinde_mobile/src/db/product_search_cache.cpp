#include "tavrolinde_mobile/src/db/product_search_cache.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QHash>

#include <tuple>

namespace tavro {

struct ProductSearchCache::State {
  std::weak_ptr<AppDatabase> owner;
  // total_changes(), data_version and schema_version when the answers were computed.
  std::tuple<qint64, qint64, qint64> version{-1, -1, -1};
  QHash<QString, QList<Product>> answers;
};

ProductSearchCache::ProductSearchCache() : state_(std::make_unique<State>()) {}
ProductSearchCache::~ProductSearchCache() = default;

ProductSearchCache &ProductSearchCache::instance() {
  static ProductSearchCache cache;
  return cache;
}

void ProductSearchCache::clear() {
  state_->answers.clear();
  state_->owner.reset();
}

QList<Product> ProductSearchCache::answer(const std::shared_ptr<AppDatabase> &database, const QString &match, int limit,
                                          const std::function<QList<Product>()> &compute) {
  SqliteDatabase &db = database->connection();
  const auto row = db.queryOne(QStringLiteral(
      "SELECT total_changes(), (SELECT data_version FROM pragma_data_version),"
      " (SELECT schema_version FROM pragma_schema_version)"));
  const std::tuple<qint64, qint64, qint64> version{row->at(0).asInt(), row->at(1).asInt(), row->at(2).asInt()};
  State &state = *state_;
  const bool sameOwner = !state.owner.owner_before(database) && !database.owner_before(state.owner) && !state.owner.expired();
  if (!sameOwner || state.version != version) {
    state.answers.clear();
    state.owner = database;
    state.version = version;
  }
  const QString key = QString::number(limit) + QLatin1Char('|') + match;
  if (const auto found = state.answers.constFind(key); found != state.answers.constEnd()) {
    ++hits_;
    return *found;
  }
  QList<Product> computed = compute();
  if (state.answers.size() >= kMaxEntries) state.answers.clear();
  state.answers.insert(key, computed);
  return computed;
}

}  // namespace tavro
