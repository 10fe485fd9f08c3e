/*
 * Checks how a workspace slug becomes an origin and how environment variables replace the built-in
 * origins. The slug tests set the strict check, which takes the text as it stands, beside the
 * origin lookup, which trims first and answers a bad slug with an error value. The override tests
 * set the variable of each service origin, read the origins again in the same process and then
 * unset the variables. The environment belongs to the whole process, so a variable left set would
 * reach later tests.
 */
#include "tavrolinde_mobile/src/net/endpoints.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace endpoints_test {

TEST(WorkspaceSlugTest, FollowsTheLowerCaseLabelRule) {
  // 1 + 61 + 1 = 63 characters, the longest label accepted; the row that appends one more letter
  // has 64 and is refused.
  const QString sixtyThree = QStringLiteral("a") + QString(61, QLatin1Char('b')) + QStringLiteral("c");
  struct Row {
    QString slug;
    bool valid;
    // Defaults to the member before it, so a row names a third value just where the two functions
    // differ: outer white space fails the check but is trimmed away by the origin lookup.
    bool validOnceTrimmed = valid;
  };
  const Row rows[] = {
      {QStringLiteral("a"), true},
      {QStringLiteral("7"), true},
      {QStringLiteral("ab-cd"), true},
      {QStringLiteral("a-b"), true},
      {QStringLiteral("shop-24x7"), true},
      {sixtyThree, true},
      {sixtyThree + QStringLiteral("d"), false},
      {QString(), false},
      {QStringLiteral("-shop"), false},
      {QStringLiteral("shop-"), false},
      {QStringLiteral("Shop"), false},
      {QStringLiteral("shop\n"), false, true},
      {QStringLiteral(" shop"), false, true},
      {QStringLiteral("shop.bd"), false},
      {QStringLiteral("shop_bd"), false},
      {QStringLiteral("দোকান"), false},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(isValidWorkspaceSlug(row.slug), row.valid) << row.slug.toStdString();
    EXPECT_EQ(workerUrlForSlug(row.slug).isOk(), row.validOnceTrimmed) << row.slug.toStdString();
  }
}

TEST(WorkspaceSlugTest, OriginForASlugTrimsButTheCheckDoesNot) {
  const auto origin = workerUrlForSlug(QStringLiteral("  shop \t"));
  ASSERT_TRUE(origin.isOk());
  EXPECT_EQ(origin.value(), apiOrigin());
  EXPECT_FALSE(isValidWorkspaceSlug(QStringLiteral("  shop \t")));
  // Every slug and business type shares the one origin.
  EXPECT_EQ(workerUrlForSlug(QStringLiteral("other"), QStringLiteral("motors")).value(), apiOrigin());
  EXPECT_EQ(signupWorkerBaseUrl(QStringLiteral("gadget")), apiOrigin());
  EXPECT_TRUE(apiOrigin().startsWith(QStringLiteral("https://")));
}

TEST(WorkspaceSlugTest, BadSlugIsAnArgumentErrorNamingIt) {
  // The error carries the slug that was passed in, so a caller can show the user what was refused;
  // an empty slug is reported the same way.
  for (const QString &slug : {QString(), QStringLiteral("Bad Slug")}) {
    const auto origin = workerUrlForSlug(slug);
    ASSERT_TRUE(origin.isErr());
    EXPECT_EQ(origin.error(),
              (InvalidArgument{QStringLiteral("slug"), QStringLiteral("invalid RFC-1035 subdomain"), slug}));
  }
}

TEST(AppFlavorTest, PharmacyEditionIsVirarozi) {
  setAppFlavorVertical();
  EXPECT_EQ(appFlavorVertical(), QStringLiteral("virarozi"));
}

}  // namespace endpoints_test
}  // namespace tavro::test

namespace tavro::test {
namespace endpoints_test {

// The origin a local server takes over with: only a bare https origin or plain http on this machine, for
// every origin the program calls.
TEST(ServiceOriginOverrideTest, EachOriginTakesOnlyABareSafeOrigin) {
  // Outer spaces and a lone trailing slash are removed before use. The same host passes with https
  // and fails with http, and a user name, a path or another scheme sends the reader back to the
  // built-in origin.
  const struct {
    const char *value;
    const char *expected;  // nullptr: the built-in origin stays
  } cases[] = {
      {"http://127.0.0.1:4567", "http://127.0.0.1:4567"},
      {" http://localhost:8080/ ", "http://localhost:8080"},
      {"https://api.example.test", "https://api.example.test"},
      {"http://api.example.test", nullptr},
      {"http://user:pw@127.0.0.1:4567", nullptr},
      {"http://127.0.0.1:4567/api", nullptr},
      {"ftp://127.0.0.1", nullptr},
      {"not a url", nullptr},
  };
  const QString builtIn = QStringLiteral("https://built-in.example.test");
  for (const ServiceOrigin which : kServiceOrigins) {
    const char *variable = serviceOriginVariable(which);
    for (const auto &c : cases) {
      // The variable changes between calls in one process, so configuredOrigin has to read it on
      // every call; a value remembered from the first row would fail the next ones.
      qputenv(variable, c.value);
      EXPECT_EQ(configuredOrigin(which, builtIn), c.expected ? QString::fromLatin1(c.expected) : builtIn)
          << variable << " " << c.value;
    }
    // The checks above are EXPECTs, which do not leave the test, so this line runs even after a
    // failed row.
    qunsetenv(variable);
    EXPECT_EQ(configuredOrigin(which, builtIn), builtIn) << variable;
  }
}

// Each call site of an origin reads it from its variable, and keeps its own built-in value without one.
TEST(ServiceOriginOverrideTest, EveryAddressTheProgramCallsFollowsItsSetting) {
  const QString local = QStringLiteral("http://127.0.0.1:4567");
  // Builds a new container on each call, so a provider value read in an earlier round cannot stand
  // in for the current one.
  const auto readAll = [] {
    const PlatformStatusOrigins status = PlatformStatusOrigins::defaults();
    ProviderContainer container;
    return QStringList{apiOrigin(),
                       workerUrlForSlug(QStringLiteral("shop")).value(),
                       signupWorkerBaseUrl(QStringLiteral("gadget")),
                       container.read(defaultApiOriginProvider),
                       catalogOrigin(),
                       container.read(catalogOriginProvider),
                       surgicalCatalogImageOrigin(),
                       container.read(surgicalCatalogImageOriginProvider),
                       status.pharmacy,
                       status.supermarket,
                       status.gadget,
                       status.motors,
                       container.read(platformStatusOriginsProvider).pharmacy};
  };
  // Taken before any variable is set, as the reference for the last comparison. It presumes that
  // the test run itself starts without these variables.
  const QStringList builtIn = readAll();
  for (const QString &origin : builtIn) EXPECT_TRUE(origin.startsWith(QStringLiteral("https://"))) << origin.toStdString();
  // With two different built-in values, the last comparison can show a call site that falls back
  // to the wrong one.
  EXPECT_NE(catalogOrigin(), apiOrigin());
  for (const ServiceOrigin which : kServiceOrigins) qputenv(serviceOriginVariable(which), local.toUtf8());
  for (const QString &origin : readAll()) EXPECT_EQ(origin, local);
  for (const ServiceOrigin which : kServiceOrigins) qunsetenv(serviceOriginVariable(which));
  // The lists compare entry by entry, so each call site must return to its own value, not just to
  // some https origin.
  EXPECT_EQ(readAll(), builtIn);
}

}  // namespace endpoints_test
}  // namespace tavro::test
