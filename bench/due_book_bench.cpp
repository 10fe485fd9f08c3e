// The due book's budgets.
// BM_DueBookFirstFrame: an ageing report of 200 owing customers answered by a loopback server, from the
// reload to the first painted frame of the book. Reported as p95_ms; the target is under 50 ms.
// BM_DueBookScrollStep: one scroll step down the loaded book (rows are built as they come into view), to its
// painted frame. Reported as p95_ms; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/customer_due_client.h"
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

namespace tavro::due_book_bench {

using namespace tavro::customer_money_test;

// Both benchmarks start from the same fixture, a due book opened against canned server answers and
// already showing its first row. One invalidates the ageing provider and waits until a new list
// has replaced the old one; the other moves the scroll bar of a list that stays in place. Each
// sample ends with the window painted into a pixmap, and the number of rows built is reported
// beside the times.
[[maybe_unused]] QApplication *const kDueBookBenchApplication = ::tavro::bench::benchApplication();

Json benchRows(int count) {
  static const char *const kNames[] = {"Rahim Uddin", "Karim Mia", "Nasrin Akter", "Shirin Sultana", "Anwar Hossain"};
  static const char *const kNamesBn[] = {"রহিম উদ্দিন", "করিম মিয়া", "নাসরিন আক্তার", "শিরিন সুলতানা", "আনোয়ার হোসেন"};
  static const char *const kBuckets[] = {"d0_30", "d31_60", "d61_90", "d90_plus"};
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    // Each field follows from the index, so every run sees the same customers. The bucket goes
    // round by position and is not worked out from the days: row 1 has 7 days and bucket d31_60.
    // Over 200 rows each bucket gets 50.
    items.push_back(Json{{"id", "cus_" + std::to_string(i)},
                         {"name", std::string(kNames[i % 5]) + " " + std::to_string(i)},
                         {"name_bn", kNamesBn[i % 5]},
                         {"phone", "017" + std::to_string(10000000 + i)},
                         {"due_minor", 150000 + i * 1234},
                         {"days_outstanding", (i * 7) % 150},
                         {"bucket", kBuckets[i % 4]}});
  }
  return items;
}

struct BenchBook {
  MoneyRig rig;
  DueBookScreen *screen = nullptr;

  BenchBook() {
    // The four buckets add up to the total of 10,000, but these header figures are set by hand and
    // are not sums of the items. Only customer_count has to be kept in step with the number of
    // rows asked for.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                     okData(Json{{"buckets", {{"d0_30", 1000}, {"d31_60", 2000}, {"d61_90", 3000}, {"d90_plus", 4000}}},
                                 {"total_due_minor", 10000},
                                 {"customer_count", 200},
                                 {"items", benchRows(200)}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/reminder-settings"),
                     okData(Json{{"auto_reminders_enabled", false}}));
    screen = rig.openDueBook({900, 900});
    // Waiting for row 0 means that a benchmark begins with a loaded book; the scroll benchmark
    // relies on this when it uses list() without a null check.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-row-cus_0")) != nullptr; });
  }
  // The list is looked up by name on each call because a reload puts a new scroll area in place of
  // the old one, and a kept pointer would go stale.
  QScrollArea *list() const { return rig.visible<QScrollArea>(QStringLiteral("due-book-list")); }
};

void BM_DueBookFirstFrame(benchmark::State &state) {
  BenchBook book;
  std::vector<double> samples;
  for (auto _ : state) {
    // This pointer is only compared and never followed, since the reload may destroy the widget.
    // Without the comparison the old list, with its row 0 still visible, could end the wait at
    // once and give a sample far too short.
    QScrollArea *before = book.list();
    QElapsedTimer timer;
    timer.start();
    book.rig.container->invalidate(dueAgingProvider);
    book.rig.settleUntil([&] {
      QScrollArea *now = book.list();
      return now && now != before && book.rig.visible(QStringLiteral("due-book-row-cus_0")) != nullptr;
    });
    benchmark::DoNotOptimize(book.rig.window()->grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "due book of 200 owing customers to the first frame", samples, 50);
  state.counters["rows_built"] = book.screen->builtRows();
}
BENCHMARK(BM_DueBookFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_DueBookScrollStep(benchmark::State &state) {
  BenchBook book;
  // One lookup is enough here, as nothing in this loop reloads the book.
  QScrollBar *bar = book.list()->verticalScrollBar();
  std::vector<double> samples;
  for (auto _ : state) {
    // Being at the bottom is not enough to start over: rows are built on the way down, so the
    // maximum can still grow while fewer than 200 exist. The jump back to the top is not part of
    // any sample.
    if (bar->value() >= bar->maximum() && book.screen->builtRows() >= 200) {
      state.PauseTiming();
      bar->setValue(0);
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    QElapsedTimer timer;
    timer.start();
    // The bar clamps the value to its maximum, so the last step before the end may move by less
    // than 120.
    bar->setValue(bar->value() + 120);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(book.rig.window()->grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "due book scroll step", samples, 16);
  state.counters["rows_built"] = book.screen->builtRows();
}
BENCHMARK(BM_DueBookScrollStep)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace tavro::due_book_bench
