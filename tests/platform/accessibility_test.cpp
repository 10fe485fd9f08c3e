#include "platform/accessibility.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/motion.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(AccessibilityPlatform, NothingIsReportedHereSoBothAreOff) {
#ifndef _WIN32
  EXPECT_EQ(SystemAccessibility().read(), AccessibilitySettings{});
#endif
}

TEST(AccessibilityPlatform, PublishingTheFakeReachesTheControlKit) {
  FakeAccessibility fake;
  int changes = 0;
  auto connection = QObject::connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, [&] { ++changes; });
  fake.setReducedMotion(true);
  publishAccessibility(fake);
  EXPECT_TRUE(Motion::reduced());
  EXPECT_FALSE(AccessibilityFlags::instance().highContrast());
  publishAccessibility(fake);  // unchanged: no second notice
  EXPECT_EQ(changes, 1);
  fake.set({false, true});
  publishAccessibility(fake);
  EXPECT_FALSE(Motion::reduced());
  EXPECT_TRUE(AccessibilityFlags::instance().highContrast());
  publishAccessibility(FakeAccessibility());
  EXPECT_FALSE(AccessibilityFlags::instance().highContrast());
  EXPECT_EQ(changes, 3);
  QObject::disconnect(connection);
}

}  // namespace
}  // namespace tavro
