// The talk-to-a-human tile on the More hub against a loopback server: when it shows, the chat and call
// links it opens, the hours by language, and the sheet closing only when the link opened.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/widgets/support_contact_tile.h"

#include <gtest/gtest.h>

namespace tavro::support_test {

// Exercises the two link builders directly, with no window or server. The local form loses its
// leading zero and gains 880, so 01712-345678 becomes 8801712345678, while a number that already
// carries a country code keeps it, with or without the plus. Spaces, dashes and the plus are
// dropped from the chat link in each row.
TEST(SupportContactLinks, WhatsAppNumbersBecomeTheChatLinkAndTheCallLinkKeepsTheNumberAsWritten) {
  struct Case {
    const char *number;
    const char *link;
  };
  for (const Case &c : {Case{"01712-345678", "https://wa.me/8801712345678"}, Case{"+880 1712 345678", "https://wa.me/8801712345678"},
                        Case{"8801712345678", "https://wa.me/8801712345678"}, Case{"+44 20 7946 0958", "https://wa.me/442079460958"}}) {
    const std::optional<QUrl> link = supportWhatsAppLink(QString::fromLatin1(c.number));
    // Must stop the test when the optional is empty, because the next line dereferences it.
    ASSERT_TRUE(link.has_value()) << c.number;
    EXPECT_EQ(link->toString(), QString::fromLatin1(c.link)) << c.number;
  }
  // Text without digits gives an empty optional rather than a chat link with no number.
  EXPECT_FALSE(supportWhatsAppLink(QStringLiteral("call us")).has_value());
  EXPECT_EQ(supportCallLink(QStringLiteral("+8809612345678")).toString(), QStringLiteral("tel:+8809612345678"));
}

// Uses two fixtures in turn: hours alone must not bring up the row, and a WhatsApp number alone
// must. The inner block destroys the first fixture before the second is built.
TEST(SupportContactTile, TheRowShowsForAnyNumberAndTheSheetHoldsOnlyTheChannelsGiven) {
  {
    SupportFixture f;
    f.server.route(QStringLiteral("GET"), kContactPath, okData(Json{{"hours_en", "9 to 9"}}));
    f.openPage(QStringLiteral("/home/more"));
    // Waits until the contact has been asked for; without this, a missing row could just mean that
    // the page had not asked yet.
    ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kContactPath) == 1; }));
    // The request is counted before the page has necessarily handled its answer, so the row gets a
    // little more time to appear, and the wait is expected to run out.
    EXPECT_FALSE(f.settleUntil([&] { return f.shown("support-contact-tile") != nullptr; }, 60)) << "a row with no number";
    EXPECT_EQ(f.shown("support-contact-tile"), nullptr);
  }
  SupportFixture f;
  f.server.route(QStringLiteral("GET"), kContactPath, okData(Json{{"whatsapp", "01712-345678"}}));
  f.openPage(QStringLiteral("/home/more"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-tile") != nullptr; }));
  f.click("support-contact-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-sheet") != nullptr; }));
  // Only a WhatsApp number was sent, so neither a call row nor an hours row may be in the sheet.
  EXPECT_EQ(f.shown("support-call"), nullptr);
  EXPECT_NE(f.shown("support-whatsapp"), nullptr);
  EXPECT_EQ(f.shown("support-hours"), nullptr);
  // Refused by the system: the sheet stays with the notice; opened: the sheet closes.
  f.browser->opens = false;
  f.click("support-whatsapp");
  EXPECT_EQ(f.snack(), QStringLiteral("Could not open"));
  EXPECT_NE(f.shown("support-contact-sheet"), nullptr);
  f.browser->opens = true;
  f.click("support-whatsapp");
  EXPECT_TRUE(f.settleUntil([&] { return f.shown("support-contact-sheet") == nullptr; }));
  // The refused attempt is recorded as well as the opened one, which makes two launches from two
  // clicks.
  ASSERT_EQ(f.browser->launched.size(), 2);
  EXPECT_EQ(f.browser->launched.last(), QUrl(QStringLiteral("https://wa.me/8801712345678")));
}

// Each row builds its own fixture, since language and contact must be set before the page opens.
// The fallback goes one way: Bengali without hours_bn shows the English hours, but English without
// hours_en shows no hours row.
TEST(SupportContactTile, HoursFollowTheLanguageWithEnglishAsTheBengaliFallbackAndTheCallKeepsThePlus) {
  struct Case {
    bool bengali;
    Json contact;
    const char *hours;  // none: no hours row
  };
  const Case cases[] = {
      {true, Json{{"phone", "+8809612345678"}, {"hours_en", "9 to 9"}, {"hours_bn", "সকাল ৯টা"}}, "সকাল ৯টা"},
      {true, Json{{"phone", "+8809612345678"}, {"hours_en", "9 to 9"}}, "9 to 9"},
      {false, Json{{"phone", "+8809612345678"}, {"hours_bn", "সকাল ৯টা"}}, nullptr},
  };
  for (const Case &c : cases) {
    SettingsSetup setup;
    setup.bengali = c.bengali;
    SupportFixture f(setup);
    f.server.route(QStringLiteral("GET"), kContactPath, okData(c.contact));
    f.openPage(QStringLiteral("/home/more"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-tile") != nullptr; }));
    f.click("support-contact-tile");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-sheet") != nullptr; }));
    if (c.hours) {
      EXPECT_EQ(f.label("support-hours-text"), QString::fromUtf8(c.hours));
    } else {
      EXPECT_EQ(f.shown("support-hours"), nullptr);
    }
    f.click("support-call");
    EXPECT_TRUE(f.settleUntil([&] { return f.shown("support-contact-sheet") == nullptr; }));
    // The browser record starts empty with each fixture, so one click gives one launch in each
    // row.
    ASSERT_EQ(f.browser->launched.size(), 1);
    EXPECT_EQ(f.browser->launched.first().toString(), QStringLiteral("tel:+8809612345678"));
  }
}

}  // namespace tavro::support_test
