/*
 * Splits typed search text into pieces and quotes each as a prefix term. The splitter is separate,
 * so a caller can get the same pieces without the quoting.
 */
#include "tavrolinde_mobile/src/util/fts_query.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

QStringList ftsQueryPieces(QStringView typed) {
  QStringList pieces;
  QString text = trimText(typed);
  bool hasControl = false;
  for (QChar &c : text) {
    if (c.unicode() < 0x20) {
      c = QChar(u' ');
      hasControl = true;
    }
  }
  // Trims again because a control character at either end has just become a space.
  if (hasControl) text = trimText(text);
  qsizetype start = -1;
  const auto flush = [&](qsizetype end) {
    if (start < 0) return;
    pieces.append(text.mid(start, end - start));
    start = -1;
  };
  // Every white-space character lies in the Basic Multilingual Plane, so a unit-by-unit split is exact.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (isUnicodeWhiteSpace(text[i].unicode())) {
      flush(i);
    } else if (start < 0) {
      start = i;
    }
  }
  // Closes the last piece, which has no white space after it.
  flush(text.size());
  return pieces;
}

std::optional<QString> buildFtsMatchExpression(QStringView typed) {
  QStringList terms = ftsQueryPieces(typed);
  if (terms.isEmpty()) return std::nullopt;
  for (QString &term : terms) {
    // Doubling must come before the outer quotes are added, or those would be doubled too: 5"
    // becomes "5"""*.
    term.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    term = u'"' + term + QStringLiteral("\"*");
  }
  return terms.join(u' ');
}

}  // namespace tavro
