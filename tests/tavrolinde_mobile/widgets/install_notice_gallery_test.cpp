// The install notice strip of each kind, in both languages and both themes.
#include "tavrolinde_mobile/src/state/install_notice.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tests/support/fake_clock.h"
#include "tests/support/screen_rig.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Takes 12 pictures: three kinds of notice in two languages and two themes. The banner is on the
// page first and the notice is raised afterwards, so the strip has to appear through the change of
// state.
TEST(InstallNoticeGallery, EveryKindInBothLanguagesAndThemes) {
  QTemporaryDir folder;
  test::FakeClock clock;
  // Timers run on the fake clock, which nothing here moves forward, so no timed change can come
  // between raising the notice and the shot.
  test::FakeTimerFactory timers(clock);
  struct Shot {
    const char *name;
    InstallNoticeKind kind;
    // Set for the installed notice only; the other two kinds are raised without a version.
    std::optional<QString> version;
  };
  const Shot shots[] = {{"install-notice-installed", InstallNoticeKind::installed, QStringLiteral("2.1.0")},
                        {"install-notice-disk-image", InstallNoticeKind::runningFromDiskImage, std::nullopt},
                        {"install-notice-temporary-copy", InstallNoticeKind::runningFromTemporaryCopy, std::nullopt}};
  for (const Shot &shot : shots) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        // A new container in each pass starts without a notice. It is declared before the rig, so
        // the window and its banner are gone before the container they use.
        ProviderContainer container({overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(folder.path())),
                                     overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
        test::ScreenRig rig;
        rig.show(
            [&](QWidget *parent) {
              auto *page = new QWidget(parent);
              auto *column = new QVBoxLayout(page);
              column->setContentsMargins(0, 0, 0, 0);
              column->addWidget(new InstallNoticeBanner(container, page));
              column->addStretch(1);
              return page;
            },
            {720, 160}, bengali, brightness);
        container.notifier(installNoticeControllerProvider).show(shot.kind, shot.version);
        // Lets the page take in the new state before the strip is looked up.
        rig.settle();
        auto *strip = rig.find<BannerStrip>(QStringLiteral("install-notice"));
        ASSERT_NE(strip, nullptr) << shot.name;
        EXPECT_NE(rig.find(QStringLiteral("install-notice-dismiss")), nullptr);
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(shot.name), bengali, brightness));
        rig.closeWindow();
      }
    }
  }
}

}  // namespace
}  // namespace tavro
