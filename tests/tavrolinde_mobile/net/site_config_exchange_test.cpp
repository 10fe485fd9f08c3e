// The five store-settings clients over one site configuration document: what an empty document reads as,
// that the record providers give the same without a client, and that they fail with the API client's error.
#include "tavrolinde_mobile/src/net/counter_options_client.h"
#include "tavrolinde_mobile/src/net/emi_settings_client.h"
#include "tavrolinde_mobile/src/net/quick_discounts_client.h"
#include "tavrolinde_mobile/src/net/quick_keys_settings_client.h"
#include "tavrolinde_mobile/src/net/sales_defaults_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Signs in to a shop before each test, then lets the tests read one site configuration document in
// two ways: through clients built directly on an API client, and through the providers of a
// container whose API client is replaced. Both ways are held to the same defaults and the same
// errors.
class SiteConfigClientsTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because storeTokens belongs to the base fixture.
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
  }

  // A null pointer is a valid argument and stands for having no API client. Only that provider is
  // replaced, so the settings providers under test run their real code.
  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<ApiClient> api) {
    return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, std::move(api))});
  }
};

// Shared by the client test and the provider test, so the two sets of defaults cannot drift apart
// unnoticed. Quick keys are not included; the client test checks them by itself.
void expectEmptyDocumentValues(const CounterOptions &counter, const SalesDefaults &sales,
                               const QuickDiscountsSettings &discounts, const EmiSettings &emi) {
  EXPECT_TRUE(counter.cash && counter.onAccount);
  EXPECT_FALSE(counter.bkash || counter.nagad || counter.card || counter.requireShift);
  EXPECT_TRUE(counter.otherFeatures.isEmpty());
  // Exact comparison is fine for these percentages, since 0, 5 and 15, like the 7.5 used further
  // down, have exact binary forms.
  EXPECT_EQ(sales.vatPct(), 0.0);
  EXPECT_EQ(sales.cashierMaxDiscountPct(), 5.0);
  EXPECT_EQ(sales.managerMaxDiscountPct(), 15.0);
  EXPECT_EQ(sales.opensAt(), QStringLiteral("08:00"));
  EXPECT_EQ(sales.closesAt(), QStringLiteral("22:00"));
  EXPECT_TRUE(discounts.presets.isEmpty());
  EXPECT_FALSE(discounts.isCustom);
  EXPECT_FALSE(emi.enabled);
  EXPECT_TRUE(emi.tenures.isEmpty());
  EXPECT_EQ(emi.minMinor, 0);
  EXPECT_TRUE(emi.providerNote.isEmpty());
}

TEST_F(SiteConfigClientsTest, AnEmptyDocumentReadsAsTheDefaultsInEveryClient) {
  // One routed answer serves all five clients.
  server.route(QStringLiteral("GET"), siteConfigPath(), okData(Json::object()));
  const auto api = makeClient();
  const auto counter = run(CounterOptionsClient(api).fetch());
  const auto sales = run(SalesDefaultsClient(api).fetch());
  const auto discounts = run(QuickDiscountsClient(api).fetch());
  const auto keys = run(QuickKeysSettingsClient(api).fetch());
  const auto emi = run(EmiSettingsClient(api).fetch());
  // All five are checked before value() is called on any of them.
  ASSERT_TRUE(counter.isOk() && sales.isOk() && discounts.isOk() && keys.isOk() && emi.isOk());
  expectEmptyDocumentValues(counter.value(), sales.value(), discounts.value(), emi.value());
  EXPECT_TRUE(keys.value().isEmpty());
  // Five fetches make five requests: the clients do not share a document that one of them has
  // loaded.
  EXPECT_EQ(server.requestCount(QStringLiteral("GET"), siteConfigPath()), 5);
}

TEST_F(SiteConfigClientsTest, WithoutAClientTheProvidersGiveTheSameDefaultsAndNoClient) {
  const auto container = containerWith(nullptr);
  // Without an API client each client provider gives null instead of failing.
  EXPECT_EQ(container->read(counterOptionsClientProvider), nullptr);
  EXPECT_EQ(container->read(salesDefaultsClientProvider), nullptr);
  EXPECT_EQ(container->read(quickDiscountsClientProvider), nullptr);
  EXPECT_EQ(container->read(quickKeysSettingsClientProvider), nullptr);
  EXPECT_EQ(container->read(emiSettingsClientProvider), nullptr);
  // The record providers must still complete with values, even though the clients behind them are
  // null.
  expectEmptyDocumentValues(awaitTask(container->future(counterOptionsProvider)),
                            awaitTask(container->future(salesDefaultsProvider)),
                            awaitTask(container->future(quickDiscountsSettingsProvider)),
                            awaitTask(container->future(emiSettingsProvider)));
  // Shows that the defaults were made locally and not read from the server.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SiteConfigClientsTest, TheRecordProvidersReadTheServerAndFailWithItsErrorUnchanged) {
  // The three answers are used up in the order of the three reads below. The second and third hold
  // only what their own reader needs, so a provider reading out of turn would get a default and
  // fail.
  server.enqueue(QStringLiteral("GET"), siteConfigPath(),
                 okData(Json::parse(R"({"require_shift": true, "vat_pct": 7.5, "emi": {"enabled": true, "months": [6]}})")));
  server.enqueue(QStringLiteral("GET"), siteConfigPath(), okData(Json::parse(R"({"vat_pct": 7.5})")));
  server.enqueue(QStringLiteral("GET"), siteConfigPath(), okData(Json::parse(R"({"emi": {"enabled": true, "months": [6]}})")));
  const auto container = containerWith(makeClient());
  EXPECT_TRUE(awaitTask(container->future(counterOptionsProvider)).requireShift);
  EXPECT_EQ(awaitTask(container->future(salesDefaultsProvider)).vatPct(), 7.5);
  // The document's months are read as tenures.
  EXPECT_EQ(awaitTask(container->future(emiSettingsProvider)).tenures, QList<int>{6});

  // By now the queued answers are spent, so every later read meets this refusal.
  server.route(QStringLiteral("GET"), siteConfigPath(), errorCode(403, "forbidden", "Owners only"));
  // The error is taken from a direct fetch and pinned on the next line, then used as the measure
  // for the providers, which must pass it on unchanged.
  const AuthApiError expected = run(SalesDefaultsClient(makeClient()).fetch()).error();
  EXPECT_EQ(expected, AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("Owners only")));
  // Generic because each provider has its own value type. Only ApiErrorException is caught, so an
  // exception of another type leaves the helper and fails the test; a provider that completes
  // reaches the failure at the end.
  const auto fails = [&](const auto &provider) {
    try {
      awaitTask(container->future(provider));
    } catch (const ApiErrorException &failure) {
      EXPECT_EQ(failure.error(), expected) << provider.name().toStdString();
      return;
    }
    ADD_FAILURE() << provider.name().toStdString() << " did not fail";
  };
  fails(quickDiscountsSettingsProvider);
  // This provider already loaded its options at the start of the test. It has to be invalidated so
  // that it asks the server again and meets the refusal.
  container->invalidate(counterOptionsProvider);
  fails(counterOptionsProvider);
}

}  // namespace
}  // namespace tavro::test::api_client_support
