// Reading a picked product import file: a CSV text or an XLSX workbook becomes a table of text cells, the
// table's header is checked, blank rows dropped and the 500-row cap applied, and the data rows become import
// rows. Also the local duplicate test over those rows. Errors come back in English or Bengali.
//
// A workbook is untrusted: every archive entry is inflated in memory up to kMaxImportEntryBytes and the
// reading fails past it, whatever size the entry declares, and only the first 501 data rows keep their cells
// (the rest are only counted, so the too-many-rows error still names the real count). A few kilobytes of
// archive can inflate to millions of tiny cells or strings, so every count that grows with the input is
// capped too (cells in a row, cells kept, shared strings and their length, rows in a sheet).
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_import_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

class ProductRepository;

namespace product_import {

inline constexpr int kMaxImportRows = 500;
// A CSV row holds at most as many cells as a sheet has columns, and a cell at most as many characters as a
// sheet's cell; past either the reading stops with an error, so a file of one endless line never fills memory.
inline constexpr qsizetype kMaxImportColumns = 16384;
inline constexpr qsizetype kMaxImportCellChars = 32767;
// Far above what 500 rows need (a sheet of 500 full rows is well under a megabyte).
inline constexpr qint64 kMaxImportEntryBytes = 64LL * 1024 * 1024;
// The cells the kept rows (the header and the first 501 data rows) hold together, empty ones between
// filled ones included: 500 rows of 500 columns, far past any import sheet.
inline constexpr qsizetype kMaxImportKeptCells = 262144;
// A workbook's shared strings serve all of its sheets: 20,000 rows of 13 text columns fit.
inline constexpr qsizetype kMaxImportSharedStrings = 262144;
inline constexpr qsizetype kMaxImportSharedStringChars = 4 * 1024 * 1024;
// The most rows a sheet can have; a sheet with more is not a workbook's.
inline constexpr qint64 kMaxImportSheetRows = 1048576;

// Which cap a file broke.
enum class ImportLimit { columns, cellLength, keptCells, sharedStrings, sharedStringChars };

// Thrown from inside a reader when the file breaks a cap; the reader answers importLimitText for it.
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

// The rows of a read file: its header, and its non-blank data rows (cells all empty after trimming count
// as blank), of which only the first kMaxImportRows + 1 keep their cells. Throws ImportLimitError once the
// kept rows hold more than kMaxImportKeptCells cells.
class ImportTable {
 public:
  void addRow(QStringList cells);
  // False once the next row would only be counted: its cells need not be gathered beyond telling whether
  // it is blank.
  bool keepsNextRow() const { return !header_ || dataRows_.size() <= kMaxImportRows; }
  const std::optional<QStringList> &header() const { return header_; }
  const QList<QStringList> &dataRows() const { return dataRows_; }
  qint64 dataRowCount() const { return dataRowCount_; }

 private:
  std::optional<QStringList> header_;
  QList<QStringList> dataRows_;
  qint64 dataRowCount_ = 0;
  qsizetype keptCells_ = 0;
};

// Exactly one is meaningful: non-empty rows, or an error text.
struct ParsedImport {
  QList<ImportRow> rows;
  std::optional<QString> error;
};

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

// The shortest decimal text that reads back as `value`, the way the import prints floating cells.
QString shortestDoubleText(double value);

// UTF-8 with malformed sequences replaced by U+FFFD; a byte-order mark is kept for parseCsv to drop.
QString decodeImportCsv(const QByteArray &bytes);

// The CSV text as a table (byte-order mark, "sep=" line, delimiter detection among , ; tab |, quoted
// fields, CR / LF / CR LF row ends), checked by rowsFromTable. A row of more than kMaxImportColumns cells, a
// cell of more than kMaxImportCellChars characters or kept rows past kMaxImportKeptCells is an error, and no
// row is kept.
ParsedImport parseCsv(const QString &text, bool bn);

// The first sheet, in the workbook's own order, as a table; "Empty workbook" without sheets. A cell past
// the sheet's 16,384 columns (with or without its own reference), a text past kMaxImportCellChars, shared
// strings past their caps or kept rows past kMaxImportKeptCells give importLimitText, and no row. Throws
// ImportReadError when the bytes are not a readable workbook (more rows than a sheet holds included).
ParsedImport parseExcel(const QByteArray &bytes, bool bn);

// The header check, the data rows and the row cap.
ParsedImport rowsFromTable(const ImportTable &table, bool bn);

// By the name: ".csv" (any case) as CSV, everything else as a workbook; a file that cannot be read at all
// gives "Could not parse file".
ParsedImport readImportFile(const QString &fileName, const QByteArray &bytes, bool bn);

// "Could not parse file" / "ফাইল পার্স করা যায়নি".
QString couldNotParseText(bool bn);
// "File too large (max 64 MB)" for a cap of 64 MiB, in English or Bengali.
QString fileTooLargeText(qint64 limitBytes, bool bn);

// The names (as typed, once each, in file order) that already name a local product, compared trimmed and
// without letter case against every own product that is not archived, in one read. No repository (the
// database is not ready) gives an empty list.
QStringList findLocalDuplicates(const std::shared_ptr<ProductRepository> &repository, const QList<ImportRow> &rows);

}  // namespace product_import

}  // namespace tavro
