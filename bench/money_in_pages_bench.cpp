// The cash receipts and promotions pages' budgets: each page built, laid out and painted once from a list
// already at hand, 100 receipt rows with their method totals and 200 promotion cards. Reported as p95_ms;
// the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTimeZone>

#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::money_in_bench {

[[maybe_unused]] QApplication *const kMoneyInBenchApplication = ::tavro::bench::benchApplication();

AuthUser benchOwner() {
  AuthUser owner;
  owner.id = QStringLiteral("usr_owner");
  owner.role = QStringLiteral("owner");
  return owner;
}

CashReceiptsPage hundredReceipts() {
  CashReceiptsPage page;
  const char *methods[] = {"cash", "bkash", "nagad", "card", "bank"};
  for (int i = 0; i < 100; ++i) {
    CashReceipt receipt;
    receipt.id = QStringLiteral("csr_%1").arg(i);
    receipt.purpose = i % 3 == 0 ? QStringLiteral("owner_capital") : QStringLiteral("supplier_rebate");
    receipt.amountMinor = 1'234'550 + i;
    receipt.method = QString::fromLatin1(methods[i % 5]);
    receipt.receivedAt = QDateTime::currentDateTimeUtc();
    receipt.reference = QStringLiteral("TRX8HG21KQ%1").arg(i);
    receipt.description = QStringLiteral("জুন মাসের ভাড়া, রহিম সাহেবের কাছ থেকে %1").arg(i);
    page.items.append(receipt);
    page.totalMinor += receipt.amountMinor;
    page.byMethod[receipt.method] += receipt.amountMinor;
  }
  page.hasMore = true;
  return page;
}

QList<PromotionAdmin> twoHundredPromotions() {
  QList<PromotionAdmin> promotions;
  const char *statuses[] = {"active", "paused", "ended"};
  for (int i = 0; i < 200; ++i) {
    PromotionAdmin promotion;
    promotion.id = QStringLiteral("promo_%1").arg(i);
    promotion.name = QStringLiteral("শীতের সর্দি-কাশির ওষুধে ছাড় %1").arg(i);
    promotion.scopeType = i % 2 ? QStringLiteral("category") : QStringLiteral("product");
    promotion.scopeValue = QStringLiteral("Cough & cold");
    promotion.discountType = i % 4 ? QStringLiteral("percent") : QStringLiteral("fixed");
    promotion.discountValue = 1225 + i;
    promotion.startsAt = 1'780'938'000'000;
    promotion.endsAt = 1'783'529'999'000;
    promotion.status = QString::fromLatin1(statuses[i % 3]);
    promotions.append(promotion);
  }
  return promotions;
}

void moneyInSettle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class MakeScreen>
void measurePage(benchmark::State &state, std::unique_ptr<ProviderContainer> container, MakeScreen make) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  window.show();
  moneyInSettle();
  // The whole window painted into one picture made beforehand, as a grab paints it: a grab's picture of
  // four megabytes, made anew each time, cost the second pass a few milliseconds of fresh memory.
  QImage picture(window.size() * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(window.devicePixelRatio());
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.setCentralWidget(make(*container, &window));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    picture.fill(Qt::transparent);
    window.render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    moneyInSettle();
    state.ResumeTiming();
  }
  state.counters["p95_ms"] = bench::p95(samples);
}

void BM_CashReceiptsHundredRows(benchmark::State &state) {
  const auto [from, to] = currentDhakaMonthRange(QDateTime::currentMSecsSinceEpoch() * 1000);
  measurePage(state,
              std::make_unique<ProviderContainer>(std::vector<Override>{
                  overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                  overrideWithValue(currentUserProvider, benchOwner()),
                  overrideWithValue(cashReceiptsViewProvider(CashReceiptsFilter{from, to, std::nullopt}), hundredReceipts())}),
              [](ProviderContainer &container, QWidget *parent) { return new CashReceiptsScreen(container, parent); });
}
BENCHMARK(BM_CashReceiptsHundredRows)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PromotionsTwoHundredCards(benchmark::State &state) {
  measurePage(state,
              std::make_unique<ProviderContainer>(std::vector<Override>{
                  overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                  overrideWithValue(currentUserProvider, benchOwner()),
                  overrideWithValue(promotionsListProvider(std::nullopt), twoHundredPromotions())}),
              [](ProviderContainer &container, QWidget *parent) { return new PromotionsScreen(container, parent); });
}
BENCHMARK(BM_PromotionsTwoHundredCards)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::money_in_bench
