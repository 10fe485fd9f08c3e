/*
 * Checks the small helpers that repositories use between SQLite text and typed values: JSON
 * columns, the branch filter, the vehicle cursor, LIKE escaping and argument lists built at run
 * time. Helpers that return plain values are compared directly, while SQL fragments are also run
 * on a small temporary table, so the rows returned decide the result. Bad JSON is reported by
 * throwing JsonFormatError, but a bad cursor comes back as an empty optional. Each test that needs
 * a database makes its own, so the tests share no state and can run in any order.
 */
#include "tavrolinde_mobile/src/db/repository_utils.h"

#include <gtest/gtest.h>

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tests/support/deep_nesting.h"
#include "tests/support/temp_database.h"

namespace tavro::repository_utils_test {

// --- JSON columns ------------------------------------------------------------------------------------------

// Any text the parser refuses is the format error, whichever exception the parser itself raised.
TEST(RepositoryUtilsJson, ANumberPastTheRangeOfADoubleIsAFormatError) {
  // Both texts are well-formed JSON. They fail because 1e400 and 1e999 exceed the largest double,
  // about 1.8e308, so the refusal comes from converting the number and not from the syntax.
  for (const char *text : {"{\"a\":1e400}", "[-1e999]"}) {
    // The first character picks the decoder that fits the text, so a wrong top-level kind cannot
    // be what raises the error.
    try {
      (void)(text[0] == '{' ? decodeJsonMap(QString::fromUtf8(text)) : decodeJsonList(QString::fromUtf8(text)));
      ADD_FAILURE() << text << " was accepted";
    } catch (const JsonFormatError &error) {
      EXPECT_TRUE(error.message().contains(QStringLiteral("number overflow"))) << error.message().toStdString();
    }
  }
}

// A stored text nested past the cap is refused before it is parsed, with the format error of any bad text.
TEST(RepositoryUtilsJson, NestingPastTheDepthCapIsAFormatErrorAndToTheCapDecodes) {
  // The first depth pins the boundary, one level past the cap. The second expects the identical
  // message, so the text does not report the actual depth.
  for (const int depth : {kMaxJsonDepth + 1, test::kFarTooDeep}) {
    try {
      (void)decodeJsonList(test::nestedJsonArraysText(depth));
      ADD_FAILURE() << depth << " levels were accepted";
    } catch (const JsonFormatError &error) {
      EXPECT_EQ(error.message(), QStringLiteral("JSON nested deeper than 64 levels"));
    }
  }
  // The object counts as a level itself: one object plus kMaxJsonDepth - 1 arrays lands exactly on
  // the cap. Comparing the dump with the input shows that no level is lost.
  const QString atCap = QStringLiteral("{\"a\":") + test::nestedJsonArraysText(kMaxJsonDepth - 1) + QStringLiteral("}");
  EXPECT_EQ(dumpJson(decodeJsonMap(atCap)), atCap);
}

TEST(RepositoryUtilsJson, DecodersAcceptTheirKindAndNameTheKindFound) {
  EXPECT_EQ(decodeJsonMap(QStringLiteral("{}")), Json::object());
  // Keys keep the order of the text, b before a. A decoder that sorted them would change stored
  // text on a round trip.
  EXPECT_EQ(decodeJsonMap(QStringLiteral("{\"b\":1,\"a\":[2]}")).dump(), "{\"b\":1,\"a\":[2]}");
  EXPECT_EQ(decodeJsonList(QStringLiteral("[1,\"x\"]")).size(), 2u);

  struct Case {
    const char *text;
    bool map;
    const char *message;
  };
  // Each text parses, so the kind check alone can refuse it. A JSON null counts as a kind here and
  // is not taken for an empty object.
  const QList<Case> cases = {
      {"[1]", true, "Expected JSON object, got array"},   {"\"s\"", true, "Expected JSON object, got string"},
      {"null", true, "Expected JSON object, got null"},   {"{}", false, "Expected JSON array, got object"},
      {"12.5", false, "Expected JSON array, got number"}, {"true", false, "Expected JSON array, got boolean"},
  };
  for (const Case &c : cases) {
    try {
      if (c.map) {
        (void)decodeJsonMap(QString::fromUtf8(c.text));
      } else {
        (void)decodeJsonList(QString::fromUtf8(c.text));
      }
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const JsonFormatError &error) {
      EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.text;
    }
  }
}

TEST(RepositoryUtilsJson, TextThatIsNotJsonFailsWithTheParsersMessage) {
  // "{} {}" begins with an object but goes to the list decoder. Expecting a parse error shows that
  // the whole text is parsed before its kind is checked.
  for (const char *text : {"", "{", "[1,]", "nope", "{} {}"}) {
    try {
      (void)decodeJsonList(QString::fromUtf8(text));
      ADD_FAILURE() << "'" << text << "' was accepted";
    } catch (const JsonFormatError &error) {
      EXPECT_TRUE(error.message().contains(QStringLiteral("parse error"))) << error.message().toStdString();
    }
  }
}

// --- branch scope ------------------------------------------------------------------------------------------

TEST(RepositoryUtilsScope, OnlyARealBranchScopesStock) {
  // Three inputs mean no filter: no context, a context whose branchId was not set, and the id
  // brn_local_dev.
  BranchContext context;
  EXPECT_EQ(StockBranchScope::forBranchContext(std::nullopt), StockBranchScope::unscoped());
  EXPECT_EQ(StockBranchScope::forBranchContext(context), StockBranchScope::unscoped());
  context.branchId = QStringLiteral("brn_local_dev");
  EXPECT_EQ(StockBranchScope::forBranchContext(context), StockBranchScope::unscoped());
  // Clause and arguments are empty together, so callers can append both without a condition and
  // the placeholders still match the arguments.
  EXPECT_TRUE(StockBranchScope::unscoped().andClause().isEmpty());
  EXPECT_TRUE(StockBranchScope::unscoped().args().isEmpty());

  context.branchId = QStringLiteral("brn_7");
  const StockBranchScope scoped = StockBranchScope::forBranchContext(context);
  EXPECT_EQ(scoped.branchId(), QStringLiteral("brn_7"));
  // The parentheses matter because AND binds tighter than OR. Without them, a row with a NULL
  // branch would match whatever the conditions before the clause say.
  EXPECT_EQ(scoped.andClause(), " AND (branch_id = ? OR branch_id IS NULL)");
  EXPECT_EQ(scoped.args(), QList<SqlValue>{SqlValue(QStringLiteral("brn_7"))});
}

TEST(RepositoryUtilsScope, TheClauseSeesTheBranchAndUnattributedRows) {
  test::TempDatabase temp;
  SqliteDatabase &db = temp.db();
  db.exec(
      QStringLiteral("CREATE TABLE batches(id TEXT, product_id TEXT, branch_id TEXT);"
                     "INSERT INTO batches VALUES ('b1','p','brn_7'), ('b2','p',NULL), ('b3','p','brn_8');"));
  // Arguments bind by position, so the product comes first and the scope's arguments follow, just
  // as the clause follows product_id in the SQL.
  const auto idsFor = [&db](const StockBranchScope &scope) {
    QList<SqlValue> args{SqlValue(QStringLiteral("p"))};
    args.append(scope.args());
    QStringList ids;
    const auto rows = queryWithArgs(db,
                                    QStringLiteral("SELECT id FROM batches WHERE product_id = ?") + scope.andClause() +
                                        QStringLiteral(" ORDER BY id"),
                                    args);
    for (const SqlRow &row : rows) ids.append(row.at(0).asText());
    return ids;
  };
  EXPECT_EQ(idsFor(StockBranchScope::unscoped()), (QStringList{"b1", "b2", "b3"}));
  EXPECT_EQ(idsFor(StockBranchScope::forBranch(QStringLiteral("brn_7"))), (QStringList{"b1", "b2"}));
}

// --- vehicle cursor ----------------------------------------------------------------------------------------

TEST(RepositoryUtilsCursor, DecodesOnlyAWholeNumberAFullStopAndAnId) {
  // The split falls at the first full stop, so an id may contain more of them: "12.a.b" is 12 and
  // "a.b".
  EXPECT_EQ(decodeVehicleLocalCursor(QStringLiteral("12.a.b")), (VehicleLocalCursor{12, "a.b"}));
  EXPECT_EQ(decodeVehicleLocalCursor(QStringLiteral("0.x")), (VehicleLocalCursor{0, "x"}));
  // Even a plus sign is refused, and the last number does not fit in a qint64.
  for (const char *bad : {".x", "12.", "x.y", "-5.y", "+5.y", "12", "", "1 2.x", "99999999999999999999.x"}) {
    EXPECT_FALSE(decodeVehicleLocalCursor(QString::fromUtf8(bad))) << bad;
  }
  EXPECT_FALSE(decodeVehicleLocalCursor(std::nullopt));
}

TEST(RepositoryUtilsCursor, EncodingAndDecodingGiveThePairBack) {
  // The largest qint64 must survive exactly, which rules out passing the time through a double.
  for (const VehicleLocalCursor &pair :
       {VehicleLocalCursor{0, "veh_1"}, VehicleLocalCursor{1735689600123, "veh.with.dots"},
        VehicleLocalCursor{std::numeric_limits<qint64>::max(), "x"}}) {
    EXPECT_EQ(decodeVehicleLocalCursor(encodeVehicleLocalCursor(pair.createdAtMs, pair.id)), pair);
  }
  EXPECT_EQ(encodeVehicleLocalCursor(1700000000000, QStringLiteral("veh_a")), "1700000000000.veh_a");
  // An empty id is the exception to the round trip: its cursor is refused, like "12." above.
  EXPECT_FALSE(decodeVehicleLocalCursor(encodeVehicleLocalCursor(5, QString())));
}

// --- LIKE escaping and run-time parameter lists ------------------------------------------------------------

TEST(RepositoryUtilsLike, EscapedTextMatchesOnlyItself) {
  EXPECT_EQ(escapeLikeText(u"a\\b%c_d"), "a\\\\b\\%c\\_d");

  test::TempDatabase temp;
  SqliteDatabase &db = temp.db();
  db.exec(
      QStringLiteral("CREATE TABLE t(v TEXT);"
                     "INSERT INTO t VALUES ('50%'), ('500'), ('a_b'), ('axb'), ('c\\d'), ('cd'), ('c\\\\d');"));
  // The outer percent signs are added after escaping, so they stay wildcards and make this a
  // substring search. SQLite has no default escape character, hence the ESCAPE clause.
  const auto matches = [&db](const QString &needle) {
    QStringList found;
    const auto rows = db.query(QStringLiteral("SELECT v FROM t WHERE v LIKE ? ESCAPE '\\' ORDER BY v"),
                               QLatin1Char('%') + escapeLikeText(needle) + QLatin1Char('%'));
    for (const SqlRow &row : rows) found.append(row.at(0).asText());
    return found;
  };
  // The pattern is %0\%%, which matches 50% but not 500. Unescaped, it would match both.
  EXPECT_EQ(matches(QStringLiteral("0%")), QStringList{"50%"});
  EXPECT_EQ(matches(QStringLiteral("a_")), QStringList{"a_b"});
  EXPECT_EQ(matches(QStringLiteral("c\\d")), QStringList{"c\\d"});
}

TEST(RepositoryUtilsStatements, RunTimeParameterListsBindInOrderAndMustMatchInNumber) {
  EXPECT_EQ(sqlPlaceholders(0), "");
  EXPECT_EQ(sqlPlaceholders(3), "?,?,?");

  test::TempDatabase temp;
  SqliteDatabase &db = temp.db();
  db.exec(QStringLiteral("CREATE TABLE t(a TEXT, b INTEGER)"));
  EXPECT_EQ(executeWithArgs(db, QStringLiteral("INSERT INTO t VALUES (?, ?), (?, ?)"),
                            {SqlValue("x"), SqlValue(1), SqlValue("y"), SqlValue()}),
            2);
  // The arguments are given as y, x but the result is sorted by a, so rows[0] is x with 1 and
  // rows[1] is y with the NULL from the default SqlValue.
  const auto rows = queryWithArgs(db, QStringLiteral("SELECT a, b FROM t WHERE a IN (?,?) ORDER BY a"),
                                  {SqlValue("y"), SqlValue("x")});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].at(1), SqlValue(1));
  EXPECT_TRUE(rows[1].at(1).isNull());
  // SQLite treats an unbound parameter as NULL and would quietly return no rows, so the count has
  // to be checked before the query runs.
  EXPECT_THROW(queryWithArgs(db, QStringLiteral("SELECT a FROM t WHERE a = ?"), {}), SqliteError);
  // The statement went back to the cache unbound and rewound: the next run sees its own arguments.
  EXPECT_EQ(
      queryWithArgs(db, QStringLiteral("SELECT a FROM t WHERE a IN (?,?) ORDER BY a"), {SqlValue("x"), SqlValue("z")})
          .size(),
      1);
}

}  // namespace tavro::repository_utils_test
