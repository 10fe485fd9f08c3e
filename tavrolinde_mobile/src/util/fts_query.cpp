#include "tavrolinde_mobile/src/util/fts_query.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

std::optional<QString> buildFtsMatchExpression(QStringView typed) {
  QString text = trimText(typed);
  if (text.isEmpty()) return std::nullopt;
  bool hasControl = false;
  for (QChar &c : text) {
    if (c.unicode() < 0x20) {
      c = QChar(u' ');
      hasControl = true;
    }
  }
  if (hasControl) {
    text = trimText(text);
    if (text.isEmpty()) return std::nullopt;
  }

  QStringList terms;
  qsizetype start = -1;
  const auto flush = [&](qsizetype end) {
    if (start < 0) return;
    QString piece = text.mid(start, end - start);
    piece.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    terms.append(u'"' + piece + QStringLiteral("\"*"));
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
  flush(text.size());
  if (terms.isEmpty()) return std::nullopt;
  return terms.join(u' ');
}

}  // namespace tavro
