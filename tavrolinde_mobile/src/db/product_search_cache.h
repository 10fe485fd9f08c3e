// What the counter's search keeps between keystrokes, so that the short prefixes a cashier types (one or two
// letters match most of the catalogue) answer within a frame, also right after a sale.
//
// First, the products' full-text index held in memory (ProductSearchIndex): it ranks exactly as the ranked
// statement does and is kept current from the rows that changed, which a temporary trigger of this
// connection records. Only the index's own changes touch it: a sale, an outbox row or a stock figure leaves
// it as it is, and the rows of an answer are read afresh every time. It is rebuilt from the table when it
// cannot follow: another connection changed the index, the schema changed (the index triggers disarmed or
// rearmed), the database is another one, or too many rows changed at once. While the index is not kept
// current by its triggers, or a transaction is open, the statement answers.
//
// The index is built a slice at a time between the event loop's other work once the database is there
// (`prepare`), so that the first search after the program opens, or after a pull replaced the catalogue, finds
// it built instead of reading the whole table while the cashier waits; a search asked before the build is
// done finishes it at once, and answers the same either way.
//
// Second, for what the in-memory index declines (a typed word that is a phrase to the tokenizer), the
// statement's recent answers, kept only while the database is exactly as it was when they were computed.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace tavro {

class AppDatabase;
class SqliteDatabase;

// The products' full-text index held in memory, so that the counter's search ranks a one- or two-letter
// prefix (which matches most of the catalogue) in a few milliseconds instead of walking the whole SQLite
// index with bm25 for every keystroke.
//
// It answers exactly what the ranked statement gives: the same tokens (it tokenizes with the index's own
// tokenizer, taken from the connection), the same bm25 arithmetic over the same figures (rows and tokens of
// the whole index, archived and reference rows included; the rows that match each term), and ties in
// ascending rowid order, as SQLite's sorter leaves them. Only the shop's own products that are not archived
// are answered. What it cannot answer the same way it declines, and the caller runs the statement: a typed
// word that the tokenizer splits into several tokens (a phrase) or into none.
//
// Kept current row by row (`put`, `remove`); `bytes()` is what it holds.
class ProductSearchIndex {
 public:
  // The text of one product as the index reads it (an empty text is indexed as nothing).
  struct Row {
    qint64 rowid = 0;
    std::string name, genericName, manufacturer, storageLocation;  // UTF-8, as SQLite hands them over
    bool listed = false;  // the search may answer it: not archived and the shop's own
  };

  // Tokenizes with the default full-text tokenizer of `connection` (the one products_fts uses). Throws
  // std::runtime_error when the connection has none.
  explicit ProductSearchIndex(sqlite3 *connection);
  ~ProductSearchIndex();
  ProductSearchIndex(const ProductSearchIndex &) = delete;
  ProductSearchIndex &operator=(const ProductSearchIndex &) = delete;

  // Makes room for this many rows at once, so that a build does not stop to move everything it holds
  // each time its tables fill.
  void reserve(qsizetype rows);
  // Adds the row, or replaces the one with its rowid.
  void put(const Row &row);
  void remove(qint64 rowid);

  // The rowids of the best `limit` listed rows for the typed pieces (each one required prefix), best first;
  // nullopt when a piece is not one token, so that only the statement can answer.
  std::optional<QList<qint64>> ranked(const QStringList &pieces, int limit) const;

  qsizetype rowCount() const { return qsizetype(slotOf_.size()); }
  // The memory held by the tables (capacities, not just sizes).
  qint64 bytes() const;

 private:
  // One row's occurrences of a term. A row that changes or goes leaves its postings behind, told apart by
  // the slot's generation; a term's list is compacted once they are half of it.
  struct Posting {
    quint32 slot;
    quint32 generation;
    quint32 count;
  };
  struct Doc {
    qint64 rowid = 0;
    quint32 tokens = 0;
    bool listed = false;
    std::vector<quint32> terms;  // distinct term ids
  };
  struct Term {
    std::vector<Posting> postings;
    std::size_t stale = 0;
    std::map<std::string, quint32>::iterator node;
  };
  struct Tokenizer;

  std::vector<std::string> tokensOf(const std::string &text, int flags) const;
  // Adds the term ids of the text's tokens to `ids`.
  void addTermIds(const std::string &text, std::vector<quint32> &ids);
  quint32 termId(std::string_view term);
  void unlink(quint32 slot);

  std::unique_ptr<Tokenizer> tokenizer_;
  std::map<std::string, quint32> terms_;  // in order, for the prefixes
  std::unordered_map<std::string_view, quint32> termLookup_;  // the same terms (their keys in terms_)
  std::vector<Term> postings_;  // by term id
  std::vector<quint32> freeTerms_;
  std::vector<Doc> docs_;  // by slot
  std::vector<quint32> generations_;  // by slot
  std::vector<quint32> freeSlots_;
  QHash<qint64, quint32> slotOf_;
  qint64 totalTokens_ = 0;
};

class ProductSearchCache {
 public:
  static constexpr int kMaxEntries = 128;
  // More changed rows than this (or a tenth of the catalogue, if more) rebuild the in-memory index instead.
  static constexpr qsizetype kMaxFollowedRows = 2000;

  // The cache of the process (there is one local database at a time).
  static ProductSearchCache &instance();

  // The rowids of the best `limit` of the shop's own products that are not archived for `typed`, best
  // first, from the in-memory index brought up to date; nullopt when the statement has to answer.
  std::optional<QList<qint64>> rankedRowids(const std::shared_ptr<AppDatabase> &database, QStringView typed,
                                            int limit);

  // The statement's answer for (match expression, limit) on `database`: the kept one when the database has
  // not changed since, else `compute()`, kept for next time.
  QList<Product> answer(const std::shared_ptr<AppDatabase> &database, const QString &match, int limit,
                        const std::function<QList<Product>()> &compute);

  // A slice of about four milliseconds at -O2 leaves most of a frame to the rest of the event loop.
  static constexpr qint64 kBuildSliceMicros = 4000;

  // Starts building the in-memory index of `database` in slices of about `sliceMicros` (at least a few
  // hundred rows each), each its own turn of the event loop; does nothing while one is under way, or when
  // the index there can follow the rows that changed. Without an event loop the build waits for the first
  // search.
  void prepare(const std::shared_ptr<AppDatabase> &database, qint64 sliceMicros = kBuildSliceMicros);
  // Whether a build that prepare() started is still under way.
  bool preparing() const;
  // The longest slice of those builds since the last reset(), in microseconds (the bench reads it: the
  // longest the event loop waited for the index).
  qint64 longestSliceMicros() const { return longestSliceMicros_; }

  // Forgets the kept answers; the in-memory index stays.
  void clear();
  // Drops everything kept, the in-memory index too: the workspace's catalogue is gone.
  void reset();

  // Statement answers served from the kept ones so far (the bench and tests read it).
  qint64 hits() const { return hits_; }
  // Times the in-memory index was built from the whole table.
  qint64 rebuilds() const { return rebuilds_; }
  // The memory the in-memory index holds now (0 without one).
  qint64 indexBytes() const;

 private:
  struct State;
  ProductSearchCache();
  ~ProductSearchCache();
  bool syncIndex(const std::shared_ptr<AppDatabase> &database);
  bool followDatabase(const std::shared_ptr<AppDatabase> &database);
  void rebuildIndex(const std::shared_ptr<AppDatabase> &database);
  // The build under way: begun (the change log emptied, a fresh index), read on by one slice (true once
  // every row is in), finished into the index searched.
  void beginBuild(const std::shared_ptr<AppDatabase> &database);
  bool readBuildSlice(SqliteDatabase &db, qint64 budgetMicros);
  void finishBuild(SqliteDatabase &db);
  void scheduleBuildSlice(int delayMs);
  void runBuildSlice(qint64 ticket);

  std::unique_ptr<State> state_;
  qint64 hits_ = 0;
  qint64 rebuilds_ = 0;
  qint64 buildTickets_ = 0;  // tells a slice the build it was scheduled for from a later one
  qint64 longestSliceMicros_ = 0;
};

}  // namespace tavro
