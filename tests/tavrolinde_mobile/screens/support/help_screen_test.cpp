// The help centre in the real shell against a loopback server: the 250 ms search wait on fake time, the
// category chips and counts over the loaded results, the empty and failed states, the one- and two-column
// layouts, the search shortcut and the contact card.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/screens/support/help/help_article_list_p.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavro::support_test {

TEST(HelpSearch, KeystrokesWithinTheWaitMakeOneTrimmedRequestAndBlankOrTrimEqualChangesMakeNone) {
  SupportFixture f;
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 1; }));
  // "<absent>" means that the address had no q at all, which is not the same as an empty one.
  EXPECT_EQ(f.lastQuery("GET", kArticlesPath, "q"), QStringLiteral("<absent>"));
  // Five keystrokes 100 ms apart: one request, 250 ms after the last.
  for (const char *key : {" ", "r", "e", "f", "u"}) {
    f.type("help-search", QString::fromLatin1(key));
    // Each key comes 100 ms after the one before, inside the 250 ms wait, and so starts the wait
    // anew. A wait counted from the first key would have sent a request during this loop.
    f.advance(100);
  }
  EXPECT_EQ(f.count("GET", kArticlesPath), 1);
  // The loop left 100 ms since the last key. With 140 more it is 240, still too early, and the 20
  // that follow make 260 and let the request out.
  f.advance(140);
  EXPECT_EQ(f.count("GET", kArticlesPath), 1);
  f.advance(20);
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 2; }));
  EXPECT_EQ(f.lastQuery("GET", kArticlesPath, "q"), QStringLiteral("refu"));
  EXPECT_EQ(f.help()->activeQuery(), QStringLiteral("refu"));
  // A trailing space is the same query; a letter typed and deleted within the wait changes nothing.
  f.type("help-search", QStringLiteral(" "));
  // Read with no time passed: "refu " trims to the running query, so no wait may even begin.
  EXPECT_FALSE(f.help()->searchPending());
  f.type("help-search", QStringLiteral("n"));
  f.advance(100);
  // The field is back at "refu " with 150 ms of the wait left. The 400 ms after it would let any
  // wait still running end in a request.
  QTest::keyClick(f.shown<QLineEdit>("help-search"), Qt::Key_Backspace);
  f.advance(400);
  EXPECT_FALSE(f.help()->searchPending());
  EXPECT_EQ(f.count("GET", kArticlesPath), 2);
}

TEST(HelpSearch, SpacesOnlyAskNothingButShowTheClearButtonWhichResetsTheListAtOnce) {
  SupportFixture f;
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 1; }));
  f.type("help-search", QStringLiteral("   "));
  EXPECT_NE(f.shown("help-search-clear"), nullptr);
  f.advance(500);
  // 500 ms is twice the wait, so a request for the spaces would have been counted by now.
  EXPECT_EQ(f.count("GET", kArticlesPath), 1);
  f.type("help-search", QStringLiteral("vat"));
  // The field reads "   vat", and 250 ms exactly is already enough.
  f.advance(250);
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 2; }));
  // No time is advanced after this click, so the third request can't have come through the wait.
  // The query is empty and nothing is pending as soon as the click returns.
  f.click("help-search-clear");
  EXPECT_TRUE(f.shown<QLineEdit>("help-search")->text().isEmpty());
  EXPECT_EQ(f.help()->activeQuery(), QString());
  EXPECT_FALSE(f.help()->searchPending());
  EXPECT_EQ(f.shown("help-search-clear"), nullptr);
  // The unsearched list was released with its watch and is asked again at once, without the wait.
  EXPECT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 3; }));
  EXPECT_EQ(f.lastQuery("GET", kArticlesPath, "q"), QStringLiteral("<absent>"));
}

TEST(HelpResults, ChipsFollowTheTableOrderCountsFollowTheFilterAndTheCategorySurvivesASearch) {
  SupportFixture f;
  // One handler serves both lists: with a q just the VAT article, without it all four. The
  // category "pos" thus has articles before the search and none during it.
  f.server.route(QStringLiteral("GET"), kArticlesPath, [](const LoopbackHttpRequest &request) {
    if (request.query.hasQueryItem(QStringLiteral("q"))) return okData(articlesOf({helpArticle("vat", "billing", "VAT returns")}));
    return okData(articlesOf({helpArticle("vat", "billing", "VAT returns"), helpArticle("refunds", "pos", "Refunds"),
                              helpArticle("faq-1", "faq", "Questions shops ask"), helpArticle("kit", "pos", "Our own checklist", "", "tenant")}));
  });
  f.openPage(QStringLiteral("/home/help"));
  // The last category's chip is awaited, as it can only come from loaded articles.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-category-faq") != nullptr; }));
  QStringList chips;
  for (const char *key : {"help-category-all", "help-category-pos", "help-category-billing", "help-category-faq"}) {
    auto *chip = f.shown<FilterChip>(key);
    ASSERT_NE(chip, nullptr) << key;
    chips << chip->text();
  }
  EXPECT_EQ(chips, (QStringList{"All", "Sales & POS", "Billing & VAT", "More"}));
  EXPECT_EQ(f.label("help-count"), QStringLiteral("4 articles"));
  // Of the four articles only "kit" is marked as the tenant's own.
  EXPECT_EQ(f.shownNamed(QStringLiteral("help-article-tenant-chip")).size(), 1);
  f.click("help-category-pos");
  // "refunds" and "kit".
  EXPECT_EQ(f.label("help-count"), QStringLiteral("2 articles"));
  f.click("help-category-pos");  // the selected chip again keeps it
  EXPECT_EQ(f.help()->selectedCategory(), std::optional<QString>(QStringLiteral("pos")));
  EXPECT_TRUE(f.shown<FilterChip>("help-category-pos")->isSelectedChip());
  // A search whose results lack the category: one category, so no bar, and the empty state offers "All".
  f.type("help-search", QStringLiteral("vat"));
  f.advance(250);
  // The chosen category outlives the search, and "pos" has nothing among the results, so the list
  // is empty although the search found an article.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-empty-category") != nullptr; }));
  EXPECT_EQ(f.label("help-count"), QStringLiteral("No articles"));
  EXPECT_EQ(f.shown("help-category-all"), nullptr);
  // The button drops the category and keeps the query: the count becomes 1, the VAT article, and
  // not the 4 of the unsearched list.
  f.shown<EmptyState>("help-articles-empty-category")->actionButton()->click();
  f.settle();
  EXPECT_EQ(f.label("help-count"), QStringLiteral("1 article"));
}

TEST(HelpResults, CountsReadByExactValueInBothLanguages) {
  struct Case {
    int articles;
    bool bengali;
    const char *count;
  };
  // One and twelve cover the singular and the plural. Bengali writes both with the same word and
  // with its own digits.
  for (const Case &c : {Case{1, false, "1 article"}, Case{1, true, "১টি নিবন্ধ"}, Case{12, false, "12 articles"}, Case{12, true, "১২টি নিবন্ধ"}}) {
    SettingsSetup setup;
    setup.bengali = c.bengali;
    SupportFixture f(setup);
    Json items = Json::array();
    // Slugs a0, a1 and so on keep the articles apart, and all are in "pos" because a second
    // category would bring up the chip bar.
    for (int i = 0; i < c.articles; ++i) items.push_back(helpArticle(("a" + std::to_string(i)).c_str(), "pos", "Article"));
    f.server.route(QStringLiteral("GET"), kArticlesPath, okData(Json{{"items", items}}));
    f.openPage(QStringLiteral("/home/help"));
    ASSERT_TRUE(f.settleUntil([&] { return !f.label("help-count").isEmpty(); }));
    EXPECT_EQ(f.label("help-count"), QString::fromUtf8(c.count));
    EXPECT_EQ(f.shown("help-category-bar"), nullptr) << "one category has no chip bar";
  }
}

TEST(HelpResults, AHundredsLongListMakesTheRowsItShowsAndTheRestAsItScrolls) {
  SupportFixture f;
  Json items = Json::array();
  // Odd numbers go to "pos" and even ones to "faq", 150 each, which is the count expected after
  // the category change below.
  for (int i = 0; i < 300; ++i) items.push_back(helpArticle(("a" + std::to_string(i)).c_str(), i % 2 ? "pos" : "faq", ("Article " + std::to_string(i)).c_str()));
  f.server.route(QStringLiteral("GET"), kArticlesPath, okData(Json{{"items", items}}));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<HelpArticleList>("help-article-list") != nullptr; }));
  auto *list = f.shown<HelpArticleList>("help-article-list");
  EXPECT_EQ(f.label("help-count"), QStringLiteral("300 articles"));
  EXPECT_GT(list->madeRows(), 0);
  // 100 is a loose ceiling: it allows for fonts and screen sizes but not for a list that makes all
  // 300 rows at once.
  EXPECT_LT(list->madeRows(), 100) << "only what fills the view and a margin below it";
  auto *scroll = f.shown<QScrollArea>("help-body");
  ASSERT_NE(scroll, nullptr);
  // Reaching the bottom makes more rows, which moves the bottom further down, so the jump is
  // repeated. The guard ends the loop after 200 rounds, and a list that stops growing then fails
  // on its count instead of hanging.
  for (int guard = 0; guard < 200 && list->madeRows() < 300; ++guard) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    f.settle(10);
  }
  EXPECT_EQ(list->madeRows(), 300);
  const QList<QAbstractButton *> tiles = test::findAllNamed<QAbstractButton>(list, QStringLiteral("help-article-tile"));
  // Also protects last() below, whose title shows that the rows made later went to the end in
  // order.
  ASSERT_EQ(tiles.size(), 300);
  EXPECT_EQ(tiles.last()->accessibleName(), QStringLiteral("Article 299"));
  // Back at the top, another category rebuilds the list: again a screenful.
  scroll->verticalScrollBar()->setValue(0);
  f.click("help-category-pos");
  ASSERT_TRUE(f.settleUntil([&] { return f.label("help-count") == QStringLiteral("150 articles"); }));
  // The list is looked up anew and not through the earlier pointer, as the change of category may
  // have replaced it.
  EXPECT_LT(f.shown<HelpArticleList>("help-article-list")->madeRows(), 100);
}

TEST(HelpResults, ACategoryChangeShowsItsOwnArticlesInTheRowsAlreadyMadeAndEachOpensItsOwn) {
  SupportFixture f;
  f.server.route(QStringLiteral("GET"), kArticlesPath,
                 okData(articlesOf({helpArticle("kit", "pos", "Our own checklist", "", "tenant"), helpArticle("vat", "billing", "VAT returns"),
                                    helpArticle("refunds", "pos", "Refunds"), helpArticle("faq-1", "faq", "Questions shops ask"),
                                    helpArticle("drawer", "pos", "Counting the drawer", "", "tenant")})));
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/vat"),
                 okData(Json{{"category", "billing"}, {"title_en", "VAT returns"}, {"body_en", "File it"}, {"updated_at", 0}}));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-category-faq") != nullptr; }));
  // What the rows say, in order, with the tenant chip where a row shows one.
  const auto rows = [&] {
    QStringList shown;
    for (QAbstractButton *tile : test::findAllNamed<QAbstractButton>(f.shown("help-article-list"), QStringLiteral("help-article-tile"))) {
      // Rows that are kept but hidden are not what a user sees, so they are passed over.
      if (!tile->isVisibleTo(&f.window)) continue;
      // value(0) gives null for a row that has no chip, where indexing an empty list would not be
      // allowed.
      QWidget *chip = test::findAllNamed<QWidget>(tile, QStringLiteral("help-article-tenant-chip")).value(0);
      // Asked relative to the row, so a chip that exists but is switched off for this article
      // doesn't count as shown.
      shown << tile->findChild<QLabel *>(QStringLiteral("help-article-title"))->text() + (chip && chip->isVisibleTo(tile) ? QStringLiteral(" [store]") : QString());
    }
    return shown;
  };
  const QStringList all{"Our own checklist [store]", "VAT returns", "Refunds", "Questions shops ask", "Counting the drawer [store]"};
  EXPECT_EQ(rows(), all);
  struct Case {
    const char *chip;
    QStringList rows;
    const char *count;
  };
  // The order matters: five rows shrink to one, grow to three, shrink, grow to five and shrink
  // again. The first row goes from the tenant's checklist to the VAT article and back, so a title,
  // chip or target left over from its former article shows up.
  for (const Case &c : {Case{"help-category-billing", {"VAT returns"}, "1 article"},
                        Case{"help-category-pos", {"Our own checklist [store]", "Refunds", "Counting the drawer [store]"}, "3 articles"},
                        Case{"help-category-faq", {"Questions shops ask"}, "1 article"}, Case{"help-category-all", all, "5 articles"},
                        Case{"help-category-billing", {"VAT returns"}, "1 article"}}) {
    f.click(c.chip);
    // The result is dropped on purpose, as the checks after it say which part differs and for
    // which chip.
    f.settleUntil([&] { return rows() == c.rows && f.label("help-count") == QString::fromLatin1(c.count); });
    EXPECT_EQ(rows(), c.rows) << c.chip;
    EXPECT_EQ(f.label("help-count"), QString::fromLatin1(c.count)) << c.chip;
    EXPECT_EQ(f.shown<FilterChip>("help-category-all")->isSelectedChip(), QByteArray(c.chip) == "help-category-all") << c.chip;
    EXPECT_TRUE(f.shown<FilterChip>(c.chip)->isSelectedChip()) << c.chip;
    // After five rows became one this must say one: rows of the former category are not counted.
    EXPECT_EQ(f.shown<HelpArticleList>("help-article-list")->madeRows(), c.rows.size()) << c.chip;
  }
  // The first row, which showed the tenant's checklist before, now opens the VAT article.
  f.click("help-article-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
  EXPECT_EQ(f.label("help-article-reader-title"), QStringLiteral("VAT returns"));
  // Exactly one article was asked for, and by the slug now in that row.
  EXPECT_EQ(f.count("GET", kArticlesPath + QStringLiteral("/vat")), 1);
}

TEST(HelpResults, ALongTitleShowsAllItsLinesAtEveryWidthTheWindowTakes) {
  SettingsSetup setup;
  setup.bengali = true;
  SupportFixture f(setup);
  const QString title = QStringLiteral("কাউন্টারে বিক্রির সময় ইন্টারনেট চলে গেলে রসিদ, ফেরত, বাতিল ও দিনের শেষের হিসাব কীভাবে মেলাবেন এবং পরে ক্লাউডে পাঠাবেন");
  f.server.route(QStringLiteral("GET"), kArticlesPath,
                 okData(articlesOf({helpArticle("offline", "pos", title.toStdString().c_str()), helpArticle("vat", "billing", "VAT")})));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("help-article-title") != nullptr; }));
  // Narrow, wide and narrow again: each width the title is laid out at has the height its lines need there.
  int narrowLines = 0;
  // The third width repeats the first, which catches a height kept from the wide layout.
  for (int width : {820, 1400, 820}) {
    f.resize(width, 900);
    f.settle(60);
    // Looked up in each round, because the resize may have moved or rebuilt the row.
    auto *label = f.shown<QLabel>("help-article-title");
    ASSERT_NE(label, nullptr) << width;
    // Wrapped at the width the label has now, in a rectangle tall enough never to limit it, this
    // gives the height that the text needs.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
    EXPECT_GE(label->height(), needed.height()) << width << " wide: the title is cut";
    const int lines = needed.height() / label->fontMetrics().lineSpacing();
    // Zero means not measured yet, so only the first round sets it. The comparison on the next
    // line is trivial in that round and tells something in the third.
    if (width == 820 && narrowLines == 0) narrowLines = lines;
    if (width == 820) { EXPECT_EQ(lines, narrowLines) << "the narrow layout comes back as it was"; }
    if (width == 1400) { EXPECT_LT(lines, narrowLines) << "the wide window gives the title fewer lines"; }
  }
  EXPECT_GT(narrowLines, 1) << "the fixture wraps when narrow";
}

TEST(HelpResults, AnEmptyResultOffersClearSearchOnlyForAQueryAndAFailureRetriesTheSameQuery) {
  SupportFixture f;
  f.server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({})));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-empty") != nullptr; }));
  // With no query there is nothing to clear, so the empty state has no button.
  EXPECT_EQ(f.shown<EmptyState>("help-articles-empty")->actionButton(), nullptr);
  f.type("help-search", QStringLiteral("zzz"));
  f.advance(250);
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", kArticlesPath) == 2; }));
  // The count rises when the request arrives, which is before its answer is on screen. Waiting for
  // the empty state would not help, since the one of the unsearched list may still be showing.
  f.settle(60);
  auto *empty = f.shown<EmptyState>("help-articles-empty");
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(empty->actionButton(), nullptr);
  EXPECT_EQ(empty->actionButton()->text(), QStringLiteral("Clear search"));
  f.server.route(QStringLiteral("GET"), kArticlesPath, errorCode(500, "internal"));
  // Added to the "zzz" already there, so the query that fails, and that the retry must repeat, is
  // "zzzy".
  f.type("help-search", QStringLiteral("y"));
  f.advance(250);
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-articles-error") != nullptr; }));
  auto *failed = f.shown<EmptyState>("help-articles-error");
  EXPECT_EQ(failed->setup().title, QStringLiteral("Couldn't load articles"));
  // Set before the click, so that the retry meets the working reply.
  f.server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({helpArticle("z", "pos", "Zebra printers")})));
  failed->actionButton()->click();
  ASSERT_TRUE(f.settleUntil([&] { return f.label("help-count") == QStringLiteral("1 article"); }));
  EXPECT_EQ(f.lastQuery("GET", kArticlesPath, "q"), QStringLiteral("zzzy"));
}

TEST(HelpLayout, NineHundredIsTheAssistantColumnAndAnyFocusMovesToTheSearchWithControlOrCommandK) {
  SettingsSetup setup;
  // One pixel short of the second column: the assistant is still part of the page's own scrolling
  // body.
  setup.size = QSize(899, 800);
  SupportFixture f(setup);
  f.openPage(QStringLiteral("/home/help"));
  EXPECT_EQ(f.shown("help-assistant-column"), nullptr);
  EXPECT_EQ(f.shown<QScrollArea>("help-body")->widget()->isAncestorOf(f.shown("ai-panel")), true);
  f.resize(900);
  auto *column = f.shown<QScrollArea>("help-assistant-column");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->width(), 400);
  // The panel now sits in a scroll area of its own, so the column scrolls apart from the articles.
  EXPECT_TRUE(column->widget()->isAncestorOf(f.shown("ai-panel")));
  // On macOS Qt reports Command as ControlModifier and Control as MetaModifier, so both are tried.
  for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
    // A text field, which handles keys itself, and a plain button: the shortcut must get past
    // either.
    for (const char *from : {"ai-input", "ai-suggestion-1"}) {
      QWidget *start = f.shown(from);
      ASSERT_NE(start, nullptr) << from;
      // The round before left the focus on the search, so it is moved away again first; otherwise
      // the check would pass without the shortcut.
      start->setFocus();
      f.settle();
      QTest::keyClick(start, Qt::Key_K, modifier);
      f.settle();
      EXPECT_TRUE(f.shown("help-search")->hasFocus()) << from << " " << int(modifier);
    }
  }
}

TEST(HelpContact, TheCardShowsForAWhatsAppNumberAloneAndHidesWithNeitherNumber) {
  {
    SupportFixture f;
    f.server.route(QStringLiteral("GET"), kContactPath, okData(Json{{"hours_en", "9 to 9"}}));
    f.openPage(QStringLiteral("/home/help"));
    // The request must have been made before an absent card means anything.
    f.settleUntil([&] { return f.count("GET", kContactPath) == 1; });
    // Expects the wait to run out: the card gets a little time to appear by mistake after the
    // reply.
    EXPECT_FALSE(f.settleUntil([&] { return f.shown("help-contact-card") != nullptr; }, 80)) << "a card with no number";
    EXPECT_EQ(f.shown("help-contact-card"), nullptr);
  }
  SupportFixture f;
  // No phone number and no hours, so the WhatsApp number by itself has to bring up the card and a
  // tile in it.
  f.server.route(QStringLiteral("GET"), kContactPath, okData(Json{{"whatsapp", "01712-345678"}}));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-contact-card") != nullptr; }));
  EXPECT_NE(f.shown("support-contact-tile"), nullptr);
}

}  // namespace tavro::support_test
