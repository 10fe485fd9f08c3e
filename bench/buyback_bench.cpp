// The buyback pages' budgets: a further page of 50 buybacks appended to a history that already shows 5,000
// within one frame (16 ms p95, from the answer's release at the loopback server to the rows shown), the
// payouts CSV of 100,000 rows under a second, the thermal voucher of a full identity check under 20 ms and
// the A4 voucher with 13 pictures under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/paged_list_bench.h"
#include "tests/tavrolinde_mobile/screens/trade_in/buyback_history_rig.h"

namespace tavro::buyback_bench {

// Initialised with the file's globals, not inside a bench; nothing reads the pointer, hence
// maybe_unused.
[[maybe_unused]] QApplication *const kBuybackBenchApplication = ::tavro::bench::benchApplication();

// Fills a voucher with long Bengali and Latin text and all three identity flags set, plus `images`
// generated JPEG pictures of 1280 by 960. The thermal bench passes 0 and the A4 bench 13.
BuybackVoucherData fullVoucher(int images) {
  BuybackVoucherData data;
  data.recordId = QStringLiteral("pun_3f9a0c1d2e4b4a6f8e7d6c5b4a392817");
  data.deviceName = QStringLiteral("স্যামসাং গ্যালাক্সি এস২১ আল্ট্রা ৫জি");
  data.variant = QStringLiteral("256GB · Phantom Black");
  data.amountMinor = 9850050;
  data.imei = QStringLiteral("490154203237518");
  data.conditionGrade = QStringLiteral("like_new");
  data.payoutMethod = QStringLiteral("bkash");
  data.sellerName = QStringLiteral("মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী");
  data.sellerPhone = QStringLiteral("01711000001");
  data.sellerAddress = QStringLiteral("House 12, Road 5, Dhanmondi, Dhaka 1205");
  data.sellerIdType = QStringLiteral("nid");
  data.sellerIdNumber = QStringLiteral("1990123456789");
  data.nomineeName = QStringLiteral("নাসরিন আক্তার");
  data.nomineeRelation = QStringLiteral("spouse");
  data.accessories = QStringList{QStringLiteral("box"), QStringLiteral("charger")};
  data.fullIdentityCheck = data.consentRecorded = data.consentVideoCaptured = true;
  QList<BuybackVoucherEvidenceImage> pictures;
  for (int i = 0; i < images; ++i) {
    QImage image(1280, 960, QImage::Format_RGB32);
    // A hue step of 27 keeps the pictures different: 13 of them run from hue 0 to 324 without a
    // repeat, and the modulo first matters at i = 14, where 378 becomes 18.
    image.fill(QColor::fromHsv((i * 27) % 360, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    pictures.append({QStringLiteral("Device photo ") + QString::number(i + 1), bytes});
  }
  // With no pictures the field keeps its default instead of being set to an empty list.
  if (!pictures.isEmpty()) data.evidenceImages = pictures;
  return data;
}

const BuybackVoucherShop kShop{QStringLiteral("Shapla Mobile Gallery"), QStringLiteral("000123456-0101"), std::nullopt,
                               QStringLiteral("Shop 14, Bashundhara City, Dhaka")};

// The voucher data is made once before the loop, so a sample holds only the building of the
// document.
void BM_BuybackThermalFullVoucher(benchmark::State &state) {
  const BuybackVoucherData data = fullVoucher(0);
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    benchmark::DoNotOptimize(buildBuybackVoucherDoc(data, true, kShop, ReceiptWidth::mm80));
  }
  bench::reportTarget(state, "buyback thermal voucher of a full identity check", samples, 20);
}
BENCHMARK(BM_BuybackThermalFullVoucher)->Unit(benchmark::kMillisecond);

void BM_BuybackA4VoucherWith13Images(benchmark::State &state) {
  // The 13 JPEGs are encoded here, outside the samples, which would otherwise measure image
  // compression along with the PDF.
  const BuybackVoucherData data = fullVoucher(13);
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // Rendering is a task; waiting for it inside the timer's scope makes the sample cover the
    // finished PDF, not just the start of the work.
    benchmark::DoNotOptimize(test::awaitTask(renderBuybackVoucherA4Pdf(data, true, kShop)));
  }
  bench::reportTarget(state, "buyback A4 voucher with 13 pictures", samples, 300);
}
// A fixed count of five, in place of the library's own choice, bounds the run; it also means the
// percentile rests on few samples.
BENCHMARK(BM_BuybackA4VoucherWith13Images)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuybackPayoutsCsv100k(benchmark::State &state) {
  QList<TradeInListItem> rows;
  for (int i = 0; i < 100000; ++i) {
    TradeInListItem row;
    row.id = QStringLiteral("bb_") + QString::number(i);
    row.payoutMinor = 1250000 + i;
    row.buybackNo = QStringLiteral("BB-") + QString::number(i);
    // Rows 0, 3, 6 and so on get a name starting with an equals sign, which spreadsheets take for
    // a formula; the others get one with a comma. With the quotation marks in the seller's name,
    // every row has text that plain joining with commas would spoil.
    row.modelName = i % 3 ? QStringLiteral("Samsung Galaxy S21, Ultra") : QStringLiteral("=Apple iPhone 12");
    row.imei = QStringLiteral("490154203237518");
    row.payoutMethod = QStringLiteral("cash");
    row.sellerName = QStringLiteral("মোঃ করিম \"উদ্দিন\"");
    // Each row is a minute older than the one before, so the list runs newest first and row 99,999
    // lies about 69 days back.
    row.acquiredAt = QDateTime::fromSecsSinceEpoch(1765700000 - i * 60, Qt::UTC);
    rows.append(row);
  }
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // The conversion to UTF-8 is inside the sample, so the budget covers the bytes of the file and
    // not only the text.
    benchmark::DoNotOptimize(buildTradeInPayoutsCsv(rows).toUtf8());
  }
  bench::reportTarget(state, "buyback payouts CSV of 100,000 rows", samples, 1000);
}
BENCHMARK(BM_BuybackPayoutsCsv100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration builds a new rig and screen, because appending the page changes the list: a
// second sample on the same screen would start from 5,050 rows, not 5,000.
void BM_BuybackHistoryAppendPageTo5000(benchmark::State &state) {
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    trade_in_test::BuybackRig rig;
    // 5,050 rows are the 5,000 already shown plus exactly the one page of 50 that is measured.
    for (int i = 0; i < 5050; ++i) {
      rig.rows.push_back(trade_in_test::buybackJson("bb_" + std::to_string(i), trade_in_test::Json{{"imei", "490154203237518"},
                                                                                                  {"condition_grade", "grade_a"},
                                                                                                  {"acquired_at", 1765700000 - i * 600},
                                                                                                  {"intake_id", "tin_" + std::to_string(i)}}));
    }
    // The page after the first 5,000 is answered only once the gate opens.
    const auto gate = test::LoopbackHttpGate::create();
    // Set by the route when the held page is requested and read through the last probe of `list`,
    // so the sampler can tell that the request has reached the server before it opens the gate.
    bool asked = false;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), [&](const test::LoopbackHttpRequest &request) {
      test::LoopbackHttpResponse answer = rig.listAnswer(request);
      // A request without a cursor, or with any other one, is answered at once, so filling the
      // list up to 5,000 never waits on the gate.
      if (request.query.queryItemValue(QStringLiteral("cursor")) != QLatin1String("5000")) return answer;
      asked = true;
      return answer.heldBy(gate);
    });
    TradeInHistoryScreen *screen = rig.showHistory();
    // The sampler knows nothing of this screen: it gets the scroll area and three probes, for the
    // rows shown, the rows made and whether the page was asked for.
    const bench::PagedListUnderTest list{rig.find<QScrollArea>(QStringLiteral("payouts-list")), [screen] { return screen->shownRowCount(); },
                                         [screen] { return screen->madeRowCount(); }, [&asked] { return asked; }};
    // A false return ends the loop early; the samples gathered until then are still reported.
    if (!bench::sampleNextPage(state, list, 5000, 50, *gate, samples)) break;
    rig.closeWindow();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "buyback history page appended to 5,000", samples, 16);
}
BENCHMARK(BM_BuybackHistoryAppendPageTo5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace tavro::buyback_bench
