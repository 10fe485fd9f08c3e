/*
 * Turns an import file into rows keyed by column name, or into one error text in the user's
 * language. readImportFile picks the reader by file extension; CSV text goes through parseCsv,
 * which settles the delimiter and lets readCsvInto fill an ImportTable. rowsFromTable then checks
 * columns and row count and builds the rows. Size limits are enforced while reading, by throwing
 * ImportLimitError, so an oversized file stops early instead of filling memory. cellString gives
 * workbook cells their text form, and findLocalDuplicates compares finished rows with the products
 * on the device.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_import_readers.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QSet>
#include <QStringDecoder>
#include <QTime>

#include <array>
#include <charconv>
#include <cmath>

namespace tavro::product_import {

namespace import_csv_detail {

// Cells holding nothing but white space count as blank, which is wider than the test in
// readCsvInto, where a single space already keeps a row.
bool isBlankRow(const QStringList &cells) {
  for (const QString &cell : cells) {
    if (!trimText(cell).isEmpty()) return false;
  }
  return true;
}

// Lines split at CR, LF and CR LF, quotes not considered: what delimiter detection looks at.
QList<QStringView> firstLines(QStringView text, int limit) {
  // The lines are views into the text and not copies, so the text must outlive them.
  QList<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size() && lines.size() < limit; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // The last line may have no line break after it; an empty remainder is not added.
  if (lines.size() < limit && start < text.size()) lines.append(text.mid(start));
  return lines;
}

// Each candidate scores its occurrences in the first ten lines, plus 2 whenever a line has as many
// as the previous line that had some. For "a;b;c", "1;2;3" and "4,5;6;7" the semicolon gets 2+2+2
// plus two bonuses, 10 in all, and the comma gets 1. With no candidate in the text the comma
// stands.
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
    // Strictly greater, so on a tie the earlier candidate in the list wins. A candidate found only
    // after the tenth line scores 0, which still beats the starting -1.
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return QString(best);
}

// The delimiter must not be empty: it would match at every position and i would not move on.
// parseCsv ensures this by falling back to detectDelimiter.
void readCsvInto(QStringView text, QStringView delimiter, ImportTable &table) {
  QStringList row;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  const auto appendCell = [&] {
    // Tested before the append, so a row may hold exactly kMaxImportColumns cells and the next one
    // throws.
    if (row.size() >= kMaxImportColumns) throw ImportLimitError(ImportLimit::columns);
    row.append(field);
  };
  const auto growField = [&](QChar c) {
    if (field.size() >= kMaxImportCellChars) throw ImportLimitError(ImportLimit::cellLength);
    field += c;
  };
  const auto endRow = [&] {
    appendCell();
    field.clear();
    QStringList finished;
    // The swap leaves row empty for the next line while the finished cells move on to the table.
    finished.swap(row);
    bool allEmpty = true;
    for (const QString &cell : finished) allEmpty = allEmpty && cell.isEmpty();
    // Empty lines and lines of bare delimiters are dropped here, before the table can take one as
    // its header.
    if (!allEmpty) table.addRow(std::move(finished));
  };
  bool fieldStart = true;
  while (i < n) {
    const QChar c = text[i];
    // A quote opens a quoted cell at the start of a field only; further in, it is an ordinary
    // character. Inside quotes, delimiters and line breaks belong to the cell, and a doubled quote
    // stands for one. An unclosed quote runs to the end of the text.
    if (fieldStart && c == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            growField(QLatin1Char('"'));
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        growField(text[i]);
        ++i;
      }
      // Text after the closing quote is added to the same cell, so "ab"c reads as abc.
      fieldStart = false;
      continue;
    }
    // Compared as a piece of text and not as one character, because a "sep=" line may name a
    // longer delimiter.
    if (text.mid(i).startsWith(delimiter)) {
      appendCell();
      field.clear();
      i += delimiter.size();
      fieldStart = true;
      continue;
    }
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      endRow();
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      ++i;
      fieldStart = true;
      continue;
    }
    growField(c);
    fieldStart = false;
    ++i;
  }
  // A text ending in a line break leaves nothing open and adds no row. One ending in a delimiter,
  // such as "a,", still has a cell in row, so its empty last cell is added.
  if (!fieldStart || !field.isEmpty() || !row.isEmpty()) endRow();
}

}  // namespace import_csv_detail

void ImportTable::addRow(QStringList cells) {
  if (!header_) {
    // The size is read before the move, which leaves cells without its content. Header cells count
    // towards the limit on kept cells as well.
    keptCells_ = cells.size();
    header_ = std::move(cells);
    return;
  }
  if (import_csv_detail::isBlankRow(cells)) return;
  ++dataRowCount_;
  // Counting goes on after storing stops, so the error can name the real number of rows. One row
  // more than kMaxImportRows is kept at most, and rowsFromTable refuses such a table anyway.
  if (dataRows_.size() > kMaxImportRows) return;
  keptCells_ += cells.size();
  if (keptCells_ > kMaxImportKeptCells) throw ImportLimitError(ImportLimit::keptCells);
  dataRows_.append(std::move(cells));
}

QString importLimitText(ImportLimit limit, bool bn) {
  switch (limit) {
    case ImportLimit::columns:
      return (bn ? QStringLiteral("একটি সারিতে অনেক বেশি কলাম (সর্বোচ্চ %1)") : QStringLiteral("Too many columns in a row (max %1)"))
          .arg(kMaxImportColumns);
    case ImportLimit::cellLength:
      return (bn ? QStringLiteral("একটি ঘরের লেখা অনেক লম্বা (সর্বোচ্চ %1 অক্ষর)") : QStringLiteral("A cell is too long (max %1 characters)"))
          .arg(kMaxImportCellChars);
    case ImportLimit::keptCells:
      return (bn ? QStringLiteral("সারিগুলোতে অনেক বেশি ঘর (সর্বোচ্চ মোট %1টি)") : QStringLiteral("Too many cells in the rows (max %1 in all)"))
          .arg(kMaxImportKeptCells);
    case ImportLimit::sharedStrings:
      return (bn ? QStringLiteral("ওয়ার্কবুকে অনেক বেশি আলাদা লেখা (সর্বোচ্চ %1টি)") : QStringLiteral("Too many different texts in the workbook (max %1)"))
          .arg(kMaxImportSharedStrings);
    case ImportLimit::sharedStringChars:
      return (bn ? QStringLiteral("ওয়ার্কবুকের লেখাগুলো মোট অনেক লম্বা (সর্বোচ্চ %1 অক্ষর)")
                 : QStringLiteral("The workbook's texts are too long in all (max %1 characters)"))
          .arg(kMaxImportSharedStringChars);
  }
  return couldNotParseText(bn);
}

QString couldNotParseText(bool bn) {
  return bn ? QStringLiteral("ফাইল পার্স করা যায়নি") : QStringLiteral("Could not parse file");
}

QString fileTooLargeText(qint64 limitBytes, bool bn) {
  // Whole megabytes, rounded down: 5242880 bytes show as 5.
  const qint64 megabytes = limitBytes / (1024 * 1024);
  return (bn ? QStringLiteral("ফাইল অনেক বড় (সর্বোচ্চ %1 MB)") : QStringLiteral("File too large (max %1 MB)")).arg(megabytes);
}

QString decodeImportCsv(const QByteArray &bytes) {
  // With this flag a leading byte order mark stays in the text as U+FEFF, and parseCsv takes it
  // off.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

ParsedImport parseCsv(const QString &source, bool bn) {
  using namespace import_csv_detail;
  QStringView text(source);
  if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
  QString delimiter;
  if (text.startsWith(QLatin1String("sep="))) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    // A first line "sep=;" names the delimiter. For "sep=;" followed by CR LF and "name", end is 5
    // and rest is ";"; end then moves to 6 over the CR, and the text goes on at 7 with "name".
    const QString rest = trimText(text.mid(4, end - 4));
    if (end < text.size() && !rest.isEmpty()) {
      delimiter = rest;
      if (text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ++end;
      text = text.mid(end + 1);
    }
  }
  if (delimiter.isEmpty()) delimiter = detectDelimiter(text);
  ImportTable table;
  try {
    readCsvInto(text, delimiter, table);
  } catch (const ImportLimitError &limit) {
    // Rows read before the limit was hit are not returned; the result is the error alone.
    return ParsedImport{{}, importLimitText(limit.limit(), bn)};
  }
  return rowsFromTable(table, bn);
}

ParsedImport rowsFromTable(const ImportTable &table, bool bn) {
  const auto fail = [](QString text) { return ParsedImport{{}, std::move(text)}; };
  // The checks run from the whole file down to its rows, and the first that fails gives the
  // message. Column names are compared trimmed but with their case, so "Name" does not count as
  // "name".
  if (!table.header()) return fail(bn ? QStringLiteral("খালি ফাইল") : QStringLiteral("Empty file"));
  QStringList header;
  for (const QString &cell : *table.header()) header.append(trimText(cell));
  const QString missing = bn ? QStringLiteral("অনুপস্থিত কলাম: ") : QStringLiteral("Missing required column: ");
  for (const char *required : {"name", "mrp_minor"}) {
    if (!header.contains(QLatin1String(required))) return fail(missing + QLatin1String(required));
  }
  // Either selling price column will do, so the message names both.
  if (!header.contains(QLatin1String("selling_price_minor")) && !header.contains(QLatin1String("selling_price_per_piece_minor"))) {
    return fail(missing + QStringLiteral("selling_price_minor") + (bn ? QStringLiteral(" বা ") : QStringLiteral(" or ")) +
                QStringLiteral("selling_price_per_piece_minor"));
  }
  if (table.dataRowCount() == 0) return fail(bn ? QStringLiteral("কোনো ডেটা সারি নেই") : QStringLiteral("No data rows found"));
  if (table.dataRowCount() > kMaxImportRows) {
    return fail((bn ? QStringLiteral("অনেক বেশি সারি (%1); সর্বোচ্চ %2") : QStringLiteral("Too many rows (%1); max %2"))
                    .arg(table.dataRowCount())
                    .arg(kMaxImportRows));
  }
  ParsedImport parsed;
  for (const QStringList &cells : table.dataRows()) {
    ImportRow row;
    // The header decides the keys: a row with two cells under three columns gets an empty text for
    // the third, and cells beyond the header are ignored.
    for (qsizetype i = 0; i < header.size(); ++i) row.insert(header.at(i), i < cells.size() ? trimText(cells.at(i)) : QString());
    parsed.rows.append(std::move(row));
  }
  return parsed;
}

ParsedImport readImportFile(const QString &fileName, const QByteArray &bytes, bool bn) {
  try {
    // The extension is compared without regard to case. Whatever does not end in .csv is read as a
    // workbook.
    if (fileName.toLower().endsWith(QLatin1String(".csv"))) return parseCsv(decodeImportCsv(bytes), bn);
    return parseExcel(bytes, bn);
  } catch (const std::exception &) {
    return ParsedImport{{}, couldNotParseText(bn)};
  }
}

QString shortestDoubleText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // Zero is handled apart because its magnitude would fall into the exponent branch below; the
  // sign of a negative zero is kept.
  if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
  // The shortest digits that read back as the value, then placed: "1.5e-7" below 0.000001 and from 1e21
  // up, plain decimals (padded with zeros, never the binary value's further digits) between.
  std::array<char, 64> buffer{};
  // The longest shortest form of a double takes 24 characters, so 64 leave ample room and the
  // error code need not be read.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
  const QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  const bool negative = text.startsWith(QLatin1Char('-'));
  QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
  digits.remove(QLatin1Char('.'));
  const int exponent = text.mid(e + 1).toInt();
  const double magnitude = std::fabs(value);
  QString out;
  if (magnitude >= 1e21 || magnitude < 1e-6) {
    out = digits.left(1);
    if (digits.size() > 1) out += QLatin1Char('.') + digits.mid(1);
    out += QLatin1Char('e') + QString(exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(exponent));
  } else if (exponent >= 0) {
    // The exponent says how many digits stand before the point. 1200 arrives as "1.2e+03": digits
    // "12", whole 4, padded to "1200.0". 1234.5 has five digits and is cut after the fourth.
    const qsizetype whole = exponent + 1;
    if (digits.size() <= whole) {
      out = digits + QString(whole - digits.size(), QLatin1Char('0')) + QStringLiteral(".0");
    } else {
      out = digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
    }
  } else {
    // 0.00025 arrives as "2.5e-04": three zeros follow the point, then "25".
    out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
  }
  return negative ? QLatin1Char('-') + out : out;
}

QString cellString(const WorkbookCell &cell) {
  switch (cell.kind) {
    case WorkbookCell::Kind::none:
      return QString();
    case WorkbookCell::Kind::boolean:
      return cell.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case WorkbookCell::Kind::text:
      return cell.text;
    case WorkbookCell::Kind::wholeNumber:
      return QString::number(cell.whole);
    case WorkbookCell::Kind::floatingNumber:
      return shortestDoubleText(cell.floating);
    case WorkbookCell::Kind::date:
    case WorkbookCell::Kind::dateTime:
      // Milliseconds are read as UTC, so the device's time zone cannot shift the day: 0 gives
      // "1970-01-01T00:00:00.000Z".
      return QDateTime::fromMSecsSinceEpoch(cell.millis, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    case WorkbookCell::Kind::timeOfDay:
      // 3600000 gives "01:00:00". A value outside one day makes an invalid time, whose text is
      // empty.
      return QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell.millis)).toString(QStringLiteral("HH:mm:ss"));
  }
  return QString();
}

QStringList findLocalDuplicates(const std::shared_ptr<ProductRepository> &repository, const QList<ImportRow> &rows) {
  QStringList found;
  if (!repository) return found;
  // Every name is compared with the whole catalogue at once: a ranked search per name both misses an exact
  // name ranked below five longer ones and takes seconds for 500 rows over a large catalogue.
  std::optional<QSet<QString>> existing;
  QSet<QString> seen;
  for (const ImportRow &row : rows) {
    // Names are compared trimmed and in lower case, and ownProductNameKeys has to supply its keys
    // in that form. With the key "soap", the rows " Soap " and "SOAP" give one entry, "Soap", in
    // the spelling met first.
    const QString name = trimText(row.value(QStringLiteral("name")));
    if (name.isEmpty()) continue;
    const QString lower = name.toLower();
    if (seen.contains(lower)) continue;
    seen.insert(lower);
    // Fetched once, at the first row that has a name, so a file without names does not read the
    // catalogue.
    if (!existing) existing = repository->ownProductNameKeys();
    if (existing->contains(lower)) found.append(name);
  }
  return found;
}

}  // namespace tavro::product_import
