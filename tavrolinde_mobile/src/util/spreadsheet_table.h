// Reading a picked import file into a table of text cells: a CSV text or the first sheet of an XLSX
// workbook. Both imports (products and vehicles) read through here and then check the table their own way.
//
// A file is untrusted: every archive entry is inflated in memory up to kMaxImportEntryBytes and the reading
// fails past it, whatever size the entry declares, and only the first maxRows + 1 data rows keep their cells
// (the rest are only counted, so a too-many-rows error still names the real count). A few kilobytes of
// archive can inflate to millions of tiny cells or strings, so every count that grows with the input is
// capped too (cells in a row, cells kept, shared strings and their length, rows in a sheet).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tavro {

// A CSV row holds at most as many cells as a sheet has columns, and a cell at most as many characters as a
// sheet's cell; past either the reading stops with an error, so a file of one endless line never fills memory.
inline constexpr qsizetype kMaxImportColumns = 16384;
inline constexpr qsizetype kMaxImportCellChars = 32767;
// Far above what an import needs (a sheet of 500 full rows is well under a megabyte).
inline constexpr qint64 kMaxImportEntryBytes = 64LL * 1024 * 1024;
// The cells the kept rows hold together, empty ones between filled ones included: 500 rows of 500 columns,
// far past any import sheet.
inline constexpr qsizetype kMaxImportKeptCells = 262144;
// A workbook's shared strings serve all of its sheets: 20,000 rows of 13 text columns fit.
inline constexpr qsizetype kMaxImportSharedStrings = 262144;
inline constexpr qsizetype kMaxImportSharedStringChars = 4 * 1024 * 1024;
// The most rows a sheet can have; a sheet with more is not a workbook's.
inline constexpr qint64 kMaxImportSheetRows = 1048576;
// How deep the elements of a workbook part may nest (a cell's text run lies seven deep). Each open element
// costs the XML reader memory, and a part of 64 MiB nests millions deep: a deeper part is malformed.
inline constexpr int kMaxImportXmlDepth = 64;

// Which cap a file broke.
enum class ImportLimit { columns, cellLength, keptCells, sharedStrings, sharedStringChars };

// Thrown from inside a reader when the file breaks a cap; the caller answers importLimitText for it.
class ImportLimitError : public std::runtime_error {
 public:
  explicit ImportLimitError(ImportLimit limit) : std::runtime_error("import file past a cap"), limit_(limit) {}
  ImportLimit limit() const { return limit_; }

 private:
  ImportLimit limit_;
};

// "Too many columns in a row (max 16384)" and the like, in English or Bengali.
QString importLimitText(ImportLimit limit, bool bn);

// The reader could not read the file at all: a damaged archive, a legacy workbook, broken XML.
class ImportReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Could not parse file" / "ফাইল পার্স করা যায়নি".
QString couldNotParseText(bool bn);

// The rows of a read file: its header, and its non-blank data rows (cells all empty after trimming count
// as blank), of which only the first maxRows + 1 keep their cells. Throws ImportLimitError once the kept rows
// hold more than kMaxImportKeptCells cells.
class ImportTable {
 public:
  // Whether a data row passes a check the caller must see on every row, kept or only counted.
  using RowCheck = std::function<bool(const QStringList &header, const QStringList &cells)>;

  explicit ImportTable(int maxRows) : maxRows_(maxRows) {}

  // Every non-blank data row is checked; the first that fails is remembered by its position among the
  // non-blank data rows. A row that is only counted carries, at their positions, the cells up to the last of
  // `keyColumns` in the header (the columns the check reads), and after them only its filled cells.
  void checkEveryRow(QStringList keyColumns, RowCheck check);

  void addRow(QStringList cells);
  // False once the next row would only be counted: its cells need not be gathered beyond telling whether
  // it is blank (and the leading countedWidth() columns for the check).
  bool keepsNextRow() const { return !header_ || dataRows_.size() <= maxRows_; }
  // How many leading columns a counted row must keep at their positions.
  qsizetype countedWidth() const { return countedWidth_; }
  int maxRows() const { return maxRows_; }
  const std::optional<QStringList> &header() const { return header_; }
  const QList<QStringList> &dataRows() const { return dataRows_; }
  qint64 dataRowCount() const { return dataRowCount_; }
  // The position (from 1, among non-blank data rows) of the first row the check refused.
  std::optional<qint64> firstRefusedRow() const { return firstRefusedRow_; }

 private:
  int maxRows_;
  std::optional<QStringList> header_;
  QList<QStringList> dataRows_;
  qint64 dataRowCount_ = 0;
  qsizetype keptCells_ = 0;
  QStringList keyColumns_;
  RowCheck check_;
  qsizetype countedWidth_ = 0;
  std::optional<qint64> firstRefusedRow_;
};

// True when every cell is empty after trimming.
bool isBlankImportRow(const QStringList &cells);

// One workbook cell, typed.
struct WorkbookCell {
  enum class Kind { none, boolean, text, wholeNumber, floatingNumber, date, dateTime, timeOfDay };
  Kind kind = Kind::none;
  QString text;
  bool boolean = false;
  qint64 whole = 0;
  double floating = 0;
  // Milliseconds since the epoch for dates and date-times (UTC); milliseconds into the day for a time.
  qint64 millis = 0;
};

// The cell's text: "true"/"false"; the text; the digits of a whole number; a floating number's shortest
// round-trip text with ".0" on whole values (exponent form from 1e21 up and below 0.000001); a date or
// date-time as "yyyy-MM-ddTHH:mm:ss.zzzZ" in UTC (dates at midnight); a time as "HH:mm:ss".
QString cellString(const WorkbookCell &cell);

// A CSV file's text, read in the encoding it was certainly written in: UTF-16 behind its byte-order mark,
// UTF-8 (with or without its mark) when every sequence is well formed, else Windows-1252 (what a spreadsheet
// program saves as plain "CSV" on a Western system) when every byte is a character of that code page. None
// for anything else: guessing would put wrong letters into names without a word. A byte-order mark is kept
// for the CSV reader to drop.
std::optional<QString> decodeImportCsv(const QByteArray &bytes);

// Why decodeImportCsv refused a file, and how to save it so it reads, in English or Bengali.
QString importCsvEncodingText(bool bn);

// The CSV text's rows into the table: a leading byte-order mark dropped, cells split at `delimiter`, fields
// in double quotes (a doubled quote is one quote), rows ended by CR, LF or CR LF; rows of only empty cells
// are left out. A row of more than kMaxImportColumns cells or a cell of more than kMaxImportCellChars
// characters throws ImportLimitError.
void readCsvTable(QStringView text, QStringView delimiter, ImportTable &table);

// The first sheet, in the workbook's own order, into the table; false when the workbook has no sheet. A
// cell past the sheet's 16,384 columns (with or without its own reference), a text past kMaxImportCellChars,
// shared strings past their caps or kept rows past kMaxImportKeptCells throw ImportLimitError; bytes that are
// not a readable workbook (more rows than a sheet holds included) throw ImportReadError.
bool readWorkbookTable(const QByteArray &bytes, ImportTable &table);

}  // namespace tavro
