// The themes client against a loopback server: the theme read from the workspace, its fallbacks and the
// error classes.
#include "tavrolinde_mobile/src/net/themes_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Reads the current theme from /api/tenants/me through the themes client and checks the fallback
// for unusable ids and the class given to each failure. Each row queues one answer and makes one
// call, so a single client serves the whole table.
class ThemesClientTest : public ApiClientFixture {};

TEST_F(ThemesClientTest, TheThemeIdIsReadExactlyOrFallsBackToMinimal) {
  // Matching is case-sensitive, so "Warm" is unknown and gives minimal, as do the empty text and a
  // number.
  const std::pair<Json, const char *> cases[] = {{"warm", "warm"}, {"classic", "classic"}, {"Warm", "minimal"}, {"", "minimal"},
                                                 {3, "minimal"},     {nullptr, "minimal"}};
  ThemesClient client(makeClient());
  for (const auto &[value, id] : cases) {
    Json data = Json::object({{"slug", "shop"}});
    // A null row stands for a workspace without the key: it is left out, not sent as JSON null.
    if (!value.is_null()) data["theme_id"] = value;
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(data));
    const Result<ThemeId, ThemesError> theme = run(client.getCurrentTheme());
    ASSERT_TRUE(theme.isOk()) << value.dump();
    EXPECT_EQ(theme.value().toString(), QStringLiteral("ThemeId(") + QLatin1String(id) + QLatin1Char(')'));
  }
  EXPECT_EQ(ThemeId::fromValue(QStringLiteral("modern")).title, QStringLiteral("Modern"));
  EXPECT_EQ(ThemeId::all().size(), 5);
  // The hash must not depend on the title, since an equal id with empty other fields has to hash
  // alike.
  EXPECT_EQ(qHash(ThemeId::fromValue(QStringLiteral("warm"))), qHash(ThemeId{QStringLiteral("warm"), {}, {}}));
}

TEST_F(ThemesClientTest, ErrorsMapToTheirClasses) {
  // The 422 is classed as a network error, not as a server error like the 500.
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
  } cases[] = {{errorCode(401, "session_expired", "Out"), "ThemesUnauthorizedError"},
               {errorCode(422, "invalid_tenant", "Bad"), "ThemesNetworkError"},
               {errorCode(500, "boom", "Down"), "ThemesServerError"}};
  ThemesClient client(makeClient());
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), c.response);
    const Result<ThemeId, ThemesError> theme = run(client.getCurrentTheme());
    ASSERT_TRUE(theme.isErr());
    EXPECT_EQ(theme.error().typeName(), QLatin1String(c.type));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
