// The help sheet over a loopback server: the topic's category, the introduction, video and articles in
// either reading language, the failures it tells apart, and that every help button opens it.
#include "tests/tavrolinde_mobile/screens/today/today_test_support.h"

#include "tavrolinde_mobile/src/screens/help/help_sheet_p.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::today_test {
namespace {

// Opens the help sheet over a loopback server and checks what it asks for, what it shows and how
// it fails. The rig serves a good configuration and article list by default; a test that needs
// another answer sets that route again before it opens the sheet, and waits for loading to end
// before it looks. Texts come from the server in both languages at once, so changing the reading
// language must not cause a request. The request counts show this. The reading language of the
// content and the language of the program are two separate things, and the last tests cover how
// they affect each other.
const Json kConfig{{"intro_en", "Your day at a glance."},
                   {"intro_bn", "এক নজরে আপনার দিন।"},
                   {"youtube_url", "https://www.youtube.com/watch?v=abc"},
                   {"youtube_video_id", "abc"}};

// The text between the two objects must be skipped without spoiling the list. The second article
// has an empty Bengali title, which shows whether the sheet falls back to the English one.
Json articles() {
  return Json{{"items", Json::array({Json{{"id", "a1"}, {"slug", "first-sale"}, {"title_en", "Your first sale"}, {"title_bn", "প্রথম বিক্রি"}},
                                     "not an object",
                                     Json{{"id", "a2"}, {"slug", "branches"}, {"title_en", "Figures by branch"}, {"title_bn", ""}}})}};
}

// A rig for the sheet alone. Its routes are set in the constructor, and setting one again replaces
// it, also between two loads of the same sheet.
class HelpRig : public TodayRig {
 public:
  explicit HelpRig(TodayRigOptions options = {}) : TodayRig(options) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"), okData(kConfig));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(articles()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles/first-sale"),
                 okData(Json{{"title_en", "Your first sale"}, {"title_bn", "প্রথম বিক্রি"}, {"body_en", "Open New sale."}, {"body_bn", "নতুন বিক্রি খুলুন।"}}));
  }
  // Bengali is passed to the sheet and to the window that shows it, so both start in one language.
  // The parent widget owns the sheet; the pointer kept here is not cleared when the window closes.
  HelpSheet *openSheet(const char *topic = "getting-started", bool bengali = false) {
    sheet = show([&](QWidget *parent) { return new HelpSheet(*container, QString::fromLatin1(topic), bengali, parent); }, {560, 720},
                 bengali);
    return sheet;
  }
  // Waits for the end of loading, whether it succeeded or failed, so a test still has to look at
  // the error state. False means that no sheet was opened or that it did not finish in time.
  bool settleSheet() {
    return settleStepping([&] { return sheet && !sheet->isLoading(); });
  }
  QString text(const QString &name) {
    // Widgets replaced by the sheet may be waiting for their deferred deletion and would still be
    // found under the same name, with the old text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *label = visible<QLabel>(name);
    // A missing label gives a marker of its own, so that it cannot be mistaken for a label that is
    // there but empty.
    return label ? label->text() : QStringLiteral("<none>");
  }
  HelpSheet *sheet = nullptr;
};

TEST(HelpSheetTest, TopicsReadTheirArticleCategory) {
  // Several topics share a category, as sales, orders and pos do. The match is exact: Sales with a
  // capital falls to other, like an unknown topic.
  const struct {
    const char *topic, *category;
  } cases[] = {{"getting-started", "getting-started"}, {"sales", "pos"}, {"orders", "pos"}, {"pos", "pos"},
               {"reports", "billing"}, {"promotions", "billing"}, {"purchasing", "inventory"}, {"labels", "inventory"},
               {"customers", "account"}, {"prescriptions", "compliance"}, {"imei", "devices"}, {"online-store", "other"},
               {"Sales", "other"}, {"", "other"}, {"no-such-topic", "other"}};
  for (const auto &c : cases) EXPECT_EQ(articleCategoryForTopic(QString::fromLatin1(c.topic)), QString::fromLatin1(c.category)) << c.topic;
}

TEST(HelpSheetTest, ConfigAndArticlesReadInEitherLanguageWithoutAnotherFetch) {
  HelpRig rig;
  rig.openSheet("sales");
  ASSERT_TRUE(rig.settleSheet());
  ASSERT_EQ(rig.requests("GET", "/api/help/articles").size(), 1);
  // The list is asked for by category and the configuration by the topic itself, so the topic
  // sales gives pos in one request and sales in the other.
  EXPECT_EQ(rig.requests("GET", "/api/help/articles").first().query.queryItemValue(QStringLiteral("category")), QStringLiteral("pos"));
  EXPECT_EQ(rig.requests("GET", "/api/help/articles").first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_EQ(rig.requests("GET", "/api/help/config").first().query.queryItemValue(QStringLiteral("topic")), QStringLiteral("sales"));
  EXPECT_EQ(rig.sheet->readingLanguage(), QStringLiteral("en"));
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-intro")), QStringLiteral("Your day at a glance."));
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-title-a1")), QStringLiteral("Your first sale"));
  EXPECT_EQ(rig.sheet->articles().size(), 2) << "entries that are not objects are skipped";

  rig.press(QStringLiteral("help-sheet-language-bn"));
  rig.settle();
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-intro")), QStringLiteral("এক নজরে আপনার দিন।"));
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-title-a1")), QStringLiteral("প্রথম বিক্রি"));
  // An empty text here means that the label exists and shows nothing; a missing label would give
  // the marker instead.
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-title-a2")), QString()) << "no English title in its place";
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-articles-heading")), QStringLiteral("Help articles")) << "the sheet's own texts stay";
  // Both languages came with the first answers, so the counts stay at one after the change.
  EXPECT_EQ(rig.requests("GET", "/api/help/articles").size(), 1);
  EXPECT_EQ(rig.requests("GET", "/api/help/config").size(), 1);

  // An article, then Back: the list returns without a fetch.
  rig.press(QStringLiteral("help-sheet-article-a1"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("help-sheet-article")) != nullptr; }));
  // The article opens in the reading language chosen on the list.
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-body")), QStringLiteral("নতুন বিক্রি খুলুন।"));
  rig.press(QStringLiteral("help-sheet-language-en"));
  rig.settle();
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-title")), QStringLiteral("Your first sale"));
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-body")), QStringLiteral("Open New sale."));
  rig.press(QStringLiteral("help-sheet-back"));
  rig.settle();
  EXPECT_NE(rig.visible(QStringLiteral("help-sheet-list")), nullptr);
  EXPECT_EQ(rig.requests("GET", "/api/help/articles").size(), 1);
  // Opening the article cost one request. Neither the language change within it nor the way back
  // added another.
  EXPECT_EQ(rig.requests("GET", "/api/help/articles/first-sale").size(), 1);
}

TEST(HelpSheetTest, TheSheetStartsInBengaliInABengaliProgram) {
  HelpRig rig;
  rig.openSheet("getting-started", true);
  ASSERT_TRUE(rig.settleSheet());
  EXPECT_EQ(rig.sheet->readingLanguage(), QStringLiteral("bn"));
  // The sheet's own heading is Bengali too, not just the article texts.
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-articles-heading")), QStringLiteral("সাহায্য নিবন্ধ"));
}

TEST(HelpSheetTest, FailuresAreToldApart) {
  // No articles at all.
  {
    HelpRig rig;
    // Items that are not a list count as no articles: the sheet shows its empty line and no error.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(Json{{"items", "none"}}));
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    EXPECT_EQ(rig.text(QStringLiteral("help-sheet-empty")), QStringLiteral("No help articles yet for this screen."));
  }
  // The list failed: the error view (no config either), and Try again loads anew.
  {
    HelpRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), refusal(500, "internal", "Down"));
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    EXPECT_TRUE(rig.sheet->hasError());
    EXPECT_EQ(rig.text(QStringLiteral("help-sheet-failed-text")), QStringLiteral("Couldn't load help. Check your connection and try again."));
    // The configuration was served well here, but without the list the error view takes the whole
    // place.
    EXPECT_EQ(rig.visible(QStringLiteral("help-sheet-intro")), nullptr);
    // The route is repaired while the error view is open, so the article can appear only if the
    // button really loads again.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(articles()));
    rig.press(QStringLiteral("help-sheet-retry"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("help-sheet-article-a1")) != nullptr; }));
  }
  // Nobody signed in: the error view at once, nothing asked.
  {
    HelpRig rig(TodayRigOptions{.signedIn = false});
    rig.openSheet();
    rig.settle();
    EXPECT_TRUE(rig.sheet->hasError());
    EXPECT_NE(rig.visible(QStringLiteral("help-sheet-retry")), nullptr);
    // The missing sign-in is noticed before a request is made, so the server sees nothing.
    EXPECT_EQ(rig.server.requestCount(), 0);
  }
  // The config alone failed: no introduction, no video, the articles as usual.
  {
    HelpRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"), refusal(500, "internal", "Down"));
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    // Only the article list decides between the error view and the list; the configuration is an
    // extra that may be missing.
    EXPECT_FALSE(rig.sheet->hasError());
    EXPECT_EQ(rig.visible(QStringLiteral("help-sheet-intro")), nullptr);
    EXPECT_EQ(rig.visible(QStringLiteral("help-sheet-video")), nullptr);
    EXPECT_NE(rig.visible(QStringLiteral("help-sheet-article-a1")), nullptr);
  }
  // An article failed: the notice, the list kept.
  {
    HelpRig rig;
    // The button is named by the article's id, a2, while the request uses its slug, branches.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles/branches"), refusal(404, "not_found", "Gone"));
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    rig.press(QStringLiteral("help-sheet-article-a2"));
    ASSERT_TRUE(rig.settleStepping([&] { return !rig.snackText().isEmpty(); }));
    EXPECT_EQ(rig.snackText(), QStringLiteral("Couldn't load help. Check your connection and try again."));
    EXPECT_NE(rig.visible(QStringLiteral("help-sheet-article-a1")), nullptr);
    // The failed article does not count as open, so the sheet stays on its list and no Back is
    // needed.
    EXPECT_FALSE(rig.sheet->openArticle().has_value());
  }
}

TEST(HelpSheetTest, TheVideoOpensOnlyAnHttpsLinkThroughTheLauncher) {
  {
    HelpRig rig;
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    rig.press(QStringLiteral("help-sheet-video"));
    ASSERT_EQ(rig.launcher->launched.size(), 1);
    EXPECT_EQ(rig.launcher->launched.first(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=abc")));
    EXPECT_TRUE(rig.snackText().isEmpty());
    // The launcher now refuses, so the same press that opened the video before must lead to a
    // message.
    rig.launcher->opens = false;
    rig.press(QStringLiteral("help-sheet-video"));
    rig.settle();
    EXPECT_EQ(rig.snackText(), QStringLiteral("Couldn't load help. Check your connection and try again.")) << "a failed launch says so";
  }
  const struct {
    Json config;
    bool button;
  } cases[] = {{Json{{"youtube_video_id", "abc"}}, true},  // a video without a link: pressing does nothing
               {Json{{"youtube_video_id", "abc"}, {"youtube_url", "javascript:alert(1)"}}, true},
               {Json{{"youtube_video_id", ""}, {"youtube_url", "https://www.youtube.com/watch?v=abc"}, {"intro_en", ""}}, false}};
  for (const auto &c : cases) {
    HelpRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"), okData(c.config));
    rig.openSheet();
    ASSERT_TRUE(rig.settleSheet());
    EXPECT_EQ(rig.visible(QStringLiteral("help-sheet-intro")), nullptr) << "an empty introduction is none";
    ASSERT_EQ(rig.visible(QStringLiteral("help-sheet-video")) != nullptr, c.button) << c.config.dump();
    if (c.button) rig.press(QStringLiteral("help-sheet-video"));
    EXPECT_TRUE(rig.launcher->launched.isEmpty()) << c.config.dump();
  }
}

TEST(HelpSheetTest, AnswersAfterTheSheetClosedAreDropped) {
  HelpRig rig;
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(articles());
  // The list stays unanswered until the gate opens, which is after the sheet has gone.
  held.gate = gate;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), held);
  rig.openSheet();
  // The request must be on its way before the window closes, or there would be no late answer to
  // drop.
  ASSERT_TRUE(rig.settleStepping([&] { return rig.requests("GET", "/api/help/articles").size() == 1; }));
  rig.closeWindow();
  gate->release();
  // Gives the late answer time to arrive. A handler that still used the closed sheet would do so
  // during this wait.
  rig.settle(200);
  // There is nothing left to compare: the test passes by getting here without a crash.
  SUCCEED() << "nothing touched the closed sheet";
}

TEST(HelpSheetTest, EveryHelpButtonOpensTheSheetOnceInstalled) {
  // Uses the inventory screen, a page that knows the sheet only through its help button, instead
  // of opening the sheet directly.
  inventory_screen_test::InventoryRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"), okData(kConfig));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(articles()));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), inventory_screen_test::pageOf({}));
  QObject owner;
  // Installed before the screen opens, so that the button already has an opener when it is
  // pressed.
  installHelpSheetOpener(*rig.container, &owner);
  rig.open({1100, 800});
  rig.click(QStringLiteral("help-action-inventory"));
  // The sheet has to appear and then finish loading, since the category is read from a request it
  // makes itself.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *sheet = rig.visible<HelpSheet>(QStringLiteral("help-sheet"));
    return sheet && !sheet->isLoading();
  }));
  EXPECT_EQ(rig.visible<HelpSheet>(QStringLiteral("help-sheet"))->topic(), QStringLiteral("inventory"));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/help/articles")).first().query.queryItemValue(
                QStringLiteral("category")),
            QStringLiteral("inventory"));
}

// The program's language switched while the sheet is open on its list, on an article or on a failure: the sheet
// reads as one opened in Bengali, reading language included, and nothing is fetched again.
TEST(HelpSheetTest, ALanguageSwitchTurnsTheOpenSheetBengali) {
  // The default locale is shared by the whole process, so the guard puts it back on every way out.
  // It must be built before the first switch to remember the right value.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *page;
    bool article;
    bool fails;
    // The widget that shows that the state was reached; the texts are collected once it is
    // visible.
    const char *shown;
  } cases[] = {{"the list", false, false, "help-sheet-video"},
               {"an article", true, false, "help-sheet-article-body"},
               {"a failed load", false, true, "help-sheet-retry"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Takes a rig to the page of this case and returns the texts of its window. The English, the
    // Bengali and the switched sheet go through the same steps, so that only the language can make
    // them differ.
    const auto opened = [&](HelpRig &rig, bool bengali) {
      if (c.fails) rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), refusal(500, "internal", "Down"));
      rig.openSheet("sales", bengali);
      EXPECT_TRUE(rig.settleSheet());
      if (c.article) rig.press(QStringLiteral("help-sheet-article-a1"));
      EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    HelpRig english;
    const QSet<QString> englishTexts = opened(english, false);
    HelpRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    HelpRig rig;
    opened(rig, false);
    // Taken after loading and before the switch, so an extra request can only come from the
    // switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Makes sure that the helper can find leftovers at all: the unchanged English texts must give
    // some.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the sheet reads as it does opened in Bengali";
    // Nobody picked a reading language on this sheet, so it follows the program.
    EXPECT_EQ(rig.sheet->readingLanguage(), QStringLiteral("bn"));
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is fetched again";
    // The next case opens its first sheet in English, while the guard restores the locale only at
    // the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// A reading language picked on the sheet stays through a switch of the program's language; the sheet's own
// texts still turn.
TEST(HelpSheetTest, AReadingLanguagePickedStaysThroughALanguageSwitch) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  HelpRig rig;
  rig.openSheet("sales", true);
  ASSERT_TRUE(rig.settleSheet());
  // Pressing the button marks the language as picked by hand, which is what must outweigh the
  // program's language from now on.
  rig.press(QStringLiteral("help-sheet-language-en"));
  rig.settle();
  // The program goes to English and then back to Bengali. It ends in the language that differs
  // from the pick, so a sheet that still followed the program would read bn.
  setAppLocale(localeOf(AppLanguage::en));
  rig.settle();
  setAppLocale(localeOf(AppLanguage::bn));
  rig.settle();
  EXPECT_EQ(rig.sheet->readingLanguage(), QStringLiteral("en")) << "the language picked stays";
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-article-title-a1")), QStringLiteral("Your first sale"));
  // The pick covers the content from the server; the sheet's own heading still follows the
  // program.
  EXPECT_EQ(rig.text(QStringLiteral("help-sheet-articles-heading")), QStringLiteral("সাহায্য নিবন্ধ"));
}

}  // namespace
}  // namespace tavro::today_test
