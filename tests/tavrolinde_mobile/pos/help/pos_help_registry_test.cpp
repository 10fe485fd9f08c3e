/*
 * Checks that help guides are parsed from JSON, filtered by business vertical, grouped, ranked in
 * search and refused when malformed. Most checks use a small fixture whose guides each carry a
 * particular irregularity; the last test reads the bundled guides and checks their content.
 * Unknown values inside a guide are tolerated, while wrong JSON shapes throw.
 */
#include "tavrolinde_mobile/src/pos/help/pos_help_registry.h"

#include <gtest/gtest.h>

namespace tavro::pos_help_registry_test {

// Keeps the list order, so comparing ids checks the ranking as well as the membership.
QStringList idsOf(const QList<PosHelpGuide> &guides) {
  QStringList ids;
  for (const PosHelpGuide &guide : guides) ids.append(guide.id);
  return ids;
}

// "park" and "twin" mention hold in the summary alone, to produce a tied score. "deep" combines an
// unknown category, an unknown block type and a text that is a bare string.
const char *kFixture = R"({"guides":[
  {"id":"hold","category":"cart","title":{"en":"Hold a sale","bn":"হোল্ড"},"summary":{"en":"Park it"},
   "verticals":["gadget"]},
  {"id":"park","category":"cart","title":{"en":"Park"},"summary":{"en":"Use hold for later"}},
  {"id":"keys","category":"shortcuts","shortcut":"F8","title":{"en":"Void"},"summary":{"en":"Empty"}},
  {"id":"deep","category":"odd","title":{"en":"Deep"},"summary":{"en":"x"},
   "blocks":[{"type":"weird","text":{"en":"nothing","bn":"গভীর লুকানো"}},{"type":"tip","text":"plain"}]},
  {"id":"twin","category":"cart","title":{"en":"Park twin"},"summary":{"en":"Use hold too"}}
]})";

TEST(PosHelpRegistry, ReadsVerticalsBlocksAndLocalized) {
  const PosHelpRegistry registry = PosHelpRegistry::fromJsonString(QString::fromUtf8(kFixture));
  // "hold" lists gadget as its vertical and drops out here; guides without a list appear for both
  // verticals.
  EXPECT_EQ(idsOf(registry.guidesForVertical(BusinessVertical::virarozi)),
            (QStringList{QStringLiteral("park"), QStringLiteral("keys"), QStringLiteral("deep"), QStringLiteral("twin")}));
  EXPECT_EQ(registry.guidesForVertical(BusinessVertical::gadget).size(), 5);
  const PosHelpGuide deep = *registry.findGuide(QStringLiteral("deep"));
  // An unknown block type falls back to a paragraph, so the block's text is kept.
  EXPECT_EQ(deep.blocks[0].type, HelpBlockType::paragraph);
  // A bare string is not a localized object, so the text is absent while the guide still reads.
  EXPECT_FALSE(deep.blocks[1].text);
  // The fixture gives no icon, so this is the default and not the guide's category, "odd".
  EXPECT_EQ(deep.icon, "cart");
  // A missing Bengali summary stays empty and does not fall back to English.
  EXPECT_EQ(registry.findGuide(QStringLiteral("park"))->summary(QStringLiteral("bn")), "");
  EXPECT_FALSE(registry.findGuide(QStringLiteral("nope")));
  // A guide of an unknown category is found but in no group.
  const QList<PosHelpCategoryGroup> groups = PosHelpRegistry::groupByCategory(registry.guides);
  // Stops the test here if the count is wrong, since the next lines index both groups.
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].category, "cart");
  EXPECT_EQ(groups[1].category, "shortcuts");
  EXPECT_EQ(posHelpCategoryLabel(QStringLiteral("odd")).bn, "odd");
}

TEST(PosHelpRegistry, SearchRanks) {
  const PosHelpRegistry registry = PosHelpRegistry::fromJsonString(QString::fromUtf8(kFixture));
  // The score depends on where the query matches: 40 for a summary, 50 for a shortcut, 10 for
  // block text, even in a block of unknown type.
  EXPECT_EQ(PosHelpRegistry::score(*registry.findGuide(QStringLiteral("hold")), QStringLiteral("hold")), 100);
  EXPECT_EQ(PosHelpRegistry::score(*registry.findGuide(QStringLiteral("park")), QStringLiteral("hold")), 40);
  EXPECT_EQ(PosHelpRegistry::score(*registry.findGuide(QStringLiteral("keys")), QStringLiteral("f8")), 50);
  EXPECT_EQ(PosHelpRegistry::score(*registry.findGuide(QStringLiteral("deep")), QStringLiteral("লুকানো")), 10);
  // Search trims and ignores case. The two guides scoring 40 keep their original order, and a
  // blank query returns the whole list.
  EXPECT_EQ(idsOf(PosHelpRegistry::search(registry.guides, QStringLiteral(" HOLD "))),
            (QStringList{QStringLiteral("hold"), QStringLiteral("park"), QStringLiteral("twin")}));
  EXPECT_EQ(PosHelpRegistry::search(registry.guides, QStringLiteral("   ")), registry.guides);
}

TEST(PosHelpRegistry, RefusesDocumentsThatDoNotRead) {
  // In order: a root that is no object, guides that are no array, a guide without an id, then a
  // wrongly typed related and contextTarget.
  for (const char *bad : {"[]", R"({"guides":{}})", R"({"guides":[{"category":"cart","title":{},"summary":{}}]})",
                          R"({"guides":[{"id":"a","category":"cart","title":{},"summary":{},"related":"x"}]})",
                          R"({"guides":[{"id":"a","category":"cart","title":{},"summary":{},"contextTarget":3}]})"}) {
    EXPECT_THROW(PosHelpRegistry::fromJsonString(QString::fromUtf8(bad)), PosHelpFormatError) << bad;
  }
}

TEST(PosHelpRegistry, TheBundledGuidesReadAndNameTheFunctionKeys) {
  const PosHelpRegistry registry = PosHelpRegistry::load();
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(registry.guides.isEmpty());
  for (const PosHelpGuide &guide : registry.guides) {
    EXPECT_FALSE(guide.title.en.isEmpty()) << guide.id.toStdString();
    EXPECT_FALSE(guide.title.bn.isEmpty()) << guide.id.toStdString();
    // Related ids are links to other guides, so each must resolve.
    for (const QString &related : guide.related) EXPECT_TRUE(registry.findGuide(related)) << related.toStdString();
  }
  for (const char *key : {"f2", "f3", "f4", "f5", "f8"}) {
    EXPECT_FALSE(PosHelpRegistry::search(registry.guides, QString::fromLatin1(key)).isEmpty()) << key;
  }
}

}  // namespace tavro::pos_help_registry_test
