// The product import's reading: 10,000-row CSV and XLSX files read to their too-many-rows refusal, and a
// 500-row file read, coerced and checked for local duplicates against 100,000 products in a real database
// file. Each is held to under 2 s.
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "bench/bench_workbook.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/product_import_readers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tavro;

// Builds the whole file in memory, one header line and then `rows` data lines, so a benchmark can
// make its input before its timed loop starts. With `rows` 0 only the header is returned.
QByteArray importBenchCsv(int rows) {
  QByteArray text = "name,generic_name,strength,pack_size,mrp_minor,selling_price_per_piece_minor\n";
  for (int i = 0; i < rows; ++i) {
    // The index goes into both the name and the price, so no two lines are alike: index 21 gives
    // "Brand 21 500 mg" with an mrp_minor of 1021.
    text += "Brand " + QByteArray::number(i) + " 500 mg,Paracetamol,500 mg,3x10," + QByteArray::number(1000 + i) + ",40\n";
  }
  return text;
}

// A workbook of inline-string and number cells, zipped as a spreadsheet program would.
QByteArray importBenchXlsx(const QString &folder, int rows) {
  // Row 1 is the header. Text cells carry their string inline, so the sheet needs no shared string
  // table.
  QByteArray sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>mrp_minor</t></is></c>"
                     "<c r=\"C1\" t=\"inlineStr\"><is><t>selling_price_minor</t></is></c></row>";
  // Data starts at sheet row 2, below the header, so the bound is `rows + 1`: 10,000 data rows
  // occupy sheet rows 2 to 10001.
  for (int i = 2; i <= rows + 1; ++i) {
    const QByteArray r = QByteArray::number(i);
    // A cell with no `t` attribute is numeric, which is how the two price columns differ from the
    // name. Sheet row 2 gives "Brand 2", 1002 and 900.
    sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Brand " + r + "</t></is></c><c r=\"B" + r + "\"><v>" +
             QByteArray::number(1000 + i) + "</v></c><c r=\"C" + r + "\"><v>900</v></c></row>";
  }
  return bench::benchWorkbook(folder, sheet);
}

void ProductImportCsvTenThousandRowsRefused(benchmark::State &state) {
  const QByteArray bytes = importBenchCsv(10000);
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    const product_import::ParsedImport parsed = product_import::readImportFile(QStringLiteral("big.csv"), bytes, false);
    // The message must match exactly, count included, so the reader has to report all 10,000 data
    // rows without the header, not just that the limit of 500 was passed. SkipWithError does not
    // leave the loop body; the loop ends when the next iteration is asked for.
    if (parsed.error != QStringLiteral("Too many rows (10000); max 500")) state.SkipWithError("unexpected answer");
    benchmark::DoNotOptimize(parsed);
  }
  bench::reportTarget(state, "product import CSV of 10,000 rows refused", samples, 2000);
}
BENCHMARK(ProductImportCsvTenThousandRowsRefused)->Unit(benchmark::kMillisecond);

void ProductImportXlsxTenThousandRowsRefused(benchmark::State &state) {
  // Working folder for building the workbook, removed with its contents when the function returns.
  // The loop reads only the bytes held in memory.
  QTemporaryDir folder;
  const QByteArray bytes = importBenchXlsx(folder.path(), 10000);
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    const product_import::ParsedImport parsed = product_import::readImportFile(QStringLiteral("big.xlsx"), bytes, false);
    if (parsed.error != QStringLiteral("Too many rows (10000); max 500")) state.SkipWithError("unexpected answer");
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["file_kb"] = double(bytes.size()) / 1024.0;
  bench::reportTarget(state, "product import XLSX of 10,000 rows refused", samples, 2000);
}
BENCHMARK(ProductImportXlsxTenThousandRowsRefused)->Unit(benchmark::kMillisecond);

void ProductImportFiveHundredRowsAgainstALargeCatalog(benchmark::State &state) {
  bench::BenchStore store;
  std::shared_ptr<AppDatabase> database = store.database();
  SqliteDatabase &db = database->connection();
  bench::seedProducts(db, {
      .id = [](int i) { return QStringLiteral("prd_%1").arg(i); },
      .product = [](int i) -> bench::SeedColumns {
        return {{"sku", QStringLiteral("SKU%1").arg(i)}, {"name", QStringLiteral("Brand %1 500 mg").arg(i * 7)},
                {"generic_name", "Paracetamol"}, {"mrp_minor", 1000}, {"selling_price_minor", 900}, {"pack_size", 10}};
      },
  });
  const auto repository = std::make_shared<ProductRepository>(database, StockBranchScope::unscoped());
  // 500 rows is the most the reader accepts, going by the limit in its refusal message.
  const QByteArray bytes = importBenchCsv(500);
  qsizetype duplicates = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    const product_import::ParsedImport parsed = product_import::readImportFile(QStringLiteral("list.csv"), bytes, false);
    const ImportCoercedRows coerced = coerceImportRows(parsed.rows);
    // The name keys are passed as a function, not as a list fetched beforehand, so reading them
    // from the database falls inside the timed pass. The check takes the parsed rows, not the
    // coerced ones.
    const QStringList found = product_import::findLocalDuplicates([&repository] { return repository->ownProductNameKeys(); }, parsed.rows);
    // Overwritten on each pass, not summed: the counter shows one file's duplicates whatever the
    // number of iterations.
    duplicates = found.size();
    benchmark::DoNotOptimize(coerced);
  }
  state.counters["duplicates"] = double(duplicates);
  bench::reportTarget(state, "product import of 500 rows checked against 100,000 products", samples, 2000);
  // Comes last because `db` and the repository both work through this database.
  database->close();
}
// The iteration count is fixed, so the report rests on three passes over one seeded catalog.
BENCHMARK(ProductImportFiveHundredRowsAgainstALargeCatalog)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
