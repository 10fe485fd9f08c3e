// The website's look: a theme applied through the real outbox at a fixed clock (the refusals in their order,
// the row byte for byte, the theme current per workspace), the current theme read from a loopback server,
// and the brand preset saved to the site configuration.
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/storefront_brand.h"
#include "tavrolinde_mobile/src/state/themes.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"
#include "tests/support/temp_database.h"

#include <qcoro/qcorotimer.h>

namespace tavro::auth_flow_test {
namespace {

// An id that is not in the list gives the minimal theme and no failure, so a misspelt id in a test
// would quietly apply minimal.
const ThemeId &theme(const char *id) {
  for (const ThemeId &t : ThemeId::all()) {
    if (t.id == QLatin1String(id)) return t;
  }
  return ThemeId::minimal();
}

class WebsiteThemeTest : public AuthFlowTest {
 protected:
  // The provider is read again on each call, so an apply acts on the workspace that is active at
  // that moment. The result comes back directly, with no event loop to run. The defaults pass the
  // PIN and sign-in checks, so a test names just what it varies.
  ThemesResult apply(const char *themeId, const QString &pin = QStringLiteral("1234"),
                     const std::optional<QString> &user = QStringLiteral("usr_1")) {
    return container->read(applyThemeProvider)(ApplyThemeRequest{user, pin, theme(themeId)});
  }
  // This goes through the event loop because the answer may need a server read. With a pending
  // theme in the workspace the value comes back without one.
  QString current() {
    return run(readFuture(*container, currentThemeProvider)).id;
  }
  // The theme rows of a workspace, oldest first.
  QStringList themeRows(const char *slug = "shop") {
    QStringList rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'theme.apply' AND workspace_id = ? ORDER BY id"),
             QString::fromLatin1(slug))) {
      rows << row.value(QStringLiteral("payload_json")).asText();
    }
    return rows;
  }
  int tenantReads() const { return int(requestsTo("GET", "/api/tenants/me").size()); }
  void answerTheme(const Json &data) { server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(data)); }
};

TEST_F(WebsiteThemeTest, TheRefusalsComeInTheirOrder) {
  // The error type and its message are joined into one string, so a single comparison catches a
  // right message under a wrong type.
  const auto messageOf = [](const ThemesResult &result) {
    return result.isErr() ? result.error().typeName() + QStringLiteral(": ") + result.error().message : QStringLiteral("Ok");
  };
  // The PIN and the user are missing too, yet the workspace is the refusal reported: it is checked
  // before both.
  EXPECT_EQ(messageOf(apply("warm", QString(), std::nullopt)), QStringLiteral("ThemesNoWorkspaceError: No active workspace"));
  activate("shop");
  // The first case lacks both PIN and user and reports the PIN, which puts that check ahead of the
  // sign-in. The length runs from 4 to 32 characters, both included: 32 sevens pass and 33 do not.
  // Despite the wording of the message, characters are counted and not digits, so "abcd" passes,
  // and so does " 12 ", whose two spaces count towards the four. An absent user and an empty one
  // are refused alike.
  const struct {
    QString pin;
    std::optional<QString> user;
    const char *outcome;
  } cases[] = {
      {QString(), std::nullopt, "ThemesInvalidPinError: PIN is required"},
      {QStringLiteral("123"), QStringLiteral("usr_1"), "ThemesInvalidPinError: PIN must be at least 4 digits"},
      {QStringLiteral("1234"), QStringLiteral("usr_1"), "Ok"},
      {QString(32, QLatin1Char('7')), QStringLiteral("usr_1"), "Ok"},
      {QString(33, QLatin1Char('7')), QStringLiteral("usr_1"), "ThemesInvalidPinError: PIN exceeds 32 characters"},
      {QStringLiteral("abcd"), QStringLiteral("usr_1"), "Ok"},
      {QStringLiteral(" 12 "), QStringLiteral("usr_1"), "Ok"},
      {QStringLiteral("1234"), std::nullopt, "ThemesMissingActorError: Sign in required to apply a theme"},
      {QStringLiteral("1234"), QString(), "ThemesMissingActorError: Sign in required to apply a theme"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(messageOf(apply("warm", c.pin, c.user)), QString::fromLatin1(c.outcome)) << c.pin.toStdString();
  }
  // The four accepted cases are "1234", the 32 sevens, "abcd" and " 12 ". The apply made before a
  // workspace was active left no row here either.
  EXPECT_EQ(themeRows().size(), 4) << "one row for each Ok, none for a refusal";
}

TEST_F(WebsiteThemeTest, AnApplyQueuesOneRowAndTheThemeIsCurrentAtOnce) {
  activate("shop");
  // The server names a third theme, so a later answer of "clinical" would show that the pending
  // theme was passed over.
  answerTheme(Json{{"theme_id", "clinical"}});
  EXPECT_EQ(current(), QStringLiteral("clinical"));
  // The count is taken after the first read, so the comparison at the end sees just the reads that
  // the applies might cause.
  const int reads = tenantReads();

  ASSERT_TRUE(apply("warm").isOk());
  // The clock moves between the applies so that their times differ: 90 seconds after midnight is
  // 00:01:30.000Z in the second row.
  clock.advance(std::chrono::seconds(90));
  ASSERT_TRUE(apply("classic").isOk());
  const QStringList rows = themeRows();
  ASSERT_EQ(rows.size(), 2);
  // The payload is compared as text, so the key order, the absence of spaces and the milliseconds
  // in the time are all fixed here. The row holds a hash and not the PIN, and the one user appears
  // both as applied_by and as manager_user_id.
  EXPECT_EQ(rows[0], QStringLiteral(R"({"theme_id":"warm","manager_pin_hash":"3b454065198d794f1c4f42ea754e92a87204b8adfa588d9c431a8c502108a3dc",)"
                                    R"("applied_at":"2025-01-01T00:00:00.000Z","applied_by":"usr_1","manager_user_id":"usr_1"})"));
  EXPECT_TRUE(rows[1].startsWith(QStringLiteral(R"({"theme_id":"classic",)")));
  EXPECT_TRUE(rows[1].contains(QStringLiteral(R"("applied_at":"2025-01-01T00:01:30.000Z")")));
  EXPECT_EQ(current(), QStringLiteral("classic")) << "the second apply wins";
  // The second apply adds a row and does not replace the first, but for the current theme the
  // latest one counts. It is known on the device, so no further tenant read is made.
  EXPECT_EQ(tenantReads(), reads) << "the server is not asked";
}

TEST_F(WebsiteThemeTest, AThemeAppliedInOneWorkspaceIsNotCurrentInAnother) {
  activate("shop");
  ASSERT_TRUE(apply("modern").isOk());
  EXPECT_EQ(current(), QStringLiteral("modern"));

  activate("branch");
  // The same loopback server stands behind both workspaces. Its answer shows here because "branch"
  // has no pending theme yet, while "modern" belongs to "shop".
  answerTheme(Json{{"theme_id", "clinical"}});
  EXPECT_EQ(current(), QStringLiteral("clinical")) << "the other workspace's server answers";
  ASSERT_TRUE(apply("warm").isOk());
  EXPECT_EQ(themeRows("branch").size(), 1);
  EXPECT_EQ(current(), QStringLiteral("warm"));

  activate("shop");
  // The server still answers "clinical", so "modern" can come only from what was kept for "shop"
  // while the other workspace was active.
  EXPECT_EQ(current(), QStringLiteral("modern")) << "each keeps its own pending theme";
  EXPECT_EQ(themeRows("shop").size(), 1);
}

TEST_F(WebsiteThemeTest, AMissingOrUnknownIdIsMinimalAndAFailedReadFails) {
  // Having no workspace is not a failed read: the provider gives a value and does not throw.
  EXPECT_EQ(current(), QStringLiteral("minimal")) << "no workspace";
  activate("shop");
  // Three ways of naming no known theme: the key is absent, the id is unknown, and the id is
  // empty.
  const LoopbackHttpResponse minimal[] = {okData(Json::object()), okData(Json{{"theme_id", "neon"}}), okData(Json{{"theme_id", ""}})};
  for (const LoopbackHttpResponse &answer : minimal) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), answer);
    // The provider keeps its last result, so it must be dropped before the new answer can be read.
    // All three cases expect "minimal", so without this line a stale value would pass unnoticed.
    container->invalidate(currentThemeProvider);
    EXPECT_EQ(current(), QStringLiteral("minimal"));
  }
  // A failed read does not pretend the website is on Minimal.
  const LoopbackHttpResponse failed[] = {errorCode(500, "boom", "Down"), LoopbackHttpResponse::text(200, "<html>")};
  for (const LoopbackHttpResponse &answer : failed) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), answer);
    container->invalidate(currentThemeProvider);
    EXPECT_THROW(run(readFuture(*container, currentThemeProvider)), ThemesLoadException);
  }
}

TEST_F(WebsiteThemeTest, AFailingInsertLeavesThePendingThemeAsItWas) {
  activate("shop");
  ASSERT_TRUE(apply("warm").isOk());
  // The trigger makes the next insert into the outbox fail inside SQLite with a known text. Being
  // a TEMP trigger, it belongs to this connection and is not stored in the database file.
  database->connection().execute(
      QStringLiteral("CREATE TEMP TRIGGER refuse_theme_rows BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  const ThemesResult failed = apply("classic");
  ASSERT_TRUE(failed.isErr());
  EXPECT_EQ(failed.error().typeName(), QStringLiteral("ThemesStorageError"));
  EXPECT_TRUE(failed.error().message.startsWith(QStringLiteral("Failed to enqueue theme apply: ")));
  // The database's own reason is kept behind the fixed prefix, so the message still tells why the
  // row could not be written.
  EXPECT_TRUE(failed.error().message.contains(QStringLiteral("disk is full")));
  // The pending theme changes only once its row is written. Otherwise the screen would show
  // "classic" with nothing queued to send it.
  EXPECT_EQ(current(), QStringLiteral("warm"));
  EXPECT_EQ(themeRows().size(), 1);
}

TEST(WebsiteThemeOpeningTest, AnApplyWhileTheDatabaseOpensWritesNothing) {
  test::TempAppDatabase folder;
  const std::shared_ptr<AppDatabase> database = folder.open();
  // The container is given a plain pointer to this clock, so the clock is declared first and
  // thereby outlives it.
  test::FakeClock clock;
  ProviderContainer container({
      overrideWith(appDatabaseProvider,
                   [database](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                     // The database is already open, and the pause just delays its delivery. That
                     // leaves a span in which the provider is still loading and an apply can be
                     // tried.
                     co_await QCoro::sleepFor(std::chrono::milliseconds(50));
                     co_return database;
                   }),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop"), QString()}; }),
      overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
  });
  // The function is read once and used both before and after the database arrives. The last apply
  // therefore shows that a caller who kept it need not read it again.
  const ApplyTheme applyTheme = container.read(applyThemeProvider);
  const ApplyThemeRequest request{QStringLiteral("usr_1"), QStringLiteral("1234"), ThemeId::fromValue(QStringLiteral("warm"))};
  // No event loop runs between this call and the start of the opening, so the 50 milliseconds
  // cannot elapse first.
  const ThemesResult early = applyTheme(request);
  ASSERT_TRUE(early.isErr());
  EXPECT_EQ(early.error().message, QStringLiteral("Outbox not ready"));
  const ThemesResult emptyPin = applyTheme(ApplyThemeRequest{QStringLiteral("usr_1"), QString(), request.themeId});
  EXPECT_EQ(emptyPin.error().message, QStringLiteral("Outbox not ready")) << "the outbox is checked before the PIN";

  test::awaitTask(container.future(appDatabaseProvider));
  // Counted after the database has arrived, so this also rules out that the early applies were
  // held back and written later.
  EXPECT_EQ(database->connection().query(QStringLiteral("SELECT id FROM outbox")).size(), 0);
  EXPECT_TRUE(applyTheme(request).isOk()) << "the controller follows the database once it is open";
  EXPECT_EQ(database->connection().query(QStringLiteral("SELECT id FROM outbox WHERE kind = 'theme.apply'")).size(), 1);
  database->close();
}

TEST(WebsiteThemeOpeningTest, AReadThatThrowsFailsTheProvider) {
  // The client's builder throws before any request could exist. The exception must come out
  // through the future and must not turn into the minimal theme. Its type is left open.
  ProviderContainer container({
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop"), QString()}; }),
      overrideWith(themesClientProvider, [](Ref &) -> std::shared_ptr<ThemesClient> { throw std::runtime_error("store locked"); }),
  });
  EXPECT_ANY_THROW(test::awaitTask(readFuture(container, currentThemeProvider)));
}

// It builds on the theme fixture for the same workspace and server helpers, and adds the brand
// save and a count of the configuration reads.
class StorefrontBrandTest : public WebsiteThemeTest {
 protected:
  Result<void, StorefrontBrandError> save(const char *slug = "royal-blue") {
    return run(container->read(storefrontBrandControllerProvider)->save(QString::fromLatin1(slug)));
  }
  int siteConfigReads() const { return int(requestsTo("GET", "/api/site-config").size()); }
};

TEST_F(StorefrontBrandTest, ASavedPresetReloadsTheSiteConfiguration) {
  // This save runs before activate, so it meets the state without a workspace and must end before
  // a request is sent.
  const auto none = save();
  ASSERT_TRUE(none.isErr());
  EXPECT_EQ(none.error().typeName(), QStringLiteral("StorefrontBrandNoWorkspace"));
  EXPECT_EQ(none.error().message, QStringLiteral("No active workspace"));
  EXPECT_EQ(server.requestCount(), 0);

  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(Json{{"theme_preset", "emerald-trust"}}));
  // The listener keeps the configuration provider in use. A provider that nobody listens to would
  // have no reason to read again after a save, and the second GET could not be observed.
  const ProviderSubscription held = container->listen(siteConfigProvider, [](const auto &, const auto &) {});
  // The first read has to reach the server before the save. Otherwise the second count could not
  // be told from a late first read.
  ASSERT_TRUE(test::processEventsUntil([&] { return siteConfigReads() == 1; }));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::json(200, R"({"ok": true})"));
  EXPECT_TRUE(save().isOk());
  // The body holds the preset alone, so a save leaves the other site settings out of the request.
  EXPECT_EQ(onlyBody("POST", "/api/site-config"), QStringLiteral(R"({"theme_preset":"royal-blue"})"));
  EXPECT_TRUE(test::processEventsUntil([&] { return siteConfigReads() == 2; }));
  // The reload is left to finish before the fixture is taken down. The outcome is not checked, as
  // the count above has already settled the test.
  test::processEventsUntil([&] { return !container->read(siteConfigProvider).isLoading(); });
}

TEST_F(StorefrontBrandTest, RefusalsMapToTheirErrorsAndLeaveTheSiteConfiguration) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(Json::object()));
  const ProviderSubscription held = container->listen(siteConfigProvider, [](const auto &, const auto &) {});
  ASSERT_TRUE(test::processEventsUntil([&] { return siteConfigReads() == 1; }));
  // A null message means that the text is not checked, while a null code means that the error must
  // carry no code. The first case arrives with status 200 and is refused by "ok": false in its
  // body, so the status alone does not decide. Just the rejected preset keeps the server's code,
  // and a 500 with a plain body counts as a network error.
  const struct {
    LoopbackHttpResponse answer;
    const char *type;
    const char *message;
    const char *code;
  } cases[] = {
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "session_expired", "message": "Sign in again"}})"),
       "StorefrontBrandForbidden", "Sign in again", nullptr},
      {errorCode(403, "forbidden", "Owners only"), "StorefrontBrandForbidden", "Owners only", nullptr},
      {errorCode(422, "invalid_preset", "Unknown preset"), "StorefrontBrandRejected", "Unknown preset", "invalid_preset"},
      {LoopbackHttpResponse::text(500, "down"), "StorefrontBrandNetworkError", nullptr, nullptr},
  };
  for (const auto &c : cases) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), c.answer);
    const auto result = save("paper-white");
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type));
    if (c.message) {
      EXPECT_EQ(result.error().message, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(result.error().code, c.code ? std::optional<QString>(QString::fromLatin1(c.code)) : std::nullopt);
  }

  server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::stalled());
  // The task is started and not awaited, because the answer never comes and the timers have to be
  // moved while it is running.
  auto running = test::api_client_support::startTask(container->read(storefrontBrandControllerProvider)->save(QStringLiteral("midnight")));
  // The four cases above each sent one POST, so the fifth is this one. Waiting for it makes sure
  // the request is under way before the timers move.
  ASSERT_TRUE(test::processEventsUntil([&] { return server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/site-config")) == 5; }));
  // The timers are fake, so nine seconds pass at once. That is enough for the save to give up on
  // the stalled request.
  timers.advance(std::chrono::seconds(9));
  ASSERT_TRUE(test::processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().typeName(), QStringLiteral("StorefrontBrandNetworkError")) << "a time-out";
  // A reload would start from the event loop, so the loop is given a short while to show one
  // before the count is trusted.
  EXPECT_FALSE(test::processEventsUntil([&] { return siteConfigReads() > 1; }, 20)) << "no failure reloads it";
  EXPECT_EQ(siteConfigReads(), 1) << "no failure reloads it";
}

}  // namespace
}  // namespace tavro::auth_flow_test
