// The learn-barcode sheet's search, on the real widgets offscreen over 100,000 products in a real database
// file.
//
// BM_LearnBarcodeKeystroke: each key of what a cashier types on the way to five products, typed into the
// sheet's search field: the local search of 30 rows, the rows made and the sheet laid out and painted. The
// target is one frame, 16 ms at the 95th percentile. Beside it, counter_search_p95_ms is the counter's own
// search (40 rows, no widgets) of the same texts over the same catalogue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_products.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

namespace tavro::learn_barcode_bench {

[[maybe_unused]] QApplication *const kLearnBarcodeBenchApplication = ::tavro::bench::benchApplication();

const char *const kSyllables[] = {"na", "pa", "se", "clo", "ce", "fe", "xo", "mo", "ri", "ta", "lo", "zi",
                                  "ver", "ma", "de", "sol", "ne", "ra", "to", "bi", "cal", "vi", "mon", "fa"};
const char *const kGenerics[] = {"Paracetamol", "Amoxicillin", "Metformin", "Omeprazole", "Esomeprazole", "Cetirizine",
                                 "Azithromycin", "Losartan", "Amlodipine", "Montelukast", "Seclidazole", "Napadol"};
const char *const kManufacturers[] = {"Square Pharmaceuticals", "Beximco Pharma", "Incepta", "Renata", "ACI", "Eskayef"};
// Typed key by key, each text from its first letter.
const char *const kTyped[] = {"napa", "secl", "para", "amox", "metf"};

void BM_LearnBarcodeKeystroke(benchmark::State &state) {
  receiving_test::ReceivingRig rig;
  bench::seedProducts(rig.db(), {.product = [](int n) -> bench::SeedColumns {
                                   const QString brand = QString::fromLatin1(kSyllables[n % 24]) +
                                                         QString::fromLatin1(kSyllables[(n / 24) % 24]) +
                                                         QString::fromLatin1(kSyllables[(n / 576) % 24]);
                                   return {{"sku", QStringLiteral("SKU%1").arg(n, 6, 10, QLatin1Char('0'))},
                                           {"name", brand + QStringLiteral(" 500 mg Tablet")},
                                           {"generic_name", QString::fromLatin1(kGenerics[n % 12])},
                                           {"manufacturer", QString::fromLatin1(kManufacturers[n % 6])},
                                           {"mrp_minor", qint64(1000 + n % 5000)},
                                           {"selling_price_minor", qint64(950 + n % 5000)},
                                           {"is_catalog_ref", qint64(n % 10 == 0 ? 1 : 0)}};
                                 }});
  const bench::PageMemory memory;  // what the sheet over the 100,000 products takes
  std::vector<QString> texts;
  for (const char *typed : kTyped) {
    for (int length = 1; length <= int(qstrlen(typed)); ++length) texts.push_back(QString::fromLatin1(typed, length));
  }
  const std::shared_ptr<ProductRepository> repository = rig.container->read(productRepositoryProvider);
  for (const QString &text : texts) repository->search(text, 40);  // the counter has searched before
  std::vector<double> counter;
  for (const QString &text : texts) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(repository->search(text, 40).size());
    counter.push_back(double(timer.nsecsElapsed()) / 1e6);
  }

  rig.show([](QWidget *parent) { return new QWidget(parent); }, {1000, 800});
  auto sheet = showLearnBarcodeSheet(rig.window(), *rig.container, QStringLiteral("8941100500016"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("learn-barcode-search")) != nullptr; });
  auto *search = rig.visible<QLineEdit>(QStringLiteral("learn-barcode-search"));
  QWidget *panel = search->window();
  std::vector<double> samples;
  std::size_t at = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    search->setText(texts[at++ % texts.size()]);
    QCoreApplication::sendPostedEvents();
    panel->repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    QCoreApplication::processEvents();  // the replaced rows are deleted
    state.ResumeTiming();
  }
  bench::reportTarget(state, "learn-barcode sheet keystroke over 100,000 products", samples, 16);
  state.counters["counter_search_p95_ms"] = bench::p95(counter);
  memory.report(state, "learn-barcode sheet over 100,000 products", 200);
  for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!o->isClosed()) o->closePanel();
  }
  test::awaitTask(std::move(sheet));
}
BENCHMARK(BM_LearnBarcodeKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace tavro::learn_barcode_bench
