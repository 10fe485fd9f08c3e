/*
 * Checks how a site configuration answer becomes a SiteConfig, and what loading one does to the
 * rest of the state. The parse tests feed JSON literals straight to the readers and fix their
 * defaults, ranges and rounding. The provider tests run a container against a loopback server:
 * activating a workspace gives the provider a client, its load reads the configuration, and the
 * result is pushed into separate flag providers, the display currency and a store keyed by
 * workspace. The display currency is reached through a static call on Money, so it is shared state
 * outside the container. Routes are scripted before the load that needs them.
 */
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/tenant_flags_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavro {
namespace {

using tenant_flags_test::siteConfigAnswer;
using tenant_flags_test::TenantFlagsRig;
using test::awaitTask;

const QString kSiteConfigPath = QStringLiteral("/api/site-config");

// The parse result is unwrapped unchecked, so the text passed in has to be valid JSON.
Json siteConfigJson(const char *text) { return parseJson(std::string_view(text)).value(); }

// A failed parse is recorded with its text, and a default SiteConfig is returned so that the
// caller can go on. ASSERT_TRUE would not compile here, since gtest's fatal assertions need a
// function returning void.
SiteConfig parsedSiteConfig(const char *text) {
  const Result<SiteConfig, QString> parsed = SiteConfig::fromJson(siteConfigJson(text), false);
  EXPECT_TRUE(parsed.isOk()) << text;
  return parsed.isOk() ? parsed.value() : SiteConfig{};
}

TEST(SiteConfigParseTest, AbsentKeysTakeTheirDefaults) {
  const SiteConfig config = parsedSiteConfig("{}");
  EXPECT_EQ(config.currency, QStringLiteral("BDT"));
  EXPECT_EQ(config.themePreset, QStringLiteral("emerald-trust"));
  EXPECT_EQ(config.receiptWidth, QStringLiteral("58mm"));
  EXPECT_EQ(config.salePrintDefault, QStringLiteral("thermal"));
  EXPECT_TRUE(config.receiptShowKhataBalance);
  EXPECT_TRUE(config.allowLooseSale);
  EXPECT_FALSE(config.ncdStrictMode || config.arcStrictMode || config.rxStrictMode || config.requireShift ||
               config.tradeInKycStrict);
  EXPECT_EQ(config.vatPct, 0.0);
  // With the key absent the cap has no value, which is different from a cap of zero.
  EXPECT_FALSE(config.cashierMaxDiscountBps.has_value());
  EXPECT_FALSE(config.emi.has_value());
  EXPECT_FALSE(config.isFallback);

  const SiteConfig fallback = fallbackSiteConfig();
  EXPECT_TRUE(fallback.isFallback);
  // The fallback is told apart by its flag alone. Clearing the flag on a copy lets one comparison
  // cover all the other compared fields, so a default changed in only one of the two places fails
  // here.
  SiteConfig plain = fallback;
  plain.isFallback = false;
  EXPECT_EQ(plain, config) << "the built-in answer holds nothing beyond the defaults";
}

// Only a JSON boolean moves a flag away from its default. Loose sale and the khata balance start
// on and need a literal false to go off; strict mode starts off and needs a literal true. In the
// last row 0, 1 and "no" are no booleans, so all three flags keep their defaults.
TEST(SiteConfigParseTest, FlagsAreReadExactly) {
  struct Case {
    const char *json;
    bool allowLooseSale;
    bool ncdStrict;
    bool khata;
  };
  const Case cases[] = {
      {R"({"allow_loose_sale":null,"ncd_strict_mode":"true"})", true, false, true},
      {R"({"allow_loose_sale":false,"ncd_strict_mode":true,"receipt_show_khata_balance":false})", false, true, false},
      {R"({"allow_loose_sale":0,"ncd_strict_mode":1,"receipt_show_khata_balance":"no"})", true, false, true},
  };
  for (const Case &c : cases) {
    const SiteConfig config = parsedSiteConfig(c.json);
    EXPECT_EQ(config.allowLooseSale, c.allowLooseSale) << c.json;
    EXPECT_EQ(config.ncdStrictMode, c.ncdStrict) << c.json;
    EXPECT_EQ(config.receiptShowKhataBalance, c.khata) << c.json;
  }
}

TEST(SiteConfigParseTest, ListsWalletsAndPrintDefault) {
  const SiteConfig config = parsedSiteConfig(R"({
    "pos_quick_keys": ["a", "  ", 7, "b "],
    "bkash_merchant_msisdn": "  01712345678 ", "nagad_merchant_msisdn": "   ", "bkash_qr_image_url": null,
    "sale_print_default": "A4", "vat_pct": 15, "currency": "usd", "statutory_identity_confirmed_at": " 2025 ",
    "pos_quick_discounts": [{"kind":"flat","amount_paisa":1250.9}, {"kind":"percent","bps":500}]
  })");
  // The blank entry and the number 7 are dropped, while "b " keeps its trailing space: blankness
  // is tested on the text, but the text itself is not trimmed.
  EXPECT_EQ(config.posQuickKeys, (QStringList{QStringLiteral("a"), QStringLiteral("b ")}));
  // Wallet numbers, unlike the quick keys, are trimmed, and one made of spaces only counts as not
  // set.
  EXPECT_EQ(config.bkashMerchantMsisdn, QStringLiteral("01712345678"));
  EXPECT_EQ(config.nagadMerchantMsisdn, std::nullopt);
  EXPECT_EQ(config.bkashQrImageUrl, std::nullopt);
  EXPECT_EQ(config.salePrintDefault, QStringLiteral("thermal")) << "compared exactly";
  EXPECT_EQ(config.vatPct, 15.0);
  // The code arrives in lower case and is still recognised.
  EXPECT_EQ(config.currencyValue(), Currency::usd);
  EXPECT_EQ(config.statutoryIdentityConfirmedAt, QStringLiteral(" 2025 ")) << "taken unchanged";
  using K = QuickDiscountPreset::Kind;
  EXPECT_EQ(config.posQuickDiscounts, (QList<QuickDiscountPreset>{{K::flat, 1250, 0}, {K::percent, 0, 500}}))
      << "a real amount is cut toward zero";
}

// One text key of the wrong type rejects the answer as a whole instead of falling back to that
// key's default, so a caller never gets a half-read configuration from it.
TEST(SiteConfigParseTest, AWrongTypeUnderATextKeyFailsTheWholeAnswer) {
  for (const char *json : {R"({"business_name": 5})", R"({"currency": ["BDT"]})", R"({"receipt_footer": false})",
                           R"({"bkash_qr_image_url": {}})"}) {
    const Result<SiteConfig, QString> parsed = SiteConfig::fromJson(siteConfigJson(json), false);
    EXPECT_TRUE(parsed.isErr()) << json;
  }
  // Keys read leniently by their own rules do not fail it.
  EXPECT_TRUE(SiteConfig::fromJson(siteConfigJson(R"({"sale_print_default": 3, "locale": 1, "vat_pct": "x"})"), false)
                  .isOk());
}

TEST(SiteConfigParseTest, PercentToBasisPoints) {
  struct Case {
    Json value;
    std::optional<qint64> bps;
  };
  const Case cases[] = {
      {Json(100), 10000},
      {Json(12.5), 1250},
      {Json(0), 0},
      {Json(0.005), 1},
      {Json(100.5), std::nullopt},
      {Json(-1), std::nullopt},
      {Json("10"), std::nullopt},
      {Json(std::numeric_limits<double>::infinity()), std::nullopt},
      {Json(), std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(bpsFromPct(c.value), c.bps) << c.value.dump();
}

TEST(SiteConfigParseTest, InstalmentOffer) {
  EXPECT_EQ(EmiConfig::fromJson(Json("emi")), std::nullopt);
  // Of the months, the second 6 is dropped as a duplicate, 0 and 61 are out of range, and 12.9 is
  // cut to 12, which leaves 3, 6 and 12. The negative minimum becomes 0, so even an amount of 0
  // can be offered instalments.
  const std::optional<EmiConfig> emi = EmiConfig::fromJson(
      siteConfigJson(R"({"enabled":true,"months":[3,6,6,0,61,12.9],"min_minor":-5,"provider_note":"  City Bank "})"));
  ASSERT_TRUE(emi.has_value());
  EXPECT_EQ(emi->months, (QList<int>{3, 6, 12}));
  EXPECT_EQ(emi->minMinor, 0);
  EXPECT_EQ(emi->providerNote, QStringLiteral("City Bank"));
  EXPECT_TRUE(emi->isOfferableFor(0));

  // The minimum is cut from 500000.9 to 500000 and is inclusive: 499999 is refused and 500000
  // passes.
  const EmiConfig offer = EmiConfig::fromJson(siteConfigJson(R"({"enabled":true,"months":[6],"min_minor":500000.9})")).value();
  EXPECT_EQ(offer.minMinor, 500000);
  EXPECT_FALSE(offer.isOfferableFor(499999));
  EXPECT_TRUE(offer.isOfferableFor(500000));
  // Both objects still parse, but neither can be offered: the text "true" does not enable it, and
  // months given as text leave no term to choose.
  EXPECT_FALSE(EmiConfig::fromJson(siteConfigJson(R"({"enabled":"true","months":[6]})"))->isOfferableFor(1));
  EXPECT_FALSE(EmiConfig::fromJson(siteConfigJson(R"({"enabled":true,"months":"6"})"))->isOfferableFor(1));
}

// The limit of six counts valid presets, not entries. Dropped on the way are amounts of 0 and
// 10000001, 10001 basis points, a percent without bps, the kind FLAT in capitals and the bare 7.
// Six valid ones, from 50 to 250 basis points, fill the list, so the amounts 2000 and 3000 at the
// end are left out.
TEST(QuickDiscountPresetTest, KeepsAtMostSixValidPresetsInOrder) {
  const QList<QuickDiscountPreset> presets = QuickDiscountPreset::listFromJson(siteConfigJson(R"([
    {"kind":"flat","amount_paisa":0}, {"kind":"flat","amount_paisa":10000001}, {"kind":"flat","amount_paisa":50.0},
    {"kind":"percent","bps":10001}, {"kind":"percent","amount_paisa":100}, {"kind":"FLAT","amount_paisa":100}, 7,
    {"kind":"percent","bps":1}, {"kind":"flat","amount_paisa":10000000}, {"kind":"percent","bps":10000},
    {"kind":"flat","amount_paisa":1}, {"kind":"percent","bps":250}, {"kind":"flat","amount_paisa":2000},
    {"kind":"flat","amount_paisa":3000}
  ])"));
  using K = QuickDiscountPreset::Kind;
  EXPECT_EQ(presets, (QList<QuickDiscountPreset>{{K::flat, 50, 0}, {K::percent, 0, 1}, {K::flat, 10000000, 0},
                                                 {K::percent, 0, 10000}, {K::flat, 1, 0}, {K::percent, 0, 250}}));
  // A single preset that is not inside a list gives an empty list, not a list of one.
  EXPECT_TRUE(QuickDiscountPreset::listFromJson(siteConfigJson(R"({"kind":"flat","amount_paisa":5})")).isEmpty());
}

TEST(SiteConfigProviderTest, ALoadPushesItsFlagsInOrderAndSwitchesTheDisplayCurrency) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  rig.server.route(QStringLiteral("GET"), kSiteConfigPath, siteConfigAnswer(siteConfigJson(R"({
    "business_name": "Lalbagh Pharmacy", "currency": "usd", "ncd_strict_mode": true, "arc_strict_mode": false,
    "rx_strict_mode": true, "allow_loose_sale": false, "require_shift": true, "trade_in_kyc_strict": true,
    "emi": {"enabled": true, "months": [3, 6, 6, 0, 61, 12.9]}, "cashier_max_discount_pct": 7.5
  })")));
  rig.activate(QStringLiteral("lalbagh"));

  // Each listener notes its name when its provider changes, so the list records the order of the
  // pushes and also any repeated one. The answer sets every watched flag to something other than
  // its default, as an unchanged value would notify nobody. The subscriptions have to stay in
  // scope until the load has ended.
  QStringList order;
  auto s1 = c.listen(tenantComplianceFlagsProvider, [&](const auto &, const auto &) { order << "compliance"; });
  auto s2 = c.listen(requireShiftProvider, [&](const auto &, bool) { order << "shift"; });
  auto s3 = c.listen(tradeInKycStrictProvider, [&](const auto &, bool) { order << "trade-in"; });
  auto s4 = c.listen(tenantCurrencyProvider, [&](const auto &, Currency) { order << "currency"; });

  const SiteConfig config = awaitTask(c.future(siteConfigProvider));
  EXPECT_FALSE(config.isFallback);
  EXPECT_EQ(config.businessName, QStringLiteral("Lalbagh Pharmacy"));
  EXPECT_EQ(config.emi->months, (QList<int>{3, 6, 12}));
  // The cap arrives as 7.5 percent and is held as 750 basis points.
  EXPECT_EQ(config.cashierMaxDiscountBps, 750);
  EXPECT_EQ(order, (QStringList{"compliance", "shift", "trade-in", "currency"}));
  // The fields follow the order ncd, arc, rx and loose sale, matching the true, false, true and
  // false sent above.
  EXPECT_EQ(c.read(tenantComplianceFlagsProvider), (TenantComplianceFlags{true, false, true, false}));
  EXPECT_TRUE(c.read(requireShiftProvider));
  EXPECT_TRUE(c.read(tradeInKycStrictProvider));
  EXPECT_EQ(c.read(tenantCurrencyProvider), Currency::usd);
  EXPECT_EQ(Money::displayCurrency(), Currency::usd);
  // The store keeps the upper-case code although the server sent usd, under a key that includes
  // the workspace.
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kTenantCurrencyStoreKey, QStringLiteral("lalbagh"))), QStringLiteral("USD"));
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kRequireShiftStoreKey, QStringLiteral("lalbagh"))), QStringLiteral("true"));
  ASSERT_EQ(rig.server.requestCount(), 1);
  EXPECT_EQ(rig.server.request(0).path, kSiteConfigPath);
}

TEST(SiteConfigProviderTest, WithoutAClientOrAfterAFailureTheDefaultsAreUsedAndTheFlagsKept) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  // No workspace is active yet, so there is no client to ask, and the built-in answer comes back
  // without a request.
  const SiteConfig offline = awaitTask(c.future(siteConfigProvider));
  EXPECT_EQ(offline, fallbackSiteConfig());
  EXPECT_EQ(rig.server.requestCount(), 0);

  // The flag is stored before the workspace is activated, standing for what an earlier good load
  // left behind. The failed load returns a configuration with requireShift off, and pushing that
  // would overwrite the stored true.
  rig.storeValue(tenantFlagStoreKey(kRequireShiftStoreKey, QStringLiteral("shop")), QStringLiteral("true"));
  rig.server.route(QStringLiteral("GET"), kSiteConfigPath, test::LoopbackHttpResponse::json(500, "{}"));
  rig.activate(QStringLiteral("shop"));
  const SiteConfig failed = awaitTask(c.future(siteConfigProvider));
  EXPECT_TRUE(failed.isFallback);
  EXPECT_EQ(rig.server.requestCount(), 1);
  EXPECT_TRUE(c.read(requireShiftProvider)) << "the last known value stays";
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kRequireShiftStoreKey, QStringLiteral("shop"))), QStringLiteral("true"));
}

// A failed request gives the fallback, but an answer that arrives and cannot be read throws out of
// the future. The body also holds a valid require_shift, so the flag staying off shows that
// nothing is pushed until the whole answer has parsed.
TEST(SiteConfigProviderTest, AnUnreadableAnswerIsAnErrorAndPushesNothing) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  rig.server.route(QStringLiteral("GET"), kSiteConfigPath,
                   siteConfigAnswer(siteConfigJson(R"({"require_shift": true, "address": 12})")));
  rig.activate(QStringLiteral("shop"));
  EXPECT_THROW(awaitTask(c.future(siteConfigProvider)), SiteConfigFormatError);
  EXPECT_FALSE(c.read(requireShiftProvider));
}

// The delays make the overlap. The first answer is due after 150 and the second after 600, so the
// abandoned load's answer can arrive while the current one is still waiting. If it were still
// applied, the shift and currency listeners would note it.
TEST(SiteConfigProviderTest, ALoadThatEndsAfterItsProviderWasDisposedChangesNothing) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  // The first answer comes late, after the provider was given up; the second one is the current load.
  rig.server.enqueue(QStringLiteral("GET"), kSiteConfigPath,
                     QList<test::LoopbackHttpResponse>{
                         siteConfigAnswer(siteConfigJson(R"({"require_shift": true, "currency": "USD"})")).withDelay(150),
                         siteConfigAnswer(siteConfigJson(R"({"trade_in_kyc_strict": true})")).withDelay(600)});
  rig.activate(QStringLiteral("shop"));

  QStringList changes;
  auto s1 = c.listen(requireShiftProvider, [&](const auto &, bool v) { changes << QStringLiteral("shift=%1").arg(int(v)); });
  auto s2 = c.listen(tradeInKycStrictProvider, [&](const auto &, bool v) { changes << QStringLiteral("kyc=%1").arg(int(v)); });
  auto s3 = c.listen(tenantCurrencyProvider, [&](const auto &, Currency) { changes << QStringLiteral("currency"); });
  {
    // This listener is the only thing keeping the provider alive. Waiting for the request makes
    // sure that the first load is really under way before the scope ends and drops it.
    auto watching = c.listen(siteConfigProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(rig.server.waitForRequests(1));
  }
  // The disposal has to be seen before the next read; otherwise the future below could join the
  // first load instead of starting a second.
  ASSERT_TRUE(test::processEventsUntil([&] { return !c.exists(siteConfigProvider); })) << "auto-disposed";

  const SiteConfig current = awaitTask(c.future(siteConfigProvider));
  EXPECT_TRUE(current.tradeInKycStrict);
  EXPECT_EQ(rig.server.requestCount(), 2);
  EXPECT_EQ(changes, (QStringList{QStringLiteral("kyc=1")})) << "the late first answer touched no flag";
  EXPECT_EQ(Money::displayCurrency(), Currency::bdt);
  // The abandoned answer's true must not reach the store either, where it would come back as the
  // workspace's last known value.
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kRequireShiftStoreKey, QStringLiteral("shop"))), std::nullopt);
}

TEST(SiteConfigProviderTest, SwitchingWorkspacesLoadsTheNewOnesConfigForItsOwnFlags) {
  TenantFlagsRig rig;
  auto &c = *rig.container;
  auto keepFlags = c.listen(requireShiftProvider, [](const auto &, bool) {});
  auto keepCurrency = c.listen(tenantCurrencyProvider, [](const auto &, Currency) {});
  rig.server.enqueue(QStringLiteral("GET"), kSiteConfigPath,
                     QList<test::LoopbackHttpResponse>{
                         siteConfigAnswer(siteConfigJson(R"({"require_shift": true, "currency": "INR"})")),
                         siteConfigAnswer(siteConfigJson(R"({"currency": "EUR"})"))});
  // The configuration is watched before any workspace is active, and nothing below asks for a
  // load: each activation alone must make the provider load again. The queued answers are served
  // in order, INR for the first workspace and EUR for the second.
  auto watching = c.listen(siteConfigProvider, [](const auto &, const auto &) {});
  rig.activate(QStringLiteral("first"));
  // The currency is the last value a load pushes, so once it has changed the shift flag is already
  // set and can be read straight away.
  ASSERT_TRUE(test::processEventsUntil([&] { return c.read(tenantCurrencyProvider) == Currency::inr; }));
  EXPECT_TRUE(c.read(requireShiftProvider));

  rig.activate(QStringLiteral("second"));
  // No events are processed between the activation and this read, so the flag has to drop at once.
  // The second workspace has nothing stored, which gives the default and not the first one's true.
  EXPECT_FALSE(c.read(requireShiftProvider)) << "at once, before the new configuration arrives";
  EXPECT_EQ(Money::displayCurrency(), Currency::bdt);
  ASSERT_TRUE(test::processEventsUntil([&] { return c.read(tenantCurrencyProvider) == Currency::eur; }));
  EXPECT_EQ(rig.server.requestCount(), 2);
  // The first workspace's currency is still stored after the switch, because the keys differ by
  // workspace and the second load writes only under its own.
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kTenantCurrencyStoreKey, QStringLiteral("first"))), QStringLiteral("INR"));
  EXPECT_EQ(rig.stored(tenantFlagStoreKey(kTenantCurrencyStoreKey, QStringLiteral("second"))), QStringLiteral("EUR"));
}

}  // namespace
}  // namespace tavro
