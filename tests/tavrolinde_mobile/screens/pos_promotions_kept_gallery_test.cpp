// The till opened the morning after with no server: the promotion the server gave the day before was kept on
// the device, the cart is priced with it, and the totals say the list is the one read yesterday. Rendered in
// English and Bengali, light and dark, to <build>/gallery/pos-sell-promotions-kept-*.png.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::pos_pay_test {
namespace {

// 2026-12-31 19:30 at Dhaka, the evening before.
const QDateTime kEvening(QDate(2026, 12, 31), QTime(13, 30), QTimeZone::utc());

Json eidOffer() {
  return Json{{"promotions", Json::array({Json{{"id", "promo-winter"}, {"name", "শীতের অফার 10%"}, {"scope_type", "all"},
                                               {"discount_type", "percent"}, {"discount_value", 1000},
                                               {"starts_at", kEvening.addDays(-3).toMSecsSinceEpoch()},
                                               {"ends_at", kEvening.addDays(7).toMSecsSinceEpoch()}}})}};
}

std::vector<Override> tillReadsItsPromotions() { return {overrideWith(activePromotionsProvider, readTillPromotions)}; }

TEST(PosPromotionsKept, ATillOpenedOfflineTheNextMorningPricesWithYesterdaysPromotion) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("till.db"));
  {
    PosSellRig evening(BusinessVertical::virarozi, file, tillReadsItsPromotions());
    evening.clock.setNow(kEvening);
    evening.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"),
                                [](const LoopbackHttpRequest &) { return LoopbackHttpResponse::json(200, okData(eidOffer())); });
    ASSERT_EQ(test::awaitTask(evening.container->future(activePromotionsProvider)).size(), 1);
  }
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      PosSellRig morning(BusinessVertical::virarozi, file, tillReadsItsPromotions());
      morning.clock.setNow(kEvening.addSecs(14 * 3600));
      morning.activate(test::refusingLoopbackOrigin());
      signInAs(morning, QStringLiteral("cashier"));
      // The client's retries of the refused connection wait on the fake timers.
      for (int i = 0; i < 20 && !morning.container->read(activePromotionsProvider).hasValue(); ++i) {
        morning.timers.advance(std::chrono::milliseconds(400));
        morning.settle(30);
      }
      ASSERT_TRUE(morning.container->read(activePromotionsProvider).hasValue());
      // The catalogue the device pulled the day before.
      morning.addProducts({pos_sell_test::productItem(QStringLiteral("p-napa"), QStringLiteral("Napa Extra 500 mg (প্যারাসিটামল)"), 120000),
                           pos_sell_test::productItem(QStringLiteral("p-seclo"), QStringLiteral("Seclo 20 mg Capsule"), 45000)});
      addLine(morning, QStringLiteral("p-napa"), QStringLiteral("Napa Extra 500 mg (প্যারাসিটামল)"), 120000, 2);
      addLine(morning, QStringLiteral("p-seclo"), QStringLiteral("Seclo 20 mg Capsule"), 45000);
      EXPECT_EQ(morning.cart().promoDiscount().minor(), 28500) << "10 % of Tk 2,850";
      EXPECT_EQ(morning.cart().total().minor(), 256500);
      EXPECT_EQ(morning.cart().lines.at(0).promoName, QStringLiteral("শীতের অফার 10%"));
      EXPECT_EQ(test::awaitTask(morning.container->future(promotionsStalenessProvider)), PromotionsStaleness{kEvening.toMSecsSinceEpoch()});
      morning.openScreen({1280, 720}, bn, brightness);
      ASSERT_TRUE(morning.settleUntil([&] { return morning.visible<QLabel>(QStringLiteral("pos-totals-promotions-stale")) != nullptr; }));
      const QString said = morning.visible<QLabel>(QStringLiteral("pos-totals-promotions-stale"))->text();
      EXPECT_EQ(said, bn ? QStringLiteral("প্রমোশন তালিকা ৩১ ডিসে, ২০২৬ সন্ধ্যা ৭:৩০-এর: হালনাগাদ করা যায়নি, দাম সেই তালিকা ধরে।")
                         : QStringLiteral("Promotions as of Dec 31, 2026 7:30 PM: the list could not be refreshed, prices follow it."))
          << said.toStdString();
      ASSERT_TRUE(morning.shoot(QStringLiteral("pos-sell-promotions-kept"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::pos_pay_test
