// Couriers against a loopback server: a provider's settings read and saved, the couriers that can take a
// booking, shipments booked, refreshed and listed, and the providers the order screens watch.
#include "tavrolinde_mobile/src/net/courier_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace courier_client_test {

using Response = LoopbackHttpResponse;

// Parses the canned replies; the result is dereferenced unchecked, so the text must be valid JSON.
// The tests feed such replies to two clients: CourierClient for a provider's settings and
// OrdersClient for providers and shipments. They check the bytes and paths sent as well as what is
// read back. The last two tests go through the providers instead, once with no API client and once
// with one whose requests are refused.
Json parsed(const char *text) { return *parseJson(std::string_view(text)); }

class CourierClientTest : public ApiClientFixture {
 protected:
  // Made on first use and then shared, so courier() and orders() in one test talk through the same
  // client.
  std::shared_ptr<ApiClient> api() {
    if (!api_) api_ = makeClient();
    return api_;
  }
  CourierClient courier() { return CourierClient(api()); }
  OrdersClient orders() { return OrdersClient(api()); }

  std::shared_ptr<ApiClient> api_;
};

TEST_F(CourierClientTest, AConfigurationKeepsOnlyTextCredentialsInTheirOrder) {
  // "enabled" is the text "true", store_id a number and extra null: the first reads as false, the
  // other two are left out of the credentials.
  server.route("GET", "/api/courier/config/pathao",
               okData(parsed(R"({"provider":"pathao","enabled":"true","configured":true,
                   "credentials":{"client_id":"cid","store_id":1234,"client_secret":"s3cret","extra":null}})")));
  const auto config = run(courier().fetchConfig(QStringLiteral("pathao")));
  ASSERT_TRUE(config.isOk());
  EXPECT_FALSE(config.value().enabled) << "only a JSON true enables";
  EXPECT_TRUE(config.value().configured);
  // An ordered list of pairs, so client_id must stay before client_secret.
  EXPECT_EQ(config.value().credentials,
            (CourierCredentials{{"client_id", "cid"}, {"client_secret", "s3cret"}}));

  server.route("GET", "/api/courier/config/redx", okData(parsed(R"({"credentials":["a"],"enabled":1})")));
  const auto bare = run(courier().fetchConfig(QStringLiteral("redx")));
  ASSERT_TRUE(bare.isOk());
  // Credentials given as a list and an enabled of 1 are both ignored, leaving exactly the empty
  // configuration, not an error.
  EXPECT_EQ(bare.value(), CourierConfig::empty());
}

TEST_F(CourierClientTest, SavingSendsEnabledBeforeTheCredentials) {
  server.route("PUT", "/api/courier/config/steadfast",
               okData(parsed(R"({"enabled":true,"configured":true,"credentials":{"api_key":"k"}})")));
  const auto saved = run(courier().saveConfig(QStringLiteral("steadfast"),
                                              {{"api_key", "k"}, {"secret_key", "দোকান"}}, true));
  ASSERT_TRUE(saved.isOk());
  EXPECT_TRUE(saved.value().enabled);
  const LoopbackHttpRequest &request = server.request(0);
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.body, QByteArray(R"({"enabled":true,"credentials":{"api_key":"k","secret_key":"দোকান"}})"));
}

TEST_F(CourierClientTest, SettingsFailuresMapToTheCourierFamily) {
  struct Case {
    const char *name;
    Response response;
    const char *typeName;
    std::optional<QString> code;
  };
  // Only the refusal brings a code. The 500 and 401 bodies are plain text, and the reset
  // connection has no body at all.
  const Case cases[] = {
      {"refusal", errorCode(422, "invalid_credentials_shape", "Missing store id"), "CourierConfigValidationError",
       QStringLiteral("invalid_credentials_shape")},
      {"server", Response::text(500, "boom"), "CourierConfigServerError", std::nullopt},
      {"unauthorized", Response::text(401, "who"), "CourierConfigUnauthorizedError", std::nullopt},
      {"network", Response::connectionReset(), "CourierConfigNetworkError", std::nullopt},
  };
  for (const Case &c : cases) {
    // The cases share the same check lines, so a failure needs the name to tell which one it was.
    SCOPED_TRACE(c.name);
    server.route("GET", "/api/courier/config/pathao", c.response);
    const auto config = run(courier().fetchConfig(QStringLiteral("pathao")));
    ASSERT_TRUE(config.isErr());
    EXPECT_EQ(config.error().typeName(), c.typeName);
    EXPECT_EQ(config.error().code(), c.code);
  }
}

TEST_F(CourierClientTest, ProviderNamesAndShipmentIdsTravelAsOneSegment) {
  // Answers whatever path arrives, so the recorded paths show what the client built and not what a
  // route expected.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  ASSERT_TRUE(run(courier().fetchConfig(QStringLiteral("a/b?c"))).isOk());
  ASSERT_TRUE(run(orders().refreshShipment(QStringLiteral("a/b?c"))).isOk());
  ASSERT_EQ(server.requestCount(), 2);
  // Unescaped, the slash would start another segment and the question mark a query, and the
  // request would reach a different address.
  EXPECT_EQ(server.request(0).path, "/api/courier/config/a%2Fb%3Fc");
  EXPECT_EQ(server.request(1).path, "/api/courier/shipments/a%2Fb%3Fc/refresh");
  EXPECT_TRUE(server.request(1).body.isEmpty());
  // Escaping can't help these: an empty name leaves no segment, and "." and ".." are removed when
  // a path is resolved. They are refused as invalid_id before sending, so the request count below
  // stays at 2.
  for (const char *bad : {"", ".", ".."}) {
    const auto refused = run(courier().saveConfig(QString::fromLatin1(bad), {}, false));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_id"));
  }
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(CourierClientTest, OnlyTheStubOrAnEnabledProviderIsBookable) {
  server.route("GET", "/api/courier/providers",
               okData(parsed(R"({"providers":[{"provider":"stub","enabled":false},{"provider":"pathao"},
                   {"provider":"redx","enabled":true,"configured":true},{"provider":"steadfast","enabled":"true"},"x"]})")));
  const auto providers = run(orders().listCourierProviders());
  ASSERT_TRUE(providers.isOk());
  QList<std::pair<QString, bool>> bookable;
  for (const CourierProviderInfo &info : providers.value()) bookable.append({info.provider, info.bookable()});
  // stub is bookable although its enabled is false. A missing enabled and the text "true" both
  // read as not enabled, and the bare "x" is skipped.
  EXPECT_EQ(bookable, (QList<std::pair<QString, bool>>{{"stub", true}, {"pathao", false}, {"redx", true}, {"steadfast", false}}));
}

TEST_F(CourierClientTest, ShipmentsReadTheirFeeAndStatusLeniently) {
  // Each shipment tries another form of the fee: the text "60", 0, -5, 12.9 and none. The closing
  // 3 is not an object and is skipped, which leaves five.
  server.route("GET", "/api/courier/shipments",
               okData(parsed(R"({"items":[
                   {"id":"s1","provider":"pathao","tracking_code":"PX1","status":"in_transit","cod_amount_minor":"52000",
                    "fee_minor":"60","created_at":1735689600,"order_id":"o1","label_url":"https://x"},
                   {"id":"s2","status":"lost_in_space","fee_minor":0},
                   {"id":"s3","status":"picked_up","fee_minor":-5},
                   {"id":"s4","fee_minor":12.9},
                   {"id":"s5"}, 3]})")));
  const auto shipments = run(orders().listShipments(QStringLiteral("o 1")));
  ASSERT_TRUE(shipments.isOk());
  EXPECT_EQ(server.request(0).query.queryItemValue("order_id"), "o 1");
  const QList<Shipment> &list = shipments.value();
  ASSERT_EQ(list.size(), 5);
  EXPECT_EQ(list[0].status, ShipmentStatus::inTransit);
  EXPECT_EQ(list[0].codAmountMinor, 52000);
  EXPECT_EQ(list[0].feeMinor, 60);
  EXPECT_EQ(list[0].trackingCode, QStringLiteral("PX1"));
  // An unknown status reads as created, so the shipment stays in the list.
  EXPECT_EQ(list[1].status, ShipmentStatus::created);
  // A fee of 0 counts as no fee, just like the negative and the missing one below, so a feeMinor
  // that is set is above zero.
  EXPECT_EQ(list[1].feeMinor, std::nullopt);
  EXPECT_EQ(list[2].status, ShipmentStatus::pickedUp);
  EXPECT_EQ(list[2].feeMinor, std::nullopt);
  // The fraction is cut: 12.9 gives 12.
  EXPECT_EQ(list[3].feeMinor, 12);
  EXPECT_EQ(list[4].feeMinor, std::nullopt);
  EXPECT_EQ(list[4].provider, QString());
}

TEST_F(CourierClientTest, BookingSendsTheOrderAndProvider) {
  server.route("POST", "/api/courier/shipments",
               okData(parsed(R"({"id":"s9","provider":"redx","status":"created"})")));
  const auto booked = run(orders().bookShipment(QStringLiteral("o1"), QStringLiteral("redx")));
  ASSERT_TRUE(booked.isOk());
  EXPECT_EQ(booked.value().id, "s9");
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"order_id":"o1","provider":"redx"})"));

  server.route("POST", "/api/courier/shipments", errorCode(409, "already_booked", "Booked before"));
  const auto again = run(orders().bookShipment(QStringLiteral("o1"), QStringLiteral("redx")));
  ASSERT_TRUE(again.isErr());
  // The server's own message and code come through in the error, so a screen can tell a repeated
  // booking from other refusals.
  EXPECT_EQ(again.error(), OrdersError::request(QStringLiteral("Booked before"), QStringLiteral("already_booked")));
}

TEST_F(CourierClientTest, TheProvidersWithoutAWorkspace) {
  // A null client stands for having no workspace. The settings then read as nullopt and the
  // courier list as empty, but the shipments throw.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(courierClientProvider), nullptr);
  EXPECT_EQ(awaitTask(signedOut.future(courierConfigProvider(QStringLiteral("pathao")))), std::nullopt);
  EXPECT_TRUE(awaitTask(signedOut.future(courierProvidersProvider)).isEmpty());
  // Caught by hand, since the error's message and type are checked too. FAIL covers the case where
  // nothing is thrown.
  try {
    (void)awaitTask(signedOut.future(orderShipmentsProvider(QStringLiteral("o1"))));
    FAIL() << "the shipments need a workspace";
  } catch (const OrdersFailure &failure) {
    EXPECT_EQ(failure.error().message(), "No active workspace");
    EXPECT_EQ(failure.error().typeName(), "OrdersUnauthorizedError");
  }
  // All of this is settled without a request.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CourierClientTest, TheProvidersWithAWorkspace) {
  // The same kind of refusal ends differently: the courier list swallows it and reads as empty,
  // while the settings and the shipments throw.
  server.route("GET", "/api/courier/providers", errorCode(403, "forbidden", "No access"));
  server.route("GET", "/api/courier/config/pathao", errorCode(403, "forbidden", "Owners only"));
  server.route("GET", "/api/courier/config/redx", okData(parsed(R"({"enabled":true})")));
  server.route("GET", "/api/courier/shipments", errorCode(400, "bad_order", "Unknown order"));
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_TRUE(awaitTask(signedIn.future(courierProvidersProvider)).isEmpty()) << "a failing list reads as empty";
  // redx is answered, so the optional holds a value here; with a client present, a refusal is
  // thrown and not turned into nullopt.
  EXPECT_TRUE(awaitTask(signedIn.future(courierConfigProvider(QStringLiteral("redx"))))->enabled);
  try {
    (void)awaitTask(signedIn.future(courierConfigProvider(QStringLiteral("pathao"))));
    FAIL() << "a refused configuration fails its provider";
  } catch (const CourierConfigLoadException &failure) {
    // The exception carries the server's message, not a general text.
    EXPECT_EQ(failure.message(), "Owners only");
  }
  try {
    (void)awaitTask(signedIn.future(orderShipmentsProvider(QStringLiteral("o1"))));
    FAIL() << "a refused list fails its provider";
  } catch (const OrdersFailure &failure) {
    EXPECT_EQ(failure.error().code(), "bad_order");
  }
}

}  // namespace courier_client_test
}  // namespace tavro::test::api_client_support
