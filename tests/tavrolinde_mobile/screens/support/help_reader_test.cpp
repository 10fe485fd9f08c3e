// The help article reader: the body's markup read line by line, and the reader over the help centre with
// its language fallback, brand, update line, literal markup and failure.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/screens/support/help/help_article_reader_p.h"
#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/event_loop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::support_test {

namespace {

using Kind = HelpArticleBlock::Kind;

// Paragraphs have an empty marker. The text goes through fromUtf8 because some of the cases are
// Bengali.
HelpArticleBlock paragraph(const char *text) { return {Kind::paragraph, QString(), QString::fromUtf8(text)}; }
// Numbered steps and bullets share this kind and differ in their marker alone: "1." against "•".
HelpArticleBlock step(const char *marker, const char *text) { return {Kind::step, QString::fromUtf8(marker), QString::fromUtf8(text)}; }

}  // namespace

TEST(HelpArticleMarkup, LinesBecomeParagraphsStepsAndBullets) {
  struct Case {
    const char *body;
    QList<HelpArticleBlock> blocks;
  };
  // Plain lines are joined by one space until a blank line or a step ends the paragraph. "1)"
  // comes out as "1.", and "-", "*" and "•" all as "•". A marker needs white space and then text
  // after it, so "1.5 kg", "-5 degrees" and a lone "3." remain text; a no-break space is enough,
  // and leading spaces don't matter. Bengali digits don't number a step. A line after a step
  // starts a new paragraph and isn't added to the step.
  const Case cases[] = {
      {"Intro line one\nline two\n\n1) Open Settings\n- Tap Save",
       {paragraph("Intro line one line two"), step("1.", "Open Settings"), step("•", "Tap Save")}},
      {"Intro\r\nmore\r\n", {paragraph("Intro more")}},
      {"12. x", {step("12.", "x")}},
      {"1.5 kg\n-5 degrees", {paragraph("1.5 kg -5 degrees")}},
      {"১. প্রথম ধাপ", {paragraph("১. প্রথম ধাপ")}},
      {"3.", {paragraph("3.")}},
      {"   * item", {step("•", "item")}},
      {"• dot\n2)\u00a0wide space", {step("•", "dot"), step("2.", "wide space")}},
      {"before\n1. step\nafter", {paragraph("before"), step("1.", "step"), paragraph("after")}},
      {"", {}},
      {"\n \n", {}},
  };
  // A blank body has to give an empty list, not one empty paragraph.
  for (const Case &c : cases) EXPECT_EQ(parseHelpArticleMarkup(QString::fromUtf8(c.body)), c.blocks) << c.body;
}

// The article's text as one document: each block a line of what is copied, the steps' markers painted beside
// their text but never part of it, a drag across the text selecting what it crosses, the height following the
// width it wraps at, and an empty body taking no room.
TEST(HelpArticleContent, ShowsEveryBlockSelectableWithTheMarkersBesideTheText) {
  QMainWindow window;
  auto *content = new HelpArticleContent(QStringLiteral("Before you start\nread this.\n\n1. Open the drawer\n- Count the notes\n"
                                                        "প্রতিটি বিক্রি আগে এই ডিভাইসে জমা হয়।"));
  // The window takes ownership of the content here and deletes it with itself.
  window.setCentralWidget(content);
  window.resize(420, 600);
  window.show();
  // The drag below is worked out from the widget's size, so it needs a real width first.
  ASSERT_TRUE(test::processEventsUntil([&] { return content->isVisible() && content->width() > 0; }));
  EXPECT_EQ(content->plainText(),
            QStringLiteral("Before you start read this.\nOpen the drawer\nCount the notes\nপ্রতিটি বিক্রি আগে এই ডিভাইসে জমা হয়।"));
  // Four blocks but two markers, "1." and "•": the two paragraphs have none.
  EXPECT_EQ(content->markerCount(), 2);

  const int wide = content->heightForWidth(420);
  EXPECT_GT(wide, 0);
  EXPECT_GT(content->heightForWidth(120), wide) << "a narrower column wraps onto more lines";

  // A drag from the top left corner to the bottom right one selects the whole text, markers left out.
  QTest::mousePress(content, Qt::LeftButton, {}, QPoint(1, 1));
  // Built by hand because QTest::mouseMove has no parameter for a held button. The first button
  // argument is NoButton, as none changes during a move; the second says that the left one is
  // down, which makes it a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(content->width() - 1, content->height() - 1), content->mapToGlobal(QPointF(content->width() - 1, content->height() - 1)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // Delivered at once, before the release that follows, so the event can live on the stack.
  QCoreApplication::sendEvent(content, &move);
  QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(content->width() - 1, content->height() - 1));
  EXPECT_EQ(content->selectedText(), content->plainText());
  // Shift and the left arrow take the last character back off the selection.
  content->setFocus();
  QTest::keyClick(content, Qt::Key_Left, Qt::ShiftModifier);
  // The far end of the selection moves back by one while its start stays where the drag began.
  EXPECT_EQ(content->selectedText(), content->plainText().chopped(1));
  // A click elsewhere starts again with nothing selected.
  QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_TRUE(content->selectedText().isEmpty());

  // Never shown and in no window: height, text and marker count must follow from the body alone.
  HelpArticleContent empty(QStringLiteral("\n \n"));
  EXPECT_EQ(empty.heightForWidth(420), 0);
  EXPECT_TRUE(empty.plainText().isEmpty());
  EXPECT_EQ(empty.markerCount(), 0);
}

TEST(HelpArticleMarkup, TheUpdateLineIsTheUtcDateInTheLocalesShortFormAndAbsentForZero) {
  // Zero stands for "no date", so no line is given instead of one from 1970.
  EXPECT_TRUE(helpArticleUpdatedText(0, false).isEmpty());
  // 2025-12-01 23:30 UTC is already the 2nd in Dhaka: the line keeps the UTC date.
  const qint64 lateOnTheFirst = QDateTime(QDate(2025, 12, 1), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch();
  EXPECT_EQ(helpArticleUpdatedText(lateOnTheFirst, false), QStringLiteral("Updated Dec 1, 2025"));
  EXPECT_TRUE(helpArticleUpdatedText(lateOnTheFirst, true).startsWith(QStringLiteral("আপডেট ")));
  // Just the opening word and the year in Bengali digits are checked, which leaves the rest of the
  // date to the locale.
  EXPECT_TRUE(helpArticleUpdatedText(lateOnTheFirst, true).contains(QStringLiteral("২০২৫")));
}

TEST(HelpCategories, KnownKeysHaveTheirLabelsAndEveryOtherKeyReadsMoreWithTheFallbackIcon) {
  EXPECT_EQ(helpCategoryLabel(false, QStringLiteral("devices")), QStringLiteral("Devices & IMEI"));
  EXPECT_EQ(helpCategoryLabel(true, QStringLiteral("pos")), QStringLiteral("বিক্রি ও POS"));
  EXPECT_EQ(helpCategoryLabel(false, QStringLiteral("POS")), QStringLiteral("More")) << "keys compare exactly";
  // "faq" is a known key that shares the icon of the unknown ones.
  EXPECT_EQ(helpCategoryIcon(QStringLiteral("faq")), helpCategoryIcon(QStringLiteral("other")));
  QStringList icons;
  for (const QString &key : helpCategoryOrder()) icons << helpCategoryIcon(key);
  // The set drops repeats, so the fallback icon counts once however many keys use it.
  EXPECT_EQ(QSet<QString>(icons.begin(), icons.end()).size(), 10) << "nine own icons and the fallback";
}

TEST(HelpReader, ABengaliInterfaceShowsTheEnglishTitleWithTheBrandAndMarkupStaysLiteral) {
  SettingsSetup setup;
  setup.bengali = true;
  // This kind of shop goes by another brand than "Tavrolinde". The ASSERT_NE further down makes
  // sure of it, since otherwise the title checks would pass with no name replaced.
  setup.vertical = BusinessVertical::gadget;
  SupportFixture f(setup);
  f.server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({helpArticle("tags", "faq", "Tags in Tavrolinde")})));
  // The Bengali title and body are present but empty, which must count as missing and bring up the
  // English ones. The zero updated_at is what keeps the update line away.
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/tags"),
                 okData(Json{{"category", "faq"}, {"title_en", "Tags in Tavrolinde"}, {"title_bn", ""},
                             {"body_en", "<b>x</b><img src=http://127.0.0.1:1/a.png>"}, {"body_bn", ""}, {"updated_at", 0}}));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-tile") != nullptr; }));
  const QString brand = f.container.read(brandNameProvider);
  ASSERT_NE(brand, QStringLiteral("Tavrolinde"));
  EXPECT_EQ(f.label("help-article-title"), QStringLiteral("Tags in ") + brand);
  f.click("help-article-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
  EXPECT_EQ(f.label("help-article-reader-title"), QStringLiteral("Tags in ") + brand);
  EXPECT_EQ(f.shown("help-article-loading"), nullptr) << "the loading bars stay over the loaded article";
  // The category reads "More" in Bengali although the article is in English: the fallback concerns
  // the article's text, not the interface around it.
  EXPECT_EQ(f.label("help-article-reader-category"), QStringLiteral("আরও"));
  EXPECT_EQ(f.shown("help-article-updated"), nullptr);
  auto *content = f.shown<HelpArticleContent>("help-article-content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->plainText(), QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/a.png>"));
  // Screen readers get the same literal text as the eye, tags included.
  EXPECT_EQ(content->accessibleName(), content->plainText());
  // Selectable: select all and copy gives the tags as they were sent, not what they would render as.
  content->setFocus();
  // Key sequences go to the content itself, so it must have the focus before this.
  QTest::keySequence(content, QKeySequence::SelectAll);
  QTest::keySequence(content, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/a.png>"));
  f.click("help-article-close");
  f.settleUntil([&] { return f.shown("help-article-reader") == nullptr; });
  EXPECT_EQ(f.shown("help-article-reader"), nullptr);
  // Closing the reader uncovers the help page and doesn't leave it.
  EXPECT_NE(f.help(), nullptr);
}

TEST(HelpReader, AFailedLoadKeepsTheReaderOpenAndRetryAsksAgain) {
  SupportFixture f;
  // Only the article's own address is set to fail; the list still loads, or there would be no tile
  // to open.
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/first-sale"), errorCode(500, "internal"));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-tile") != nullptr; }));
  f.click("help-article-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-error") != nullptr; }));
  // The new reply has to be in place before the retry is clicked, as the click asks again straight
  // away.
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/first-sale"),
                 okData(Json{{"category", "pos"}, {"title_en", "First sale"}, {"body_en", "Step one"}, {"updated_at", 1764547200}}));
  f.shown<EmptyState>("help-article-error")->actionButton()->click();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
  // 1764547200 seconds is exactly midnight UTC on 1 December 2025, so a line made from local time
  // would read Nov 30 anywhere west of Greenwich.
  EXPECT_EQ(f.label("help-article-updated"), QStringLiteral("Updated Dec 1, 2025"));
  // The failed request and the retry, and no further one made unasked.
  EXPECT_EQ(f.count("GET", kArticlesPath + QStringLiteral("/first-sale")), 2);
}

}  // namespace tavro::support_test
