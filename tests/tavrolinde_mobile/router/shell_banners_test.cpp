// The strips above every page (version policy, install notice, sync health, platform status), the banner
// inset of the shell and the notification bell, driven through the real shell.
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell_p.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/state/install_notice.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_mobile/src/widgets/version_policy_gate.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/fake_url_launcher.h"
#include "tests/tavrolinde_mobile/router/shell_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavro::shell_test {
namespace {

// Calls the rules behind the strips directly with fixed times and counts, then drives the real
// widgets in a ShellFixture and finds them by object name. State reaches the shell in two ways: as
// overrides handed to the fixture's constructor, or through the fixture's container once the shell
// is up. In the second case the event loop has to run through settle() before the widgets are read
// again; fixture.click() settles by itself. Where a test follows a link, a fake launcher records
// the URL and can be told to fail.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

TEST(PlatformStatusRules, StateAgeAndTheHourOfADismissal) {
  // A fixed moment in UTC, so that the ages below are exact and the result does not depend on the
  // machine's clock or time zone.
  const QDateTime now = utc("2025-03-05T14:30:00Z");
  const auto status = [](const char *overall, const QDateTime &checked) {
    return std::optional<PlatformStatus>(PlatformStatus{QString::fromLatin1(overall), checked, QStringLiteral("https://status.example")});
  };
  // A trouble report shows only while its check is recent: 19 minutes old still shows, 21 minutes
  // old does not. The limit lies between the two, and its exact edge is left open here.
  EXPECT_TRUE(platformStatusShows(status("degraded", now.addSecs(-19 * 60)), now, std::nullopt));
  EXPECT_FALSE(platformStatusShows(status("degraded", now.addSecs(-21 * 60)), now, std::nullopt));
  // Freshness alone is not enough. A check made this very moment stays silent when the state is up
  // or pending, and so does having no status at all.
  EXPECT_FALSE(platformStatusShows(status("up", now), now, std::nullopt));
  EXPECT_FALSE(platformStatusShows(status("pending", now), now, std::nullopt));
  EXPECT_FALSE(platformStatusShows(std::nullopt, now, std::nullopt));

  // The key joins the state and the UTC hour of the check, so 14:05 gives "down:2025-03-05T14".
  // The minutes are dropped, which makes every later check in that hour with the same state share
  // the key.
  const PlatformStatus closed = *status("down", utc("2025-03-05T14:05:00Z"));
  const QString key = platformStatusDismissKey(closed);
  EXPECT_EQ(key, QStringLiteral("down:2025-03-05T14"));
  // Each row is judged against the key "down:2025-03-05T14". The check at 14:40 yields the same
  // key and stays hidden; the one at 15:02 falls in hour 15 and shows again; the one at 14:50
  // shares the hour but is degraded, not down, so it shows too. The checks are 3 to 5 minutes old,
  // so age cannot be what hides the first row.
  const struct {
    const char *overall;
    const char *checked;
    const char *now;
    bool shows;
  } cases[] = {{"down", "2025-03-05T14:40:00Z", "2025-03-05T14:45:00Z", false},
               {"down", "2025-03-05T15:02:00Z", "2025-03-05T15:05:00Z", true},
               {"degraded", "2025-03-05T14:50:00Z", "2025-03-05T14:55:00Z", true}};
  for (const auto &c : cases) {
    EXPECT_EQ(platformStatusShows(status(c.overall, utc(c.checked)), utc(c.now), key), c.shows) << c.checked;
  }
}

// The first argument, a broken sign-in, beats the four failed changes passed with it: the count is
// not mentioned at all. Without it the count decides between "1 change" and "3 changes".
TEST(SyncHealthText, SignInWinsThenTheCountWithItsPlural) {
  EXPECT_EQ(syncHealthBannerText(true, 4, false), QStringLiteral("Sync needs sign-in"));
  EXPECT_EQ(syncHealthBannerText(false, 1, false), QStringLiteral("1 change failed to sync — see Settings → Diagnostics"));
  EXPECT_EQ(syncHealthBannerText(false, 3, false), QStringLiteral("3 changes failed to sync — see Settings → Diagnostics"));
  // Only the start is compared: 12 must come out as Bengali digits with the counting suffix
  // attached, while the rest of the sentence may be reworded freely.
  EXPECT_TRUE(syncHealthBannerText(false, 12, true).startsWith(QString::fromUtf8("১২টি"))) << "Bengali digits in Bengali";
}

TEST(ShellBanners, SyncTroubleShowsAStripThatTakesThePagesInsetAndOpensDiagnostics) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  EXPECT_EQ(fixture.find(QStringLiteral("sync-health-banner")), nullptr);
  // With no strip above it, the page keeps its own top inset. This is the baseline for the two
  // later checks of the same value.
  EXPECT_EQ(fixture.shell()->pageTopInset(), kShellPageTopInset);

  // The provider changes while the shell is already on screen, so this also proves that the shell
  // listens and does not just read the value when it is built.
  fixture.container.set(syncAuthBrokenProvider, true);
  ShellFixture::settle();
  auto *strip = fixture.find<BannerStrip>(QStringLiteral("sync-health-banner"));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->text(), QStringLiteral("Sync needs sign-in"));
  // The strip now fills the space at the top, so the page's inset drops to zero; keeping both
  // would leave a gap under the strip.
  EXPECT_EQ(fixture.shell()->pageTopInset(), 0);
  // The mouse event goes to the strip itself, not to a button in it: the strip as a whole is the
  // link.
  QTest::mouseClick(strip, Qt::LeftButton);
  ShellFixture::settle();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/diagnostics"));
  // Two entries mean that the today page is still underneath, so going back from diagnostics
  // returns to it. Replacing the page would leave one.
  EXPECT_EQ(fixture.router().stack().size(), 2u) << "pushed over the page";

  // Nobody dismisses this strip: it goes when its cause goes, and the page gets its inset back.
  fixture.container.set(syncAuthBrokenProvider, false);
  ShellFixture::settle();
  EXPECT_EQ(fixture.find(QStringLiteral("sync-health-banner")), nullptr);
  EXPECT_EQ(fixture.shell()->pageTopInset(), kShellPageTopInset);
}

TEST(ShellBanners, APlatformIncidentOpensTheStatusPageAndStaysClosedOnceDismissed) {
  auto launcher = std::make_shared<FakeUrlLauncher>();
  // The check is dated one minute before the real time, well inside the age limit that the rules
  // test pins down. A fixed date would be stale by the time the test runs.
  const PlatformStatus degraded{QStringLiteral("degraded"), QDateTime::currentDateTimeUtc().addSecs(-60),
                                QStringLiteral("https://status.tavrolinde.example")};
  // The launcher is cast to its interface because the override has to match the provider's value
  // type. The test keeps its own pointer to the fake, to read what was launched and to switch the
  // outcome.
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>(degraded)),
                        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher))});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  auto *strip = fixture.find<BannerStrip>(QStringLiteral("platform_status_banner"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->text(), QStringLiteral("Some platform services are degraded — a few features may be slow."));
  EXPECT_EQ(strip->background(), ColorToken::warningSubtle);
  EXPECT_EQ(fixture.shell()->pageTopInset(), 0);

  QTest::mouseClick(strip, Qt::LeftButton);
  ASSERT_EQ(launcher->launched.size(), 1);
  EXPECT_EQ(launcher->launched[0], QUrl(QStringLiteral("https://status.tavrolinde.example")));
  // The second click meets a launcher that reports failure, and the user must be told. The notice
  // is read straight after the click, with no settling in between.
  launcher->opens = false;
  QTest::mouseClick(strip, Qt::LeftButton);
  QWidget *notice = AppSnackBarMessenger::of(&fixture.window).currentNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text"))->text(), QStringLiteral("Could not open"));

  // The platform status itself stays degraded throughout, so only the stored dismissal can be what
  // hides the strip.
  fixture.click(QStringLiteral("platform_status_banner_close"));
  EXPECT_EQ(fixture.find(QStringLiteral("platform_status_banner")), nullptr);
  // What is stored is the key of state and hour, not a plain yes or no. That is what lets a new
  // hour or another state bring the strip back.
  EXPECT_EQ(fixture.container.read(platformStatusBannerDismissedStateProvider), platformStatusDismissKey(degraded));
  EXPECT_FALSE(fixture.container.read(platformStatusBannerVisibleProvider));
  EXPECT_EQ(fixture.shell()->pageTopInset(), kShellPageTopInset);
}

TEST(ShellBanners, TheInstallNoticeNamesTheBuildAndItsVersionUntilDismissed) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  EXPECT_EQ(fixture.find(QStringLiteral("install-notice")), nullptr);  // nothing to tell on this platform
  // The notice comes from the controller, not from an override, so it can be raised after the
  // shell has been found without one.
  fixture.container.notifier(installNoticeControllerProvider).show(InstallNoticeKind::installed, QStringLiteral("2.1.0"));
  ShellFixture::settle();
  auto *strip = fixture.find<BannerStrip>(QStringLiteral("install-notice"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->text(), QStringLiteral("Tavrolinde 2.1.0 installed successfully."));
  // A finished install uses the success colour; the notices in the next test share this strip but
  // use the warning colour.
  EXPECT_EQ(strip->background(), ColorToken::successSubtle);
  fixture.click(QStringLiteral("install-notice-dismiss"));
  EXPECT_EQ(fixture.find(QStringLiteral("install-notice")), nullptr);
}

TEST(ShellBanners, TheWarningNoticesSayWhyUpdatesCannotInstallWithTheBuildsName) {
  struct Case {
    InstallNoticeKind kind;
    BusinessVertical vertical;
    const char *text;
  };
  // Each row pairs a reason with a different vertical, so the two sentences must differ in the
  // app's name as well: Tavrolinde for virarozi, Brindexa for gadget.
  const Case cases[] = {
      {InstallNoticeKind::runningFromDiskImage, BusinessVertical::virarozi,
       "Tavrolinde is running from the disk image — drag it into your Applications folder and open it from there. "
       "Updates cannot install from here."},
      {InstallNoticeKind::runningFromTemporaryCopy, BusinessVertical::gadget,
       "Brindexa opened from a temporary copy — move it into your Applications folder, then reopen it. Updates "
       "cannot install from here."},
  };
  for (const Case &row : cases) {
    // Both rows run through the same assertions, so the expected sentence is attached to a failure
    // to tell which row broke.
    SCOPED_TRACE(row.text);
    // The vertical is given twice: the fixture activates it in the container, and the override
    // sets the flavor's vertical to match, so that the two agree on the name to show.
    ShellFixture fixture(row.vertical, true, QString(), {overrideWithValue(flavorVerticalProvider, row.vertical)});
    fixture.router().go(QStringLiteral("/home/today"));
    ShellFixture::settle();
    // No version is passed here, and neither sentence contains one.
    fixture.container.notifier(installNoticeControllerProvider).show(row.kind);
    ShellFixture::settle();
    auto *strip = fixture.find<BannerStrip>(QStringLiteral("install-notice"));
    ASSERT_NE(strip, nullptr);
    // The expected text holds an em dash, so it has to be decoded as UTF-8; Latin-1 would turn the
    // dash into other characters.
    EXPECT_EQ(strip->text(), QString::fromUtf8(row.text));
    EXPECT_EQ(strip->background(), ColorToken::warningSubtle);
    fixture.click(QStringLiteral("install-notice-dismiss"));
    EXPECT_EQ(fixture.find(QStringLiteral("install-notice")), nullptr);
  }
}

// Running version 1.4.0 against 1.6.0. The status is handed in rather than worked out from the two
// numbers, so one helper serves both the block and the recommendation.
VersionPolicy policy(VersionPolicyStatus status) { return VersionPolicy{QStringLiteral("1.4.0"), QStringLiteral("1.6.0"), status}; }

TEST(VersionGate, AHardBlockLeavesNothingElseReachableAndOffersSignOutOnlyWhileSignedIn) {
  // The signed-in state is the only thing that differs between the two rounds, so the sign-out
  // button's presence can only follow from it.
  for (const bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn);
    ShellFixture fixture(BusinessVertical::virarozi, signedIn, QString(),
                         {overrideWithValue(versionPolicyProvider, policy(VersionPolicyStatus::mustUpdate))});
    ShellFixture::settle();
    auto *gate = fixture.find<VersionPolicyGate>(QStringLiteral("version-policy-gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->shown(), VersionPolicyGate::Shown::required);
    // The shell still exists behind the block but is hidden as a whole, so none of its pages or
    // navigation can be clicked.
    EXPECT_FALSE(gate->child()->isVisible());
    EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("version-hard-stop-body"))->text(),
              QStringLiteral("This version (1.4.0) can no longer be used. Update to 1.6.0 to continue."));
    // Works in both directions: the button must be there when signed in and must be absent when
    // signed out, where it would have nothing to end.
    EXPECT_EQ(fixture.find(QStringLiteral("version-hard-stop-signout")) != nullptr, signedIn);
  }
}

// Whatever the versions hold, the hard stop shows them as text: markup is never rendered (a tag there would
// load an image from a path the label names).
TEST(VersionGate, TheHardStopShowsTheVersionsAsPlainText) {
  // The markup stands in the place of the version to update to, which the body text quotes.
  const QString markup = QStringLiteral("<img src=\"file:///tmp/x.png\"><b>2.0</b>");
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(versionPolicyProvider, VersionPolicy{QStringLiteral("1.4.0"), markup, VersionPolicyStatus::mustUpdate})});
  ShellFixture::settle();
  auto *body = fixture.find<QLabel>(QStringLiteral("version-hard-stop-body"));
  ASSERT_NE(body, nullptr);
  // Qt labels start out in a mode that guesses whether a text is rich, and a string with tags
  // would be taken as such. The format therefore has to be set explicitly, and the tags must still
  // be readable in the text.
  EXPECT_EQ(body->textFormat(), Qt::PlainText);
  EXPECT_TRUE(body->text().contains(markup));
}

TEST(VersionGate, ARecommendationShowsABannerUntilDismissedAndTheUpdateButtonOpensTheDownloadPage) {
  auto launcher = std::make_shared<FakeUrlLauncher>();
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(versionPolicyProvider, policy(VersionPolicyStatus::recommendUpdate)),
                        overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(launcher))});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  auto *gate = fixture.find<VersionPolicyGate>(QStringLiteral("version-policy-gate"));
  EXPECT_EQ(gate->shown(), VersionPolicyGate::Shown::banner);
  // Unlike the hard block, the recommendation leaves the shell visible and usable beneath the
  // banner.
  EXPECT_TRUE(gate->child()->isVisible());
  auto *banner = fixture.find<BannerStrip>(QStringLiteral("version-update-banner"));
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->text(), QStringLiteral("A newer version (1.6.0) is available — you are on 1.4.0. Please update."));

  // Failure is set before the only click, so that one click covers both the address that was tried
  // and the message that follows.
  launcher->opens = false;
  fixture.click(QStringLiteral("version-update-banner-update"));
  ASSERT_EQ(launcher->launched.size(), 1);
  EXPECT_EQ(launcher->launched[0].toString(), versionDownloadUrl(BusinessVertical::virarozi));
  // The line above compares the address with the function that builds it; this one pins its ending
  // independently, so a change in that function is noticed.
  EXPECT_TRUE(launcher->launched[0].toString().endsWith(QLatin1String("/download")));
  QWidget *notice = AppSnackBarMessenger::of(&fixture.window).currentNotice();
  ASSERT_NE(notice, nullptr);
  // The message repeats the address, so the user can still type it in by hand when no browser
  // opens.
  EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text"))->text(),
            QStringLiteral("Could not open the download page: ") + versionDownloadUrl(BusinessVertical::virarozi));

  fixture.click(QStringLiteral("version-update-banner-dismiss"));
  EXPECT_EQ(gate->shown(), VersionPolicyGate::Shown::page);
  EXPECT_EQ(fixture.find(QStringLiteral("version-update-banner")), nullptr);
  // Invalidating makes the provider produce its value again, and the override yields the same
  // recommendation. The dismissal has to outlive that, or the banner would return with every
  // fetch.
  fixture.container.invalidate(versionPolicyProvider);  // a later fetch still recommends it
  ShellFixture::settle();
  EXPECT_EQ(gate->shown(), VersionPolicyGate::Shown::page);
}

// A language switched while the install notice and the update banner show: their messages and buttons turn
// to it, and the notice still closes.
TEST(ShellBanners, TheInstallNoticeAndTheUpdateBannerFollowALanguageSwitch) {
  // The locale is shared by the whole process. A destructor restores it even when an ASSERT leaves
  // the test early, and since this object is declared before the fixture it is destroyed after it,
  // once the widgets are gone.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(versionPolicyProvider, policy(VersionPolicyStatus::recommendUpdate))});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  fixture.container.notifier(installNoticeControllerProvider).show(InstallNoticeKind::installed, QStringLiteral("2.1.0"));
  ShellFixture::settle();
  ASSERT_NE(fixture.find<BannerStrip>(QStringLiteral("install-notice")), nullptr);
  ASSERT_NE(fixture.find<BannerStrip>(QStringLiteral("version-update-banner")), nullptr);
  setAppLocale(localeOf(AppLanguage::bn));
  ShellFixture::settle();
  // Both strips are looked up afresh after the switch, so the test holds whether the shell
  // translates them in place or builds new ones.
  auto *notice = fixture.find<BannerStrip>(QStringLiteral("install-notice"));
  auto *banner = fixture.find<BannerStrip>(QStringLiteral("version-update-banner"));
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(banner, nullptr);
  const QString installedEnglish = QStringLiteral("Tavrolinde 2.1.0 installed successfully.");
  // The wording of the translation is left open: it must no longer be the English sentence, yet
  // must still carry the version, with its digits unchanged.
  EXPECT_NE(notice->text(), installedEnglish);
  EXPECT_TRUE(notice->text().contains(QStringLiteral("2.1.0")));
  EXPECT_TRUE(banner->text().contains(QString::fromUtf8("নতুন সংস্করণ")));
  for (const char *key : {"install-notice-dismiss", "version-update-banner-dismiss"}) {
    auto *close = fixture.find<QToolButton>(QString::fromLatin1(key));
    ASSERT_NE(close, nullptr) << key;
    EXPECT_EQ(close->toolTip(), QString::fromUtf8("বন্ধ করুন")) << key;
  }
  EXPECT_EQ(fixture.find<QPushButton>(QStringLiteral("version-update-banner-update"))->text(), QString::fromUtf8("আপডেট"));
  // Closed while Bengali is active, which shows that the button still works after the switch. The
  // update banner stays up and serves for the switch back to English.
  fixture.click(QStringLiteral("install-notice-dismiss"));
  EXPECT_EQ(fixture.find(QStringLiteral("install-notice")), nullptr);
  setAppLocale(localeOf(AppLanguage::en));
  ShellFixture::settle();
  EXPECT_EQ(fixture.find<QPushButton>(QStringLiteral("version-update-banner-update"))->text(), QStringLiteral("Update"));
}

TEST(NotificationBellView, BadgeTextsAndTheBellInBothLayouts) {
  // The flag beside the count means that there are more than were counted. With it set, the count
  // is ignored, so 5 gives "99+"; without it, 150 is printed in full. Zero gives an empty text.
  const struct {
    UnreadCount unread;
    bool bengali;
    const char *text;
  } cases[] = {{{150, false}, false, "150"}, {{5, true}, false, "99+"}, {{5, true}, true, "৯৯+"}, {{0, false}, false, ""}};
  for (const auto &c : cases) EXPECT_EQ(notificationBadgeText(c.unread, c.bengali), QString::fromUtf8(c.text));

  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(unreadNotificationsProvider, UnreadCount{150, false})});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  auto *bell = fixture.find<NotificationBell>(QStringLiteral("notification-bell"));
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(bell->iconSize(), QSize(20, 20));
  EXPECT_EQ(bell->accessibleName(), QStringLiteral("Notifications, 150 unread"));
  EXPECT_EQ(bell->findChild<QLabel *>(QStringLiteral("notification-bell-badge"))->text(), QStringLiteral("150"));
  // At 500 pixels the shell takes its compact layout and the icon shrinks from 20 to 18. The
  // pointer found earlier is used again, so the bell has to survive the change of layout.
  fixture.resizeShell(500);
  EXPECT_EQ(bell->iconSize(), QSize(18, 18));
  int opened = 0;
  // The opener is shared by all bells and captures a local variable by reference. It is cleared
  // right after the click, before the test returns; otherwise a later click could write to a
  // variable that no longer exists.
  NotificationBell::panelOpener() = [&opened](QWidget *) { ++opened; };
  bell->click();
  NotificationBell::panelOpener() = {};
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tavro::shell_test
