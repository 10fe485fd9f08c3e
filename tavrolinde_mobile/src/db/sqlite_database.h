// The one SQLite layer under every repository: a connection to a database file, opened in WAL mode with
// foreign keys enforced, plain SQL with `?` parameters only, a cache of prepared statements, transactions
// that never nest, and a counter of executed statements so a test can prove "one query, not N".
//
// Failures throw: opening a file that cannot be created or is not a database, and every error SQLite reports
// (constraint, syntax, busy), throw SqliteError; a nested transaction throws StateError. Everything runs on
// the one thread that opened the database.
#pragma once

#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/db/sqlite_error.h"
#include "tavrolinde_mobile/src/db/sqlite_statement.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct sqlite3;

namespace tavro {

namespace sqlite_detail {
class Connection;

template <class T>
struct IsCoroutineTask : std::false_type {};
template <class T>
struct IsCoroutineTask<QCoro::Task<T>> : std::true_type {};

template <class F, bool = std::is_invocable_v<F &>>
struct IsSynchronousBody : std::false_type {};
template <class F>
struct IsSynchronousBody<F, true>
    : std::bool_constant<!IsCoroutineTask<std::remove_cvref_t<std::invoke_result_t<F &>>>::value> {};
}  // namespace sqlite_detail

// Whether `F` may be the body of SqliteDatabase::transaction: callable without arguments and synchronous.
template <class F>
inline constexpr bool kIsSynchronousTransactionBody = sqlite_detail::IsSynchronousBody<std::remove_cvref_t<F>>::value;

class SqliteDatabase {
 public:
  // Opens (creating the file and its folders when missing) the database at `path`, switches it to WAL and
  // turns foreign keys on. Throws SqliteError when the file cannot be opened, is not a database, or refuses
  // either setting.
  explicit SqliteDatabase(const QString &path);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase &) = delete;
  SqliteDatabase &operator=(const SqliteDatabase &) = delete;

  const QString &path() const;

  // Runs a script of one or more statements without parameters (schema, pragmas). Stops at the first
  // failing statement.
  void exec(const QString &script);

  // One statement, prepared or taken from the cache. Named parameters (:name, @name, $name, ?NNN) and a
  // second statement in the text are refused.
  SqliteStatement prepare(const QString &sql);

  template <class... Args>
  QList<SqlRow> query(const QString &sql, const Args &...args) {
    return prepare(sql).query(args...);
  }
  // The first row, or none.
  template <class... Args>
  std::optional<SqlRow> queryOne(const QString &sql, const Args &...args) {
    return prepare(sql).queryOne(args...);
  }
  // Runs a statement to its end; returns the number of rows it changed.
  template <class... Args>
  qint64 execute(const QString &sql, const Args &...args) {
    return prepare(sql).execute(args...);
  }

  // BEGIN, `body`, COMMIT; on any exception from the body or the commit: ROLLBACK and rethrow the same
  // exception. Returns what the body returns. A transaction never nests (StateError) and is never held across
  // a co_await: a body returning a coroutine task does not compile.
  template <class F>
  std::invoke_result_t<F &> transaction(F &&body) {
    using R = std::invoke_result_t<F &>;
    static_assert(kIsSynchronousTransactionBody<F>,
                  "a transaction body must be synchronous: a transaction is never held across a co_await");
    beginTransaction();
    try {
      if constexpr (std::is_void_v<R>) {
        body();
        commitTransaction();
      } else {
        R result = body();
        commitTransaction();
        return std::forward<R>(result);
      }
    } catch (...) {
      rollbackAfterFailure();
      throw;
    }
  }
  bool inTransaction() const;

  qint64 lastInsertId() const;
  qint64 changes() const;  // rows changed by the last INSERT, UPDATE or DELETE

  // Statements run since the database was opened or the counter was reset: each run of a prepared statement
  // counts once however many rows it returns, each statement of an exec script once, and BEGIN, COMMIT and
  // ROLLBACK of a transaction once each.
  qint64 statementCount() const;
  void resetStatementCount();
  qsizetype cachedStatementCount() const;

  sqlite3 *handle() const;

  // Who writes through this connection now (the signed-in person's user id): the outbox asks it as each row is
  // stored, so that the row goes to the server as theirs whoever is signed in when it is pushed. None when
  // nobody is, or nothing was set.
  using WriterOf = std::function<std::optional<QString>()>;
  void setWriterOf(WriterOf writerOf) { writerOf_ = std::move(writerOf); }
  std::optional<QString> writerNow() const { return writerOf_ ? writerOf_() : std::nullopt; }

  // What the outbox does once rows stored in it are committed (wake the drain, count again what waits to be
  // sent), for rows a repository writes itself inside its own transaction. `noteOutboxRowStored` tells it at
  // once outside a transaction, else once after that transaction's COMMIT, and never for one rolled back.
  // `owner` is who set it: only that owner takes it back (a writer going away leaves a newer writer's).
  using OutboxRowsStored = std::function<void()>;
  void setOutboxRowsStored(OutboxRowsStored stored, const void *owner) {
    outboxRowsStored_ = std::move(stored);
    outboxRowsStoredOwner_ = owner;
  }
  void dropOutboxRowsStored(const void *owner) {
    if (owner != outboxRowsStoredOwner_) return;
    outboxRowsStored_ = nullptr;
    outboxRowsStoredOwner_ = nullptr;
  }
  void noteOutboxRowStored();

 private:
  void beginTransaction();
  void commitTransaction();
  void rollbackAfterFailure() noexcept;

  std::shared_ptr<sqlite_detail::Connection> connection_;
  WriterOf writerOf_;
  OutboxRowsStored outboxRowsStored_;
  const void *outboxRowsStoredOwner_ = nullptr;
  bool outboxRowsUncommitted_ = false;
};

}  // namespace tavro
