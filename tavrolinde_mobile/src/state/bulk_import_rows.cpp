/*
 * Turns the bytes of an import file into rows of named cells, or into a single error that can be
 * worded again later. readVehicleImportFile makes a table carrying the row cap and the
 * product-or-make check, lets a CSV or workbook reader fill it, and hands it to
 * vehicleRowsFromTable. There the first failing check decides the error: header, required columns,
 * refused row, row count, then money cells. Cells are found by trimmed header name, so the order
 * of the columns is free.
 */
#include "tavrolinde_mobile/src/state/bulk_import_rows.h"

#include "tavrolinde_mobile/src/util/spreadsheet_table.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace vehicle_import_rows_detail {

// The text of the named column's cell in a row, trimmed; empty when the header lacks it or the row is
// shorter. A repeated header name takes its later column.
QString cellOf(const QStringList &header, const QStringList &cells, const QString &name) {
  const qsizetype at = header.lastIndexOf(name);
  return at >= 0 && at < cells.size() ? trimText(cells.at(at)) : QString();
}

QStringList trimmedHeader(const QStringList &raw) {
  QStringList header;
  header.reserve(raw.size());
  for (const QString &cell : raw) header.append(trimText(cell));
  return header;
}

// Exactly one of "product_id" and "make" filled.
bool namesOneProduct(const QStringList &rawHeader, const QStringList &cells) {
  const QStringList header = trimmedHeader(rawHeader);
  const bool product = !cellOf(header, cells, QStringLiteral("product_id")).isEmpty();
  const bool make = !cellOf(header, cells, QStringLiteral("make")).isEmpty();
  // Unequal means one filled and one blank: a blank product_id beside a make gives false != true
  // and passes, while both filled or both blank refuse the row. cellOf trims, so a cell of spaces
  // counts as blank.
  return product != make;
}

ImportTable vehicleImportTable() {
  ImportTable table(kVehicleImportMaxRows);
  table.checkEveryRow({QStringLiteral("product_id"), QStringLiteral("make")}, namesOneProduct);
  return table;
}

// A decimal whole number, an optional sign before its digits: what a paisa column holds.
bool isWholeNumberText(const QString &text) {
  const qsizetype from = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
  // Refuses an empty text (0 <= 0) and a lone sign ("-" has size 1 and from is 1), which the loop
  // would let through without having seen a digit.
  if (text.size() <= from) return false;
  for (qsizetype i = from; i < text.size(); ++i) {
    // Compared with ASCII 0 to 9, because QChar::isDigit would also accept the digits of other
    // scripts, Bengali among them.
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  return true;
}

// The money columns, read as whole paisa: a filled cell that is no whole number ("1,50,00,000", "12.5") would
// otherwise be left out of the row without a word.
const QStringList &paisaColumns() {
  static const QStringList columns{QStringLiteral("price_paisa"), QStringLiteral("floor_price_paisa"),
                                   QStringLiteral("acquisition_cost_paisa")};
  return columns;
}

VehicleImportParsed failed(std::function<QString(bool)> words, bool bn) {
  // The text is made before the function is moved into the result, as a moved-from function cannot
  // be relied on to answer.
  QString text = words(bn);
  return VehicleImportParsed{{}, std::move(text), std::move(words)};
}

}  // namespace vehicle_import_rows_detail

using namespace vehicle_import_rows_detail;

QStringList vehicleImportRequiredColumns() {
  return {QStringLiteral("branch_id"), QStringLiteral("vehicle_class"), QStringLiteral("vin_chassis"), QStringLiteral("reg_status"),
          QStringLiteral("year_mfg"),  QStringLiteral("condition_grade"), QStringLiteral("price_paisa")};
}

VehicleImportParsed vehicleRowsFromTable(const ImportTable &table, bool bn) {
  if (!table.header()) return failed([](bool bn) { return bn ? QStringLiteral("খালি ফাইল") : QStringLiteral("Empty file"); }, bn);
  const QStringList header = trimmedHeader(*table.header());
  for (const QString &required : vehicleImportRequiredColumns()) {
    if (!header.contains(required)) {
      // Captures the name by copy: the function is kept in the result and outlives the list this
      // loop runs over.
      return failed([required](bool bn) { return (bn ? QStringLiteral("অনুপস্থিত কলাম: ") : QStringLiteral("Missing required column: ")) + required; },
                    bn);
    }
  }
  if (const std::optional<qint64> row = table.firstRefusedRow()) {
    return failed(
        [row = *row](bool bn) {
          return (bn ? QStringLiteral("সারি %1: product_id অথবা make দিন (দুটোই নয়, একটিও নয়)।")
                     : QStringLiteral("Row %1: provide either product_id or make (not both, not neither)."))
              .arg(row);
        },
        bn);
  }
  if (table.dataRowCount() == 0) {
    return failed([](bool bn) { return bn ? QStringLiteral("কোনো ডেটা সারি নেই") : QStringLiteral("No data rows found"); }, bn);
  }
  if (table.dataRowCount() > kVehicleImportMaxRows) {
    return failed(
        [count = table.dataRowCount()](bool bn) {
          return (bn ? QStringLiteral("অনেক বেশি সারি (%1); সর্বোচ্চ %2") : QStringLiteral("Too many rows (%1); max %2"))
              .arg(count)
              .arg(kVehicleImportMaxRows);
        },
        bn);
  }
  // A blank money cell passes, even under the required price_paisa, which is required only as a
  // header name. The first data row is told as row 1 (i = 0), so the header is not counted.
  for (qsizetype i = 0; i < table.dataRows().size(); ++i) {
    for (const QString &column : paisaColumns()) {
      const QString cell = cellOf(header, table.dataRows().at(i), column);
      if (cell.isEmpty() || isWholeNumberText(cell)) continue;
      return failed(
          [row = i + 1, column, cell](bool bn) {
            // The cell's own text is filled in last, so a "%1" typed in it is not taken for a
            // placeholder.
            return (bn ? QStringLiteral("সারি %1: %2-এর \"%3\" পয়সার পূর্ণ সংখ্যা নয় — শুধু অঙ্ক লিখুন, কমা বা দশমিক ছাড়া।")
                       : QStringLiteral("Row %1: %2 \"%3\" is not a whole number of paisa — write digits only, without commas or a decimal point."))
                .arg(toBengaliDigits(QString::number(row), bn))
                .arg(column, cell);
          },
          bn);
    }
  }
  VehicleImportParsed parsed;
  for (const QStringList &cells : table.dataRows()) {
    VehicleBulkImportCells row;
    // Columns unknown to this code are kept too. A repeated name gets the same value each time,
    // since cellOf looks it up by name.
    for (const QString &name : header) row.insert(name, cellOf(header, cells, name));
    parsed.rows.append(std::move(row));
  }
  return parsed;
}

VehicleImportParsed readVehicleImportFile(const QString &fileName, const QByteArray &bytes, bool bn) {
  // The row check has to be set before a reader fills the table, because vehicleRowsFromTable just
  // asks the table which row it refused.
  ImportTable table = vehicleImportTable();
  try {
    if (fileName.toLower().endsWith(QLatin1String(".csv"))) {
      const std::optional<QString> text = decodeImportCsv(bytes);
      if (!text) return failed(importCsvEncodingText, bn);
      readCsvTable(*text, QStringLiteral(","), table);
    } else if (!readWorkbookTable(bytes, table)) {
      return failed([](bool bn) { return bn ? QStringLiteral("খালি ওয়ার্কবুক") : QStringLiteral("Empty workbook"); }, bn);
    }
  } catch (const std::exception &) {
    // A damaged or legacy workbook, and a file past the readers' caps alike.
    return failed(couldNotParseText, bn);
  }
  return vehicleRowsFromTable(table, bn);
}

QByteArray vehicleImportTemplate() {
  // Cells belong to their header by position: each line holds 21 fields, blanks included, and a
  // dropped comma would shift those after it. Both examples leave product_id blank and fill make,
  // as the one-product rule demands.
  return QByteArrayLiteral(
      "branch_id,product_id,make,model,trim,vehicle_class,vin_chassis,reg_status,registration_no,year_mfg,year_reg,mileage_km,color,"
      "condition_grade,fuel_conversion,price_paisa,negotiable,floor_price_paisa,acquisition_cost_paisa,acquired_via,emi_override\n"
      "br_main,,Toyota,Axio,G,car,JTDBT123400012345,recon_unregistered,,2018,,42000,Pearl White,excellent,none,185000000,true,,,"
      "existing_stock,inherit\n"
      "br_main,,Honda,CB Hornet,,motorbike,ME4KC09xxx012345,registered,DHA-1234,2021,2021,12000,Red,good,none,21000000,true,,,"
      "existing_stock,inherit\n");
}

}  // namespace tavro
