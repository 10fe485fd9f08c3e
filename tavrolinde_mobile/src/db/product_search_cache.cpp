#include "tavrolinde_mobile/src/db/product_search_cache.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/fts_query.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace tavro {

// --- The in-memory index ---

namespace {

// The longest token the full-text index stores; longer ones are cut to this many bytes on both sides.
constexpr int kMaxTokenBytes = 32768;

fts5_api *fts5ApiOf(sqlite3 *connection) {
  fts5_api *api = nullptr;
  sqlite3_stmt *statement = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_pointer(statement, 1, static_cast<void *>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  return api;
}

int collectToken(void *context, int flags, const char *token, int bytes, int, int) {
  auto *tokens = static_cast<std::vector<std::string> *>(context);
  // No tokenizer the index uses marks colocated tokens; were one to, the sizes below would count them.
  (void)flags;
  tokens->emplace_back(token, std::size_t(std::min(bytes, kMaxTokenBytes)));
  return SQLITE_OK;
}

bool startsWith(const std::string &text, const std::string &prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

template <class T>
qint64 vectorBytes(const std::vector<T> &items) {
  return qint64(items.capacity() * sizeof(T));
}

}  // namespace

struct ProductSearchIndex::Tokenizer {
  fts5_tokenizer methods{};
  Fts5Tokenizer *instance = nullptr;
  ~Tokenizer() {
    if (instance) methods.xDelete(instance);
  }
};

ProductSearchIndex::ProductSearchIndex(sqlite3 *connection) : tokenizer_(std::make_unique<Tokenizer>()) {
  fts5_api *api = connection ? fts5ApiOf(connection) : nullptr;
  void *userData = nullptr;
  // No name: the default tokenizer, the one an index created without a tokenize option uses.
  if (!api || api->xFindTokenizer(api, nullptr, &userData, &tokenizer_->methods) != SQLITE_OK ||
      tokenizer_->methods.xCreate(userData, nullptr, 0, &tokenizer_->instance) != SQLITE_OK) {
    throw std::runtime_error("the connection has no full-text tokenizer");
  }
}

ProductSearchIndex::~ProductSearchIndex() = default;

std::vector<std::string> ProductSearchIndex::tokensOf(const std::string &text, int flags) const {
  std::vector<std::string> tokens;
  if (text.empty()) return tokens;
  const int rc = tokenizer_->methods.xTokenize(tokenizer_->instance, &tokens, flags, text.data(),
                                               int(text.size()), collectToken);
  if (rc != SQLITE_OK) throw std::runtime_error("the full-text tokenizer failed");
  return tokens;
}

void ProductSearchIndex::addTermIds(const std::string &text, std::vector<quint32> &ids) {
  if (text.empty()) return;
  struct Context {
    ProductSearchIndex *index;
    std::vector<quint32> *ids;
  } context{this, &ids};
  const auto collect = [](void *pointer, int, const char *token, int bytes, int, int) {
    auto *into = static_cast<Context *>(pointer);
    into->ids->push_back(into->index->termId(std::string_view(token, std::size_t(std::min(bytes, kMaxTokenBytes)))));
    return SQLITE_OK;
  };
  const int rc = tokenizer_->methods.xTokenize(tokenizer_->instance, &context, FTS5_TOKENIZE_DOCUMENT, text.data(),
                                               int(text.size()), collect);
  if (rc != SQLITE_OK) throw std::runtime_error("the full-text tokenizer failed");
}

quint32 ProductSearchIndex::termId(std::string_view term) {
  if (const auto found = termLookup_.find(term); found != termLookup_.end()) return found->second;
  quint32 id;
  if (!freeTerms_.empty()) {
    id = freeTerms_.back();
    freeTerms_.pop_back();
  } else {
    id = quint32(postings_.size());
    postings_.emplace_back();
  }
  const auto node = terms_.emplace(std::string(term), id).first;
  postings_[id].node = node;
  termLookup_.emplace(std::string_view(node->first), id);
  return id;
}

void ProductSearchIndex::unlink(quint32 slot) {
  Doc &doc = docs_[slot];
  ++generations_[slot];
  for (const quint32 id : doc.terms) {
    Term &term = postings_[id];
    ++term.stale;
    if (term.stale == term.postings.size()) {
      // A term no row holds any more leaves the dictionary, so that no prefix walks it.
      term.postings = {};
      term.stale = 0;
      termLookup_.erase(std::string_view(term.node->first));
      terms_.erase(term.node);
      freeTerms_.push_back(id);
    } else if (term.stale * 2 > term.postings.size()) {
      std::erase_if(term.postings, [this](const Posting &p) { return p.generation != generations_[p.slot]; });
      term.stale = 0;
    }
  }
  totalTokens_ -= doc.tokens;
  doc = Doc{};
}

void ProductSearchIndex::reserve(qsizetype rows) {
  if (rows <= 0) return;
  docs_.reserve(std::size_t(rows));
  generations_.reserve(std::size_t(rows));
  slotOf_.reserve(rows);
}

void ProductSearchIndex::put(const Row &row) {
  quint32 slot;
  if (const auto found = slotOf_.constFind(row.rowid); found != slotOf_.constEnd()) {
    slot = *found;
    unlink(slot);
  } else if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = quint32(docs_.size());
    docs_.emplace_back();
    generations_.push_back(0);
  }
  slotOf_.insert(row.rowid, slot);

  std::vector<quint32> ids;
  for (const std::string *column : {&row.name, &row.genericName, &row.manufacturer, &row.storageLocation}) {
    addTermIds(*column, ids);
  }
  const auto tokens = quint32(ids.size());
  std::sort(ids.begin(), ids.end());
  Doc &doc = docs_[slot];
  doc.rowid = row.rowid;
  doc.tokens = tokens;
  doc.listed = row.listed;
  for (std::size_t at = 0; at < ids.size();) {
    std::size_t end = at;
    while (end < ids.size() && ids[end] == ids[at]) ++end;
    doc.terms.push_back(ids[at]);
    postings_[ids[at]].postings.push_back(Posting{slot, generations_[slot], quint32(end - at)});
    at = end;
  }
  doc.terms.shrink_to_fit();
  totalTokens_ += tokens;
}

void ProductSearchIndex::remove(qint64 rowid) {
  const auto found = slotOf_.constFind(rowid);
  if (found == slotOf_.constEnd()) return;
  const quint32 slot = *found;
  slotOf_.erase(found);
  unlink(slot);
  freeSlots_.push_back(slot);
}

std::optional<QList<qint64>> ProductSearchIndex::ranked(const QStringList &pieces, int limit) const {
  if (pieces.isEmpty()) return std::nullopt;
  std::vector<std::string> prefixes;
  for (const QString &piece : pieces) {
    std::vector<std::string> tokens = tokensOf(piece.toStdString(), FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX);
    if (tokens.size() != 1) return std::nullopt;
    prefixes.push_back(std::move(tokens.front()));
  }
  QList<qint64> best;
  const qint64 rows = qint64(slotOf_.size());
  if (rows == 0 || limit <= 0) return best;

  // Per term: in how many rows, and how often in each, its prefix occurs.
  const std::size_t slotCount = docs_.size();
  std::vector<std::vector<quint32>> frequencies(prefixes.size());
  std::vector<std::vector<quint32>> hitSlots(prefixes.size());
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    std::vector<quint32> &frequency = frequencies[i];
    frequency.assign(slotCount, 0);
    for (auto it = terms_.lower_bound(prefixes[i]); it != terms_.end() && startsWith(it->first, prefixes[i]); ++it) {
      for (const Posting &posting : postings_[it->second].postings) {
        if (posting.generation != generations_[posting.slot]) continue;
        if (frequency[posting.slot] == 0) hitSlots[i].push_back(posting.slot);
        frequency[posting.slot] += posting.count;
      }
    }
    if (hitSlots[i].empty()) return best;
  }

  // bm25 as the index computes it: k1 1.2, b 0.75, every column weighing 1, the same operations in the same
  // order so that every score is the same double.
  constexpr double k1 = 1.2;
  constexpr double b = 0.75;
  const double averageTokens = double(totalTokens_) / double(rows);
  std::vector<double> idf(prefixes.size());
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    const qint64 hits = qint64(hitSlots[i].size());
    double value = std::log((double(rows - hits) + 0.5) / (double(hits) + 0.5));
    if (value <= 0.0) value = 1e-6;
    idf[i] = value;
  }
  std::size_t fewest = 0;
  for (std::size_t i = 1; i < prefixes.size(); ++i) {
    if (hitSlots[i].size() < hitSlots[fewest].size()) fewest = i;
  }
  std::vector<std::pair<double, qint64>> scored;
  scored.reserve(hitSlots[fewest].size());
  for (const quint32 slot : hitSlots[fewest]) {
    const Doc &doc = docs_[slot];
    if (!doc.listed) continue;
    bool all = true;
    for (std::size_t i = 0; i < prefixes.size() && all; ++i) all = frequencies[i][slot] > 0;
    if (!all) continue;
    const double tokens = double(doc.tokens);
    double score = 0.0;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
      const double f = double(frequencies[i][slot]);
      score += idf[i] * ((f * (k1 + 1.0)) / (f + k1 * (1 - b + b * tokens / averageTokens)));
    }
    scored.emplace_back(-1.0 * score, doc.rowid);
  }
  const std::size_t kept = std::min(scored.size(), std::size_t(limit));
  std::partial_sort(scored.begin(), scored.begin() + std::ptrdiff_t(kept), scored.end());
  best.reserve(qsizetype(kept));
  for (std::size_t i = 0; i < kept; ++i) best.append(scored[i].second);
  return best;
}

qint64 ProductSearchIndex::bytes() const {
  qint64 total = sizeof(*this) + vectorBytes(postings_) + vectorBytes(freeTerms_) + vectorBytes(docs_) +
                 vectorBytes(generations_) + vectorBytes(freeSlots_);
  for (const Term &term : postings_) total += vectorBytes(term.postings);
  for (const Doc &doc : docs_) total += vectorBytes(doc.terms);
  // A map node holds the key, the value and three pointers and a colour beside the allocator's header.
  for (const auto &[term, id] : terms_) {
    total += qint64(sizeof(std::pair<const std::string, quint32>) + 4 * sizeof(void *));
    if (term.size() >= sizeof(std::string)) total += qint64(term.capacity() + 1);
  }
  // A hash node: the view, the id, the next pointer and the kept hash; one pointer per bucket.
  total += qint64(termLookup_.size()) * qint64(sizeof(std::string_view) + 3 * sizeof(void *)) +
           qint64(termLookup_.bucket_count()) * qint64(sizeof(void *));
  total += qint64(slotOf_.capacity()) * qint64(sizeof(qint64) + sizeof(quint32) + 1);
  return total;
}

// --- The cache ---

namespace {

// total_changes(), data_version and schema_version: any write of this connection, a commit of another one,
// a schema change.
using DatabaseVersion = std::tuple<qint64, qint64, qint64>;

DatabaseVersion databaseVersion(SqliteDatabase &db) {
  const auto row = db.queryOne(QStringLiteral(
      "SELECT total_changes(), (SELECT data_version FROM pragma_data_version),"
      " (SELECT schema_version FROM pragma_schema_version)"));
  return {row->at(0).asInt(), row->at(1).asInt(), row->at(2).asInt()};
}

// The index's structure record: every write to the full-text index gives it new bytes, and nothing else does.
QByteArray indexStructure(SqliteDatabase &db) {
  const auto row = db.queryOne(QStringLiteral("SELECT block FROM products_fts_data WHERE id = 10"));
  return row && row->at(0).type() == SqlType::Blob ? row->at(0).asBlob() : QByteArray();
}

// The in-memory index answers the same as the statement only over an index the triggers keep current, that
// holds a row for every product, and that ranks by plain bm25.
bool indexFollowsTheTable(SqliteDatabase &db) {
  if (!productsFtsKeptCurrent(db)) return false;
  const auto row = db.queryOne(QStringLiteral(
      "SELECT (SELECT count(*) FROM products_fts_docsize) = (SELECT count(*) FROM products),"
      " NOT EXISTS (SELECT 1 FROM products_fts_config WHERE k IN ('rank', 'columnsize'))"));
  return row && row->at(0).asInt() == 1 && row->at(1).asInt() == 1;
}

// This connection's record of the products rows written since the index last read them (a trigger's body
// names its tables unqualified; the temporary table is found first). A row already recorded is ignored by
// its key (or replaced by itself, when the writing statement's own conflict clause takes the place of the
// trigger's, as the pull's OR REPLACE does): an insert that selected from its own table, as a NOT EXISTS
// guard does, copied that select into a scratch table first, at every row a pull writes.
constexpr const char *kChangeLog = R"sql(
CREATE TEMP TABLE IF NOT EXISTS product_search_changes (row INTEGER PRIMARY KEY);
CREATE TEMP TRIGGER IF NOT EXISTS product_search_changes_ai AFTER INSERT ON main.products BEGIN
  INSERT OR IGNORE INTO product_search_changes (row) VALUES (new.rowid);
END;
CREATE TEMP TRIGGER IF NOT EXISTS product_search_changes_ad AFTER DELETE ON main.products BEGIN
  INSERT OR IGNORE INTO product_search_changes (row) VALUES (old.rowid);
END;
CREATE TEMP TRIGGER IF NOT EXISTS product_search_changes_au AFTER UPDATE ON main.products BEGIN
  INSERT OR IGNORE INTO product_search_changes (row) VALUES (old.rowid);
  INSERT OR IGNORE INTO product_search_changes (row) VALUES (new.rowid);
END;
)sql";

// The text of products rows as the index triggers give it to the index (NULLs of the last three columns as
// empty text), and whether the search lists the row, straight from the connection: UTF-8 as SQLite hands
// it to the tokenizer.
constexpr const char *kRowsSql =
    "SELECT rowid, CAST(name AS TEXT), CAST(COALESCE(generic_name, '') AS TEXT),"
    " CAST(COALESCE(manufacturer, '') AS TEXT), CAST(COALESCE(storage_location, '') AS TEXT),"
    " (status != 'archived' AND is_catalog_ref = 0) IS 1 FROM main.products";

template <class Each>
void readIndexedRows(sqlite3 *connection, const std::string &sql, Each &&each) {
  sqlite3_stmt *statement = nullptr;
  if (sqlite3_prepare_v2(connection, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("product search rows: ") + sqlite3_errmsg(connection));
  }
  const auto text = [statement](int column) {
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
  };
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    ProductSearchIndex::Row row;
    row.rowid = sqlite3_column_int64(statement, 0);
    row.name = text(1);
    row.genericName = text(2);
    row.manufacturer = text(3);
    row.storageLocation = text(4);
    row.listed = sqlite3_column_int(statement, 5) == 1;
    each(row);
  }
  const std::string error = sqlite3_errmsg(connection);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) throw std::runtime_error("product search rows: " + error);
}

bool sameDatabase(const std::weak_ptr<AppDatabase> &kept, const std::shared_ptr<AppDatabase> &database) {
  return !kept.owner_before(database) && !database.owner_before(kept) && !kept.expired();
}

}  // namespace

struct ProductSearchCache::State {
  std::weak_ptr<AppDatabase> owner;
  // The statement's kept answers and the database version they belong to.
  DatabaseVersion answersVersion{-1, -1, -1};
  QHash<QString, QList<Product>> answers;
  // The in-memory index, the database version it is current at and the index structure it last read.
  std::unique_ptr<ProductSearchIndex> index;
  DatabaseVersion indexVersion{-1, -1, -1};
  QByteArray structure;
  // The version at which the table was last found not to be followable (so it is not asked again).
  std::optional<DatabaseVersion> declinedAt;
  // The index being built: the rows up to `lastRowid` are in it. Rows this connection changes meanwhile go to
  // the change log and are read again at the end; a commit of another connection or a schema change, which
  // the log does not see, starts the build again.
  struct Build {
    std::unique_ptr<ProductSearchIndex> index;
    qint64 lastRowid = 0;
    qint64 dataVersion = 0;
    qint64 schemaVersion = 0;
    qint64 ticket = 0;
    qint64 sliceMicros = ProductSearchCache::kBuildSliceMicros;
  };
  std::optional<Build> build;
};

ProductSearchCache::ProductSearchCache() : state_(std::make_unique<State>()) {}
ProductSearchCache::~ProductSearchCache() = default;

ProductSearchCache &ProductSearchCache::instance() {
  static ProductSearchCache cache;
  return cache;
}

void ProductSearchCache::clear() {
  state_->answers.clear();
  state_->answersVersion = {-1, -1, -1};
}

void ProductSearchCache::reset() {
  *state_ = State{};
  longestSliceMicros_ = 0;
}

qint64 ProductSearchCache::indexBytes() const { return state_->index ? state_->index->bytes() : 0; }

void ProductSearchCache::rebuildIndex(const std::shared_ptr<AppDatabase> &database) {
  SqliteDatabase &db = database->connection();
  beginBuild(database);
  if (!state_->build) return;
  while (!readBuildSlice(db, -1)) {
  }
  finishBuild(db);
}

void ProductSearchCache::beginBuild(const std::shared_ptr<AppDatabase> &database) {
  State &state = *state_;
  SqliteDatabase &db = database->connection();
  state.index.reset();
  state.build.reset();
  state.declinedAt.reset();
  if (!indexFollowsTheTable(db)) {
    state.declinedAt = databaseVersion(db);
    return;
  }
  db.exec(QString::fromUtf8(kChangeLog));
  db.exec(QStringLiteral("DELETE FROM temp.product_search_changes"));
  State::Build build;
  build.index = std::make_unique<ProductSearchIndex>(db.handle());
  if (const auto rows = db.queryOne(QStringLiteral("SELECT count(*) FROM main.products"))) {
    build.index->reserve(qsizetype(rows->at(0).asInt()));
  }
  const DatabaseVersion version = databaseVersion(db);
  build.dataVersion = std::get<1>(version);
  build.schemaVersion = std::get<2>(version);
  build.ticket = ++buildTickets_;
  state.build = std::move(build);
}

bool ProductSearchCache::readBuildSlice(SqliteDatabase &db, qint64 budgetMicros) {
  State::Build &build = *state_->build;
  // Rows in rowid order, a hundred or so per statement, until the slice's time is spent (no limit below 0):
  // the time is looked at between statements, so a statement's rows are what a slice may run over by.
  constexpr int kRowsPerRead = 128;
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    int read = 0;
    readIndexedRows(db.handle(),
                    std::string(kRowsSql) + " WHERE rowid > " + std::to_string(build.lastRowid) +
                        " ORDER BY rowid LIMIT " + std::to_string(kRowsPerRead),
                    [&](const ProductSearchIndex::Row &row) {
                      build.index->put(row);
                      build.lastRowid = row.rowid;
                      ++read;
                    });
    if (read < kRowsPerRead) return true;
    if (budgetMicros >= 0 &&
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count() >=
            budgetMicros) {
      return false;
    }
  }
}

void ProductSearchCache::finishBuild(SqliteDatabase &db) {
  State &state = *state_;
  std::unique_ptr<ProductSearchIndex> index = std::move(state.build->index);
  state.build.reset();
  // The rows this connection changed while the build read on: those still there are read again (a row read
  // before it changed holds its old words), the others went.
  std::vector<qint64> changed;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT row FROM temp.product_search_changes")))
    changed.push_back(row.at(0).asInt());
  if (!changed.empty()) {
    QSet<qint64> present;
    readIndexedRows(db.handle(), std::string(kRowsSql) + " WHERE rowid IN (SELECT row FROM temp.product_search_changes)",
                    [&](const ProductSearchIndex::Row &row) {
                      index->put(row);
                      present.insert(row.rowid);
                    });
    for (const qint64 rowid : changed) {
      if (!present.contains(rowid)) index->remove(rowid);
    }
    db.exec(QStringLiteral("DELETE FROM temp.product_search_changes"));
  }
  state.index = std::move(index);
  state.structure = indexStructure(db);
  state.indexVersion = databaseVersion(db);
  ++rebuilds_;
}

void ProductSearchCache::prepare(const std::shared_ptr<AppDatabase> &database, qint64 sliceMicros) {
  if (!database || !database->isOpen()) return;
  State &state = *state_;
  try {
    SqliteDatabase &db = database->connection();
    if (!sameDatabase(state.owner, database)) {
      reset();
      state.owner = database;
    }
    if (state.build) return;
    if (state.index) {
      // An index that can follow what changed is kept; one that would be read again whole is built now.
      const DatabaseVersion now = databaseVersion(db);
      if (std::get<2>(now) == std::get<2>(state.indexVersion) && std::get<1>(now) == std::get<1>(state.indexVersion)) {
        const auto row = db.queryOne(QStringLiteral("SELECT count(*) FROM temp.product_search_changes"));
        const qsizetype followed = std::max(kMaxFollowedRows, state.index->rowCount() / 10);
        if (row && row->at(0).asInt() <= followed) return;
      }
    }
    // Inside an open transaction the rows read may yet be rolled back: the first slice starts after it.
    if (sqlite3_get_autocommit(db.handle()) == 0) {
      state.index.reset();
      state.declinedAt.reset();
    } else {
      beginBuild(database);
      if (!state.build) return;
      state.build->sliceMicros = sliceMicros;
    }
  } catch (const std::exception &) {
    state.index.reset();
    state.build.reset();
    return;
  }
  scheduleBuildSlice(0);
}

bool ProductSearchCache::preparing() const { return state_->build.has_value(); }

void ProductSearchCache::scheduleBuildSlice(int delayMs) {
  QCoreApplication *application = QCoreApplication::instance();
  if (!application) return;
  const qint64 ticket = state_->build ? state_->build->ticket : 0;
  QTimer::singleShot(delayMs, application, [this, ticket] { runBuildSlice(ticket); });
}

void ProductSearchCache::runBuildSlice(qint64 ticket) {
  State &state = *state_;
  // A build begun while a transaction was open (ticket 0) begins at the first slice after it.
  if (ticket != 0 && (!state.build || state.build->ticket != ticket)) return;
  if (ticket == 0 && state.build) return;
  const std::shared_ptr<AppDatabase> database = state.owner.lock();
  if (!database || !database->isOpen()) {
    state.build.reset();
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    SqliteDatabase &db = database->connection();
    if (sqlite3_get_autocommit(db.handle()) == 0) {
      scheduleBuildSlice(5);
      return;
    }
    if (ticket == 0) {
      if (state.index) return;  // a search built it meanwhile
      beginBuild(database);
      if (!state.build) return;
    }
    const DatabaseVersion now = databaseVersion(db);
    if (std::get<1>(now) != state.build->dataVersion || std::get<2>(now) != state.build->schemaVersion) {
      const qint64 sliceMicros = state.build->sliceMicros;
      beginBuild(database);
      if (!state.build) return;
      state.build->sliceMicros = sliceMicros;
    }
    const bool complete = readBuildSlice(db, state.build->sliceMicros);
    if (complete) finishBuild(db);
    const qint64 spent =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    longestSliceMicros_ = std::max(longestSliceMicros_, spent);
    if (!complete) scheduleBuildSlice(0);
  } catch (const std::exception &) {
    // A connection that cannot keep the change log, or closed under the build: the next search decides.
    state.build.reset();
    state.index.reset();
  }
}

bool ProductSearchCache::syncIndex(const std::shared_ptr<AppDatabase> &database) {
  try {
    return followDatabase(database);
  } catch (const std::exception &) {
    // A connection that cannot keep the change log (read only, say) is answered by the statement.
    state_->index.reset();
    state_->build.reset();
    state_->declinedAt = databaseVersion(database->connection());
    return false;
  }
}

bool ProductSearchCache::followDatabase(const std::shared_ptr<AppDatabase> &database) {
  SqliteDatabase &db = database->connection();
  // Rows read inside an open transaction may yet be rolled back, and the change log with them.
  if (sqlite3_get_autocommit(db.handle()) == 0) return false;
  State &state = *state_;
  if (!sameDatabase(state.owner, database)) {
    reset();
    state.owner = database;
  }
  if (state.build) {
    // A build under way is finished now rather than begun again: its slices so far are kept.
    const DatabaseVersion at = databaseVersion(db);
    if (std::get<1>(at) != state.build->dataVersion || std::get<2>(at) != state.build->schemaVersion) {
      state.build.reset();
    } else {
      while (!readBuildSlice(db, -1)) {
      }
      finishBuild(db);
    }
  }
  const DatabaseVersion now = databaseVersion(db);
  if (!state.index) {
    if (state.declinedAt == now) return false;
    rebuildIndex(database);
    return state.index != nullptr;
  }
  if (now == state.indexVersion) return true;
  const bool schemaChanged = std::get<2>(now) != std::get<2>(state.indexVersion);
  const bool otherConnection = std::get<1>(now) != std::get<1>(state.indexVersion);
  if (schemaChanged || (otherConnection && indexStructure(db) != state.structure)) {
    rebuildIndex(database);
    return state.index != nullptr;
  }
  if (std::get<0>(now) != std::get<0>(state.indexVersion)) {
    std::vector<qint64> changed;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT row FROM temp.product_search_changes")))
      changed.push_back(row.at(0).asInt());
    if (!changed.empty()) {
      const qsizetype followed = std::max(kMaxFollowedRows, state.index->rowCount() / 10);
      if (qsizetype(changed.size()) > followed) {
        rebuildIndex(database);
        return state.index != nullptr;
      }
      // Rows still there are read again; the others went.
      QSet<qint64> present;
      readIndexedRows(db.handle(),
                      std::string(kRowsSql) + " WHERE rowid IN (SELECT row FROM temp.product_search_changes)",
                      [&](const ProductSearchIndex::Row &row) {
                        state.index->put(row);
                        present.insert(row.rowid);
                      });
      for (const qint64 rowid : changed) {
        if (!present.contains(rowid)) state.index->remove(rowid);
      }
      db.exec(QStringLiteral("DELETE FROM temp.product_search_changes"));
      state.structure = indexStructure(db);
    }
  }
  state.indexVersion = databaseVersion(db);
  return true;
}

std::optional<QList<qint64>> ProductSearchCache::rankedRowids(const std::shared_ptr<AppDatabase> &database,
                                                              QStringView typed, int limit) {
  const QStringList pieces = ftsQueryPieces(typed);
  if (pieces.isEmpty() || !syncIndex(database)) return std::nullopt;
  return state_->index->ranked(pieces, limit);
}

QList<Product> ProductSearchCache::answer(const std::shared_ptr<AppDatabase> &database, const QString &match, int limit,
                                          const std::function<QList<Product>()> &compute) {
  // What an open transaction shows may yet be rolled back, which no version tells: not kept.
  if (sqlite3_get_autocommit(database->connection().handle()) == 0) return compute();
  const DatabaseVersion version = databaseVersion(database->connection());
  State &state = *state_;
  if (!sameDatabase(state.owner, database)) {
    reset();
    state.owner = database;
  }
  if (state.answersVersion != version) {
    state.answers.clear();
    state.answersVersion = version;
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
