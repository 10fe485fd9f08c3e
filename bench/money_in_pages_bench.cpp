// The cash receipts and promotions pages' budgets: each page built, laid out and painted once from a list
// already at hand, 100 receipt rows with their method totals and 200 promotion cards. Reported as p95_ms,
// to the page's first frame over every opening, the process's first included; the target is under 16 ms
// (one frame). settled_p95_ms adds the frames after it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QWindow>
#include <QTimeZone>

#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen_p.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen_p.h"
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

// Times the window's first update that paints the page: the update is delivered here, to the window, and
// the time taken once it has painted, before whatever else is queued behind it in the same pass.
class FirstFrame final : public QObject {
 public:
  FirstFrame(QWidget *window, QWidget *page, const QElapsedTimer &timer) : window_(window), page_(page), timer_(timer) {
    window_->installEventFilter(this);
    page_->installEventFilter(this);
  }
  ~FirstFrame() override {
    window_->removeEventFilter(this);
    page_->removeEventFilter(this);
  }
  double ms = -1;  // -1 while the page has not been painted

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == page_ && event->type() == QEvent::Paint) pagePainted_ = true;
    if (watched != window_ || event->type() != QEvent::UpdateRequest || ms >= 0) return false;
    static_cast<QObject *>(window_)->event(event);
    if (pagePainted_) ms = double(timer_.nsecsElapsed()) / 1e6;
    return true;
  }

 private:
  QWidget *window_;
  QWidget *page_;
  const QElapsedTimer &timer_;
  bool pagePainted_ = false;
};

// Makes the page and shows it in `pages`, as far as its first frame; gives back the time to that frame on
// `timer`, or -1 when the page was never painted.
template <class MakeScreen>
[[gnu::noinline]] double showPage(QStackedWidget *pages, ProviderContainer &container, MakeScreen &make, const QElapsedTimer &timer) {
  QWidget *page = make(container, pages);
  const FirstFrame frame(pages->window(), page, timer);
  pages->addWidget(page);
  pages->setCurrentWidget(page);
  for (int pass = 0; pass < 20 && frame.ms < 0; ++pass) QCoreApplication::processEvents();
  return frame.ms;
}

// Shows a new page; gives back the time to its first frame (or -1 when it was never painted) and, in
// `settled`, the time to the frames after it.
template <class MakeScreen>
double openPage(QStackedWidget *pages, ProviderContainer &container, MakeScreen &make, double &settled) {
  QElapsedTimer timer;
  timer.start();
  const double firstFrame = showPage(pages, container, make, timer);
  // What the page does after its first frame (rows made below the view) lands in the next ones.
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  settled = double(timer.nsecsElapsed()) / 1e6;
  return firstFrame;
}

template <class MakeScreen>
void measurePage(benchmark::State &state, const char *name, std::unique_ptr<ProviderContainer> container,
                 MakeScreen make) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  // Pages arrive as the shell shows them: added to its stack of pages and made current, which shows them at
  // once, then painted by the window at its next update. (A window's central widget swapped for each run
  // was shown only by a queued call after the window's update was already due, so every run painted the
  // page twice, and a render into a picture after it painted it a third time.)
  auto *pages = new QStackedWidget(&window);
  window.setCentralWidget(pages);
  window.show();
  moneyInSettle();
  if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    state.SkipWithError("the window was not shown");
    return;
  }
  // The process's first opening shapes and measures every text and glyph for the first time: it is the
  // first sample of the figure, as it is the first opening a person meets.
  double after = 0;
  std::vector<double> samples;
  std::vector<double> settled;
  {
    QPointer<QWidget> before = pages->currentWidget();
    const double firstFrame = openPage(pages, *container, make, after);
    if (firstFrame < 0) {
      state.SkipWithError("the page was never painted");
      return;
    }
    samples.push_back(firstFrame);
    settled.push_back(after);
    delete before;
    moneyInSettle();
  }
  for (auto _ : state) {
    QPointer<QWidget> before = pages->currentWidget();
    const double firstFrame = openPage(pages, *container, make, after);
    if (firstFrame < 0) {
      state.SkipWithError("the page was never painted");
      break;
    }
    samples.push_back(firstFrame);
    settled.push_back(after);
    state.PauseTiming();
    delete before;
    moneyInSettle();
    state.ResumeTiming();
  }
  state.counters["settled_p95_ms"] = bench::p95(settled);
  bench::reportTarget(state, name, samples, 16);
}

void BM_CashReceiptsHundredRows(benchmark::State &state) {
  const auto [from, to] = currentDhakaMonthRange(QDateTime::currentMSecsSinceEpoch() * 1000);
  measurePage(state, "cash receipts page of 100 rows to its first frame",
              std::make_unique<ProviderContainer>(std::vector<Override>{
                  overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                  overrideWithValue(currentUserProvider, benchOwner()),
                  overrideWithValue(cashReceiptsViewProvider(CashReceiptsFilter{from, to, std::nullopt}), hundredReceipts())}),
              [](ProviderContainer &container, QWidget *parent) { return new CashReceiptsScreen(container, parent); });
}
BENCHMARK(BM_CashReceiptsHundredRows)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PromotionsTwoHundredCards(benchmark::State &state) {
  measurePage(state, "promotions page of 200 cards to its first frame",
              std::make_unique<ProviderContainer>(std::vector<Override>{
                  overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                  overrideWithValue(currentUserProvider, benchOwner()),
                  overrideWithValue(promotionsListProvider(std::nullopt), twoHundredPromotions())}),
              [](ProviderContainer &container, QWidget *parent) { return new PromotionsScreen(container, parent); });
}
BENCHMARK(BM_PromotionsTwoHundredCards)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::money_in_bench
