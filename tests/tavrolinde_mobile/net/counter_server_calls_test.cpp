// The counter's calls that reach the server: the active promotions, the count of products hidden online
// for a piece-looking price and their conversion to pack prices (through its dialog and notices).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/screens/inventory/pack_price_convert.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::counter_server_calls_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using test::processEventsUntil;

// Reads providers through a container whose API client points at the loopback server, so a test
// covers the request, the parsing and the provider together. The set-up stores tokens, makes the
// client and overrides the client provider with it; settle then waits for one provider's value.
// The dialog tests build on this with a shown window and two watched providers, and count reloads
// from there.
class CounterServerCalls : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
    container_ = std::make_unique<ProviderContainer>(
        std::vector<Override>{overrideWithValue(apiClientProvider, makeClient())});
  }
  template <class T>
  T settle(const FutureProvider<T> &provider) {
    return run(container_->future(provider));
  }
  // Declared in the derived class, so it is destroyed before the members of ApiClientFixture that
  // its client was made from.
  std::unique_ptr<ProviderContainer> container_;
};

TEST_F(CounterServerCalls, ActivePromotions) {
  // The 7 is not an object and is skipped. The second promotion has no discount_type and reads as
  // percent.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"),
               okData(Json::parse(R"({"promotions":[{"id":"p1","name":"Eid","discount_type":"fixed","discount_value":50},
                                                    7, {"id":"p2"}]})")));
  const QList<PromotionRule> rules = settle(activePromotionsProvider);
  ASSERT_EQ(rules.size(), 2);
  EXPECT_EQ(rules[0].discountType, PromoDiscountType::fixed);
  EXPECT_EQ(rules[1].discountType, PromoDiscountType::percent);
}

TEST_F(CounterServerCalls, PromotionsFailQuietlyButNotOnWrongTypes) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"), errorCode(404, "NOT_FOUND"));
  // A refused request gives an empty list instead of an error, so the counter goes on without
  // promotions.
  EXPECT_TRUE(settle(activePromotionsProvider).isEmpty());
  // A field of the wrong type inside a promotion throws, whereas "promotions" not being a list at
  // all reads as none.
  EXPECT_THROW(PromotionsClient::parse(Json::parse(R"({"promotions":[{"name":5}]})")), PromotionTypeError);
  EXPECT_TRUE(PromotionsClient::parse(Json::parse(R"({"promotions":"none"})")).isEmpty());
}

TEST_F(CounterServerCalls, HiddenOnlineCount) {
  QList<QUrlQuery> queries;
  // Keeps each query so that the parameters can be checked after the provider has settled.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [&](const LoopbackHttpRequest &request) {
    queries.append(request.query);
    return okData(Json::parse(R"({"items":[]})"));
  });
  EXPECT_EQ(settle(hiddenOnlineCountProvider), 0);  // no "total"
  ASSERT_EQ(queries.size(), 1);
  EXPECT_EQ(queries[0].queryItemValue(QStringLiteral("hidden_online")), "true");
  // One item is enough to ask for, as the count is taken from "total" and not from the items.
  EXPECT_EQ(queries[0].queryItemValue(QStringLiteral("limit")), "1");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), okData(Json::parse(R"({"total":7.9})")));
  // Without this the provider would still hold the 0 from its first read. The new total 7.9 is cut
  // to 7, not rounded.
  container_->invalidate(hiddenOnlineCountProvider);
  EXPECT_EQ(settle(hiddenOnlineCountProvider), 7);
}

// The review part appears only when something was skipped. The Bengali text also writes its
// numbers in Bengali digits.
TEST(PackPriceConvertText, BothLanguages) {
  EXPECT_EQ(packPriceConvertedText(3, 0, false), "3 product(s) converted");
  EXPECT_EQ(packPriceConvertedText(3, 2, false), "3 product(s) converted — 2 need manual review");
  EXPECT_EQ(packPriceConvertedText(3, 2, true), "৩টি পণ্য রূপান্তরিত হয়েছে — ২টিতে নিজে হাতে পর্যালোচনা দরকার");
}

// Sets the scene of the inventory home: a visible window for the dialog and notices, and two
// settled reads as the baseline. Every later count starts at 2, and a successful conversion adds 2
// more.
class PackPriceConvertDialog : public CounterServerCalls {
 protected:
  void SetUp() override {
    CounterServerCalls::SetUp();
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.resize(1000, 700);
    // A child widget counts as visible only while its window is shown, and button() looks at
    // visible buttons only.
    window_.show();
    // Both providers read the same path, and only the hidden_online parameter tells the count from
    // the list. Each request raises productReads_.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [this](const LoopbackHttpRequest &request) {
      ++productReads_;
      if (request.query.hasQueryItem(QStringLiteral("hidden_online"))) return okData(Json::parse(R"({"total":3})"));
      return okData(Json::parse(R"({"items":[{"id":"a","price_paisa":12000,"promo_price_minor":9900}]})"));
    });
    // Both providers are watched, as on the inventory home. A read counts once its answer has reached the
    // client: a read the server has only received would fail, and retry on this test's timers, after the
    // fixture is gone.
    const auto countSettled = [this](const auto &, const auto &next) {
      // Loading states also reach the listener; counting them would end the waits too early.
      if (!next.isLoading()) ++settledReads_;
    };
    subscriptions_.push_back(container_->listen(inventoryProvider, countSettled, true));
    subscriptions_.push_back(container_->listen(hiddenOnlineCountProvider, countSettled, true));
    ASSERT_TRUE(processEventsUntil([&] { return settledReads_ == 2; }));
  }
  QPushButton *button(const char *name) {
    // A closed panel may linger until its deferred deletion: only a shown button counts.
    for (QPushButton *found : window_.findChildren<QPushButton *>(QString::fromLatin1(name))) {
      if (found->isVisible()) return found;
    }
    return nullptr;
  }
  // Empty when no notice is up, so a missing notice shows as a text mismatch and not as a crash.
  QString notice() {
    QWidget *current = AppSnackBarMessenger::of(&window_).currentNotice();
    if (!current) return {};
    const QLabel *label = current->findChild<QLabel *>();
    return label ? label->text() : QString();
  }

  QWidget window_;
  // Requests seen by the server, while settledReads_ counts answers that reached the providers.
  // The second can lag behind the first.
  int productReads_ = 0;
  int settledReads_ = 0;
  // Last member, so it is destroyed first: the listeners go before the counter they raise and
  // before the container.
  std::vector<ProviderSubscription> subscriptions_;
};

TEST_F(PackPriceConvertDialog, ConfirmSendsAllAndReloadsBothLists) {
  QByteArray sent;
  server.route(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices"),
               [&](const LoopbackHttpRequest &request) {
                 sent = request.body;
                 return okData(Json::parse(R"({"converted":3,"skipped":2})"));
               });
  // The lambda captures nothing and takes its inputs as parameters, which a coroutine copies into
  // its own frame. Captures would live in this temporary lambda and be gone once the statement
  // ends, while the task is still waiting for the dialog.
  Running<bool> running = startTask([](QWidget *w, ProviderContainer &c) -> QCoro::Task<bool> {
    co_await confirmAndConvertPackPrices(w, c, 3, false);
    co_return true;
  }(&window_, *container_));
  ASSERT_TRUE(processEventsUntil([&] { return button("inventory-hidden-online-confirm") != nullptr; }));
  QTest::mouseClick(button("inventory-hidden-online-confirm"), Qt::LeftButton);
  // Waits for the task and for both reloads, 2 + 2 = 4, as the task's end alone doesn't prove that
  // the reloads have been answered.
  ASSERT_TRUE(processEventsUntil([&] { return running.done() && settledReads_ == 4; }));
  EXPECT_EQ(productReads_, 4);
  // The 3 passed to the dialog is not sent; the request asks for all products.
  EXPECT_EQ(Json::parse(sent.toStdString()), Json::parse(R"({"all":true})"));
  EXPECT_EQ(notice(), "3 product(s) converted — 2 need manual review");
}

TEST_F(PackPriceConvertDialog, CancelSendsNothingAndAFailedConvertSaysSo) {
  int posts = 0;
  server.route(QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices"),
               [&](const LoopbackHttpRequest &) {
                 ++posts;
                 // A refusal, not an outage: an outage would be retried after the test has ended.
                 return LoopbackHttpResponse::json(400, Json::parse(R"({"ok":false,"error":"invalid_request"})"));
               });
  const auto convert = [this] {
    return startTask([](QWidget *w, ProviderContainer &c) -> QCoro::Task<bool> {
      co_await confirmAndConvertPackPrices(w, c, 3, false);
      co_return true;
    }(&window_, *container_));
  };
  {
    // Each press has its own scope, so the finished task is gone before the next dialog opens.
    Running<bool> running = convert();
    ASSERT_TRUE(processEventsUntil([&] { return button("inventory-hidden-online-cancel") != nullptr; }));
    QTest::mouseClick(button("inventory-hidden-online-cancel"), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(productReads_, 2) << "nothing changed, nothing reloads";
  }
  {
    Running<bool> running = convert();
    ASSERT_TRUE(processEventsUntil([&] { return button("inventory-hidden-online-confirm") != nullptr; }));
    QTest::mouseClick(button("inventory-hidden-online-confirm"), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
    EXPECT_EQ(posts, 1);
    // Only the prefix is checked; what follows depends on the error.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Convert failed: "))) << notice().toStdString();
    // Still the two reads of the set-up: a failed conversion reloads nothing.
    EXPECT_EQ(productReads_, 2);
  }
}

// A conversion whose every answer was lost may have been done: pressing "Fix all" again is the same
// conversion under the same key, and the server converts once; after an answer, the next press is another.
TEST_F(PackPriceConvertDialog, AConvertPressedAgainAfterALostAnswerIsConvertedOnce) {
  // Drops the first three answers, which is as many attempts as the client makes for one press.
  test::BookingRoute route(server, QStringLiteral("POST"), QStringLiteral("/api/products/convert-pack-prices"),
                           okData(Json::parse(R"({"converted":3,"skipped":0})")), test::BookingRoute::Loss::drop, 3);
  const auto convert = [this] {
    Running<bool> running = startTask([](QWidget *w, ProviderContainer &c) -> QCoro::Task<bool> {
      co_await confirmAndConvertPackPrices(w, c, 3, false);
      co_return true;
    }(&window_, *container_));
    // EXPECT and not ASSERT, as a fatal assertion returns void and this lambda returns the notice.
    EXPECT_TRUE(processEventsUntil([&] { return button("inventory-hidden-online-confirm") != nullptr; }));
    QTest::mouseClick(button("inventory-hidden-online-confirm"), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
      // The client's retries wait on the fixture's timers, which move only when advanced. Each
      // look at the condition steps 50 ms further while a timer is pending; without this the task
      // would never finish.
      if (!running.done() && timers.pendingTimerCount() > 0) timers.advance(std::chrono::milliseconds(50));
      return running.done();
    }));
    return notice();
  };
  EXPECT_TRUE(convert().startsWith(QStringLiteral("Convert failed: ")));
  ASSERT_EQ(route.requests(), 3) << "the client's own attempts";
  // The second press is the fourth request, and the first whose answer arrives. One booking over
  // all four, under one key, shows that the conversion was not repeated.
  EXPECT_EQ(convert(), QStringLiteral("3 product(s) converted"));
  EXPECT_EQ(route.bookings(), 1);
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
  // Only the answered press reloads, so the count is 4 and not 6. Waiting here keeps these reads
  // apart from those of the next press.
  ASSERT_TRUE(processEventsUntil([&] { return settledReads_ == 4; }));

  EXPECT_EQ(convert(), QStringLiteral("3 product(s) converted"));
  EXPECT_EQ(route.bookings(), 2) << "a press after an answer is another conversion";
  EXPECT_NE(route.keys().last(), route.keys().first());
  ASSERT_TRUE(processEventsUntil([&] { return settledReads_ == 6; }));
}

TEST(InventoryProductPrice, EffectivePrice) {
  struct Case {
    qint64 regular;
    std::optional<qint64> promo;
    qint64 effective;
  };
  // The promo price counts only when it is below the regular one: 9900 beats 12000, but 15000 does
  // not. A promo of 0 is a real price and gives 0, unlike nullopt, which leaves the regular price.
  for (const Case &c : {Case{12000, 9900, 9900}, Case{12000, 12000, 12000}, Case{12000, 15000, 12000},
                        Case{0, 500, 0}, Case{12000, 0, 0}, Case{12000, std::nullopt, 12000}}) {
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ((inventory::Product{.pricePaisa = c.regular, .promoPriceMinor = c.promo}.effectivePricePaisa()), c.effective);
  }
}

}  // namespace tavro::counter_server_calls_test
