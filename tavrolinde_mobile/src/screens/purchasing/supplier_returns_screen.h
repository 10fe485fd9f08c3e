// The returns of goods to suppliers ("/home/purchasing/supplier-returns"), in the server's order: a search
// (300 ms after the last key), status chips, a supplier and a date range, pages of 50 by cursor, and a
// reminder of the loaded drafts that have not taken stock out yet. A card opens the return; the app bar
// starts a new one. Every load carries a generation: an answer of a load that a later one replaced, and a
// further page asked under an earlier filter, are dropped, so the rows always match the filters shown.
#pragma once

#include <QDate>
#include <QString>

namespace tavro {

// Midnight of the picked calendar day in Dhaka (UTC+6) in epoch seconds, or the end of that day (the next
// midnight) when `endOfDay`; the machine's zone plays no part.
qint64 supplierReturnsDhakaEpochSeconds(QDate day, bool endOfDay);
// "1 return still in draft", "2 returns still in draft"; Bengali "<n>টি ফেরত এখনো খসড়া অবস্থায় আছে".
QString supplierReturnsDraftLine(int count, bool bengali);

}  // namespace tavro
