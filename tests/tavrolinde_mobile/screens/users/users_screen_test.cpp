// The staff list over a loopback server: what each tab, chip and search asks of the server, the cards it
// shows, its empty, failed and refused bodies, and the sample staff only while signed out.
#include "tests/tavrolinde_mobile/screens/users/staff_screens_test_support.h"

#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"
#include "tavrolinde_mobile/src/screens/users/staff_widgets_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::staff_screens_test {
namespace {

QString queryOf(const LoopbackHttpRequest &request) {
  QStringList parts;
  for (const char *key : {"limit", "status", "role"}) {
    const QString name = QString::fromLatin1(key);
    parts << name + QLatin1Char('=') +
                 (request.query.hasQueryItem(name) ? request.query.queryItemValue(name) : QStringLiteral("<none>"));
  }
  return parts.join(QLatin1Char(' '));
}

// Goes through three tabs with seven chips each and checks 21 requests. What comes back is the
// same list each time, because only the question asked matters here.
TEST(UsersScreenTest, EachTabAndChipAsksForItsStatusAndRole) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array({staffJson("usr_a", "Anika", "a@shop.bd")})));
  rig.openList();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_a")));
  const std::pair<const char *, const char *> tabs[] = {{"users-status-active", "active"},
                                                        {"users-status-suspended", "suspended"},
                                                        {"users-status-archived", "archived"}};
  // "All" last: each tab starts from it, so every tap below changes the filter.
  const std::pair<const char *, const char *> chips[] = {{"Owner", "owner"},          {"Admin", "admin"},
                                                         {"Pharmacist", "pharmacist"}, {"Supervisor", "supervisor"},
                                                         {"Cashier", "cashier"},       {"Viewer", "viewer"},
                                                         {"All", "<none>"}};
  for (const auto &[tab, status] : tabs) {
    rig.click(QString::fromLatin1(tab));
    for (const auto &[chip, role] : chips) {
      // The server keeps earlier requests, so the wait is for the count to grow past this value; a
      // plain check for a request would be met by the page's first read.
      const qsizetype before = rig.requests("GET", "/api/users").size();
      // The chip's object name holds its English label, so the table's first column serves as the
      // key.
      rig.click(QStringLiteral("users-role-chip-") + QString::fromLatin1(chip));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/users").size() > before; })) << tab << " " << chip;
      EXPECT_EQ(queryOf(rig.requests("GET", "/api/users").last()),
                QStringLiteral("limit=50 status=%1 role=%2").arg(QString::fromLatin1(status), QString::fromLatin1(role)));
    }
  }
  // The loop ended on the archived tab with "All" chosen, so the next tap picks what is already
  // picked.
  const qsizetype before = rig.requests("GET", "/api/users").size();
  rig.click(QStringLiteral("users-role-chip-All"));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/users").size() > before; }, 150)) << "the chosen chip tapped again changes nothing";
  EXPECT_EQ(rig.requests("GET", "/api/users").size(), before) << "the chosen chip tapped again changes nothing";
  // A checkable button normally turns off when clicked again. The chosen chip must stay on, or no
  // role would look selected while the list still shows them all.
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("users-role-chip-All"))->isChecked());
  // The look is a separate property from the checked state, so it is checked as well: filled for
  // the chosen tab and chip, outlined for a tab that is not chosen.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-role-chip-All"))->property("variant").toString(), QStringLiteral("filled"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-status-archived"))->property("variant").toString(), QStringLiteral("filled"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-status-active"))->property("variant").toString(), QStringLiteral("outlined"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("users-role-chip-Viewer"))->isChecked());
}

// The vertical is set in the options before the rig is built, with a new rig for each kind of
// shop.
TEST(UsersScreenTest, OutsidePharmaciesThereIsNoPharmacistChip) {
  for (const char *vertical : {"gadget", "supermarket", "motors"}) {
    StaffRigOptions options;
    options.vertical = vertical;
    StaffRig rig(options);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array()));
    rig.openList();
    QStringList labels;
    for (QPushButton *chip : rig.visibleNamed<QPushButton>(QStringLiteral("users-role-chip-"))) labels << chip->text();
    // Compared as a whole list, so order and number count too: seven chips, with only the
    // pharmacist missing from the eight that the Bengali test below finds.
    EXPECT_EQ(labels, (QStringList{"All", "Owner", "Admin", "Manager", "Supervisor", "Cashier", "Viewer"})) << vertical;
  }
}

TEST(UsersScreenTest, InBengaliTheTabsChipsButtonsAndEmptyBodyAreBengali) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array()));
  rig.openList({900, 760}, true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-empty")));
  QStringList chips;
  for (QPushButton *chip : rig.visibleNamed<QPushButton>(QStringLiteral("users-role-chip-"))) chips << chip->text();
  // The default rig has the pharmacist chip, so all eight labels are covered, in the same order as
  // the English ones.
  EXPECT_EQ(chips, (QStringList{"সব", "মালিক", "অ্যাডমিন", "ম্যানেজার", "ফার্মাসিস্ট", "সুপারভাইজার", "ক্যাশিয়ার", "ভিউয়ার"}));
  // Tabs are found by the same object names as in English; only the text on them changes with the
  // language.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-status-active"))->text(), QStringLiteral("সক্রিয়"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-status-suspended"))->text(), QStringLiteral("স্থগিত"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("users-invite-fab"))->text(), QStringLiteral("আমন্ত্রণ"));
  EXPECT_EQ(rig.emptyState(QStringLiteral("users-empty"))->setup().title, QStringLiteral("এখনো কোনো ব্যবহারকারী নেই"));
  EXPECT_NE(rig.visible(QStringLiteral("users-role-chip-Cashier")), nullptr) << "the keys stay as they are";
}

// A language switched while a staff page is open: no English text is left where the page has a Bengali one,
// the search stays as typed and nothing is asked of the server again.
TEST(StaffLanguageTest, ALanguageSwitchTurnsTheOpenStaffPagesBengali) {
  // The locale is shared by the whole process. The current one is saved before the first rig opens
  // and put back by the destructor however the test is left, so later tests do not start in
  // Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Declared ahead of the cases because one of their lambdas holds it by reference.
  Json pharmacist = staffJson("usr_ph", "Farzana", "f@shop.bd", "pharmacist");
  pharmacist["pharmacist_grade"] = "B";
  pharmacist["has_password"] = true;
  // Each case opens its page in the language asked for and names a widget that must still be
  // showing after the switch.
  const struct {
    const char *page;
    std::function<void(StaffRig &, bool)> open;
    QString shown;
  } cases[] = {
      {"the list",
       [](StaffRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                          listOf(Json::array({staffJson("usr_r", "Rahim Uddin", "ru@shop.bd"),
                                              staffJson("usr_k", "Karim", "karim@shop.bd", "pharmacist", "active")})));
         rig.openList({900, 760}, bengali);
         EXPECT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_r")));
         // Opens the search field, so that it is part of the page when the language changes.
         rig.click(QStringLiteral("users-search-toggle"));
       },
       QStringLiteral("users-card-usr_r")},
      {"a member",
       [&pharmacist](StaffRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_ph"), okData(Json{{"user", pharmacist}}));
         rig.openDetail(QStringLiteral("usr_ph"), bengali);
         EXPECT_TRUE(rig.waitFor(QStringLiteral("user-detail-body")));
       },
       QStringLiteral("user-fact-bpc-grade")},
      {"a member that failed to load",
       [](StaffRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_x"), refusal(404, "not_found", "No such user"));
         rig.openDetail(QStringLiteral("usr_x"), bengali);
         EXPECT_TRUE(rig.waitFor(QStringLiteral("user-detail-error")));
       },
       QStringLiteral("user-detail-error")},
  };
  // Each page is opened three times: once in English and once in Bengali for the texts to expect,
  // then in English again on the rig whose language is switched while it is open.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    StaffRig english;
    c.open(english, false);
    const QSet<QString> englishTexts = test::settledTextsIn(english.window());
    StaffRig bengali;
    c.open(bengali, true);
    const QSet<QString> bengaliTexts = test::settledTextsIn(bengali.window());
    StaffRig rig;
    c.open(rig, false);
    // Only the list has this field. On the other pages the pointer is null, and the search steps
    // are skipped.
    auto *search = rig.visible<QLineEdit>(QStringLiteral("users-search"));
    if (search) rig.type(QStringLiteral("users-search"), QStringLiteral("rahim"));
    // Typing sets off reads of its own. They have to be over before the requests are counted, or
    // they would look like reads caused by the switch.
    rig.settle(100);
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    // Three sets go in: the page's texts in English, in Bengali, and as they stand after the
    // switch. What comes back are the English texts that should have turned.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: with the English texts given as the result of the switch, leftovers must
    // be found. Otherwise the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(rig.shows(c.shown));
    if (search) {
      // Read through the pointer taken before the switch: the field itself is kept, together with
      // what was typed into it.
      EXPECT_EQ(search->text(), QStringLiteral("rahim"));
      // "rahim" is in neither Karim's name nor his e-mail, so his card would come back only if the
      // switch dropped the search.
      EXPECT_FALSE(rig.shows(QStringLiteral("users-card-usr_k"))) << "the search still applies";
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case opens its first rig in English, so the switch is undone here and not only at
    // the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(UsersScreenTest, ANarrowerSearchKeepsTheCardsOfThoseStillListed) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   listOf(Json::array({staffJson("usr_r", "Rahim Uddin", "ru@shop.bd"), staffJson("usr_k", "Karim", "karim@shop.bd"),
                                       staffJson("usr_m", "Mina", "RAHIM.m@shop.bd")})));
  rig.openList();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_m")));
  // A QPointer becomes null when its widget is deleted, so a new card can never pass for the old
  // one, not even if it lands at the same address.
  const QPointer<QWidget> rahim = rig.visible(QStringLiteral("users-card-usr_r"));
  const QPointer<QWidget> mina = rig.visible(QStringLiteral("users-card-usr_m"));
  rig.click(QStringLiteral("users-search-toggle"));
  rig.type(QStringLiteral("users-search"), QStringLiteral("rahim"));
  // Of the three only Karim drops out; Mina stays because her e-mail contains the word in
  // capitals.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("users-card-usr_r")) && !rig.shows(QStringLiteral("users-card-usr_k")); }));
  // Typing also reads the list again, and an answer arriving later could still replace the cards.
  // The wait therefore watches for 100 ms and is expected to run out.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("users-card-usr_r")) != rahim.data() || rig.visible(QStringLiteral("users-card-usr_m")) != mina.data();
  }, 100)) << "the cards were made again";
  EXPECT_EQ(rig.visible(QStringLiteral("users-card-usr_r")), rahim.data()) << "the same card, not one made again";
  EXPECT_EQ(rig.visible(QStringLiteral("users-card-usr_m")), mina.data());
  // Cards that are kept must also keep the order of the answer, with Rahim above Mina.
  EXPECT_LT(rig.visible(QStringLiteral("users-card-usr_r"))->y(), rig.visible(QStringLiteral("users-card-usr_m"))->y());

  // A member whose answer changed is shown anew.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   listOf(Json::array({staffJson("usr_r", "Rahim Uddin Chowdhury", "ru@shop.bd")})));
  // Typing makes the page read again and so fetches the new answer. "chowdhury" occurs only in the
  // new name: a card still built from the old record would not match and would disappear.
  rig.retype(QStringLiteral("users-search"), QStringLiteral("chowdhury"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("users-card-usr_m")) && rig.shows(QStringLiteral("users-card-usr_r")); }));
  rig.settle(100);
  // The lookup returns a plain widget. The cast leaves a null pointer null, so the check that
  // follows still catches a missing card.
  auto *renamed = static_cast<StaffCard *>(rig.visible(QStringLiteral("users-card-usr_r")));
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->name(), QStringLiteral("Rahim Uddin Chowdhury"));
}

TEST(UsersScreenTest, TheSearchIsTrimmedAndAppliedOnTheDevice) {
  StaffRig rig;
  Json withPhone = staffJson("usr_k", "Karim", "karim@shop.bd");
  withPhone["phone"] = "01712345678";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   listOf(Json::array({staffJson("usr_r", "Rahim Uddin", "ru@shop.bd"), withPhone,
                                       staffJson("usr_m", "Mina", "RAHIM.m@shop.bd")})));
  // The screen is kept so that its filter can be read directly, apart from what the cards show.
  UsersScreen *screen = rig.openList();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_m")));
  rig.click(QStringLiteral("users-search-toggle"));
  ASSERT_TRUE(rig.shows(QStringLiteral("users-search")));
  rig.type(QStringLiteral("users-search"), QStringLiteral("  rahim"));
  // Read straight after typing, without a wait: the filter already holds the trimmed word while
  // the answers may still be on their way.
  EXPECT_EQ(screen->activeFilter().search, QStringLiteral("rahim"));
  // Rahim by name, Mina by her e-mail in capitals; Karim has neither.
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.shows(QStringLiteral("users-card-usr_r")) && rig.shows(QStringLiteral("users-card-usr_m")) &&
           !rig.shows(QStringLiteral("users-card-usr_k"));
  }));
  // Lets the reads for the last letters arrive before they are counted.
  rig.settle(200);
  const qsizetype afterWord = rig.requests("GET", "/api/users").size();
  // One read on opening and five for r, a, h, i and m make six. The two leading blanks trim to an
  // empty search, which is what the filter held before.
  EXPECT_EQ(afterWord, 6) << "the first page, then one read for each letter; the leading blanks change nothing";
  // The field now holds the word and a blank, which trims to the same "rahim", so the filter is
  // unchanged and no read may follow.
  rig.type(QStringLiteral("users-search"), QStringLiteral(" "));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/users").size() > afterWord; }, 200)) << "a trailing blank is no new search";
  EXPECT_EQ(rig.requests("GET", "/api/users").size(), afterWord) << "a trailing blank is no new search";

  // "0171" begins Karim's phone number and occurs in nothing given for the other two, so the
  // result turns round: he appears and Rahim goes.
  rig.retype(QStringLiteral("users-search"), QStringLiteral("0171"));
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.shows(QStringLiteral("users-card-usr_k")) && !rig.shows(QStringLiteral("users-card-usr_r"));
  })) << "the phone matches as typed";

  rig.click(QStringLiteral("users-search-toggle"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_r")));
  EXPECT_FALSE(rig.shows(QStringLiteral("users-search")));
  // Closing the search drops it as well: the filter is back to active staff, no role, no search
  // and a page of 50, and all three cards return.
  EXPECT_EQ(screen->activeFilter(), (UsersFilter{UserStatus::active, std::nullopt, QString(), 50}));
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("users-card-")).size(), 3);
}

TEST(UsersScreenTest, OnlyTheSearchDecidesBetweenTheTwoEmptyBodies) {
  StaffRig rig;
  // The answer depends on the status asked for: one member among the suspended and nobody
  // elsewhere. The list can thus be empty for either of two reasons.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("suspended")) {
      return listOf(Json::array({staffJson("usr_s", "Sumon", "s@shop.bd", "cashier", "suspended")}));
    }
    return listOf(Json::array());
  });
  rig.openList();
  rig.click(QStringLiteral("users-status-suspended"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_s")));
  rig.click(QStringLiteral("users-search-toggle"));
  // The server still returns Sumon, as its answer ignores the search. The list becomes empty on
  // the device, and that calls for the "No users match" text.
  rig.type(QStringLiteral("users-search"), QStringLiteral("zzz"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-empty")));
  EXPECT_EQ(rig.emptyState(QStringLiteral("users-empty"))->setup().title, QStringLiteral("No users match"));
  EXPECT_EQ(rig.emptyState(QStringLiteral("users-empty"))->setup().message, QStringLiteral("Try a different search or filter."));
  // Closing the search clears it before the tab changes. The archived tab is a filter too, yet its
  // empty list reads "No users yet": a status alone does not count as a search.
  rig.click(QStringLiteral("users-search-toggle"));
  rig.click(QStringLiteral("users-status-archived"));
  // Both empty bodies have the same object name, so waiting for the name could be met by the old
  // one. The title tells them apart, and the null check covers the moment when neither is showing.
  ASSERT_TRUE(rig.settleUntil([&] {
    EmptyState *empty = rig.emptyState(QStringLiteral("users-empty"));
    return empty && empty->setup().title == QLatin1String("No users yet");
  }));
  EXPECT_EQ(rig.emptyState(QStringLiteral("users-empty"))->setup().message, QStringLiteral("Invite a teammate to get started."));
}

// The empty body is held at half the window: the page's body gives it that height, so its title and message
// show whole instead of being cut below the title.
TEST(UsersScreenTest, TheEmptyBodyShowsWholeAtTheHeightItKeeps) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array()));
  rig.openList({900, 760});
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-empty")));
  EmptyState *empty = rig.emptyState(QStringLiteral("users-empty"));
  ASSERT_NE(empty, nullptr);
  for (const char *part : {"empty-state-title", "empty-state-message"}) {
    auto *label = empty->findChild<QLabel *>(QString::fromLatin1(part));
    ASSERT_NE(label, nullptr) << part;
    // The visible region leaves out whatever a parent cuts off. It equals the label's full
    // rectangle only when no part of the text area is clipped.
    ASSERT_TRUE(rig.settleUntil([&] { return label->visibleRegion() == QRegion(label->rect()); })) << part;
  }
  // The parent has to give the body at least its minimum height; with less, the lower part would
  // be cut off.
  EXPECT_GE(empty->parentWidget()->height(), empty->minimumHeight());
}

TEST(UsersScreenTest, AFailedReadShowsItsTextAndRetryHealsIt) {
  for (const bool bengali : {false, true}) {
    StaffRig rig;
    // The route's handler looks at this flag for each request, so the server can recover in the
    // middle of the test without a new route.
    bool failing = true;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), [&failing](const LoopbackHttpRequest &) {
      return failing ? refusal(500, "internal", "The staff store is down")
                     : listOf(Json::array({staffJson("usr_a", "Anika", "a@shop.bd")}));
    });
    rig.openList({900, 760}, bengali);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("users-error")); }));
    EmptyState *failed = rig.emptyState(QStringLiteral("users-error"));
    EXPECT_EQ(failed->setup().title, bengali ? QStringLiteral("কর্মী তালিকা লোড হয়নি") : QStringLiteral("Could not load users"));
    // The wording is left open, but there has to be some in either language; an absent message
    // becomes an empty string and fails.
    EXPECT_FALSE(failed->setup().message.value_or(QString()).isEmpty());
    EXPECT_EQ(failed->setup().actionLabel, bengali ? QStringLiteral("আবার চেষ্টা") : QStringLiteral("Retry"));
    EXPECT_FALSE(rig.shows(QStringLiteral("users-mock-pill")));
    EXPECT_TRUE(rig.visibleNamed(QStringLiteral("users-card-")).isEmpty()) << "no sample staff in a real workspace";
    // Changed before the click, so that the read started by Retry already gets the good answer.
    failing = false;
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("users-card-usr_a")); }));
    // The error body has to go when the cards come; the two must not stand side by side.
    EXPECT_FALSE(rig.shows(QStringLiteral("users-error")));
  }
}

TEST(UsersScreenTest, ARefusalNamingItsPermissionShowsThePermissionView) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   refusal(403, "forbidden", "Missing permission", Json{{"required_permission", "staff.view"}}));
  rig.openList();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-permission-denied")));
  // The cast gives null both when nothing is showing and when the widget is of another class, so
  // the next check covers the two at once.
  auto *denied = dynamic_cast<PermissionDeniedView *>(rig.visible(QStringLiteral("users-permission-denied")));
  ASSERT_NE(denied, nullptr);
  // The title begins with the area that the permission belongs to, here staff.
  EXPECT_TRUE(denied->texts().title.startsWith(QStringLiteral("Staff"))) << denied->texts().title.toStdString();
  EXPECT_FALSE(rig.shows(QStringLiteral("users-error")));
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("users-card-")).isEmpty());
}

TEST(UsersScreenTest, SignedOutItShowsTheSamplesFlaggedAsMock) {
  StaffRigOptions options;
  options.signedIn = false;
  StaffRig rig(options);
  rig.openList();
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("users-card-")).isEmpty(); }));
  EXPECT_TRUE(rig.shows(QStringLiteral("users-mock-pill")));
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("users-mock-pill"))->text(), QStringLiteral("Mock data"));
  // The samples come from the app itself: while signed out, the page must not send the server a
  // single request.
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// A single list holds ten members, each standing for one way a card can look: missing names, a
// Bengali name, the roles, a custom role and the states of an invitation.
TEST(UsersScreenTest, CardsShowTheInitialTheRolePillAndOnlyOutstandingInvites) {
  StaffRig rig;
  Json lead = staffJson("usr_lead", "Lina", "lina@shop.bd", "supervisor");
  // This id has a name among the roles, "Store lead". The role_gone of the next member has none,
  // so that card falls back to the base role, supervisor.
  lead["role_id"] = "role_lead";
  Json unknownRole = staffJson("usr_plain", "Polash", "polash@shop.bd", "supervisor");
  unknownRole["role_id"] = "role_gone";
  Json pending = staffJson("usr_pending", "Pia", "pia@shop.bd");
  pending["invite_status"] = "pending";
  // The rig's clock lies between this expiry and the one of the lapsed invitation below. Both
  // records say "pending", so only the time tells them apart.
  pending["invite_expires_at"] = "2026-06-02T06:00:00Z";
  Json lapsed = staffJson("usr_lapsed", "Lutfa", "lutfa@shop.bd");
  lapsed["invite_status"] = "pending";
  lapsed["invite_expires_at"] = "2026-06-01T05:59:30Z";
  Json accepted = staffJson("usr_accepted", "Alo", "alo@shop.bd");
  accepted["invite_status"] = "accepted";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   listOf(Json::array({staffJson("usr_noname", "", "zara@shop.bd", "owner"), staffJson("usr_blank", "", "", "admin"),
                                       staffJson("usr_bn", "কামাল হোসেন", "kamal@shop.bd", "pharmacist"), lead, unknownRole,
                                       staffJson("usr_cash", "Chaya", "c@shop.bd", "cashier"),
                                       staffJson("usr_view", "Vikram", "v@shop.bd", "viewer"), pending, lapsed, accepted})));
  // A tall window, since the cards are looked up by being visible and there are ten of them.
  rig.openList({900, 1400});
  ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_accepted")));
  // The role names arrive with the roles list.
  const auto card = [&](const char *id) { return rig.visible<StaffCard>(QStringLiteral("users-card-") + QString::fromLatin1(id)); };
  // Cards can show before the roles have arrived, and until then the custom name is not known.
  // Reading the pills earlier would find the base role on usr_lead.
  ASSERT_TRUE(rig.settleUntil([&] { return card("usr_lead") && !card("usr_lead")->roleNote().isEmpty(); }));
  const auto initial = [&](const char *id) { return card(id)->initial(); };
  EXPECT_EQ(initial("usr_noname"), QStringLiteral("Z"));
  EXPECT_EQ(card("usr_noname")->name(), QStringLiteral("zara@shop.bd"));
  EXPECT_EQ(initial("usr_blank"), QStringLiteral("?"));
  EXPECT_EQ(initial("usr_bn"), QStringLiteral("কা")) << "the whole first letter, vowel sign and all";

  struct PillCase {
    const char *id;
    const char *text;
    ColorToken fg;
    ColorToken bg;
  };
  // The colours go by the base role: "Store lead" has its own text but the same pair as
  // "Supervisor". Admin shares that pair too, so the text is checked beside the colours.
  const PillCase pills[] = {{"usr_noname", "Owner", ColorToken::accent, ColorToken::accentSubtle},
                            {"usr_blank", "Admin", ColorToken::infoStrong, ColorToken::infoSubtle},
                            {"usr_bn", "Pharmacist", ColorToken::successStrong, ColorToken::successSubtle},
                            {"usr_plain", "Supervisor", ColorToken::infoStrong, ColorToken::infoSubtle},
                            {"usr_cash", "Cashier", ColorToken::fgMuted, ColorToken::surfaceSunken},
                            {"usr_view", "Viewer", ColorToken::warningStrong, ColorToken::warningSubtle},
                            {"usr_lead", "Store lead", ColorToken::infoStrong, ColorToken::infoSubtle}};
  for (const PillCase &c : pills) {
    StaffCard *shown = card(c.id);
    ASSERT_NE(shown, nullptr) << c.id;
    EXPECT_EQ(shown->roleText(), QString::fromLatin1(c.text)) << c.id;
    EXPECT_EQ(shown->roleLook().foreground, c.fg) << c.id;
    EXPECT_EQ(shown->roleLook().background, c.bg) << c.id;
  }
  // A custom role hides which base role it is built on, so the note names it; the plain supervisor
  // has no note, as the pill already says it.
  EXPECT_EQ(card("usr_lead")->roleNote(), QStringLiteral("Supervisor base"));
  EXPECT_EQ(card("usr_plain")->roleNote(), QString()) << "a role id without a name in the map is the plain pill";

  // Collects only the invitation pills, by the prefix of their names, because a card may carry
  // other pills as well. The result is compared as a list, so two invitation pills on one card
  // would fail.
  const auto pillsIn = [&](const char *id) {
    QWidget *card = rig.visible(QStringLiteral("users-card-") + QString::fromLatin1(id));
    QStringList names;
    for (TokenPill *pill : card->findChildren<TokenPill *>()) {
      if (pill->objectName().startsWith(QStringLiteral("invite-pill-"))) names << pill->objectName();
    }
    return names;
  };
  EXPECT_EQ(pillsIn("usr_pending"), QStringList{QStringLiteral("invite-pill-pending")});
  // The record still says "pending"; the card works out for itself that the time is over.
  EXPECT_EQ(pillsIn("usr_lapsed"), QStringList{QStringLiteral("invite-pill-expired")}) << "past its expiry on the clock";
  // An accepted invitation is no longer outstanding, so it leaves no pill, just like a member who
  // has no invitation status set here.
  EXPECT_TRUE(pillsIn("usr_accepted").isEmpty());
  EXPECT_TRUE(pillsIn("usr_cash").isEmpty());

  // The id in the card's name is also the one in the address that the click leads to.
  rig.click(QStringLiteral("users-card-usr_lead"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users/usr_lead"); }));
}

TEST(UsersScreenTest, TheCustomRoleNoteReadsInBengali) {
  StaffRig rig;
  Json lead = staffJson("usr_lead", "লীনা", "lina@shop.bd", "supervisor");
  lead["role_id"] = "role_lead";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array({lead})));
  rig.openList({900, 760}, true);
  // The card may be there before the role names are, so the wait is for a note that is not empty
  // and not only for the card.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *card = rig.visible<StaffCard>(QStringLiteral("users-card-usr_lead"));
    return card && !card->roleNote().isEmpty();
  }));
  // The word order differs from the English "Supervisor base": in Bengali the base comes first,
  // followed by a colon, so the note cannot be put together from translated words in the English
  // order.
  EXPECT_EQ(rig.visible<StaffCard>(QStringLiteral("users-card-usr_lead"))->roleNote(), QStringLiteral("বেস: সুপারভাইজার"));
  // The invite button is found by the same name in Bengali and leads to the form for a new member.
  rig.click(QStringLiteral("users-invite-fab"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users/new"); }));
}

}  // namespace
}  // namespace tavro::staff_screens_test
