// The doctor directory, form and sales report driven by their keys over a loopback server: what each asks
// of the server, what it shows, and where it sends the user.
#include "tests/tavrolinde_mobile/screens/doctors/doctors_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::doctors_test {
namespace {

QStringList searchesOf(const QList<LoopbackHttpRequest> &requests) {
  QStringList out;
  for (const LoopbackHttpRequest &request : requests) {
    out.append(request.query.hasQueryItem(QStringLiteral("q")) ? request.query.queryItemValue(QStringLiteral("q"))
                                                                : QStringLiteral("<none>"));
  }
  return out;
}

// --- Directory ------------------------------------------------------------------------------------------

TEST(DoctorsDirectoryTest, EachDistinctTrimmedSearchIsOneLoad) {
  // Follows one directory through opening, typing, clearing and closing its search. The
  // comparisons up to the clearing take the whole history of requests, so a load too many shows up
  // as well as one missing.
  DoctorsRig rig;
  // The same answer serves whatever is searched, because this test looks at what is asked and not
  // at what is listed.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), listOf(Json::array({doctorJson("doc_a", "Dr. Alam")})));
  DoctorsScreen *screen = rig.openDirectory();
  ASSERT_TRUE(rig.waitForRequests(1));
  EXPECT_EQ(rig.visible(QStringLiteral("doctors-search")), nullptr) << "closed at first";
  rig.click(QStringLiteral("doctors-search-toggle"));
  // Blanks are no search: nothing to clear and nothing asked.
  rig.type(QStringLiteral("doctors-search"), QStringLiteral("  "));
  // The wait is expected to run out: its condition is the fault. A single check straight after
  // typing would miss a clear button that appears a little later.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctors-search-clear")) != nullptr; }, 100)) << "spaces are no search";
  EXPECT_EQ(rig.visible(QStringLiteral("doctors-search-clear")), nullptr) << "spaces are no search";
  EXPECT_EQ(searchesOf(rig.requests("GET", "/api/doctors")), QStringList{"<none>"});
  // Empties the field of the two blanks, so that the text typed next is exactly " ab ".
  rig.visible<QLineEdit>(QStringLiteral("doctors-search"))->clear();
  rig.type(QStringLiteral("doctors-search"), QStringLiteral(" ab "));
  // The result of this wait is dropped on purpose: if it runs out, the comparisons below fail and
  // print the values that were found.
  rig.settleUntil([&] {
    return screen->activeQuery().search == QStringLiteral("ab") &&
           searchesOf(rig.requests("GET", "/api/doctors")) == QStringList{"<none>", "a", "ab"};
  });
  // Watches for a while after the expected state is reached. A fourth request, or a search other
  // than "ab", would end the wait early and fail the test.
  EXPECT_FALSE(rig.settleUntil([&] {
    return screen->activeQuery().search != QStringLiteral("ab") || rig.requests("GET", "/api/doctors").size() > 3;
  }, 150)) << "the trailing space sent one more search";
  EXPECT_EQ(screen->activeQuery().search, QStringLiteral("ab"));
  EXPECT_EQ(searchesOf(rig.requests("GET", "/api/doctors")), (QStringList{"<none>", "a", "ab"}))
      << "the leading space and the trailing one change nothing";
  // Clearing must lead to a load with no q, not one with an empty q. Calling last() on the list is
  // sound here because earlier loads are already recorded.
  rig.click(QStringLiteral("doctors-search-clear"));
  rig.settleUntil([&] {
    return rig.visible<QLineEdit>(QStringLiteral("doctors-search"))->text().isEmpty() &&
           searchesOf(rig.requests("GET", "/api/doctors")).last() == QStringLiteral("<none>");
  });
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("doctors-search"))->text(), QString());
  EXPECT_EQ(searchesOf(rig.requests("GET", "/api/doctors")).last(), QStringLiteral("<none>"));
  rig.type(QStringLiteral("doctors-search"), QStringLiteral("zz"));
  // The toggle that opened the search also closes it, and the query is emptied with it, so a
  // hidden field does not go on filtering the list.
  rig.click(QStringLiteral("doctors-search-toggle"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctors-search")) == nullptr && screen->activeQuery().search.isEmpty(); });
  EXPECT_EQ(rig.visible(QStringLiteral("doctors-search")), nullptr);
  EXPECT_EQ(screen->activeQuery().search, QString()) << "closing the search empties it";
}

// A language switched while a doctors page is open: no English text is left where the page has a Bengali one,
// and nothing is asked of the server again; the directory keeps its search and the form its fields as typed.
TEST(DoctorsDirectoryTest, ALanguageSwitchTurnsEachPageBengali) {
  // Puts back the locale found at the start when the test ends, also when it ends early. The
  // locale is shared by the whole process, so tests run later would otherwise meet Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Each entry pairs a name for the failure trace with a function that opens a page in the given
  // language and fills it. The function runs three times per page and must type the same text each
  // time, since any other difference between the runs could be taken for one of language.
  const struct {
    const char *name;
    std::function<void(DoctorsRig &, bool)> open;
  } pages[] = {
      {"directory",
       [](DoctorsRig &rig, bool bengali) {
         // The route must stand before the page opens, because opening it sends the first request.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
                          listOf(Json::array({doctorJson("doc_a", "Dr. Alam"), doctorJson("doc_b", "Dr. Begum")})));
         rig.openDirectory({900, 760}, bengali);
         rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc_a")) != nullptr; });
         rig.click(QStringLiteral("doctors-search-toggle"));
         rig.type(QStringLiteral("doctors-search"), QStringLiteral("Dr"));
       }},
      {"new doctor form",
       [](DoctorsRig &rig, bool bengali) {
         rig.openForm(std::nullopt, bengali);
         rig.type(QStringLiteral("doctor-field-name"), QStringLiteral("Dr. Rahman"));
         rig.type(QStringLiteral("doctor-field-phone"), QStringLiteral("0171"));
       }},
      {"sales report",
       [](DoctorsRig &rig, bool bengali) {
         rig.openReport(bengali);
         rig.click(QStringLiteral("doctor-report-run"));
       }},
  };
  for (const auto &page : pages) {
    SCOPED_TRACE(page.name);
    // Three rigs show the same page: one opened in English, one opened in Bengali, and one opened
    // in English and switched while open. The first two supply the texts to compare the third
    // against. Both are needed, so that a text the two languages share, such as the name Dr. Alam,
    // need not count as left over.
    DoctorsRig english;
    page.open(english, false);
    const QSet<QString> englishTexts = test::settledTextsIn(english.window());
    DoctorsRig bengali;
    page.open(bengali, true);
    const QSet<QString> bengaliTexts = test::settledTextsIn(bengali.window());
    DoctorsRig rig;
    page.open(rig, false);
    // Called for its settling alone, and its result is dropped. The requests made by opening the
    // page should be in before they are counted, or they would look as if the switch had caused
    // them.
    test::settledTextsIn(rig.window());
    const int asked = rig.server.requestCount();
    // The page is already open here, so its widgets have to take up the new language in place.
    setAppLocale(localeOf(AppLanguage::bn));
    rig.settle(60);
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check itself: given the English texts as if they were those after the
    // switch, it must report leftovers. Without this, a comparison that finds nothing at all would
    // pass the line above.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // This block and the next select their page by the field they find: the name field belongs to
    // the form and the search field to the directory. On the sales report neither is found and
    // both are passed over.
    if (auto *name = rig.visible<QLineEdit>(QStringLiteral("doctor-field-name"))) {
      EXPECT_EQ(name->text(), QStringLiteral("Dr. Rahman"));
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("doctor-field-phone"))->text(), QStringLiteral("0171"));
    }
    if (auto *search = rig.visible<QLineEdit>(QStringLiteral("doctors-search"))) {
      EXPECT_EQ(search->text(), QStringLiteral("Dr"));
      EXPECT_EQ(search->placeholderText(), QStringLiteral("নাম, ফোন, বিশেষত্ব বা BMDC দিয়ে খুঁজুন"));
      // A screen reader names the search's toggle in the language shown.
      EXPECT_EQ(rig.visible(QStringLiteral("doctors-search-toggle"))->accessibleName(), QStringLiteral("খুঁজুন"));
    }
    // The next page starts from English again; the guard at the top acts only when the whole test
    // ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// One rig shows the failed list and the empty archived one, and a second, signed out, shows the
// samples.
TEST(DoctorsDirectoryTest, TheBodyTellsEmptyArchivedFailedAndSampleLists) {
  DoctorsRig rig;
  // One route serves two bodies: the load at opening is refused, and the load with archived
  // doctors succeeds with an empty list. Flipping the switch is then enough to pass from failure
  // to emptiness.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("all")) return listOf(Json::array());
    return refusal(500, "internal", "The register is offline");
  });
  rig.openDirectory();
  rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctors-error")) != nullptr; });
  EmptyState *failed = rig.emptyState(QStringLiteral("doctors-error"));
  ASSERT_NE(failed, nullptr);
  // The title is the page's own text, while the message below it is the one the server sent with
  // its refusal.
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load doctors"));
  EXPECT_EQ(failed->setup().message, QStringLiteral("The register is offline"));
  EXPECT_EQ(rig.visible(QStringLiteral("doctors-mock-pill")), nullptr) << "a failure is never shown as sample data";
  // The retry is refused again, which does not matter here. The count covers all requests, so the
  // load at opening and the retry make two.
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(rig.waitForRequests(2)) << "Retry loads again";

  rig.click(QStringLiteral("doctors-show-archived"));
  rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctors-empty")) != nullptr; });
  EmptyState *empty = rig.emptyState(QStringLiteral("doctors-empty"));
  ASSERT_NE(empty, nullptr);
  // The title speaks of archived doctors because the switch is on.
  EXPECT_EQ(empty->setup().title, QStringLiteral("No archived doctors"));
  EXPECT_EQ(empty->setup().message, QStringLiteral("Tap New to add a prescribing doctor."));

  DoctorsRig signedOut(false);
  signedOut.openDirectory();
  signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("doctor-card-doc_mock_2")) != nullptr; });
  // Sample doctors come with a pill that marks them as such, which is the counterpart of the check
  // on the failed list above.
  EXPECT_NE(signedOut.visible(QStringLiteral("doctors-mock-pill")), nullptr);
  EXPECT_EQ(signedOut.visibleNamed(QStringLiteral("doctor-card-")).size(), 2);
}

TEST(DoctorsDirectoryTest, CardsShowTheirLinesAndOpenTheirDoctor) {
  DoctorsRig rig;
  // This doctor joins two edge cases: a name of blanks alone, which has no letter to show, and an
  // id with a space, which has to survive being put in a route.
  Json blank = doctorJson("doc blank", "   ", "ENT");
  blank["phone"] = "+8801711000000";
  blank["bmdc_reg_no"] = "A-1";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
                   listOf(Json::array({blank, doctorJson("doc_r", "রহিমা খাতুন", "Gynae", true)})));
  rig.openDirectory();
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc blank")) != nullptr; });
  // The initial is the first letter of the name, also in Bengali, where রহিমা gives র. A name with
  // nothing but blanks falls back to a question mark.
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-card-doc blank"))->property("initial").toString(), QStringLiteral("?"));
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-card-doc_r"))->property("initial").toString(), QStringLiteral("র"));
  // One button serves both directions, and its text follows the doctor's status.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("doctor-archive-doc_r"))->text(), QStringLiteral("Restore"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("doctor-archive-doc blank"))->text(), QStringLiteral("Archive"));
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-card-doc_r"))->accessibleDescription(), QStringLiteral("Archived"))
      << "an archived doctor shows no specialty";
  // The parts that are present are joined with a middle dot in the order specialty, phone,
  // registration, and the registration gets its label in front.
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-card-doc blank"))->accessibleDescription(),
            QStringLiteral("ENT · +8801711000000 · BMDC: A-1"));
  rig.click(QStringLiteral("doctor-card-doc blank"));
  // Waits for any change of location, so that a wrong target is reported by the comparison below
  // and not as a timeout.
  rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/doctors"); });
  // QUrl::path() returns the path decoded, so an id escaped as doc%20blank in the location
  // compares equal to the plain one.
  EXPECT_EQ(QUrl(rig.router->location()).path(), QStringLiteral("/home/doctors/doc blank")) << "the id as one path segment";
}

// Archiving is tried twice, first cancelled and then confirmed, and restoring once. The list
// answer is fixed, so doc_a still shows as active and doc_z as archived after each change; that is
// why their buttons keep their meaning throughout.
TEST(DoctorsDirectoryTest, ArchivingAsksFirstAndRestoringDoesNot) {
  DoctorsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
                   listOf(Json::array({doctorJson("doc_a", "Dr. Alam"), doctorJson("doc_z", "Dr. Zaman", nullptr, true)})));
  // Each doctor has a PATCH route of its own, so the requests can be told apart by path. The
  // answer carries the doctor in the new status.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_a"), okData(doctorJson("doc_a", "Dr. Alam", nullptr, true)));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_z"), okData(doctorJson("doc_z", "Dr. Zaman")));
  rig.openDirectory();
  // Archived doctors have to be shown for doc_z to offer its button.
  rig.click(QStringLiteral("doctors-show-archived"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-archive-doc_a")) != nullptr; });
  rig.click(QStringLiteral("doctor-archive-doc_a"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-archive-dialog")) != nullptr; });
  QStringList dialogTexts;
  // The heading is looked for among all labels of the dialog, so its place in the layout does not
  // matter.
  for (QLabel *label : rig.visible(QStringLiteral("doctor-archive-dialog"))->findChildren<QLabel *>()) dialogTexts << label->text();
  EXPECT_TRUE(dialogTexts.contains(QStringLiteral("Archive doctor?")));
  rig.click(QStringLiteral("doctor-archive-dialog-cancel"));
  // The dialog must be gone before the archive button is pressed again further down, so the test
  // stops here if it stays.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-archive-dialog")) == nullptr; }));
  // Gives a request time to arrive before its absence is trusted; a check made at once could pass
  // too early.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("PATCH", "/api/doctors/doc_a").isEmpty(); }, 150)) << "Cancel archived";
  EXPECT_TRUE(rig.requests("PATCH", "/api/doctors/doc_a").isEmpty()) << "Cancel sends nothing";

  rig.click(QStringLiteral("doctor-archive-doc_a"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-archive-confirm")) != nullptr; });
  rig.click(QStringLiteral("doctor-archive-confirm"));
  rig.settleUntil([&] { return !rig.requests("PATCH", "/api/doctors/doc_a").isEmpty(); });
  // Comparing the whole body shows that the status is sent alone, with none of the doctor's other
  // fields.
  EXPECT_EQ(rig.requests("PATCH", "/api/doctors/doc_a")[0].bodyJson().dump(), R"({"status":"archived"})");
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Doctor archived"); }));

  // Lets any list request that follows the archiving arrive before the count is taken. Otherwise
  // it could be counted as the one caused by restoring.
  rig.settle(150);
  const int listsBefore = int(rig.requests("GET", "/api/doctors").size());
  rig.click(QStringLiteral("doctor-archive-doc_z"));
  rig.settleUntil([&] { return !rig.requests("PATCH", "/api/doctors/doc_z").isEmpty(); });
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-archive-dialog")), nullptr) << "restoring asks nothing";
  EXPECT_EQ(rig.requests("PATCH", "/api/doctors/doc_z")[0].bodyJson().dump(), R"({"status":"active"})");
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Doctor restored"); }));
  EXPECT_TRUE(rig.settleUntil([&] { return int(rig.requests("GET", "/api/doctors").size()) == listsBefore + 1; }))
      << "the list reads again, once";
}

// Compares widgets by identity across two answers. A doctor whose data is the same must keep the
// very widget, one whose data changed gets another, and one no longer listed loses its card.
TEST(DoctorsDirectoryTest, ANewAnswerKeepsTheCardsOfDoctorsItStillListsUnchanged) {
  DoctorsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
                   listOf(Json::array({doctorJson("doc_a", "Dr. Alam"), doctorJson("doc_b", "Dr. Bari", "ENT"),
                                       doctorJson("doc_c", "Dr. Chowdhury")})));
  rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc_c")) != nullptr; }));
  // A QPointer becomes null when its widget is destroyed. A plain pointer would dangle, and a new
  // card placed at the same address could pass for the old one.
  const QPointer<QWidget> alam = rig.visible(QStringLiteral("doctor-card-doc_a"));
  const QPointer<QWidget> bari = rig.visible(QStringLiteral("doctor-card-doc_b"));

  // The narrower answer lists Dr. Bari first, now in Cardiology, and no longer Dr. Chowdhury.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
                   listOf(Json::array({doctorJson("doc_b", "Dr. Bari", "Cardiology"), doctorJson("doc_a", "Dr. Alam")})));
  // The route now holds the second answer, but the page reads it only when something makes it
  // load; typing a search does that.
  rig.click(QStringLiteral("doctors-search-toggle"));
  rig.type(QStringLiteral("doctors-search"), QStringLiteral("d"));
  // The missing card of Dr. Chowdhury is the sign that the second answer has reached the page.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc_c")) == nullptr; }));
  // The condition describes the fault: the old widget has been destroyed, or another one stands
  // under its name. It must stay false for the whole wait, so a late rebuild is caught too.
  EXPECT_FALSE(rig.settleUntil([&] {
    QWidget *card = rig.visible(QStringLiteral("doctor-card-doc_a"));
    return alam.isNull() || (card && card != alam.data());
  }, 50)) << "an unchanged doctor was given a new card";
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-card-doc_a")), alam.data()) << "an unchanged doctor keeps its card";
  QWidget *cardiology = rig.visible(QStringLiteral("doctor-card-doc_b"));
  ASSERT_NE(cardiology, nullptr);
  // If the old card has already been destroyed, data() is null, and the comparison still holds
  // because the new card was checked to exist.
  EXPECT_NE(cardiology, bari.data()) << "a changed doctor is shown anew";
  EXPECT_EQ(cardiology->accessibleDescription(), QStringLiteral("Cardiology"));
  // The first answer had Dr. Alam above Dr. Bari, so the card that was kept also had to move.
  EXPECT_LT(cardiology->y(), rig.visible(QStringLiteral("doctor-card-doc_a"))->y()) << "in the answer's order";
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("doctor-card-")).size(), 2);
}

// --- Form -----------------------------------------------------------------------------------------------

TEST(DoctorFormTest, ThePhoneTakesOnlyItsCharactersAndIsCheckedByItsPattern) {
  // One case gives the keys typed, the text the field should then hold, and whether that text
  // passes as a phone number.
  struct Case {
    const char *typed;
    const char *shown;
    bool valid;
  };
  // Seven digits fail and eight pass, which sets the lower limit. Plus, blank and hyphen are kept,
  // while letters are dropped as they are typed: "01abc71-1x" leaves "0171-1", six characters and
  // so too short.
  const Case cases[] = {{"1234567", "1234567", false},
                        {"12345678", "12345678", true},
                        {"+880 1711-123456", "+880 1711-123456", true},
                        {"01abc71-1x", "0171-1", false},
                        {"01711 000 000", "01711 000 000", true}};
  DoctorsRig rig;
  rig.openForm(std::nullopt);
  // With a name in place, whether Save is enabled depends on the phone alone.
  rig.type(QStringLiteral("doctor-field-name"), QStringLiteral("Dr. Alam"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    auto *phone = rig.visible<QLineEdit>(QStringLiteral("doctor-field-phone"));
    // Typing adds to what the field holds, so the number of the case before has to go first.
    phone->clear();
    rig.type(QStringLiteral("doctor-field-phone"), QString::fromLatin1(c.typed));
    // Ends when the text is as expected and the error is absent exactly for a valid number. The
    // comparisons below then report whichever part did not come about.
    rig.settleUntil([&] {
      return phone->text() == QLatin1String(c.shown) && (rig.visible(QStringLiteral("doctor-field-phone-error")) == nullptr) == c.valid;
    });
    EXPECT_EQ(phone->text(), QLatin1String(c.shown));
    EXPECT_EQ(rig.visible(QStringLiteral("doctor-field-phone-error")) == nullptr, c.valid);
    EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("doctor-form-save"))->isEnabled(), c.valid);
  }
  auto *phone = rig.visible<QLineEdit>(QStringLiteral("doctor-field-phone"));
  phone->clear();
  // Of the 40 digits typed the field keeps 32, its greatest length.
  rig.type(QStringLiteral("doctor-field-phone"), QString(40, QLatin1Char('1')));
  EXPECT_EQ(phone->text().size(), 32);
  // The check is called directly from here on. An empty phone passes, since the field is optional.
  EXPECT_TRUE(isValidDoctorPhone(QString()));
  // The repeated text is 48 characters long and has line breaks in it. The check refuses it by
  // itself, without relying on the field to cut or filter what it is given.
  EXPECT_FALSE(isValidDoctorPhone(QStringLiteral("+880\n1711123456\n").repeated(3)));
}

// Save and the error message follow different rules. Save is disabled from the start because there
// is no name, but the error waits until the field has been typed in, so a fresh form does not open
// with a complaint.
TEST(DoctorFormTest, ANameIsRequiredOnceTouched) {
  DoctorsRig rig;
  rig.openForm(std::nullopt);
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-field-name-error")), nullptr) << "not before it is touched";
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("doctor-form-save"))->isEnabled());
  // Three blanks count as touching the field but not as a name, because the name is judged after
  // trimming.
  rig.type(QStringLiteral("doctor-field-name"), QStringLiteral("   "));
  EXPECT_NE(rig.visible(QStringLiteral("doctor-field-name-error")), nullptr);
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("doctor-form-save"))->isEnabled());
}

// Saves a new doctor whose registration the server reports as already known. That is a warning
// added to a success, so the doctor is made and the form closes as usual.
TEST(DoctorFormTest, ANewDoctorWithAKnownRegistrationIsAddedWithTheWarning) {
  DoctorsRig rig;
  Json made = doctorJson("doc_9", "Dr. Alam");
  // The flag comes inside a successful answer, next to the new doctor's own fields.
  made["bmdc_duplicate"] = true;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"), okData(made));
  rig.openForm(std::nullopt);
  rig.type(QStringLiteral("doctor-field-name"), QStringLiteral(" Dr. Alam "));
  rig.type(QStringLiteral("doctor-field-bmdc"), QStringLiteral("A-12345"));
  rig.type(QStringLiteral("doctor-field-specialty"), QStringLiteral("  "));
  rig.click(QStringLiteral("doctor-form-save"));
  ASSERT_TRUE(rig.waitForRequests(1));
  // The name is sent trimmed. The specialty of two blanks and the phone never filled in are left
  // out, not sent as empty strings. The comparison is one of text, so the order of the keys counts
  // as well: name first, then bmdc_reg_no.
  EXPECT_EQ(rig.requests("POST", "/api/doctors")[0].bodyJson().dump(), R"({"name":"Dr. Alam","bmdc_reg_no":"A-12345"})");
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/doctors"); }));
  // Both messages share one snack, with the warning on its second line. It is still shown after
  // the form has given way to the directory.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Doctor added\nWarning: this BMDC reg-no already exists for another doctor."));
}

TEST(DoctorFormTest, ATakenPhoneKeepsTheFormWithItsValues) {
  DoctorsRig rig;
  // The refusal is recognised and worded by the app: the snack expected below is not the server's
  // "Phone in use".
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"), refusal(409, "phone_taken", "Phone in use"));
  rig.openForm(std::nullopt);
  rig.type(QStringLiteral("doctor-field-name"), QStringLiteral("Dr. Alam"));
  rig.type(QStringLiteral("doctor-field-phone"), QStringLiteral("01711000000"));
  rig.click(QStringLiteral("doctor-form-save"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("A doctor with this phone already exists."); }));
  // The location is unchanged, so the user is still on the form and can correct the number without
  // typing the rest again.
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/doctors/new"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("doctor-field-phone"))->text(), QStringLiteral("01711000000"));
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("doctor-form-save"))->isEnabled()) << "ready to try again";
}

// Saves the same doctor twice, once with a field emptied and once untouched. What is sent is the
// difference between the fields and the doctor as loaded.
TEST(DoctorFormTest, AnEditSendsOnlyWhatChangedAndNothingWhenNothingDid) {
  DoctorsRig rig;
  Json stored = doctorJson("doc_a", "Dr. Alam", "Cardiology");
  stored["phone"] = "+8801711000000";
  stored["notes"] = "Sees patients after 5 pm";
  // The two answers differ in shape: reading gives the doctor under the key "doctor", while the
  // change answers with the bare record. Both keep the specialty, so the form opened a second time
  // starts from the same stored doctor.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_a"), okData(Json{{"doctor", stored}}));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_a"), okData(stored));
  rig.openForm(QStringLiteral("doc_a"));
  // The fields can be read only once the doctor has been loaded, so the test waits for one of them
  // to be visible.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-field-specialty")) != nullptr; });
  auto *specialty = rig.visible<QLineEdit>(QStringLiteral("doctor-field-specialty"));
  EXPECT_EQ(specialty->text(), QStringLiteral("Cardiology"));
  specialty->clear();
  rig.click(QStringLiteral("doctor-form-save"));
  rig.settleUntil([&] { return !rig.requests("PATCH", "/api/doctors/doc_a").isEmpty(); });
  // A field that had a value and was emptied is sent as null, which sets it apart from one left
  // alone. The name, phone and notes did not change and are absent from the body.
  EXPECT_EQ(rig.requests("PATCH", "/api/doctors/doc_a")[0].bodyJson().dump(), R"({"specialty":null})");
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Doctor updated"); }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/doctors"); }));

  rig.openForm(QStringLiteral("doc_a"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-field-name")) != nullptr; });
  // Counted after the fields are shown, so the request that loaded the doctor is already included
  // and just those caused by Save could raise it.
  const int before = rig.server.requestCount();
  rig.click(QStringLiteral("doctor-form-save"));
  // Saving without a change still ends like a successful edit, with the form closed and the same
  // message.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/doctors"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Doctor updated"));
  EXPECT_EQ(rig.server.requestCount(), before) << "an unchanged edit sends nothing";
}

// A doctor the server does not know gets a state of its own in place of the fields, and there is
// no Save button to press.
TEST(DoctorFormTest, AnUnknownDoctorIsNotFound) {
  DoctorsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_x"), refusal(404, "not_found", "No such doctor"));
  rig.openForm(QStringLiteral("doc_x"));
  rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctor-form-not-found")) != nullptr; });
  EmptyState *missing = rig.emptyState(QStringLiteral("doctor-form-not-found"));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->setup().title, QStringLiteral("Doctor not found"));
  // The message is built by the page from the id in its route; the server's "No such doctor" is
  // not used.
  EXPECT_EQ(missing->setup().message, QStringLiteral("Doctor doc_x not found"));
  EXPECT_EQ(rig.visible(QStringLiteral("doctor-form-save")), nullptr);
}

// --- Report ---------------------------------------------------------------------------------------------

TEST(DoctorReportDays, ADayStartsAtMidnightInDhakaWhateverTheTimePicked) {
  // Dhaka is six hours ahead of UTC, so 15 January begins there at 18:00 UTC on 14 January. The
  // expected value is written in UTC, so it does not depend on the time zone of the machine.
  const qint64 start = QDateTime(QDate(2025, 1, 14), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();
  EXPECT_EQ(dhakaDayStartEpochSeconds(std::optional<QDate>(QDate(2025, 1, 15))), start);
  // The time of day is dropped: 23:30 and 0:30 on 15 January give the same start as the bare date.
  EXPECT_EQ(dhakaDayStartEpochSeconds(std::optional<QDateTime>(QDateTime(QDate(2025, 1, 15), QTime(23, 30)))), start);
  EXPECT_EQ(dhakaDayStartEpochSeconds(std::optional<QDateTime>(QDateTime(QDate(2025, 1, 15), QTime(0, 30)))), start);
  // No date gives no bound at all, not zero, which would be a real moment in 1970.
  EXPECT_EQ(dhakaDayStartEpochSeconds(std::optional<QDate>()), std::nullopt);
}

// Runs a report for one day, reads the bounds from the request, then runs the same range again.
TEST(DoctorReportTest, ARangeRunsOnceWithItsBoundsAndBranch) {
  DoctorsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"), listOf(Json::array()));
  DoctorSalesReportScreen *screen = rig.openReport();
  EXPECT_EQ(rig.textOf(QStringLiteral("doctor-report-hint")), QStringLiteral("Pick a range and run the report."));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("doctor-report-from"))->text(), QStringLiteral("Pick a date"));
  rig.pickDate(QStringLiteral("doctor-report-from"), QDate(2025, 1, 15));
  rig.pickDate(QStringLiteral("doctor-report-to"), QDate(2025, 1, 15));
  // Compares with the placeholder alone, so the test does not depend on how a date is written.
  EXPECT_NE(rig.visible<QPushButton>(QStringLiteral("doctor-report-from"))->text(), QStringLiteral("Pick a date"));
  rig.click(QStringLiteral("doctor-report-run"));
  ASSERT_TRUE(rig.waitForRequests(1));
  const LoopbackHttpRequest request = rig.requests("GET", "/api/doctors/sales-report")[0];
  const qint64 from = QDateTime(QDate(2025, 1, 14), QTime(18, 0), Qt::UTC).toSecsSinceEpoch();
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("from")), QString::number(from));
  // The last day is included whole, so the bound sent is the start of the day after it. With 15
  // January picked twice, the range goes from 18:00 UTC on the 14th to 18:00 UTC on the 15th,
  // which is 86'400 seconds; without the added day it would be empty.
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("to")), QString::number(from + 86'400));
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_dhanmondi"));
  rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctor-report-empty")) != nullptr; });
  EXPECT_EQ(rig.emptyState(QStringLiteral("doctor-report-empty"))->setup().title, QStringLiteral("No sales in this range"));
  // Nothing has changed since the last run, so the report already held answers this one without a
  // request.
  rig.click(QStringLiteral("doctor-report-run"));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 1; }, 100)) << "the same range was asked again";
  EXPECT_EQ(rig.server.requestCount(), 1) << "the same range shows the report it has";
  EXPECT_TRUE(screen->warning().isEmpty());
}

// First runs a report without dates, then a reversed range, then a range of one day. The refused
// range must leave the rows, the stored query and the number of requests as they were.
TEST(DoctorReportTest, AFromAfterToWarnsInEitherLanguageAndKeepsTheReport) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    DoctorsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"),
                     listOf(Json::array({Json{{"doctor_id", "d1"}, {"doctor_name", "Dr. Alam"}, {"sale_count", 3}}})));
    DoctorSalesReportScreen *screen = rig.openReport(bn);
    // No dates are picked for this run, so the query behind the report has no bounds; the check on
    // query() below depends on that.
    rig.click(QStringLiteral("doctor-report-run"));
    ASSERT_TRUE(rig.waitForRequests(1));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-report-row-d1")) != nullptr; });
    rig.pickDate(QStringLiteral("doctor-report-from"), QDate(2025, 1, 16));
    rig.pickDate(QStringLiteral("doctor-report-to"), QDate(2025, 1, 15));
    rig.click(QStringLiteral("doctor-report-run"));
    const QString warning = bn ? QStringLiteral("\"থেকে\" তারিখ \"পর্যন্ত\" তারিখের আগে হতে হবে।")
                               : QStringLiteral("\"From\" must be earlier than \"To\".");
    rig.settleUntil([&] { return rig.textOf(QStringLiteral("doctor-report-warning-text")) == warning; });
    EXPECT_EQ(rig.textOf(QStringLiteral("doctor-report-warning-text")), warning);
    // Waits for a second request that must not come, before the count is compared.
    EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 1; }, 100)) << "the refused range was asked";
    EXPECT_EQ(rig.server.requestCount(), 1) << "nothing is asked";
    EXPECT_NE(rig.visible(QStringLiteral("doctor-report-row-d1")), nullptr) << "the report stays";
    // The query is still the one of the first run, without a start date. Had the refused range
    // been stored, this would be 16 January.
    EXPECT_EQ(screen->query()->from, std::nullopt);
    // Moving the start to 15 January makes both dates equal, which is the shortest range allowed.
    // It is sent as the second request, and the warning goes away.
    rig.pickDate(QStringLiteral("doctor-report-from"), QDate(2025, 1, 15));
    rig.click(QStringLiteral("doctor-report-run"));
    ASSERT_TRUE(rig.waitForRequests(2)) << "equal dates run";
    EXPECT_EQ(rig.visible(QStringLiteral("doctor-report-warning")), nullptr);
  }
}

TEST(DoctorReportTest, RowsKeepTheServersOrderAndFormatByLanguage) {
  struct Case {
    bool bn;
    const char *count;
    const char *revenue;
  };
  // Both cases show the same numbers. 1845050 paisa are divided by 100 to give 18450.50 taka,
  // written with Tk and Latin digits in English and with ৳ and Bengali digits in Bengali. The
  // count 1234 gets a separator after the thousands in both.
  const Case cases[] = {{false, "1,234", "Tk 18,450.50"}, {true, "১,২৩৪", "৳১৮,৪৫০.৫০"}};
  for (const Case &c : cases) {
    DoctorsRig rig;
    // The first row is chosen to come last in most other orders: a sort by id, by name or by
    // highest revenue would put d1 in front of d2.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"),
                     listOf(Json::array({Json{{"doctor_id", "d2"}, {"doctor_name", "Dr. Zaman"}, {"specialty", "ENT"},
                                              {"sale_count", 1234}, {"revenue_paisa", 1845050}},
                                         Json{{"doctor_id", "d1"}, {"doctor_name", "Dr. Alam"}, {"specialty", ""},
                                              {"sale_count", 2}, {"revenue_paisa", 99999999}}})));
    rig.openReport(c.bn);
    rig.click(QStringLiteral("doctor-report-run"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-report-row-d1")) != nullptr; });
    QStringList order;
    for (QWidget *row : rig.visibleNamed(QStringLiteral("doctor-report-row-"))) order << row->objectName();
    EXPECT_EQ(order, (QStringList{"doctor-report-row-d2", "doctor-report-row-d1"}));
    QWidget *first = rig.visible(QStringLiteral("doctor-report-row-d2"));
    QWidget *second = rig.visible(QStringLiteral("doctor-report-row-d1"));
    // The labels carry the same object names in both rows, so they are looked up inside one row
    // and not in the whole window.
    EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("doctor-report-count"))->text(), QString::fromUtf8(c.count));
    EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("doctor-report-revenue"))->text(), QString::fromUtf8(c.revenue));
    EXPECT_NE(first->findChild<LineCappedLabel *>(QStringLiteral("doctor-report-specialty")), nullptr);
    // An empty specialty leaves the label out altogether, so no blank line takes up room in the
    // row.
    EXPECT_EQ(second->findChild<LineCappedLabel *>(QStringLiteral("doctor-report-specialty")), nullptr)
        << "no specialty line for an empty specialty";
  }
}

// Sets two outcomes without rows side by side: a refusal shows the error state with the server's
// message, while a signed-out user gets the ordinary empty report.
TEST(DoctorReportTest, AFailureShowsTheClientsMessageAndNoClientShowsNoSales) {
  DoctorsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"), refusal(403, "forbidden", "Reports are off"));
  rig.openReport();
  rig.click(QStringLiteral("doctor-report-run"));
  rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctor-report-error")) != nullptr; });
  EmptyState *failed = rig.emptyState(QStringLiteral("doctor-report-error"));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not run report"));
  EXPECT_EQ(failed->setup().message, QStringLiteral("Reports are off"));

  DoctorsRig signedOut(false);
  signedOut.openReport();
  signedOut.click(QStringLiteral("doctor-report-run"));
  signedOut.settleUntil([&] { return signedOut.emptyState(QStringLiteral("doctor-report-empty")) != nullptr; });
  EXPECT_NE(signedOut.emptyState(QStringLiteral("doctor-report-empty")), nullptr);
  // Signed out, the run is answered without the server, so the empty state above does not come
  // from a request.
  EXPECT_EQ(signedOut.server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::doctors_test
