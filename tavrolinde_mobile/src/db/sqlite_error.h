// A failure reported by SQLite (or a misuse of the wrapper's own rules), carrying SQLite's extended result code.
// Repositories catch it where an outcome is expected (a unique violation, say) and turn that into an Err value.
#pragma once

#include <QString>

#include <stdexcept>

namespace tavro {

class SqliteError : public std::runtime_error {
 public:
  // `extendedCode` is SQLite's extended result code (SQLITE_CONSTRAINT_UNIQUE, ...); `sql` the statement
  // that failed, when there was one.
  SqliteError(int extendedCode, const QString &message, const QString &sql = {});

  int code() const { return code_; }                  // extended result code
  int primaryCode() const { return code_ & 0xff; }    // SQLITE_CONSTRAINT, SQLITE_BUSY, ...
  const QString &message() const { return message_; }  // SQLite's own text
  const QString &sql() const { return sql_; }

  bool isConstraint() const;
  bool isBusy() const;  // SQLITE_BUSY or SQLITE_LOCKED

 private:
  int code_;
  QString message_;
  QString sql_;
};

}  // namespace tavro
