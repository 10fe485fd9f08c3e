// The expenses' budgets. BM_ExpensesViewOver100k does the work of one view of a month over a table of
// 100,000 expenses: the merge of the server's 200 rows, the list of the newest 500 and the total of every
// matching row (target: under 50 ms). BM_ExpensesCsv500 and BM_ExpensesPdf500 make the two exports of
// 500 listed expenses (target: under 300 ms each).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

namespace tavro::expenses_bench {

// Seeds a SQLite store or builds expenses in memory, then times one month's view and two exports.
// The view benchmark queries the rows written by fill(), while the CSV and PDF ones share listed()
// and never open the store. Each prepares its data before its loop, keeps a sample timer alive for
// one iteration at a time and hands the samples to reportTarget with a limit in milliseconds. The
// application pointer is initialised at program start, before any benchmark runs.
[[maybe_unused]] QApplication *const kExpensesBenchApplication = ::tavro::bench::benchApplication();

const QString kShop = QStringLiteral("shop");
const qint64 kJanuary = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();

// A year and a half of expenses, one every six minutes or so.
void fill(SqliteDatabase &db, int count) {
  // The index alone decides the values that vary, so each run seeds the same table. Row 6,700
  // becomes exp_006700 with category utility (6,700 divides by 4) and amount 7,700. The six-digit
  // padding must match the ids of the server rows below, or the merge would get ids the table
  // doesn't hold.
  bench::seedRows(db, "expenses", count, [](int i) -> bench::SeedColumns {
    return {{"workspace_id", "shop"},
            {"id", QStringLiteral("exp_%1").arg(i, 6, 10, QLatin1Char('0'))},
            {"category", i % 4 ? "rent" : "utility"},
            {"amount_minor", qint64(1'000 + i % 9'000)},
            {"description", QStringLiteral("Demo expense %1").arg(i)},
            {"spent_at", kJanuary + qint64(i) * 400},
            {"paid_from_method", "cash"},
            {"created_at", "2026-01-01T00:00:00.000Z"},
            {"updated_at", "2026-01-01T00:00:00.000Z"}};
  });
}

// Index 0 gets the custom category and a description starting with an equals sign; index 1 gets
// rent and Bengali text. The exports so meet a category that needs a custom name and text a
// spreadsheet could take for a formula. At one an hour, 500 expenses span under 21 days and stay
// inside the January filter of the PDF.
QList<Expense> listed(int count) {
  QList<Expense> expenses;
  for (int i = 0; i < count; ++i) {
    Expense expense;
    expense.id = QStringLiteral("exp_%1").arg(i);
    expense.category = i % 3 ? QStringLiteral("rent") : QStringLiteral("exc_tea");
    expense.amountMinor = 12'345 + i;
    expense.spentAt = kJanuary + i * 3'600;
    expense.description = i % 5 ? QStringLiteral("অতিথিদের জন্য চা, বিস্কুট") : QStringLiteral("=cmd|' /C calc'!A0");
    expense.paidFromMethod = QStringLiteral("bkash");
    expenses.append(expense);
  }
  return expenses;
}

void BM_ExpensesViewOver100k(benchmark::State &state) {
  bench::BenchStore store(QStringLiteral("bench.sqlite3"));
  std::shared_ptr<AppDatabase> database = store.database();
  fill(database->connection(), 100'000);
  ExpensesRepository repository(database);
  // February (about 6,000 rows) as the screen asks for a month; the server answers 200 of them.
  const ExpenseFilter month{kJanuary + 31 * 86'400, kJanuary + 59 * 86'400 - 1, std::nullopt};
  QList<Json> server;
  for (int i = 0; i < 200; ++i) {
    // February starts at seeded row 6,696 (31 × 86,400 / 400), so rows 6,700 to 6,899 all lie in
    // the month. Their ids are stored already but with other values: exp_006700 holds 7,700 and
    // utility, and the server sends 5,000 and rent.
    const int row = 6'700 + i;
    server.append(Json{{"id", QStringLiteral("exp_%1").arg(row, 6, 10, QLatin1Char('0')).toStdString()},
                       {"category", "rent"},
                       {"amount_minor", 5'000 + i},
                       {"spent_at", kJanuary + qint64(row) * 400}});
  }
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    repository.mergeServerRows(server, kShop);
    benchmark::DoNotOptimize(repository.list(kShop, month));
    benchmark::DoNotOptimize(repository.sumMinor(kShop, month));
  }
  bench::reportTarget(state, "expenses month view over 100,000", samples, 50);
}
BENCHMARK(BM_ExpensesViewOver100k)->Unit(benchmark::kMillisecond);

void BM_ExpensesCsv500(benchmark::State &state) {
  const QList<Expense> expenses = listed(500);
  const QHash<QString, QString> names{{QStringLiteral("exc_tea"), QStringLiteral("চা-নাস্তা")}};
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    benchmark::DoNotOptimize(
        expensesCsv(expenses, [&names](const Expense &e) { return expenseCategoryLabel(e.category, true, names, e.categoryName); }));
  }
  bench::reportTarget(state, "expenses CSV of 500", samples, 300);
}
BENCHMARK(BM_ExpensesCsv500)->Unit(benchmark::kMillisecond);

void BM_ExpensesPdf500(benchmark::State &state) {
  registerBundledFonts();
  ExpensesReportInput input;
  input.expenses = listed(500);
  input.filter = ExpensesFilter{kJanuary, kJanuary + 31 * 86'400 - 1, std::nullopt};
  input.customNames = {{QStringLiteral("exc_tea"), QStringLiteral("চা-নাস্তা")}};
  input.shopName = QStringLiteral("Shapla Pharmacy");
  input.nowMicros = qint64(kJanuary) * 1'000'000;
  input.bengali = true;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // Building the PDF is a coroutine, so waitFor blocks until it has finished; otherwise the
    // sample would end before the document exists. The labels and rows are made anew in each
    // iteration and count towards the time, while the fonts were registered before the loop.
    benchmark::DoNotOptimize(QCoro::waitFor(buildExpensesReportPdf(expensesReportLabels(input), expensesReportRows(input))));
  }
  bench::reportTarget(state, "expenses PDF of 500", samples, 300);
}
BENCHMARK(BM_ExpensesPdf500)->Unit(benchmark::kMillisecond);

}  // namespace tavro::expenses_bench
