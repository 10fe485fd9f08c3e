// A weighed product's stock is kept in thousandths of the unit it is priced per (grams of a kilogram price,
// millilitres of a litre price), the unit its sale lines are weighed in. Files written before kept such stock
// in whole kilograms or litres; this step turns their rows into thousandths once.
#pragma once

namespace tavro {

class SqliteDatabase;

// The user version of a file whose weighed stock is in thousandths.
inline constexpr int kWeighedStockInThousandthsVersion = 38;

// On a file below that version, in one transaction with the version itself: the lots, movements and stock
// take lines of products sold by weight or volume in kilograms or litres (one in grams or millilitres already
// counted thousandths), and the unsent outbox rows that carry those quantities, are multiplied by 1,000.
// Changes nothing on a file at that version or above.
void applyWeighedStockMigration(SqliteDatabase &db, int fromVersion);

}  // namespace tavro
