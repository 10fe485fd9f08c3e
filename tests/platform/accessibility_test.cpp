/*
 * Checks the path of the accessibility settings from the system's answers to the control kit.
 * SystemAccessibility turns the answers into settings, and an AccessibilityFollower publishes a
 * source's settings to the one AccessibilityFlags instance, whose state shows in
 * Motion::reduced(). A source has to outlive its follower, and a new answer counts only once the
 * source announces a change. The last test covers the choice of Windows messages that call for a
 * new reading.
 */
#include "platform/accessibility.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tests/support/fake_accessibility.h"
#include "platform/win32/accessibility_win32.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Leaves the control kit's flags as it found them.
class AccessibilityPlatform : public ::testing::Test {
 protected:
  // The flags are shared by the whole process, and some tests end with one or both of them on.
  // Without this reset the next test's first check for unreduced motion could fail.
  void TearDown() override { AccessibilityFlags::instance().set(false, false); }
};

// An empty optional means the system gave no answer. The expected pair is reduced motion, then
// high contrast, and the first is the inverse of `animations`: false gives true.
struct SystemAnswerCase {
  const char *name;
  std::optional<bool> animations;
  std::optional<bool> highContrast;
  AccessibilitySettings expected;
};

TEST_F(AccessibilityPlatform, SystemAnswersBecomeTheSettings) {
  const SystemAnswerCase cases[] = {
      {"animations off means reduced motion", false, false, {true, false}},
      {"animations on", true, false, {false, false}},
      {"high contrast on", true, true, {false, true}},
      {"both requested", false, true, {true, true}},
      {"no answer to either is off", std::nullopt, std::nullopt, {false, false}},
      {"an answer to one only", std::nullopt, true, {false, true}},
  };
  for (const SystemAnswerCase &c : cases) {
    auto queries = std::make_unique<FakeAccessibilityQueries>();
    queries->animations = c.animations;
    queries->highContrast = c.highContrast;
    const SystemAccessibility system(std::move(queries));
    EXPECT_EQ(system.read(), c.expected) << c.name;
  }
}

TEST_F(AccessibilityPlatform, AChangeTheSystemAnnouncesIsReadAgainAndReachesMotionAtOnce) {
  auto owned = std::make_unique<FakeAccessibilityQueries>();
  // Ownership moves into `system` below, so this plain pointer is the way to change the answers
  // later; it is valid only while `system` lives.
  FakeAccessibilityQueries *queries = owned.get();
  queries->animations = true;
  SystemAccessibility system(std::move(owned));
  AccessibilityFollower follower(system);
  EXPECT_FALSE(Motion::reduced());

  queries->animations = false;
  EXPECT_FALSE(Motion::reduced()) << "read before the system announced the change";
  emit system.changed();  // what the setting-change message does
  EXPECT_TRUE(Motion::reduced());

  queries->highContrast = true;
  emit system.changed();
  EXPECT_TRUE(AccessibilityFlags::instance().highContrast());
}

TEST_F(AccessibilityPlatform, TheFakeSourceTurningOnReducedMotionReachesMotionAtOnce) {
  FakeAccessibility fake;
  AccessibilityFollower follower(fake);
  int changes = 0;
  auto connection = QObject::connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, [&] { ++changes; });

  fake.setReducedMotion(true);
  EXPECT_TRUE(Motion::reduced());
  EXPECT_FALSE(AccessibilityFlags::instance().highContrast());
  fake.setReducedMotion(true);  // unchanged: no second notice to the kit
  EXPECT_EQ(changes, 1);

  // Both settings flip in one call, yet the count rises only from 1 to 2: one notice for the pair.
  fake.set({false, true});
  EXPECT_FALSE(Motion::reduced());
  EXPECT_TRUE(AccessibilityFlags::instance().highContrast());
  EXPECT_EQ(changes, 2);
  // The lambda writes to the local `changes`, while the flags live on. TearDown switches high
  // contrast off, and that notice would otherwise reach a variable that is gone.
  QObject::disconnect(connection);
}

TEST_F(AccessibilityPlatform, AFollowerThatIsGoneNoLongerPublishes) {
  FakeAccessibility fake;
  {
    // The inner block ends the follower while its source stays alive to announce the next change.
    AccessibilityFollower follower(fake);
  }
  fake.setReducedMotion(true);
  EXPECT_FALSE(Motion::reduced());
}

TEST(AccessibilityWindowsMessages, OnlyAChangeOfEitherSettingIsReadAgain) {
  using namespace win32;
  constexpr unsigned kSetMouseSpeed = 0x0071;  // SPI_SETMOUSESPEED: another setting
  constexpr unsigned kSizeMessage = 0x0005;    // WM_SIZE
  EXPECT_TRUE(isAccessibilitySettingChange(kSettingChangeMessage, kSetClientAreaAnimation));
  EXPECT_TRUE(isAccessibilitySettingChange(kSettingChangeMessage, kSetHighContrast));
  EXPECT_FALSE(isAccessibilitySettingChange(kSettingChangeMessage, kSetMouseSpeed));
  // The parameter is right but the message is not; both have to match.
  EXPECT_FALSE(isAccessibilitySettingChange(kSizeMessage, kSetHighContrast));
}

}  // namespace
}  // namespace tavro
