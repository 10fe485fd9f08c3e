// The vehicle import's reading: a 100-row XLSX file read to checked rows, its p95 held under 50 ms, and a
// 5,000-row workbook refused for its row count under 500 ms while only 101 rows keep their cells.
#include "bench/bench_stats.h"
#include "bench/bench_workbook.h"
#include "tavrolinde_mobile/src/state/bulk_import_rows.h"
#include "tavrolinde_mobile/src/util/spreadsheet_table.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace tavro;

// The position in this list is the sheet's column: index 0 is A, index 13 is N. vehicleSheet
// writes its data cells by position and fixed letters, so a name moved or inserted here must move
// there too (H is year_mfg, L is price_paisa).
const char *const kColumns[] = {"branch_id", "make", "model", "trim", "vehicle_class", "vin_chassis", "reg_status", "year_mfg", "mileage_km",
                                "color", "condition_grade", "price_paisa", "negotiable", "acquired_via"};

// The text sits in the cell itself, so the cell needs no shared strings table. It goes in
// unescaped, so it must hold no & or <.
QByteArray inlineCell(const QByteArray &ref, const QByteArray &text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Works for 0 to 25 (A to Z); column 26 would need two letters.
QByteArray columnLetter(int column) { return QByteArray(1, char('A' + column)); }

QByteArray vehicleSheet(int rows) {
  QByteArray sheet = "<row r=\"1\">";
  for (int c = 0; c < int(std::size(kColumns)); ++c) sheet += inlineCell(columnLetter(c) + "1", kColumns[c]);
  sheet += "</row>";
  // Row 1 holds the headings, so data starts at row 2 and 100 data rows end at row 101. The row
  // number also ends the chassis number, which keeps each one different.
  for (int i = 2; i <= rows + 1; ++i) {
    const QByteArray r = QByteArray::number(i);
    const QByteArray texts[] = {"br_main", "Toyota", "Axio", "G", "car", "NZE161-" + r, "registered"};
    sheet += "<row r=\"" + r + "\">";
    for (int c = 0; c < 7; ++c) sheet += inlineCell(columnLetter(c) + r, texts[c]);
    sheet += "<c r=\"H" + r + "\"><v>2018</v></c><c r=\"I" + r + "\"><v>42000</v></c>" + inlineCell("J" + r, "Pearl White") +
             inlineCell("K" + r, "good") + "<c r=\"L" + r + "\"><v>185000000</v></c>" + inlineCell("M" + r, "yes") +
             inlineCell("N" + r, "existing_stock") + "</row>";
  }
  return sheet;
}

void VehicleImportHundredRowXlsxToCheckedRows(benchmark::State &state) {
  QTemporaryDir folder;
  const QByteArray bytes = bench::benchWorkbook(folder.path(), vehicleSheet(100));
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The workbook was made before the loop and is passed as bytes, so making it is not in the
    // sample.
    const VehicleImportParsed parsed = readVehicleImportFile(QStringLiteral("lot.xlsx"), bytes, false);
    QList<Json> rows;
    for (const VehicleBulkImportCells &row : parsed.rows) rows.append(coerceVehicleBulkImportRow(row));
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    // 100 rows is the limit itself, so this also shows that a full file is still accepted.
    if (parsed.error || rows.size() != 100) state.SkipWithError("the rows did not read");
    benchmark::DoNotOptimize(rows);
  }
  tavro::bench::reportTarget(state, "vehicle import of a 100-row XLSX to checked rows", samples, 50);
}
BENCHMARK(VehicleImportHundredRowXlsxToCheckedRows)->Unit(benchmark::kMillisecond)->Iterations(40);

void VehicleImportFiveThousandRowWorkbookRefused(benchmark::State &state) {
  QTemporaryDir folder;
  const QByteArray bytes = bench::benchWorkbook(folder.path(), vehicleSheet(5000));
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // A new table for each iteration, so no rows carry over from the one before; making it is part
    // of the time.
    ImportTable table(kVehicleImportMaxRows);
    readWorkbookTable(bytes, table);
    const VehicleImportParsed parsed = vehicleRowsFromTable(table, false);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    // The message must give the full 5,000, so rows past the limit are still counted, while the
    // table keeps 101 of them: the 100 allowed and one more.
    if (parsed.error != QStringLiteral("Too many rows (5000); max 100") || table.dataRows().size() != kVehicleImportMaxRows + 1) {
      state.SkipWithError("the workbook was not refused as it should be");
    }
    benchmark::DoNotOptimize(parsed);
  }
  tavro::bench::reportTarget(state, "vehicle import of a 5,000-row workbook refused", samples, 500);
}
BENCHMARK(VehicleImportFiveThousandRowWorkbookRefused)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
