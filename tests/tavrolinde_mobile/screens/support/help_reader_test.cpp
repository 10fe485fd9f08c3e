// The help article reader: the body's markup read line by line, and the reader over the help centre with
// its language fallback, brand, update line, literal markup and failure.
#include "tests/tavrolinde_mobile/screens/support/support_fixture.h"

#include "tavrolinde_mobile/src/screens/support/help/help_article_reader.h"
#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <gtest/gtest.h>

namespace tavro::support_test {

namespace {

using Kind = HelpArticleBlock::Kind;

HelpArticleBlock paragraph(const char *text) { return {Kind::paragraph, QString(), QString::fromUtf8(text)}; }
HelpArticleBlock step(const char *marker, const char *text) { return {Kind::step, QString::fromUtf8(marker), QString::fromUtf8(text)}; }

}  // namespace

TEST(HelpArticleMarkup, LinesBecomeParagraphsStepsAndBullets) {
  struct Case {
    const char *body;
    QList<HelpArticleBlock> blocks;
  };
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
  for (const Case &c : cases) EXPECT_EQ(parseHelpArticleMarkup(QString::fromUtf8(c.body)), c.blocks) << c.body;
}

TEST(HelpArticleMarkup, TheUpdateLineIsTheUtcDateInTheLocalesShortFormAndAbsentForZero) {
  EXPECT_TRUE(helpArticleUpdatedText(0, false).isEmpty());
  // 2025-12-01 23:30 UTC is already the 2nd in Dhaka: the line keeps the UTC date.
  const qint64 lateOnTheFirst = QDateTime(QDate(2025, 12, 1), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch();
  EXPECT_EQ(helpArticleUpdatedText(lateOnTheFirst, false), QStringLiteral("Updated Dec 1, 2025"));
  EXPECT_TRUE(helpArticleUpdatedText(lateOnTheFirst, true).startsWith(QStringLiteral("আপডেট ")));
  EXPECT_TRUE(helpArticleUpdatedText(lateOnTheFirst, true).contains(QStringLiteral("২০২৫")));
}

TEST(HelpCategories, KnownKeysHaveTheirLabelsAndEveryOtherKeyReadsMoreWithTheFallbackIcon) {
  EXPECT_EQ(helpCategoryLabel(false, QStringLiteral("devices")), QStringLiteral("Devices & IMEI"));
  EXPECT_EQ(helpCategoryLabel(true, QStringLiteral("pos")), QStringLiteral("বিক্রি ও POS"));
  EXPECT_EQ(helpCategoryLabel(false, QStringLiteral("POS")), QStringLiteral("More")) << "keys compare exactly";
  EXPECT_EQ(helpCategoryIcon(QStringLiteral("faq")), helpCategoryIcon(QStringLiteral("other")));
  QStringList icons;
  for (const QString &key : helpCategoryOrder()) icons << helpCategoryIcon(key);
  EXPECT_EQ(QSet<QString>(icons.begin(), icons.end()).size(), 10) << "nine own icons and the fallback";
}

TEST(HelpReader, ABengaliInterfaceShowsTheEnglishTitleWithTheBrandAndMarkupStaysLiteral) {
  SettingsSetup setup;
  setup.bengali = true;
  setup.vertical = BusinessVertical::gadget;
  SupportFixture f(setup);
  f.server.route(QStringLiteral("GET"), kArticlesPath, okData(articlesOf({helpArticle("tags", "faq", "Tags in Tavrolinde")})));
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
  EXPECT_EQ(f.label("help-article-reader-category"), QStringLiteral("আরও"));
  EXPECT_EQ(f.shown("help-article-updated"), nullptr);
  auto *paragraphLabel = f.shown<QLabel>("help-article-paragraph");
  ASSERT_NE(paragraphLabel, nullptr);
  EXPECT_EQ(paragraphLabel->text(), QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/a.png>"));
  EXPECT_EQ(paragraphLabel->textFormat(), Qt::PlainText);
  EXPECT_TRUE(paragraphLabel->textInteractionFlags() & Qt::TextSelectableByMouse);
  f.click("help-article-close");
  f.settleUntil([&] { return f.shown("help-article-reader") == nullptr; });
  EXPECT_EQ(f.shown("help-article-reader"), nullptr);
  EXPECT_NE(f.help(), nullptr);
}

TEST(HelpReader, AFailedLoadKeepsTheReaderOpenAndRetryAsksAgain) {
  SupportFixture f;
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/first-sale"), errorCode(500, "internal"));
  f.openPage(QStringLiteral("/home/help"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-tile") != nullptr; }));
  f.click("help-article-tile");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-error") != nullptr; }));
  f.server.route(QStringLiteral("GET"), kArticlesPath + QStringLiteral("/first-sale"),
                 okData(Json{{"category", "pos"}, {"title_en", "First sale"}, {"body_en", "Step one"}, {"updated_at", 1764547200}}));
  f.shown<EmptyState>("help-article-error")->actionButton()->click();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("help-article-reader-title") != nullptr; }));
  EXPECT_EQ(f.label("help-article-updated"), QStringLiteral("Updated Dec 1, 2025"));
  EXPECT_EQ(f.count("GET", kArticlesPath + QStringLiteral("/first-sale")), 2);
}

}  // namespace tavro::support_test
