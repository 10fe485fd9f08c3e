// The decisions of the Win32 forms, which are plain functions so that they run here too.
#include "platform/win32/app_links_win32.h"
#include "platform/win32/pipe_security_win32.h"
#include "platform/win32/title_bar_theme_win32.h"
#include "platform/win32/window_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tavro::win32 {
namespace {

// Position and size are both multiplied by dpi / 96, and the fraction is dropped: at 120 dpi, 10
// becomes 12.5 and then 12, while 1280 becomes exactly 1600.
TEST(WindowsPlacement, TheLogicalWindowIsScaledByTheMonitorsDpiAndTruncated) {
  const WindowPlacement logical{10, 10, 1280, 720};
  struct Case {
    unsigned dpi;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {96, {10, 10, 1280, 720}},
      {120, {12, 12, 1600, 900}},   // 12.5 truncated
      {144, {15, 15, 1920, 1080}},
      {168, {17, 17, 2240, 1260}},  // 17.5 truncated
  };
  for (const Case &c : cases) EXPECT_EQ(scaledPlacement(c.dpi, logical), c.expected) << c.dpi;
}

TEST(WindowsTitleBar, TheRegistryValueChoosesTheTheme) {
  constexpr unsigned long kText = 1;    // REG_SZ
  constexpr unsigned long kQword = 11;  // REG_QWORD
  struct Case {
    const char *name;
    // False when the value could not be read; the theme is then left unchanged, whatever the type
    // and number say.
    bool read;
    unsigned long type;
    unsigned long value;
    TitleBarTheme expected;
  };
  const Case cases[] = {
      {"0: apps use the dark theme", true, kRegistryDword, 0, TitleBarTheme::Dark},
      {"1: light", true, kRegistryDword, 1, TitleBarTheme::Light},
      {"any other number: light", true, kRegistryDword, 7, TitleBarTheme::Light},
      {"missing", false, 0, 0, TitleBarTheme::Unchanged},
      {"a text", true, kText, 0, TitleBarTheme::Unchanged},
      {"a 64-bit number", true, kQword, 0, TitleBarTheme::Unchanged},
  };
  for (const Case &c : cases) EXPECT_EQ(titleBarThemeFromRegistry(c.read, c.type, c.value), c.expected) << c.name;
}

TEST(WindowsTitleBar, ThemeAndAccentChangesReapplyOtherMessagesDoNot) {
  constexpr unsigned kActivate = 0x0006;  // WM_ACTIVATE
  EXPECT_TRUE(reappliesTitleBarTheme(kSettingChangeMessage, L"ImmersiveColorSet"));
  EXPECT_TRUE(reappliesTitleBarTheme(kColorizationChangedMessage, nullptr));
  EXPECT_FALSE(reappliesTitleBarTheme(kSettingChangeMessage, L"Environment"));
  // The setting's name has to match as a whole; a comparison of the beginning alone would accept
  // this one.
  EXPECT_FALSE(reappliesTitleBarTheme(kSettingChangeMessage, L"ImmersiveColorSetX"));
  EXPECT_FALSE(reappliesTitleBarTheme(kSettingChangeMessage, nullptr));
  // The right text does not count when it comes with another message.
  EXPECT_FALSE(reappliesTitleBarTheme(kActivate, L"ImmersiveColorSet"));
}

// Records each attribute it is asked to set and takes only those in `accepted`.
struct RecordingSetter {
  std::vector<unsigned> accepted;
  std::vector<std::pair<unsigned, bool>> calls;
  bool operator()(unsigned attribute, bool dark) {
    calls.emplace_back(attribute, dark);
    return std::find(accepted.begin(), accepted.end(), attribute) != accepted.end();
  }
};

TEST(WindowsTitleBar, DarkModeFallsBackToTheOlderAttributeOnlyWhenTheNewOneIsRefused) {
  using Calls = std::vector<std::pair<unsigned, bool>>;
  RecordingSetter current{{20}, {}};
  // Passed by std::ref so that the calls are recorded in this object and not in a copy.
  EXPECT_TRUE(setImmersiveDarkMode(std::ref(current), true));
  EXPECT_EQ(current.calls, (Calls{{20, true}}));

  RecordingSetter older{{19}, {}};
  EXPECT_TRUE(setImmersiveDarkMode(std::ref(older), false));
  // The refused attribute 20 comes first, then 19 with the same dark flag; the result is true
  // because the second was accepted.
  EXPECT_EQ(older.calls, (Calls{{20, false}, {19, false}}));

  RecordingSetter neither{{}, {}};
  EXPECT_FALSE(setImmersiveDarkMode(std::ref(neither), true));
  EXPECT_EQ(neither.calls, (Calls{{20, true}, {19, true}}));
}

TEST(WindowsAppLinks, EachSchemeOpensTheProgramWithTheLinkQuotedAfterTheMarker) {
  EXPECT_EQ(appLinkClassKey("holvastrine"), L"Software\\Classes\\holvastrine");
  // The program's path is quoted because it contains a space, and %1 so that the link arrives as
  // one argument.
  EXPECT_EQ(appLinkOpenCommand(L"C:\\Program Files\\Tavrolinde\\Tavrolinde.exe"),
            L"\"C:\\Program Files\\Tavrolinde\\Tavrolinde.exe\" --link \"%1\"");
}

TEST(WindowsLinkPipe, ThePipeIsNamedForItsUserAndWritesGoOnlyToTheSameUser) {
  const std::wstring mine = L"S-1-5-21-3623811015-3361044348-30300820-1013";
  // Differs from the first SID in its last digit only, so the pipe name has to carry the whole
  // SID.
  const std::wstring other = L"S-1-5-21-3623811015-3361044348-30300820-1014";
  EXPECT_EQ(appLinkPipeName(mine), L"tavrolinde-app-links-" + mine);
  EXPECT_NE(appLinkPipeName(mine), appLinkPipeName(other));
  EXPECT_EQ(appLinkPipeName(L""), L"");  // no user, no pipe

  struct Case {
    const char *name;
    std::wstring server;
    std::wstring own;
    bool write;
  };
  // Writing needs two known and identical users. The longer SID begins with ours, so a prefix
  // comparison would wrongly match it, and two empty SIDs are equal but still refused.
  const Case cases[] = {
      {"the same user", mine, mine, true},
      {"another user", other, mine, false},
      {"a SID that is longer", mine + L"0", mine, false},
      {"a server whose user could not be read", L"", mine, false},
      {"our own user unknown", L"", L"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(mayWriteToPipeServer(c.server, c.own), c.write) << c.name;
}

}  // namespace
}  // namespace tavro::win32
