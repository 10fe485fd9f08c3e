// The app card of the diagnostics page and the update row of the About card, with a fake updater.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/screens/settings/about_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/update_row.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tests/support/temp_database.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Opens Settings on the About category with a fake updater, whose events and results the tests
// choose. The row is then read through its labels and button, and the updater's counters tell what
// the row asked of it.
class UpdateRowTest : public ::testing::Test {
 protected:
  // Handed out by pointer, so the fixture is built once on the heap and stays at one address while
  // its window and container are in use.
  std::unique_ptr<SettingsFixture> openAbout(bool bengali = false) {
    auto f = std::make_unique<SettingsFixture>(SettingsSetup{.bengali = bengali, .updater = true});
    f->container.set(settingsFocusCategoryProvider, SettingsCategoryId::about);
    f->open();
    return f;
  }
  // What the updater reports, as its own events do.
  void report(SettingsFixture &f, UpdateEvent event) {
    // Settling afterwards lets the row redraw, so a test can read it right after this call.
    f.updater->report(std::move(event));
    f.settle();
  }
  QString textOf(SettingsFixture &f, const char *name) {
    auto *label = f.shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(UpdateRowTest, EachPhaseShowsItsButtonOrHint) {
  auto f = openAbout();
  ASSERT_TRUE(f->shown("settings-update-row"));
  // The phase is worked out from the error's text. A read-only location cannot be cured by
  // checking again, so the button goes and a hint takes its place, while the network error below
  // keeps a button to try again.
  report(*f, UpdateEvent::error(QStringLiteral("The app is on a read-only or a temporary location")));
  ASSERT_EQ(f->container.read(updateUiStateProvider).phase, UpdatePhase::cannotSelfUpdate);
  EXPECT_FALSE(f->shown("settings-check-for-updates"));
  EXPECT_TRUE(textOf(*f, "settings-update-fix-text").startsWith(QStringLiteral("Tavrolinde cannot update itself")));
  report(*f, UpdateEvent::error(QStringLiteral("network unreachable")));
  EXPECT_EQ(f->shown<QPushButton>("settings-check-for-updates")->text(), QStringLiteral("Try again"));
  // An event may come without a version. The detail then speaks of a newer version without a
  // number, and the notes still show.
  report(*f, UpdateEvent::available(QString(), QStringLiteral("Faster receipts")));
  EXPECT_EQ(textOf(*f, "settings-update-detail"),
            QStringLiteral("A newer version is available — downloading now. Approve the installer prompt when it appears."));
  EXPECT_TRUE(f->shown("settings-update-notes"));
  EXPECT_TRUE(f->shown("settings-check-for-updates"));
  // While a check runs the button stays visible but has no action, so the click further down must
  // not reach the updater.
  report(*f, UpdateEvent::checkStarted());
  ASSERT_TRUE(f->shown<QPushButton>("settings-check-for-updates"));
  EXPECT_EQ(f->shown<QPushButton>("settings-check-for-updates")->property("hasAction").toBool(), false);
  EXPECT_EQ(f->shown<QPushButton>("settings-check-for-updates")->text(), QStringLiteral("Checking…"));
  f->click("settings-check-for-updates");
  EXPECT_EQ(f->updater->checkCalls, 0);
  // The second argument asks for Bengali. The version keeps its own digits, 2.1, unlike the
  // minutes in the last-checked label.
  EXPECT_EQ(updateAvailableDetail(QStringLiteral("2.1"), true), QStringLiteral("সংস্করণ 2.1 পাওয়া গেছে — ডাউনলোড শুরু হয়েছে, ইনস্টলের অনুমতি চাইলে দিন।"));
}

TEST_F(UpdateRowTest, TheButtonChecksAndTheRowSettlesWithWhenItChecked) {
  auto f = openAbout();
  f->updater->checkResult = UpdateCheckResult::upToDate;
  f->click("settings-check-for-updates");
  ASSERT_TRUE(f->settleUntil([&] { return f->container.read(updateUiStateProvider).phase == UpdatePhase::upToDate; }));
  f->settle();
  EXPECT_EQ(f->updater->checkCalls, 1);
  // The list is checked first because last() must not be called on an empty one.
  ASSERT_FALSE(f->updater->initChannels.isEmpty());
  EXPECT_EQ(f->updater->initChannels.last(), QStringLiteral("stable"));
  EXPECT_EQ(textOf(*f, "settings-update-pill"), QStringLiteral("Up to date"));
  // The time comes from the fixture's clock, which has not moved since the check, so the label is
  // the same on a slow machine.
  EXPECT_EQ(textOf(*f, "settings-update-last-checked"), QStringLiteral("Checked just now"));
}

TEST_F(UpdateRowTest, TheLastCheckedLabelIsInBengaliDigits) {
  auto f = openAbout(true);
  // Being up to date arrives as an error event. The row must take it as a finished check, and the
  // time of that check is what the label counts from.
  report(*f, UpdateEvent::error(QStringLiteral("You are up to date")));
  f->clock.advance(std::chrono::minutes(5));
  // A new check starts: the row is drawn again, the last check five minutes old.
  report(*f, UpdateEvent::checkStarted());
  EXPECT_EQ(textOf(*f, "settings-update-last-checked"), QStringLiteral("৫ মিনিট আগে যাচাই করা হয়েছে"));
}

TEST_F(UpdateRowTest, TheSectionGrowsToItsNewContentUnlessMotionIsReduced) {
  auto f = openAbout();
  QWidget *section = f->shown("settings-update-section");
  ASSERT_NE(section, nullptr);
  // The flag lives in one shared instance, so the test sets the value it needs and does not rely
  // on what it finds.
  AccessibilityFlags::instance().setReducedMotion(false);
  // Sent to the updater directly, because the helper's settling could carry the growth past the
  // moment that is checked below.
  f->updater->report(UpdateEvent::available(QStringLiteral("1.5.0"), QStringLiteral("Faster receipts.\nBengali invoice fixes.")));
  ASSERT_TRUE(f->settleUntil([&] { return f->shown("settings-update-notes") != nullptr; }));
  // Still on its way from the old height.
  EXPECT_LT(section->maximumHeight(), QWIDGETSIZE_MAX);
  // This maximum is Qt's value for no limit. Reaching it means the growth has ended and the
  // section follows its content again, instead of staying cut off at a fixed height.
  ASSERT_TRUE(f->settleUntil([&] { return section->maximumHeight() == QWIDGETSIZE_MAX; }));
  AccessibilityFlags::instance().setReducedMotion(true);
  // With motion reduced, the limit must be off as soon as the event has been handled, with no
  // growth to wait for.
  report(*f, UpdateEvent::error(QStringLiteral("network unreachable")));
  EXPECT_EQ(section->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST(AppInfoCardTest, VersionPlatformAndQueuedMedia) {
  SettingsFixture f;
  std::vector<ErrorReport> reports;
  // The sink is shared by the process and writes into a local vector, so the previous one must be
  // put back before that vector goes.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  // The window is the parent, so the fixture's lookups find the card among its children. Deleting
  // it later takes it off the window, which then does not delete it a second time.
  auto *card = new AppInfoCard(f.container, false, &f.window);
  card->show();
  f.settle();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("diagnostics-version") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("diagnostics-version")->text(), appVersionLabel(readAppInfo()));
  EXPECT_EQ(f.shown<QLabel>("diagnostics-platform")->text(), appPlatformName());
  // No media queue without a database: no row and nothing reported.
  EXPECT_FALSE(f.shown("diagnostics-queued-media"));
  EXPECT_EQ(card->queuedMediaCount(), 0);
  EXPECT_TRUE(reports.empty());
  f.click("diagnostics-status-link");
  ASSERT_EQ(f.browser->launched.size(), 1);
  // The expected address is read from the same provider the card is given, so the test does not
  // depend on a fixed one.
  EXPECT_EQ(f.browser->launched.front(), QUrl(f.container.read(platformStatusOriginProvider)));
  delete card;
  setErrorReportSink(previous);
}

// The queued media of a real database: counted when some wait, reported and hidden when the count fails.
TEST(AppInfoCardTest, QueuedMediaShowsOnlyAboveZeroAndAFailedCountIsReported) {
  test::TempAppDatabase folder;
  const std::shared_ptr<AppDatabase> database = folder.open();
  auto photos = std::make_shared<QueuedUnitPhotosRepository>(database, QStringLiteral("shanti"));
  // One call queues two photos for the same unit and the count is per photo, hence the 2 expected
  // below.
  photos->enqueue(QStringLiteral("unit-1"), {CapturedPhoto{QByteArrayLiteral("jpeg"), QStringLiteral("front.jpg"), QStringLiteral("image/jpeg")},
                                             CapturedPhoto{QByteArrayLiteral("jpeg"), QStringLiteral("back.jpg"), QStringLiteral("image/jpeg")}});
  std::vector<ErrorReport> reports;
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.push_back(report); });
  {
    test::TempSecureStore secrets;
    ProviderContainer container({secrets.override(),
                                 overrideWithValue(queuedUnitPhotosRepositoryProvider, std::shared_ptr<QueuedUnitPhotosRepository>(photos))});
    QWidget window;
    // The card lives on the stack and has the window as its parent, so it must be declared after
    // it. It is then destroyed first and leaves the window; the other way round, the window would
    // try to delete an object it does not own on the heap.
    AppInfoCard card(container, false, &window);
    EXPECT_EQ(card.queuedMediaCount(), 2);
    auto *row = test::findNamed<QLabel>(&window, QStringLiteral("diagnostics-queued-media"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), QStringLiteral("2"));
    EXPECT_TRUE(reports.empty());
    // Without its table the next count fails. The card asks the database again on each call, so
    // the 2 from before is not returned.
    database->connection().exec(QStringLiteral("DROP TABLE queued_unit_photos"));
    EXPECT_EQ(card.queuedMediaCount(), 0);
    // A failed count reads as 0, the same as an empty queue, so the single report is what tells
    // the two apart.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports.front().text.contains(QStringLiteral("[context: diagnostics.queued_media_count]"))) << reports.front().text.toStdString();
  }
  setErrorReportSink(previous);
}

TEST(AppInfoCardTest, VersionLabels) {
  // The build is added in brackets only when it is known, while an unknown version gives a dash
  // even though build 57 is known, since a build alone would say too little.
  const struct {
    AppInfo info;
    const char *text;
  } cases[] = {
      {{QStringLiteral("1.4.2"), QStringLiteral("57")}, "1.4.2 (57)"},
      {{QStringLiteral("1.4.2"), QString()}, "1.4.2"},
      // A build the platform cannot tell is no build, not an English word in brackets.
      {{QStringLiteral("1.4.2"), QStringLiteral("unknown")}, "1.4.2"},
      {{QStringLiteral("unknown"), QStringLiteral("57")}, "—"},
  };
  for (const auto &c : cases) EXPECT_EQ(appVersionLabel(c.info), QString::fromUtf8(c.text));
}

}  // namespace
}  // namespace tavro::settings_test
