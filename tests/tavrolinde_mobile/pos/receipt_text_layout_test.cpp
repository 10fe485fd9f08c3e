/*
 * Checks how receipt text is fitted to a fixed number of columns, and how dates and VAT rates are
 * written on it. Width is counted in code points throughout, so padding, cutting and wrapping must
 * agree on that measure and not on the UTF-16 length of a QString. The general and the khata
 * variants differ in how they treat long words and blank text. Dates are shifted to Dhaka time
 * first and then formatted from the shifted value.
 */
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::receipt_text_layout_test {

using namespace receipt_layout;

QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

TEST(ReceiptColumns, WidthsCountCodePoints) {
  EXPECT_EQ(displayWidth(QStringLiteral("abc")), 3);
  // Bengali vowel signs and the virama count one column each; a pair outside the basic plane counts one.
  EXPECT_EQ(displayWidth(QStringLiteral("কি")), 2);
  // The emoji takes two UTF-16 units, so size() would give 3 here.
  EXPECT_EQ(displayWidth(QStringLiteral("😀x")), 2);
  EXPECT_EQ(leftCodePoints(QStringLiteral("😀😀x"), 1), QStringLiteral("😀"));
}

// The padding is half the free space, rounded down: (31 − 10) ÷ 2 = 10. No spaces are added on the
// right, and a text wider than the line comes back whole, not cut.
TEST(ReceiptColumns, CenterPadsOnTheLeftOnly) {
  const QString ten = QStringLiteral("0123456789");
  EXPECT_EQ(center(ten, 32), spaces(11) + ten);
  EXPECT_EQ(center(ten, 31), spaces(10) + ten);
  const QString forty(40, QLatin1Char('x'));
  EXPECT_EQ(center(forty, 32), forty);
  EXPECT_EQ(khataCenter(QStringLiteral("বাকি"), 10), spaces(3) + QStringLiteral("বাকি"));
}

TEST(ReceiptColumns, LeftRightFillsTheLineOrBreaksItInTwo) {
  EXPECT_EQ(lr(QStringLiteral("Subtotal"), QStringLiteral("Tk 10.00"), 32),
            QStringLiteral("Subtotal") + spaces(16) + QStringLiteral("Tk 10.00"));
  // 20 + 12 columns leave no space between: the right part moves to a second line, right-aligned.
  const QString left(20, QLatin1Char('L'));
  const QString right(12, QLatin1Char('R'));
  EXPECT_EQ(lr(left, right, 32), left + QLatin1Char('\n') + spaces(20) + right);
  // With 20 + 11 columns one space is left, which is the smallest gap that keeps both parts on one
  // line.
  EXPECT_EQ(lr(left, QString(11, QLatin1Char('R')), 32), left + QLatin1Char(' ') + QString(11, QLatin1Char('R')));
  // Bengali columns count code points.
  EXPECT_EQ(displayWidth(khataLr(QStringLiteral("মোট বাকি"), QStringLiteral("৳৮০০.০০"), 32)), 32);
}

TEST(ReceiptColumns, KeyValueRowsGapOrCut) {
  EXPECT_EQ(kv(QStringLiteral("Date"), QStringLiteral("2024-03-06"), 32),
            QStringLiteral("Date:") + spaces(17) + QStringLiteral("2024-03-06"));
  // "Cashier:" takes 8 of the 32 columns, so the value is cut to 24 and the gap disappears.
  const QString value(28, QLatin1Char('v'));
  EXPECT_EQ(kv(QStringLiteral("Cashier"), value, 32), QStringLiteral("Cashier:") + QString(24, QLatin1Char('v')));
  // The cut never halves a pair outside the basic plane.
  const QString emoji = QString(40, QLatin1Char('x')).replace(30, 1, QStringLiteral("😀"));
  const QString cut = kv(QStringLiteral("K"), emoji, 32);
  EXPECT_EQ(displayWidth(cut), 32);
  EXPECT_FALSE(cut.back().isHighSurrogate());
  // "K:" leaves 30 columns. The value is 30 code points but 31 UTF-16 units, so it fits whole;
  // counting units would drop the emoji.
  EXPECT_TRUE(kv(QStringLiteral("K"), QString(29, QLatin1Char('x')) + QStringLiteral("😀"), 32).endsWith(QStringLiteral("😀")));
}

TEST(ReceiptColumns, LabeledRowMovesALongValueUnderItsLabel) {
  EXPECT_EQ(labeledRow(QStringLiteral("Sale #"), QStringLiteral("DHK-01-FY2425-00042"), 32),
            QStringList{kv(QStringLiteral("Sale #"), QStringLiteral("DHK-01-FY2425-00042"), 32)});
  // The number has 35 characters and does not fit even on a line of its own. It is still printed
  // uncut, because a shortened sale number would no longer identify the sale, and the label above
  // it loses its colon.
  const QString longNo = QStringLiteral("PROV-DHANMONDI-TILL07-FY2425-000042");
  EXPECT_EQ(labeledRow(QStringLiteral("Sale #"), longNo, 32), (QStringList{QStringLiteral("Sale #"), QStringLiteral("  ") + longNo}));
}

// The indent counts toward the width and a tab counts as one column. Blank paragraphs disappear,
// but an empty text still gives one empty line. When the width is 0 or the indent leaves too
// little room, the text comes back unchanged.
TEST(ReceiptColumns, WrapKeepsIndentsCollapsesSpacesAndCutsLongWords) {
  struct Case {
    const char *name;
    QString text;
    int width;
    QStringList expected;
  };
  const Case cases[] = {
      {"indent repeats", QStringLiteral("  alpha beta gamma"), 12,
       {QStringLiteral("  alpha beta"), QStringLiteral("  gamma")}},
      {"spaces collapse, paragraphs kept", QStringLiteral("one   two\n\nthree"), 20,
       {QStringLiteral("one two"), QStringLiteral("three")}},
      {"empty text", QString(), 32, {QString()}},
      {"width 0", QStringLiteral("  left  as is "), 0, {QStringLiteral("  left  as is ")}},
      {"no room after the indent", QStringLiteral("    x y"), 5, {QStringLiteral("    x y")}},
      {"long word", QStringLiteral("ab 0123456789 cd"), 4,
       {QStringLiteral("ab"), QStringLiteral("0123"), QStringLiteral("4567"), QStringLiteral("89"),
        QStringLiteral("cd")}},
      // A pair outside the basic plane is one code point: pieces hold exactly 3, never half a pair.
      {"long word with a supplementary character", QStringLiteral("ab😀cdef"), 3,
       {QStringLiteral("ab😀"), QStringLiteral("cde"), QStringLiteral("f")}},
      {"tab indent", QStringLiteral("\tx y z"), 4, {QStringLiteral("\tx y"), QStringLiteral("\tz")}},
  };
  for (const Case &c : cases) EXPECT_EQ(wrap(c.text, c.width), c.expected) << c.name;
}

// A word wider than the line overflows on a line of its own, where wrap would cut it. Blank text
// gives no lines at all, while wrap gives one for an empty text.
TEST(ReceiptColumns, KhataWrapFillsGreedilyAndKeepsLongWordsWhole) {
  EXPECT_EQ(khataWrap(QStringLiteral("Khata balance not confirmed - ask for a statement"), 32),
            (QStringList{QStringLiteral("Khata balance not confirmed -"), QStringLiteral("ask for a statement")}));
  EXPECT_EQ(khataWrap(QStringLiteral("a verylongwordhere b"), 6),
            (QStringList{QStringLiteral("a"), QStringLiteral("verylongwordhere"), QStringLiteral("b")}));
  EXPECT_EQ(khataWrap(QStringLiteral("   "), 6), QStringList{});
}

TEST(ReceiptDates, FormatFieldsWithPaddingAndAsciiDigits) {
  // The year 24 shows the padding to four digits, and the 59 seconds show that the time is cut to
  // the minute, not rounded up.
  const QDateTime t(QDate(24, 3, 5), QTime(9, 5, 59), Qt::UTC);
  EXPECT_EQ(fmtDate(t), QStringLiteral("0024-03-05"));
  EXPECT_EQ(fmtTime(t), QStringLiteral("09:05"));
  EXPECT_EQ(fmtDateDmy(t), QStringLiteral("05-03-0024"));
}

TEST(ReceiptDates, DhakaTimeWithAndWithoutTheZoneDatabase) {
  const QDateTime utc(QDate(2024, 3, 5), QTime(20, 30, 15, 999), Qt::UTC);
  // An unknown zone name must give the same result as the real one: 20:30 UTC plus six hours is
  // 02:30 on the next day.
  for (const QByteArray &zone : {QByteArrayLiteral("Asia/Dhaka"), QByteArrayLiteral("Nowhere/Missing")}) {
    const QDateTime dhaka = toDhaka(utc, zone);
    EXPECT_EQ(fmtDate(dhaka), QStringLiteral("2024-03-06")) << zone.constData();
    EXPECT_EQ(fmtTime(dhaka), QStringLiteral("02:30")) << zone.constData();
    EXPECT_EQ(dhaka.time(), QTime(2, 30, 15)) << "milliseconds dropped";
  }
  // The input reads 15:30 in New York. The conversion goes by the instant, not by the clock
  // reading, so the result is the same as from UTC.
  const QDateTime fixed = toDhakaFixedOffset(utc.toTimeZone(QTimeZone("America/New_York")));
  EXPECT_EQ(fmtDate(fixed) + QLatin1Char(' ') + fmtTime(fixed), QStringLiteral("2024-03-06 02:30"));
}

// Rates are in hundredths of a percent. Whole percentages have no decimals, others have exactly
// two, as in 750 giving 7.50%, and a negative rate is shown as 0%.
TEST(ReceiptVatRates, PercentTexts) {
  const std::pair<qint64, const char *> cases[] = {{0, "0%"},         {-250, "0%"},     {1500, "15%"}, {1525, "15.25%"},
                                                   {50, "0.50%"},     {750, "7.50%"},   {1, "0.01%"},  {10000, "100%"}};
  for (const auto &[bps, text] : cases) EXPECT_EQ(fmtVatRate(bps), QString::fromLatin1(text)) << bps;
}

}  // namespace tavro::receipt_text_layout_test
