// Renders the IMEI checker's screens in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the checker loading, choosing, awaiting the return, each result card and its loading, the
// failed load and the non-gadget panel; the wallet card's states and the top-up sheet; both histories with
// rows, empty and failed.
#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_wallet_card_p.h"

#include "tests/tavrolinde_mobile/screens/imei_checker/imei_checker_test_support.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLineEdit>

namespace tavro::imei_checker_test {
namespace {

// Three services chosen for how they differ: a Latin name with a bracketed tag, a Bengali name and
// description with a price of 1250000, and an entry with price 0 and no description key at all.
// Tests pick service 101, whose price of 15000 is the one the balances below are set against.
Json galleryServices() {
  return Json{{"services", Json::array({
      Json{{"service_id", 101}, {"display_name", "#101 Apple Carrier + SIM-Lock [Instant]"},
           {"description", "Carrier, SIM-lock and Find My status of any iPhone or iPad, with the original sold-by country."},
           {"tenant_price_minor", 15000}},
      Json{{"service_id", 205}, {"display_name", "স্যামসাং ওয়ারেন্টি ও নক্স {KG}"},
           {"description", "স্যামসাং ওয়ারেন্টি, নক্স ও দেশের তথ্য — বাংলাদেশের অফিসিয়াল ইউনিট যাচাই।"}, {"tenant_price_minor", 1250000}},
      Json{{"service_id", 301}, {"display_name", "#301 Blacklist (GSMA) [Paused]"}, {"tenant_price_minor", 0}},
  })}};
}

// A report that mixes the shapes a value can take: plain text, a nested object with a boolean, an
// array of objects, font tags with either kind of quote, and notes split by both br spellings with
// a Bengali last part. Dropping one of them takes that shape out of the success picture, the one
// place this report is used.
Json galleryReport() {
  return Json{{"model", "iPhone 13 Pro Max 256GB Graphite"},
              {"blacklist_status", "<font color=\"green\">Clean</font>"},
              {"carrier", {{"locked", false}, {"sim_lock", "<font color='red'>Locked</font> to T-Mobile US — contact the carrier"}}},
              {"icloud_lock", "OFF"},
              {"warranty", {{"status", "Out of warranty"}, {"parts", Json::array({Json{{"part", "Display"}}, Json{{"part", "Battery"}}})}}},
              {"notes", "Replaced part: Display<br>Replaced part: Battery<br/>মেরামত: অনুমোদিত সার্ভিস সেন্টার"}};
}

// Inherits the constructors of ImeiRig, so GalleryRig rig(false) works as it does on the base.
class GalleryRig : public ImeiRig {
 public:
  using ImeiRig::ImeiRig;
  // Sets the two answers the checker's normal pictures share. Call it before opening the screen,
  // so that the routes are in place when the requests come. The balance is in minor units, like
  // the service prices.
  void serveGallery(qint64 balance) {
    server.route(QStringLiteral("GET"), QString::fromLatin1(kServicesPath), okData(galleryServices()));
    server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), okData(wallet(balance)));
  }
};

// Each picture gets a rig in its own block, so routes, typed digits and the chosen service end
// with it. A failed ASSERT_TRUE returns from the whole test, so the pictures after it are not
// made.
TEST(ImeiCheckerGallery, RendersTheChecker) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        GalleryRig rig;
        // 2450050 covers the 15000 that service 101 costs, so this picture has a wallet with
        // enough money in it.
        rig.serveGallery(2'450'050);
        rig.openChecker(std::nullopt, bn, brightness, {900, 1100});
        rig.chooseService(101);
        // Thirteen digits, two short of a full IMEI of fifteen, which keeps the checker in the
        // choosing state with a half-typed number.
        rig.typeImei(QStringLiteral("4901542032375"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-choosing"), bn, brightness));
      }
      {
        GalleryRig rig;
        // An empty wallet cannot cover the price of 15000, so the check goes through checkout,
        // which is the route set next. That route has to exist before the pay button is clicked.
        rig.serveGallery(0);
        rig.server.route(QStringLiteral("POST"), QString::fromLatin1(kCheckoutPath),
                         okData(Json{{"order_id", "o1"}, {"gateway_url", "https://sandbox.sslcommerz.com/pay"}}));
        rig.openChecker(std::nullopt, bn, brightness);
        rig.chooseService(101);
        rig.typeImei(QString::fromLatin1(kValidImei));
        rig.click(QStringLiteral("imei-pay-and-check"));
        // The click only starts the checkout request. The card appears once the answer has come
        // back through the loopback server, so the picture waits for it.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-result-awaiting-return")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-awaiting-return"), bn, brightness));
      }
      // Pairs a picture name with the order the server reports. orderState takes the payment
      // status first and the check status second. The pending, payment-failed and expired rows all
      // have a pending check, so the payment status alone tells them apart. The failed check is
      // written out because it also carries an error_message.
      const struct {
        const char *name;
        Json state;
      } orders[] = {
          {"imei-checker-result-success", orderState("paid", "success", galleryReport())},
          {"imei-checker-result-processing", orderState("paid", "pending")},
          {"imei-checker-result-pending", orderState("pending", "pending")},
          {"imei-checker-result-failed", Json{{"payment_status", "paid"}, {"check_status", "failed"},
                                              {"error_message", "The provider could not find this IMEI in its records."}}},
          {"imei-checker-result-payment-failed", orderState("failed", "pending")},
          {"imei-checker-result-expired", orderState("expired", "pending")},
      };
      for (const auto &order : orders) {
        GalleryRig rig;
        rig.serveGallery(32000);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders/o1"), okData(order.state));
        rig.openChecker(QStringLiteral("o1"), bn, brightness, {900, 1000});
        // Both halves are needed. Before the order is requested the loading marker may not be
        // there yet, so its absence alone could pass too early; once the request is counted, the
        // marker's absence means the wait for the order is over.
        ASSERT_TRUE(rig.settleUntil([&] {
          return rig.requests("GET", "/api/gadget/imei-checker/orders/o1") >= 1 && !rig.shows(QStringLiteral("imei-order-loading"));
        }));
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(order.name), bn, brightness));
      }
      {
        GalleryRig rig;
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kServicesPath), refusal(500, "internal", "boom"));
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), refusal(500, "internal", "boom"));
        rig.openChecker(std::nullopt, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-load-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-load-error"), bn, brightness));
      }
      {
        GalleryRig rig;
        // The stalled answer keeps the loading state up until the picture is taken. With a normal
        // answer it could vanish between the wait and the shot.
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kServicesPath), LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) { return new ImeiCheckerScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {900, 900},
                 bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-loading"), bn, brightness));
      }
      {
        GalleryRig rig;
        // Services and wallet answer as usual and only the order stalls, so the picture shows the
        // result loading and not the whole checker.
        rig.serveGallery(32000);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders/o1"), LoopbackHttpResponse::stalled());
        rig.openChecker(QStringLiteral("o1"), bn, brightness, {900, 1000});
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-order-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-result-loading"), bn, brightness));
      }
      {
        // No routes are set and nothing is waited for: the picture is taken straight after show,
        // so this panel has to come up without any server answer.
        GalleryRig rig(false);
        rig.show([&](QWidget *parent) { return new ImeiCheckerScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {900, 700},
                 bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-checker-not-gadget"), bn, brightness));
      }
    }
  }
}

TEST(ImeiCheckerGallery, RendersTheWalletCardAndTheTopUpSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        GalleryRig rig;
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), refusal(500, "internal", "boom"));
        rig.show([&](QWidget *parent) { return new ImeiWalletCard(*rig.container, rig.router.get(), parent); }, {560, 220}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-failed")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-wallet-card-failed"), bn, brightness));
      }
      {
        GalleryRig rig;
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(kWalletPath), okData(wallet(12'345'650)));
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/wallet/topup"),
                         okData(Json{{"topup_id", "t1"}, {"gateway_url", "https://sandbox.sslcommerz.com/t1"}}));
        // The id t1 in this path must match the topup_id in the answer above. The status stays
        // pending however often it is asked, which holds the card in its confirming state for the
        // picture.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/topups/t1"), okData(Json{{"status", "pending"}}));
        auto *card = rig.show([&](QWidget *parent) { return new ImeiWalletCard(*rig.container, rig.router.get(), parent); }, {560, 220}, bn,
                              brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-balance")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-wallet-card-balance"), bn, brightness));
        // The task is started and let go, because the test body is no coroutine and follows
        // progress through the card instead. The return from the browser is reported only after
        // awaitingReturn is true, so that the card is ready for it.
        fireAndForget(card->startTopup(50000), QStringLiteral("gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return card->awaitingReturn(); }));
        rig.returnFromBrowser();
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-wallet-card-confirming"), bn, brightness));
      }
      {
        // The sheet gets its wallet summary directly, so the plain ScreenRig is enough, with no
        // server or container.
        test::ScreenRig rig;
        rig.show([&](QWidget *parent) { return new ImeiTopupSheet(ImeiWalletSummary{0, 10000, 500000}, bn, {}, parent); }, {520, 420}, bn,
                 brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-topup-sheet"), bn, brightness));
        // Typed after the first shot, because both pictures use the same sheet and the first must
        // show the field untouched.
        rig.find<QLineEdit>(QStringLiteral("imei-topup-custom"))->setText(QStringLiteral("50"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("imei-topup-sheet-below-minimum"), bn, brightness));
      }
    }
  }
}

// The top-up sheet as the wallet card's "Load" opens it, over the checker at the size staff see it.
TEST(ImeiCheckerGallery, RendersTheTopUpSheetOverTheChecker) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      GalleryRig rig;
      rig.serveGallery(2'450'050);
      rig.openChecker(std::nullopt, bn, brightness, {1280, 720});
      // The wallet is fetched from the server, so the button may not be there right after opening.
      // The custom amount field then serves as the sign that the sheet is up.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-wallet-load")); }));
      rig.click(QStringLiteral("imei-wallet-load"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("imei-topup-custom")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("imei-topup-sheet-open"), bn, brightness));
    }
  }
}

TEST(ImeiCheckerGallery, RendersTheHistories) {
  // A fixed time, so the rows carry the same timestamps on each run.
  const qint64 now = 1765700000;
  Json orders = Json::array();
  // Payment status, then check status, one pair per order. The loop below runs to 5 and indexes
  // this array, so the two must change together.
  const char *states[][2] = {{"paid", "success"}, {"paid", "failed"}, {"paid", "pending"}, {"expired", "pending"}, {"pending", "pending"}};
  for (int i = 0; i < 5; ++i) {
    // Odd rows get the long Bengali name and even rows the short one. Prices run from 1250000 to
    // 1250004. Row 3 is 15000 before now, while row 4 has created_at 0, to show how a row without
    // a real time looks.
    orders.push_back(Json{{"id", "o" + std::to_string(i)},
                          {"service_name_snapshot", i % 2 ? "স্যামসাং ওয়ারেন্টি ও নক্স — বাংলাদেশের অফিসিয়াল ইউনিট যাচাই (দীর্ঘ নাম)" : "Apple Carrier + SIM-Lock"},
                          {"imei", "490154203237518"}, {"tenant_price_minor", 1250000 + i}, {"payment_status", states[i][0]},
                          {"check_status", states[i][1]}, {"created_at", i == 4 ? 0 : now - i * 5000}});
  }
  Json entries = Json::array();
  const char *reasons[] = {"topup", "charge", "release", "refund", "bonus"};
  for (int i = 0; i < 5; ++i) {
    // The sign follows the row number: rows 0, 2 and 4 add 5000000, rows 1 and 3 take 45000. The
    // reasons are matched by index, so that array also needs five entries.
    entries.push_back(Json{{"id", "e" + std::to_string(i)}, {"delta_minor", i % 2 ? -45000 : 5'000'000}, {"reason", reasons[i]},
                           {"created_at", now - i * 7000}});
  }
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Inside this loop wallet is the flag that picks path, picture name and screen, and it hides
      // the wallet(balance) helper used in the tests above.
      for (const bool wallet : {false, true}) {
        const QString path = wallet ? QStringLiteral("/api/gadget/imei-checker/wallet/history") : QStringLiteral("/api/gadget/imei-checker/orders");
        const QString name = wallet ? QStringLiteral("imei-wallet-history") : QStringLiteral("imei-check-history");
        // Called after the route is set. The inner lambda names QWidget * as its return type
        // because its two branches return different screen classes, which could not be deduced.
        auto open = [&](GalleryRig &rig) {
          rig.show([&](QWidget *parent) -> QWidget * {
            if (wallet) return new ImeiWalletHistoryScreen(*rig.container, rig.router.get(), parent);
            return new ImeiCheckerHistoryScreen(*rig.container, rig.router.get(), parent);
          }, {760, 640}, bn, brightness);
        };
        {
          GalleryRig rig;
          rig.server.route(QStringLiteral("GET"), path, okData(Json{{"items", wallet ? entries : orders}, {"has_more", false}}));
          open(rig);
          // A counted request shows only that the server was asked, not that the answer is drawn,
          // so settle gives the screen time to show it. Rows, empty and error share this wait,
          // which needs no widget name.
          ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() >= 1; }));
          rig.settle(120);
          ASSERT_TRUE(rig.shoot(name + QStringLiteral("-rows"), bn, brightness));
        }
        {
          GalleryRig rig;
          rig.server.route(QStringLiteral("GET"), path, okData(Json{{"items", Json::array()}, {"has_more", false}}));
          open(rig);
          ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() >= 1; }));
          rig.settle(120);
          ASSERT_TRUE(rig.shoot(name + QStringLiteral("-empty"), bn, brightness));
        }
        {
          GalleryRig rig;
          // A full sentence instead of a short word, so the error picture has a message of
          // realistic length to lay out if the screen shows it.
          rig.server.route(QStringLiteral("GET"), path, refusal(500, "internal", "The server could not read the history right now."));
          open(rig);
          ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() >= 1; }));
          rig.settle(120);
          ASSERT_TRUE(rig.shoot(name + QStringLiteral("-error"), bn, brightness));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavro::imei_checker_test
