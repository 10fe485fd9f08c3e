/*
 * Turns a picked file into import rows in two stages: bytes or text fill an ImportTable, then the
 * table becomes rows keyed by header name. readImportFile picks the CSV or workbook route, and
 * both end in rowsFromTable, which refuses a bad table before it builds a row. Refusals pass
 * through failed, which pairs the text in the current language with a function that can tell it in
 * the other. findLocalDuplicates works afterwards on the finished rows.
 */
#include "tavrolinde_mobile/src/state/product_import_readers.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

#include <array>

namespace tavro::product_import {

namespace import_csv_detail {

// Lines split at CR, LF and CR LF, quotes not considered: what delimiter detection looks at.
QList<QStringView> firstLines(QStringView text, int limit) {
  QList<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size() && lines.size() < limit; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    // CR LF is one break: without this extra step the LF would add an empty line and use up part
    // of the limit.
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // A last line without a line end still counts, unless the limit was already reached.
  if (lines.size() < limit && start < text.size()) lines.append(text.mid(start));
  return lines;
}

// Each candidate scores its occurrences in the first ten lines, plus 2 whenever a line has as many
// as the previous line that held it. For "a;b;c" followed by "1,5;2;3" the comma scores 1 and the
// semicolon 2 + 2 + 2 = 6, so the semicolon wins.
QString detectDelimiter(QStringView text) {
  static const std::array<QChar, 4> candidates{QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};
  const QList<QStringView> lines = firstLines(text, 10);
  QChar best = QLatin1Char(',');
  qint64 bestScore = -1;
  for (const QChar candidate : candidates) {
    if (!text.contains(candidate)) continue;
    qint64 score = 0;
    qsizetype previous = -1;
    for (const QStringView line : lines) {
      if (line.isEmpty()) continue;
      const qsizetype count = line.count(candidate);
      if (count == 0) continue;
      score += count;
      if (count == previous) score += 2;
      previous = count;
    }
    // The strict comparison gives a tie to the earlier candidate, so "a,b;c" is split at the
    // comma. A text with none of the four keeps the comma too.
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return QString(best);
}

}  // namespace import_csv_detail

namespace import_read_detail {

ParsedImport failed(ImportWords words, bool bn) {
  ParsedImport parsed;
  parsed.error = words(bn);
  // Moved last, since the line above still has to call it.
  parsed.errorWords = std::move(words);
  return parsed;
}

ImportWords limitWords(ImportLimit limit) {
  return [limit](bool bn) { return importLimitText(limit, bn); };
}

// Why the table's rows cannot be taken; none when they can.
ImportWords tableProblem(const ImportTable &table) {
  // The first problem found is the one told: header, then columns, then row count. An empty
  // function means no problem, which is what rowsFromTable tests for.
  if (!table.header()) return [](bool bn) { return bn ? QStringLiteral("খালি ফাইল") : QStringLiteral("Empty file"); };
  QStringList header;
  for (const QString &cell : *table.header()) header.append(trimText(cell));
  // The columns missing, any one of which would do.
  const auto missing = [](QStringList columns) -> ImportWords {
    return [columns = std::move(columns)](bool bn) {
      return (bn ? QStringLiteral("অনুপস্থিত কলাম: ") : QStringLiteral("Missing required column: ")) +
             columns.join(bn ? QStringLiteral(" বা ") : QStringLiteral(" or "));
    };
  };
  for (const char *required : {"name", "mrp_minor"}) {
    if (!header.contains(QLatin1String(required))) return missing({QString::fromLatin1(required)});
  }
  if (!header.contains(QLatin1String("selling_price_minor")) && !header.contains(QLatin1String("selling_price_per_piece_minor"))) {
    return missing({QStringLiteral("selling_price_minor"), QStringLiteral("selling_price_per_piece_minor")});
  }
  if (table.dataRowCount() == 0) return [](bool bn) { return bn ? QStringLiteral("কোনো ডেটা সারি নেই") : QStringLiteral("No data rows found"); };
  if (table.dataRowCount() > kMaxImportRows) {
    // The count is captured by value because these words may be called after the table is gone.
    // 500 rows pass, 501 do not.
    return [count = table.dataRowCount()](bool bn) {
      return (bn ? QStringLiteral("অনেক বেশি সারি (%1); সর্বোচ্চ %2") : QStringLiteral("Too many rows (%1); max %2")).arg(count).arg(kMaxImportRows);
    };
  }
  return {};
}

// The first sheet as parseExcel reads it, its errors with their words.
ParsedImport readWorkbook(const QByteArray &bytes, bool bn) {
  ImportTable table(kMaxImportRows);
  try {
    // False from the reader means there was no sheet to read. A limit error is caught below so
    // that its own text is told; other exceptions leave this function, and readImportFile turns
    // them into its general text.
    if (!readWorkbookTable(bytes, table)) {
      return failed([](bool inBn) { return inBn ? QStringLiteral("খালি ওয়ার্কবুক") : QStringLiteral("Empty workbook"); }, bn);
    }
  } catch (const ImportLimitError &limit) {
    return failed(limitWords(limit.limit()), bn);
  }
  return rowsFromTable(table, bn);
}

}  // namespace import_read_detail

QString fileTooLargeText(qint64 limitBytes, bool bn) {
  // Whole mebibytes, rounded down: 67108864 bytes give 64.
  const qint64 megabytes = limitBytes / (1024 * 1024);
  return (bn ? QStringLiteral("ফাইল অনেক বড় (সর্বোচ্চ %1 MB)") : QStringLiteral("File too large (max %1 MB)")).arg(megabytes);
}

ParsedImport parseCsv(const QString &source, bool bn) {
  using namespace import_csv_detail;
  QStringView text(source);
  // The mark has to go first: it would hide a "sep=" line and otherwise stick to the first header
  // name.
  if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
  QString delimiter;
  if (text.startsWith(QLatin1String("sep="))) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    const QString rest = trimText(text.mid(4, end - 4));
    // The line is consumed only when a row end follows it and the trimmed value is not empty.
    // "sep=;" CR LF "name;sku" gives ";" and leaves the text starting at "name". In other cases
    // the text stays whole and the delimiter is detected.
    if (end < text.size() && !rest.isEmpty()) {
      delimiter = rest;
      if (text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ++end;
      text = text.mid(end + 1);
    }
  }
  if (delimiter.isEmpty()) delimiter = detectDelimiter(text);
  ImportTable table(kMaxImportRows);
  try {
    readCsvTable(text, delimiter, table);
  } catch (const ImportLimitError &limit) {
    return import_read_detail::failed(import_read_detail::limitWords(limit.limit()), bn);
  }
  return rowsFromTable(table, bn);
}

ParsedImport rowsFromTable(const ImportTable &table, bool bn) {
  // This check must come before the loop below, which dereferences the header without testing it.
  if (ImportWords problem = import_read_detail::tableProblem(table)) return import_read_detail::failed(std::move(problem), bn);
  QStringList header;
  for (const QString &cell : *table.header()) header.append(trimText(cell));
  ParsedImport parsed;
  for (const QStringList &cells : table.dataRows()) {
    ImportRow row;
    // The header sets the width: a row with fewer cells gets empty text for the rest, and cells
    // beyond the header are dropped. With the header name, sku, strength, the row "Soap,S1" has an
    // empty strength.
    for (qsizetype i = 0; i < header.size(); ++i) row.insert(header.at(i), i < cells.size() ? trimText(cells.at(i)) : QString());
    parsed.rows.append(std::move(row));
  }
  return parsed;
}

ParsedImport readImportFile(const QString &fileName, const QByteArray &bytes, bool bn) {
  try {
    if (fileName.toLower().endsWith(QLatin1String(".csv"))) {
      const std::optional<QString> text = decodeImportCsv(bytes);
      if (!text) return import_read_detail::failed(importCsvEncodingText, bn);
      return parseCsv(*text, bn);
    }
    return import_read_detail::readWorkbook(bytes, bn);
  } catch (const std::exception &) {
    return import_read_detail::failed(couldNotParseText, bn);
  }
}

QStringList findLocalDuplicates(const std::function<QSet<QString>()> &ownNameKeys, const QList<ImportRow> &rows) {
  QStringList found;
  // ownProductNameKeysReader returns an empty function when it has no repository, and calling one
  // would throw.
  if (!ownNameKeys) return found;
  // Every name is compared with the whole catalogue at once: a ranked search per name both misses an exact
  // name ranked below five longer ones and takes seconds for 500 rows over a large catalogue.
  std::optional<QSet<QString>> existing;
  QSet<QString> seen;
  for (const ImportRow &row : rows) {
    const QString name = trimText(row.value(QStringLiteral("name")));
    if (name.isEmpty()) continue;
    const QString lower = name.toLower();
    // Rows named "Soap" and " SOAP " share the key "soap", so the catalogue is asked once and the
    // first spelling is the one reported.
    if (seen.contains(lower)) continue;
    seen.insert(lower);
    if (!existing) existing = ownNameKeys();
    if (existing->contains(lower)) found.append(name);
  }
  return found;
}

}  // namespace tavro::product_import
