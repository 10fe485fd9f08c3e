// Reading a vehicle import file: a CSV (comma-separated) or XLSX file becomes the rows of cells the bulk
// import sends, after the header's required columns, the product-or-make rule of every row and the 100-row
// cap are checked. One bad row refuses the whole file. Also the CSV template handed to dealers.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_bulk_import_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavro {

class ImportTable;

inline constexpr int kVehicleImportMaxRows = 100;

// The columns a file's header must name, in the order they are checked.
QStringList vehicleImportRequiredColumns();

// Exactly one is meaningful: the rows (each maps every header name to the row's trimmed cell, an empty text
// where the row is shorter), or an error text. With an error, `errorIn` words it in either language, so that a
// page switched to the other language tells it again without reading the file twice.
struct VehicleImportParsed {
  QList<VehicleBulkImportCells> rows;
  std::optional<QString> error;
  std::function<QString(bool bn)> errorIn;
};

// The checks over a read table (its row check must have been set with vehicleImportTable).
VehicleImportParsed vehicleRowsFromTable(const ImportTable &table, bool bn);

// By the name: ".csv" (any case) as comma-separated text in the encoding decodeImportCsv finds (a file it
// cannot tell gives importCsvEncodingText); every other
// name, ".xls" included, as an XLSX workbook. Anything the readers cannot read gives "Could not parse file".
VehicleImportParsed readVehicleImportFile(const QString &fileName, const QByteArray &bytes, bool bn);

// The template: header and two example rows, each ended by LF, UTF-8 without a byte-order mark.
QByteArray vehicleImportTemplate();
inline constexpr char kVehicleImportTemplateName[] = "vehicle-bulk-import-template.csv";

}  // namespace tavro
