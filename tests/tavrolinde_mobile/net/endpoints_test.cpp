#include "tavrolinde_mobile/src/net/endpoints.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace endpoints_test {

TEST(WorkspaceSlugTest, FollowsTheLowerCaseLabelRule) {
  const QString sixtyThree = QStringLiteral("a") + QString(61, QLatin1Char('b')) + QStringLiteral("c");
  struct Row {
    QString slug;
    bool valid;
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

// The origin a local server takes over with: only a bare https origin or plain http on this machine.
TEST(ApiOriginOverrideTest, TakesOnlyABareSafeOrigin) {
  const QString builtIn = apiOrigin();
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
  for (const auto &c : cases) {
    qputenv("TAVRO_API_ORIGIN", c.value);
    EXPECT_EQ(apiOrigin(), c.expected ? QString::fromLatin1(c.expected) : builtIn) << c.value;
    EXPECT_EQ(workerUrlForSlug(QStringLiteral("shop")).value(), apiOrigin()) << c.value;
  }
  qunsetenv("TAVRO_API_ORIGIN");
  EXPECT_EQ(apiOrigin(), builtIn);
}

}  // namespace endpoints_test
}  // namespace tavro::test
