// A sale receipt from its data to the printer's bytes: the layout and renderEscPos with the canvas
// renderer, as the sale-print dialog does it. Held to under 20 ms for a 30-line English receipt with a
// Bengali line and for a 40-line Bengali receipt (nearly every line an image).
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include "bench/bench_stats.h"

#include <chrono>
#include <vector>

#include "bench/bench_application.h"

namespace {

// Fonts and painting need the GUI application; it is made before any benchmark runs.
[[maybe_unused]] QApplication *const kReceiptRenderBenchApplication = ::tavro::bench::benchApplication();

tavro::SaleReceiptInput benchSale(const QString &language, int itemLines, bool bengaliNameOnFirst) {
  tavro::SaleReceiptInput in;
  tavro::BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  branch.businessName = QStringLiteral("Lazz Pharma");
  in.branch = branch;
  for (int i = 0; i < itemLines; ++i) {
    tavro::CartLine line;
    line.product.id = QStringLiteral("P%1").arg(i);
    line.product.name = i == 0 && bengaliNameOnFirst ? QStringLiteral("ওরস্যালাইন-এন") : QStringLiteral("Item %1").arg(i);
    line.product.nameBn = QStringLiteral("নাপা এক্সট্রা %1").arg(i);
    line.product.stockTracked = false;  // no batch row: two lines per item
    line.qty = 2;
    line.unitPrice = tavro::Money(12500 + i);
    in.cart.lines.append(line);
  }
  in.createdAt = QDateTime(QDate(2024, 3, 5), QTime(20, 30), Qt::UTC);
  in.saleNo = QStringLiteral("DHK-01-FY2324-00042");
  in.payments = {tavro::Payment{tavro::PaymentKind::cash, tavro::Money(1000000), std::nullopt, std::nullopt}};
  in.publicReceiptUrl = QStringLiteral("https://r.tavrolinde.example/lazz/DHK-01-FY2324-00042");
  in.languageCode = language;
  return in;
}

void renderReceipt(benchmark::State &state, const char *name, const tavro::SaleReceiptInput &in) {
  tavro::ScopedRasterRendererOverride canvas(std::make_shared<tavro::CanvasRasterTextRenderer>(24.0));
  qsizetype lines = 0;
  std::vector<double> millis;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const tavro::ReceiptDoc doc = tavro::buildReceipt(in);
    lines = doc.lines.size();
    QByteArray bytes = QCoro::waitFor(tavro::renderEscPos(doc));
    benchmark::DoNotOptimize(bytes);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  state.counters["lines"] = double(lines);
  tavro::bench::reportTarget(state, name, millis, 20);
}

void BM_ReceiptEnglishThirtyLinesOneBengali(benchmark::State &state) {
  renderReceipt(state, "a 30-line English receipt with a Bengali line to ESC/POS bytes", benchSale(QStringLiteral("en"), 3, true));
}
BENCHMARK(BM_ReceiptEnglishThirtyLinesOneBengali)->Unit(benchmark::kMillisecond);

void BM_ReceiptBengaliFortyLines(benchmark::State &state) {
  renderReceipt(state, "a 40-line Bengali receipt to ESC/POS bytes", benchSale(QStringLiteral("bn"), 8, false));
}
BENCHMARK(BM_ReceiptBengaliFortyLines)->Unit(benchmark::kMillisecond);

}  // namespace
