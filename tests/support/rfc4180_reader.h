// A plain RFC 4180 reader for reading exports back in tests, independent of the program's own CSV code:
// fields split by commas, records by CRLF (or a lone LF), a quoted field may hold commas, line breaks and
// doubled quotes; a leading byte-order mark is not part of the first field.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavro::test {

inline QList<QStringList> readRfc4180(QString text) {
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  bool any = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == u'"') {
      quoted = true;
      any = true;
    } else if (c == u',') {
      record.append(field);
      field.clear();
      any = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      if (any || !field.isEmpty()) record.append(field);
      records.append(record);
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  if (any || !field.isEmpty()) {
    record.append(field);
    records.append(record);
  }
  return records;
}

}  // namespace tavro::test
