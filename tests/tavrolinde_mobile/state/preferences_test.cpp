/*
 * Checks how the user's preferences are loaded, changed, published and stored, and what is derived
 * from them. Each container reads its preferences from a secure store over a temporary folder, and
 * the setters of the notifier publish the new value to listeners and write it back as one JSON
 * text. Tests look at the folder through a separate store object, so they see what was really
 * written and not what the notifier remembers. A slow, failing store covers the time before
 * loading ends and writes that throw. The remaining tests cover the lenient decoder, the order in
 * which the theme preset is decided, and the wire names of the operator roles.
 */
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <qcoro/qcorotimer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// The temporary folder is the only state that outlives a container within a test. Making a second
// container over it plays the part of a restart.
class PreferencesTest : public ::testing::Test {
 protected:
  // Gives a new store object on each call, so two callers share the folder but no object.
  std::shared_ptr<SecureStore> storeIn(const QString &folder) { return std::make_shared<SecureStore>(folder); }

  // Reads through a fresh store, past the container under test. A missing key gives nullopt, which
  // is how tests tell "never written" from "written with defaults".
  std::optional<QString> stored(const char *key) {
    return test::awaitTask(storeIn(dir_.path())->read(QString::fromLatin1(key)));
  }

  // The container shares ownership of the store, so a test may also keep its own pointer to
  // inspect or reconfigure it.
  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<SecureStore> store) {
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(secureStoreProvider, store));
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }

  // Deleted with the fixture, after the containers and stores local to a test body are gone.
  QTemporaryDir dir_;
};

TEST_F(PreferencesTest, DefaultsAreEnglishFollowTheSystemAndNoPreset) {
  auto container = containerWith(storeIn(dir_.path()));
  const Preferences p = container->read(preferencesProvider);
  EXPECT_EQ(p.locale.language(), QLocale::English);
  EXPECT_EQ(p.themeMode, ThemeMode::system);
  EXPECT_TRUE(p.presetSlug.isEmpty());
  EXPECT_FALSE(p.sidebarCollapsed);
  EXPECT_TRUE(p.collapsedNavSections.isEmpty());
}

TEST_F(PreferencesTest, ChangesArePublishedAtOnceAndSurviveARestart) {
  {
    auto container = containerWith(storeIn(dir_.path()));
    QList<Preferences> seen;
    // The subscription object has to be kept in a variable for as long as changes should be
    // counted. Listening does not report the current value, which is why the first change makes
    // the list one long.
    auto subscription = container->listen(preferencesProvider,
                                          [&](const auto &, const Preferences &next) { seen << next; });
    auto &notifier = container->notifier(preferencesProvider);
    notifier.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
    // No event loop runs between the setter and this check: the listener has been called by the
    // time the setter returns.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.last().locale.language(), QLocale::Bengali);
    notifier.setThemeMode(ThemeMode::dark);
    notifier.setPresetSlug(QStringLiteral("midnight"));
    notifier.toggleSidebar();
    notifier.toggleNavSection(QStringLiteral("sales"));
    notifier.setNavSectionCollapsed(QStringLiteral("inventory"), true);
    // One publication for each call: locale, mode, preset, sidebar and the two sections make 1 + 1
    // + 1 + 1 + 2 = 6.
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(container->read(preferencesProvider).themeMode, ThemeMode::dark);
  }
  // A new process: a new container and store object over the same folder.
  auto container = containerWith(storeIn(dir_.path()));
  // With the plain store, the very first read already has the stored values; no events need to be
  // processed first.
  const Preferences p = container->read(preferencesProvider);
  EXPECT_EQ(p.locale.language(), QLocale::Bengali);
  EXPECT_EQ(p.themeMode, ThemeMode::dark);
  EXPECT_EQ(p.presetSlug, QStringLiteral("midnight"));
  EXPECT_TRUE(p.sidebarCollapsed);
  EXPECT_EQ(p.collapsedNavSections, (QSet<QString>{QStringLiteral("sales"), QStringLiteral("inventory")}));
  // The whole text is compared, so key names and key order count too. The locale is stored as its
  // language alone (Bengali of Bangladesh becomes "bn"), and the sections are sorted, although
  // "sales" was collapsed before "inventory".
  EXPECT_EQ(stored(kPreferencesStoreKey),
            QStringLiteral(R"({"locale":"bn","theme_preset":"midnight","theme_mode":"dark","sidebar_collapsed":true,)"
                           R"("sidebar_collapsed_sections":["inventory","sales"]})"));
}

TEST_F(PreferencesTest, TheValueOfEarlierBuildsIsReadOnceIntoTheNewKey) {
  auto store = storeIn(dir_.path());
  // The old value differs in form as well as in key: the preset is under "preset_slug" instead of
  // "theme_preset", and the locale carries a country. The current decoder reads "bn_BD" as
  // English, so migration needs its own reading of these fields.
  test::awaitTask(store->write(QString::fromLatin1(kLegacyPreferencesStoreKey),
                               QStringLiteral(R"({"theme_mode":"light","locale":"bn_BD","preset_slug":"terracotta"})")));
  {
    auto container = containerWith(store);
    const Preferences p = container->read(preferencesProvider);
    EXPECT_EQ(p.themeMode, ThemeMode::light);
    EXPECT_EQ(p.locale.language(), QLocale::Bengali);
    EXPECT_EQ(p.presetSlug, QStringLiteral("terracotta"));
  }
  // The old key must be gone and the new one filled by a mere read: no setter was called in the
  // block above.
  EXPECT_EQ(stored(kLegacyPreferencesStoreKey), std::nullopt);
  const Preferences migrated = decodePreferences(stored(kPreferencesStoreKey).value_or(QString()));
  EXPECT_EQ(migrated.themeMode, ThemeMode::light);
  EXPECT_EQ(migrated.presetSlug, QStringLiteral("terracotta"));
  EXPECT_EQ(migrated.languageCode(), QStringLiteral("bn"));

  // Once the new key exists, an old value (left by an older build run since) is not read again.
  test::awaitTask(store->write(QString::fromLatin1(kLegacyPreferencesStoreKey), QStringLiteral(R"({"theme_mode":"dark"})")));
  // The new key holds "light" and the old one now says "dark", so the answer shows which of them
  // was read.
  auto container = containerWith(storeIn(dir_.path()));
  EXPECT_EQ(container->read(preferencesProvider).themeMode, ThemeMode::light);
}

TEST_F(PreferencesTest, OnlyRealChangesOfTheSidebarAreWrittenWhileModesAlwaysAre) {
  auto container = containerWith(storeIn(dir_.path()));
  auto &notifier = container->notifier(preferencesProvider);
  // Sets the starting point before the listener is attached: "reports" is collapsed, so collapsing
  // it again below is no change.
  notifier.setNavSectionCollapsed(QStringLiteral("reports"), true);
  int changes = 0;
  auto subscription = container->listen(preferencesProvider, [&](const auto &, const auto &) { ++changes; });
  const auto key = QString::fromLatin1(kPreferencesStoreKey);
  // Removing the key turns it into a write detector: if it is there again later, something has
  // written since.
  auto removeStored = [&] { test::awaitTask(storeIn(dir_.path())->remove(key)); };

  removeStored();
  // Three calls that ask for what already holds: "reports" is collapsed, "other" never was, and
  // the sidebar is open by default. Neither a publication nor a write may follow.
  notifier.setNavSectionCollapsed(QStringLiteral("reports"), true);
  notifier.setNavSectionCollapsed(QStringLiteral("other"), false);
  notifier.setSidebarCollapsed(false);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(stored(kPreferencesStoreKey), std::nullopt) << "nothing changed, nothing written";

  // The system mode is already in force, yet this setter writes without comparing. The key must
  // therefore return, unlike after the section and sidebar calls above.
  notifier.setThemeMode(ThemeMode::system);
  EXPECT_TRUE(stored(kPreferencesStoreKey).has_value()) << "the mode in force is written all the same";
  removeStored();
  notifier.setPreset(QString());
  EXPECT_TRUE(stored(kPreferencesStoreKey).has_value());

  notifier.toggleNavSection(QStringLiteral("reports"));
  EXPECT_TRUE(container->read(preferencesProvider).collapsedNavSections.isEmpty());
  // The toggle goes between two languages only, so two calls lead back to English.
  notifier.toggleLocale();
  EXPECT_EQ(container->read(preferencesProvider).languageCode(), QStringLiteral("bn"));
  notifier.toggleLocale();
  EXPECT_EQ(container->read(preferencesProvider).languageCode(), QStringLiteral("en"));
}

// A store whose reads wait a moment, so a change can come before loading ends; writes may be made to fail.
class PreferencesSlowStore final : public SecureStore {
 public:
  explicit PreferencesSlowStore(const QString &folder) : SecureStore(folder) {}
  // The key is taken by value because the coroutine uses it after its caller may have moved on; a
  // reference could dangle across a suspension.
  QCoro::Task<std::optional<QString>> read(QString key) override {
    // Read when asked (operations on a key keep their order), answered a moment later.
    std::optional<QString> value = co_await SecureStore::read(key);
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    // Nothing is awaited between this flag and the return, so a test that polls the flag sees it
    // in the same turn of the event loop in which the value is handed back.
    readDone = true;
    co_return value;
  }
  QCoro::Task<void> write(QString key, QString value) override {
    // Counted before the failure below, so the number is of attempts, not of successful writes.
    ++writes;
    // Thrown inside a coroutine, so the exception is kept in the returned task and comes out where
    // that task is awaited, not at the call itself.
    if (failWrites) throw std::runtime_error("disk full");
    co_await SecureStore::write(key, value);
  }
  int writes = 0;
  bool failWrites = false;
  bool readDone = false;
};

TEST_F(PreferencesTest, AChangeMadeWhileLoadingIsLaidOverTheStoredValue) {
  auto store = std::make_shared<PreferencesSlowStore>(dir_.path());
  // The qualified call goes straight to the base class, so seeding neither counts as a write nor
  // obeys the failure switch.
  test::awaitTask(store->SecureStore::write(QString::fromLatin1(kPreferencesStoreKey),
                                            QStringLiteral(R"({"theme_mode":"light","locale":"bn","theme_preset":"teal"})")));
  auto container = containerWith(store);
  auto &notifier = container->notifier(preferencesProvider);
  // Comes within the 30 ms the read is held back, so the notifier does not know the stored fields
  // yet. When they arrive, "dark" must replace the stored "light" while "bn" and "teal" are taken
  // over.
  notifier.setThemeMode(ThemeMode::dark);
  ASSERT_TRUE(test::processEventsUntil([&] { return store->readDone; }));
  const Preferences p = container->read(preferencesProvider);
  EXPECT_EQ(p.themeMode, ThemeMode::dark) << "the change wins over the stored field";
  EXPECT_EQ(p.locale.language(), QLocale::Bengali) << "the other stored fields are kept";
  EXPECT_EQ(p.presetSlug, QStringLiteral("teal"));
  // Comparing the whole decoded value catches a write that holds only the changed field and would
  // lose the language and preset at the next start.
  EXPECT_EQ(decodePreferences(stored(kPreferencesStoreKey).value_or(QString())), p) << "and the merge is written";
}

TEST_F(PreferencesTest, AFailedWriteIsNotTheCallersProblem) {
  auto store = std::make_shared<PreferencesSlowStore>(dir_.path());
  store->failWrites = true;
  auto container = containerWith(store);
  auto &notifier = container->notifier(preferencesProvider);
  EXPECT_NO_THROW(notifier.setLocale(QLocale(QLocale::Bengali)));
  // Checked without running the event loop: the setter attempts its write itself, before loading
  // has ended, and does not try again at once.
  EXPECT_EQ(store->writes, 1);
  // The published value stays changed although nothing reached the store; a failed write does not
  // roll it back.
  EXPECT_EQ(container->read(preferencesProvider).languageCode(), QStringLiteral("bn"));
}

TEST(PreferencesCodec, DecodesLenientlyFieldByField) {
  struct Case {
    const char *text;
    ThemeMode mode;
    const char *language;
    const char *slug;
    bool sidebar;
    QSet<QString> sections;
  };
  // A field that can't be used falls back to its default and leaves its neighbours alone. In the
  // second case "Dark" has the wrong letter case, "bn_BD" is no known language code and "yes" is
  // not a boolean, so all three become defaults. In the third, 1 and null are dropped from the
  // sections and the repeated "b" counts once. Text that is not a JSON object gives defaults
  // throughout.
  const Case cases[] = {
      {R"({"theme_mode":"dark"})", ThemeMode::dark, "en", "", false, {}},
      {R"({"theme_mode":"Dark","locale":"bn_BD","theme_preset":"","sidebar_collapsed":"yes"})", ThemeMode::system,
       "en", "", false, {}},
      {R"({"theme_mode":"light","locale":"bn","theme_preset":"terracotta","sidebar_collapsed":true,)"
       R"("sidebar_collapsed_sections":["b",1,null,"a","b"]})",
       ThemeMode::light, "bn", "terracotta", true, {QStringLiteral("a"), QStringLiteral("b")}},
      {R"({"theme_mode":3,"locale":null,"sidebar_collapsed_sections":"a"})", ThemeMode::system, "en", "", false, {}},
      {"not json", ThemeMode::system, "en", "", false, {}},
      {"[1,2]", ThemeMode::system, "en", "", false, {}},
  };
  for (const Case &c : cases) {
    const Preferences p = decodePreferences(QString::fromUtf8(c.text));
    EXPECT_EQ(p.themeMode, c.mode) << c.text;
    EXPECT_EQ(p.languageCode(), QString::fromLatin1(c.language)) << c.text;
    EXPECT_EQ(p.presetSlug, QString::fromLatin1(c.slug)) << c.text;
    EXPECT_EQ(p.sidebarCollapsed, c.sidebar) << c.text;
    EXPECT_EQ(p.collapsedNavSections, c.sections) << c.text;
  }
  // Picks the case with the mixed section list by its position, so a case inserted before it would
  // change what is tested. Sorting matters because a QSet has no dependable order: without it,
  // equal preferences could be written as different texts.
  const Preferences mixed = decodePreferences(QString::fromUtf8(cases[2].text));
  EXPECT_EQ(QString::fromUtf8(dumpJsonBytes(mixed.toJson()["sidebar_collapsed_sections"])), QStringLiteral(R"(["a","b"])"))
      << "written back sorted";
}

TEST(PreferencesEffectivePreset, StoredSlugElseTheBusinessTypeElseTheBuild) {
  struct Case {
    const char *stored;
    // Says whether a workspace is active. When it is false the workspace column must be ignored,
    // as in the supermarket row that yields the gadget build's preset.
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
  // With no slug stored and no workspace activated, the result rests on the vertical this test was
  // built for.
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("emerald-trust"));
  Workspace mart;
  mart.slug = QStringLiteral("dhaka-mart");
  mart.workerUrl = QStringLiteral("https://x");
  mart.businessType = QStringLiteral("supermarket");
  test::activateWorkspace(*container, mart);
  // Reading the provider again is enough: it follows the active workspace, whose business type
  // arrives as text and not as the enum.
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("super-fresh"));
  // No workspace is active: the build's vertical decides.
  test::activateWorkspace(*container, std::nullopt);
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("emerald-trust"));
  test::activateWorkspace(*container, mart);
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("super-fresh"));
  // The supermarket workspace is still active here, so the new result proves that the user's own
  // choice comes before the business type.
  container->notifier(preferencesProvider).setPresetSlug(QStringLiteral("royal-blue"));
  EXPECT_EQ(container->read(effectivePresetSlugProvider), QStringLiteral("royal-blue"));
}

TEST(PreferencesOperatorRole, WireNamesInOrder) {
  // The position in this array is cast to the enum below, so the names must stand in the order of
  // the enumerators. Reordering either side alone breaks the test.
  const char *names[] = {"owner", "admin", "pharmacist", "supervisor", "cashier", "viewer"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(operatorRoleFromWire(QString::fromLatin1(names[i])), static_cast<OperatorRole>(i));
    EXPECT_EQ(operatorRoleWireName(static_cast<OperatorRole>(i)), QString::fromLatin1(names[i]));
  }
  // Matching is exact: a capital letter, a name not in the list and a missing value all give the
  // unknown role instead of a near match.
  EXPECT_EQ(operatorRoleFromWire(QStringLiteral("Owner")), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleFromWire(QStringLiteral("manager")), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleFromWire(std::nullopt), OperatorRole::unknown);
  EXPECT_EQ(operatorRoleWireName(OperatorRole::unknown), QStringLiteral("unknown"));
}

}  // namespace
}  // namespace tavro
