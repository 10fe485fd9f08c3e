/*
 * Checks how values become CSV text, from a single cell up to whole documents and their UTF-8
 * bytes. A cell passes through two steps, a guard against formulas and then quoting, which are
 * tested both together and apart. Documents are built from the same cells and compared in full, so
 * separators and line ends count as much as the content. The two document forms differ in the
 * leading mark, in the line break and in whether the last line ends with one.
 */
#include "tavrolinde_mobile/src/util/csv.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tavro::csv_test {

// Gives UTF-8, so results compare directly with the narrow literals and print readably on failure.
std::string csvU8(const QString &text) { return text.toStdString(); }

TEST(CsvCell, GuardsFormulasThenQuotes) {
  struct Case {
    QVariant value;
    const char *expected;
  };
  // The type decides about the guard: the text -12.50 gets an apostrophe, the number -1250 does
  // not. csvDecimal counts as a number and places the point by its scale, so -10050 with 2 gives
  // -100.50. The smallest qint64 has no positive counterpart and more digits than a double can
  // hold, yet every digit must appear. Null values give an empty cell, and a local date-time is
  // written in UTC with milliseconds.
  const std::vector<Case> cases = {
      {QStringLiteral("Napa 500"), "Napa 500"},
      {QStringLiteral("a,b"), "\"a,b\""},
      {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
      {QStringLiteral("\""), "\"\"\"\""},
      {QStringLiteral("line\nbreak"), "\"line\nbreak\""},
      {QStringLiteral("=SUM(A1)"), "'=SUM(A1)"},
      {QStringLiteral("+8801711"), "'+8801711"},
      {QStringLiteral("@cmd"), "'@cmd"},
      {QStringLiteral("-12.50"), "'-12.50"},
      {QStringLiteral("\tx"), "'\tx"},
      {QStringLiteral("-5,5"), "\"'-5,5\""},         // guard first, then quoting: the apostrophe is inside
      {QStringLiteral("\r=1"), "\"'\r=1\""},         // a leading carriage return is guarded and quoted
      {QStringLiteral("=\"x\",y"), "\"'=\"\"x\"\",y\""},
      {QStringLiteral("a=b"), "a=b"},                // only the first character counts
      {QStringLiteral(" =b"), " =b"},
      {QStringLiteral("'quoted"), "'quoted"},
      {QStringLiteral("নাপা ৫০০"), "নাপা ৫০০"},
      {QString(), ""},
      {QVariant(), ""},
      {QVariant::fromValue(nullptr), ""},
      {42, "42"},
      {qint64(-1250), "-1250"},                       // a number is no formula: a sum must take it in
      {-3, "-3"},
      {-0.5, "-0.5"},
      {csvDecimal(-10050, 2), "-100.50"},
      {csvDecimal(5, 2), "0.05"},
      {csvDecimal(150050, 2), "1500.50"},
      {csvDecimal(std::numeric_limits<qint64>::min(), 2), "-92233720368547758.08"},
      {csvDecimal(-7, 0), "-7"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {3.0, "3"},
      {true, "true"},
      {QDate(2026, 3, 11), "2026-03-11"},
      {QDateTime(QDate(2026, 3, 11), QTime(3, 30), Qt::UTC).toLocalTime(), "2026-03-11T03:30:00.000Z"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(csvU8(csvCell(c.value)), c.expected) << csvU8(c.value.toString());
  }
}

TEST(CsvDocument, StartsWithTheMarkAndSeparatesRowsByCrlf) {
  // A header of two columns and no rows: the mark and the header line, no line break.
  EXPECT_EQ(csvU8(csvDocument({QStringLiteral("name"), QStringLiteral("qty")}, {})), "\xEF\xBB\xBFname,qty");
  // The mark is one QChar in the text but three bytes once encoded.
  EXPECT_EQ(csvBytes(csvDocument({QStringLiteral("name"), QStringLiteral("qty")}, {})),
            QByteArray("\xEF\xBB\xBFname,qty"));

  const QString doc = csvDocument({QStringLiteral("product"), QStringLiteral("amount"), QStringLiteral("note")},
                                  {
                                      {QStringLiteral("Napa, 500mg"), 120, QStringLiteral("ok")},
                                      {},                                // an empty row: only the line break
                                      {QString()},                       // one empty cell: the same
                                      {QStringLiteral("Ace"), QStringLiteral("-5"), QVariant()},
                                      {QStringLiteral("two\nlines"), 1.5, QStringLiteral("=HYPERLINK(\"x\")")},
                                  });
  // Breaks stand between rows, so the last row has none. The break inside the quoted cell stays a
  // bare line feed, and the null third cell of the Ace row still leaves its comma.
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "product,amount,note\r\n"
      "\"Napa, 500mg\",120,ok\r\n"
      "\r\n"
      "\r\n"
      "Ace,'-5,\r\n"
      "\"two\nlines\",1.5,\"'=HYPERLINK(\"\"x\"\")\"";
  EXPECT_EQ(csvBytes(doc), expected);
  EXPECT_EQ(doc.front(), QChar(0xFEFF));
  EXPECT_FALSE(csvBytes(doc).endsWith("\r\n"));

  // The header goes through the same cell rules.
  EXPECT_EQ(csvU8(csvDocument({QStringLiteral("=cmd"), QStringLiteral("a,b")}, {})), "\xEF\xBB\xBF'=cmd,\"a,b\"");
}

TEST(CsvDocumentLf, NoMarkAndALineFeedAfterEveryLine) {
  // Here even a header without rows ends in a line feed, unlike in csvDocument.
  EXPECT_EQ(csvU8(csvDocumentLf({QStringLiteral("a"), QStringLiteral("b")}, {})), "a,b\n");
  const QString doc = csvDocumentLf({QStringLiteral("name"), QStringLiteral("note")},
                                    {{QStringLiteral("=SUM(A1)"), QStringLiteral("two\nlines")}, {QStringLiteral("x"), QVariant()}});
  EXPECT_EQ(csvU8(doc), "name,note\n'=SUM(A1),\"two\nlines\"\nx,\n");
  EXPECT_FALSE(csvBytes(doc).startsWith("\xEF\xBB\xBF"));
}

TEST(CsvDocument, BytesAreValidUtf8EvenForBrokenText) {
  // A high surrogate without its partner has no UTF-8 form, so it is replaced by U+FFFD, the bytes
  // EF BF BD, and the x after it survives. The complete pair below encodes to four bytes.
  const QString doc = csvDocument({QStringLiteral("নাম")}, {{QString(QChar(0xD83D)) + QStringLiteral("x")}});
  EXPECT_EQ(csvBytes(doc), QByteArray("\xEF\xBB\xBF\xE0\xA6\xA8\xE0\xA6\xBE\xE0\xA6\xAE\r\n\xEF\xBF\xBDx"));
  const QString emoji = csvDocument({QStringLiteral("\U0001F600")}, {});
  EXPECT_EQ(csvBytes(emoji), QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80"));
}

TEST(CsvCell, TheTwoRulesApart) {
  struct Case {
    const char *in;
    const char *out;
  };
  // A leading tab is guarded but not quoted, a leading line feed is quoted but not guarded, and a
  // leading carriage return gets both.
  const Case cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"-5", "'-5"}, {"@x", "'@x"}, {"+1", "'+1"}, {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},        {" x", " x"}, {"\nx", "\"\nx\""}, {"=1,2", "\"'=1,2\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a,b", "\"a,b\""},        {"", ""},
  };
  for (const Case &c : cases) {
    // The guard must run first: =1,2 becomes '=1,2 and then gets its quotes. The other way round
    // the first character would be a quote, and the guard would not see the equals sign.
    EXPECT_EQ(csvEscape(neutralizeCsvFormula(QString::fromUtf8(c.in))), QString::fromUtf8(c.out)) << c.in;
  }
  EXPECT_EQ(neutralizeCsvFormula(QStringLiteral("a,b")), QStringLiteral("a,b")) << "defusing does not quote";
  EXPECT_EQ(csvEscape(QStringLiteral("-5")), QStringLiteral("-5")) << "quoting does not defuse";
  EXPECT_EQ(csvCell(QStringLiteral("=1,2")), QStringLiteral("\"'=1,2\"")) << "the generic cell uses the same two rules";
}

}  // namespace tavro::csv_test
