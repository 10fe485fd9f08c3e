// A 100-line A4 sale invoice from its record to the PDF bytes, as the print dialog makes it before
// printing or sharing. Held to under 300 ms.
#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include "bench/bench_stats.h"
#include "bench/bench_application.h"

namespace {

// Times how long one fixed 100-line invoice takes to become PDF bytes. The record is filled and
// turned into an invoice once, before the loop, and each iteration renders that same invoice, so
// the samples hold the rendering alone. The byte count of the last run is reported beside the
// time.
[[maybe_unused]] QApplication *const kA4InvoiceBenchApplication = ::tavro::bench::benchApplication();

void A4InvoiceHundredLinesToPdf(benchmark::State &state) {
  tavro::ReceiptA4InvoiceInput in;
  tavro::BranchContext branch;
  branch.branchId = QStringLiteral("brn_1");
  branch.businessName = QStringLiteral("Lazz Pharma");
  branch.bin = QStringLiteral("004512345-0101");
  in.branch = branch;
  for (int i = 0; i < 100; ++i) {
    tavro::CartLine line;
    line.product.id = QStringLiteral("P%1").arg(i);
    // Every fourth name is Bengali, 25 of the 100, so both scripts are rendered.
    line.product.name = i % 4 == 0 ? QStringLiteral("নাপা এক্সট্রা ৫০০ মিগ্রা %1").arg(i) : QStringLiteral("Item %1").arg(i);
    line.batch.batchNo = QStringLiteral("NX24%1").arg(i);
    line.qty = 2;
    line.unitPrice = tavro::Money(12500 + i);
    in.cart.lines.append(line);
  }
  in.soldAt = QDateTime(QDate(2024, 3, 5), QTime(20, 30), Qt::UTC);
  in.saleNo = QStringLiteral("DHK-01-FY2324-00042");
  in.isPharmacy = true;
  // Quantity times price over the lines comes to 2,509,900, so this single cash payment exceeds
  // it.
  in.payments = {tavro::Payment{tavro::PaymentKind::cash, tavro::Money(3000000), std::nullopt, std::nullopt}};
  in.publicReceiptUrl = QStringLiteral("https://r.tavrolinde.example/lazz/DHK-01-FY2324-00042");
  in.languageCode = QStringLiteral("en");
  const tavro::ReceiptA4Invoice invoice = tavro::buildReceiptA4Invoice(in);
  qsizetype size = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    tavro::bench::SampleTimer timed(samples);
    QByteArray bytes = QCoro::waitFor(tavro::renderReceiptA4InvoicePdf(invoice));
    // Ends the sample before the bytes are freed at the end of the scope; the timer's destructor
    // then adds nothing.
    timed.stop();
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  tavro::bench::reportTarget(state, "A4 invoice of 100 lines to PDF", samples, 300);
  state.counters["bytes"] = double(size);
}
BENCHMARK(A4InvoiceHundredLinesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
