// The IMEI checker client's services, checkout, orders, wallet and top-ups against a loopback server, and
// the two cached providers (kept 60 seconds from their fetch even unwatched) in a container on fake timers.
#include "tavrolinde_mobile/src/net/imei_checker_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/booking_route.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace imei_checker_client_test {

using namespace std::chrono_literals;

class ImeiCheckerClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<ImeiCheckerClient>(makeClient());
  }
  std::shared_ptr<ImeiCheckerClient> client;
};

// An entry that is not an object is dropped and the rest keep their order. Ids and prices may come
// as numbers or as text: "8" reads as 8, "1500" as 1500, and the number 1500.9 is cut to 1500, not
// rounded.
TEST_F(ImeiCheckerClientTest, ServicesKeepObjectsInOrderAndReadPricesLeniently) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/services"),
                 okData(Json{{"services", Json::array({"text", Json{{"service_id", 7}, {"display_name", "#7 Carrier"},
                                                                      {"tenant_price_minor", "1500"}, {"provider_group", "x"}},
                                                       Json{{"service_id", "8"}, {"tenant_price_minor", 1500.9}},
                                                       Json{{"service_id", 9}, {"tenant_price_minor", "15.5"}}})}}));
  const auto page = run(client->fetchServices());
  ASSERT_TRUE(page.isOk());
  const QList<ImeiCheckService> &services = page.value().services;
  ASSERT_EQ(services.size(), 3);
  EXPECT_EQ(services[0].serviceId, 7);
  EXPECT_EQ(services[0].displayName, QStringLiteral("#7 Carrier"));
  EXPECT_EQ(services[0].tenantPriceMinor, 1500);
  EXPECT_EQ(services[1].serviceId, 8);
  EXPECT_EQ(services[1].tenantPriceMinor, 1500);
  EXPECT_EQ(services[1].description, QString());
  // "15.5" is text but not a whole number, so the price falls back to 0 where the number 1500.9
  // was cut; a service with an unreadable price stays in the list.
  EXPECT_EQ(services[2].tenantPriceMinor, 0);

  // A services value of the wrong kind reads as an empty list and not as an error.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/services"), okData(Json{{"services", "none"}}));
  EXPECT_TRUE(run(client->fetchServices()).value().services.isEmpty());
}

// An answer counts only with a non-empty order_id plus either a non-empty gateway_url or a
// paid_from_wallet that is the JSON value true. The text "true" does not count, so o4, which has
// no page, is refused although its order id is usable.
TEST_F(ImeiCheckerClientTest, CheckoutAnswersAreUsableOnlyWithAnOrderAndAWayToPay) {
  struct Case {
    const char *name;
    Json answer;
    bool usable;
  } cases[] = {
      {"wallet without page", Json{{"order_id", "o1"}, {"paid_from_wallet", true}, {"wallet_paid_minor", 1500}}, true},
      {"page", Json{{"order_id", "o2"}, {"gateway_url", "https://pay.example/x"}}, true},
      {"empty page", Json{{"order_id", "o3"}, {"gateway_url", ""}}, false},
      {"wallet as text", Json{{"order_id", "o4"}, {"paid_from_wallet", "true"}}, false},
      {"empty order", Json{{"order_id", ""}, {"gateway_url", "https://pay.example/x"}}, false},
      {"no order", Json{{"paid_from_wallet", true}}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/checkout"), okData(c.answer));
    const auto result = run(client->checkout(QStringLiteral("352099001761481"), 42));
    ASSERT_EQ(result.isOk(), c.usable);
    if (!c.usable) {
      // The answer itself reports no error, so the client makes this 502. The message is the same
      // for all four refused cases, even the one that has a page and an empty order id, so it does
      // not tell which part was missing.
      EXPECT_EQ(result.error().typeName(), QStringLiteral("ImeiCheckerServerError"));
      EXPECT_EQ(result.error().status(), 502);
      EXPECT_EQ(result.error().message(), QStringLiteral("Checkout response missing gateway_url"));
    }
  }
  const LoopbackHttpRequest sent = server.request(0);
  EXPECT_EQ(Json::parse(sent.body.toStdString()), (Json{{"service_id", 42}, {"imei", "352099001761481"}}));
}

// A paid order settles only once its check is success or failed, while an expired or failed
// payment settles with the check still pending or unknown. The match is case-sensitive: "PAID"
// reads as unknown, and unknown does not settle even beside a success.
TEST_F(ImeiCheckerClientTest, OrderStatesSettleOnlyWhenNothingChangesAnyMore) {
  struct Case {
    const char *payment;
    const char *check;
    ImeiPaymentStatus paymentStatus;
    bool settled;
  } cases[] = {
      {"PAID", "success", ImeiPaymentStatus::unknown, false}, {"paid", "pending", ImeiPaymentStatus::paid, false},
      {"paid", "success", ImeiPaymentStatus::paid, true},     {"paid", "failed", ImeiPaymentStatus::paid, true},
      {"expired", "pending", ImeiPaymentStatus::expired, true}, {"failed", "unknown", ImeiPaymentStatus::failed, true},
      {"pending", "success", ImeiPaymentStatus::pending, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.payment) + "/" + c.check);
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders/o1"),
                   okData(Json{{"payment_status", c.payment}, {"check_status", c.check}, {"result", Json{{"k", 1}}}}));
    const auto order = run(client->fetchOrder(QStringLiteral("o1")));
    ASSERT_TRUE(order.isOk());
    EXPECT_EQ(order.value().paymentStatus, c.paymentStatus);
    EXPECT_EQ(order.value().isSettled(), c.settled);
    EXPECT_EQ(order.value().result, std::optional<Json>(Json{{"k", 1}}));
  }
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders/o1"),
                 okData(Json{{"result", nullptr}, {"error_message", "not found"}}));
  const auto bare = run(client->fetchOrder(QStringLiteral("o1")));
  // A JSON null counts as no result; an optional holding a null would pass has_value() and look
  // like a finished check.
  EXPECT_FALSE(bare.value().result.has_value());
  EXPECT_EQ(bare.value().errorMessage, std::optional<QString>(QStringLiteral("not found")));
}

// Left as they are, the slash in a/b would add a path segment and the question mark in x?y would
// start the query. Encoding cannot help "." and "..", whose dots need no escape and which URL
// handling may resolve as relative steps, so those and the empty id are turned away.
TEST_F(ImeiCheckerClientTest, IdsAreOneEncodedSegmentAndUnusableIdsAreRefusedUnsent) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders/a%2Fb"), okData(Json::object()));
  EXPECT_TRUE(run(client->fetchOrder(QStringLiteral("a/b"))).isOk());
  EXPECT_EQ(server.request(0).target, QByteArray("/api/gadget/imei-checker/orders/a%2Fb"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/topups/x%3Fy"), okData(Json::object()));
  EXPECT_TRUE(run(client->fetchTopup(QStringLiteral("x?y"))).isOk());
  EXPECT_EQ(server.request(1).target, QByteArray("/api/gadget/imei-checker/wallet/topups/x%3Fy"));
  for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    const auto order = run(client->fetchOrder(bad));
    ASSERT_TRUE(order.isErr());
    EXPECT_EQ(order.error().typeName(), QStringLiteral("ImeiCheckerValidationError"));
    const auto topup = run(client->fetchTopup(bad));
    ASSERT_TRUE(topup.isErr());
    EXPECT_EQ(topup.error().kind(), ImeiCheckerErrorKind::validation);
  }
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ImeiCheckerClientTest, WalletAndTopUps) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet"),
                 okData(Json{{"balance_minor", "20000"}, {"min_topup_minor", 10000.7}}));
  const auto wallet = run(client->fetchWallet());
  // The text "20000" and the fraction 10000.7 read as 20000 and 10000, and the third amount,
  // absent from the answer, becomes 0.
  EXPECT_EQ(wallet.value(), (ImeiWalletSummary{20000, 10000, 0}));

  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/wallet/topup"),
                 okData(Json{{"gateway_url", "https://pay.example/t"}, {"topup_id", "t1"}}));
  const auto started = run(client->startTopup(50000));
  EXPECT_EQ(started.value(), (ImeiWalletTopupStart{QStringLiteral("https://pay.example/t"), QStringLiteral("t1")}));
  EXPECT_EQ(Json::parse(server.request(1).body.toStdString()), (Json{{"amount_minor", 50000}}));
  // A top-up needs both parts: the first answer has a page but an empty id, the second an id but
  // no page. Both get the same message, so it also appears when only the id is lacking.
  for (const Json &answer : {Json{{"gateway_url", "https://pay.example/t"}, {"topup_id", ""}}, Json{{"topup_id", "t2"}}}) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/wallet/topup"), okData(answer));
    const auto refused = run(client->startTopup(50000));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().status(), 502);
    EXPECT_EQ(refused.error().message(), QStringLiteral("Top-up response missing gateway_url"));
  }
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/topups/t1"),
                 okData(Json{{"amount_minor", 50000}, {"status", "paid"}}));
  const auto topup = run(client->fetchTopup(QStringLiteral("t1")));
  EXPECT_EQ(topup.value().amountMinor, 50000);
  EXPECT_TRUE(topup.value().isSettled());
  // Built by hand, with no request: an unknown status counts as still open, like pending, so a
  // status the client cannot read does not pass for a final one.
  EXPECT_FALSE((ImeiWalletTopupDetail{0, ImeiPaymentStatus::pending}).isSettled());
  EXPECT_FALSE((ImeiWalletTopupDetail{0, ImeiPaymentStatus::unknown}).isSettled());
}

// The four kinds come from a 400 refusal, a 500, a 401 and a connection that is refused. The
// validation kind is also checked to keep the server's own code and message.
TEST_F(ImeiCheckerClientTest, ErrorsMapIntoTheirFourKinds) {
  const QString path = QStringLiteral("/api/gadget/imei-checker/wallet");
  server.enqueue(QStringLiteral("GET"), path, errorCode(400, "imei_checker_unavailable", "Not enabled"));
  const auto validation = run(client->fetchWallet());
  EXPECT_EQ(validation.error().typeName(), QStringLiteral("ImeiCheckerValidationError"));
  EXPECT_EQ(validation.error().code(), std::optional<QString>(QStringLiteral("imei_checker_unavailable")));
  EXPECT_EQ(validation.error().message(), QStringLiteral("Not enabled"));
  server.enqueue(QStringLiteral("GET"), path, errorCode(500, "internal", "Boom"));
  const auto server500 = run(client->fetchWallet());
  EXPECT_EQ(server500.error().typeName(), QStringLiteral("ImeiCheckerServerError"));
  EXPECT_EQ(server500.error().status(), 500);
  server.enqueue(QStringLiteral("GET"), path, errorCode(401, "unauthenticated", "Session expired"));
  EXPECT_EQ(run(client->fetchWallet()).error().typeName(), QStringLiteral("ImeiCheckerUnauthorizedError"));
  // Shares the fixture's store and timers and differs in its origin, which refuses connections, so
  // there is no HTTP status to map.
  auto refusing = std::make_shared<ImeiCheckerClient>(
      makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  EXPECT_EQ(run(refusing->fetchWallet()).error().typeName(), QStringLiteral("ImeiCheckerNetworkError"));
}

// The wallet is charged when the check is booked; the answer that never came is asked again under the
// check's key and answered from the server's record.
TEST_F(ImeiCheckerClientTest, AStalledCheckoutIsResentUnderItsKeyAndChargedOnce) {
  test::BookingRoute route(server, QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/checkout"),
                           okData(Json{{"order_id", "o1"}, {"paid_from_wallet", true}}), test::BookingRoute::Loss::stall);
  // startTask leaves the checkout pending so that the fake clock can be moved under it while the
  // answer is stalled.
  Running<Result<ImeiCheckoutResult, ImeiCheckerError>> running = startTask(client->checkout(QStringLiteral("352099001761481"), 1));
  // The request has to reach the server before time moves, or the 9 seconds could pass before the
  // wait for an answer has begun.
  ASSERT_TRUE(server.waitForRequests(1));
  // The invoice scans test gives the connection's receive limit as 8 seconds, so 9 goes past it
  // and lets the resend happen.
  timers.advance(9s);
  finish(running);
  ASSERT_TRUE(running.done());
  ASSERT_TRUE(running.value().isOk()) << running.value().error().message().toStdString();
  EXPECT_EQ(running.value().value().orderId, QStringLiteral("o1"));
  EXPECT_EQ(route.bookings(), 1);
  ASSERT_EQ(route.keys().size(), 2);
  EXPECT_EQ(route.keys().at(1), route.keys().at(0));
}

class ImeiCheckerProvidersTest : public ApiClientFixture {
 protected:
  // Passing nullptr for the API client stands for having no active workspace. The container gets a
  // plain pointer to the fixture's timers and does not own them, so it must be destroyed before
  // the fixture; each test holds it in a local, which ends first.
  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<ApiClient> api) {
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::move(api)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
    });
  }
  int servicesRequests() const {
    return int(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/services")).size());
  }
};

TEST_F(ImeiCheckerProvidersTest, ServicesAreKeptSixtySecondsFromTheirFetchWhileUnwatched) {
  auto container = containerWith(makeClient());
  // The answers carry ids 0, 1 and 2, so the id in a value tells which fetch it came from.
  for (int i = 0; i < 3; ++i) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/services"),
                   okData(Json{{"services", Json::array({Json{{"service_id", i}}})}}));
  }
  EXPECT_EQ(run(container->future(imeiCheckerServicesProvider)).services.at(0).serviceId, 0);
  processEventsUntil([] { return false; }, 50);  // a dispose check would run now
  timers.advance(59s);
  // The condition looks for either sign of an early end: the provider is gone, or a second request
  // was made. Both must stay absent at 59 seconds.
  EXPECT_FALSE(processEventsUntil([&] { return !container->exists(imeiCheckerServicesProvider) || servicesRequests() > 1; }, 50)) << "let go before its 60 seconds";
  // A read at 59 seconds is served from the cache and does not restart the 60 seconds, as the next
  // step shows: at 61 the provider is gone, not kept until 119.
  EXPECT_EQ(run(container->future(imeiCheckerServicesProvider)).services.at(0).serviceId, 0);
  EXPECT_EQ(servicesRequests(), 1);
  timers.advance(2s);
  EXPECT_TRUE(processEventsUntil([&] { return !container->exists(imeiCheckerServicesProvider); }));
  EXPECT_EQ(run(container->future(imeiCheckerServicesProvider)).services.at(0).serviceId, 1);
  EXPECT_EQ(servicesRequests(), 2);

  // Watched past the 60 seconds it stays; released it goes on the next turn.
  auto held = container->listen(imeiCheckerServicesProvider, [](const auto &, const auto &) {});
  // The second fetch came at 61 on the fake clock, so its time ends at 121 and this moves to 122
  // with a watcher still attached.
  timers.advance(61s);
  EXPECT_FALSE(processEventsUntil([&] { return !container->exists(imeiCheckerServicesProvider); }, 50)) << "watched, it was let go";
  EXPECT_TRUE(container->exists(imeiCheckerServicesProvider));
  // No time is added after this: the 60 seconds are already over, so the watcher was all that kept
  // the value.
  held.close();
  EXPECT_TRUE(processEventsUntil([&] { return !container->exists(imeiCheckerServicesProvider); }));
}

// Both providers fail by throwing ImeiCheckerException, which carries the typed error, where the
// client itself returns a result.
TEST_F(ImeiCheckerProvidersTest, WithoutAWorkspaceBothFailWithNoActiveWorkspace) {
  auto container = containerWith(nullptr);
  for (const bool wallet : {false, true}) {
    try {
      if (wallet) {
        run(container->future(imeiWalletProvider));
      } else {
        run(container->future(imeiCheckerServicesProvider));
      }
      ADD_FAILURE() << "no failure";
    } catch (const ImeiCheckerException &error) {
      EXPECT_EQ(error.error().typeName(), QStringLiteral("ImeiCheckerMissingWorkspaceError"));
      EXPECT_EQ(error.error().message(), QStringLiteral("No active workspace"));
    }
  }
  EXPECT_EQ(server.requestCount(), 0);
  container.reset();  // the release timers go with their evaluations
  EXPECT_FALSE(timers.nextDueMicros().has_value());
}

}  // namespace imei_checker_client_test
}  // namespace tavro::test::api_client_support
