/*
 * Runs a truncating checkpoint and swallows whatever it throws, so failure never reaches the
 * caller.
 */
#include "tavrolinde_mobile/src/db/wal_scrub.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

void foldWalAfterSecretRemoval(SqliteDatabase &db) {
  try {
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  } catch (...) {
  }
}

}  // namespace tavro
