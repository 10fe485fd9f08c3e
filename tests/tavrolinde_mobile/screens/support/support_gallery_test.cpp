// Draws the help centre and the article reader (each also while its read is held unanswered), the tickets
// list (loading too), the new-ticket form, a thread (loading, without messages, and with its edit sheet) and
// the contact sheet to build/gallery/<name>-<en|bn>-<light|dark>.png, with long Bengali texts.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"
#include "tests/support/render_checks.h"

#include <gtest/gtest.h>

namespace tavro::support_test {

namespace {

// Each article has a category of its own, so choosing one category leaves one row. ArticleReader
// relies on this: after "pos" is chosen, the tile it clicks must be "refunds", the article that
// prepare() gives a body.
Json galleryArticles() {
  return articlesOf({helpArticle("first-sale", "getting-started", "Ringing up your first sale", "প্রথম বিক্রি করা"),
                     helpArticle("refunds", "pos", "Refunds and voids within the void window", "বাতিলের সময়সীমার মধ্যে রিফান্ড ও বাতিল"),
                     helpArticle("vat", "billing", "VAT and Mushak 6.3 invoices for every receipt", "প্রতিটি রসিদের জন্য ভ্যাট ও মূসক ৬.৩ চালান"),
                     helpArticle("checklist", "faq", "Our shop's opening checklist", "আমাদের দোকান খোলার তালিকা", "tenant")});
}

// One message from each of three author kinds. Only the first has a label; the other two send
// null, so the thread must draw an author without a name. The ticket is pending, and the edit
// sheet is still opened from it.
Json galleryThread() {
  return supportTicket("t1", "pending", "pos",
                       Json::array({supportMessage("m1", "virarozi", "রহিমা খাতুন",
                                                   "সকাল থেকে কাউন্টারের প্রিন্টার দোকানের নামের পরেই রসিদ কেটে দিচ্ছে। ড্রয়ার ঠিকমতো খুলছে।"),
                                    supportMessage("m2", "ai", nullptr, "Check the paper width in Printers & hardware, then print a test page."),
                                    supportMessage("m3", "platform", nullptr, "Thanks. Could you send a photo of the test page? We will call you.")}));
}

}  // namespace

// Runs each test once per pair of language and brightness. setup() turns the pair into settings,
// prepare() fills the server and shoot() draws the window. The order matters: settings go into the
// fixture's constructor, and the routes must be in place before a page is opened.
class SupportGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  SettingsSetup setup(QSize size = QSize(1280, 800)) const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = size;
    return s;
  }
  // Replaces the fixture's quiet defaults with full answers. It does not look at the test
  // parameters: both languages get the same data, and the page picks the texts to show. A test
  // that wants another answer must route it after this call, or it would be overwritten.
  static void prepare(SupportFixture &f) {
    f.server.route(QStringLiteral("GET"), kArticlesPath, okData(galleryArticles()));
    f.server.route(QStringLiteral("GET"), kContactPath,
                   okData(Json{{"phone", "+880 9612-345678"}, {"whatsapp", "01712-345678"}, {"hours_en", "Saturday to Thursday, 9 am – 9 pm"},
                               {"hours_bn", "শনি থেকে বৃহস্পতিবার, সকাল ৯টা – রাত ৯টা"}}));
    // HelpCentre waits for the "unavailable" note after asking, so this must stay a fallback
    // answer. Its source points at the refunds article.
    f.server.route(QStringLiteral("POST"), kAskPath,
                   okData(Json{{"answer", "Open Sales, find the sale and tap Refund. Tavrolinde sends the money back the way it came."},
                               {"mode", "fallback"}, {"fallback_reason", "provider_down"}, {"escalate", true},
                               {"sources", Json::array({Json{{"slug", "refunds"}, {"title", "Refunds and voids in Tavrolinde"}}})},
                               {"rate", {{"limit", 20}, {"remaining", 17}}}}));
    // The bodies mix a paragraph, numbered lines and a bullet. The Bengali one numbers a line in
    // Bengali digits and another in Latin digits, so both forms are drawn.
    f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/refunds"),
                   okData(Json{{"category", "pos"}, {"title_en", "Refunds and voids"}, {"title_bn", "রিফান্ড ও বাতিল"},
                               {"body_en", "Refunds go back to the payment used.\n\n1. Open Sales\n2. Tap Refund and tick the lines\n- Cash opens the drawer"},
                               {"body_bn", "গ্রাহক যে পদ্ধতিতে পেমেন্ট করেছেন রিফান্ড সেখানেই যায়।\n\n১. বিক্রি খুলুন\n1. রিফান্ড চাপুন ও লাইন বাছুন\n- নগদ ফেরতে ড্রয়ার খোলে"},
                               {"updated_at", 1764547200}}));
    // The three tickets differ in category and status, and the first has a long Bengali subject to
    // fill the row's width.
    f.server.route(QStringLiteral("GET"), kTicketsPath,
                   okData(Json{{"items", Json::array({Json{{"id", "t1"}, {"ticket_no", "1042"}, {"subject", "ভ্যাট রিপোর্টে গত মাসের সব বিক্রি দেখাচ্ছে না, বিশেষ করে ২৮ তারিখের পরের"},
                                                           {"category", "billing"}, {"status", "pending"}, {"created_at", 1764000000000}},
                                                      Json{{"id", "t2"}, {"ticket_no", "1043"}, {"subject", "Receipt printer stops after the first line"},
                                                           {"category", "pos"}, {"status", "open"}, {"created_at", 1764100000000}},
                                                      Json{{"id", "t3"}, {"ticket_no", "1044"}, {"subject", "Second branch"},
                                                           {"category", "account"}, {"status", "resolved"}, {"created_at", 1763000000000}}})}}));
    f.server.route(QStringLiteral("GET"), kTicketsPath + QStringLiteral("/t1"), okData(galleryThread()));
  }
  // Settles before drawing, so that changes still under way can finish. Language and brightness
  // are passed on for the file name, which keeps the four runs of a test from overwriting each
  // other's pictures.
  bool shoot(SupportFixture &f, const QString &name) {
    f.settle(150);
    return test::saveGalleryRender(&f.window, name, std::get<0>(GetParam()), std::get<1>(GetParam()), false);
  }
};

// Takes one open page through all its states, once wide and once narrow. For each new state the
// answer is replaced first and the page is then made to ask again; the other way round, it could
// still get the old answer.
TEST_P(SupportGallery, HelpCentre) {
  for (const auto &[size, name] : {std::pair{QSize(1280, 800), QStringLiteral("help-wide")}, std::pair{QSize(760, 900), QStringLiteral("help-narrow")}}) {
    SupportFixture f(setup(size));
    prepare(f);
    f.openPage(QStringLiteral("/home/help"));
    // The articles and the contact come from separate requests that may finish in either order, so
    // both must be on screen before the first picture.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-tile") != nullptr && f.shown("help-contact-card") != nullptr; }));
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-results")));
    // One category in the rows made for all of them, then all of them again.
    f.click("help-category-faq");
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-category")));
    f.click("help-category-all");
    // Clicking a suggestion asks the assistant, which brings the answer from prepare() and its
    // note.
    f.click("ai-suggestion-1");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("ai-note-unavailable") != nullptr; }));
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-conversation")));
    f.server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({})));
    f.type("help-search", QStringLiteral("zz"));
    // Typing alone does not send the search at once; moving the timers on lets the delayed read go
    // out.
    f.advance(250);
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-empty") != nullptr; }));
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-empty")));
    f.server.route(QStringLiteral("GET"), kArticlesPath, errorCode(500, "internal"));
    // Another letter changes the search text, which sets off the new read that meets the 500.
    f.type("help-search", QStringLiteral("z"));
    f.advance(250);
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-error") != nullptr; }));
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-error")));
    // A stalled answer never arrives, so the page stays in its loading state while it is drawn. It
    // comes last because nothing after it needs a finished read.
    f.server.route(QStringLiteral("GET"), kArticlesPath, test::LoopbackHttpResponse::stalled());
    f.type("help-search", QStringLiteral("y"));
    f.advance(250);
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-loading") != nullptr; }));
    EXPECT_TRUE(shoot(f, name + QStringLiteral("-loading")));
  }
}

// Draws the refunds article twice per size, each time in a new fixture: once loaded, and once with
// its read unanswered.
TEST_P(SupportGallery, ArticleReader) {
  for (const auto &[size, name] : {std::pair{QSize(1280, 800), QStringLiteral("help-reader-wide")}, std::pair{QSize(760, 900), QStringLiteral("help-reader-narrow")}}) {
    SupportFixture f(setup(size));
    prepare(f);
    f.openPage(QStringLiteral("/home/help"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-category-pos") != nullptr; }));
    // Narrows the list to the one "pos" article, so the tile clicked next is the one whose path
    // has an answer.
    f.click("help-category-pos");
    f.click("help-article-tile");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
    EXPECT_TRUE(shoot(f, name));
    // The same article again while its read is held unanswered.
    SupportFixture held(setup(size));
    prepare(held);
    // Only the article's own path is held. The list must still be answered, or there would be no
    // tile to click.
    held.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/refunds"), test::LoopbackHttpResponse::stalled());
    held.openPage(QStringLiteral("/home/help"));
    ASSERT_TRUE(held.settleUntil([&] { return held.shown("help-category-pos") != nullptr; }));
    held.click("help-category-pos");
    held.click("help-article-tile");
    ASSERT_TRUE(held.settleUntil([&] { return held.shown("help-article-loading") != nullptr; }));
    EXPECT_TRUE(shoot(held, name + QStringLiteral("-loading")));
  }
}

// Three fixtures in turn: a list whose read never ends, a list taken from filled to empty to
// failed, and the new-ticket form. The stalled one is kept apart because its page cannot move on
// to the other states.
TEST_P(SupportGallery, TicketsList) {
  {
    SupportFixture f(setup());
    prepare(f);
    f.server.route(QStringLiteral("GET"), kTicketsPath, LoopbackHttpResponse::stalled());
    f.openPage(QStringLiteral("/home/support"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-tickets-loading") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("support-tickets-loading")));
  }
  {
    SupportFixture f(setup());
    prepare(f);
    f.openPage(QStringLiteral("/home/support"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-tile") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("support-tickets-list")));
    // Set before the filter is clicked, because the click makes the page read the list again and
    // this is the answer it should get.
    f.server.route(QStringLiteral("GET"), kTicketsPath, okData(Json{{"items", Json::array()}}));
    f.click("support-filter-closed");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-tickets-empty") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("support-tickets-empty")));
    f.server.route(QStringLiteral("GET"), kTicketsPath, errorCode(500, "internal"));
    // Picks a different filter from the one already chosen, so that the list is read once more and
    // fails.
    f.click("support-filter-open");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-tickets-error") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("support-tickets-error")));
  }
  SupportFixture f(setup());
  prepare(f);
  f.openPage(QStringLiteral("/home/support/new"));
  // Fills only the subject, so the picture shows one counter at 6/200, or ৬/২০০ in Bengali, above
  // a body still empty.
  f.type("support-subject", QStringLiteral("Drawer"));
  EXPECT_TRUE(shoot(f, QStringLiteral("support-ticket-new")));
}

// Uses a new fixture for each state, since both come from the first read of the ticket: held, it
// never ends; otherwise it brings a ticket with an empty message list.
TEST_P(SupportGallery, ThreadLoadingAndWithoutMessages) {
  for (const bool held : {true, false}) {
    SupportFixture f(setup(QSize(1100, 800)));
    prepare(f);
    f.server.route(QStringLiteral("GET"), kTicketsPath + QStringLiteral("/t1"),
                   held ? LoopbackHttpResponse::stalled() : okData(supportTicket("t1", "open", "pos", Json::array())));
    f.openPage(QStringLiteral("/home/support/t1"));
    // Names the widget that proves the state was reached, so the picture is not taken too early.
    const char *shows = held ? "support-ticket-loading" : "support-thread-empty";
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(shows) != nullptr; }));
    EXPECT_TRUE(shoot(f, held ? QStringLiteral("support-ticket-loading") : QStringLiteral("support-ticket-thread-empty")));
  }
}

// Follows one fixture from the thread to its edit sheet, then to the More hub and its contact
// sheet.
TEST_P(SupportGallery, ThreadEditAndContactSheets) {
  SupportFixture f(setup(QSize(1100, 800)));
  prepare(f);
  f.openPage(QStringLiteral("/home/support/t1"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-ticket-header") != nullptr; }));
  EXPECT_TRUE(shoot(f, QStringLiteral("support-ticket-thread")));
  f.click("support-edit");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-edit-sheet") != nullptr; }));
  EXPECT_TRUE(shoot(f, QStringLiteral("support-ticket-edit-sheet")));
  // Closes the edit sheet before leaving the thread, so it cannot lie over the next page.
  f.click("support-edit-cancel");
  f.openPage(QStringLiteral("/home/more"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-tile") != nullptr; }));
  f.click("support-contact-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("support-contact-sheet") != nullptr; }));
  // prepare() gives both numbers and the hours in both languages, so this sheet has its call, chat
  // and hours rows to draw.
  EXPECT_TRUE(shoot(f, QStringLiteral("support-contact-sheet")));
}

// Two languages by two brightness values give four runs of each test. The last generator varies
// fastest, so /0 is English light, /1 English dark, /2 Bengali light and /3 Bengali dark.
INSTANTIATE_TEST_SUITE_P(, SupportGallery, ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace tavro::support_test
