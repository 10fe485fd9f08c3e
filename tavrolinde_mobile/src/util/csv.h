// CSV documents for spreadsheet programs: UTF-8 with a byte-order mark, rows ended by CRLF, and every cell
// that a spreadsheet could run as a formula defused with a leading apostrophe. Every export is built here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace tavro {

// A text starting with "=", "+", "-", "@", a tab or a carriage return, with an apostrophe put in front, so a
// spreadsheet shows it instead of running it; any other text (a leading space or line feed too) unchanged.
QString neutralizeCsvFormula(const QString &text);

// A text holding a comma, a double quote, a line feed or a carriage return, wrapped in double quotes with its
// quotes doubled; any other text unchanged.
QString csvEscape(const QString &text);

// A number with a fixed count of decimals (-10050 with 2 is -100.50): a money cell that keeps its paisa.
struct CsvDecimal {
  qint64 units = 0;
  int decimals = 0;
};
QVariant csvDecimal(qint64 units, int decimals);

// One cell. The value's text: nothing (an invalid or null variant) is empty; integers in decimal, doubles in
// their shortest round-trip form, a CsvDecimal with its decimals, booleans "true"/"false", a QDate as
// "yyyy-MM-dd", a QDateTime in UTC as "yyyy-MM-ddTHH:mm:ss.zzzZ", anything else as QVariant::toString gives it.
// A number is written as the number it is, so a spreadsheet adds it up (a negative one too). Any other text
// starting with a tab, a carriage return, "+", "-", "=" or "@" gets an apostrophe in front; then a text
// holding a comma, a double quote, a line feed or a carriage return is enclosed in double quotes with its
// quotes doubled. So the text -5,5 becomes "'-5,5".
QString csvCell(const QVariant &value);

// The byte-order mark U+FEFF, the header cells joined by ",", then for each row "\r\n" and its cells
// joined by ",". No line break after the last row.
QString csvDocument(const QVariantList &header, const QList<QVariantList> &rows);

// The same cells without the byte-order mark and with a line feed after every line, the header and the last
// row included: the form of the exports that other programs read line by line.
QString csvDocumentLf(const QVariantList &header, const QList<QVariantList> &rows);

// The document's UTF-8 bytes (EF BB BF first, from the mark). Unpaired surrogates become U+FFFD first, so
// the bytes are always valid UTF-8.
QByteArray csvBytes(const QString &csv);

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::CsvDecimal)
