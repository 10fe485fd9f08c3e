/*
 * Checks how one version text becomes the version and build number the program shows. The first
 * test feeds texts straight to the split and label functions, the second goes through the provider
 * that reads Qt's application version. That version is shared by the whole process, so the second
 * test saves it first and puts it back.
 */
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tests/support/await_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(AppInfoTest, VersionTextSplitsIntoVersionAndBuildNumber) {
  struct Case {
    const char *text;
    const char *fallbackBuild;
    const char *version;
    const char *build;
  };
  // The fallback build counts only when the text has no plus sign: "2.1.0" with 7 gives build 7,
  // but "3.0.0+" with 9 gives unknown. Without a version part the build is dropped too, so "+42"
  // loses its 42.
  const Case cases[] = {
      {"1.0.11+42", "", "1.0.11", "42"},
      {" 2.1.0 ", "7", "2.1.0", "7"},
      {"2.1.0", "", "2.1.0", "unknown"},
      {"3.0.0+", "9", "3.0.0", "unknown"},
      {"", "5", "unknown", "unknown"},
      {"+42", "", "unknown", "unknown"},
  };
  for (const Case &c : cases) {
    const AppInfo info = appInfoFromVersionText(QString::fromLatin1(c.text), QString::fromLatin1(c.fallbackBuild));
    EXPECT_EQ(info.version, QString::fromLatin1(c.version)) << c.text;
    EXPECT_EQ(info.buildNumber, QString::fromLatin1(c.build)) << c.text;
  }
  EXPECT_EQ(appVersionLabel(appInfoFromVersionText(QStringLiteral("1.0.11+42"))), QStringLiteral("1.0.11 (42)"));
  EXPECT_EQ(appVersionLabel(AppInfo{}), QStringLiteral("—"));
  EXPECT_EQ(appVersionLabel(AppInfo{QStringLiteral("1.4.2"), QString()}), QStringLiteral("1.4.2"));
  EXPECT_EQ(AppInfo{}.knownVersion(), std::nullopt);
}

TEST(AppInfoTest, ReadsTheApplicationVersionElseTheBuildsOwnAndKeepsIt) {
  const QString before = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0+311"));
  {
    ProviderContainer container;
    const AppInfo info = test::awaitTask(container.future(appInfoProvider));
    EXPECT_EQ(info.version, QStringLiteral("4.2.0"));
    EXPECT_EQ(info.buildNumber, QStringLiteral("311"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.9.9"));
    EXPECT_EQ(test::awaitTask(container.future(appInfoProvider)).version, QStringLiteral("4.2.0"))
        << "computed once per run";
  }
  QCoreApplication::setApplicationVersion(QString());
  // Calls the reader directly, because the provider keeps its first result.
  EXPECT_EQ(readAppInfo().version, QStringLiteral(TAVRO_VERSION));
  QCoreApplication::setApplicationVersion(before);

  // A host may report no system version, so only a present one is checked.
  const std::optional<QString> os = detectOsVersion();
  if (os) {
    EXPECT_FALSE(os->isEmpty());
    EXPECT_LE(os->size(), 64);
  }
}

}  // namespace
}  // namespace tavro
