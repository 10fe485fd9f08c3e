/*
 * Checks the notice about where the program runs or was installed: hidden at first, shown on
 * request, and hidden again by a timer, by dismissal or with its container. The controller gets
 * its timers from a provider, which the rig replaces with a factory on a fake clock, so eight
 * seconds pass at once and pending timers can be counted. The package version is read through a
 * function handed to the controller and is tested without a container.
 */
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/install_notice.h"
#include "tests/support/fake_clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// The order of the members matters: timers is built on clock, and container comes last so that it
// is destroyed first, while the timers and the folder its providers use still exist.
struct InstallNoticeRig {
  InstallNoticeRig() : timers(clock) {
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(folder.path())));
    overrides.push_back(overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)));
    container = std::make_unique<ProviderContainer>(std::move(overrides));
  }
  InstallNoticeKind kind() { return container->read(installNoticeControllerProvider).kind; }

  QTemporaryDir folder;
  test::FakeClock clock;
  test::FakeTimerFactory timers;
  std::unique_ptr<ProviderContainer> container;
};

TEST(InstallNoticeTest, StartsHiddenAndReadyAndDismissKeepsItHidden) {
  InstallNoticeRig rig;
  auto &controller = rig.container->notifier(installNoticeControllerProvider);
  EXPECT_EQ(rig.kind(), InstallNoticeKind::none);
  EXPECT_TRUE(controller.isReady());
  EXPECT_TRUE(controller.ready().isFinished());
  EXPECT_EQ(controller.installLocation(), InstallLocation::unknown);
  EXPECT_EQ(controller.autoHideDelay(), 8000ms);
  int changes = 0;
  auto subscription = rig.container->listen(installNoticeControllerProvider, [&](const auto &, const auto &) { ++changes; });
  controller.dismiss();
  EXPECT_EQ(rig.kind(), InstallNoticeKind::none);
  // Dismissing a hidden notice must not tell listeners of a change, or they would redraw for
  // nothing.
  EXPECT_EQ(changes, 0);
}

TEST(InstallNoticeTest, ANoticeHidesAfterEightSecondsOrWhenDismissed) {
  InstallNoticeRig rig;
  auto &controller = rig.container->notifier(installNoticeControllerProvider);
  controller.show(InstallNoticeKind::runningFromTemporaryCopy, QStringLiteral("1.0.12"));
  EXPECT_EQ(rig.container->read(installNoticeControllerProvider),
            (InstallNoticeState{InstallNoticeKind::runningFromTemporaryCopy, QStringLiteral("1.0.12")}));
  // One millisecond short of the delay the notice must still be there; the next millisecond
  // reaches 8000 and hides it.
  rig.timers.advance(7999ms);
  EXPECT_EQ(rig.kind(), InstallNoticeKind::runningFromTemporaryCopy);
  rig.timers.advance(1ms);
  EXPECT_EQ(rig.kind(), InstallNoticeKind::none);

  controller.show(InstallNoticeKind::installed);
  EXPECT_TRUE(controller.autoHidePending());
  controller.dismiss();
  EXPECT_EQ(rig.kind(), InstallNoticeKind::none);
  EXPECT_EQ(rig.timers.pendingTimerCount(), 0) << "dismissing cancels the auto-hide";

  controller.show(InstallNoticeKind::installed);
  EXPECT_EQ(rig.timers.pendingTimerCount(), 1);
  rig.container.reset();
  EXPECT_EQ(rig.timers.pendingTimerCount(), 0) << "disposal cancels it too";
}

TEST(InstallNoticeTest, PackageVersionIsNoneWhenEmpty) {
  // Two spaces count as no version, so the text is trimmed before it is tested for being empty.
  InstallNoticeController blank(nullptr, nullptr, [] { return std::optional<QString>(QStringLiteral("  ")); });
  EXPECT_EQ(blank.packageVersion(), std::nullopt);
  InstallNoticeController versioned(nullptr, nullptr, [] { return std::optional<QString>(QStringLiteral("1.0.11")); });
  EXPECT_EQ(versioned.packageVersion(), QStringLiteral("1.0.11"));
}

}  // namespace
}  // namespace tavro
