/*
 * Checks the lookup of a class name by code and language, then the table of classes itself. The
 * first test passes codes of varied length, spacing and script and expects a name or nothing. The
 * second walks the table once, checks the form and order of its rows, and sends each code back
 * through dgdaClassLabel, so table and lookup must agree.
 */
#include "tavrolinde_mobile/src/util/dgda_classes.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace dgda_classes_test {

QString u8(const char *text) { return QString::fromUtf8(text); }

TEST(DgdaClasses, CodesArePaddedToThreeDigitsAndLookedUp) {
  struct Case {
    const char *code;
    const char *language;
    std::optional<const char *> expected;
  };
  // Outer blanks go first, then zeros are added on the left: "  23 " becomes 23 and then 023.
  // "-23" already has three characters and matches no class.
  const std::vector<Case> cases = {
      {"23", "en", "Antibiotics"},
      {"023", "en", "Antibiotics"},
      {"  23 ", "en", "Antibiotics"},
      {"\t023\n", "en", "Antibiotics"},
      {"23", "bn", "অ্যান্টিবায়োটিক"},
      {"023", "bn", "অ্যান্টিবায়োটিক"},
      {"0023", "en", std::nullopt},  // four digits are not shortened
      {"13", "en", std::nullopt},    // there is no class 013
      {"A23", "en", std::nullopt},
      {"", "en", std::nullopt},
      {"   ", "en", std::nullopt},
      {"2 3", "en", std::nullopt},
      {"-23", "en", std::nullopt},
      {"০২৩", "en", std::nullopt},  // Bengali digits
      {"12345", "en", std::nullopt},
      {"4", "en", "Anaesthesia (general)"},
      {"4", "bn", "অ্যানেস্থেসিয়া (জেনারেল)"},
      {"78", "bn", "ভিটামিন"},
      {"079", "en", "IV fluids & injections"},
      {"25", "en", "Parkinson's disease"},
      {"23", "", "Antibiotics"},    // any language but "bn" is English
      {"23", "BN", "Antibiotics"},  // the code is compared exactly
      {"23", "bn_BD", "Antibiotics"},
  };
  for (const Case &c : cases) {
    // The inner text may be read only when it is set, so nullopt is carried over separately.
    const std::optional<QString> expected = c.expected ? std::optional<QString>(u8(*c.expected)) : std::nullopt;
    EXPECT_EQ(dgdaClassLabel(u8(c.code), u8(c.language)), expected) << c.code << " " << c.language;
  }
}

TEST(DgdaClasses, TheTableHasSixtyEightClassesEachNamedInBothLanguages) {
  const QList<DgdaClass> &classes = dgdaClasses();
  ASSERT_EQ(classes.size(), 68);
  EXPECT_EQ(classes.front().code, u"004");
  EXPECT_EQ(classes.back().code, u"079");
  QSet<QString> codes, english, bengali;
  QString previous;
  for (const DgdaClass &c : classes) {
    EXPECT_EQ(c.code.size(), 3);
    // Codes compare as text, which follows their numeric order only because all have three digits:
    // "9" would sort after "10", but "009" sorts before "010". The empty starting value lets the
    // first row pass.
    EXPECT_GT(c.code, previous) << "table order";
    previous = c.code;
    codes.insert(c.code);
    english.insert(c.labelEn);
    bengali.insert(c.labelBn);
    EXPECT_FALSE(c.labelEn.isEmpty());
    // Each Bengali name is written in Bengali script (with at most a Latin abbreviation such as H2 or PPI).
    bool hasBengali = false;
    for (QChar ch : c.labelBn) hasBengali = hasBengali || (ch.unicode() >= 0x0980 && ch.unicode() <= 0x09FF);
    EXPECT_TRUE(hasBengali) << c.code.toStdString();
    EXPECT_EQ(dgdaClassLabel(c.code, u"en"), c.labelEn);
    EXPECT_EQ(dgdaClassLabel(c.code, u"bn"), c.labelBn);
  }
  // Sets drop repeats, so 68 entries in each means that no two classes share a code or a name.
  EXPECT_EQ(codes.size(), 68);
  EXPECT_EQ(english.size(), 68);
  EXPECT_EQ(bengali.size(), 68);
}

}  // namespace dgda_classes_test
}  // namespace tavro
