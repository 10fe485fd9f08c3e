// After a secret (a PIN hash, an identity number) was removed from a row, the text still lies in the frames
// of the write-ahead log: this folds the log into the file (whose freed space the connection overwrites, with
// secure_delete on) and empties it. Another reader may keep it from finishing now; then the next one does.
#pragma once

namespace tavro {

class SqliteDatabase;

// Never fails.
void foldWalAfterSecretRemoval(SqliteDatabase &db);

}  // namespace tavro
