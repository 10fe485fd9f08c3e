// The branch screens against a loopback server and a real outbox, driven as an owner would: the two tabs
// with their badges, samples only without a client; the form's checks, filters, grade and Dhaka days; the
// rows a create and an edit queue; the detail page's expiry lines and its PIN-guarded actions.
#include "tests/tavrolinde_mobile/screens/roles/team_screens_rig.h"

#include "tavrolinde_mobile/src/app/route_tables.h"

#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/live_language_check.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUuid>

#include <gtest/gtest.h>

namespace tavro::team_screens_test {
namespace {

// The rig's clock stands at 2026-05-20 12:00 in Dhaka.
qint64 dhakaDaySeconds(int daysFromToday) {
  // Midnight UTC is 06:00 in Dhaka on the same date, so the day is the same in both zones. Day 0
  // is therefore six hours before the rig's noon: code that compared instants instead of Dhaka
  // days would already call it expired.
  return QDateTime(QDate(2026, 5, 20).addDays(daysFromToday), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

// Carries only what a plain grade B branch needs. Phone and licence keys are absent, not null, so
// a test adds just the ones it is about and the pages must cope with the rest missing.
Json branchJson(const char *id, const char *name, bool isDefault = false, bool isActive = true) {
  return Json{{"id", id},           {"name", name},           {"address", "House 12, Road 7, Dhanmondi"},
              {"license_grade", "B"}, {"is_default", isDefault}, {"is_active", isActive}};
}

// Each test gets its own rig with a window, a server and an outbox, signed in with the rig's
// defaults. Tests that need another role, trade or no sign-in build a second TeamRig and drive
// that one instead.
class BranchesTest : public ::testing::Test {
 protected:
  // Picks a date as a user would: opens the calendar from the field, selects the day, confirms and
  // waits for the calendar to go. The ASSERT inside leaves only this helper, not the test that
  // called it, so a calendar that never opens shows up as a failure here and again in the caller's
  // later checks.
  void pickDate(const QString &key, QDate date) {
    rig.click(key);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
    auto *calendar = rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
    calendar->setSelectedDate(date);
    rig.press(QStringLiteral("date-filter-ok"));
    // The field takes the date over as the calendar closes, so reading its text or the form's
    // state sooner could find the old value.
    rig.settleUntil([&] { return rig.visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) == nullptr; });
    rig.settle(40);
  }
  // Looked up afresh on each call. It is null when no form is on screen, and the callers use it
  // without a check, so a form must be open.
  QWidget *saveButton() { return rig.visible(QStringLiteral("branch-save-button")); }
  // Fills the two fields Save depends on. The address is a multi-line editor and gets its text set
  // directly; the short settle lets the form work out again whether Save is enabled.
  void fillNameAndAddress(const QString &name = QStringLiteral("Gulshan"), const QString &address = QStringLiteral("Road 90, Gulshan 2")) {
    rig.type(QStringLiteral("branch-field-name"), name);
    rig.visible<QPlainTextEdit>(QStringLiteral("branch-field-address"))->setPlainText(address);
    rig.settle(20);
  }

  TeamRig rig;
};

TEST_F(BranchesTest, TabsBadgesAndAddresses) {
  // The three active branches each carry a different licence, on both sides of the limit: 19 May
  // has passed, 19 June is day 30 and still warns, 20 June is day 31 and does not.
  Json expiredYesterday = branchJson("brn_old", "Old town");
  expiredYesterday["trade_license_expiry"] = dhakaDaySeconds(-1);
  Json dueIn30 = branchJson("brn_30", "Thirty");
  dueIn30["dgda_license_expiry"] = dhakaDaySeconds(30);
  // The placeholder must be recognised in lower case and with blanks around it.
  dueIn30["address"] = "  tbd ";
  Json dueIn31 = branchJson("brn_31", "Thirty one", true);
  dueIn31["ncd_permit_expiry"] = dhakaDaySeconds(31);
  rig.answerBranches(Json::array({expiredYesterday, dueIn30, dueIn31, branchJson("brn_closed", "Closed", false, false)}));
  rig.openBranches();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-card-brn_old")) != nullptr; }));
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("branch-card-name-")).size(), 3) << "Active lists the active ones";
  EXPECT_NE(rig.visible(QStringLiteral("branch-badge-expiring-brn_old")), nullptr) << "expired yesterday";
  EXPECT_NE(rig.visible(QStringLiteral("branch-badge-expiring-brn_30")), nullptr) << "30 Dhaka days ahead";
  EXPECT_EQ(rig.visible(QStringLiteral("branch-badge-expiring-brn_31")), nullptr) << "31 days ahead";
  EXPECT_NE(rig.visible(QStringLiteral("branch-badge-default-brn_31")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("branch-badge-default-brn_old")), nullptr);
  auto *address = rig.visible<QLabel>(QStringLiteral("branch-card-address-brn_30"));
  EXPECT_EQ(address->text(), QStringLiteral("No address set"));
  EXPECT_TRUE(address->font().italic());
  EXPECT_FALSE(rig.visible<QLabel>(QStringLiteral("branch-card-address-brn_old"))->font().italic());
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-grade-tile-brn_old-content")), QStringLiteral("B"));
  EXPECT_EQ(rig.visible(QStringLiteral("branches-active-mock-pill")), nullptr) << "the server's list is no sample";

  auto *screen = rig.find<BranchesScreen>(QStringLiteral("branches-screen"));
  screen->selectTab(1);
  // The result of the wait is dropped on purpose of the next line, which reports the actual number
  // of cards if four never appear.
  rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("branch-card-name-")).size() == 4; });
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("branch-card-name-")).size(), 4) << "Archived lists every branch it was given";
  EXPECT_NE(rig.visible(QStringLiteral("branch-card-brn_closed")), nullptr);

  // brn_old is listed on both tabs, so the test goes back to Active first to open it from there.
  screen->selectTab(0);
  rig.click(QStringLiteral("branch-card-brn_old"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches/brn_old"));
}

// The smallest case of the tab rule: with one active and one inactive branch, Active shows 1 card
// and Archived shows 2, because Archived does not leave the active ones out.
TEST_F(BranchesTest, OneActiveOneArchived) {
  rig.answerBranches(Json::array({branchJson("brn_a", "Active"), branchJson("brn_z", "Gone", false, false)}));
  auto *screen = rig.openBranches();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-card-brn_a")) != nullptr; }));
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("branch-card-name-")).size(), 1);
  screen->selectTab(1);
  rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("branch-card-name-")).size() == 2; });
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("branch-card-name-")).size(), 2);
}

TEST_F(BranchesTest, AFailedListRetriesWithoutSamplesAndSignedOutShowsTheSamples) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), refusal(500, "server_error", "Database is resting"));
  rig.openBranches();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("branches-active-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("branches-active-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load branches"));
  EXPECT_EQ(rig.visible(QStringLiteral("branch-card-brn_mock_main")), nullptr) << "never the samples with a client";
  // The good answer has to replace the refusal before the click, or the retry would fail again.
  // The error panel may be rebuilt once the list reloads, so the test does not touch its pointer
  // after this.
  rig.answerBranches(Json::array({branchJson("brn_a", "Active")}));
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-card-brn_a")) != nullptr; }));
  rig.closeWindow();

  // No route is set for this rig: without a client the samples come from the app itself. Together
  // with the check above, this shows that samples depend on the missing sign-in and not on a
  // failed read.
  TeamRig out({false});
  out.openBranches();
  ASSERT_TRUE(out.settleStepping([&] { return out.visible(QStringLiteral("branch-card-brn_mock_main")) != nullptr; }));
  EXPECT_NE(out.visible(QStringLiteral("branches-active-mock-pill")), nullptr);
  EXPECT_EQ(out.visible(QStringLiteral("branches-new-fab")), nullptr) << "signed out nobody may manage branches";
}

TEST_F(BranchesTest, NewBranchNeedsThePermissionAndOutsidePharmaciesTheTileIsAGlyph) {
  // The owner has no permission list and still gets the button; the admin gets it through the
  // listed permission; the supervisor's list lacks it. The letter column is independent of the
  // rights: only the pharmacy trade shows the grade as a letter.
  const struct {
    TeamSignIn who;
    bool fab;
    bool letter;
  } cases[] = {
      {{true, "owner", std::nullopt, BusinessVertical::virarozi}, true, true},
      {{true, "admin", QStringList{QStringLiteral("branches.manage")}, BusinessVertical::gadget}, true, false},
      {{true, "supervisor", QStringList{QStringLiteral("sales.view")}, BusinessVertical::supermarket}, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.who.role);
    TeamRig shop(c.who);
    shop.answerBranches(Json::array({branchJson("brn_a", "Active")}));
    shop.openBranches();
    ASSERT_TRUE(shop.settleStepping([&] { return shop.visible(QStringLiteral("branch-card-brn_a")) != nullptr; }));
    EXPECT_EQ(shop.visible(QStringLiteral("branches-new-fab")) != nullptr, c.fab);
    auto *tile = shop.visible<QLabel>(QStringLiteral("branch-grade-tile-brn_a-content"));
    EXPECT_EQ(tile->text() == QStringLiteral("B"), c.letter);
    // A QLabel holds either text or a picture, so an empty pixmap must go with the letter and a
    // filled one with the glyph. Checking both rules out a tile that is simply blank.
    EXPECT_EQ(tile->pixmap().isNull(), c.letter);
  }
}

TEST_F(BranchesTest, AnUnreadableGradeIsTheNarrowestEverywhere) {
  // "D" is not a grade, "a" has the wrong case, and the null entry stands for a branch without the
  // key. All of them must fall back to C, never to a grade that permits more.
  for (const Json &grade : {Json("D"), Json("a"), Json()}) {
    SCOPED_TRACE(grade.dump());
    Json odd = branchJson("brn_odd", "Odd");
    // The null case removes the key instead of sending null, since branchJson has already put a
    // "B" there.
    if (grade.is_null()) {
      odd.erase("license_grade");
    } else {
      odd["license_grade"] = grade;
    }
    rig.answerBranches(Json::array({odd}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_odd"), okData(Json{{"branch", odd}}));
    // The rig is shared by all three rounds, so both cached reads are dropped; otherwise a later
    // round would be judged on the grade the server gave in an earlier one.
    rig.container->invalidate(branchesListProvider);
    rig.container->invalidate(branchDetailProvider);
    rig.openBranches();
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-card-brn_odd")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("branch-grade-tile-brn_odd-content")), QStringLiteral("C"));
    rig.openEditBranch(QStringLiteral("brn_odd"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-field-name")) != nullptr; }));
    EXPECT_TRUE(rig.visible<QRadioButton>(QStringLiteral("branch-grade-c"))->isChecked());
    rig.closeWindow();
  }
}

TEST(BranchFormRules, LengthsDaysAndThePickersRange) {
  // Each text goes through both checks, with the expected message for the name and for the
  // address; no value means the text is accepted. That is why 129 characters fail as a name and
  // pass as an address.
  const struct {
    QString text;
    std::optional<QString> name;
    std::optional<QString> address;
  } texts[] = {
      {QString(128, QLatin1Char('n')), std::nullopt, std::nullopt},
      {QStringLiteral("  ") + QString(128, QLatin1Char('n')) + QStringLiteral(" "), std::nullopt, std::nullopt},
      {QString(129, QLatin1Char('n')), QStringLiteral("Max 128 characters"), std::nullopt},
      {QString(512, QLatin1Char('a')), QStringLiteral("Max 128 characters"), std::nullopt},
      {QString(513, QLatin1Char('a')), QStringLiteral("Max 128 characters"), QStringLiteral("Max 512 characters")},
      {QStringLiteral("   "), QStringLiteral("Required"), QStringLiteral("Required")},
  };
  for (const auto &t : texts) {
    // Lengths are counted after trimming: the second row is 131 characters long with its blanks
    // but 128 without them, and passes. By the same trimming, three blanks count as nothing and
    // give "Required".
    EXPECT_EQ(branchNameProblem(t.text), t.name) << t.text.size();
    EXPECT_EQ(branchAddressProblem(t.text), t.address) << t.text.size();
  }
  EXPECT_EQ(formatAsiaDhakaDate(std::nullopt), QStringLiteral("—"));
  // Dhaka is six hours ahead of UTC, so 18:00 UTC is midnight and starts the next day, here even
  // the next year. One minute earlier it is still 23:59 on 31 December.
  EXPECT_EQ(formatAsiaDhakaDate(QDateTime(QDate(2026, 12, 31), QTime(18, 0), Qt::UTC)), QStringLiteral("Jan 1, 2027"));
  EXPECT_EQ(formatAsiaDhakaDate(QDateTime(QDate(2026, 12, 31), QTime(17, 59), Qt::UTC)), QStringLiteral("Dec 31, 2026"));
  // The 999 milliseconds are cut off, not rounded up to the next second.
  EXPECT_EQ(branchExpirySeconds(QDateTime::fromMSecsSinceEpoch(1'790'726'400'999, Qt::UTC)), 1'790'726'400);

  const QDateTime now(QDate(2026, 5, 20), QTime(20, 0), Qt::UTC);  // already the 21st in Dhaka
  const BranchDateRange none = branchDateRange(std::nullopt, now);
  // For a day in 2026 the picker runs from five years before to twenty-five years after, counted
  // from 1 January. The start day must always lie inside that range.
  EXPECT_EQ(none.first, QDate(2021, 1, 1));
  EXPECT_EQ(none.last, QDate(2051, 1, 1));
  // At 20:00 UTC it is 02:00 on the 21st in Dhaka; starting from the UTC day would give 20 May
  // 2027.
  EXPECT_EQ(none.initial, QDate(2027, 5, 21)) << "a year from the Dhaka day";
  EXPECT_EQ(branchDateRange(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC), now).initial, QDate(2051, 1, 1))
      << "the no-expiry day still opens the picker";
  // A stored date before the range is moved up to its first day, just as 2100 above is moved down
  // to its last.
  EXPECT_EQ(branchDateRange(QDateTime(QDate(2001, 3, 1), QTime(0, 0), Qt::UTC), now).initial, QDate(2021, 1, 1));
}

TEST_F(BranchesTest, TheFormFiltersThePhoneFollowsTheGradeAndShowsDhakaDays) {
  rig.openNewBranch();
  EXPECT_NE(rig.visible(QStringLiteral("branch-form-save-hint")), nullptr);
  EXPECT_FALSE(saveButton()->isEnabled());
  rig.type(QStringLiteral("branch-field-name"), QStringLiteral("G"));
  EXPECT_NE(rig.visible(QStringLiteral("branch-form-save-hint")), nullptr) << "the address is still empty";
  rig.visible<QPlainTextEdit>(QStringLiteral("branch-field-address"))->setPlainText(QStringLiteral("R"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-form-save-hint")) == nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("branch-form-save-hint")), nullptr);
  EXPECT_TRUE(saveButton()->isEnabled());
  // Setting the text directly gets an overlong name into the field whatever typing would allow, so
  // the form's own length check is what disables Save.
  rig.visible<QLineEdit>(QStringLiteral("branch-field-name"))->setText(QString(129, QLatin1Char('n')));
  rig.settleUntil([&] { return !saveButton()->isEnabled(); });
  EXPECT_FALSE(saveButton()->isEnabled()) << "129 characters";
  EXPECT_EQ(rig.visible(QStringLiteral("branch-form-save-hint")), nullptr) << "the hint asks only for something typed";
  rig.visible<QLineEdit>(QStringLiteral("branch-field-name"))->setText(QStringLiteral("   "));
  // Save was disabled already by the long name, so one look could pass before the form has reacted
  // to the blanks. The wait is expected to run out without Save ever becoming enabled.
  EXPECT_FALSE(rig.settleUntil([&] { return saveButton()->isEnabled(); }, 20)) << "blanks only";
  EXPECT_FALSE(saveButton()->isEnabled()) << "blanks only";

  // The filter works on each typed character: letters are dropped, while plus, digits, blank,
  // brackets and hyphen stay in their order.
  rig.type(QStringLiteral("branch-field-phone"), QStringLiteral("abc+880 (17)-11"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("branch-field-phone"))->text(), QStringLiteral("+880 (17)-11"));
  rig.visible<QLineEdit>(QStringLiteral("branch-field-phone"))->clear();
  rig.type(QStringLiteral("branch-field-phone"), QString(33, QLatin1Char('1')));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("branch-field-phone"))->text().size(), 32) << "the 33rd is refused";

  // Grade C to start; the NCD permit only for grade A, keeping what it held.
  EXPECT_TRUE(rig.visible<QRadioButton>(QStringLiteral("branch-grade-c"))->isChecked());
  rig.click(QStringLiteral("branch-grade-a"));
  rig.type(QStringLiteral("branch-field-ncd-no"), QStringLiteral("NCD-A-0781"));
  // Both NCD fields are filled under grade A, so the switch to B and back shows that disabling
  // them does not wipe the number or the date.
  pickDate(QStringLiteral("branch-field-ncd-expiry"), QDate(2027, 6, 15));
  rig.click(QStringLiteral("branch-grade-b"));
  EXPECT_FALSE(rig.visible(QStringLiteral("branch-field-ncd-no"))->isEnabled());
  EXPECT_FALSE(rig.visible(QStringLiteral("branch-field-ncd-expiry"))->isEnabled());
  rig.click(QStringLiteral("branch-grade-a"));
  EXPECT_TRUE(rig.visible(QStringLiteral("branch-field-ncd-no"))->isEnabled());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("branch-field-ncd-no"))->text(), QStringLiteral("NCD-A-0781"));
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-field-ncd-expiry-value")), QStringLiteral("Jun 15, 2027"));

  // A picked day is that day's midnight in Dhaka.
  auto *form = rig.find<BranchNewScreen>(QStringLiteral("branch-new-screen"));
  // An ASSERT, because the next line reads the optional's value and may not do so when it is
  // empty.
  ASSERT_TRUE(form->formState()->ncdExpiry());
  // Midnight of 15 June in Dhaka is 18:00 UTC on 14 June, six hours earlier. The form's state and
  // the input it hands on must agree on that instant; a date kept as UTC midnight would be six
  // hours off.
  EXPECT_EQ(*form->formState()->ncdExpiry(), QDateTime(QDate(2027, 6, 14), QTime(18, 0), Qt::UTC));
  EXPECT_EQ(form->input().ncdPermitExpiry, QDateTime(QDate(2027, 6, 14), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  rig.click(QStringLiteral("branch-field-ncd-expiry-clear"));
  // Clearing leaves no date at all, not a zero or a far-off one, and the field goes back to its
  // prompt.
  EXPECT_FALSE(form->formState()->ncdExpiry());
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-field-ncd-expiry-value")), QStringLiteral("Select date (optional)"));
}

// A branch just opened here, its create still queued: its page shows it as saved, with no "Mock data" pill,
// for the server does not know its temporary id yet.
TEST_F(BranchesTest, ABranchOpenedHereShowsAsSavedNotAsSampleData) {
  rig.openNewBranch();
  fillNameAndAddress(QStringLiteral("Gulshan"), QStringLiteral("Road 90"));
  rig.press(QStringLiteral("branch-save-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxRows().size() == 1; }));
  // The temporary id exists only in the queued row, so it is read from there. No route is set for
  // it either, which means the name on the page can only come from what was saved on this device.
  const QString tempId = QString::fromStdString(rig.outboxRows().front().second["client_temp_id"].get<std::string>());
  rig.openBranchDetail(tempId);
  ASSERT_TRUE(rig.settleStepping([&] { return rig.textOf(QStringLiteral("branch-detail-name")) == QStringLiteral("Gulshan"); }));
  EXPECT_EQ(rig.visible(QStringLiteral("branch-detail-mock-pill")), nullptr);
}

TEST_F(BranchesTest, OutsidePharmaciesTheFormHasNoDrugLicencesAndSendsGradeC) {
  TeamRig shop({true, "owner", std::nullopt, BusinessVertical::gadget});
  shop.openNewBranch();
  // A missing grade A choice is enough to show that the grades are gone, and with them the fields
  // for the drug licence and the NCD permit. The trade licence is no drug licence and has to stay,
  // as checked after the loop.
  for (const char *key : {"branch-grade-a", "branch-field-dgda-no", "branch-field-dgda-expiry", "branch-field-ncd-no",
                          "branch-field-ncd-expiry"}) {
    EXPECT_EQ(shop.visible(QString::fromLatin1(key)), nullptr) << key;
  }
  EXPECT_NE(shop.visible(QStringLiteral("branch-field-trade-no")), nullptr);
  shop.type(QStringLiteral("branch-field-name"), QStringLiteral("Bashundhara"));
  shop.visible<QPlainTextEdit>(QStringLiteral("branch-field-address"))->setPlainText(QStringLiteral("Level 5, Panthapath"));
  shop.settle(20);
  shop.click(QStringLiteral("branch-save-button"));
  // The rows are kept in a local because payload refers into them; taking the reference from a
  // temporary result would leave it dangling.
  const auto rows = shop.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  const Json &payload = rows.front().second;
  // With no grade to choose, the form sends the narrowest one, so a shop that is not a pharmacy
  // never claims a wider grade.
  EXPECT_EQ(payload["license_grade"], "C");
  for (const char *key : {"dgda_drug_license_no", "dgda_license_expiry", "ncd_permit_no", "ncd_permit_expiry"}) {
    EXPECT_TRUE(payload[key].is_null()) << key;
  }
}

TEST_F(BranchesTest, CreateQueuesOneRowWithTheElevenKeysAndLeaves) {
  rig.openNewBranch();
  // The blanks around both texts are there to be trimmed: the payload must hold "Gulshan" and
  // "Road 90".
  fillNameAndAddress(QStringLiteral("  Gulshan "), QStringLiteral(" Road 90 "));
  pickDate(QStringLiteral("branch-field-trade-expiry"), QDate(2027, 1, 1));
  rig.press(QStringLiteral("branch-save-button"));
  // The second press comes before anything has settled, so the form itself has to remember that a
  // save is under way. Without that, two branches with different temporary ids would be queued.
  rig.press(QStringLiteral("branch-save-button"));  // a double click
  rig.settle(60);
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1) << "one row for a double click";
  EXPECT_EQ(rows.front().first, QStringLiteral("branch.create"));
  const Json &payload = rows.front().second;
  const QString tempId = QString::fromStdString(payload["client_temp_id"].get<std::string>());
  ASSERT_TRUE(tempId.startsWith(QStringLiteral("brn_tmp_")));
  // The prefix is 8 characters long, so mid(8) leaves the UUID alone. Text that cannot be parsed
  // gives a null UUID, and the version check then asks for a random one.
  const QUuid uuid = QUuid::fromString(tempId.mid(8));
  EXPECT_FALSE(uuid.isNull()) << tempId.toStdString();
  EXPECT_EQ(uuid.version(), QUuid::Random);
  // The order of the keys is compared too, not only the set: the payload keeps them as they were
  // added. A field added to the create payload needs its name here, in the same position.
  QStringList keys;
  for (const auto &[key, value] : payload.items()) keys << QString::fromStdString(key);
  EXPECT_EQ(keys, (QStringList{QStringLiteral("client_temp_id"), QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("license_grade"),
                               QStringLiteral("branch_kind"), QStringLiteral("phone"), QStringLiteral("dgda_drug_license_no"),
                               QStringLiteral("dgda_license_expiry"), QStringLiteral("trade_license_no"),
                               QStringLiteral("trade_license_expiry"), QStringLiteral("ncd_permit_no"), QStringLiteral("ncd_permit_expiry"),
                               QStringLiteral("created_at"), QStringLiteral("created_by")}));
  EXPECT_EQ(payload["name"], "Gulshan");
  EXPECT_EQ(payload["address"], "Road 90");
  EXPECT_EQ(payload["license_grade"], "C");
  EXPECT_TRUE(payload["phone"].is_null());
  // 1 January 2027 was picked; its midnight in Dhaka is 18:00 UTC on 31 December 2026.
  EXPECT_EQ(payload["trade_license_expiry"], QDateTime(QDate(2026, 12, 31), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  EXPECT_EQ(rig.snackText(), QStringLiteral("Branch created (queued)"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches"));
  rig.closeWindow();

  // Opened directly, with nothing to go back to, it still lands on the list.
  rig.openNewBranch(false);
  fillNameAndAddress();
  rig.click(QStringLiteral("branch-save-button"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/branches"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches"));
  // The outbox keeps the row of the first save, so the second one makes two.
  EXPECT_EQ(rig.outboxRows().size(), 2);
}

TEST_F(BranchesTest, AnEditQueuesOnlyWhatChanged) {
  Json loaded = branchJson("brn_1", "Dhanmondi");
  loaded["phone"] = "+8801711000100";
  loaded["trade_license_no"] = "TL-1";
  // A stored Dhaka midnight, as the form itself would save it. If loading and saving did not give
  // back the same second, the unchanged save below would queue a row.
  loaded["trade_license_expiry"] = QDateTime(QDate(2026, 12, 31), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_1"), okData(Json{{"branch", loaded}}));
  rig.openEditBranch(QStringLiteral("brn_1"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-field-name")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-field-trade-expiry-value")), QStringLiteral("Jan 1, 2027"))
      << "18:00 UTC on 31 December is 1 January in Dhaka";
  EXPECT_TRUE(rig.visible<QRadioButton>(QStringLiteral("branch-grade-b"))->isChecked());

  // Saving without a change still reports success and leaves the form, but queues nothing.
  rig.click(QStringLiteral("branch-save-button"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Branch updated (queued)"));
  EXPECT_TRUE(rig.outboxRows().isEmpty()) << "nothing changed, nothing queued";
  rig.closeWindow();

  rig.openEditBranch(QStringLiteral("brn_1"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-field-name")) != nullptr; }));
  rig.visible<QLineEdit>(QStringLiteral("branch-field-phone"))->setText(QStringLiteral("+8801711000999"));
  rig.click(QStringLiteral("branch-save-button"));
  ASSERT_EQ(rig.outboxRows().size(), 1);
  EXPECT_EQ(rig.outboxRows().back().first, QStringLiteral("branch.update"));
  // The whole object is compared, so any unchanged field that slipped in, such as the name or the
  // licence date, would fail the test.
  EXPECT_EQ(rig.outboxRows().back().second["fields"], (Json{{"phone", "+8801711000999"}}));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches/brn_1")) << "back to the branch";
  rig.closeWindow();

  // Drops the cached branch so that the form reads it from the server again. The route still gives
  // the loaded values with the date set, and only with a date is there a clear button to wait for.
  rig.container->invalidate(branchDetailProvider);
  rig.openEditBranch(QStringLiteral("brn_1"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-field-trade-expiry-clear")) != nullptr; }));
  rig.click(QStringLiteral("branch-field-trade-expiry-clear"));
  rig.click(QStringLiteral("branch-save-button"));
  ASSERT_EQ(rig.outboxRows().size(), 2);
  const Json fields = rig.outboxRows().back().second["fields"];
  // A cleared date must be sent as an explicit null. Leaving the key out means "unchanged", so the
  // server would keep the old date; hence the check for the key comes before the check for its
  // value.
  ASSERT_TRUE(fields.contains("trade_license_expiry"));
  EXPECT_TRUE(fields["trade_license_expiry"].is_null());
}

// Opens one branch's page from a given JSON object and asks about its buttons. It relies on the
// rig's default sign-in, which may manage branches.
class BranchDetailTest : public BranchesTest {
 protected:
  // Serves the branch under its own id, opens its page and waits for the edit button. That button
  // is there for archived branches too, only disabled, but not for a user without the right; tests
  // for such users have to wait for something else.
  void openDetail(const Json &branch) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/") + QString::fromStdString(branch["id"].get<std::string>()),
                     okData(Json{{"branch", branch}}));
    rig.openBranchDetail(QString::fromStdString(branch["id"].get<std::string>()));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-edit-button")) != nullptr; }));
  }
  // Uses the button without a null check, so it must be on screen; a hidden button is a crash
  // here, not a "disabled".
  bool enabled(const char *key) { return rig.visible(QString::fromLatin1(key))->isEnabled(); }
};

// The default branch can be edited but neither archived nor made default again; an archived one
// allows nothing; an ordinary one has no status pill and can be made default. The window is closed
// between them so that lookups by key cannot find the previous page.
TEST_F(BranchDetailTest, StatusDecidesTheActions) {
  openDetail(branchJson("brn_main", "Main", true));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("branch-detail-status"))->text(), QStringLiteral("Default"));
  EXPECT_TRUE(enabled("branch-edit-button"));
  EXPECT_FALSE(enabled("branch-set-default-button"));
  EXPECT_FALSE(enabled("branch-archive-button"));
  rig.closeWindow();

  openDetail(branchJson("brn_gone", "Gone", false, false));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("branch-detail-status"))->text(), QStringLiteral("Archived"));
  for (const char *key : {"branch-edit-button", "branch-set-default-button", "branch-archive-button"}) EXPECT_FALSE(enabled(key)) << key;
  rig.closeWindow();

  openDetail(branchJson("brn_two", "Two"));
  EXPECT_EQ(rig.find<TokenPill>(QStringLiteral("branch-detail-status")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-detail-phone-value")), QStringLiteral("Not set"));
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-detail-grade-value")), QStringLiteral("Grade B"));
  EXPECT_TRUE(enabled("branch-set-default-button"));
  rig.click(QStringLiteral("branch-edit-button"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches/brn_two/edit"));
}

TEST_F(BranchDetailTest, ExpiryLinesByDhakaDay) {
  Json branch = branchJson("brn_x", "X");
  // Today's licence ran out by the clock six hours ago but counts as valid through its whole Dhaka
  // day, so it warns instead of reading "Expired".
  branch["dgda_license_expiry"] = dhakaDaySeconds(0);
  branch["trade_license_expiry"] = dhakaDaySeconds(-1);
  branch["ncd_permit_expiry"] = dhakaDaySeconds(31);
  openDetail(branch);
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-detail-dgda-expiry-note")), QStringLiteral("Expires within 30 days")) << "today";
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-detail-trade-expiry-note")), QStringLiteral("Expired")) << "yesterday";
  EXPECT_EQ(rig.visible(QStringLiteral("branch-detail-ncd-expiry-note")), nullptr) << "31 days ahead";
  EXPECT_EQ(rig.textOf(QStringLiteral("branch-detail-ncd-expiry-value")), QStringLiteral("Jun 20, 2026"));

  const QDateTime now = rig.clock.nowUtc();
  EXPECT_EQ(branchExpiryState(std::nullopt, now), BranchExpiryState::none);
  // A date as far off as 2100 stands for a licence without expiry and must not be confused with a
  // missing date, which gives none.
  EXPECT_EQ(branchExpiryState(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC), now), BranchExpiryState::ok) << "no expiry";
  EXPECT_EQ(branchExpiryState(QDateTime::fromSecsSinceEpoch(dhakaDaySeconds(30), Qt::UTC), now), BranchExpiryState::soon);
}

TEST_F(BranchDetailTest, ArchiveUnderThePinQueuesTheHashAndLeaves) {
  openDetail(branchJson("brn_two", "Two"));
  rig.click(QStringLiteral("branch-archive-button"));
  // Passing no PIN dismisses the dialog.
  rig.answerPin(QStringLiteral("branch-archive-pin"), QStringLiteral("branch-archive-submit"), std::nullopt);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-archive-pin")) == nullptr; }));
  // The wait is meant to run out: it gives a wrongly queued row or a message time to appear, where
  // an immediate look would miss it.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty() || !rig.snackText().isEmpty(); }, 40)) << "a dismissed PIN dialog does nothing";
  EXPECT_TRUE(rig.outboxRows().isEmpty()) << "a dismissed PIN dialog does nothing";
  EXPECT_EQ(rig.snackText(), QString());

  rig.click(QStringLiteral("branch-archive-button"));
  rig.answerPin(QStringLiteral("branch-archive-pin"), QStringLiteral("branch-archive-submit"), QStringLiteral("1234"),
                QStringLiteral("branch-archive-reason"), QStringLiteral("Moved to Banani"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
  const auto row = rig.outboxRows().back();
  EXPECT_EQ(row.first, QStringLiteral("branch.archive"));
  // The PIN is sent as the SHA-256 of user id, colon and PIN, so two managers with the same PIN
  // have different hashes. The same form must be used wherever the hash is checked.
  EXPECT_EQ(row.second["manager_pin_hash"], sha256Hex(QStringLiteral("usr_1:1234")).toStdString());
  EXPECT_EQ(row.second["reason"], "Moved to Banani");
  // The archive leaves for the list only after the row is queued, so the location is waited for
  // rather than read at once.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/branches"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Branch archived (queued)"));
}

TEST_F(BranchDetailTest, SetDefaultSendsNoBlankReasonAndStays) {
  // The detail answer holds only the branch being opened. The name of the current default has to
  // come from the list, so the list needs an answer as well.
  rig.answerBranches(Json::array({branchJson("brn_main", "Dhanmondi main", true), branchJson("brn_two", "Two")}));
  openDetail(branchJson("brn_two", "Two"));
  rig.click(QStringLiteral("branch-set-default-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-set-default-confirm")) != nullptr; }));
  // The question names the branch that is the default now.
  QStringList shown;
  // The labels in the dialog are gathered and searched together, so the test does not depend on
  // which of them holds the sentence.
  for (QLabel *label : rig.visible(QStringLiteral("branch-set-default-dialog"))->findChildren<QLabel *>()) shown << label->text();
  EXPECT_TRUE(shown.join(QLatin1Char(' ')).contains(QStringLiteral("Current default: Dhanmondi main."))) << shown.join('|').toStdString();
  rig.click(QStringLiteral("branch-set-default-confirm"));
  // Set-default asks twice, first for a confirmation and then for the PIN. The reason here is
  // three blanks, which must leave the key out of the row instead of sending an empty text.
  rig.answerPin(QStringLiteral("branch-set-default-pin"), QStringLiteral("branch-set-default-submit"), QStringLiteral("1357"),
                QStringLiteral("branch-set-default-reason"), QStringLiteral("   "));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
  const auto row = rig.outboxRows().back();
  EXPECT_EQ(row.first, QStringLiteral("branch.set_default"));
  EXPECT_FALSE(row.second.contains("reason"));
  EXPECT_EQ(row.second["manager_pin_hash"], sha256Hex(QStringLiteral("usr_1:1357")).toStdString());
  EXPECT_EQ(row.second["manager_user_id"], "usr_1");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Default updated (queued)"));
  // Unlike archiving, this keeps the page open, so the test waits for a move that must not come.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/branches/brn_two"); }, 60)) << "the page stays";
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/branches/brn_two")) << "the page stays";
}

// The licence grade set on this page governs controlled-drug sales: without the right to manage branches the
// page shows what it holds and no action, says why, and the edit and new pages reached by their address
// explain the missing right instead of a form.
TEST(BranchDetailRights, WithoutTheBranchRightNothingOnThePageChangesTheBranch) {
  // The right needs both halves: a base role that may hold it and, where a permission list is
  // given, the permission in it. The owner has no list and passes; the supervisor has the
  // permission but not the role, and is refused.
  const struct {
    TeamSignIn who;
    bool mayEdit;
  } cases[] = {
      {{true, "owner", std::nullopt}, true},
      {{true, "admin", QStringList{QStringLiteral("branches.manage")}}, true},
      {{true, "cashier", QStringList{QStringLiteral("pos.operate"), QStringLiteral("sales.view")}}, false},
      // Ticked on a supervisor's role, the right is still not one the base role may hold.
      {{true, "supervisor", QStringList{QStringLiteral("branches.manage")}}, false},
      {{true, "viewer", QStringList{}}, false},
  };
  const std::vector<Route> table = buildAppRoutes();
  // Finds a page builder by its route name in the app's own table, so the check runs through the
  // same guard a typed address would meet. An unknown name gives an empty builder, so the names
  // used below must exist in the table.
  const auto pageOf = [&](const char *name) {
    for (const Route &route : table) {
      if (route.name == QLatin1String(name)) return route.page;
    }
    return RoutePage{};
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.who.role);
    TeamRig rig(c.who);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_two"), okData(Json{{"branch", branchJson("brn_two", "Two")}}));
    rig.openBranchDetail(QStringLiteral("brn_two"));
    // The grade is shown with or without the right, so it suits every case as the sign that the
    // page has loaded; the edit button would never come for the refused roles.
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-detail-grade-value")) != nullptr; }));
    for (const char *key : {"branch-edit-button", "branch-set-default-button", "branch-archive-button"}) {
      EXPECT_EQ(rig.visible(QString::fromLatin1(key)) != nullptr, c.mayEdit) << key;
    }
    if (!c.mayEdit) {
      // One reason: each of these base roles is outside the right's floor, so the note says that alone, never
      // also that the permission is missing nor that adding it would help.
      const QString reason = rig.textOf(QStringLiteral("branch-detail-no-right"));
      // The list may be absent, so it is tested before it is searched. Among the refused roles
      // only the supervisor was granted the permission, and only there may the note say that the
      // grant does not help.
      const bool granted = c.who.permissions && c.who.permissions->contains(QStringLiteral("branches.manage"));
      EXPECT_TRUE(reason.contains(QStringLiteral("“Add & edit branches”"))) << reason.toStdString();
      EXPECT_EQ(reason.contains(QStringLiteral("even with the permission granted")), granted) << reason.toStdString();
      EXPECT_FALSE(reason.contains(QStringLiteral("does not include"))) << reason.toStdString();
      EXPECT_FALSE(reason.contains(QStringLiteral("under Roles"))) << reason.toStdString();
    }
    // One refused role is enough for the pictures and the Bengali check.
    if (QLatin1String(c.who.role) == QLatin1String("cashier")) {
      rig.shoot(QStringLiteral("branch-detail-cashier"), false, Brightness::light);
      // The same page opened in Bengali says why in Bengali.
      TeamRig bengali(c.who);
      bengali.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_two"),
                           okData(Json{{"branch", branchJson("brn_two", "Two")}}));
      bengali.openBranchDetail(QStringLiteral("brn_two"), true);
      ASSERT_TRUE(bengali.settleStepping([&] { return bengali.visible(QStringLiteral("branch-detail-no-right")) != nullptr; }));
      // The quoted English name of the right must be gone, which shows that the inserted name is
      // translated along with the sentence around it.
      EXPECT_FALSE(bengali.textOf(QStringLiteral("branch-detail-no-right")).contains(QStringLiteral("“Add & edit branches”")));
      bengali.shoot(QStringLiteral("branch-detail-cashier"), true, Brightness::light);
      bengali.closeWindow();
    }
    EXPECT_EQ(rig.visible(QStringLiteral("branch-detail-no-right")) != nullptr, !c.mayEdit);

    for (const char *name : {"branch-edit", "branch-new"}) {
      // Both builders receive the state of the edit address. The outcome turns on the user's
      // right, so the new-branch page can be built with it as well.
      RouterState state = rig.router->resolve(QStringLiteral("/home/branches/brn_two/edit")).state;
      QWidget holder;
      std::unique_ptr<QWidget> page(pageOf(name)(state, *rig.container, *rig.router, &holder));
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->objectName() == QLatin1String("permission-denied"), !c.mayEdit) << name;
      // A parent widget deletes its children, so the page goes before the holder it was given; the
      // other way round it could be deleted twice.
      page.reset();
    }
    rig.closeWindow();
    // Looking at the pages, allowed or not, must queue nothing.
    EXPECT_TRUE(rig.outboxRows().isEmpty());
  }
}

TEST(BranchDetailSignedOut, SetDefaultAsksForASignIn) {
  TeamRig rig({false});
  // A sample branch that is not the default, so its set-default button can be clicked without a
  // sign-in.
  rig.openBranchDetail(QStringLiteral("brn_mock_branch2"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branch-set-default-button")) != nullptr; }));
  EXPECT_NE(rig.visible(QStringLiteral("branch-detail-mock-pill")), nullptr);
  rig.click(QStringLiteral("branch-set-default-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("branch-set-default-confirm")) != nullptr; }));
  rig.click(QStringLiteral("branch-set-default-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Sign in required to perform this action"));
  // The sign-in is checked after the confirmation and before the PIN, so a signed-out user is
  // never asked for one.
  EXPECT_EQ(rig.visible(QStringLiteral("branch-set-default-pin")), nullptr);
}

// A language switched while the branch list or a branch is open (and a branch that failed to load, and one the
// user may not manage): no English text is left where the page has a Bengali one, and nothing is asked of the
// server again.
TEST(BranchesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The locale belongs to the whole process. Restoring it in a destructor also covers an ASSERT
  // that leaves the test early, which would otherwise hand Bengali to the tests that follow.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Each row names a page, who opens it, whether it is the detail page, whether its read fails,
  // and the widget that proves it is ready. An empty sign-in means the rig's default.
  const struct {
    const char *page;
    TeamSignIn who;
    bool detail;
    bool fails;
    const char *shown;
  } cases[] = {{"list", {}, false, false, "branch-card-brn_none"},
               {"detail", {}, true, false, "branch-archive-button"},
               {"detail without the right", {true, "cashier", QStringList{}}, true, false, "branch-detail-no-right"},
               {"detail that failed", {}, true, true, "branch-detail-error"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Opens the page of the current case and returns its texts once they have settled. It uses
    // EXPECT because a lambda that returns a value cannot contain an ASSERT.
    const auto opened = [&](TeamRig &rig, bool bengali) {
      Json none = branchJson("brn_none", "No address");
      // The empty address brings the placeholder onto the card, a text of the app that has to
      // change language; the names and addresses from the server stay as they are.
      none["address"] = "";
      rig.answerBranches(Json::array({branchJson("brn_1", "Dhanmondi"), none}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_1"),
                       c.fails ? refusal(500, "server_error", "Down") : okData(Json{{"branch", branchJson("brn_1", "Dhanmondi")}}));
      if (c.detail) {
        rig.openBranchDetail(QStringLiteral("brn_1"), bengali);
      } else {
        rig.openBranches(bengali);
      }
      EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    TeamRig english(c.who);
    // Three rigs for each case: one opened in English and one in Bengali give the texts to compare
    // with, and the third is opened in English and switched while open.
    const QSet<QString> englishTexts = opened(english, false);
    TeamRig bengali(c.who);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    TeamRig rig(c.who);
    opened(rig, false);
    // Counted after loading and before the switch, so any new request is due to the switch alone.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    // A check on the check: passing the English texts as if they were the switched page must
    // report leftovers. Otherwise an empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // The next case opens its first page in English, so the switch is undone here and not only at
    // the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// The list's title is the page's name in the page's language, opened in it or switched to it.
TEST(BranchesLanguageTest, TheListsTitleReadsInThePagesLanguage) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // A missing or different widget gives a marker text instead of a null access, so this can be
  // called repeatedly inside a wait and gives a readable failure.
  const auto title = [](TeamRig &rig) {
    auto *label = qobject_cast<QLabel *>(rig.visible(QStringLiteral("branches-title")));
    return label ? label->text() : QStringLiteral("<no title>");
  };
  for (const bool bengali : {false, true}) {
    TeamRig rig;
    rig.answerBranches(Json::array({branchJson("brn_1", "Dhanmondi")}));
    rig.openBranches(bengali);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branches-title")) != nullptr; }));
    EXPECT_EQ(title(rig), bengali ? QStringLiteral("শাখা") : QStringLiteral("Branches"));
  }
  // One open page is switched to Bengali and back, which shows that the title follows each change
  // and not just the first.
  TeamRig rig;
  rig.answerBranches(Json::array({branchJson("brn_1", "Dhanmondi")}));
  rig.openBranches(false);
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("branches-title")) != nullptr; }));
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_TRUE(rig.settleStepping([&] { return title(rig) == QStringLiteral("শাখা"); })) << title(rig).toStdString();
  setAppLocale(localeOf(AppLanguage::en));
  EXPECT_TRUE(rig.settleStepping([&] { return title(rig) == QStringLiteral("Branches"); })) << title(rig).toStdString();
}

}  // namespace
}  // namespace tavro::team_screens_test
