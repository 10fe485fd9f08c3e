/*
 * Pins the exact MATCH text built from typed words, without a database. Input is split at blanks
 * and control characters 0–31, and each piece is wrapped in double quotes with a * after them,
 * which FTS5 reads as a prefix search. Input that leaves no piece gives nullopt.
 */
#include "tavrolinde_mobile/src/util/fts_query.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro::fts_query_test {

TEST(FtsMatchExpression, QuotesEveryPieceAsAPrefixTerm) {
  struct Case {
    QString typed;
    std::optional<QString> expected;
  };
  // A quote inside a piece is doubled, so a"b becomes "a""b"*. A typed * stays inside the quotes
  // as text, and only the added one marks the prefix. The NUL row passes its length, 4 + 1 + 5 =
  // 10, because the text would otherwise end at the NUL.
  const std::vector<Case> cases = {
      {QStringLiteral("para 500"), QStringLiteral("\"para\"* \"500\"*")},
      {QStringLiteral("  napa   extra\u3000plus\u00A0 "), QStringLiteral("\"napa\"* \"extra\"* \"plus\"*")},
      {QStringLiteral("\uFEFFnapa"), QStringLiteral("\"napa\"*")},
      {QStringLiteral("a\"b"), QStringLiteral("\"a\"\"b\"*")},
      {QStringLiteral("\"napa\""), QStringLiteral("\"\"\"napa\"\"\"*")},
      {QStringLiteral("\" OR 1"), QStringLiteral("\"\"\"\"* \"OR\"* \"1\"*")},
      {QStringLiteral("NEAR(a b)"), QStringLiteral("\"NEAR(a\"* \"b)\"*")},
      {QStringLiteral("napa*"), QStringLiteral("\"napa*\"*")},
      {QStringLiteral("-ace ^x :y"), QStringLiteral("\"-ace\"* \"^x\"* \":y\"*")},
      {QString::fromUtf16(u"napa\u0000extra", 10), QStringLiteral("\"napa\"* \"extra\"*")},  // NUL is a space
      {QStringLiteral("ace\x01\x1F" "plus\x7F"), QStringLiteral("\"ace\"* \"plus\x7F\"*")},  // DEL is not 0–31
      {QStringLiteral("নাপা ৫০০"), QStringLiteral("\"নাপা\"* \"৫০০\"*")},
      {QStringLiteral(""), std::nullopt},
      {QStringLiteral("   \t\r\n"), std::nullopt},
      {QStringLiteral("\x01\x02\x1F"), std::nullopt},
      {QStringLiteral(" \x01 \u3000\uFEFF"), std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(buildFtsMatchExpression(c.typed), c.expected) << c.typed.toStdString();
  }
}

}  // namespace tavro::fts_query_test
