/*
 * Builds the exception for SQLite failures: the full description goes to what(), while code,
 * message and SQL stay readable on their own.
 */
#include "tavrolinde_mobile/src/db/sqlite_error.h"

#include <sqlite3.h>

namespace tavro {

namespace sqlite_error_detail {

std::string describeSqliteError(int code, const QString &message, const QString &sql) {
  QString text = QStringLiteral("SQLite error %1 (%2): %3")
                     .arg(code)
                     .arg(QString::fromUtf8(sqlite3_errstr(code)), message);
  if (!sql.isEmpty()) text += QStringLiteral(" [in: %1]").arg(sql.simplified());
  return text.toStdString();
}

}  // namespace sqlite_error_detail

SqliteError::SqliteError(int extendedCode, const QString &message, const QString &sql)
    : std::runtime_error(sqlite_error_detail::describeSqliteError(extendedCode, message, sql)),
      code_(extendedCode),
      message_(message),
      sql_(sql) {}

// Extended codes carry the primary one in their low byte: SQLITE_CONSTRAINT_UNIQUE is 2067, and
// 2067 & 0xff is 19, SQLITE_CONSTRAINT.
bool SqliteError::isConstraint() const { return primaryCode() == SQLITE_CONSTRAINT; }

bool SqliteError::isBusy() const { return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED; }

}  // namespace tavro
