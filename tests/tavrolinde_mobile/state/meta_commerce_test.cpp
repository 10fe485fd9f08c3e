// The social-commerce catalogue against a loopback server: the three readings, the PIN-attested save over
// the raw exchange with its bodies and answers, the five other writes through the JSON methods, and what
// each of them reloads.
#include "tavrolinde_mobile/src/state/meta_commerce.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tests/tavrolinde_mobile/state/integrations_test_support.h"

namespace tavro::test::integrations_support {
namespace {

using Response = LoopbackHttpResponse;

const QString kConfig = QStringLiteral("/api/meta-commerce");

// The text must be valid JSON, because the parse result is dereferenced at once.
Json metaJson(const char *text) { return *parseJson(std::string_view(text)); }
// Sends the text as the whole body with status 200, which lets a test leave out the envelope or
// write a refusal into it by hand.
Response okBody(const char *text) { return Response::json(200, QByteArray(text)); }

// Works on its own copy, so the cases in a table stay without an attestation until they are sent.
// Both fields are overwritten, which also turns a blank attestation into a filled one.
MetaCommerceSave attested(MetaCommerceSave change) {
  change.managerPinHash = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");
  change.managerUserId = QStringLiteral("usr_1");
  return change;
}

class MetaCommerceTest : public IntegrationsStateFixture {
 protected:
  // The base fixture is set up first, and the container is made after it, before the test body
  // runs.
  void SetUp() override {
    IntegrationsStateFixture::SetUp();
    makeContainer();
  }
  MetaCommerceController &controller() { return *container().read(metaCommerceControllerProvider); }
  MetaCommerceResult<void> save(MetaCommerceSave change) { return run(controller().save(std::move(change))); }
  static QString describe(const MetaCommerceError &error) { return error.typeName() + QStringLiteral(" ") + error.message; }
};

// The readings are tolerant: a missing key, a wrong type or an unknown value gives the default
// instead of an error.
TEST(MetaCommerceReadingTest, TheConfigurationTakesItsDefaultsAndKnownValuesOnly) {
  const MetaCommerceConfig empty = MetaCommerceConfig::fromJson(Json::object());
  EXPECT_TRUE(empty.available) << "absent is available";
  EXPECT_FALSE(empty.feedEnabled || empty.capiConfigured);
  EXPECT_EQ(empty.dataSharingLevel, QStringLiteral("standard"));
  EXPECT_EQ(empty.connect, MetaConnectStatus{});
  EXPECT_EQ(empty.connect.health, QStringLiteral("unknown"));

  // Most values here are wrong in their own way: the text "true" is not a boolean, "premium" is
  // not a known level, the path is blank and connect is not an object. They fall back one by one,
  // while the valid available and capi_configured beside them are still taken.
  const MetaCommerceConfig read = MetaCommerceConfig::fromJson(metaJson(R"({"available": false, "feed_enabled": "true",
      "data_sharing_level": "premium", "capi_configured": true, "feed_path": "   ", "connect": "yes", "mode": "manual"})"));
  EXPECT_FALSE(read.available);
  EXPECT_FALSE(read.feedEnabled) << "only the boolean true";
  EXPECT_EQ(read.dataSharingLevel, QStringLiteral("standard"));
  EXPECT_TRUE(read.capiConfigured);
  EXPECT_FALSE(read.feedPath.has_value());
  EXPECT_FALSE(read.connect.appConfigured || read.connect.connected);
  EXPECT_EQ(read.connect.health, QStringLiteral("unknown"));

  // The two flags lean opposite ways. feed_enabled needs the boolean true to be on, whereas
  // available needs the boolean false to be off, so the text "no" leaves the catalogue available.
  for (const char *level : {"standard", "enhanced", "maximum"}) {
    const MetaCommerceConfig known = MetaCommerceConfig::fromJson(Json{{"data_sharing_level", level}, {"available", "no"}});
    EXPECT_EQ(known.dataSharingLevel, QString::fromLatin1(level));
    EXPECT_TRUE(known.available) << "only the boolean false is unavailable";
  }
  EXPECT_EQ(MetaCommerceConfig::fromJson(Json{{"feed_path", " /feeds/meta/abc.csv "}}).feedPath, QStringLiteral("/feeds/meta/abc.csv"));
}

// Ids and health are trimmed, and an id that is empty counts as absent, not as an empty text.
TEST(MetaCommerceReadingTest, TheConnectionReadsItsIdsLastSyncAndHealth) {
  const MetaConnectStatus status = MetaConnectStatus::fromJson(metaJson(R"({"app_configured": true, "connected": true,
      "catalog_id": " 123 ", "business_manager_id": "", "last_synced_at": 1700000000, "health": "  token_invalid "})"));
  EXPECT_TRUE(status.appConfigured && status.connected);
  EXPECT_EQ(status.catalogId, QStringLiteral("123"));
  EXPECT_FALSE(status.businessManagerId.has_value());
  EXPECT_EQ(status.lastSyncedAt, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
  EXPECT_EQ(status.health, QStringLiteral("token_invalid"));

  // The server's time is in seconds and may have a fraction: 1.5 becomes 1500 ms. 0.0004 s is 0.4
  // ms and is cut to 0, yet it still counts as a time because the value itself is above zero.
  // Zero, negative numbers and texts, even a text of digits, give no time.
  const struct {
    Json value;
    std::optional<qint64> millis;
  } syncs[] = {{Json(0), std::nullopt}, {Json(-1), std::nullopt}, {Json("x"), std::nullopt},
               {Json(1.5), 1500},       {Json(0.0004), 0},          {Json("1700000000"), std::nullopt}};
  for (const auto &s : syncs) {
    SCOPED_TRACE(s.value.dump());
    // The health is a number in every round, so it must read as "unknown" whatever the time beside
    // it gives.
    const MetaConnectStatus read = MetaConnectStatus::fromJson(Json{{"last_synced_at", s.value}, {"health", 5}});
    EXPECT_EQ(read.lastSyncedAt.has_value(), s.millis.has_value());
    if (read.lastSyncedAt && s.millis) {
      EXPECT_EQ(read.lastSyncedAt->toMSecsSinceEpoch(), *s.millis);
    }
    EXPECT_EQ(read.health, QStringLiteral("unknown"));
  }
  // The flag chooses the Bangla label. A health value without a label of its own, such as
  // "degraded", is shown with the word for unknown.
  EXPECT_EQ(metaHealthLabel(QStringLiteral("ok"), false), QStringLiteral("Healthy"));
  EXPECT_EQ(metaHealthLabel(QStringLiteral("degraded"), true), QStringLiteral("অজানা"));
}

TEST(MetaCommerceReadingTest, DroppedCountsKeepOnlyPositiveNumbersInTheServersOrder) {
  const MetaFeedPreview preview = MetaFeedPreview::fromJson(metaJson(R"({"included": 41.9,
      "dropped": {"no_price": 0, "regulated_drug": 2.5, "no_image": 3, "x": "2", "drug_like": -1, "weight_priced": 0.7},
      "truncated": true})"));
  EXPECT_EQ(preview.included, 41);
  // Counts are cut to whole numbers and kept when something above zero is left: 2.5 gives 2, but
  // 0.7 gives 0 and is left out along with 0, -1 and the text "2". The pairs follow the server's
  // order, regulated_drug before no_image, which is not the alphabetical one.
  EXPECT_EQ(preview.dropped, (MetaDroppedCounts{{QStringLiteral("regulated_drug"), 2}, {QStringLiteral("no_image"), 3}}));
  EXPECT_TRUE(preview.truncated);
  EXPECT_EQ(MetaFeedPreview::fromJson(metaJson(R"({"dropped": {"no_image": 3, "no_price": 0, "x": "2"}})")).dropped,
            (MetaDroppedCounts{{QStringLiteral("no_image"), 3}}));
  // Here all three values have the wrong type: a text for the number, an array for the object and
  // 1 for the boolean. None is converted, so the result equals a default preview.
  const MetaFeedPreview bare = MetaFeedPreview::fromJson(metaJson(R"({"included": "7", "dropped": [1], "truncated": 1})"));
  EXPECT_EQ(bare, MetaFeedPreview{});
  EXPECT_EQ(metaDropReasonLabel(QStringLiteral("no_image"), false), QStringLiteral("No product image"));
  EXPECT_EQ(metaDropReasonLabel(QStringLiteral("no_price"), true), QStringLiteral("দাম সেট করা নেই"));
  // A reason without a label is shown as its own code in either language, so a new reason from the
  // server stays visible. The health label differs here, as it falls back to a general word.
  EXPECT_EQ(metaDropReasonLabel(QStringLiteral("future_reason"), true), QStringLiteral("future_reason"));
}

TEST(MetaCommerceReadingTest, PixelSettingsAreTrimmedTexts) {
  // The number 42 is not turned into the text "42"; a value that is not a text reads as empty.
  EXPECT_EQ(MetaPixelSettings::fromJson(metaJson(R"({"meta_pixel_id": " 1234567 ", "meta_domain_verification": 42})")),
            (MetaPixelSettings{QStringLiteral("1234567"), QString()}));
  EXPECT_EQ(MetaPixelSettings::fromJson(Json::object()), MetaPixelSettings{});
}

// Covers the three loaders in three states: a good answer, a failed one and no client at all.
TEST_F(MetaCommerceTest, TheLoadersReadTheirPathsAndAreNoneSignedOut) {
  server.route("GET", kConfig, okData(Json{{"feed_enabled", true}, {"feed_path", "/f/abc.csv"}}));
  server.route("GET", "/api/site-config", okData(Json{{"meta_pixel_id", "98765"}, {"currency", "BDT"}}));
  server.route("GET", "/api/meta-commerce/preview", okData(Json{{"included", 12}}));
  EXPECT_EQ(value(metaCommerceProvider)->feedPath, QStringLiteral("/f/abc.csv"));
  EXPECT_EQ(value(metaPixelSettingsProvider)->pixelId, QStringLiteral("98765"));
  EXPECT_EQ(value(metaFeedPreviewProvider)->included, 12);

  server.route("GET", "/api/meta-commerce/preview", errorCode(500, "boom", "Preview failed"));
  // The provider already holds the preview with 12 included, so it has to be invalidated before it
  // will ask the route that now fails.
  container().invalidate(metaFeedPreviewProvider);
  const std::exception_ptr failed = failure(metaFeedPreviewProvider);
  ASSERT_TRUE(failed);
  // A failed load arrives as an exception_ptr, and rethrowing it is the way to check its type. The
  // expected text is the server's message, not its code "boom"; another exception type lands in
  // the second handler and fails the test.
  try {
    std::rethrow_exception(failed);
  } catch (const MetaCommerceLoadException &error) {
    EXPECT_STREQ(error.what(), "Preview failed");
  } catch (...) {
    ADD_FAILURE() << "not the load exception";
  }

  // The count is taken before the client is removed. If it is unchanged after the three reads, the
  // empty values came without asking the server.
  const int asked = server.requestCount();
  switchClient(nullptr);
  EXPECT_FALSE(value(metaCommerceProvider).has_value());
  EXPECT_FALSE(value(metaPixelSettingsProvider).has_value());
  EXPECT_FALSE(value(metaFeedPreviewProvider).has_value());
  EXPECT_EQ(server.requestCount(), asked);
}

// With no client and a blank attestation both refusals would fit, so the error that comes back
// shows which check runs first.
TEST_F(MetaCommerceTest, ABlankAttestationIsRefusedBeforeTheWorkspace) {
  switchClient(nullptr);
  MetaCommerceSave blank;
  blank.feedEnabled = true;
  blank.managerPinHash = QStringLiteral("   ");
  blank.managerUserId = QStringLiteral("usr_1");
  EXPECT_EQ(save(blank).error(), (MetaCommerceError{MetaCommerceErrorKind::invalidPin, QStringLiteral("Manager PIN is required")}));
  // Now the PIN hash is filled and the user id is empty: either one missing is refused as
  // invalidPin.
  blank.managerPinHash = QStringLiteral("abc");
  blank.managerUserId = QString();
  EXPECT_EQ(save(blank).error().kind, MetaCommerceErrorKind::invalidPin);
  // Once both fields are filled, the same change gets past the PIN check and stops at the missing
  // workspace.
  EXPECT_EQ(save(attested(blank)).error(), (MetaCommerceError{MetaCommerceErrorKind::noWorkspace, QStringLiteral("No active workspace")}));
  // These calls run while the table is being built. They can share it because both return
  // MetaCommerceResult<void>; the three below return other types and are checked one by one.
  const struct {
    const char *name;
    MetaCommerceResult<void> result;
  } others[] = {
      {"pixel", run(controller().savePixel(QStringLiteral("12345"), QString()))},
      {"feed token", run(controller().regenerateFeedToken())},
  };
  for (const auto &o : others) EXPECT_EQ(o.result.error().typeName(), QStringLiteral("MetaCommerceNoWorkspace")) << o.name;
  EXPECT_EQ(run(controller().connectStart()).error().kind, MetaCommerceErrorKind::noWorkspace);
  EXPECT_EQ(run(controller().disconnect()).error().kind, MetaCommerceErrorKind::noWorkspace);
  EXPECT_EQ(run(controller().syncNow()).error().kind, MetaCommerceErrorKind::noWorkspace);
  EXPECT_EQ(server.requestCount(), 0);
}

// Bodies are compared as text, not as parsed JSON, so the order of the keys counts too: the
// changed fields first, then the PIN hash and the user id.
TEST_F(MetaCommerceTest, TheSaveBodyHoldsWhatWasGivenInItsOrder) {
  server.route("PUT", kConfig, okData(Json{{"saved", true}}));
  MetaCommerceSave feed;
  feed.feedEnabled = false;
  MetaCommerceSave capi;
  capi.dataSharingLevel = QStringLiteral("enhanced");
  capi.capiToken = QStringLiteral("EAAB-secret-token-0001");
  MetaCommerceSave clear;
  clear.clearCapiToken = true;
  // Holds a new token and the wish to clear at once. The token must win: sending null instead
  // would drop the token just typed in.
  MetaCommerceSave replaceAndClear = capi;
  replaceAndClear.clearCapiToken = true;
  // The attestation part has no braces because it is put in place of %1 at the end of each
  // expected body.
  const char *pin = R"("manager_pin_hash":"5f4dcc3b5aa765d61d8327deb882cf99","manager_user_id":"usr_1")";
  const struct {
    const char *name;
    MetaCommerceSave change;
    QString body;
  } cases[] = {
      {"the feed alone", feed, QStringLiteral(R"({"feed_enabled":false,%1})").arg(QLatin1String(pin))},
      {"level and token", capi,
       QStringLiteral(R"({"data_sharing_level":"enhanced","capi_token":"EAAB-secret-token-0001",%1})").arg(QLatin1String(pin))},
      {"clearing", clear, QStringLiteral(R"({"capi_token":null,%1})").arg(QLatin1String(pin))},
      {"a token wins over clearing", replaceAndClear,
       QStringLiteral(R"({"data_sharing_level":"enhanced","capi_token":"EAAB-secret-token-0001",%1})").arg(QLatin1String(pin))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Requests are numbered from zero, so the count before the save is also the index of the
    // request the save sends.
    const int before = server.requestCount();
    const MetaCommerceResult<void> saved = save(attested(c.change));
    ASSERT_TRUE(saved.isOk()) << describe(saved.error()).toStdString();
    ASSERT_EQ(server.requestCount(), before + 1);
    const LoopbackHttpRequest &sent = server.request(before);
    EXPECT_EQ(sent.method, QStringLiteral("PUT"));
    EXPECT_EQ(QString::fromUtf8(sent.body), c.body);
  }
}

// The save goes over the raw exchange, so status and body are judged here by rules that differ
// from those of the other writes.
TEST_F(MetaCommerceTest, TheSaveAnswerIsReadByItsOwnRules) {
  const struct {
    const char *name;
    Response answer;
    std::optional<MetaCommerceError> expected;  // none: saved
  } cases[] = {
      {"saved", okData(Json::object()), std::nullopt},
      {"saved without an envelope", okBody(R"({"feed_enabled":true})"), std::nullopt},
      {"not an object", okBody(R"(["ok"])"), MetaCommerceError{MetaCommerceErrorKind::offline, "Response was not JSON"}},
      {"not JSON", Response::text(200, "saved"), MetaCommerceError{MetaCommerceErrorKind::offline, "Response was not JSON"}},
      {"wrong PIN", okBody(R"({"ok":false,"error":{"code":"pin_invalid_x"}})"),
       MetaCommerceError{MetaCommerceErrorKind::rejected, "pin_invalid_x", "pin_invalid_x"}},
      {"refused with a status", errorCode(403, "meta_creds_kek_missing", "No key"),
       MetaCommerceError{MetaCommerceErrorKind::rejected, "No key", "meta_creds_kek_missing"}},
      {"error status saying ok", Response::json(500, QByteArray(R"({"ok":true})")),
       MetaCommerceError{MetaCommerceErrorKind::offline, "Request failed"}},
      {"error status without a body", Response::empty(503), MetaCommerceError{MetaCommerceErrorKind::offline, "HTTP 503"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each round replaces the answer of the one before on the same path.
    server.route("PUT", kConfig, c.answer);
    MetaCommerceSave change;
    change.feedEnabled = true;
    const int before = server.requestCount();
    const MetaCommerceResult<void> saved = save(attested(change));
    // One request per save, also for the failing answers: a failed save is not repeated.
    EXPECT_EQ(server.requestCount(), before + 1) << "sent once";
    if (c.expected) {
      ASSERT_TRUE(saved.isErr());
      EXPECT_EQ(saved.error(), *c.expected) << describe(saved.error()).toStdString();
    } else {
      EXPECT_TRUE(saved.isOk()) << describe(saved.error()).toStdString();
    }
  }
  switchClient(unreachableClient());
  MetaCommerceSave change;
  change.feedEnabled = true;
  const MetaCommerceResult<void> unreachable = save(attested(change));
  ASSERT_TRUE(unreachable.isErr());
  EXPECT_EQ(unreachable.error().kind, MetaCommerceErrorKind::offline);
  // The text for an unreachable server is not fixed here; it must merely not be empty, so that
  // there is something to show.
  EXPECT_FALSE(unreachable.error().message.isEmpty());
}

// The token is looked for in the three places where it could leak: the error messages, the error
// reports and the breadcrumbs.
TEST_F(MetaCommerceTest, TheConversionsTokenStaysOutOfTheLogsWhateverTheAnswer) {
  std::vector<ErrorReport> reports;
  // The sink is shared by the whole process. The one in place before is kept here and put back
  // after the last save.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  // Breadcrumbs are shared too, so clearing them leaves this test's own entries for the snapshot
  // below.
  Breadcrumbs::clear();
  const QString token = QStringLiteral("EAAB-very-secret-capi-token");
  MetaCommerceSave change;
  change.capiToken = token;
  // Four ways to fail, since an error path is where a request might be written out: a refusal, a
  // plain-text 500, a body that is not an object and a dropped connection.
  const Response answers[] = {okBody(R"({"ok":false,"error":{"code":"capi_invalid"}})"), Response::text(500, "boom"),
                              okBody("[1]"), Response::connectionReset()};
  QStringList messages;
  for (const Response &answer : answers) {
    server.route("PUT", kConfig, answer);
    const MetaCommerceResult<void> saved = save(attested(change));
    ASSERT_TRUE(saved.isErr());
    messages << saved.error().message;
  }
  switchClient(unreachableClient());
  messages << save(attested(change)).error().message;
  setErrorReportSink(previous);
  // Five saves are made, but the last one has an unreachable client and does not arrive here. The
  // count of 4 also shows that the dropped connection was not tried again.
  EXPECT_EQ(server.requestsTo("PUT", kConfig).size(), 4);
  // Without this check the searches below would also pass if the token had not been sent at all.
  EXPECT_TRUE(server.requestsTo("PUT", kConfig).front().body.contains(token.toUtf8())) << "the token goes on the wire";
  for (const QString &message : messages) EXPECT_FALSE(message.contains(token)) << message.toStdString();
  for (const ErrorReport &report : reports) EXPECT_FALSE(report.text.contains(token)) << report.text.toStdString();
  for (const QString &crumb : Breadcrumbs::snapshot()) EXPECT_FALSE(crumb.contains(token)) << crumb.toStdString();
}

TEST_F(MetaCommerceTest, ASaveReloadsTheConfigurationOnlyWhenItWasApplied) {
  server.route("GET", kConfig, okData(Json{{"feed_enabled", false}}));
  // Keeping the provider watched lets an invalidation lead to a new GET without the test reading
  // it again, so the GET count shows whether a reload happened.
  keepWatched(metaCommerceProvider);
  ASSERT_TRUE(value(metaCommerceProvider).has_value());
  MetaCommerceSave change;
  change.feedEnabled = true;
  server.route("PUT", kConfig, okBody(R"({"ok":false,"error":{"code":"pin_invalid"}})"));
  ASSERT_TRUE(save(attested(change)).isErr());
  // The absence of a request cannot be waited for, so the event loop gets a short bounded time in
  // which a wrong reload would show up.
  EXPECT_FALSE(processEventsUntil([&] { return count("GET", "/api/meta-commerce") > 1; }, 50)) << "a refused save reloads nothing";
  EXPECT_EQ(count("GET", "/api/meta-commerce"), 1);
  server.route("PUT", kConfig, okData(Json::object()));
  ASSERT_TRUE(save(attested(change)).isOk());
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/meta-commerce") == 2; }));
}

TEST_F(MetaCommerceTest, ThePixelIsSentTrimmedAndItsSettingsReload) {
  // The queued answer serves the first GET and the standing route the later ones. The pixel id can
  // thus turn from empty to 1234567 only through a second load.
  server.enqueue("GET", "/api/site-config", okData(Json{{"meta_pixel_id", ""}}));
  server.route("GET", "/api/site-config", okData(Json{{"meta_pixel_id", "1234567"}}));
  server.route("POST", "/api/site-config", okData(Json{{"saved", true}}));
  keepWatched(metaPixelSettingsProvider);
  ASSERT_EQ(value(metaPixelSettingsProvider)->pixelId, QString());
  ASSERT_TRUE(run(controller().savePixel(QStringLiteral(" 1234567 "), QStringLiteral("\tabc123 "))).isOk());
  EXPECT_EQ(onlyBody("POST", "/api/site-config"), QStringLiteral(R"({"meta_pixel_id":"1234567","meta_domain_verification":"abc123"})"));
  // The reload runs on after the save has returned. The old value may still be there while
  // loading, so the condition waits for the loading to end, and it checks the inner optional
  // before looking into it.
  EXPECT_TRUE(processEventsUntil([&] {
    const AsyncValue<std::optional<MetaPixelSettings>> now = container().read(metaPixelSettingsProvider);
    return !now.isLoading() && now.hasValue() && now.value() && now.value()->pixelId == QStringLiteral("1234567");
  }));
}

// These writes go through the JSON client, whose failures are sorted differently from the save's:
// a plain-text 500 becomes a rejection with the code server_error, while a 401 becomes offline
// without a code. When the error is a bare text, it serves as both message and code.
TEST_F(MetaCommerceTest, TheJsonWritesMapTheClientsFailures) {
  const struct {
    const char *name;
    Response answer;
    MetaCommerceError expected;
  } cases[] = {
      {"validation", errorCode(400, "meta_app_not_configured", "Not set up"),
       {MetaCommerceErrorKind::rejected, "Not set up", "meta_app_not_configured"}},
      {"refusal in a success", okBody(R"({"ok":false,"error":"coming_soon"})"),
       {MetaCommerceErrorKind::rejected, "coming_soon", "coming_soon"}},
      {"server error without a code", Response::text(500, "boom"), {MetaCommerceErrorKind::rejected, "HTTP 500", "server_error"}},
      {"unauthorised", Response::text(401, "who"), {MetaCommerceErrorKind::offline, "Unauthorized"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.route("POST", "/api/meta-commerce/connect/disconnect", c.answer);
    const MetaCommerceResult<bool> result = run(controller().disconnect());
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error(), c.expected) << describe(result.error()).toStdString();
  }
  // The server takes the request but does not answer, so the client's own time limit ends the
  // call. The outcome on the server is then unknown, and sending again could replace the feed
  // token twice.
  server.route("POST", "/api/meta-commerce/regenerate-feed-token", Response::stalled());
  const MetaCommerceResult<void> timedOut = runPastTimeout(controller().regenerateFeedToken());
  ASSERT_TRUE(timedOut.isErr());
  EXPECT_EQ(timedOut.error(), (MetaCommerceError{MetaCommerceErrorKind::offline, QStringLiteral("Request timed out after 8s")}));
  EXPECT_EQ(count("POST", "/api/meta-commerce/regenerate-feed-token"), 1) << "a write that may have arrived is not sent again";
}

TEST_F(MetaCommerceTest, ConnectDisconnectAndSyncReadTheirAnswers) {
  // A success without a usable address is turned into a rejection with its own code, for a blank
  // text as well as for a number, so a caller that gets a value has an address to open. A good one
  // is trimmed.
  server.route("POST", "/api/meta-commerce/connect/start", okData(Json{{"dialog_url", "  "}}));
  EXPECT_EQ(run(controller().connectStart()).error(),
            (MetaCommerceError{MetaCommerceErrorKind::rejected, QStringLiteral("The server did not return a connect URL"),
                               QStringLiteral("bad_dialog_url")}));
  server.route("POST", "/api/meta-commerce/connect/start", okData(Json{{"dialog_url", 5}}));
  EXPECT_EQ(run(controller().connectStart()).error().code, QStringLiteral("bad_dialog_url"));
  server.route("POST", "/api/meta-commerce/connect/start", okData(Json{{"dialog_url", " https://www.facebook.com/dialog/oauth?x=1 "}}));
  EXPECT_EQ(run(controller().connectStart()).value(), QStringLiteral("https://www.facebook.com/dialog/oauth?x=1"));

  // The answer is a success in all three rounds; the value is true for the boolean true alone, and
  // the text "true" or a missing key gives false.
  const struct {
    Json data;
    bool disconnected;
  } disconnects[] = {{Json{{"disconnected", true}}, true}, {Json{{"disconnected", "true"}}, false}, {Json::object(), false}};
  for (const auto &d : disconnects) {
    server.route("POST", "/api/meta-commerce/connect/disconnect", okData(d.data));
    EXPECT_EQ(run(controller().disconnect()).value(), d.disconnected) << d.data.dump();
  }

  // The false "ok" lies inside the data, not in the envelope, so the call itself succeeds and the
  // summary carries the trouble in its error field. Here too 3.9 is cut to 3 and the error is
  // trimmed.
  server.route("POST", "/api/meta-commerce/connect/sync",
               okData(Json{{"ok", false}, {"error", " token_invalid "}, {"pushed", 3.9}, {"dropped", Json{{"no_image", 2}}}}));
  const MetaCommerceResult<MetaSyncSummary> synced = run(controller().syncNow());
  ASSERT_TRUE(synced.isOk());
  MetaSyncSummary expected;
  expected.pushed = 3;
  expected.dropped = {{QStringLiteral("no_image"), 2}};
  expected.error = QStringLiteral("token_invalid");
  EXPECT_EQ(synced.value(), expected);
}

// The GETs are counted through the whole test: 1 for the first load, 2 after the refused sync, 3
// after the good one and 4 after the new feed token. The refused sync reloads, unlike a refused
// save.
TEST_F(MetaCommerceTest, EverySyncAnswerReloadsTheConfiguration) {
  server.route("GET", kConfig, okData(Json{{"connect", Json{{"connected", true}}}}));
  keepWatched(metaCommerceProvider);
  ASSERT_TRUE(value(metaCommerceProvider)->connect.connected);
  server.route("POST", "/api/meta-commerce/connect/sync", errorCode(409, "not_connected", "Connect first"));
  EXPECT_EQ(run(controller().syncNow()).error().code, QStringLiteral("not_connected"));
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/meta-commerce") == 2; })) << "a failed sync reloads too";
  server.route("POST", "/api/meta-commerce/connect/sync", okData(Json{{"ok", true}, {"unchanged", 10}}));
  EXPECT_EQ(run(controller().syncNow()).value().unchanged, 10);
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/meta-commerce") == 3; }));
  // The result of this call carries no value, so the new feed path reaches a page through the
  // reload and not through the answer.
  server.route("POST", "/api/meta-commerce/regenerate-feed-token", okData(Json{{"feed_path", "/f/new.csv"}}));
  ASSERT_TRUE(run(controller().regenerateFeedToken()).isOk());
  EXPECT_TRUE(processEventsUntil([&] { return count("GET", "/api/meta-commerce") == 4; }));
}

}  // namespace
}  // namespace tavro::test::integrations_support
