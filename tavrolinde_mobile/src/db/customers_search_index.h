// The customers' trigram index: an external-content FTS5 table over the name, the Bengali name and the phone
// of `customers`, kept current by three triggers.
//
// A customer is searched by any part of those texts, which no b-tree index answers: a text nobody matched
// read every customer of the shop. The index narrows a text of three characters or more to the rows that hold
// it (it folds letter case at least as widely as the search does); the search still applies its own filter.
// The connection's recursive_triggers make an INSERT OR REPLACE fire the delete trigger for the row it replaces.
#pragma once

namespace tavro {

class SqliteDatabase;

// Run on every open: a file from before the index gets it, filled once from the customers it already holds.
void applyCustomersSearchIndex(SqliteDatabase &db);

}  // namespace tavro
