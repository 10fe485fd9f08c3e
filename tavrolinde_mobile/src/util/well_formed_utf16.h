// Texts from the local database, scans and the server can carry unpaired surrogates (a cut in the middle of
// an emoji, a damaged row). UTF-8 cannot encode them, so every such text is made well formed before it is
// stored, hashed or sent.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// Every high surrogate (U+D800–U+DBFF) is directly followed by a low one (U+DC00–U+DFFF), and no low
// surrogate stands alone.
bool isWellFormedUtf16(QStringView text);

// `text` itself when well formed (no copy is made); otherwise a copy with each unpaired surrogate replaced
// by U+FFFD. A high surrogate not followed by a low one is replaced and the next unit is looked at on its
// own, so "\uD800\uD800\uDC00" becomes "\uFFFD" followed by the pair.
QString wellFormedUtf16(const QString &text);

// Nothing stays nothing; a text goes through wellFormedUtf16.
std::optional<QString> wellFormedUtf16OrNull(const std::optional<QString> &text);

}  // namespace tavro
