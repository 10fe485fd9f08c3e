// Tables that older files hold in an older shape and that are therefore rebuilt (create a copy, move the
// rows, drop the old table, rename the copy). The scripts create these tables from the same column text, with
// the name quoted as SQLite writes it after a rename, so a rebuilt file holds exactly the definition a new
// file holds.
#pragma once

#include <QString>

namespace tavro {

class SqliteDatabase;

// The column list, from "(" to ")", with which the scripts create `table` today: one of "drafts",
// "stock_movements", "stock_take_items", "stock_transfer_items". Empty for any other name.
QString tableColumnsDefinition(const QString &table);

// Rebuilds a `drafts` table from before workspace scoping into the scoped shape, in one transaction: every
// row is kept under the workspace "__unknown__" with its id, lines, customer and time stamps (its payments,
// if the old table had any, are not carried over). Returns false, changing nothing, when `drafts` already has
// `workspace_id` or does not exist. On any error the transaction is rolled back and the error propagates.
bool rebuildDraftsForWorkspaceScope(SqliteDatabase &db);

}  // namespace tavro
