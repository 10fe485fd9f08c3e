// Reading vehicle import files: the header's required columns (exact, case-sensitive, trimmed of spaces and
// a byte-order mark), the product-or-make rule of every non-blank row, the 100-row cap, the file kinds, and
// what the rows send once coerced.
#include "tavrolinde_mobile/src/state/bulk_import_rows.h"

#include "tavrolinde_mobile/src/util/spreadsheet_table.h"
#include "tests/support/xlsx_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace tavro {
namespace bulk_import_rows_test {

// makeRow() fills these ten columns by position, so a change of order here needs the same change
// there. Tests that need more columns append them at the end.
const QByteArray kHeader = "branch_id,product_id,make,model,vehicle_class,vin_chassis,reg_status,year_mfg,condition_grade,price_paisa";

// A row that passes the product-or-make rule: product_id is left empty and make is given. The
// number goes into the VIN alone, and the line has no ending, so callers add their own.
QByteArray makeRow(int n) { return QByteArray("br_main,,Toyota,Axio,car,VIN") + QByteArray::number(n) + ",registered,2018,good,185000000"; }

// Rows are numbered from 1 and each one, the last included, is followed by the separator. With 0
// rows the result is the header and its line feed.
QByteArray csvOf(const QByteArray &header, int rows, const QByteArray &between = "\n") {
  QByteArray text = header + "\n";
  for (int i = 1; i <= rows; ++i) text += makeRow(i) + between;
  return text;
}

// Reads with English wording. The default name matters because the file's extension picks the
// reader.
VehicleImportParsed readCsv(const QByteArray &bytes, const QString &name = QStringLiteral("stock.csv")) {
  return readVehicleImportFile(name, bytes, false);
}

QString cell(const VehicleBulkImportCells &row, const char *name) { return row.value(QLatin1String(name)).value_or(QStringLiteral("<none>")); }

TEST(VehicleImportRows, HeaderAndRowChecksNameTheFirstProblem) {
  QByteArray noPriceNoYear = kHeader;
  // The commas go with the names, so the header loses two columns instead of gaining empty ones.
  noPriceNoYear.replace(",year_mfg", "").replace(",price_paisa", "");
  QByteArray productAndMake = csvOf(kHeader, 2);
  // Follows two good rows and fills both product_id and make, so the refusal must name row 3.
  productAndMake += "br_main,prd_1,Toyota,Axio,car,VINX,registered,2018,good,1\n";
  // After the header come a good row, an empty line, a line of blank cells and a row with neither
  // product nor make. That last one is the fourth line of data but row 2, as blank lines are not
  // numbered.
  QByteArray neither = csvOf(kHeader, 0) + makeRow(1) + "\n\n  ,  ,\nbr_main,,,,car,VINY,registered,2018,good,1\n";
  const struct {
    const char *name;
    QByteArray bytes;
    const char *error;
  } cases[] = {
      {"capitals do not match", QByteArray(kHeader).replace("branch_id", "Branch_id") + "\n" + makeRow(1), "Missing required column: branch_id"},
      {"the first missing column in check order", noPriceNoYear + "\n", "Missing required column: year_mfg"},
      {"header only", kHeader + "\r\n", "No data rows found"},
      {"an empty file", "", "Empty file"},
      {"101 rows", csvOf(kHeader, 101), "Too many rows (101); max 100"},
      {"third row names both", productAndMake, "Row 3: provide either product_id or make (not both, not neither)."},
      {"blank lines do not count towards n", neither, "Row 2: provide either product_id or make (not both, not neither)."},
  };
  for (const auto &c : cases) {
    const VehicleImportParsed parsed = readCsv(c.bytes);
    EXPECT_EQ(parsed.error.value_or(QString()), QString::fromUtf8(c.error)) << c.name;
    // A refused file hands over no rows, not even the good ones before the problem, so part of a
    // file cannot be imported by mistake.
    EXPECT_TRUE(parsed.rows.isEmpty()) << c.name;
    // A page switched to Bengali words the same refusal as a Bengali read of the file, without reading it again.
    ASSERT_TRUE(parsed.errorIn) << c.name;
    // errorIn takes the language as a flag: false words the refusal in English, true in Bengali.
    EXPECT_EQ(parsed.errorIn(false), parsed.error.value_or(QString())) << c.name;
    EXPECT_EQ(parsed.errorIn(true), readVehicleImportFile(QStringLiteral("stock.csv"), c.bytes, true).error.value_or(QString())) << c.name;
    // Without this check, an errorIn that ignored its flag could pass as long as the reader
    // ignored it too.
    EXPECT_NE(parsed.errorIn(true), parsed.errorIn(false)) << c.name;
  }
  // The counts in this message keep Western digits, unlike the row number in a row issue, which is
  // written in Bengali digits.
  EXPECT_EQ(readVehicleImportFile(QStringLiteral("a.csv"), csvOf(kHeader, 101), true).error.value_or(QString()),
            QStringLiteral("অনেক বেশি সারি (101); সর্বোচ্চ 100"));
}

TEST(VehicleImportRows, ABadRowPastTheCapStillStopsTheFileBeforeTheCount) {
  // These 150 rows alone would be refused for their number. Row 151 names both a product and a
  // make and its message wins, so the row rule has to run over the whole file before the count is
  // judged.
  QByteArray text = csvOf(kHeader, 150);
  text += "br_main,prd_9,Honda,,car,VINZ,registered,2018,good,1\n";
  EXPECT_EQ(readCsv(text).error.value_or(QString()), QStringLiteral("Row 151: provide either product_id or make (not both, not neither)."));
}

TEST(VehicleImportRows, CsvWithBomCrLfQuotesAndBlankLinesReads) {
  // The space after the byte-order mark does two jobs: it gives the trimming something to remove,
  // and it ends the \xBF escape, which would otherwise take the "b" of branch_id as another hex
  // digit.
  QByteArray text = "\xEF\xBB\xBF branch_id ,product_id,make,model,vehicle_class, vin_chassis ,reg_status,year_mfg,condition_grade,price_paisa,"
                    "color,color\r\n";
  // One row for several rules: a comma inside quotes, doubled quotes standing for one, spaces
  // around a value, and 14 cells under a header of 12. The blank line after it is skipped.
  text += "br_main,,\"Toyota, Inc\",\"Axio \"\"G\"\"\",car,  NZE-1  ,registered,2018,good,185000000,Red,Pearl White,extra,cells\r\n\r\n";
  // Stops after two cells. A product without a make satisfies the rule, and the columns it does
  // not reach read as empty, not as absent.
  text += "br_main,prd_2\r\n";
  // Fills the file to exactly 100 rows, the largest number accepted; the blank line after each
  // must not push it over the cap.
  for (int i = 3; i <= 100; ++i) text += makeRow(i) + "\r\n\r\n";
  // The upper-case name checks that the extension is matched whatever its case.
  const VehicleImportParsed parsed = readCsv(text, QStringLiteral("STOCK.CSV"));
  // The streamed text is evaluated when the assertion fails, so an unset error is not
  // dereferenced.
  ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
  ASSERT_EQ(parsed.rows.size(), 100);
  const VehicleBulkImportCells &first = parsed.rows.at(0);
  EXPECT_EQ(cell(first, "branch_id"), "br_main");
  EXPECT_EQ(cell(first, "make"), "Toyota, Inc");
  EXPECT_EQ(cell(first, "model"), "Axio \"G\"");
  EXPECT_EQ(cell(first, "vin_chassis"), "NZE-1");
  EXPECT_EQ(cell(first, "color"), "Pearl White");  // the later of two columns of one name
  // Twelve header columns with "color" twice make 11 names; the last two of the row's 14 cells
  // have no column.
  EXPECT_EQ(first.size(), 11);                      // cells past the header are ignored
  const VehicleBulkImportCells &shortRow = parsed.rows.at(1);
  EXPECT_EQ(cell(shortRow, "product_id"), "prd_2");
  EXPECT_EQ(cell(shortRow, "vin_chassis"), "");
  EXPECT_EQ(cell(shortRow, "price_paisa"), "");
}

TEST(VehicleImportRows, FilesInOtherEncodingsReadInTheirsOrAreRefused) {
  // Neither byte is valid UTF-8 here: \xEB opens a sequence that "n" cannot continue, and \xB3 is
  // a continuation byte with nothing before it. The file is then read as Windows-1252, where they
  // are ë and ³.
  const QByteArray row = "br_main,,Citro\xEBn,C\xB3,car,VF7-1,registered,2019,good,185000000\n";
  const VehicleImportParsed cp1252 = readCsv(kHeader + "\n" + row);
  ASSERT_FALSE(cp1252.error) << cp1252.error->toStdString();
  EXPECT_EQ(cell(cp1252.rows.at(0), "make"), QStringLiteral("Citroën"));
  EXPECT_EQ(cell(cp1252.rows.at(0), "model"), QStringLiteral("C³"));

  // The byte-order mark of little-endian UTF-16, which is why the loop below writes the low byte
  // of each unit first.
  QByteArray utf16 = "\xFF\xFE";
  for (const QChar c : QString::fromUtf8(kHeader + "\nbr_main,,টয়োটা,Axio,car,V1,registered,2018,good,1\n")) {
    utf16.append(char(c.unicode() & 0xFF));
    utf16.append(char(c.unicode() >> 8));
  }
  const VehicleImportParsed wide = readCsv(utf16);
  ASSERT_FALSE(wide.error) << wide.error->toStdString();
  EXPECT_EQ(cell(wide.rows.at(0), "make"), QStringLiteral("টয়োটা"));

  // \x81 is not valid UTF-8 in this place and has no character in Windows-1252 either, so the file
  // is refused instead of being read with a wrong letter.
  const VehicleImportParsed unknown = readVehicleImportFile(QStringLiteral("stock.csv"), kHeader + "\nbr_main,,To\x81yota\n", true);
  EXPECT_EQ(unknown.error.value_or(QString()),
            QStringLiteral("ফাইলের লেখার এনকোডিং চেনা যায়নি — Excel-এ “CSV UTF-8 (Comma delimited)” হিসেবে সেভ করে আবার বেছে নিন"));
  EXPECT_TRUE(unknown.rows.isEmpty());
}

TEST(VehicleImportRows, OnlyCommasSeparate) {
  // A semicolon file is one column to the vehicle import, so its header lacks every required column.
  EXPECT_EQ(readCsv("branch_id;vehicle_class;vin_chassis;reg_status;year_mfg;condition_grade;price_paisa\nx;car;v;r;1;g;1\n").error.value_or(QString()),
            "Missing required column: branch_id");
}

// A money cell that is no whole number of paisa stops the file at its row, the price and the optional floor
// price and cost alike, rather than going without it; an empty optional cell is no issue.
TEST(VehicleImportRows, AnUnreadableMoneyCellIsARowIssue) {
  // The floor price and cost come last, so a row from makeRow() needs two more cells, which may be
  // empty.
  const QByteArray header = kHeader + ",floor_price_paisa,acquisition_cost_paisa";
  const struct {
    const char *name;
    QByteArray second;
    const char *said;
  } cases[] = {
      {"a cost in lakh grouping", "br_main,,Toyota,Axio,car,VIN2,registered,2018,good,185000000,,\"1,50,00,000\"",
       "Row 2: acquisition_cost_paisa \"1,50,00,000\" is not a whole number of paisa — write digits only, without commas or a decimal point."},
      {"a floor price in taka with paisa", "br_main,,Toyota,Axio,car,VIN2,registered,2018,good,185000000,1500000.50,",
       "Row 2: floor_price_paisa \"1500000.50\" is not a whole number of paisa — write digits only, without commas or a decimal point."},
      {"a price in words", "br_main,,Toyota,Axio,car,VIN2,registered,2018,good,fifteen lakh,,",
       "Row 2: price_paisa \"fifteen lakh\" is not a whole number of paisa — write digits only, without commas or a decimal point."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The first row has a readable floor price and an empty cost, so it passes and the issue
    // belongs to row 2. The grouped amount is quoted in its case, which keeps its commas within
    // one cell.
    const VehicleImportParsed parsed = readCsv(header + "\n" + makeRow(1) + ",150000000,\n" + c.second + "\n");
    EXPECT_EQ(parsed.error.value_or(QString()), QString::fromUtf8(c.said));
    EXPECT_TRUE(parsed.rows.isEmpty());
    // Here the bad row stands alone under the header, so it is row 1 and not row 2.
    EXPECT_TRUE(readVehicleImportFile(QStringLiteral("stock.csv"), header + "\n" + c.second + "\n", true)
                    .error.value_or(QString())
                    .startsWith(QStringLiteral("সারি ১: ")))
        << "in Bengali, with its row in Bengali digits";
  }
  // Both optional cells empty in one row and both filled in the next: neither is an issue.
  const VehicleImportParsed fine = readCsv(header + "\n" + makeRow(1) + ",,\n" + makeRow(2) + ",150000000,140000000\n");
  ASSERT_FALSE(fine.error) << fine.error->toStdString();
  EXPECT_EQ(fine.rows.size(), 2);
}

class VehicleImportWorkbook : public ::testing::Test {
 protected:
  QString folder() const { return dir_.path(); }
  // gtest builds a new fixture for each test, so each gets its own directory, removed with the
  // fixture.
  QTemporaryDir dir_;
};

TEST_F(VehicleImportWorkbook, NumbersAndTextsOfTheFirstSheetBecomeCellsTheImportSends) {
  const QByteArray bytes = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Stock");
    const char *header[] = {"branch_id", "make", "model", "vehicle_class", "vin_chassis", "reg_status", "year_mfg", "mileage_km",
                            "condition_grade", "price_paisa", "negotiable", "acquired_via"};
    for (int i = 0; i < 12; ++i) worksheet_write_string(sheet, 0, i, header[i], nullptr);
    // r is the zero-based sheet row with the header at 0, so r also equals the number of the data
    // row. Year and mileage are written as number cells and the price as text, because both kinds
    // must come out as numbers. A null negotiable leaves its cell out, and acquired_via is not
    // written for any row.
    const auto row = [&](int r, const char *negotiable, const char *price) {
      worksheet_write_string(sheet, r, 0, "br_main", nullptr);
      worksheet_write_string(sheet, r, 1, "Toyota", nullptr);
      worksheet_write_string(sheet, r, 2, "Axio", nullptr);
      worksheet_write_string(sheet, r, 3, "car", nullptr);
      worksheet_write_string(sheet, r, 4, "NZE161", nullptr);
      worksheet_write_string(sheet, r, 5, "registered", nullptr);
      worksheet_write_number(sheet, r, 6, 2018, nullptr);
      worksheet_write_number(sheet, r, 7, 42000, nullptr);
      worksheet_write_string(sheet, r, 8, "good", nullptr);
      worksheet_write_string(sheet, r, 9, price, nullptr);
      if (negotiable) worksheet_write_string(sheet, r, 10, negotiable, nullptr);
    };
    row(1, "Yes", "185000000");
    row(2, "No", "1850000");
    row(3, nullptr, "5");
    // A second sheet that must not affect the result; the rows come from the first.
    workbook_add_worksheet(workbook, "Other");
  });
  const VehicleImportParsed parsed = readVehicleImportFile(QStringLiteral("stock.xlsx"), bytes, false);
  ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
  ASSERT_EQ(parsed.rows.size(), 3);
  const Json yes = coerceVehicleBulkImportRow(parsed.rows.at(0));
  // Compared with a number, so a value sent as the text "42000" would fail.
  EXPECT_EQ(yes["mileage_km"], 42000);
  EXPECT_EQ(yes["year_mfg"], 2018);
  EXPECT_EQ(yes["price_paisa"], 185000000);
  EXPECT_EQ(yes["negotiable"], true);
  // No row fills this column; the coercion supplies the value itself.
  EXPECT_EQ(yes["acquired_via"], "existing_stock");
  const Json no = coerceVehicleBulkImportRow(parsed.rows.at(1));
  EXPECT_EQ(no["negotiable"], false);
  EXPECT_EQ(no["price_paisa"], 1850000);
  // An empty cell leaves the key out, so "not stated" stays distinct from the false that "No"
  // gives.
  EXPECT_FALSE(coerceVehicleBulkImportRow(parsed.rows.at(2)).contains("negotiable"));
}

TEST_F(VehicleImportWorkbook, UnreadableFilesAreOneParseError) {
  const QByteArray legacy = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(2048, '\0');
  EXPECT_EQ(readVehicleImportFile(QStringLiteral("old.xls"), legacy, false).error.value_or(QString()), "Could not parse file");
  QByteArray damaged = test::writeXlsx(folder(), [](lxw_workbook *workbook) {
    worksheet_write_string(workbook_add_worksheet(workbook, nullptr), 0, 0, "branch_id", nullptr);
  });
  // A zip archive keeps its directory at the end, so half of the file cannot be opened as one.
  damaged.truncate(damaged.size() / 2);
  EXPECT_EQ(readVehicleImportFile(QStringLiteral("stock.xlsx"), damaged, true).error.value_or(QString()), QStringLiteral("ফাইল পার্স করা যায়নি"));
  // Any name but ".csv" is read as a workbook, so CSV text named ".txt" does not read.
  EXPECT_EQ(readVehicleImportFile(QStringLiteral("stock.txt"), csvOf(kHeader, 1), false).error.value_or(QString()), "Could not parse file");
  // This archive can be read but holds no sheet, which has its own message apart from the parse
  // error and from the "Empty file" of an empty CSV.
  test::HandXlsx noSheets;
  EXPECT_EQ(readVehicleImportFile(QStringLiteral("e.xlsx"), noSheets.zip(folder()), false).error.value_or(QString()), "Empty workbook");
}

TEST_F(VehicleImportWorkbook, ARowOnlyCountedPastTheCapIsStillCheckedAtItsColumns) {
  // 5,000 rows: only the first 101 keep their cells; row 4,000 names a product and a make at their columns.
  QString rows = QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>product_id</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>make</t></is></c></row>");
  // r is the sheet row and the header takes row 1, so r == 4001 is data row 4,000 and r = 5001 is
  // data row 5,000.
  for (int r = 2; r <= 5001; ++r) {
    const QString product = r == 4001 ? QStringLiteral("<c r=\"A%1\" t=\"inlineStr\"><is><t>prd</t></is></c>").arg(r) : QString();
    // The first arg() fills both %1 markers; the product cell, already complete, goes into %2
    // afterwards.
    rows += QStringLiteral("<row r=\"%1\">%2<c r=\"B%1\" t=\"inlineStr\"><is><t>Toyota</t></is></c></row>").arg(r).arg(product);
  }
  test::HandXlsx workbook;
  workbook.sheets.append({QStringLiteral("S"), QStringLiteral("sheet1.xml"), test::worksheetXml(rows)});
  // The table is used directly because this sheet lacks most of the columns that
  // readVehicleImportFile() requires.
  ImportTable table(kVehicleImportMaxRows);
  // Set before the read, since rows past the cap keep no cells to check later. The cells come in
  // the order of the names given here, and true accepts the row: exactly one of the two may be
  // empty.
  table.checkEveryRow({QStringLiteral("product_id"), QStringLiteral("make")}, [](const QStringList &, const QStringList &cells) {
    return cells.value(0).isEmpty() != cells.value(1).isEmpty();
  });
  ASSERT_TRUE(readWorkbookTable(workbook.zip(folder()), table));
  EXPECT_EQ(table.dataRowCount(), 5000);
  // One row more than the cap is kept, 101 of the 5,000, while the count covers them all.
  EXPECT_EQ(table.dataRows().size(), kVehicleImportMaxRows + 1);
  // Counted from 1 without the header: sheet row 4,001 is 4,000.
  EXPECT_EQ(table.firstRefusedRow(), 4000);
}

TEST(VehicleImportTemplate, ThreeLinesEndedByLineFeedsWithoutAByteOrderMark) {
  const QByteArray text = vehicleImportTemplate();
  EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
  // Together with the line feed at the very end, three line feeds mean exactly three lines: the
  // header and two sample rows.
  EXPECT_EQ(text.count('\n'), 3);
  EXPECT_FALSE(text.contains('\r'));
  EXPECT_TRUE(text.endsWith('\n'));
  // The template reads back through the import itself.
  const VehicleImportParsed parsed = readVehicleImportFile(QStringLiteral("vehicle-bulk-import-template.csv"), text, false);
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.rows.size(), 2);
  EXPECT_EQ(cell(parsed.rows.at(1), "model"), "CB Hornet");
  EXPECT_EQ(coerceVehicleBulkImportRow(parsed.rows.at(0))["price_paisa"], 185000000);
}

}  // namespace bulk_import_rows_test
}  // namespace tavro
