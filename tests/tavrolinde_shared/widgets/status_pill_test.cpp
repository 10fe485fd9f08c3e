/*
 * Checks the status pill's text, colours and icon for a table of connection statuses, then its
 * reaction to changes and to a lack of width. The style lookup is tested directly for the icon,
 * while text and colours are read from pills built on a page. The page supplies the language and
 * the colours, so the same status is tried on an English and a Bengali page.
 */
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(StatusPillTest, TableOfStatuses) {
  struct Case {
    ConnectionStatus status;
    const char *english;
    const char *bengali;
    ColorToken text;
    ColorToken pill;
  };
  const Case cases[] = {
      {ConnectionStatus::online, "Online", "অনলাইন", ColorToken::success, ColorToken::successSubtle},
      {ConnectionStatus::offline, "Offline", "অফলাইন", ColorToken::danger, ColorToken::dangerSubtle},
      {ConnectionStatus::syncing, "Syncing…", "সিঙ্ক হচ্ছে…", ColorToken::info, ColorToken::infoSubtle},
      {ConnectionStatus::mock, "Mock data", "নমুনা ডেটা", ColorToken::warning, ColorToken::warningSubtle},
      {ConnectionStatus::cached, "Offline · cached", "অফলাইন · ক্যাশড", ColorToken::info, ColorToken::infoSubtle},
  };
  // One page per language lets each status be checked in both without switching a page between
  // rows.
  TokenPage english;
  TokenPage bengali(Brightness::light, true);
  for (const Case &c : cases) {
    const StatusPillStyle style = statusPillStyle(c.status);
    // The style names its icon by string, so a misspelt name would still compile; this catches a
    // name with no bundled icon.
    EXPECT_TRUE(hasBundledIcon(style.icon)) << style.icon.toStdString();
    auto *en = new StatusPill(c.status, english.page());
    EXPECT_EQ(en->text(), QString::fromUtf8(c.english));
    EXPECT_EQ(en->look().foreground, c.text);
    EXPECT_EQ(en->look().background, c.pill);
    auto *bn = new StatusPill(c.status, bengali.page());
    EXPECT_EQ(bn->text(), QString::fromUtf8(c.bengali));
  }
  // The offline and cached states share the no-connection glyph.
  EXPECT_EQ(statusPillStyle(ConnectionStatus::offline).icon, statusPillStyle(ConnectionStatus::cached).icon);
}

TEST(StatusPillTest, FollowsALanguageSwitchAndPaintsItsColours) {
  TokenPage tokens;
  auto *pill = new StatusPill(ConnectionStatus::offline, tokens.page());
  // The language changes after the pill was built, so its text has to be renewed in place. The
  // later status change must then use the new language too.
  tokens.setBengali(true);
  EXPECT_EQ(pill->text(), QStringLiteral("অফলাইন"));
  pill->setStatus(ConnectionStatus::online);
  EXPECT_EQ(pill->text(), QStringLiteral("অনলাইন"));
  // No layout sizes the pill here, so it gets its preferred size before it is drawn and its height
  // is used to place the sample.
  pill->resize(pill->sizeHint());
  const QImage image = controls_test::grabImage(pill);
  // The capsule is filled with the pill colour; just inside its left rounding it is plain fill.
  EXPECT_EQ(image.pixelColor(pill->height() / 2 + 1, 1), tokens.color(ColorToken::successSubtle));
  EXPECT_FALSE(controls_test::pixelsOfColor(image, tokens.color(ColorToken::success), 60).isEmpty());
}

TEST(StatusPillTest, NarrowPillCutsItsTextWithAnEllipsis) {
  TokenPage tokens;
  auto *pill = new StatusPill(ConnectionStatus::cached, tokens.page());
  pill->resize(pill->sizeHint());
  EXPECT_EQ(pill->shownText(), QStringLiteral("Offline · cached"));
  // At its preferred width the whole text fits; 30 pixels less forces the cut. Only the shown text
  // is shortened, which is why it is read through shownText.
  pill->resize(pill->sizeHint().width() - 30, pill->height());
  EXPECT_TRUE(pill->shownText().endsWith(QStringLiteral("…")));
}

}  // namespace
}  // namespace tavro
