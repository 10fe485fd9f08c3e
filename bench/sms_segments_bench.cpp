// One keystroke in the SMS template editor over a 1,000-character Bengali body: the body counted into its
// parts, the wording that is sent chosen, and the live preview filled with the sample details (target: under
// 1 ms). Reported as the p95 and max of the keystrokes, each one character longer than the last. Its parts
// beside it, the counting and the preview alone, report their median, p95 and max without a target.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/state/sms_template_text.h"

namespace tavro::sms_segments_bench {

// About 1,000 UTF-16 units of Bengali text with a placeholder every sentence or so.
QString bengaliBody() {
  const QString sentence = QStringLiteral("প্রিয় {{customer_name}}, {{virarozi_name}}-এ আপনার বাকি {{due_amount}} টাকা। "
                                          "অর্ডার {{order_no}} প্রস্তুত, অনুগ্রহ করে সংগ্রহ করুন। ধন্যবাদ! ");
  QString body;
  while (body.size() < 1000) body += sentence;
  body.truncate(1000);
  return body;
}

void BM_SmsTemplateKeystroke(benchmark::State &state) {
  const QString full = bengaliBody();
  const QString standard = QStringLiteral("প্রিয় {{customer_name}}, আপনার বাকি {{due_amount}} টাকা।");
  const QStringList placeholders{QStringLiteral("customer_name"), QStringLiteral("virarozi_name"),
                                 QStringLiteral("due_amount"), QStringLiteral("order_no")};
  const QHash<QString, QString> samples = smsPreviewSampleValuesFor(QStringLiteral("bn"), false);
  std::vector<double> millis;
  qsizetype length = 900;
  for (auto _ : state) {
    // The field as it stands after this keystroke.
    const QString typed = full.left(length);
    length = length >= full.size() ? 900 : length + 1;
    QElapsedTimer timer;
    timer.start();
    const SmsSegmentInfo info = smsSegmentInfo(typed);
    const QString preview = interpolatePreview(effectiveBody(standard, typed, true), samples, placeholders);
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    benchmark::DoNotOptimize(info);
    benchmark::DoNotOptimize(preview);
  }
  bench::reportTarget(state, "SMS template keystroke over a 1,000-character Bengali body", millis, 1);
}
BENCHMARK(BM_SmsTemplateKeystroke)->Iterations(2000);

void BM_SmsSegmentInfoBengali1000(benchmark::State &state) {
  const QString body = bengaliBody();
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { benchmark::DoNotOptimize(smsSegmentInfo(body)); }));
}
BENCHMARK(BM_SmsSegmentInfoBengali1000)->Iterations(20000);

// The longest walk: 999 GSM letters before the one Bengali letter that switches the body to UCS-2.
void BM_SmsSegmentInfoGsmThenBengali1000(benchmark::State &state) {
  const QString body = QString(999, QLatin1Char('a')) + QStringLiteral("ক");
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { benchmark::DoNotOptimize(smsSegmentInfo(body)); }));
}
BENCHMARK(BM_SmsSegmentInfoGsmThenBengali1000)->Iterations(20000);

void BM_SmsInterpolatePreviewBengali1000(benchmark::State &state) {
  const QString body = bengaliBody();
  const QStringList placeholders{QStringLiteral("customer_name"), QStringLiteral("virarozi_name"),
                                 QStringLiteral("due_amount"), QStringLiteral("order_no")};
  const QHash<QString, QString> samples = smsPreviewSampleValuesFor(QStringLiteral("bn"), false);
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { benchmark::DoNotOptimize(interpolatePreview(body, samples, placeholders)); }));
}
BENCHMARK(BM_SmsInterpolatePreviewBengali1000)->Iterations(20000);

}  // namespace tavro::sms_segments_bench
