// Reading a picked product import file: a CSV text or an XLSX workbook becomes a table of text cells (the
// shared table reader, with its caps on untrusted files), the table's header is checked, blank rows dropped
// and the 500-row cap applied, and the data rows become import rows. Also the local duplicate test over those
// rows. Errors come back in English or Bengali, and from readImportFile also as words that tell them in either,
// for a page that tells its error again when its language is switched.
#pragma once

#include "tavrolinde_mobile/src/state/product_import_rows.h"
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {


namespace product_import {

inline constexpr int kMaxImportRows = 500;

// The table reading is shared with the other imports; these names stay usable here.
using tavro::cellString;
using tavro::couldNotParseText;
using tavro::decodeImportCsv;
using tavro::importCsvEncodingText;
using tavro::ImportLimit;
using tavro::ImportLimitError;
using tavro::importLimitText;
using tavro::ImportReadError;
using tavro::ImportTable;
using tavro::kMaxImportCellChars;
using tavro::kMaxImportColumns;
using tavro::kMaxImportEntryBytes;
using tavro::kMaxImportKeptCells;
using tavro::kMaxImportSharedStringChars;
using tavro::kMaxImportSharedStrings;
using tavro::kMaxImportSheetRows;
using tavro::WorkbookCell;

// A text told in English (false) or Bengali (true).
using ImportWords = std::function<QString(bool bn)>;

// Exactly one is meaningful: non-empty rows, or an error text.
struct ParsedImport {
  QList<ImportRow> rows;
  std::optional<QString> error;
  // The error in either language; set with every error of parseCsv, rowsFromTable and readImportFile.
  ImportWords errorWords{};
};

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

// By the name: ".csv" (any case) as CSV in the encoding decodeImportCsv finds, or importCsvEncodingText when
// it finds none; everything else as a workbook (as parseExcel reads it); a file that
// cannot be read at all gives "Could not parse file".
ParsedImport readImportFile(const QString &fileName, const QByteArray &bytes, bool bn);

// "File too large (max 64 MB)" for a cap of 64 MiB, in English or Bengali.
QString fileTooLargeText(qint64 limitBytes, bool bn);

// The names (as typed, once each, in file order) that already name a local product, compared trimmed and
// without letter case against the lower-case names `ownNameKeys` reads (every own product that is not
// archived), read once and only when a row has a name. No reader (the database is not ready) gives an
// empty list.
QStringList findLocalDuplicates(const std::function<QSet<QString>()> &ownNameKeys, const QList<ImportRow> &rows);

}  // namespace product_import

}  // namespace tavro
