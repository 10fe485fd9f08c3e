// What a queued row of a kind is called where a page names it (the counter's outbox sheet, a stock sheet naming
// a refused row that touches its batch).
#pragma once

#include <QString>

namespace tavro {

// The known kinds by name, any other with "." and "_" as spaces and the first letter upper-cased, "Change"
// when that leaves nothing.
QString outboxKindLabel(const QString &kind, bool bengali);

}  // namespace tavro
