// A prepared statement lent by SqliteDatabase::prepare. Values enter the SQL only by binding to `?`
// parameters. When the object goes away the statement is reset and handed back to the database's cache, so
// preparing the same SQL text again reuses it.
//
//   auto insert = db.prepare("INSERT INTO item(sku, price) VALUES (?, ?)");
//   for (const auto &item : items) insert.execute(item.sku, item.price);
#pragma once

#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/db/sqlite_error.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace tavro {

namespace sqlite_detail {
class Connection;
}

class SqliteStatement {
 public:
  SqliteStatement(SqliteStatement &&other) noexcept;
  SqliteStatement &operator=(SqliteStatement &&other) noexcept;
  SqliteStatement(const SqliteStatement &) = delete;
  SqliteStatement &operator=(const SqliteStatement &) = delete;
  ~SqliteStatement();

  const QString &sql() const { return sql_; }
  int parameterCount() const;

  // Resets the statement and binds `args` to its `?` parameters in order: qint64 and other integers, double,
  // bool (0/1), QString and const char* (UTF-8 text), QByteArray (blob), std::optional of those (none is
  // NULL), nullptr (NULL) or an SqlValue. The number of arguments must match the parameters.
  template <class... Args>
  SqliteStatement &bind(const Args &...args) {
    resetAndClearBindings();
    int index = 1;
    (bindValue(index++, SqlValue(args)), ...);
    expectParameterCount(int(sizeof...(Args)));
    return *this;
  }
  void bindValue(int index, const SqlValue &value);  // 1-based

  // Steps once: true when a row is ready to read, false when the statement has finished.
  bool step();
  int columnCount() const;
  QString columnName(int index) const;
  SqlValue column(int index) const;  // of the current row, with the type SQLite stored
  SqlRow row() const;                // the current row
  // Rewinds to run again; the bindings stay.
  void reset();

  // Bind, run to the end and rewind.
  template <class... Args>
  QList<SqlRow> query(const Args &...args) {
    bind(args...);
    return collectRows();
  }
  template <class... Args>
  std::optional<SqlRow> queryOne(const Args &...args) {
    bind(args...);
    return collectFirstRow();
  }
  // Returns the number of rows changed.
  template <class... Args>
  qint64 execute(const Args &...args) {
    bind(args...);
    return runToEnd();
  }

  sqlite3_stmt *handle() const { return stmt_; }

 private:
  friend class SqliteDatabase;
  SqliteStatement(const std::shared_ptr<sqlite_detail::Connection> &connection, sqlite3_stmt *stmt, QString sql);

  std::shared_ptr<sqlite_detail::Connection> connection() const;
  void resetAndClearBindings();
  void expectParameterCount(int given) const;
  QList<SqlRow> collectRows();
  std::optional<SqlRow> collectFirstRow();
  qint64 runToEnd();
  void giveBack() noexcept;

  std::weak_ptr<sqlite_detail::Connection> connection_;
  sqlite3_stmt *stmt_ = nullptr;
  QString sql_;
  bool started_ = false;  // stepped since the last reset: counted once per run
  bool hasRow_ = false;
  mutable std::shared_ptr<const QStringList> columnNames_;
};

}  // namespace tavro
