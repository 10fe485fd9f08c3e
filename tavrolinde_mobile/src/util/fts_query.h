// What the user types into the product search, as an SQLite full-text (FTS5) MATCH expression.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavro {

// Each white-space separated piece of `typed` becomes a quoted prefix term ("para"* "500"*), joined by
// spaces so all are required. Double quotes inside a piece are doubled and control characters (U+0000 to
// U+001F) count as spaces, so no input can leave its term or form an FTS5 operator: NEAR(, OR, * and -
// are searched as text. Nothing when no piece is left.
std::optional<QString> buildFtsMatchExpression(QStringView typed);

// The pieces of `typed` that buildFtsMatchExpression makes its terms of, in order, as typed (quotes not
// doubled); none when nothing is left.
QStringList ftsQueryPieces(QStringView typed);

}  // namespace tavro
