/*
 * Builds the CSV template for an import: a header line followed by sample rows, in a pharmacy and
 * a general variant. productImportTemplateCsv picks the matching header and samples, escapes the
 * sample cells and ends each line with LF; the bytes function encodes that text as UTF-8. The
 * column names are ones coerceImportRow reads, and they include those tableProblem requires.
 */
#include "tavrolinde_mobile/src/state/product_import_template.h"

#include <QStringList>

namespace tavro {

namespace {

// Of the two price columns only the piece price is offered, since a row that fills both is
// refused.
const QStringList &pharmacyImportHeader() {
  static const QStringList header = {
      "name",         "name_bn",   "generic_name", "strength",   "dosage_form",
      "manufacturer", "sku",       "pack_size",    "base_uom",   "mrp_minor",
      "selling_price_per_piece_minor", "reorder_level", "ncd_class", "is_antibiotic", "rx_required"};
  return header;
}

const QList<QStringList> &pharmacyImportSamples() {
  // Cells match the header by position, so a column added there needs a cell in each row here.
  // Amounts are in paisa: 120 is 1.20 taka.
  static const QList<QStringList> rows = {
      {"Paracet 500", "প্যারাসেট ৫০০", "Paracetamol", "500 mg", "Tablet", "Beximco Pharmaceuticals Ltd", "", "3x10",
       "unit", "120", "110", "20", "", "false", "false"},
      {"Omeprol 20", "ওমেপ্রল ২০", "Omeprazole", "20 mg", "Capsule", "Square Pharmaceuticals Ltd", "", "14's", "unit",
       "700", "680", "30", "", "false", "true"},
      {"Ceevit Syrup", "সিভিট সিরাপ", "Ascorbic Acid", "250mg/5ml", "Syrup", "Square Pharmaceuticals Ltd", "", "100ML",
       "ml", "4000", "4000", "10", "", "false", "false"},
  };
  return rows;
}

const QStringList &generalImportHeader() {
  static const QStringList header = {"name",     "name_bn",   "sku",       "manufacturer",
                                     "pack_size", "base_uom", "mrp_minor", "selling_price_per_piece_minor",
                                     "reorder_level"};
  return header;
}

const QList<QStringList> &generalImportSamples() {
  // The piece price is for one unit of the pack: 4500 for each of 24 makes 108000 paisa a pack.
  static const QList<QStringList> rows = {
      {"Mojo Cola 500ml", "", "MOJO-COLA-500ML", "Akij Food and Beverage", "24", "unit", "5000", "4500", "48"},
      {"USB-C Cable 1m", "", "", "Generic", "1", "unit", "30000", "25000", "5"},
  };
  return rows;
}

}  // namespace

QString importTemplateCsvEscape(const QString &cell) {
  if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n'))) {
    return cell;
  }
  QString quoted = cell;
  // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
  // too. The cell 5" pipe becomes "5"" pipe".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString productImportTemplateCsv(bool nonPharmacy) {
  const QStringList &header = nonPharmacy ? generalImportHeader() : pharmacyImportHeader();
  const QList<QStringList> &rows = nonPharmacy ? generalImportSamples() : pharmacyImportSamples();
  // The header is joined unescaped, as none of its names holds a comma, quote or line break.
  QString csv = header.join(QLatin1Char(',')) + QLatin1Char('\n');
  for (const QStringList &row : rows) {
    QStringList cells;
    for (const QString &cell : row) cells.append(importTemplateCsvEscape(cell));
    csv += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return csv;
}

QByteArray productImportTemplateCsvBytes(bool nonPharmacy) { return productImportTemplateCsv(nonPharmacy).toUtf8(); }

}  // namespace tavro
