// The search expressions run against a real FTS5 index in a database file, laid out as the product search
// uses it: an external-content index over the products table, joined back by rowid.
#include "tavrolinde_mobile/src/util/fts_query.h"

#include "tests/support/temp_database.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace tavro::fts_query_sqlite_test {

class FtsMatchExpressionOnSqlite : public test::TempDatabaseTest {
 protected:
  void SetUp() override {
    db().exec(QStringLiteral(
        "CREATE TABLE products (id TEXT NOT NULL UNIQUE, name TEXT NOT NULL, generic_name TEXT, "
        "  manufacturer TEXT, storage_location TEXT);"
        "CREATE VIRTUAL TABLE products_fts USING fts5(name, generic_name, manufacturer, storage_location, "
        "  content='products', content_rowid='rowid');"
        "CREATE TRIGGER products_fts_ai AFTER INSERT ON products BEGIN "
        "  INSERT INTO products_fts(rowid, name, generic_name, manufacturer, storage_location) "
        "  VALUES (new.rowid, new.name, COALESCE(new.generic_name, ''), COALESCE(new.manufacturer, ''), "
        "          COALESCE(new.storage_location, '')); "
        "END;"));
    const struct {
      const char *id, *name, *generic, *manufacturer, *location;
    } rows[] = {
        {"napa500", "Napa 500 Tablet", "Paracetamol", "Beximco", "Shelf A-3"},
        {"napaextra", "Napa Extra", "Paracetamol + Caffeine", "Beximco", "Shelf A-4"},
        {"aceplus", "Ace Plus", "Paracetamol", "Square", "Rack 2"},
        {"quote", "Dr. \"Quote\" Syrup", nullptr, nullptr, nullptr},
        {"near", "NEAR Eye Drops", nullptr, "Acme", nullptr},
        {"ors", "OR-S Saline", "Oral Rehydration Salts", "SMC", nullptr},
        {"star", "Star* Gel", nullptr, nullptr, nullptr},
        {"bangla", "নাপা সিরাপ", "প্যারাসিটামল", nullptr, nullptr},
    };
    for (const auto &r : rows) {
      const auto opt = [](const char *s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; };
      db().execute(QStringLiteral("INSERT INTO products (id, name, generic_name, manufacturer, storage_location) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   QString::fromUtf8(r.id), QString::fromUtf8(r.name), opt(r.generic), opt(r.manufacturer),
                   opt(r.location));
    }
  }

  // The ids the index finds for a MATCH expression, sorted. Throws SqliteError when FTS5 refuses it.
  QStringList idsMatching(const QString &expression) {
    QStringList ids;
    const auto rows = db().query(QStringLiteral("SELECT p.id FROM products p INNER JOIN products_fts f "
                                                "ON p.rowid = f.rowid WHERE products_fts MATCH ? ORDER BY f.rank"),
                                 expression);
    for (const SqlRow &row : rows) ids << row[0].asText();
    ids.sort();
    return ids;
  }
};

TEST_F(FtsMatchExpressionOnSqlite, FindsTheExpectedRowsAndNeverBreaksTheQuery) {
  struct Case {
    QString typed;
    QStringList expected;  // sorted ids
  };
  const std::vector<Case> cases = {
      {QStringLiteral("napa"), {"napa500", "napaextra"}},
      {QStringLiteral("para 500"), {"napa500"}},                 // every term required, each a prefix
      {QStringLiteral("PARA bexi"), {"napa500", "napaextra"}},
      {QStringLiteral("shelf a-3"), {"napa500"}},
      {QStringLiteral("\"quote\""), {"quote"}},                   // quotes typed around a word
      {QStringLiteral("dr. \"quo"), {"quote"}},
      {QStringLiteral("napa\""), {"napa500", "napaextra"}},
      {QStringLiteral("napa\" OR \"ace"), {}},                    // cannot break out of its term into OR
      {QStringLiteral("napa OR ace"), {}},                        // OR is a word to find, not an operator
      {QStringLiteral("or-s"), {"ors"}},
      {QStringLiteral("OR"), {"ors"}},                            // the word "OR" and the prefix of "Oral"
      {QStringLiteral("NEAR("), {"near"}},
      {QStringLiteral("NEAR(napa extra)"), {}},
      {QStringLiteral("near eye"), {"near"}},
      {QStringLiteral("star*"), {"star"}},
      {QStringLiteral("napa*"), {"napa500", "napaextra"}},
      {QStringLiteral("napa -extra"), {"napaextra"}},             // "-" is no exclusion
      {QStringLiteral("^napa"), {"napa500", "napaextra"}},
      {QStringLiteral("name:napa"), {}},                          // no column filter either
      {QString::fromUtf16(u"napa\u0000extra", 10), {"napaextra"}},  // control characters are spaces
      {QStringLiteral("napa\x01\x1F" "500\x7F"), {"napa500"}},
      {QStringLiteral("\tnapa\r\nextra\n"), {"napaextra"}},
      {QStringLiteral("নাপা"), {"bangla"}},
      {QStringLiteral("প্যারা"), {"bangla"}},
      {QStringLiteral("*"), {}},                                  // nothing to look for, and no error
      {QStringLiteral("napa *"), {"napa500", "napaextra"}},
  };
  for (const Case &c : cases) {
    const std::optional<QString> expression = buildFtsMatchExpression(c.typed);
    ASSERT_TRUE(expression.has_value()) << c.typed.toStdString();
    QStringList found;
    EXPECT_NO_THROW(found = idsMatching(*expression)) << expression->toStdString();
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(found, expected) << c.typed.toStdString() << " as " << expression->toStdString();
  }
}

TEST_F(FtsMatchExpressionOnSqlite, RawTypedTextWouldBeReadAsSyntax) {
  // What the quoting protects against: the same texts handed to MATCH as they were typed.
  EXPECT_THROW(idsMatching(QStringLiteral("napa\"")), SqliteError);
  EXPECT_THROW(idsMatching(QStringLiteral("NEAR(")), SqliteError);
  EXPECT_THROW(idsMatching(QStringLiteral("*")), SqliteError);
  EXPECT_THROW(idsMatching(QStringLiteral("or-s")), SqliteError);
  EXPECT_EQ(idsMatching(QStringLiteral("napa OR ace")), (QStringList{"aceplus", "napa500", "napaextra"}));
  // Blank input has no expression at all: the caller lists without a MATCH.
  EXPECT_EQ(buildFtsMatchExpression(u" \x01\t "), std::nullopt);
}

TEST_F(FtsMatchExpressionOnSqlite, NoInputMadeOfQueryPunctuationIsASyntaxError) {
  const QStringList pieces = {
      QStringLiteral("\""), QStringLiteral("*"),    QStringLiteral("("),   QStringLiteral(")"),
      QStringLiteral("NEAR("), QStringLiteral("NEAR"), QStringLiteral("OR"), QStringLiteral("AND"),
      QStringLiteral("NOT"), QStringLiteral("-"),   QStringLiteral("+"),   QStringLiteral("^"),
      QStringLiteral(":"),   QStringLiteral("{"),   QStringLiteral("}"),   QStringLiteral(","),
      QStringLiteral(" "),   QStringLiteral("\t"),  QStringLiteral("\x01"), QStringLiteral("\x1F"),
      QString(QChar(0)),     QStringLiteral("napa"), QStringLiteral("a"),  QStringLiteral("5"),
      QStringLiteral("'"),   QStringLiteral("\u3000"), QStringLiteral("নাপা"), QStringLiteral("name:"),
  };
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
  std::uniform_int_distribution<int> length(1, 8);
  int queried = 0;
  for (int i = 0; i < 1500; ++i) {
    QString typed;
    for (int n = length(random); n > 0; --n) typed += pieces[pick(random)];
    const std::optional<QString> expression = buildFtsMatchExpression(typed);
    if (!expression) continue;
    ++queried;
    EXPECT_NO_THROW(idsMatching(*expression)) << expression->toStdString();
  }
  EXPECT_GT(queried, 1000);
}

}  // namespace tavro::fts_query_sqlite_test
