/*
 * Feeds file bytes to readImportFile and checks the rows, or the one error message, that come
 * back. CSV cases vary delimiters, line ends, encodings and headers; workbook cases are written by
 * libxlsxwriter, or put together from raw XML where the exact stored markup matters. Some parsed
 * rows go on to coerceImportRows, which turns cells into typed values or into issues keyed by row
 * index, and to findLocalDuplicates, which compares names with those in a real database. The cap
 * tests sit on both sides of a limit where they can, so a limit moved by one shows.
 */
#include "tavrolinde_mobile/src/state/product_import_readers.h"

#include "tavrolinde_mobile/src/state/product_import_rows.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"
#include "tests/support/deep_nesting.h"
#include "tests/support/fake_clock.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_database.h"
#include "tests/support/xlsx_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstring>
#include <iostream>

namespace tavro::product_import_readers_test {

using namespace product_import;

// The smallest header that passes: a name, an MRP and one of the two selling price columns.
const char *const kHeader = "name,mrp_minor,selling_price_minor";

QString names(const ParsedImport &parsed) {
  QStringList list;
  for (const ImportRow &row : parsed.rows) list.append(row.value(QStringLiteral("name")));
  return list.join(QLatin1Char('|'));
}

ParsedImport csv(const QByteArray &bytes, bool bn = false) { return readImportFile(QStringLiteral("p.csv"), bytes, bn); }

// The count leaves out the header line: rowsCsv(2) gives the header, then P0 and P1.
QByteArray rowsCsv(int count, const char *header = kHeader) {
  QByteArray text = QByteArray(header) + "\n";
  for (int i = 0; i < count; ++i) text += "P" + QByteArray::number(i) + ",100,90\n";
  return text;
}

// A case fills either names or error. The other stays empty and is compared too, so a file that
// fails must also yield no rows.
struct CsvCase {
  const char *label;
  QByteArray bytes;
  QString names;    // the names read, joined by "|"
  QString error;    // or the error
};

TEST(ProductImportCsv, ReadsTheLayoutsShopsSave) {
  // A tie shows in the error. "name;mrp_minor,selling_price_minor" holds one semicolon and one
  // comma; split at the comma, its first column is called "name;mrp_minor", so the name column is
  // missing, while a split at the semicolon would have found it. The sep line picks the delimiter
  // only when it names one and ends in a line break; otherwise it is read as the header.
  const QList<CsvCase> cases = {
      {"bom and crlf", "\xEF\xBB\xBFname,mrp_minor,selling_price_minor\r\nNapa,100,90\r\nAce,5,4\r\n", "Napa|Ace", {}},
      {"semicolons with a bom", "\xEF\xBB\xBFname;mrp_minor;selling_price_minor\r\nNapa;100;90\r\nAce;5;4\r\n", "Napa|Ace", {}},
      {"sep line", "sep=;\nname;mrp_minor;selling_price_minor\nNapa, 500;1;2\n", "Napa, 500", {}},
      {"sep line without a line end is data", "sep=;", {}, "Missing required column: name"},
      {"empty sep line is data", "sep=\nname,mrp_minor,selling_price_minor\nA,1,2\n", {}, "Missing required column: name"},
      {"tab", "name\tmrp_minor\tselling_price_minor\nNapa\t1\t2\n", "Napa", {}},
      {"bar", "name|mrp_minor|selling_price_minor\nNapa|1|2\n", "Napa", {}},
      // Equal scores: the comma wins over the semicolon, the semicolon over the tab.
      {"comma beats semicolon on a tie", "name;mrp_minor,selling_price_minor\nA;1,2\n", {}, "Missing required column: name"},
      {"semicolon beats tab on a tie", "name\tmrp_minor;selling_price_minor\nA\t1;2\n", {}, "Missing required column: name"},
      {"quoted delimiters, line breaks and quotes",
       "name,mrp_minor,selling_price_minor\n\"Napa, 500\",\"1\",2\n\"Line\nbreak \"\"x\"\"\",3,4\n", "Napa, 500|Line\nbreak \"x\"", {}},
      {"cr alone", "name,mrp_minor,selling_price_minor\rA,1,2\rB,3,4", "A|B", {}},
      {"blank rows", "\nname,mrp_minor,selling_price_minor\n\nA,1,2\n,,\n  ,  ,\nB,3,4\n\n", "A|B", {}},
  };
  for (const CsvCase &c : cases) {
    const ParsedImport parsed = csv(c.bytes);
    EXPECT_EQ(parsed.error.value_or(QString()), c.error) << c.label;
    EXPECT_EQ(names(parsed), c.names) << c.label;
  }
}

// A file's bytes as a UTF-16 text with its byte-order mark, low byte first or high byte first.
QByteArray utf16(const QString &text, bool littleEndian) {
  QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const QChar c : text) {
    // Splits the 16-bit unit by hand, so the result does not depend on the machine's byte order.
    // "A" is 0x0041 and becomes 41 00 with the low byte first, 00 41 with the high byte first.
    const char low = char(c.unicode() & 0xFF);
    const char high = char(c.unicode() >> 8);
    bytes.append(littleEndian ? low : high);
    bytes.append(littleEndian ? high : low);
  }
  return bytes;
}

// What a file reads as: each row as "name=mrp_minor" or "Row n: the message that refuses it", joined by
// "|"; or the reading's error.
QString readAs(const QByteArray &bytes, bool bn = false) {
  const ParsedImport parsed = csv(bytes, bn);
  if (parsed.error) return *parsed.error;
  const ImportCoercedRows coerced = coerceImportRows(parsed.rows);
  QStringList shown;
  int sent = 0;
  for (int i = 0; i < parsed.rows.size(); ++i) {
    if (coerced.issues.contains(i)) {
      shown.append(QStringLiteral("Row %1: %2").arg(i + 1).arg(importRowIssueText(coerced.issues.value(i), bn)));
    } else {
      // Refused rows have no entry in coerced.rows, so the accepted ones need their own counter.
      // With the second of three rows refused, the third has i = 2 but sits at index 1. An empty
      // MRP cell leaves its key out of the JSON, which shows as "-".
      const Json &wire = coerced.rows.at(sent++);
      shown.append(QString::fromStdString(wire["name"].get<std::string>()) + QLatin1Char('=') +
                   (wire.contains("mrp_minor") ? QString::number(wire["mrp_minor"].get<qint64>()) : QStringLiteral("-")));
    }
  }
  return shown.join(QLatin1Char('|'));
}

TEST(ProductImportFiles, EncodingsAndMoneyCellsAsShopsSaveThem) {
  const QString bengali = QStringLiteral("name,mrp_minor,selling_price_minor\nনাপা এক্সট্রা,১১০০,১০০০\nCitroën 500µg,1,1\n");
  // Bytes above ASCII stand in the first and the three hundredth row, so a decoder that judged by
  // the start of the file alone could go wrong at the end. 0x93, 0x94 and 0x80 are curly quotes
  // and the euro sign in Windows-1252 but control characters in Latin-1. A hex escape in a C++
  // literal swallows the hex digits after it, so the letter that follows one must not be a to f.
  const QByteArray cp1252Rows = [] {
    // Excel's plain "CSV" on Windows: Windows-1252, here from the first row to the three hundredth.
    QByteArray text = "name,mrp_minor,selling_price_minor\r\nNapa\xAE Extra,110,100\r\n";
    for (int i = 2; i < 300; ++i) text += "P" + QByteArray::number(i) + ",1,1\r\n";
    return text + "Citro\xEBn 500\xB5g \x93Smart\x94 \x80,5,4\r\n";
  }();
  struct Case {
    const char *label;
    QByteArray bytes;
    QString reads;
  };
  // Windows-1252 is the fallback for unmarked bytes that are not UTF-8, and it leaves 0x81
  // undefined; hence the mixed file, valid UTF-8 up to its last letters, fits neither. A UTF-8
  // mark rules the fallback out. Dropping two bytes removes the UTF-16 mark, and chopping one
  // leaves an odd length. Money may have a fraction of zero, as in 110.00, but 120.50 is refused.
  // Tk 10000000000 is 1000000000000 paisa, so 1000000000001 is one too many.
  const QList<Case> cases = {
      {"UTF-8 without its mark", bengali.toUtf8(), QStringLiteral("নাপা এক্সট্রা=1100|Citroën 500µg=1")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + bengali.toUtf8(), QStringLiteral("নাপা এক্সট্রা=1100|Citroën 500µg=1")},
      {"UTF-16 low byte first", utf16(bengali, true), QStringLiteral("নাপা এক্সট্রা=1100|Citroën 500µg=1")},
      {"UTF-16 high byte first", utf16(bengali, false),
       QStringLiteral("নাপা এক্সট্রা=1100|Citroën 500µg=1")},
      {"Windows-1252", "name,mrp_minor,selling_price_minor\nCitro\xEBn,1,1\n", QStringLiteral("Citroën=1")},
      // Names in a code page with a byte it does not define, or UTF-8 with a stray byte of another: refused.
      {"a byte no code page here defines", "name,mrp_minor,selling_price_minor\nNa\x81pa,1,1\n",
       QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again")},
      {"UTF-8 mixed with Windows-1252", "name,mrp_minor,selling_price_minor\n\xE0\xA6\x81 Citro\xEBn,1,1\n",
       QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again")},
      {"marked UTF-8 that is not", "\xEF\xBB\xBFname,mrp_minor,selling_price_minor\nCitro\xEBn,1,1\n",
       QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again")},
      {"UTF-16 without its mark", utf16(QStringLiteral("name,mrp_minor,selling_price_minor\nA,1,1\n"), true).mid(2),
       QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again")},
      {"UTF-16 cut in half a character", utf16(QStringLiteral("name,mrp_minor,selling_price_minor\nA,1,1\n"), true).chopped(1),
       QStringLiteral("Can’t tell how this file’s text is encoded — in Excel, save it as “CSV UTF-8 (Comma delimited)” and pick it again")},
      {"money in every form a sheet writes it",
       "name,mrp_minor,selling_price_minor\nA,110.00,1\nB,\"1,100\",1\nC,১১০০,1\nD,1380.0,1\nE,1.1e3,1\nF,,1\n",
       QStringLiteral("A=110|B=1100|C=1100|D=1380|E=1100|F=-")},
      {"refused money names its row and says why",
       "name,mrp_minor,selling_price_minor\nA,1,1\nB,-5,1\nC,1,1000000000001\nD,120.50,1\nE,Tk 5,1\n",
       QStringLiteral("A=1|Row 2: mrp_minor: “-5” — Price must be a non-negative number.|"
                      "Row 3: selling_price_minor: “1000000000001” — Price too large (max Tk 10000000000).|"
                      "Row 4: mrp_minor: “120.50” is not a whole number of paisa — money columns are in paisa (Tk 100 = 10000)|"
                      "Row 5: mrp_minor: “Tk 5” — Price must be a non-negative number.")},
  };
  for (const Case &c : cases) EXPECT_EQ(readAs(c.bytes), c.reads) << c.label;

  // Three hundred rows are too many to spell out, so both ends are compared and the whole is
  // searched for U+FFFD, the character a decoder puts in for bytes it cannot read.
  const QString fromCp1252 = readAs(cp1252Rows);
  EXPECT_TRUE(fromCp1252.startsWith(QStringLiteral("Napa® Extra=110|P2=1|"))) << fromCp1252.left(80).toStdString();
  EXPECT_TRUE(fromCp1252.endsWith(QStringLiteral("|Citroën 500µg “Smart” €=5"))) << fromCp1252.right(80).toStdString();
  EXPECT_FALSE(fromCp1252.contains(QChar(0xFFFD)));
  EXPECT_EQ(readAs("name,mrp_minor,selling_price_minor\nNa\x81pa,1,1\n", true),
            QStringLiteral("ফাইলের লেখার এনকোডিং চেনা যায়নি — Excel-এ “CSV UTF-8 (Comma delimited)” হিসেবে সেভ করে আবার বেছে নিন"));
}

TEST(ProductImportCsv, ASemicolonFileWithAMarkReadsAsItsCommaTwin) {
  const ParsedImport comma = csv("name,mrp_minor,selling_price_minor,sku\nNapa,100,90,N1\nAce,5,4,\n");
  const ParsedImport semicolon = csv("\xEF\xBB\xBFname;mrp_minor;selling_price_minor;sku\r\nNapa;100;90;N1\r\nAce;5;4;\r\n");
  ASSERT_EQ(comma.rows.size(), 2);
  EXPECT_EQ(comma.rows, semicolon.rows);
}

TEST(ProductImportRows, HeaderChecksAndTheRowCap) {
  // Column names are trimmed but keep their case, so "Name" does not count as name. A file with
  // nothing in it and one with a header alone get different errors. The row error names the real
  // total, 10000, so counting has to go on after the limit of 500 is passed.
  const QList<CsvCase> cases = {
      {"Name is not name", "Name,mrp_minor,selling_price_minor\nA,1,2\n", {}, "Missing required column: name"},
      {"spaced name is trimmed", " name ,mrp_minor, selling_price_per_piece_minor \nA,1,2\n", "A", {}},
      {"no mrp", "name,selling_price_minor\nA,1\n", {}, "Missing required column: mrp_minor"},
      {"no price", "name,mrp_minor\nA,1\n", {}, "Missing required column: selling_price_minor or selling_price_per_piece_minor"},
      {"header only", "name,mrp_minor,selling_price_minor\n\n,,\n", {}, "No data rows found"},
      {"nothing", "", {}, "Empty file"},
      {"501 rows", rowsCsv(501), {}, "Too many rows (501); max 500"},
      {"10000 rows", rowsCsv(10000), {}, "Too many rows (10000); max 500"},
  };
  for (const CsvCase &c : cases) {
    const ParsedImport parsed = csv(c.bytes);
    EXPECT_EQ(parsed.error.value_or(QString()), c.error) << c.label;
    EXPECT_EQ(names(parsed), c.names) << c.label;
  }
  const ParsedImport full = csv(rowsCsv(500));
  EXPECT_FALSE(full.error);
  EXPECT_EQ(full.rows.size(), 500);

  EXPECT_EQ(csv("name,mrp_minor\nA,1\n", true).error,
            QStringLiteral("অনুপস্থিত কলাম: selling_price_minor বা selling_price_per_piece_minor"));
  EXPECT_EQ(csv(rowsCsv(501), true).error, QStringLiteral("অনেক বেশি সারি (501); সর্বোচ্চ 500"));
  EXPECT_EQ(csv("name,mrp_minor,selling_price_minor\n", true).error, QStringLiteral("কোনো ডেটা সারি নেই"));
}

TEST(ProductImportRows, ShortAndLongRowsAndRepeatedColumns) {
  const ParsedImport parsed = csv("name,mrp_minor,selling_price_minor,sku,sku\nA,1,2\nB,1,2,S1,S2,extra\n");
  ASSERT_EQ(parsed.rows.size(), 2);
  // A short row is filled up with empty texts, so sku is present in row A although its line ends
  // before it. Of two columns with one name the later wins, S2 over S1, and a cell beyond the
  // header is dropped.
  const ImportRow expectedA{{"name", "A"}, {"mrp_minor", "1"}, {"selling_price_minor", "2"}, {"sku", ""}};
  const ImportRow expectedB{{"name", "B"}, {"mrp_minor", "1"}, {"selling_price_minor", "2"}, {"sku", "S2"}};
  EXPECT_EQ(parsed.rows[0], expectedA);
  EXPECT_EQ(parsed.rows[1], expectedB);
}

TEST(ProductImportRows, BlankRowsDoNotShiftRowNumbers) {
  const ParsedImport parsed = csv("name,mrp_minor,selling_price_minor\n\nA,1,2\n , , \nB,1,\n");
  ASSERT_EQ(parsed.rows.size(), 2);
  const ImportCoercedRows coerced = coerceImportRows(parsed.rows);
  ASSERT_EQ(coerced.issues.size(), 1);
  // Issues are keyed by the index among kept rows. B stands on the fifth line of the file, but the
  // blank lines are gone, so its empty price is reported under index 1, which a user sees as Row
  // 2.
  EXPECT_EQ(coerced.issues.firstKey(), 1);
}

TEST(ProductImportCells, TextOfEachKindOfCell) {
  using Kind = WorkbookCell::Kind;
  // A floating cell keeps its decimal point even when whole, so 120.0 does not turn into "120",
  // the text of a whole-number cell. Plain digits reach up to just below 1e21 and down to
  // 0.000001; 1e21 and 1.5e-7 switch to an exponent.
  const auto floating = [](double v) { WorkbookCell c; c.kind = Kind::floatingNumber; c.floating = v; return cellString(c); };
  EXPECT_EQ(floating(120.0), "120.0");
  EXPECT_EQ(floating(120.5), "120.5");
  EXPECT_EQ(floating(0.1), "0.1");
  EXPECT_EQ(floating(-3.0), "-3.0");
  EXPECT_EQ(floating(1e21), "1e+21");
  EXPECT_EQ(floating(1.5e-7), "1.5e-7");
  EXPECT_EQ(floating(0.000001), "0.000001");
  EXPECT_EQ(floating(123456789012345680000.0), "123456789012345680000.0");
  WorkbookCell whole;
  whole.kind = Kind::wholeNumber;
  whole.whole = -42;
  EXPECT_EQ(cellString(whole), "-42");
  WorkbookCell time;
  time.kind = Kind::timeOfDay;
  // 9 h, 5 min and 7 s are 32707 seconds, stored as 32707000 milliseconds.
  time.millis = (9 * 3600 + 5 * 60 + 7) * 1000;
  EXPECT_EQ(cellString(time), "09:05:07");
  EXPECT_EQ(cellString(WorkbookCell{}), "");
}

class ProductImportWorkbook : public ::testing::Test {
 protected:
  QString folder() const { return dir_.folder(); }
  ParsedImport read(const QByteArray &bytes, const QString &name = QStringLiteral("p.xlsx")) {
    return readImportFile(name, bytes, false);
  }
  // Serves here for its temporary folder, where the workbook helpers put their files; these tests
  // open no database in it.
  test::TempAppDatabase dir_;
};

QString rowText(const ImportRow &row, const char *column) { return row.value(QString::fromLatin1(column)); }

TEST_F(ProductImportWorkbook, TypedCellsFromASavedWorkbook) {
  const QByteArray bytes = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Products");
    // A workbook stores dates and times as plain numbers, and the number format alone marks them
    // as such. Without these formats the three cells would read back as numbers.
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm");
    lxw_format *time = workbook_add_format(workbook);
    format_set_num_format(time, "h:mm:ss AM/PM");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const char *header[] = {"name", "mrp_minor", "selling_price_minor", "is_antibiotic", "expiry", "received", "opens", "total", "note"};
    for (int i = 0; i < 9; ++i) worksheet_write_string(sheet, 0, i, header[i], nullptr);
    worksheet_write_string(sheet, 1, 0, "Napa 500", nullptr);
    worksheet_write_number(sheet, 1, 1, 120, nullptr);
    worksheet_write_number(sheet, 1, 2, 99.5, nullptr);
    worksheet_write_boolean(sheet, 1, 3, 1, nullptr);
    lxw_datetime day{2026, 3, 14, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 4, &day, date);
    lxw_datetime moment{2026, 3, 14, 15, 30, 0};
    worksheet_write_datetime(sheet, 1, 5, &moment, dateTime);
    // With a zero date the stored number is just the fraction of a day, and the format has no date
    // part, so the cell reads as a time of day.
    lxw_datetime clock{0, 0, 0, 9, 5, 7};
    worksheet_write_datetime(sheet, 1, 6, &clock, time);
    // The last argument is the result stored beside the formula, here 120 * 2. The reader returns
    // that stored value and does not calculate.
    worksheet_write_formula_num(sheet, 1, 7, "=B2*2", nullptr, 240);
    lxw_rich_string_tuple first{nullptr, const_cast<char *>("Keep ")};
    lxw_rich_string_tuple second{bold, const_cast<char *>("cool")};
    // libxlsxwriter needs at least two runs and a null pointer to end the list. The bold run is
    // stored apart from the plain one, and reading has to join them into "Keep cool".
    lxw_rich_string_tuple *runs[] = {&first, &second, nullptr};
    worksheet_write_rich_string(sheet, 1, 8, runs, nullptr);
    worksheet_write_boolean(sheet, 2, 3, 0, nullptr);
    worksheet_write_string(sheet, 2, 0, "Ace", nullptr);
  });
  const ParsedImport parsed = read(bytes);
  ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
  ASSERT_EQ(parsed.rows.size(), 2);
  const ImportRow &row = parsed.rows[0];
  EXPECT_EQ(rowText(row, "name"), "Napa 500");
  EXPECT_EQ(rowText(row, "mrp_minor"), "120");
  EXPECT_EQ(rowText(row, "selling_price_minor"), "99.5");
  EXPECT_EQ(rowText(row, "is_antibiotic"), "true");
  EXPECT_EQ(rowText(row, "expiry"), "2026-03-14T00:00:00.000Z");
  EXPECT_EQ(rowText(row, "received"), "2026-03-14T15:30:00.000Z");
  EXPECT_EQ(rowText(row, "opens"), "09:05:07");
  EXPECT_EQ(rowText(row, "total"), "240");
  EXPECT_EQ(rowText(row, "note"), "Keep cool");
  EXPECT_EQ(rowText(parsed.rows[1], "is_antibiotic"), "false");
  EXPECT_EQ(rowText(parsed.rows[1], "mrp_minor"), "");
}

TEST_F(ProductImportWorkbook, InlineStringsOfAStreamedWorkbook) {
  const QString path = QDir(folder()).filePath(QStringLiteral("streamed.xlsx"));
  lxw_workbook_options options{};
  // In constant memory mode libxlsxwriter writes strings into the cells instead of a shared table,
  // which is the form wanted here. It also flushes a row once a later one begins, so cells must be
  // written row by row.
  options.constant_memory = LXW_TRUE;
  const QByteArray name = path.toUtf8();
  lxw_workbook *workbook = workbook_new_opt(name.constData(), &options);
  lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
  const char *header[] = {"name", "mrp_minor", "selling_price_per_piece_minor"};
  for (int i = 0; i < 3; ++i) worksheet_write_string(sheet, 0, i, header[i], nullptr);
  worksheet_write_string(sheet, 1, 0, "নাপা", nullptr);
  worksheet_write_number(sheet, 1, 1, 100, nullptr);
  worksheet_write_number(sheet, 1, 2, 9, nullptr);
  // Closing is what writes the file, and it frees the workbook too, so the bytes are read after it
  // and the sheet pointers are not used again.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.size() > 0);
  const ParsedImport parsed = read(bytes);
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.rows.size(), 1);
  EXPECT_EQ(rowText(parsed.rows[0], "name"), QStringLiteral("নাপা"));
  EXPECT_EQ(rowText(parsed.rows[0], "selling_price_per_piece_minor"), "9");
}

// A cell's s attribute counts from 0 through cellXfs: 0 is a plain number, 1 a date, 2 a date with
// a time, 3 elapsed hours, 4 a number behind the quoted word Day, 5 a coloured month and day, 6 a
// built-in date with a time. The date format under cellStyleXfs must not be counted; if it were,
// the indexes would shift and style 0 would read as a date.
QByteArray kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd hh:mm\"/><numFmt numFmtId=\"165\" formatCode=\"[h]:mm:ss\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"&quot;Day&quot; 0.00\"/><numFmt numFmtId=\"167\" formatCode=\"[Red]mmm d\"/></numFmts>"
    "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
    "<xf numFmtId=\"167\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>";

// Columns are lettered from A by adding the index, so at most 26 fit, and the texts go into the
// XML unescaped.
QString headerRow(const QStringList &columns) {
  QString xml = QStringLiteral("<row r=\"1\">");
  for (int i = 0; i < columns.size(); ++i) {
    xml += QStringLiteral("<c r=\"") + QChar('A' + i) + QStringLiteral("1\" t=\"inlineStr\"><is><t>") + columns[i] + QStringLiteral("</t></is></c>");
  }
  return xml + QStringLiteral("</row>");
}

TEST_F(ProductImportWorkbook, StoredValuesAndNumberFormatsAsWritten) {
  struct ValueCase {
    const char *v;
    int style;
    bool date1904;
    const char *text;
  };
  // The day count 45000 is 2023-03-15, and .75 of a day is 18:00, kept only where the format shows
  // a time. Elapsed time drops whole days: 1.25 gives 06:00:00. The 1900 calendar counts a 29
  // February that did not exist, so 60 falls back on the 28th and 61 is 1 March. The 1904 calendar
  // starts at 0 and runs 1462 days behind: 43538 is the same day as 45000.
  const QList<ValueCase> cases = {
      {"120", 0, false, "120"},
      {"120.0", 0, false, "120.0"},
      {"1.2E2", 0, false, "120.0"},
      {"-7", 0, false, "-7"},
      {"0.30000000000000004", 0, false, "0.30000000000000004"},
      {"45000", 4, false, "45000"},  // a number shown with a text prefix is no date
      {"45000", 1, false, "2023-03-15T00:00:00.000Z"},
      {"45000.75", 1, false, "2023-03-15T00:00:00.000Z"},
      {"45000.75", 2, false, "2023-03-15T18:00:00.000Z"},
      {"45000.75", 6, false, "2023-03-15T18:00:00.000Z"},
      {"45000", 5, false, "2023-03-15T00:00:00.000Z"},
      {"0.5", 3, false, "12:00:00"},
      {"1.25", 3, false, "06:00:00"},
      {"59", 1, false, "1900-02-28T00:00:00.000Z"},
      {"60", 1, false, "1900-02-28T00:00:00.000Z"},  // the leap day 1900 never had
      {"61", 1, false, "1900-03-01T00:00:00.000Z"},
      {"1", 1, false, "1900-01-01T00:00:00.000Z"},
      {"0", 1, true, "1904-01-01T00:00:00.000Z"},
      {"43538", 1, true, "2023-03-15T00:00:00.000Z"},
  };
  for (const ValueCase &c : cases) {
    test::HandXlsx book;
    book.stylesXml = kStyles;
    book.date1904 = c.date1904;
    // The name in A2 keeps the row from being blank, and the reference D2 places the value under
    // its header although B2 and C2 are missing. Reading does not ask for the prices; that check
    // comes with coerceImportRows.
    const QString data = headerRow({"name", "mrp_minor", "selling_price_minor", "value"}) +
                         QStringLiteral("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>X</t></is></c>"
                                        "<c r=\"D2\" s=\"%1\"><v>%2</v></c></row>")
                             .arg(c.style)
                             .arg(QLatin1String(c.v));
    book.sheets = {{QStringLiteral("S"), QStringLiteral("sheet1.xml"), test::worksheetXml(data)}};
    const ParsedImport parsed = read(book.zip(folder()));
    ASSERT_EQ(parsed.rows.size(), 1) << c.v << " " << parsed.error.value_or(QString()).toStdString();
    EXPECT_EQ(rowText(parsed.rows[0], "value"), QLatin1String(c.text)) << c.v << " style " << c.style;
  }
}

TEST_F(ProductImportWorkbook, SharedStringsRunsFormulasAndSheetOrder) {
  test::HandXlsx book;
  // Cells refer to these items by position from 0. Item 3 is in two runs that join to "Seclo 20",
  // while the phonetic text in rPh is not part of the cell's value.
  book.sharedStringsXml =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<si><t>name</t></si><si><t>mrp_minor</t></si><si><t>selling_price_minor</t></si>"
      "<si><r><t>Seclo </t></r><r><rPr><b/></rPr><t>20</t></r><rPh><t>ignored</t></rPh></si><si><t xml:space=\"preserve\"> Old </t></si></sst>";
  // Row 4 follows row 1 directly, and the gap yields no rows. B4 and D4 carry both a formula and
  // its stored result, one a number and one a text, and the result is what must be read.
  const QString products = QStringLiteral(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><t>sku</t></is></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>3</v></c><c r=\"B4\"><f>C4*2</f><v>240</v></c><c r=\"C4\"><v>120</v></c>"
      "<c r=\"D4\" t=\"str\"><f>\"S-\"&amp;C4</f><v>S-120</v></c></row>");
  const QString older = headerRow({"name", "mrp_minor", "selling_price_minor"}) +
                        QStringLiteral("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>4</v></c></row>");
  // Listed first in the workbook, stored under the later file name.
  book.sheets = {{QStringLiteral("Products"), QStringLiteral("sheet2.xml"), test::worksheetXml(products)},
                 {QStringLiteral("Old"), QStringLiteral("sheet1.xml"), test::worksheetXml(older)}};
  const ParsedImport parsed = read(book.zip(folder()));
  ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
  ASSERT_EQ(parsed.rows.size(), 1);
  EXPECT_EQ(rowText(parsed.rows[0], "name"), "Seclo 20");
  EXPECT_EQ(rowText(parsed.rows[0], "mrp_minor"), "240");
  EXPECT_EQ(rowText(parsed.rows[0], "sku"), "S-120");
}

TEST_F(ProductImportWorkbook, FileLevelFailures) {
  // Data on the second sheet does not help: the first one alone is read, and being empty it gives
  // the same error as an empty CSV file.
  const QByteArray emptyFirst = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    workbook_add_worksheet(workbook, "Empty");
    lxw_worksheet *second = workbook_add_worksheet(workbook, "Data");
    worksheet_write_string(second, 0, 0, "name", nullptr);
  });
  EXPECT_EQ(read(emptyFirst).error, "Empty file");

  test::HandXlsx noSheets;
  EXPECT_EQ(read(noSheets.zip(folder())).error, "Empty workbook");
  EXPECT_EQ(readImportFile(QStringLiteral("p.xlsx"), noSheets.zip(folder()), true).error, QStringLiteral("খালি ওয়ার্কবুক"));

  QByteArray legacy = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(2048, '\0');
  // The ending is in capitals, so the case of the file name must not matter to the outcome.
  EXPECT_EQ(read(legacy, QStringLiteral("old.XLS")).error, "Could not parse file");
  const QByteArray good = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
  });
  // A zip archive keeps its directory at the end, so the first half of a good workbook cannot be
  // opened.
  EXPECT_EQ(read(good.left(good.size() / 2)).error, "Could not parse file");
  // Valid CSV text under an .xlsx name is not tried as CSV; it fails as a workbook.
  EXPECT_EQ(readImportFile(QStringLiteral("p.xlsx"), QByteArray("name,mrp_minor"), true).error, QStringLiteral("ফাইল পার্স করা যায়নি"));
}

TEST_F(ProductImportWorkbook, AnEntryThatInflatesPastTheCapFails) {
  // A few hundred kilobytes on disk, more than the cap once inflated.
  const QByteArray bytes = test::bombXlsx(folder(), kMaxImportEntryBytes + 1024 * 1024);
  // Shows that the compressed file is small, so the refusal below comes from the inflated size.
  EXPECT_LT(bytes.size(), 2 * 1024 * 1024);
  EXPECT_EQ(read(bytes).error, "Could not parse file");
}

// Elements nested past the cap make the part malformed before the reader opens it: a cell's unknown children
// are skipped, so only the count stands in their way. Nesting to the cap reads, and markup that is not an
// element (comments, CDATA, a quoted '>') counts for nothing.
TEST_F(ProductImportWorkbook, APartNestedPastTheDepthCapIsMalformedAndOneAtTheCapReads) {
  // worksheet, sheetData, row and c are the four levels around a cell's children.
  const auto sheetNesting = [this](int levels, const QString &inner = QString(), bool documentType = false) {
    const QString row = QStringLiteral(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>mrp_minor</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>selling_price_minor</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Napa</t></is></c><c r=\"B2\"><v>100</v></c><c r=\"C2\"><v>90</v>%1</c></row>");
    // The attribute contains "/>" on purpose. A depth count that looked for those characters
    // without minding quotes would take each x for a closed element and miss the nesting.
    const QString nested = QStringLiteral("<x a=\"/>\">").repeated(levels) + inner + QStringLiteral("</x>").repeated(levels);
    QByteArray xml = test::worksheetXml(row.arg(nested));
    // Puts the document type between the XML declaration and the root element. The search text has
    // to match what worksheetXml() writes; otherwise nothing is replaced and the case reads as a
    // normal sheet. Its nesting is a single level, so the refusal is due to the document type
    // alone.
    if (documentType) xml.replace("?><worksheet", "?><!DOCTYPE worksheet [<!ENTITY e \"<x/>\">]><worksheet");
    test::HandXlsx book;
    book.sheets = {{QStringLiteral("S"), QStringLiteral("sheet1.xml"), xml}};
    return book.zip(folder());
  };
  // The x tags in here sit inside a comment, a CDATA section and a processing instruction, so they
  // add no depth. The empty y is a real element and takes one level, which is why its case nests
  // one x fewer.
  const QString notElements = QStringLiteral("<!-- <x><x><x> --><![CDATA[<x><x>]]><?pi <x>?><y/>");
  struct Case {
    const char *name;
    QByteArray bytes;
    bool read;
  };
  // The four outer levels count too. Cap - 3 nested elements make cap + 1 and are refused; cap - 4
  // make exactly the cap; cap - 5 with y inside them make the cap again.
  const Case cases[] = {
      {"far too deep", sheetNesting(test::kFarTooDeep), false},
      {"one past the cap", sheetNesting(kMaxImportXmlDepth - 3), false},
      {"to the cap", sheetNesting(kMaxImportXmlDepth - 4), true},
      {"to the cap among markup that is no element", sheetNesting(kMaxImportXmlDepth - 5, notElements), true},
      {"a document type", sheetNesting(1, QString(), true), false},
  };
  for (const Case &c : cases) {
    const ParsedImport parsed = read(c.bytes);
    if (!c.read) {
      EXPECT_EQ(parsed.error, "Could not parse file") << c.name;
      continue;
    }
    ASSERT_FALSE(parsed.error) << c.name << ": " << parsed.error->toStdString();
    EXPECT_EQ(names(parsed), "Napa") << c.name;
    EXPECT_EQ(rowText(parsed.rows[0], "selling_price_minor"), "90") << c.name;
  }
}

// --- caps on what a small archive can inflate into -----------------------------------------------------------

const QString kProductHeader = QStringLiteral(
    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>mrp_minor</t></is></c>"
    "<c r=\"C1\" t=\"inlineStr\"><is><t>selling_price_minor</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Napa</t></is></c><c r=\"B2\"><v>100</v></c><c r=\"C2\"><v>90</v></c></row>");

// Reserves the full length first, as some callers repeat a piece millions of times and growing
// step by step would copy the text over and over.
QString repeated(const QString &piece, qsizetype times) {
  QString out;
  out.reserve(piece.size() * times);
  for (qsizetype i = 0; i < times; ++i) out += piece;
  return out;
}

QString sharedStringsOf(const QString &items) {
  return QStringLiteral("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">") + items +
         QStringLiteral("</sst>");
}

// A valid product sheet with `extraRows` after its one product row, and the shared strings given.
QByteArray cappedWorkbook(const QString &folder, const QString &extraRows, const QString &sharedStrings = QString()) {
  test::HandXlsx book;
  book.sharedStringsXml = sharedStrings.toUtf8();
  book.sheets = {{QStringLiteral("S"), QStringLiteral("sheet1.xml"), test::worksheetXml(kProductHeader + extraRows)}};
  return book.zip(folder);
}

TEST_F(ProductImportWorkbook, CountsThatGrowWithTheFileAreCappedWithTheirOwnError) {
  const QString longText(kMaxImportCellChars + 1, QLatin1Char('x'));
  const QString fullText(kMaxImportCellChars, QLatin1Char('y'));
  struct Case {
    const char *name;
    QString rows;
    QString sharedStrings;
    const char *error;  // none: read as the one product row
  };
  // A cell without a reference takes the column after the one before it. XFD is column 24 * 676 +
  // 6 * 26 + 4 = 16384, the last, so a cell after it is one too many. Shared texts count even when
  // no cell uses them. 4194304 / 32767 gives 128, and 129 full texts come to 4226943 characters,
  // past the total. Sixteen rows reaching XFD hold 262144 cells, exactly the limit, so the
  // seventeenth breaks it.
  const Case cases[] = {
      {"cells without a reference up to the sheet's width", QStringLiteral("<row r=\"3\">") + repeated(QStringLiteral("<c/>"), kMaxImportColumns) + QStringLiteral("</row>"),
       {}, nullptr},
      {"one cell without a reference past it", QStringLiteral("<row r=\"3\">") + repeated(QStringLiteral("<c/>"), kMaxImportColumns + 1) + QStringLiteral("</row>"),
       {}, "Too many columns in a row (max 16384)"},
      {"a cell after the last column", QStringLiteral("<row r=\"3\"><c r=\"XFD3\"><v>1</v></c><c><v>2</v></c></row>"), {},
       "Too many columns in a row (max 16384)"},
      {"an inline text one past a cell's length", QStringLiteral("<row r=\"3\"><c t=\"inlineStr\"><is><t>%1</t></is></c></row>").arg(longText), {},
       "A cell is too long (max 32767 characters)"},
      {"a shared text one past a cell's length", {}, sharedStringsOf(QStringLiteral("<si><t>%1</t></si>").arg(longText)),
       "A cell is too long (max 32767 characters)"},
      {"shared texts up to their count", {}, sharedStringsOf(repeated(QStringLiteral("<si><t>a</t></si>"), kMaxImportSharedStrings)), nullptr},
      {"one shared text past their count", {}, sharedStringsOf(repeated(QStringLiteral("<si/>"), kMaxImportSharedStrings + 1)),
       "Too many different texts in the workbook (max 262144)"},
      {"shared texts past their length in all", {},
       sharedStringsOf(repeated(QStringLiteral("<si><t>%1</t></si>").arg(fullText), kMaxImportSharedStringChars / kMaxImportCellChars + 1)),
       "The workbook's texts are too long in all (max 4194304 characters)"},
      {"kept rows each reaching the last column", repeated(QStringLiteral("<row><c r=\"XFD3\"><v>1</v></c></row>"), 17), {},
       "Too many cells in the rows (max 262144 in all)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedImport parsed = read(cappedWorkbook(folder(), c.rows, c.sharedStrings));
    if (!c.error) {
      ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
      EXPECT_EQ(names(parsed), "Napa");
      continue;
    }
    EXPECT_EQ(parsed.error.value_or(QStringLiteral("<read>")).toStdString(), c.error);
    // A refused workbook must not hand over the rows read before the limit was met, such as Napa.
    EXPECT_TRUE(parsed.rows.isEmpty());
  }
  const ParsedImport bengali =
      readImportFile(QStringLiteral("p.xlsx"), cappedWorkbook(folder(), {}, sharedStringsOf(repeated(QStringLiteral("<si/>"), kMaxImportSharedStrings + 1))), true);
  EXPECT_EQ(bengali.error, QStringLiteral("ওয়ার্কবুকে অনেক বেশি আলাদা লেখা (সর্বোচ্চ 262144টি)"));
}

// Rows past the kept ones are only counted, however far their cells reach; a sheet with more rows than a
// workbook can hold is no workbook.
TEST_F(ProductImportWorkbook, RowsPastTheKeptOnesAreCountedAndTheSheetsRowLimitHolds) {
  const QString kept = repeated(QStringLiteral("<row><c t=\"inlineStr\"><is><t>P</t></is></c><c><v>1</v></c><c><v>1</v></c></row>"), kMaxImportRows);
  // These rows reach the last column, so 17 of them would break the cell total if they were kept.
  // The product row, 500 kept rows and 2000 far ones make 2501, and that row error is the one
  // expected.
  const QString far = repeated(QStringLiteral("<row><c r=\"XFD9\" t=\"inlineStr\"><is><t>x</t></is></c></row>"), 2000);
  EXPECT_EQ(read(cappedWorkbook(folder(), kept + far)).error, "Too many rows (2501); max 500");
  // The header and product rows come on top of the repeated ones, so the sheet is two rows over
  // its limit.
  EXPECT_EQ(read(cappedWorkbook(folder(), repeated(QStringLiteral("<row/>"), kMaxImportSheetRows))).error, "Could not parse file");
}

// A workbook of a few dozen kilobytes once inflated to millions of cells or strings and took hundreds of
// megabytes: now it is refused on the way, in memory near the inflated part's own size.
TEST_F(ProductImportWorkbook, AnInflatingWorkbookIsRefusedInBoundedMemory) {
  // 48 MiB of the four-character c element are 12582912 cells, and of the five-character si
  // element 10066329 strings. The part has to stay under the entry cap, or the general parse error
  // would come before the ones tested here.
  constexpr qsizetype kPartBytes = 48 * 1024 * 1024;
  struct Case {
    const char *name;
    const char *piece;
    bool shared;
    const char *error;
  };
  const Case cases[] = {
      {"cells without a reference", "<c/>", false, "Too many columns in a row (max 16384)"},
      {"empty shared strings", "<si/>", true, "Too many different texts in the workbook (max 262144)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes;
    {
      // The inner block frees this text, about 96 MiB as UTF-16, before the memory is first
      // measured, so it does not stay in the baseline.
      const QString many = repeated(QString::fromLatin1(c.piece), kPartBytes / qsizetype(std::strlen(c.piece)));
      bytes = c.shared ? cappedWorkbook(folder(), {}, sharedStringsOf(many))
                       : cappedWorkbook(folder(), QStringLiteral("<row r=\"3\">") + many + QStringLiteral("</row>"));
    }
    const std::optional<qint64> before = test::residentMemoryBytes();
    // Building the workbook has already driven the peak up. Without the reset that older peak
    // would be measured instead of what reading takes.
    ASSERT_TRUE(before && test::resetPeakResidentMemory());
    const ParsedImport parsed = read(bytes);
    const qint64 grown = test::peakResidentMemoryBytes().value_or(0) - *before;
    std::cout << "[ figure ] " << c.name << ": " << bytes.size() / 1024 << " KB workbook, " << kPartBytes / (1024 * 1024)
              << " MiB part, peak resident memory grew by " << grown / (1024 * 1024) << " MiB" << std::endl;
    EXPECT_LT(bytes.size(), 512 * 1024);
    EXPECT_EQ(parsed.error.value_or(QStringLiteral("<read>")).toStdString(), c.error);
    // The inflated part is held whole while it is read, and the XML reader decodes it whole into UTF-16:
    // about three times the part, bounded by the entry cap. What the cells or strings took came on top.
    EXPECT_LT(grown, 6 * kPartBytes);
  }
}

TEST_F(ProductImportWorkbook, TenThousandRowsNameTheirCount) {
  const QByteArray bytes = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
    worksheet_write_string(sheet, 0, 1, "mrp_minor", nullptr);
    worksheet_write_string(sheet, 0, 2, "selling_price_minor", nullptr);
    for (int i = 1; i <= 10000; ++i) {
      // The temporary QByteArray lives until the end of the statement, so its pointer holds for
      // the length of the call.
      worksheet_write_string(sheet, i, 0, QByteArray("P" + QByteArray::number(i)).constData(), nullptr);
      worksheet_write_number(sheet, i, 1, 100, nullptr);
      worksheet_write_number(sheet, i, 2, 90, nullptr);
    }
  });
  EXPECT_EQ(read(bytes).error, "Too many rows (10000); max 500");
}

// --- the local duplicate test over a real database file ---------------------------------------------------

class ProductImportDuplicates : public ::testing::Test {
 protected:
  ProductImportDuplicates() {
    database_ = dir_.open(clock_);
    for (const char *name : {"Napa 500", "Seclo 20", "Napa Extra", "Ace Plus"}) {
      // Ids and skus are derived from the names, so the rows stay distinct as long as the names
      // do.
      database_->connection().execute(
          QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                         " VALUES (?, ?, ?, 100, 90, 1, '2025-01-01T00:00:00.000Z')"),
          QStringLiteral("id-") + QLatin1String(name), QStringLiteral("sku-") + QLatin1String(name), QLatin1String(name));
    }
    repository_ = std::make_shared<ProductRepository>(database_, StockBranchScope::unscoped(), std::nullopt, clock_);
  }
  ~ProductImportDuplicates() override { database_->close(); }

  // Declared first and so destroyed last: the folder outlives the database file in it, which the
  // destructor has closed by then.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<ProductRepository> repository_;
  // Hands over a callback instead of a finished set, so the database is read when
  // findLocalDuplicates asks for the names, if it does. The callback holds its own share of the
  // repository.
  std::function<QSet<QString>()> ownNameKeys() { return [repository = repository_] { return repository->ownProductNameKeys(); }; }
};

TEST_F(ProductImportDuplicates, OneNameOnThreeRowsIsSearchedAndListedOnce) {
  // A name whose prefix search ranks five longer names first is still found.
  for (int i = 0; i < 6; ++i) {
    database_->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                       " VALUES (?, ?, ?, 100, 90, 1, '2025-01-01T00:00:00.000Z')"),
        QStringLiteral("id-fexo-%1").arg(i), QStringLiteral("sku-fexo-%1").arg(i), QStringLiteral("Fexo Fexo Fexo %1").arg(i));
  }
  database_->connection().execute(QStringLiteral("UPDATE products SET status = 'archived' WHERE name = 'Seclo 20'"));
  // The first three rows are one name in different case and spacing, and are listed once, trimmed
  // and spelled as in the first of them. "Napa" is merely the start of stored names and does not
  // match, the archived "Seclo 20" is not reported, and the row without a name is kept by the
  // reader but not searched.
  const ParsedImport parsed = csv(
      "name,mrp_minor,selling_price_minor\n napa 500 ,1,2\nNAPA 500,1,2\nnapa 500,1,2\nNapa,1,2\nAce plus,1,2\nSeclo 20,1,2\n"
      "Fexo Fexo Fexo 5,1,2\nNew thing,1,2\n,1,2\n");
  ASSERT_EQ(parsed.rows.size(), 9);
  // Opening the database and filling it ran statements of their own. After the reset the count
  // covers the search alone: one statement, however many rows the file has.
  database_->connection().resetStatementCount();
  const QStringList found = findLocalDuplicates(ownNameKeys(), parsed.rows);
  EXPECT_EQ(found, (QStringList{QStringLiteral("napa 500"), QStringLiteral("Ace plus"), QStringLiteral("Fexo Fexo Fexo 5")}));
  EXPECT_EQ(database_->connection().statementCount(), 1);
  // A file without names reads nothing.
  database_->connection().resetStatementCount();
  EXPECT_TRUE(findLocalDuplicates(ownNameKeys(), csv("name,mrp_minor,selling_price_minor\n,1,2\n").rows).isEmpty());
  EXPECT_EQ(database_->connection().statementCount(), 0);
}

TEST_F(ProductImportDuplicates, NoDatabaseGivesNoDuplicates) {
  const ParsedImport parsed = csv("name,mrp_minor,selling_price_minor\nNapa 500,1,2\n");
  // An empty function stands for a missing database. Calling it would throw
  // std::bad_function_call, so the search has to test it first and return an empty list.
  EXPECT_TRUE(findLocalDuplicates({}, parsed.rows).isEmpty());
}

}  // namespace tavro::product_import_readers_test
