// The courier and delivery settings pages in the real shell against a loopback server: each courier card
// loading, failing and retrying alone, credentials sent trimmed and never shown again; the delivery fees in
// whole taka, the zones added, removed and capped at 40, and exactly what a save sends.
#include "tests/tavrolinde_mobile/screens/settings/commerce_settings_fixture.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

TEST(CourierSettingsPage, APharmacistIsRefusedAndNoConfigurationIsAsked) {
  SettingsSetup setup;
  setup.user = SettingsUser{QStringLiteral("pharmacist")};
  CommerceSettingsFixture f(setup);
  f.openPage("/home/settings/courier");
  auto *gate = f.shown<EmptyState>("courier-settings-not-allowed");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can change courier settings."));
  // A request the page sent would need a moment to reach the loopback server, so the counts are
  // read only after this wait. Read at once, a zero would prove little.
  f.settle(100);
  for (const char *courier : {"pathao", "steadfast", "redx"}) EXPECT_EQ(f.courierGets(courier), 0) << courier;
}

// The badge needs a configured courier, and its wording then follows the switch as it stands on
// screen, before any save. A courier that is switched on but not configured gets none.
TEST(CourierSettingsPage, TheTestCourierComesFirstAndABadgeShowsOnlyForAConfiguredCourierFollowingTheSwitch) {
  CommerceSettingsFixture f;
  // The first flag is the switch and the second says whether the courier is configured: (false,
  // true) gives Steadfast its disabled badge, while (true, false) leaves RedX without one.
  f.serveCourier("steadfast", courierConfig(false, true, {{"api_key", "••••9f"}}));
  f.serveCourier("redx", courierConfig(true, false));
  f.openAndWait("/home/settings/courier", "courier-settings-redx-save");
  QList<int> tops;
  for (const char *card : {"courier-settings-stub-card", "courier-settings-pathao-card", "courier-settings-steadfast-card", "courier-settings-redx-card"}) {
    ASSERT_NE(f.shown(card), nullptr) << card;
    // Mapped to the window, the tops share one origin, so cards can be compared whatever their
    // parent widgets are.
    tops.append(f.shown(card)->mapTo(&f.window, QPoint()).y());
  }
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
  // The name stops before its ending, so this one check rules out both the enabled and the
  // disabled badge.
  EXPECT_TRUE(f.shownNamed(QStringLiteral("courier-settings-redx-badge")).isEmpty());
  EXPECT_TRUE(f.shownNamed(QStringLiteral("courier-settings-pathao-badge")).isEmpty());
  EXPECT_NE(f.shown("courier-settings-steadfast-badge-disabled"), nullptr);
  // The click changes the badge without a save. The wait asks for the new badge and for the old
  // one to be gone, since either condition alone could hold halfway through the redraw.
  f.click("courier-settings-steadfast-enabled-switch");
  EXPECT_TRUE(f.settleUntil([&] {
    return f.shown("courier-settings-steadfast-badge-enabled") != nullptr && f.shown("courier-settings-steadfast-badge-disabled") == nullptr;
  }));
  EXPECT_NE(f.shown("courier-settings-steadfast-badge-enabled"), nullptr);
  EXPECT_EQ(f.shown("courier-settings-steadfast-badge-disabled"), nullptr);
  f.click("courier-settings-redx-enabled-switch");
  EXPECT_TRUE(f.shownNamed(QStringLiteral("courier-settings-redx-badge")).isEmpty());
  // The masked value arrives as a placeholder and not as text, so the field itself stays empty and
  // the mask can't be sent back as a credential.
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-steadfast-field-api_key")->placeholderText(), QStringLiteral("••••9f"));
  // The served configuration has no secret_key, and a missing credential reads the same as one
  // never entered.
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-steadfast-field-secret_key")->placeholderText(), QStringLiteral("Not set"));
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-steadfast-field-api_key")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-steadfast-field-base_url")->echoMode(), QLineEdit::Normal);
}

TEST(CourierSettingsPage, CredentialsGoTrimmedBlanksStayOutAndAfterTheSaveTheFieldsEmptyUnderTheNewHints) {
  {
    // This fixture ends with its block, so the second one starts with its own server, no recorded
    // requests and the switch off again.
    CommerceSettingsFixture f;
    f.openAndWait("/home/settings/courier", "courier-settings-pathao-save");
    f.click("courier-settings-pathao-enabled-switch");
    EXPECT_EQ(f.saveAndWait("courier-settings-pathao-save"), QStringLiteral("Courier settings saved"));
    // With only the switch changed, the credentials key is still sent, as an empty object. The
    // comparison covers the whole body, so an extra key would fail it.
    EXPECT_EQ(f.lastBody("PUT", CommerceSettingsFixture::courierPath("pathao")), (Json{{"enabled", true}, {"credentials", Json::object()}}));
  }
  CommerceSettingsFixture f;
  f.openAndWait("/home/settings/courier", "courier-settings-pathao-save");
  f.type("courier-settings-pathao-field-client_id", QStringLiteral(" key "));
  // Three spaces trim to nothing, and an empty field is left out of the body altogether, not sent
  // as an empty string. That is why username is missing below while " key " goes out as "key".
  f.type("courier-settings-pathao-field-username", QStringLiteral("   "));
  f.type("courier-settings-pathao-field-password", QStringLiteral("hunter22"));
  EXPECT_EQ(f.saveAndWait("courier-settings-pathao-save"), QStringLiteral("Courier settings saved"));
  EXPECT_EQ(f.lastBody("PUT", CommerceSettingsFixture::courierPath("pathao")),
            (Json{{"enabled", false}, {"credentials", {{"client_id", "key"}, {"password", "hunter22"}}}}));
  // The username is checked too: its spaces were not sent, yet the save clears them with the rest.
  for (const char *field : {"client_id", "username", "password"}) {
    EXPECT_TRUE(f.text((std::string("courier-settings-pathao-field-") + field).c_str()).isEmpty()) << field;
  }
  // The hints show the last two characters of what was saved: "hunter22" gives 22, and the trimmed
  // "key" gives ey.
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-pathao-field-password")->placeholderText(), QStringLiteral("••••22"));
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-pathao-field-client_id")->placeholderText(), QStringLiteral("••••ey"));
  EXPECT_NE(f.shown("courier-settings-pathao-badge-disabled"), nullptr);
  // The configuration is fetched again while the editor stays.
  EXPECT_TRUE(f.settleUntil([&] { return f.courierGets("pathao") == 2; }));
  // Here the wait is expected to run out. It watches for any moment without an editor, so a card
  // that closed and reopened during the fetch would be caught, which the check after it would
  // miss.
  EXPECT_FALSE(f.settleUntil([&] { return f.shown("courier-settings-pathao-editor") == nullptr; }, 60)) << "the fetch closed the editor";
  EXPECT_NE(f.shown("courier-settings-pathao-editor"), nullptr);
}

TEST(CourierSettingsPage, AFailedCardStandsAloneAndItsRetryAsksForThatCourierOnly) {
  CommerceSettingsFixture f;
  // The route is set before the page opens, so the very first read of Steadfast fails while the
  // other couriers get their usual answers.
  f.server.route(QStringLiteral("GET"), CommerceSettingsFixture::courierPath("steadfast"), errorCode(500, "internal"));
  f.openAndWait("/home/settings/courier", "courier-settings-steadfast-error");
  auto *error = f.shown<EmptyState>("courier-settings-steadfast-error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->setup().message, QStringLiteral("Loading Steadfast config needs an internet connection."));
  ASSERT_NE(f.shown("courier-settings-pathao-editor"), nullptr);
  ASSERT_NE(f.shown("courier-settings-redx-editor"), nullptr);
  // Saving RedX while Steadfast shows its error proves that a failed card doesn't block its
  // neighbours' editors.
  EXPECT_EQ(f.saveAndWait("courier-settings-redx-save"), QStringLiteral("Courier settings saved"));
  f.serveCourier("steadfast", courierConfig(true, true, {{"api_key", "••••ab"}}));
  // The count is taken after the RedX save and just before the retry, so a difference could only
  // come from the retry.
  const int pathaoGets = f.courierGets("pathao");
  f.click("courier-settings-steadfast-retry");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("courier-settings-steadfast-editor") != nullptr; }));
  // Two reads are the failed one and the retry.
  EXPECT_EQ(f.courierGets("steadfast"), 2);
  EXPECT_EQ(f.courierGets("pathao"), pathaoGets);
  EXPECT_NE(f.shown("courier-settings-steadfast-badge-enabled"), nullptr);
}

TEST(CourierSettingsPage, ACredentialThatIsNotTextShowsNotSet) {
  CommerceSettingsFixture f;
  // The token is a JSON number. It is treated as missing, and the text hint beside it must still
  // appear, so one odd value doesn't cost the whole card.
  f.serveCourier("redx", courierConfig(true, true, {{"access_token", 12345}, {"pickup_store_id", "••••07"}}));
  f.openAndWait("/home/settings/courier", "courier-settings-redx-save");
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-redx-field-access_token")->placeholderText(), QStringLiteral("Not set"));
  EXPECT_EQ(f.shown<QLineEdit>("courier-settings-redx-field-pickup_store_id")->placeholderText(), QStringLiteral("••••07"));
}

TEST(CourierSettingsPage, FailedSavesAreToldByKindKeepWhatWasTypedAndLogNoCredential) {
  // Each row pairs a server answer with the exact notice it must produce; the label names the row
  // in a failed check. 401 and 403 have separate wordings, as do 422 and 500.
  const struct {
    const char *label;
    LoopbackHttpResponse answer;
    const char *text;
  } failures[] = {
      {"reset", LoopbackHttpResponse::connectionReset(), "No internet connection. Check your network and try again."},
      {"401", LoopbackHttpResponse::text(401, "no"), "You don't have permission to change this, or please sign in again."},
      {"403", errorCode(403, "forbidden"), "You don't have permission to change these settings. Ask the shop owner."},
      {"422", errorCode(422, "invalid_key"), "Could not save courier settings — please review the details and try again."},
      {"500", LoopbackHttpResponse::text(500, "boom"), "Something went wrong on our side. Please try again in a moment."},
  };
  for (const auto &failure : failures) {
    // A new fixture for each row keeps the notice, typed text and route of one failure out of the
    // next.
    CommerceSettingsFixture f;
    f.server.route(QStringLiteral("PUT"), CommerceSettingsFixture::courierPath("steadfast"), failure.answer);
    f.openAndWait("/home/settings/courier", "courier-settings-steadfast-save");
    // Cleared once the page is open, so the search below covers only what typing and saving
    // record.
    Breadcrumbs::clear();
    f.type("courier-settings-steadfast-field-secret_key", QStringLiteral("sk-live-7788"));
    EXPECT_EQ(f.saveAndWait("courier-settings-steadfast-save"), QString::fromUtf8(failure.text)) << failure.label;
    // Fields empty only after a successful save. After a failure the text stays and the button is
    // enabled, so the user can try again without retyping.
    EXPECT_EQ(f.text("courier-settings-steadfast-field-secret_key"), QStringLiteral("sk-live-7788")) << failure.label;
    EXPECT_TRUE(f.enabled("courier-settings-steadfast-save")) << failure.label;
    // Searching for the beginning of the key also catches a log line that holds only a shortened
    // copy.
    EXPECT_FALSE(Breadcrumbs::snapshot().join(QLatin1Char('\n')).contains(QStringLiteral("sk-live"))) << failure.label;
  }
}

// Builds a zone as the server stores it, with the fee in minor units, 100 to the taka. Without
// labelBn the key is absent, not empty, which matters because bodies are compared whole.
Json zone(const char *id, const char *label, qint64 fee, const char *labelBn = nullptr) {
  Json value{{"id", id}, {"label", label}, {"fee_minor", fee}};
  if (labelBn) value["label_bn"] = labelBn;
  return value;
}

// Builds the four-key configuration the page loads. Amounts are in minor units, so 6000 shows as
// 60, and same-day delivery starts off.
Json delivery(qint64 fee, Json zones, qint64 threshold = 0) {
  return {{"delivery_fee_minor", fee}, {"free_shipping_threshold_minor", threshold}, {"same_day_delivery_enabled", false}, {"delivery_zones", std::move(zones)}};
}

TEST(DeliverySettingsPage, AnAddedZoneNeedsItsLabelAtOnceAndGetsTheClocksIdAndTheBodyHasExactlyTheFourKeys) {
  CommerceSettingsFixture f({}, delivery(0, Json::array()));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  EXPECT_NE(f.shown("delivery-zones-empty"), nullptr);
  f.click("delivery-zone-add");
  EXPECT_EQ(f.shown("delivery-zones-empty"), nullptr);
  EXPECT_EQ(f.text("delivery-zone-label-0-error"), QStringLiteral("Required"));
  EXPECT_EQ(f.text("delivery-zone-fee-0"), QStringLiteral("0"));
  // Adding the zone is already a change, but the missing label keeps Save off.
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  f.type("delivery-zone-label-0", QStringLiteral("Mirpur"));
  // A Bengali label of spaces counts as none: the expected zone below has no label_bn key.
  f.type("delivery-zone-label-bn-0", QStringLiteral("   "));
  f.retype("delivery-zone-fee-0", QStringLiteral("80"));
  f.retype("delivery-default-fee", QStringLiteral("60"));
  EXPECT_EQ(f.shown("delivery-zone-label-0-error"), nullptr);
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("delivery-settings-save"), QStringLiteral("Delivery settings saved."));
  // The new id joins the clock's microseconds and a counter. The fake clock stands at its start
  // value, so the id can be written out in advance.
  const QString id = QStringLiteral("zone_") + QString::number(test::FakeClock::kDefaultStartMicros) + QStringLiteral("_1");
  // Typed taka are sent times 100: 60 becomes 6000 and 80 becomes 8000.
  EXPECT_EQ(f.lastPost(), (Json{{"delivery_fee_minor", 6000}, {"free_shipping_threshold_minor", 0}, {"same_day_delivery_enabled", false},
                                {"delivery_zones", Json::array({zone(id.toUtf8().constData(), "Mirpur", 8000)})}}));
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  // An emptied fee is a valid change and is sent as 0.
  f.retype("delivery-default-fee", QString());
  EXPECT_EQ(f.saveAndWait("delivery-settings-save"), QStringLiteral("Delivery settings saved."));
  EXPECT_EQ(f.lastPost()["delivery_fee_minor"], 0);
}

TEST(DeliverySettingsPage, ZonesAddedAndTypedStayThroughALanguageSwitchAndSaveAsTyped) {
  CommerceSettingsFixture f({}, delivery(0, Json::array({zone("zone_a", "Dhanmondi", 6000)})));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  f.click("delivery-zone-add");
  f.click("delivery-zone-add");
  f.type("delivery-zone-label-1", QStringLiteral("Mirpur"));
  f.retype("delivery-zone-fee-1", QStringLiteral("80"));
  // Row names follow position. With row 0 gone, Mirpur moves from 1 to 0 and the blank zone from 2
  // to 1.
  f.click("delivery-zone-remove-0");
  f.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  // The error in Bengali shows that the page has been redrawn in the new language, so the checks
  // that follow look at the rebuilt rows.
  ASSERT_TRUE(f.settleUntil([&] { return f.text("delivery-zone-label-1-error") == QStringLiteral("আবশ্যক"); }));
  // The zone removed stays removed, the one typed keeps its texts, and the blank one still asks for its label.
  EXPECT_EQ(f.shownNamed(QStringLiteral("delivery-zone-row-")).size(), 2);
  EXPECT_EQ(f.text("delivery-zone-label-0"), QStringLiteral("Mirpur"));
  EXPECT_EQ(f.text("delivery-zone-fee-0"), QStringLiteral("80"));
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  // Removing the blank zone takes away the only missing label, and Save can be pressed.
  f.click("delivery-zone-remove-1");
  EXPECT_EQ(f.saveAndWait("delivery-settings-save"), QStringLiteral("ডেলিভারি সেটিংস সংরক্ষিত হয়েছে।"));
  // Mirpur was the first zone added, and it keeps that id through the move to row 0 and the
  // redraw.
  const QString id = QStringLiteral("zone_") + QString::number(test::FakeClock::kDefaultStartMicros) + QStringLiteral("_1");
  EXPECT_EQ(f.lastPost()["delivery_zones"], Json::array({zone(id.toUtf8().constData(), "Mirpur", 8000)}));
}

TEST(DeliverySettingsPage, FortyZonesTurnAddOffWithItsNoteAndRemovingOneTurnsItOn) {
  Json zones = Json::array();
  for (int i = 0; i < 40; ++i) zones.push_back(zone(("zone_" + std::to_string(i)).c_str(), ("Area " + std::to_string(i)).c_str(), 5000));
  CommerceSettingsFixture f({}, delivery(6000, zones));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  EXPECT_EQ(f.shownNamed(QStringLiteral("delivery-zone-row-")).size(), 40);
  EXPECT_FALSE(f.enabled("delivery-zone-add"));
  EXPECT_EQ(f.text("delivery-zones-full"), QStringLiteral("Up to 40 zones can be added."));
  f.click("delivery-zone-remove-3");
  EXPECT_EQ(f.shownNamed(QStringLiteral("delivery-zone-row-")).size(), 39);
  // The rows below close the gap: Area 4 takes the place of the removed Area 3.
  EXPECT_EQ(f.text("delivery-zone-label-3"), QStringLiteral("Area 4"));
  EXPECT_TRUE(f.enabled("delivery-zone-add"));
  EXPECT_EQ(f.shown("delivery-zones-full"), nullptr);
  EXPECT_TRUE(f.saveEnabled("delivery-settings-save"));
}

TEST(DeliverySettingsPage, AFeeThatIsNotWholeTakaShowsRoundedAndCountsAsAChange) {
  // Halves round up: 6050 is 60.5 taka and shows as 61, while 6049 is 60.49 and shows as 60.
  CommerceSettingsFixture f({}, delivery(6050, Json::array({zone("zone_a", "Dhanmondi", 6049)})));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  EXPECT_EQ(f.text("delivery-default-fee"), QStringLiteral("61"));
  EXPECT_EQ(f.text("delivery-zone-fee-0"), QStringLiteral("60"));
  // Nothing has been typed, but the amounts shown would save as 6100 and 6000, which differ from
  // those loaded, so Save is on from the start.
  EXPECT_TRUE(f.saveEnabled("delivery-settings-save"));
  EXPECT_EQ(f.saveAndWait("delivery-settings-save"), QStringLiteral("Delivery settings saved."));
  EXPECT_EQ(f.lastPost()["delivery_fee_minor"], 6100);
  EXPECT_EQ(f.lastPost()["delivery_zones"][0]["fee_minor"], 6000);
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
}

// Save depends on comparing the present values with the loaded ones, not on whether a field was
// touched.
TEST(DeliverySettingsPage, ARestoredValueIsCleanButAZoneRemovedAndAddedAgainIsAChange) {
  CommerceSettingsFixture f({}, delivery(6000, Json::array({zone("zone_a", "Dhanmondi", 6000, "ধানমন্ডি")})));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  f.retype("delivery-free-threshold", QStringLiteral("1500"));
  EXPECT_TRUE(f.saveEnabled("delivery-settings-save"));
  f.retype("delivery-free-threshold", QStringLiteral("0"));
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  f.click("delivery-same-day-switch");
  f.click("delivery-same-day-switch");
  EXPECT_FALSE(f.saveEnabled("delivery-settings-save"));
  // The zone typed in again looks the same, but it gets a new id in place of zone_a, so the form
  // still differs from what was loaded.
  f.click("delivery-zone-remove-0");
  f.click("delivery-zone-add");
  f.type("delivery-zone-label-0", QStringLiteral("Dhanmondi"));
  f.type("delivery-zone-label-bn-0", QString::fromUtf8("ধানমন্ডি"));
  f.retype("delivery-zone-fee-0", QStringLiteral("60"));
  EXPECT_TRUE(f.saveEnabled("delivery-settings-save"));
}

TEST(DeliverySettingsPage, AnAmountTakesNoDigitPastAMillionCroreTakaAndAFailureIsRecorded) {
  CommerceSettingsFixture f({}, delivery(0, Json::array()));
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::text(500, "boom"));
  f.openAndWait("/home/settings/delivery", "delivery-settings-save");
  // Keys are taken one at a time: the first eleven digits reach 10000000000, and the final 9 is
  // refused without disturbing them.
  f.retype("delivery-default-fee", QStringLiteral("100000000009"));
  EXPECT_EQ(f.text("delivery-default-fee"), QStringLiteral("10000000000"));
  // The letter and the minus sign are not digits, and the 1 would go past the limit, so all three
  // keys leave the amount alone.
  f.type("delivery-default-fee", QStringLiteral("x-1"));
  EXPECT_EQ(f.text("delivery-default-fee"), QStringLiteral("10000000000"));
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("delivery-settings-save"), QStringLiteral("Something went wrong on our side. Please try again in a moment."));
  EXPECT_EQ(f.text("delivery-default-fee"), QStringLiteral("10000000000"));
  // Stops the test on an empty list, since last() may not be called on one.
  ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
  // Only the ending is compared, so whatever a breadcrumb puts before its message doesn't matter.
  // The 500 answer is recorded as AuthServerError.
  EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(QStringLiteral("settings.fail delivery-save AuthServerError")));
}

}  // namespace
}  // namespace tavro::settings_test
