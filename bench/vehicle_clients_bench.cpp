// The vehicle clients' heavier local work. BM_VehicleBulkImportRows coerces 5,000 spreadsheet rows into
// import rows and builds the one request body (target under 50 ms); BM_VehicleStockAgingPage parses and reads
// a stock-ageing answer of 1,000 units (target under 10 ms). Each reports its p95.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"
#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro::vehicle_clients_bench {

// Runs work once per iteration and samples it in milliseconds. What the caller prepares beforehand
// stays out of the samples, while everything inside work counts, its checks included.
template <class Work>
void timeEach(benchmark::State &state, const char *what, double targetMs, Work work) {
  std::vector<double> samples;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    work();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  bench::reportTarget(state, what, samples, targetMs);
}

// A dealer's spreadsheet: every column filled, prices with spaces, a few cells that are no integers.
QList<VehicleBulkImportCells> spreadsheet(int rows) {
  QList<VehicleBulkImportCells> sheet;
  sheet.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    VehicleBulkImportCells cells;
    cells.insert(QStringLiteral("branch_id"), QStringLiteral("br_1"));
    // Rows 0, 3, 6 and so on are motorbikes: 1,667 of 5,000 rows, the rest cars.
    cells.insert(QStringLiteral("vehicle_class"), i % 3 ? QStringLiteral("car") : QStringLiteral("motorbike"));
    // Padded to six digits (row 42 gives NZE141-000042) and numbered by row, so no two rows share
    // a chassis number.
    cells.insert(QStringLiteral("vin_chassis"), QStringLiteral("NZE141-%1").arg(i, 6, 10, QLatin1Char('0')));
    cells.insert(QStringLiteral("reg_status"), QStringLiteral("registered"));
    cells.insert(QStringLiteral("condition_grade"), QStringLiteral("good"));
    cells.insert(QStringLiteral("make"), QStringLiteral("Toyota"));
    cells.insert(QStringLiteral("model"), QStringLiteral("Axio"));
    cells.insert(QStringLiteral("trim"), QStringLiteral("G"));
    cells.insert(QStringLiteral("registration_no"), QStringLiteral("Dhaka Metro Ga %1").arg(i));
    cells.insert(QStringLiteral("engine_no"), QStringLiteral("1NZ-%1").arg(i));
    cells.insert(QStringLiteral("color"), QStringLiteral("Pearl White"));
    cells.insert(QStringLiteral("year_mfg"), QStringLiteral("2017"));
    cells.insert(QStringLiteral("year_reg"), QStringLiteral("2019"));
    // One row in ten, from row 0 on, has a thousands comma: 500 of 5,000 mileage cells are not
    // plain integers.
    cells.insert(QStringLiteral("mileage_km"), i % 10 ? QStringLiteral("42000") : QStringLiteral("42,000"));
    // Row 7 holds 185000007 with a space at each end, so the coercion meets padded text in this
    // column on every row.
    cells.insert(QStringLiteral("price_paisa"), QStringLiteral(" %1 ").arg(185000000 + i));
    cells.insert(QStringLiteral("floor_price_paisa"), QStringLiteral("180000000"));
    cells.insert(QStringLiteral("acquisition_cost_paisa"), QStringLiteral("170000000"));
    // Odd rows say Yes with a capital and even rows say no in small letters, so both answers and
    // both letter cases occur.
    cells.insert(QStringLiteral("negotiable"), i % 2 ? QStringLiteral("Yes") : QStringLiteral("no"));
    sheet.append(std::move(cells));
  }
  return sheet;
}

void BM_VehicleBulkImportRows(benchmark::State &state) {
  // Built once before the timing and const, so each iteration coerces the same untouched rows.
  const QList<VehicleBulkImportCells> sheet = spreadsheet(5000);
  timeEach(state, "5,000 bulk import rows coerced and sent as one body", 50, [&] {
    QList<Json> rows;
    rows.reserve(sheet.size());
    for (const VehicleBulkImportCells &cells : sheet) rows.append(coerceVehicleBulkImportRow(cells));
    // The rows are gathered first because the body is built from the whole list at once. The timed
    // work ends with the bytes in memory.
    const QByteArray body = VehicleBulkImportClient::requestBody(rows);
    // Using the size keeps the compiler from dropping the work as unused.
    benchmark::DoNotOptimize(body.size());
  });
}
BENCHMARK(BM_VehicleBulkImportRows)->Unit(benchmark::kMillisecond);

// Returns serialized bytes rather than the Json value, so the timed part has to start with a real
// parse.
QByteArray stockAgingAnswer(int units) {
  Json items = Json::array();
  const char *const buckets[] = {"0-30", "31-60", "61-90", "90+"};
  for (int i = 0; i < units; ++i) {
    items.push_back(Json{{"id", "veh_" + std::to_string(i)},
                         {"branch_id", "br_1"},
                         {"vehicle_class", i % 3 ? "car" : "motorbike"},
                         {"vin_chassis", "NZE141-" + std::to_string(100000 + i)},
                         {"registration_no", "Dhaka Metro Ga " + std::to_string(i)},
                         {"price_paisa", 185000000 + i},
                         {"days_in_stock", i % 200},
                         {"bucket", buckets[i % 4]}});
  }
  // The totals are written for 1,000 units, where i % 4 puts 250 in each bucket. Another unit
  // count needs other totals if they are to agree with the items.
  const Json data{{"buckets", Json{{"0-30", 250}, {"31-60", 250}, {"61-90", 250}, {"90+", 250}}},
                  {"items", std::move(items)},
                  {"next_cursor", "c2"}};
  return dumpJsonBytes(data);
}

void BM_VehicleStockAgingPage(benchmark::State &state) {
  const QByteArray answer = stockAgingAnswer(1000);
  timeEach(state, "stock-ageing page of 1,000 units parsed and read", 10, [&] {
    const std::optional<Json> parsed = parseJson(answer);
    const VehicleStockAgingReportDto report = VehicleStockAgingReportDto::fromJson(*parsed);
    // This check runs inside the timed work, but comparing a size costs next to nothing beside the
    // parse. It shows that no unit was lost in reading.
    if (report.items.size() != 1000) state.SkipWithError("short page");
    // Reads the last unit's price, 185000999 here, so the report counts as used and the reading
    // cannot be optimized away.
    benchmark::DoNotOptimize(report.items.constLast().pricePaisa);
  });
}
BENCHMARK(BM_VehicleStockAgingPage)->Unit(benchmark::kMillisecond);

}  // namespace tavro::vehicle_clients_bench
