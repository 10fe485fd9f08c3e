/*
 * Runs the preferences, the active workspace and the app theme together and checks that a change
 * reaches the theme, the colour watchers and the shown texts. The expectations follow the setters
 * with no turn of the event loop between them, so updates have to arrive synchronously. A preset
 * chosen in the preferences wins over the one the business vertical brings.
 */
#include "tavrolinde_mobile/src/widgets/app_appearance.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(PreferencesAppearance, ThePreferencesDriveTheThemeAndTheLanguageLive) {
  const QLocale savedLocale;
  QTemporaryDir dir;
  std::vector<Override> overrides;
  // A store in a fresh temporary folder means no earlier preference can colour the first
  // expectations.
  overrides.push_back(overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(dir.path())));
  ProviderContainer container(std::move(overrides));
  AppTheme theme;
  {
    // The inner block ends the appearance and the window while the container and the theme they
    // use still exist.
    AppAppearance appearance(container, theme);
    EXPECT_EQ(theme.preset().slug, QStringLiteral("emerald-trust"));
    EXPECT_EQ(theme.brightness(), systemBrightness());

    QWidget window;
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("appearance-label"));
    auto retranslate = [label] { label->setText(trEnBn(label, QStringLiteral("Today"), QStringLiteral("আজ"))); };
    retranslate();
    watchLocale(label, retranslate);
    QRgb seenBg = 0;
    ViraroziColors::watch(label, [&](const ViraroziColors &c) { seenBg = c.rgba(ColorToken::bg); });

    auto &preferences = container.notifier(preferencesProvider);
    preferences.setThemeMode(ThemeMode::dark);
    EXPECT_EQ(theme.brightness(), Brightness::dark);
    EXPECT_EQ(seenBg, 0xFF09090Bu);

    test::activateWorkspace(container, Workspace{QStringLiteral("bike-hub"), QStringLiteral("https://w")});
    test::activateVertical(container, BusinessVertical::motors);
    // No preset has been picked yet, so the vertical decides it; the dark mode set before stays.
    EXPECT_EQ(theme.preset().slug, QStringLiteral("zephorn-drive"));
    EXPECT_EQ(seenBg, 0xFF0A0E17u);

    preferences.setPresetSlug(QStringLiteral("paper-white"));
    preferences.setThemeMode(ThemeMode::light);
    EXPECT_EQ(theme.preset().slug, QStringLiteral("paper-white"));
    EXPECT_EQ(seenBg, 0xFFFBFAF7u);

    preferences.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
    EXPECT_EQ(label->text(), QStringLiteral("আজ"));
    preferences.setLocale(QLocale(QLocale::English));
    EXPECT_EQ(label->text(), QStringLiteral("Today"));
  }
  // The language switches above reach beyond this test's objects, so the first locale is put back
  // for later tests.
  setAppLocale(savedLocale);
}

TEST(PreferencesAppearance, ThemeModesMapToBrightness) {
  EXPECT_EQ(brightnessForMode(ThemeMode::light), Brightness::light);
  EXPECT_EQ(brightnessForMode(ThemeMode::dark), Brightness::dark);
  EXPECT_EQ(brightnessForMode(ThemeMode::system), systemBrightness());
}

}  // namespace
}  // namespace tavro
