// A scope in which a connection's commits do not wait for the disk, for writes that are made again when lost.
#pragma once

#include <QtGlobal>

namespace tavro {

class SqliteDatabase;

// While alive, a commit on the connection no longer waits for the disk (synchronous=NORMAL, which WAL keeps
// safe): a crash or a power cut still leaves every transaction whole or absent, but may drop the last ones
// committed. Only for writes that are made again when lost (an open's schema steps, the catalogue's pages),
// so that each of their many commits stops paying for a flush. The setting before it is restored when it
// goes, and the next commit under that setting flushes what was written before it as well. Inside a
// transaction it changes nothing (SQLite refuses the change there).
class SqliteRelaxedSync {
 public:
  explicit SqliteRelaxedSync(SqliteDatabase &db);
  ~SqliteRelaxedSync();
  SqliteRelaxedSync(const SqliteRelaxedSync &) = delete;
  SqliteRelaxedSync &operator=(const SqliteRelaxedSync &) = delete;

 private:
  SqliteDatabase *db_;
  qint64 previous_ = -1;  // the setting to restore; -1 when nothing was changed
};

}  // namespace tavro
