/*
 * Checks the filter for barcode, price and digit fields, first as a plain function and then
 * installed on a line edit. The function takes the text before and after an edit with the cursor,
 * and returns the kept text with the cursor moved to match. The line edit tests send pastes,
 * program writes and key presses through the same rules.
 */
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace text_input_filter_test {

TEST(TextInputFilter, StripsAndCutsKeepingTheCursor) {
  struct Case {
    const char *name;
    TextInputFilterRule rule;
    const char *previous;
    const char *edited;
    int cursor;
    FilteredText expected;
  };
  const QString fortyDigits = QString(40, u'7');
  // The cursor drops by the number of removed characters before it: in "A B/B" at 3 only the blank
  // is before it, giving 2. Over the limit, inserted characters go and the old text stays.
  // "1999992" at 6 is "12" with five nines inserted; three too many are cut, leaving "1992" with
  // the cursor at 3. In "199992" at 6 the cursor is past the old "2", so it ends at 4, still after
  // it.
  const std::vector<Case> cases = {
      {"pasted barcode loses blank and slash", barcodeInputRule(), "", "ABC 123/x", 9, {"ABC123x", 7}},
      {"barcode keeps hyphen and case", barcodeInputRule(), "", "ab-12", 5, {"ab-12", 5}},
      {"Bengali digits are not barcode digits", barcodeInputRule(), "", "১২৩4", 4, {"4", 1}},
      {"cursor follows the kept characters", barcodeInputRule(), "AB", "A B/B", 3, {"ABB", 2}},
      {"price keeps digits and the point", priceInputRule(), "", "Tk 1,250.50", 11, {"1250.50", 7}},
      {"price at most 12", priceInputRule(), "", "1234567890123", 13, {"123456789012", 12}},
      {"no fifth warranty digit at the end", digitsInputRule(4), "3650", "36501", 5, {"3650", 4}},
      {"no fifth warranty digit in the middle", digitsInputRule(4), "3650", "36150", 3, {"3650", 2}},
      {"a paste fills what room there is", digitsInputRule(4), "12", "1999992", 6, {"1992", 3}},
      {"cursor after the edit keeps its place", digitsInputRule(4), "12", "199992", 6, {"1992", 4}},
      {"within the limit nothing is cut", digitsInputRule(4), "", "365", 3, {"365", 3}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(applyTextInputFilter(c.rule, QString::fromUtf8(c.previous), QString::fromUtf8(c.edited), c.cursor),
              c.expected)
        << c.name;
  }
  // Forty allowed characters show the length limit alone: 32 are kept and the cursor moves back to
  // the new end.
  EXPECT_EQ(applyTextInputFilter(barcodeInputRule(), {}, fortyDigits, 40), (FilteredText{QString(32, u'7'), 32}));
}

TEST(TextInputFilter, LineEditTakesAPasteStrippedAndReportsOnlyTheKeptText) {
  QLineEdit edit;
  installTextInputFilter(&edit, barcodeInputRule());
  QSignalSpy edited(&edit, &QLineEdit::textEdited);
  QApplication::clipboard()->setText(QStringLiteral("ABC 123/x"));
  edit.paste();
  EXPECT_EQ(edit.text(), QStringLiteral("ABC123x"));
  EXPECT_EQ(edit.cursorPosition(), 7);
  ASSERT_FALSE(edited.isEmpty());
  EXPECT_EQ(edited.last().first().toString(), QStringLiteral("ABC123x"));

  // Emptied first, so the next paste has the full 32 characters of room.
  edit.clear();
  QApplication::clipboard()->setText(QString(40, u'8'));
  edit.paste();
  EXPECT_EQ(edit.text(), QString(32, u'8'));

  // A program write goes through the same filter.
  edit.setText(QStringLiteral("89 41/00"));
  EXPECT_EQ(edit.text(), QStringLiteral("894100"));
}

TEST(TextInputFilter, TypingAFifthWarrantyDigitChangesNothing) {
  QLineEdit edit;
  installTextInputFilter(&edit, digitsInputRule(4));
  // The letter and the blank are dropped as they are typed, leaving three digits. Of the next two
  // keys, 0 fills the fourth place and 9 is refused.
  QTest::keyClicks(&edit, QStringLiteral("3a6 5"));
  EXPECT_EQ(edit.text(), QStringLiteral("365"));
  QTest::keyClicks(&edit, QStringLiteral("09"));
  EXPECT_EQ(edit.text(), QStringLiteral("3650"));
  // Typing 1 here would make "31650"; the new digit is the one cut, not the last, and the cursor
  // returns to 1.
  edit.setCursorPosition(1);
  QTest::keyClicks(&edit, QStringLiteral("1"));
  EXPECT_EQ(edit.text(), QStringLiteral("3650"));
  EXPECT_EQ(edit.cursorPosition(), 1);
}

}  // namespace text_input_filter_test
}  // namespace tavro
