#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"

#include <qcoro/qcorotimer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  std::shared_ptr<SecureStore> storeIn(const QString &folder) { return std::make_shared<SecureStore>(folder); }

  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<SecureStore> store) {
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(secureStoreProvider, store));
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }

  QTemporaryDir dir_;
};

TEST_F(PreferencesTest, DefaultsAreEnglishFollowTheSystemAndNoPreset) {
  auto container = containerWith(storeIn(dir_.path()));
  const Preferences p = container->read(preferencesProvider);
  EXPECT_EQ(p.locale.language(), QLocale::English);
  EXPECT_EQ(p.themeMode, ThemeMode::system);
  EXPECT_TRUE(p.presetSlug.isEmpty());
}

TEST_F(PreferencesTest, ChangesArePublishedAtOnceAndSurviveARestart) {
  {
    auto container = containerWith(storeIn(dir_.path()));
    QList<Preferences> seen;
    auto subscription = container->listen(preferencesProvider,
                                          [&](const auto &, const Preferences &next) { seen << next; });
    auto &notifier = container->notifier(preferencesProvider);
    notifier.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.last().locale.language(), QLocale::Bengali);
    notifier.setThemeMode(ThemeMode::dark);
    notifier.setPresetSlug(QStringLiteral("midnight"));
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(container->read(preferencesProvider).themeMode, ThemeMode::dark);
  }
  // A new process: a new store object over the same folder.
  auto container = containerWith(storeIn(dir_.path()));
  const Preferences p = container->read(preferencesProvider);
  EXPECT_EQ(p.locale.language(), QLocale::Bengali);
  EXPECT_EQ(p.themeMode, ThemeMode::dark);
  EXPECT_EQ(p.presetSlug, QStringLiteral("midnight"));
  const auto stored = test::awaitTask(storeIn(dir_.path())->read(QString::fromLatin1(kPreferencesStoreKey)));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, QStringLiteral(R"({"theme_mode":"dark","locale":"bn","preset_slug":"midnight"})"));
}

// A store whose reads wait until the test lets them finish, and whose writes fail.
class PreferencesSlowStore final : public SecureStore {
 public:
  explicit PreferencesSlowStore(const QString &folder) : SecureStore(folder) {}
  QCoro::Task<std::optional<QString>> read(QString key) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    readDone = true;
    co_return stored.value(key);
  }
  QCoro::Task<void> write(QString, QString) override {
    ++writes;
    throw std::runtime_error("disk full");
    co_return;
  }
  QMap<QString, QString> stored;
  int writes = 0;
  bool readDone = false;
};

TEST_F(PreferencesTest, AChangeMadeWhileLoadingWinsAndAFailedWriteIsNotTheCallersProblem) {
  auto store = std::make_shared<PreferencesSlowStore>(dir_.path());
  store->stored.insert(QString::fromLatin1(kPreferencesStoreKey), QStringLiteral(R"({"theme_mode":"light","locale":"bn"})"));
  auto container = containerWith(store);
  auto &notifier = container->notifier(preferencesProvider);
  EXPECT_NO_THROW(notifier.setThemeMode(ThemeMode::dark));
  EXPECT_EQ(store->writes, 1);
  ASSERT_TRUE(test::processEventsUntil([&] { return store->readDone; }));
  EXPECT_EQ(container->read(preferencesProvider).themeMode, ThemeMode::dark);
  EXPECT_EQ(container->read(preferencesProvider).locale.language(), QLocale::English);
}

TEST(PreferencesCodec, DecodesLeniently) {
  struct Case {
    const char *text;
    ThemeMode mode;
    QLocale::Language language;
    const char *slug;
  };
  const Case cases[] = {
      {R"({"theme_mode":"light","locale":"bn_BD","preset_slug":"terracotta"})", ThemeMode::light, QLocale::Bengali,
       "terracotta"},
      {R"({"theme_mode":"sepia","locale":"fr"})", ThemeMode::system, QLocale::English, ""},
      {R"({"theme_mode":3,"locale":null})", ThemeMode::system, QLocale::English, ""},
      {"not json", ThemeMode::system, QLocale::English, ""},
      {"[1,2]", ThemeMode::system, QLocale::English, ""},
  };
  for (const Case &c : cases) {
    const Preferences p = decodePreferences(QString::fromUtf8(c.text));
    EXPECT_EQ(p.themeMode, c.mode) << c.text;
    EXPECT_EQ(p.locale.language(), c.language) << c.text;
    EXPECT_EQ(p.presetSlug, QString::fromLatin1(c.slug)) << c.text;
  }
}

TEST(PreferencesEffectivePreset, StoredSlugElseTheBusinessTypeElseTheBuild) {
  struct Case {
    const char *stored;
    bool active;
    BusinessVertical workspace;
    BusinessVertical build;
    const char *expected;
  };
  using V = BusinessVertical;
  const Case cases[] = {
      {"midnight", true, V::motors, V::virarozi, "midnight"},
      {"", true, V::supermarket, V::virarozi, "super-fresh"},
      {"", true, V::gadget, V::virarozi, "gadget-emerald"},
      {"", true, V::motors, V::virarozi, "zephorn-drive"},
      {"", true, V::virarozi, V::motors, "emerald-trust"},
      {"", false, V::supermarket, V::gadget, "gadget-emerald"},
      {"", false, V::virarozi, V::virarozi, "emerald-trust"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(effectivePresetSlug(QString::fromLatin1(c.stored), c.active, c.workspace, c.build),
              QString::fromLatin1(c.expected))
        << c.expected;
  }
}

TEST_F(PreferencesTest, EffectivePresetFollowsTheWorkspaceAndThePreferences) {
  auto container = containerWith(storeIn(dir_.path()));
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("emerald-trust"));
  container->set(businessTypeProvider, BusinessVertical::supermarket);
  // No workspace is active: the build's vertical decides.
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("emerald-trust"));
  container->set(activeWorkspaceProvider, Workspace{QStringLiteral("dhaka-mart"), QStringLiteral("https://x")});
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("super-fresh"));
  container->notifier(preferencesProvider).setPresetSlug(QStringLiteral("royal-blue"));
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("royal-blue"));
}

TEST(PreferencesOperatorRole, WireNamesInOrder) {
  const char *names[] = {"owner", "admin", "pharmacist", "supervisor", "cashier", "viewer"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(operatorRoleFromWire(QString::fromLatin1(names[i])), static_cast<OperatorRole>(i));
    EXPECT_EQ(operatorRoleWireName(static_cast<OperatorRole>(i)), QString::fromLatin1(names[i]));
  }
  EXPECT_EQ(operatorRoleFromWire(QStringLiteral("Owner")), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleFromWire(QStringLiteral("manager")), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleFromWire(std::nullopt), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleWireName(OperatorRole::unknown), QStringLiteral("unknown"));
}

}  // namespace
}  // namespace tavro
