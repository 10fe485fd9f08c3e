// Tenant settings and compliance modes against a loopback server: what the reads give, what the writes send
// and how their answers are read.
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/state/read_future.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// A null reason leaves the optional empty, while a blank one such as "  " is passed on as it is,
// which lets a test see how the controllers treat it.
ManagerAttestation attested(const char *reason = nullptr) {
  return ManagerAttestation{QStringLiteral("pinhash"), QStringLiteral("usr_mgr"),
                            reason ? std::optional<QString>(QString::fromUtf8(reason)) : std::nullopt};
}

class TenantSettingsTest : public AuthFlowTest {
 protected:
  // Asks the container on each call instead of keeping a reference from an earlier one.
  TenantSettingsController &settings() { return *container->read(tenantSettingsControllerProvider); }
  // Tenant settings and compliance modes are both written to this path, so one route answers both
  // controllers.
  void answerPatch(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), response);
  }
  // Gives an empty string when no PATCH has arrived, so a comparison with an expected body fails
  // instead of back() being called on an empty list.
  QString lastPatch() const {
    const auto found = requestsTo("PATCH", "/api/tenants/me");
    return found.isEmpty() ? QString() : QString::fromUtf8(found.back().body);
  }
};

TEST_F(TenantSettingsTest, ReadsTheSettingsByTheirRules) {
  // Having no workspace is not an error: the read gives nullopt, unlike the refused read at the
  // end of this test, which throws.
  EXPECT_EQ(run(readFuture(*container, tenantSettingsProvider)), std::nullopt) << "no workspace";
  activate("shop");
  // Most members break a rule. The text "true" and the number 1 are not JSON booleans and read as
  // false, and the digest number loses its spaces. The grade "D", the blank phone and the numeric
  // WhatsApp value all become nullopt, and a null loose sale reads as true.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(parsed(R"({
    "daily_digest_enabled": "true", "digest_msisdn": "  01711000000 ", "marketplace_enabled": true,
    "license_grade": "D", "allow_loose_sale": null, "pharmacist_on_duty": 1, "contact_phone": "   ",
    "contact_whatsapp": 880, "bkash_merchant_msisdn": "017", "trade_in_kyc_strict": true})")));
  const std::optional<TenantSettings> read = run(readFuture(*container, tenantSettingsProvider));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->dailyDigestEnabled);
  EXPECT_EQ(read->digestMsisdn, QStringLiteral("01711000000"));
  EXPECT_TRUE(read->marketplaceEnabled);
  EXPECT_EQ(read->licenseGrade, std::nullopt);
  EXPECT_TRUE(read->allowLooseSale);
  EXPECT_FALSE(read->pharmacistOnDuty);
  EXPECT_EQ(read->contactPhone, std::nullopt);
  EXPECT_EQ(read->contactWhatsapp, std::nullopt);
  EXPECT_TRUE(read->tradeInKycStrict);

  // Drops the settings already read, so the next read asks the server again and meets the 403.
  container->invalidate(tenantSettingsProvider);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), errorCode(403, "forbidden", "Owners only"));
  EXPECT_THROW(run(readFuture(*container, tenantSettingsProvider)), TenantSettingsLoadException);
}

TEST_F(TenantSettingsTest, WritesCarryTheAttestationAndReloadTheSiteConfiguration) {
  // The PIN hash is blank and the user id is null, so both are unusable; the message shows which
  // is checked first. The next two calls repair one thing at a time: first the hash, then the user
  // id, which leaves the absent workspace as the reason.
  const auto refused = run(settings().setAllowLooseSale(true, ManagerAttestation{QStringLiteral("  "), QString()}));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().message, QStringLiteral("Manager PIN is required")) << "the PIN is checked first";
  EXPECT_EQ(run(settings().setAllowLooseSale(true, ManagerAttestation{QStringLiteral("h"), QStringLiteral(" ")})).error().message,
            QStringLiteral("Sign in required to change these settings"));
  EXPECT_EQ(run(settings().setAllowLooseSale(true, attested())).error().typeName(),
            QStringLiteral("TenantSettingsNoWorkspace"));
  // All three refusals come before anything is sent.
  EXPECT_EQ(server.requestCount(), 0);

  activate("shop");
  answerPatch(okData(Json::object()));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(parsed(R"({"business_name": "Shanti"})")));
  const auto siteConfigReads = [&] { return requestsTo("GET", "/api/site-config").size(); };
  // The listener keeps the site configuration in use, so a reload reaches the server without this
  // test reading the provider. Its own first read is waited for, otherwise it could be taken for
  // the reload after the first write.
  const auto watching = container->listen(siteConfigProvider, [](const auto &, const auto &) {});
  ASSERT_TRUE(test::processEventsUntil([&] { return siteConfigReads() == 1; }));

  const struct {
    const char *name;
    // Wrapped in a function so that each write starts in its own turn of the loop, not while the
    // table is built.
    std::function<QCoro::Task<TenantSettingsResult>()> write;
    // Compared as exact text, so the member order matters: names are in alphabetical order. The
    // rows also fix how blanks are sent: a blank WhatsApp number as null, a blank digest number as
    // "", and a blank reason not at all.
    const char *body;
  } cases[] = {
      {"contact with a blank WhatsApp number",
       [&] { return settings().setContact(QStringLiteral(" 01711 "), QStringLiteral("  "), attested("  ")); },
       R"({"contact_phone":"01711","contact_whatsapp":null,"manager_pin_hash":"pinhash","manager_user_id":"usr_mgr"})"},
      {"digest with a blank number",
       [&] { return settings().saveDigest(QStringLiteral(" "), true, attested(" weekly ")); },
       R"({"daily_digest_enabled":true,"digest_msisdn":"","manager_pin_hash":"pinhash","manager_user_id":"usr_mgr","reason":"weekly"})"},
      {"financing", [&] { return settings().setFinancing(true, QStringLiteral(" City Bank "), attested()); },
       R"({"financing_available":true,"financing_banks_text":"City Bank","manager_pin_hash":"pinhash","manager_user_id":"usr_mgr"})"},
      {"grade as given", [&] { return settings().setLicenseGrade(QStringLiteral("b"), attested()); },
       R"({"license_grade":"b","manager_pin_hash":"pinhash","manager_user_id":"usr_mgr"})"},
      {"no grade", [&] { return settings().setLicenseGrade(std::nullopt, attested()); },
       R"({"license_grade":null,"manager_pin_hash":"pinhash","manager_user_id":"usr_mgr"})"},
  };
  // Starts at 1 for the listener's own read. Each case adds one, so the five cases end at 6.
  int reads = 1;
  for (const auto &c : cases) {
    EXPECT_TRUE(run(c.write()).isOk()) << c.name;
    EXPECT_EQ(lastPatch(), QString::fromLatin1(c.body)) << c.name;
    ++reads;
    // Waiting here keeps the cases apart: the next write starts once this one's reload has reached
    // the server.
    EXPECT_TRUE(test::processEventsUntil([&] { return siteConfigReads() == reads; })) << c.name << ": reloaded";
  }
  // The server counts a request before its answer is handled, so the last reload may still be
  // loading; this lets it finish before the fixture is torn down.
  EXPECT_TRUE(test::processEventsUntil([&] { return !container->read(siteConfigProvider).isLoading(); }));
}

TEST_F(TenantSettingsTest, AnswersAreReadTheSameWayByBothControllers) {
  activate("shop");
  // The type name is a suffix shared by both controllers: "Rejected" stands for
  // TenantSettingsRejected and ComplianceModeRejected. A 200 without an ok member counts as
  // success. An error given as plain text serves as both message and code, and an empty error
  // object gives "unknown" for both. A 500 that names no error is Offline, not Rejected.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *typeName;  // empty: success
    const char *message;
    const char *code;
  } cases[] = {
      {"no ok member", LoopbackHttpResponse::json(200, R"({"saved": 1})"), "", "", ""},
      {"error as text", LoopbackHttpResponse::json(200, R"({"ok": false, "error": "forbidden"})"), "Rejected",
       "forbidden", "forbidden"},
      {"empty error object", LoopbackHttpResponse::json(200, R"({"ok": false, "error": {}})"), "Rejected", "unknown",
       "unknown"},
      {"error status with a code", errorCode(403, "owner_only", "Owners only"), "Rejected", "Owners only", "owner_only"},
      {"error status naming nothing", LoopbackHttpResponse::json(500, R"({"detail": "x"})"), "Offline",
       "Request failed", ""},
      {"not JSON", LoopbackHttpResponse::text(200, "<html>"), "Offline", "Response was not JSON", ""},
      {"dropped", LoopbackHttpResponse::connectionReset(), "Offline", "", ""},
  };
  for (const auto &c : cases) {
    // The route stays in place for both calls below, so the two controllers get the same answer.
    answerPatch(c.answer);
    const auto settingsResult = run(settings().setMarketplaceEnabled(true, attested()));
    const auto complianceResult = run(container->read(complianceModeControllerProvider)
                                          ->setFlag(ComplianceFlag::rx, true, attested()));
    if (std::string(c.typeName).empty()) {
      EXPECT_TRUE(settingsResult.isOk()) << c.name;
      EXPECT_TRUE(complianceResult.isOk()) << c.name;
      continue;
    }
    // ASSERT leaves the test here, because the lines below call error() on both results.
    ASSERT_TRUE(settingsResult.isErr() && complianceResult.isErr()) << c.name;
    EXPECT_EQ(settingsResult.error().typeName(), QStringLiteral("TenantSettings") + QString::fromLatin1(c.typeName));
    EXPECT_EQ(complianceResult.error().typeName(), QStringLiteral("ComplianceMode") + QString::fromLatin1(c.typeName));
    // The text for a dropped connection comes from the transport, so it is only required not to be
    // empty.
    if (std::string(c.message).empty()) {
      EXPECT_FALSE(settingsResult.error().message.isEmpty()) << c.name << ": the transport's text";
    } else {
      EXPECT_EQ(settingsResult.error().message, QString::fromLatin1(c.message)) << c.name;
      EXPECT_EQ(complianceResult.error().message, QString::fromLatin1(c.message)) << c.name;
    }
    // The rows with an empty code are the Offline ones, and their code is not compared.
    if (!std::string(c.code).empty()) {
      EXPECT_EQ(settingsResult.error().code, QString::fromLatin1(c.code)) << c.name;
    }
  }
}

TEST_F(TenantSettingsTest, SwitchingAComplianceModeChangesOnlyThatFlagOnTheDevice) {
  activate("shop");
  ComplianceFlagsNotifier &flags = container->notifier(tenantComplianceFlagsProvider);
  // The restore has to end before the update, so that the flags start from a known value.
  ASSERT_TRUE(test::processEventsUntil([&] { return flags.restored(); }));
  flags.updateFromSiteConfig(true, false, false, false);
  const QString key = tenantFlagStoreKey(kComplianceFlagsStoreKey, QStringLiteral("shop"));
  // Waits until the first value is on the device, so the text awaited at the end can only match
  // after the switch has been stored too.
  ASSERT_TRUE(test::processEventsUntil([&] { return stored(key).has_value(); }));

  answerPatch(okData(Json::object()));
  const auto switched = run(container->read(complianceModeControllerProvider)
                                ->setFlag(ComplianceFlag::arc, true, attested(" audit ")));
  ASSERT_TRUE(switched.isOk());
  EXPECT_TRUE(switched.value());
  // Only the switched flag is sent, with the attestation and the trimmed reason; the other three
  // modes are not in the body.
  EXPECT_EQ(lastPatch(), QStringLiteral(R"({"arc_strict_mode":true,"manager_pin_hash":"pinhash","manager_user_id":"usr_mgr","reason":"audit"})"));
  // Starting from {true, false, false, false}, the switch turns the second member on and leaves
  // the rest.
  EXPECT_EQ(flags.state(), (TenantComplianceFlags{true, true, false, false}));
  // The stored text may follow the state a little later. Until then the key is absent or holds the
  // old flags, and the wait goes on.
  EXPECT_TRUE(test::processEventsUntil([&] {
    const auto text = stored(key);
    return text && TenantComplianceFlags::fromStoredText(*text) == TenantComplianceFlags{true, true, false, false};
  }));
  EXPECT_TRUE(requestsTo("GET", "/api/site-config").isEmpty()) << "the site configuration is not reloaded";
}

}  // namespace
}  // namespace tavro::auth_flow_test
