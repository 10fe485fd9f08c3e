/*
 * Decodes CSV bytes, splits the text into rows and collects them in an ImportTable, which takes
 * the first row as its header, stores a limited number of data rows and counts the rest. Decoding
 * and splitting are separate steps: decodeImportCsv yields the text, readCsvTable walks it. A
 * broken cap surfaces as a thrown ImportLimitError, whose limit importLimitText words for the
 * user. Typed workbook cells become plain text through cellString.
 */
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"

#include "tavrolinde_mobile/src/util/decimal_text.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

namespace tavro {

bool isBlankImportRow(const QStringList &cells) {
  for (const QString &cell : cells) {
    if (!trimText(cell).isEmpty()) return false;
  }
  return true;
}

// Call this before the first addRow: countedWidth_ is worked out when the header arrives, and rows
// added earlier go unchecked.
void ImportTable::checkEveryRow(QStringList keyColumns, RowCheck check) {
  keyColumns_ = std::move(keyColumns);
  check_ = std::move(check);
}

void ImportTable::addRow(QStringList cells) {
  if (!header_) {
    keptCells_ = cells.size();
    for (qsizetype i = 0; i < cells.size(); ++i) {
      // The last match wins: key columns at indexes 2 and 5 give a width of 6. Without a match it
      // stays 0.
      if (keyColumns_.contains(trimText(cells.at(i)))) countedWidth_ = i + 1;
    }
    header_ = std::move(cells);
    return;
  }
  if (isBlankImportRow(cells)) return;
  ++dataRowCount_;
  // Counting comes first, so the position starts at 1. After the first refusal the check is not
  // called again.
  if (check_ && !firstRefusedRow_ && !check_(*header_, cells)) firstRefusedRow_ = dataRowCount_;
  // With maxRows_ at 500 the sizes 0 to 500 pass, so 501 rows keep their cells and later ones stop
  // here, counted and checked.
  if (dataRows_.size() > maxRows_) return;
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

namespace spreadsheet_csv_detail {

// The whole text, or none when any sequence is malformed in that encoding or the text holds a NUL (no
// spreadsheet's text does: it is UTF-16 without its mark, or not a text at all).
std::optional<QString> strictlyDecoded(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  if (encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0) return std::nullopt;
  // ConvertInitialBom keeps a byte-order mark as a character in the text. Stateless makes a
  // sequence cut off at the end an error instead of something held for a next call.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  // Storing the result in a QString is what runs the conversion, so hasError has to be asked after
  // it.
  QString text = decoder.decode(bytes);
  if (decoder.hasError() || text.contains(QChar(0))) return std::nullopt;
  return text;
}

// Windows-1252 from 0x80 to 0x9F; 0 where the code page has no character. The other bytes are Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::optional<QString> cp1252Decoded(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    // A plain char may be signed, and then bytes from 0x80 up would compare as negative and be
    // taken for control bytes.
    const auto b = static_cast<unsigned char>(byte);
    // Control bytes other than tab and line ends do not occur in a spreadsheet's text (a NUL is UTF-16 or a
    // binary file).
    if (b < 0x20 && b != '\t' && b != '\r' && b != '\n') return std::nullopt;
    if (b >= 0x80 && b <= 0x9F) {
      // 0x80 takes index 0 and becomes U+20AC; 0x81 has no character, so the file is refused. 0xE9
      // goes the Latin-1 way to U+00E9.
      if (kCp1252High[b - 0x80] == 0) return std::nullopt;
      text += QChar(kCp1252High[b - 0x80]);
    } else {
      text += QChar(char16_t(b));
    }
  }
  return text;
}

}  // namespace spreadsheet_csv_detail

std::optional<QString> decodeImportCsv(const QByteArray &bytes) {
  using namespace spreadsheet_csv_detail;
  const QByteArrayView view(bytes);
  if (view.startsWith("\xFF\xFE")) return strictlyDecoded(QStringConverter::Utf16LE, view);
  if (view.startsWith("\xFE\xFF")) return strictlyDecoded(QStringConverter::Utf16BE, view);
  // UTF-8 is tried before Windows-1252 because almost any bytes read as the latter: the UTF-8 pair
  // C3 A9 would turn into two wrong letters.
  if (std::optional<QString> utf8 = strictlyDecoded(QStringConverter::Utf8, view)) return utf8;
  // A file that says it is UTF-8 and is not is damaged, not written in another code page.
  if (view.startsWith("\xEF\xBB\xBF")) return std::nullopt;
  return cp1252Decoded(view);
}

QString importCsvEncodingText(bool bn) {
  return bn ? QStringLiteral("ফাইলের লেখার এনকোডিং চেনা যায়নি — Excel-এ “CSV UTF-8 (Comma delimited)” হিসেবে সেভ করে আবার বেছে নিন")
            : QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again");
}

void readCsvTable(QStringView text, QStringView delimiter, ImportTable &table) {
  // Left in, the mark would become part of the first header cell and keep an opening quote after
  // it from counting as one.
  if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
  QStringList row;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  const auto appendCell = [&] {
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
    finished.swap(row);
    bool allEmpty = true;
    for (const QString &cell : finished) allEmpty = allEmpty && cell.isEmpty();
    if (!allEmpty) table.addRow(std::move(finished));
  };
  bool fieldStart = true;
  while (i < n) {
    const QChar c = text[i];
    // A quote opens a quoted field at the field's start and is an ordinary character later, so 5"
    // keeps its quote. Inside, delimiters and line ends are text: "a""b" gives a"b. Text after the
    // closing quote joins the same field.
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
      fieldStart = false;
      continue;
    }
    // The delimiter must not be empty, since i advances by its size.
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
  // Closes a last row that has no line end: after "a," the row still gets its second, empty cell.
  // After a final line end all three tests fail.
  if (!fieldStart || !field.isEmpty() || !row.isEmpty()) endRow();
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
      return QDateTime::fromMSecsSinceEpoch(cell.millis, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    case WorkbookCell::Kind::timeOfDay:
      return QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell.millis)).toString(QStringLiteral("HH:mm:ss"));
  }
  return QString();
}

}  // namespace tavro
