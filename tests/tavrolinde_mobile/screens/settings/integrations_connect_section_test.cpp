// The one-click catalog connection and the guidance cards on the Facebook & Instagram page: the banner, the
// sign-in address handed to the browser or to the copy dialog, the status rows and health chips, a sync's
// result across reloads and disconnects, the failure texts, the policy card, the preview and the labels.
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_widgets_p.h"
#include "tavrolinde_mobile/src/screens/settings/meta_connect_section.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tests/tavrolinde_mobile/screens/settings/integrations_fixture.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// The sign-in address used both as the server's answer and as the expected result. It carries two
// query parameters, so a step that cut or re-encoded it at the ampersand would break the
// comparisons in the sign-in test.
const QString kDialog = QStringLiteral("https://www.facebook.com/dialog/oauth?client_id=1&state=abc");

// The changes in `status` go over the connected defaults first. metaConfig then swaps in the whole
// "connect" object by key instead of merging it, so its default `connected: false` does not
// survive into the result.
Json connectedConfig(const char *health, const Json &status = Json::object()) {
  return metaConfig(Json{{"connect", connectedStatus(health, status)}});
}

// The rig's constructor sets no answer for this path, so a test has to call this before it presses
// the sync button.
void serveSync(IntegrationsRig &rig, const Json &summary) {
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/sync"), okData(summary));
}

TEST(IntegrationsConnectSection, WithoutOneClickConnectOnlyTheBannerShows) {
  // The three shapes are a missing object, a value of the wrong type, and an unconfigured app that
  // still claims to be connected. The last one shows that `app_configured` decides before
  // `connected` does.
  for (const Json &connect : {Json(), Json("yes"), Json{{"app_configured", false}, {"connected", true}}}) {
    Json config = metaConfig();
    // The null value is only a marker for this loop: the key is removed altogether, so the page
    // sees a configuration without "connect" and not one holding null.
    if (connect.is_null()) {
      config.erase("connect");
    } else {
      config["connect"] = connect;
    }
    IntegrationsRig rig({}, config);
    rig.openCommerce();
    EXPECT_TRUE(rig.shows("meta-connect-unavailable")) << connect.dump();
    EXPECT_FALSE(rig.shows("meta-connect-start"));
    EXPECT_FALSE(rig.shows("meta-connect-sync"));
    // A health chip's name ends in its health code, so searching by the prefix rules out a chip
    // for whatever code the object might lead to.
    EXPECT_TRUE(rig.fixture.shownNames(QStringLiteral("meta-health-chip-")).isEmpty());
  }
}

TEST(IntegrationsConnectSection, TheSignInAddressOpensInTheBrowserOrInTheCopyDialog) {
  IntegrationsRig rig;
  // The address is padded with two spaces on each side while the launcher must receive it bare, so
  // this also checks that the answer is trimmed.
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/start"),
                           okData(Json{{"dialog_url", ("  " + kDialog + "  ").toStdString()}}));
  rig.openCommerce();
  ASSERT_TRUE(rig.shows("meta-connect-start"));
  rig.fixture.click("meta-connect-start");
  // This has to be an ASSERT: last() on an empty list is not allowed, and a plain EXPECT would go
  // on to call it.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.browser->launched.isEmpty(); }));
  EXPECT_EQ(rig.fixture.browser->launched.last(), QUrl(kDialog));
  // The copy dialog would show only after the launcher has answered, so its absence is given a
  // short wait. Checking at once could pass before a wrongly opened dialog had time to appear.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.shows("meta-connect-url-fallback"); }, 60)) << "the browser took it";
  EXPECT_FALSE(rig.shows("meta-connect-url-fallback")) << "the browser took it";

  // There are two ways for the launcher to fail: it reports that nothing opened, or it throws. The
  // second step turns `opens` back on, so the exception is the sole reason left for the dialog to
  // show. The steps must therefore run in this order.
  const auto refusals = {std::function<void()>([&] { rig.fixture.browser->opens = false; }),
                         std::function<void()>([&] {
                           rig.fixture.browser->opens = true;
                           rig.fixture.browser->throws = true;
                         })};
  for (const auto &refuse : refusals) {
    refuse();
    // Both rounds copy the same address and expect the same notice. Without emptying the clipboard
    // and hiding the notice, the second round could pass on what the first one left behind.
    QGuiApplication::clipboard()->clear();
    rig.clearSnack();
    rig.fixture.click("meta-connect-start");
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-connect-url-fallback"); }));
    EXPECT_EQ(rig.text("meta-connect-url-fallback"), kDialog);
    rig.fixture.click("meta-connect-url-copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kDialog);
    EXPECT_EQ(rig.snack(), QStringLiteral("Link copied"));
    // Copying also closes the dialog, which the next round relies on: a dialog still open would
    // satisfy its wait before the new refusal had any effect.
    EXPECT_FALSE(rig.shows("meta-connect-url-fallback"));
  }

  // An address the program would not open never reaches the launcher.
  rig.fixture.browser->throws = false;
  // The launcher works again from here on, so a dialog in the next loop can come only from the
  // address itself and not from a refusal.
  rig.fixture.browser->opens = true;
  // The first address has a script scheme and the second an unclosed IPv6 bracket, which QUrl
  // rejects as invalid. Both are still shown to the user exactly as the server sent them.
  for (const char *odd : {"javascript:alert(1)", "http://[::1"}) {
    // The launcher's list already holds the earlier sign-in address, so the check compares its
    // size before and after the click instead of expecting an empty list.
    const int before = int(rig.fixture.browser->launched.size());
    rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/start"), okData(Json{{"dialog_url", odd}}));
    rig.fixture.click("meta-connect-start");
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-connect-url-fallback"); })) << odd;
    EXPECT_EQ(rig.text("meta-connect-url-fallback"), QString::fromLatin1(odd));
    EXPECT_EQ(int(rig.fixture.browser->launched.size()), before);
    rig.fixture.click("meta-connect-url-close");
    // Gives the closed dialog time to go away, so that the next round's wait is met by a new
    // dialog and not by this one.
    SettingsFixture::settle(60);
  }

  // snack() returns as soon as there is some notice, so one left over from copying would be read
  // in place of the new error.
  rig.clearSnack();
  // An address of spaces alone is empty once trimmed. It counts as no address, and the user gets
  // an error notice instead of an empty copy dialog.
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/start"), okData(Json{{"dialog_url", "  "}}));
  rig.fixture.click("meta-connect-start");
  EXPECT_EQ(rig.snack(), QStringLiteral("The server did not return a connect URL"));
}

TEST(IntegrationsConnectSection, TheConnectedBodyShowsItsRowsChipsAndTokenWarning) {
  {
    // The smallest connected answer: no ids, no health and a sync time of 0. Missing ids read as a
    // dash, a missing health as "unknown", and 0 means no sync yet, so it must not be formatted as
    // a date in 1970.
    IntegrationsRig rig({}, metaConfig(Json{{"connect", {{"app_configured", true}, {"connected", true}, {"last_synced_at", 0}}}}));
    rig.openCommerce();
    EXPECT_EQ(rig.text("meta-connect-catalog-id"), QStringLiteral("—"));
    EXPECT_EQ(rig.text("meta-connect-bm-id"), QStringLiteral("—"));
    EXPECT_EQ(rig.text("meta-connect-last-synced"), QStringLiteral("Never"));
    EXPECT_TRUE(rig.shows("meta-health-chip-unknown"));
  }
  const struct {
    const char *health;
    QString chip;
    // Whether the token warning and the reconnect button show. Only an invalid token brings them;
    // a general "error" changes the chip alone, since both are checked against this one flag.
    bool warning;
  } healths[] = {{"ok", QStringLiteral("Healthy"), false},
                 {"token_invalid", QStringLiteral("Token invalid"), true},
                 {"error", QStringLiteral("Error"), false},
                 {"weird", QStringLiteral("Unknown"), false}};
  for (const auto &h : healths) {
    SCOPED_TRACE(h.health);
    IntegrationsRig rig({}, connectedConfig(h.health));
    rig.openCommerce();
    // The chip's object name keeps the raw health code while its text is translated. For "weird"
    // the name ends in "weird" but the text falls back to "Unknown".
    auto *chip = rig.fixture.shown<TokenPill>(QStringLiteral("meta-health-chip-") + QString::fromLatin1(h.health));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), h.chip);
    EXPECT_EQ(rig.shows("meta-connect-token-warning"), h.warning);
    EXPECT_EQ(rig.shows("meta-connect-reconnect"), h.warning);
    EXPECT_EQ(rig.text("meta-connect-catalog-id"), QStringLiteral("118700551234402"));
    // The default sync time, read as seconds since the epoch, is 5 January 2026, 18:07 UTC. Dhaka
    // is six hours ahead, so the row must show 00:07 on 6 January, and a page using UTC would be
    // wrong in the day as well as the hour.
    EXPECT_EQ(rig.text("meta-connect-last-synced"),
              formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(1767636420, Qt::UTC), QLocale(QLocale::English)));
  }
}

TEST(IntegrationsConnectSection, ASyncResultShowsItsCountsAndSurvivesReloadsUntilADisconnect) {
  IntegrationsRig rig({}, connectedConfig("ok"));
  // The dropped reasons cover three cases: `no_image` has a label of its own, `mystery` is unknown
  // and appears as its raw code, and `regulated_drug` has a count of 0 and so gets no row.
  serveSync(rig, Json{{"ok", true}, {"pushed", 3}, {"deleted", 1}, {"unchanged", 0},
                      {"dropped", {{"no_image", 2}, {"regulated_drug", 0}, {"mystery", 5}}}, {"truncated", true}});
  rig.openCommerce();
  rig.fixture.click("meta-connect-sync");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-sync-summary"); }));
  // The lambda runs at once so that the list can be const. It takes the labels of the summary card
  // whether visible or not, which makes the comparison below exact: an extra row, a missing one or
  // a changed order fails it.
  const QStringList lines = [&] {
    QStringList found;
    for (QLabel *label : rig.fixture.shown("meta-sync-summary")->findChildren<QLabel *>()) found.append(label->text());
    return found;
  }();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Sync result: 3 pushed · 1 removed · 0 unchanged"), QStringLiteral("No product image"), QStringLiteral("2"),
                                QStringLiteral("mystery"), QStringLiteral("5"), QStringLiteral("Counts are a floor — the scan was truncated.")}));
  EXPECT_FALSE(rig.shows("meta-sync-summary-error"));
  // This also prepares the next step: with no notice left from the successful sync, the snack()
  // call after the failed one can only return the failure's text.
  EXPECT_TRUE(rig.fixture.snack().isEmpty()) << "a finished sync says nothing more";

  // A failed sync request keeps the previous result. The section rebuilds its card, whose new lines show
  // once the event loop has run: wait for them rather than read the card in the same turn.
  const QString counts = QStringLiteral("Sync result: 3 pushed · 1 removed · 0 unchanged");
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/sync"), errorCode(409, "not_connected"));
  rig.fixture.click("meta-connect-sync");
  EXPECT_EQ(rig.snack(), QStringLiteral("Facebook is not connected — connect first."));
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.showsText(counts); }));

  // "Refresh status" reloads the configuration: the status rows take the new sync time, the result stays.
  rig.serveConfig(connectedConfig("ok", Json{{"last_synced_at", 1767640000}}));
  // The new time is 3580 seconds after the default one, so the row moves from 12:07 AM to 1:06 AM
  // on 6 January in Dhaka. The text therefore differs even when it shows no seconds.
  const QString later = formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(1767640000, Qt::UTC), QLocale(QLocale::English));
  rig.fixture.click("meta-connect-refresh");
  // Seeing the new time proves that the reloaded configuration has reached the page. Only then
  // does finding the old counts show that they outlived the reload.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.text("meta-connect-last-synced") == later; }));
  EXPECT_TRUE(rig.showsText(counts)) << "kept across Refresh status";

  rig.clearSnack();
  // Replaces the success answer set up by the rig's constructor. This error carries a message from
  // the server, and that message is what the notice must show.
  rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/disconnect"), test::api_client_support::errorCode(500, "server_error", "Graph API down"));
  rig.fixture.click("meta-connect-disconnect");
  rig.press("meta-connect-disconnect-confirm");
  EXPECT_EQ(rig.snack(), QStringLiteral("Graph API down"));
  EXPECT_FALSE(rig.shows("meta-sync-summary")) << "dropped even when the disconnect fails";
}

TEST(IntegrationsConnectSection, ASyncThatDidNotFinishNamesItsCause) {
  // The card line names the raw error code, or "unknown error" when there is none. The notice has
  // its own words for `token_invalid` and a general text for the other two cases.
  const struct {
    Json error;
    QString line;
    QString message;
  } cases[] = {{Json(), QStringLiteral("The sync did not finish (unknown error)."), QStringLiteral("The sync failed.")},
               {Json("token_invalid"), QStringLiteral("The sync did not finish (token_invalid)."), QStringLiteral("The Facebook token is invalid — reconnect.")},
               {Json("rate_limited"), QStringLiteral("The sync did not finish (rate_limited)."), QStringLiteral("The sync failed.")}};
  for (const auto &c : cases) {
    IntegrationsRig rig({}, connectedConfig("ok"));
    // The request itself succeeds and the failure is in the body's `ok` field, so the page must
    // not take an HTTP success for a finished sync. The `error` key is added only when the case
    // has one, which leaves it absent in the first case.
    Json summary{{"ok", false}, {"pushed", 0}};
    if (!c.error.is_null()) summary["error"] = c.error;
    serveSync(rig, summary);
    rig.openCommerce();
    rig.fixture.click("meta-connect-sync");
    EXPECT_EQ(rig.snack(), c.message);
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-sync-summary-error"); })) << c.line.toStdString();
    EXPECT_EQ(rig.text("meta-sync-summary-error"), c.line);
  }
}

TEST(IntegrationsConnectSection, DisconnectingAsksFirstAndRejectionsReadAsTheirCause) {
  IntegrationsRig rig({}, connectedConfig("ok"));
  rig.openCommerce();
  rig.fixture.click("meta-connect-disconnect");
  rig.press("settings-confirm-cancel");
  // Waits briefly for a request that must not come, so that one sent late after the cancel is
  // still caught. The count is then read once more for an exact answer.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.count("POST", "/api/meta-commerce/connect/disconnect") > 0; }, 60)) << "cancel disconnected";
  EXPECT_EQ(rig.count("POST", "/api/meta-commerce/connect/disconnect"), 0);
  // The unconnected configuration must be in place before the confirmation, because the page loads
  // it again after disconnecting. With the old answer still served, the start button would not
  // come back.
  rig.serveConfig(metaConfig());
  rig.fixture.click("meta-connect-disconnect");
  rig.press("meta-connect-disconnect-confirm");
  EXPECT_EQ(rig.snack(), QStringLiteral("Facebook disconnected"));
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-connect-start"); }));

  // Known codes have texts that replace the server's message "x". The code `not_connected_yet`
  // begins like a known one but is not equal to it, so the server's message is shown. The offline
  // kind ignores its message altogether.
  const struct {
    MetaCommerceError error;
    QString shown;
  } texts[] = {
      {{MetaCommerceErrorKind::rejected, QStringLiteral("x"), QStringLiteral("not_connected")}, QStringLiteral("Facebook is not connected — connect first.")},
      {{MetaCommerceErrorKind::rejected, QStringLiteral("x"), QStringLiteral("coming_soon")},
       QStringLiteral("The Facebook integration is not available for your shop yet.")},
      {{MetaCommerceErrorKind::rejected, QStringLiteral("x"), QStringLiteral("meta_app_not_configured")},
       QStringLiteral("One-click connect is not enabled on the server yet — use the manual feed URL below.")},
      {{MetaCommerceErrorKind::rejected, QStringLiteral("Catalog busy"), QStringLiteral("not_connected_yet")}, QStringLiteral("Catalog busy")},
      {{MetaCommerceErrorKind::offline, QStringLiteral("Worker unreachable")}, QStringLiteral("You're offline — this needs a connection.")},
  };
  for (const auto &t : texts) EXPECT_EQ(metaConnectErrorMessage(false, t.error), t.shown);
}

TEST(IntegrationsGuidance, ThePolicyCardFollowsTheVerticalAndThePreviewItsProvider) {
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget, BusinessVertical::motors}) {
    SettingsSetup setup;
    setup.vertical = vertical;
    IntegrationsRig rig(setup);
    rig.openCommerce();
    // One flag drives both checks, so each vertical must show exactly one of the two policy cards:
    // virarozi the pharmacy card, the other three the retail card.
    const bool pharmacy = vertical == BusinessVertical::virarozi;
    EXPECT_EQ(rig.shows("meta-policy-card-pharmacy"), pharmacy);
    EXPECT_EQ(rig.shows("meta-policy-card-retail"), !pharmacy);
  }
  {
    IntegrationsRig rig;
    rig.openCommerce();
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-preview-included"); }));
    // The rig's default preview has 64 included products and drops 412 as `regulated_drug`, 3 as
    // `mystery_reason` and 0 as `no_image`. The first is shown by its label, the second by its raw
    // code, and the third is left out.
    EXPECT_EQ(rig.text("meta-preview-included"), QStringLiteral("64 products will publish"));
    EXPECT_TRUE(rig.showsText(QStringLiteral("Regulated drug")));
    EXPECT_TRUE(rig.showsText(QStringLiteral("mystery_reason")));
    EXPECT_FALSE(rig.showsText(QStringLiteral("No product image"))) << "a zero count has no row";
    EXPECT_TRUE(rig.showsText(QStringLiteral("Excluded:")));
  }
  {
    IntegrationsRig rig;
    // The answer has no "dropped" object at all, and the page must cope with that.
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"), okData(Json{{"included", 0}}));
    rig.openCommerce();
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-preview-included"); }));
    QStringList shown;
    for (QLabel *label : rig.fixture.shown("meta-preview")->findChildren<QLabel *>()) {
      // findChildren also returns hidden labels, so these are filtered out. What remains must be
      // the count line alone, without an "Excluded:" heading over an empty list.
      if (label->isVisibleTo(&rig.fixture.window)) shown.append(label->text());
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("0 products will publish")});
  }
  {
    IntegrationsRig rig;
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"), errorCode(500, "server_error"));
    rig.openCommerce();
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-preview-error"); }));
    // The good answer replaces the failing one before the click, so the retry button has to send a
    // new request to get the 7.
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"), okData(Json{{"included", 7}}));
    rig.fixture.click("meta-preview-retry");
    EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.text("meta-preview-included") == QStringLiteral("7 products will publish"); }));
  }
  SettingsSetup bengali;
  bengali.bengali = true;
  IntegrationsRig rig(bengali);
  rig.openCommerce();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-preview-included"); }));
  // The Bengali text keeps the digits 64 in Latin script, so the number is not converted along
  // with the words.
  EXPECT_EQ(rig.text("meta-preview-included"), QStringLiteral("64টি পণ্য ফিডে যাবে"));
}

TEST(IntegrationsGuidance, TheLabelsOfLevelsAndReasons) {
  // Codes are matched by exact case. "Standard" is not the known code "standard", so it comes back
  // unchanged, without the explanation that the known level gets.
  EXPECT_EQ(metaSharingLevelLabel(false, QStringLiteral("Standard")), QStringLiteral("Standard"));
  EXPECT_EQ(metaSharingLevelLabel(false, QStringLiteral("standard")), QStringLiteral("Standard — order events only; no customer details shared"));
  EXPECT_EQ(metaSharingLevelLabel(true, QStringLiteral("maximum")), QStringLiteral("ম্যাক্সিমাম — সর্বোচ্চ হ্যাশ করা গ্রাহক-ম্যাচিং (সেরা বিজ্ঞাপন ফল)"));
  // "No_Price" checks the same rule for the drop reasons: an unknown spelling is returned as it
  // is, not turned into a label.
  const struct {
    const char *code;
    QString en;
  } reasons[] = {{"channel_excluded", QStringLiteral("Excluded from Facebook by you")}, {"no_brand_or_gtin", QStringLiteral("No brand or barcode (GTIN)")},
                 {"weight_priced", QStringLiteral("Sold by weight/volume")},            {"No_Price", QStringLiteral("No_Price")}};
  for (const auto &r : reasons) EXPECT_EQ(metaDropReasonLabel(QString::fromLatin1(r.code), false), r.en);
  MetaConfiguredChip chip(false);
  EXPECT_EQ(chip.objectName(), QStringLiteral("meta-chip-not-configured"));
  EXPECT_EQ(chip.text(), QStringLiteral("Not set"));
  // The state changes the object name as well as the text, so a lookup under the earlier name no
  // longer finds this chip.
  chip.setConfigured(true);
  EXPECT_EQ(chip.objectName(), QStringLiteral("meta-chip-configured"));
  EXPECT_EQ(chip.text(), QStringLiteral("Configured"));
}

}  // namespace
}  // namespace tavro::settings_test
