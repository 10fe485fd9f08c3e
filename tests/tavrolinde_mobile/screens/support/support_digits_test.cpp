// The support desk's character counters in Bengali count in Bengali digits, also after a switch while the
// new ticket is being written (what was typed stays, nothing is asked again), and the edit sheet's minimum
// is written in them.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tavro::support_test {
namespace {

// Gives a marker instead of dereferencing null, so a counter that is not shown fails the
// comparison with a readable value.
QString textOf(SupportFixture &f, const char *name) {
  auto *label = f.shown<QLabel>(name);
  return label ? label->text() : QStringLiteral("<none>");
}

// Types the same text in three language settings and compares the counters. "Drawer 12" is nine
// characters with its space, giving 9/200 or ৯/২০০, and the body is sixteen, giving 16/8000 or
// ১৬/৮০০০.
TEST(SupportDigits, TheNewTicketsCountersFollowTheLanguageAndASwitch) {
  const struct {
    const char *how;
    bool openInBengali;
    bool switchToBengali;
    QString subject;
    QString body;
  } cases[] = {
      {"opened in English", false, false, QStringLiteral("9/200"), QStringLiteral("16/8000")},
      {"opened in Bengali", true, false, QStringLiteral("৯/২০০"), QStringLiteral("১৬/৮০০০")},
      {"switched to Bengali", false, true, QStringLiteral("৯/২০০"), QStringLiteral("১৬/৮০০০")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    SettingsSetup setup;
    setup.bengali = c.openInBengali;
    SupportFixture f(setup);
    f.openPage(QStringLiteral("/home/support/new"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-subject") != nullptr; }));
    f.type("support-subject", QStringLiteral("Drawer 12"));
    f.typePlain("support-body", QStringLiteral("It will not open"));
    // Taken after typing and before the switch, so only requests set off by the switch can change
    // the count.
    const int asked = f.server.requestCount();
    if (c.switchToBengali) {
      // Changes the language while the form is open; the settle after it lets the counters be
      // written again before they are read.
      setAppLocale(localeOf(AppLanguage::bn));
      f.settle(60);
    }
    EXPECT_EQ(textOf(f, "support-subject-counter"), c.subject);
    EXPECT_EQ(textOf(f, "support-body-counter"), c.body);
    // Only the counter changes its digits: the 12 inside the subject must stay in Latin digits, as
    // it is the user's own text.
    EXPECT_EQ(f.shown<QLineEdit>("support-subject")->text(), QStringLiteral("Drawer 12")) << "typed digits stay as typed";
    EXPECT_EQ(f.shown<QPlainTextEdit>("support-body")->toPlainText(), QStringLiteral("It will not open"));
    EXPECT_EQ(f.server.requestCount(), asked) << "nothing is asked again";
    // The locale is set outside the fixture, so it is put back to English here before the next
    // case.
    if (c.switchToBengali) setAppLocale(localeOf(AppLanguage::en));
  }
}

// Opens the edit sheet on the fixture's stock ticket, whose subject is 28 characters long, hence
// ২৮/২০০.
TEST(SupportDigits, TheEditSheetCountsAndStatesItsMinimumInBengaliDigits) {
  SettingsSetup setup;
  setup.bengali = true;
  SupportFixture f(setup);
  const QString path = kTicketsPath + QStringLiteral("/t1");
  f.server.route(QStringLiteral("GET"), path, okData(supportTicket("t1", "open", "pos")));
  f.openPage(QStringLiteral("/home/support/t1"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit") != nullptr; }));
  f.click("support-edit");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit-sheet") != nullptr; }));
  EXPECT_EQ(textOf(f, "support-edit-subject-counter"), QStringLiteral("২৮/২০০")) << "Printer stops after one line";
  // Two characters are one short of the minimum of three, so the error appears from typing alone,
  // without a save.
  f.retype("support-edit-subject", QStringLiteral("ab"));
  EXPECT_EQ(textOf(f, "support-edit-subject-counter"), QStringLiteral("২/২০০"));
  EXPECT_EQ(textOf(f, "support-edit-subject-error"), QStringLiteral("বিষয় অন্তত ৩ অক্ষর হতে হবে"));
}

}  // namespace
}  // namespace tavro::support_test
