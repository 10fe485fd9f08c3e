// The payment gateway settings against a loopback server: which entries count, the save body of each
// gateway in its key order, and the error family of reads, saves and the value provider.
#include "tavrolinde_mobile/src/net/payment_gateway_config_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

const QString kConfig = QStringLiteral("/api/payment-config");

TEST(PaymentGatewayConfigReadTest, EntriesNeedAGatewayNameAndReadStrictly) {
  // Six entries, of which three count: the one without a provider, the one with a blank provider
  // and the bare string are dropped. The repeated bkash entry is kept in the list.
  const PaymentGatewayConfigList list = PaymentGatewayConfigList::fromJson(Json::parse(R"({"providers": [
    {"enabled": true}, {"provider": "  ", "enabled": true}, "bkash",
    {"provider": "bkash", "enabled": true, "mode": "Live", "configured": true, "merchant_id": "  "},
    {"provider": "nagad", "enabled": "true", "mode": "live", "merchant_id": " M-77 "},
    {"provider": "bkash", "mode": "live"}]})"));
  ASSERT_EQ(list.configs.size(), 3);
  // Of two entries for one gateway the first is found; the second would read as disabled and live.
  // The mode is matched by case, so "Live" falls back to sandbox, and a merchant id of blanks only
  // counts as none.
  EXPECT_EQ(list.forProvider(QStringLiteral("bkash")),
            (PaymentGatewayConfig{"bkash", true, "sandbox", true, std::nullopt}));
  // The text "true" is not a boolean and reads as false. A merchant id that is not blank keeps the
  // spaces around it, and a missing configured reads as false.
  EXPECT_EQ(list.forProvider(QStringLiteral("nagad")),
            (PaymentGatewayConfig{"nagad", false, "live", false, QStringLiteral(" M-77 ")}));
  // A gateway that is not listed is no error: it reads as disabled, in sandbox mode and not
  // configured.
  EXPECT_EQ(list.forProvider(QStringLiteral("sslcommerz")), PaymentGatewayConfig::empty(QStringLiteral("sslcommerz")));
  EXPECT_EQ(PaymentGatewayConfig::empty(QStringLiteral("sslcommerz")),
            (PaymentGatewayConfig{"sslcommerz", false, "sandbox", false, std::nullopt}));
  // An object where the list belongs gives no entries and does not throw.
  EXPECT_TRUE(PaymentGatewayConfigList::fromJson(Json::parse(R"({"providers": {}})")).configs.isEmpty());
}

class PaymentGatewayConfigClientTest : public ApiClientFixture {};

TEST_F(PaymentGatewayConfigClientTest, SaveBodiesCarryEachGatewaysKeysInOrder) {
  // The replies name no provider, so the client has to fill it in from the gateway it was asked to
  // save.
  for (const char *gateway : {"bkash", "nagad", "sslcommerz"}) {
    server.route(QStringLiteral("PUT"), kConfig + QLatin1Char('/') + QLatin1String(gateway),
                 okData(Json::parse(R"({"enabled": true, "mode": "live", "configured": true})")));
  }
  PaymentGatewayConfigClient client(makeClient());
  // This call passes both credentials and a merchant id. For sslcommerz only the credentials reach
  // the body; the other two gateways send merchant_id and no credentials key.
  const auto ssl = run(client.saveConfig("sslcommerz", PaymentGatewayCredentials{{"store_id", "shop01"}, {"store_passwd", "s3cret"}},
                                         true, "live", QStringLiteral("ignored"), "ab12", "usr_1"));
  const auto bkash = run(client.saveConfig("bkash", std::nullopt, false, "sandbox", std::nullopt, "ab12", "usr_1"));
  const auto nagad = run(client.saveConfig("nagad", std::nullopt, true, "live", QStringLiteral("M-77"), "ab12", "usr_1"));
  ASSERT_TRUE(ssl.isOk() && bkash.isOk() && nagad.isOk());
  EXPECT_EQ(ssl.value(), (PaymentGatewayConfig{"sslcommerz", true, "live", true, std::nullopt}))
      << "the gateway stands in for the provider the reply does not name";
  // Comparing the raw bytes checks the order of the keys as well as their values: mode, enabled,
  // the gateway's own key, then the two manager keys.
  EXPECT_EQ(server.requestsTo("PUT", kConfig + "/sslcommerz")[0].body,
            QByteArray(R"({"mode":"live","enabled":true,"credentials":{"store_id":"shop01","store_passwd":"s3cret"},)"
                       R"("manager_pin_hash":"ab12","manager_user_id":"usr_1"})"));
  // A merchant id that is not given is sent as null; the key is not left out.
  EXPECT_EQ(server.requestsTo("PUT", kConfig + "/bkash")[0].body,
            QByteArray(R"({"mode":"sandbox","enabled":false,"merchant_id":null,"manager_pin_hash":"ab12","manager_user_id":"usr_1"})"));
  EXPECT_EQ(server.requestsTo("PUT", kConfig + "/nagad")[0].body,
            QByteArray(R"({"mode":"live","enabled":true,"merchant_id":"M-77","manager_pin_hash":"ab12","manager_user_id":"usr_1"})"));
}

TEST_F(PaymentGatewayConfigClientTest, RefusalsKeepTheirCodeAndOtherFailuresMapByKind) {
  const char *codes[] = {"pin_invalid", "merchant_id_claimed", "invalid_credentials", "forbidden"};
  // Six answers are queued for the six saves that follow: the four refusals, a list with status
  // 200, and an empty 401. Each save takes the next one, so the order here must match the checks
  // below.
  for (const char *code : codes) server.enqueue("PUT", kConfig + "/bkash", errorCode(422, code, "Refused"));
  server.enqueue("PUT", kConfig + "/bkash", LoopbackHttpResponse::json(200, "[]"));
  server.enqueue("PUT", kConfig + "/bkash", LoopbackHttpResponse::empty(401));
  PaymentGatewayConfigClient client(makeClient());
  // Each call sends the same save, so a difference between the results can only come from the
  // reply.
  const auto save = [&] { return run(client.saveConfig("bkash", std::nullopt, true, "live", std::nullopt, "ab12", "usr_1")); };
  for (const char *code : codes) {
    const auto refused = save();
    ASSERT_TRUE(refused.isErr());
    // The server's code and message come through unchanged, whichever of the four codes it is; the
    // kind is validation for each.
    EXPECT_EQ(refused.error(), (PaymentGatewayConfigError{PaymentGatewayConfigErrorKind::validation, "Refused", code}));
    EXPECT_EQ(refused.error().typeName(), QStringLiteral("PaymentGatewayConfigValidationError"));
  }
  EXPECT_EQ(save().error().typeName(), QStringLiteral("PaymentGatewayConfigServerError")) << "not a JSON object";
  EXPECT_EQ(save().error().typeName(), QStringLiteral("PaymentGatewayConfigUnauthorizedError"));

  // The gateway becomes the last segment of the path, where ".." would mean the parent folder. No
  // answer is queued for this call, and the error has a code of its own.
  const auto odd = run(client.saveConfig("..", std::nullopt, true, "live", std::nullopt, "ab12", "usr_1"));
  ASSERT_TRUE(odd.isErr());
  EXPECT_EQ(odd.error().code, QStringLiteral("invalid_id"));
}

TEST_F(PaymentGatewayConfigClientTest, AStalledSaveIsANetworkErrorWithTheTimeOutMessage) {
  server.route("PUT", kConfig + "/nagad", LoopbackHttpResponse::stalled());
  PaymentGatewayConfigClient client(makeClient());
  // Started without being awaited, because the save can only end after the test has moved the time
  // on.
  auto running = startTask(client.saveConfig("nagad", std::nullopt, true, "live", QStringLiteral("M-1"), "ab12", "usr_1"));
  // The request has to arrive first, so that the time-out strikes a save the server already has,
  // which is the case the last check is about.
  ASSERT_TRUE(server.waitForRequests(1));
  // Moves the injected timers by the whole time-out, so the test does not wait eight real seconds.
  timers.advance(8s);
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error(),
            (PaymentGatewayConfigError{PaymentGatewayConfigErrorKind::network, "Request timed out after 8s", {}}));
  EXPECT_EQ(server.requestCount(), 1) << "a write that may have arrived is not sent again";
}

TEST_F(PaymentGatewayConfigClientTest, TheProviderIsNoneWithoutAClientAndFailsWithALoadException) {
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, nullptr)});
  // Without a client the provider gives no value, which differs from a list without entries and
  // from a failed read.
  EXPECT_EQ(awaitTask(signedOut.future(paymentGatewayConfigProvider)), std::nullopt);

  // The first answer is for the read that succeeds, the second for the read after the
  // invalidation.
  server.enqueue("GET", kConfig, {okData(Json::parse(R"({"providers": [{"provider": "bkash", "enabled": true}]})")),
                                  errorCode(403, "forbidden", "Owners only")});
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  const std::optional<PaymentGatewayConfigList> read = awaitTask(container.future(paymentGatewayConfigProvider));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->forProvider(QStringLiteral("bkash")).enabled);
  // Drops the value already read, so the next future has to ask the server again and meets the
  // refusal.
  container.invalidate(paymentGatewayConfigProvider);
  try {
    awaitTask(container.future(paymentGatewayConfigProvider));
    // Reached only if nothing was thrown, which would otherwise let the test pass without checking
    // anything.
    ADD_FAILURE() << "the failed read did not fail the provider";
  } catch (const PaymentGatewayConfigLoadException &failure) {
    // The exception carries the server's own message.
    EXPECT_EQ(failure.message(), QStringLiteral("Owners only"));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
