/*
 * Checks the plain functions and two input caps behind the website page editor. Readers turn
 * stored JSON text into sections, question pairs and key points; writers turn edited lists back
 * into text, or into none when nothing is left. Between the two sit the checks that block a save
 * or warn about a title, and the rescue that moves description text out of the spec sheet. Reading
 * is lenient about shape and keeps stored spacing in the spec sheet, while writing trims, drops
 * incomplete rows and applies the limits, so several tests run a writer and read its result back.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// For a single ASCII letter the result is exactly that many UTF-16 units long, which is the unit
// QString sizes and the caps below are counted in.
QString repeated(const char *piece, int times) { return QString::fromUtf8(piece).repeated(times); }

// Failure messages need to tell an absent value from an empty text, so none gets its own marker.
std::string show(const std::optional<QString> &text) { return text ? text->toStdString() : std::string("<none>"); }

TEST(WebsitePageReaders, EveryReaderIsTotalOnMalformedAndWrongTypedInput) {
  // None of these may give anything, and none may throw.
  const QList<std::optional<QString>> nothing = {
      std::nullopt,
      QStringLiteral(""),
      QStringLiteral("   \n "),
      QStringLiteral("{not json"),
      QStringLiteral("{\"section\":\"Display\"}"),
      QStringLiteral("\"text\""),
      QStringLiteral("42"),
      QStringLiteral("null"),
      QStringLiteral("[1, true, null, \"x\"]"),
      QStringLiteral("[[]]"),
  };
  // Both readers want objects inside the array, so even the last two entries, which are valid
  // arrays, give nothing here.
  for (const std::optional<QString> &stored : nothing) {
    EXPECT_TRUE(parseSpecSheet(stored).isEmpty()) << show(stored);
    EXPECT_TRUE(parseFaq(stored).isEmpty()) << show(stored);
  }
  // Stops at index 7 because the entry at index 8 holds the text "x", which is a valid key point
  // and would give a list of one.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(parseKeyPoints(nothing[i]).isEmpty()) << show(nothing[i]);
  // Text elements are the only key points: the rest of the array is still read.
  EXPECT_EQ(parseKeyPoints(QStringLiteral("[1, \"  Fast charging \", null, \"\", {\"a\":1}, \"Two-year warranty\"]")),
            (QStringList{QStringLiteral("Fast charging"), QStringLiteral("Two-year warranty")}));
}

// A bad row costs only itself, and a bad title costs only the title. Nothing is trimmed on
// reading, so an editor shows the text as it was stored.
TEST(WebsitePageReaders, TheSpecSheetKeepsWhatIsStoredAndSkipsWrongShapesOneByOne) {
  const QString stored = QStringLiteral(
      "[{\"section\":\"\",\"rows\":[]},"
      " {\"section\":\" Display \",\"rows\":[{\"label\":\" Size\",\"value\":\"6.1 in \"},{\"label\":\"\",\"value\":\"\"},"
      "   {\"label\":5,\"value\":\"x\"},{\"label\":\"Only label\"},\"row\",{\"value\":\"v\",\"label\":\"Refresh\"}]},"
      " {\"section\":7,\"rows\":[{\"label\":\"Battery\",\"value\":\"5000 mAh\"}]},"
      " {\"section\":\"Warranty\",\"rows\":\"none\"},"
      " {\"rows\":[{\"label\":1,\"value\":2}]},"
      " \"loose\"]");
  const QList<SpecSection> sections = parseSpecSheet(stored);
  // The first element has neither title nor rows and disappears, as does the fifth, whose only row
  // has numbers in it. The title 7 reads as empty, but its section survives through the Battery
  // row, and Warranty survives on its title alone. In Display the row of two empty texts is kept
  // because its shape is right. A null QString equals an empty one, so QString() matches a stored
  // empty text.
  const QList<SpecSection> expected = {
      {QStringLiteral(" Display "),
       {{QStringLiteral(" Size"), QStringLiteral("6.1 in ")}, {QString(), QString()}, {QStringLiteral("Refresh"), QStringLiteral("v")}}},
      {QString(), {{QStringLiteral("Battery"), QStringLiteral("5000 mAh")}}},
      {QStringLiteral("Warranty"), {}},
  };
  EXPECT_EQ(sections, expected);
}

TEST(WebsitePageReaders, QuestionsAreTrimmedCompleteAndAtMostTen) {
  QStringList pairs;
  // The three unusable pairs come first, so a reader that counted array elements instead of kept
  // pairs would stop at Question 7.
  pairs << QStringLiteral("{\"q\":\"Blank answer?\",\"a\":\"   \"}") << QStringLiteral("{\"q\":1,\"a\":\"x\"}")
        << QStringLiteral("{\"a\":\"no question\"}");
  // Twelve good pairs follow; numbers 11 and 12 fall past the limit. The escaped newline after
  // each answer becomes a real one in parsing and must be trimmed with the spaces.
  for (int i = 1; i <= 12; ++i) pairs << QStringLiteral("{\"q\":\"  Question %1 \",\"a\":\" Answer %1\\n\"}").arg(i);
  const QList<FaqEntry> entries = parseFaq(QLatin1Char('[') + pairs.join(QLatin1Char(',')) + QLatin1Char(']'));
  ASSERT_EQ(entries.size(), 10);
  EXPECT_EQ(entries.first(), (FaqEntry{QStringLiteral("Question 1"), QStringLiteral("Answer 1")}));
  EXPECT_EQ(entries.last(), (FaqEntry{QStringLiteral("Question 10"), QStringLiteral("Answer 10")}));
}

TEST(WebsitePageReaders, StorefrontBlocksAreTheExactWireTexts) {
  // Matching is exact: a different case, a leading space, an unknown word or a value that is not
  // text all give none.
  const QList<std::pair<Json, std::optional<StorefrontBlock>>> cases = {
      {Json("listed_off"), StorefrontBlock::listedOff},
      {Json("not_active"), StorefrontBlock::notActive},
      {Json("recalled"), StorefrontBlock::recalled},
      {Json("no_price"), StorefrontBlock::noPrice},
      {Json("no_units_in_stock"), StorefrontBlock::noUnitsInStock},
      {Json("archived"), std::nullopt},
      {Json("No_Price"), std::nullopt},
      {Json(" recalled"), std::nullopt},
      {Json(3), std::nullopt},
      {Json(nullptr), std::nullopt},
  };
  for (const auto &[value, block] : cases) EXPECT_EQ(parseStorefrontBlock(&value), block) << value.dump();
  // A null pointer stands for no value at all, which differs from the JSON null in the table, yet
  // both give none.
  EXPECT_EQ(parseStorefrontBlock(nullptr), std::nullopt);
}

TEST(WebsitePageWriters, TheThreeJsonTextsAreWrittenByteForByte) {
  // A row is written only when label and value both hold text after trimming, so the orphan value
  // and the Charger row are dropped. Box still appears with an empty row list because it has a
  // title, the blank third section vanishes, and the untitled fourth stays because its row is
  // complete.
  const QList<SpecSection> sheet = {
      {QStringLiteral("  ডিসপ্লে "), {{QStringLiteral(" Size "), QStringLiteral(" 6.1\" OLED ")}, {QStringLiteral(" "), QStringLiteral("orphan")}}},
      {QStringLiteral("Box"), {{QStringLiteral("Charger"), QString()}}},
      {QStringLiteral("   "), {{QString(), QString()}}},
      {QString(), {{QStringLiteral("Weight"), QStringLiteral("180 g")}}},
  };
  // Comparing the whole text fixes the key order, the absence of spaces, the escaped inch mark and
  // Bengali letters written as themselves. The value_or turns an unexpected none into an ordinary
  // mismatch instead of reading an empty optional.
  EXPECT_EQ(specSheetToJson(sheet).value_or(QString()),
            QStringLiteral("[{\"section\":\"ডিসপ্লে\",\"rows\":[{\"label\":\"Size\",\"value\":\"6.1\\\" OLED\"}]},"
                           "{\"section\":\"Box\",\"rows\":[]},"
                           "{\"section\":\"\",\"rows\":[{\"label\":\"Weight\",\"value\":\"180 g\"}]}]"));
  EXPECT_EQ(serializeFaq({{QStringLiteral(" Charger? "), QStringLiteral(" হ্যাঁ, ২০W ")}, {QStringLiteral("Half"), QStringLiteral(" ")}}).value_or(QString()),
            QStringLiteral("[{\"q\":\"Charger?\",\"a\":\"হ্যাঁ, ২০W\"}]"));
  EXPECT_EQ(serializeKeyPoints({QStringLiteral(" Fast charging "), QStringLiteral(""), QStringLiteral("Two-year warranty")}).value_or(QString()),
            QStringLiteral("[\"Fast charging\",\"Two-year warranty\"]"));
  // Nothing left to store is none, which the save sends as null.
  EXPECT_EQ(specSheetToJson({{QStringLiteral(" "), {{QStringLiteral("Label"), QStringLiteral(" ")}}}}), std::nullopt);
  // A tab is blank too, so both pairs count as empty and the result is none, not an empty array.
  EXPECT_EQ(serializeFaq({{QString(), QString()}, {QStringLiteral(" "), QStringLiteral("\t")}}), std::nullopt);
  EXPECT_EQ(serializeKeyPoints({QStringLiteral(" "), QString()}), std::nullopt);
}

TEST(WebsitePageWriters, LimitsOfWhatIsWritten) {
  // One more section than the limit of twelve, each with a complete row so that none is dropped
  // for another reason.
  QList<SpecSection> thirteen;
  for (int i = 1; i <= 13; ++i) thirteen.append({QStringLiteral("Section %1").arg(i), {{QStringLiteral("Label"), QStringLiteral("Value")}}});
  const QList<SpecSection> written = parseSpecSheet(specSheetToJson(thirteen));
  ASSERT_EQ(written.size(), 12);
  EXPECT_EQ(written.last().section, QStringLiteral("Section 12"));
  // Sections that write nothing do not count against the twelve.
  QList<SpecSection> withBlanks = {{QString(), {{QStringLiteral("x"), QString()}}}};
  // Fourteen sections now go in, the first with a half-filled row and no title. If it used up a
  // place, only eleven would come back.
  withBlanks.append(thirteen);
  EXPECT_EQ(parseSpecSheet(specSheetToJson(withBlanks)).size(), 12);

  // The half-filled pair leads the list for the same reason: ten pairs must still be written after
  // it, ending at Q10 and leaving out Q11.
  QList<FaqEntry> eleven = {{QStringLiteral("only a question"), QString()}};
  for (int i = 1; i <= 11; ++i) eleven.append({QStringLiteral("Q%1").arg(i), QStringLiteral("A%1").arg(i)});
  const QList<FaqEntry> faq = parseFaq(serializeFaq(eleven));
  ASSERT_EQ(faq.size(), 10);
  EXPECT_EQ(faq.last().q, QStringLiteral("Q10"));

  // Ten filled lines are mixed with blank ones. Blanks are removed and lines trimmed before the
  // first eight are taken, so "nine" and "ten" are lost.
  const QString tenLines = QStringLiteral(" one \n\n two\n three \n\n\n four\nfive\nsix\nseven\n eight\nnine\nten");
  EXPECT_EQ(textToKeyPoints(tenLines),
            (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four"), QStringLiteral("five"),
                         QStringLiteral("six"), QStringLiteral("seven"), QStringLiteral("eight")}));
  // Eight points are joined by seven line breaks, with none at the end.
  EXPECT_EQ(keyPointsToText(textToKeyPoints(tenLines)).count(QLatin1Char('\n')), 7);
}

TEST(WebsitePageChecks, SaveBlockersAtTheirLimitsAndInOrder) {
  const QString longPoint = repeated("k", 121);
  // Length is measured after trimming: the second point has 123 characters as typed but 120 once
  // trimmed, and passes. The result holds zero-based positions in the list.
  EXPECT_EQ(overlongKeyPoints({repeated("k", 120), QStringLiteral("  ") + repeated("k", 120) + QStringLiteral(" "), longPoint}), QList<int>{2});

  // The trailing space is the 2001st character. Unlike key points, the description is measured as
  // it stands, so this one is too long.
  const QString description2001 = repeated("d", 2000) + QStringLiteral(" ");
  // The title is filled but the row has no value, so the section would be written with no rows;
  // that is what blocks the save when the sheet is offered.
  const QList<SpecSection> emptyTitled = {{QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral(" ")}}}};
  const QList<FaqEntry> half = {{QStringLiteral("Q"), QStringLiteral(" ")}, {QString(), QString()}};
  // The blockers come back in a fixed order, description first and spec sheet last, and each kind
  // appears once. The last argument tells whether the spec sheet is offered, and with false its
  // errors are ignored.
  EXPECT_EQ(saveBlockers(description2001, half, {longPoint}, emptyTitled, true),
            (QList<SaveBlocker>{SaveBlocker::descriptionTooLong, SaveBlocker::keyPointTooLong, SaveBlocker::faqHalf,
                                SaveBlocker::specSectionEmpty}));
  EXPECT_TRUE(saveBlockers(repeated("d", 2000), {{QString(), QString()}}, {repeated("k", 120)}, emptyTitled, false).isEmpty())
      << "2000 characters, a blank pair, a 120-character point and a sheet that is not offered block nothing";
  // A pair is half-filled when exactly one side holds text. The third pair has only a space in it,
  // so it counts as blank and is not reported.
  EXPECT_EQ(halfFilledFaq({{QStringLiteral("Q"), QString()}, {QString(), QStringLiteral("A")}, {QString(), QStringLiteral(" ")}, {QStringLiteral("Q"), QStringLiteral("A")}}),
            (QList<int>{0, 1}));
  // A titled section without a complete row is an error. The untitled empty section is ignored,
  // while Battery is reported although it has two rows, because each of them lacks one side.
  EXPECT_EQ(specSheetBlockingErrors({{QString(), {}},
                                     {QStringLiteral("Box"), {}},
                                     {QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral("6.1")}}},
                                     {QStringLiteral(" Battery "), {{QString(), QStringLiteral("5000")}, {QStringLiteral("Type"), QString()}}}}),
            (QList<int>{1, 3}));
}

TEST(WebsitePageChecks, SectionTitlesAndProse) {
  struct TitleCase {
    QString title;
    std::optional<SectionTitleWarning> warning;
  };
  // The title is normalized and then compared whole, so "Descriptive" passes although it starts
  // like a listed word. Length has two measures: 48 characters pass and 49 do not, while the title
  // of fourteen short words is only 40 characters long and is still too long by its word count.
  const QList<TitleCase> titles = {
      {QStringLiteral("Details:"), SectionTitleWarning::looksLikeDescription},
      {QStringLiteral("  PRODUCT   Description —"), SectionTitleWarning::looksLikeDescription},
      {QStringLiteral("বিবরণ।"), std::nullopt},  // the Bengali full stop is not trailing punctuation
      {QStringLiteral("বর্ণনা"), SectionTitleWarning::looksLikeDescription},
      {QStringLiteral("Display"), std::nullopt},
      {QStringLiteral("Descriptive"), std::nullopt},
      {repeated("x", 48), std::nullopt},
      {repeated("x", 49), SectionTitleWarning::tooLong},
      {QStringLiteral("one two three four five six seven eight"), std::nullopt},
      {QStringLiteral("a bb cc dd ee ff gg hh ii jj kk ll mm nn"), SectionTitleWarning::tooLong},
      {QStringLiteral("   "), std::nullopt},
  };
  for (const TitleCase &c : titles) EXPECT_EQ(sectionTitleWarning(c.title), c.warning) << c.title.toStdString();
  // The no-break space and the space after it collapse into one, case is folded, and the run of
  // closing punctuation goes together with the space behind it.
  EXPECT_EQ(normalizeSectionTitle(QStringLiteral("  About\u00a0 Us!?. ")), QStringLiteral("about us"));
  // The em space and the double line break each separate words once, so the count is 3 and no
  // empty word is added.
  EXPECT_EQ(wordCount(QStringLiteral(" one\u2003two\n\nthree ")), 3);
  EXPECT_EQ(wordCount(QStringLiteral(" \t")), 0);

  struct ProseCase {
    QString text;
    bool prose;
  };
  // Text is prose when a sentence ends and more text follows, or when it is longer than 120
  // characters. A full stop needs white space after it, which keeps "v2.1" out, and a no-break
  // space qualifies. The Bengali full stop needs no space, and a stop at the very end does not
  // count.
  const QList<ProseCase> prose = {
      {QStringLiteral("5000 mAh"), false},
      {QStringLiteral("v2.1"), false},
      {QStringLiteral("Great phone. Buy it now"), true},
      {QStringLiteral("Great phone.\u00a0Buy it"), true},
      {QStringLiteral("Ends with a stop. "), false},
      {QStringLiteral("দারুণ ফোন। কিনে নিন"), true},
      {QStringLiteral("দারুণ ফোন।"), false},
      {QStringLiteral("দারুণ।৫ বছর"), true},
      {repeated("y", 120), false},
      {repeated("y", 121), true},
      {QStringLiteral("  "), false},
  };
  for (const ProseCase &c : prose) EXPECT_EQ(looksLikeProse(c.text), c.prose) << c.text.toStdString();
}

TEST(WebsitePageRescue, TheDescriptionSectionMovesAndTheSnapshotUndoesItExactly) {
  // The second section carries one row of each kind: complete, value only and blank. They become
  // "Weight: 180 g", the bare value and no line at all.
  QList<SpecSection> sheet = {
      {QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral("6.1 in")}}},
      {QStringLiteral("Description"), {{QStringLiteral(" Weight "), QStringLiteral("180 g")}, {QString(), QStringLiteral(" Great for students ")}, {QString(), QString()}}},
  };
  // Blank text counts as no description, so the rescue is still offered, but the snapshot has to
  // return these exact characters.
  const QString description = QStringLiteral("  \n");
  const std::optional<SpecRescueCandidate> candidate = detectSpecRescue(sheet, description);
  ASSERT_TRUE(candidate);
  EXPECT_EQ(candidate->rule, RescueRule::r1);
  EXPECT_EQ(candidate->text, QStringLiteral("Weight: 180 g\nGreat for students"));
  // Under this rule the whole section leaves the sheet, since its rows are now in the text.
  EXPECT_EQ(candidate->sections, QList<SpecSection>{sheet.first()});

  const RescueSnapshot snapshot = snapshotFor(sheet, description);
  // QList shares its data until one side is written to, so this copy stays as it was when the live
  // sheet is edited on the next line.
  const QList<SpecSection> before = sheet;
  sheet[0].rows[0].value = QStringLiteral("edited later");  // the live sheet changes; the copies do not
  EXPECT_EQ(snapshot.sections, before);
  EXPECT_EQ(snapshot.text, description);
  EXPECT_EQ(candidate->sections.first().rows.first().value, QStringLiteral("6.1 in"));

  // A single letter is enough to withdraw the offer.
  EXPECT_EQ(detectSpecRescue(before, QStringLiteral("x")), std::nullopt) << "a written description is never replaced";
}

TEST(WebsitePageRescue, ABlankDescriptionSectionIsSkippedForALaterSentenceTitle) {
  const QString sentence = QStringLiteral("This phone has a bright screen and a battery that lasts all day long");
  // Guards the test's own input: the sentence must be long enough to be taken for one, and it has
  // 68 characters. The title before it has nine words but only 42 characters and must be passed
  // over.
  ASSERT_GT(sentence.size(), 60);
  const QList<SpecSection> sheet = {
      {QStringLiteral("About"), {{QStringLiteral(" "), QString()}}},
      {QStringLiteral("Short title with many small words in it ok"), {}},
      {QStringLiteral(" ") + sentence + QStringLiteral(" "), {{QStringLiteral("Battery"), QStringLiteral("5000 mAh")}}},
  };
  const std::optional<SpecRescueCandidate> candidate = detectSpecRescue(sheet, QString());
  ASSERT_TRUE(candidate);
  EXPECT_EQ(candidate->rule, RescueRule::r2);
  EXPECT_EQ(candidate->text, sentence);
  ASSERT_EQ(candidate->sections.size(), 3);
  // This rule takes just the title. The section stays in place with its rows, so the battery value
  // is not lost, and the blank About section is left untouched as well.
  EXPECT_EQ(candidate->sections[2].section, QString());
  EXPECT_EQ(candidate->sections[2].rows, sheet[2].rows);
  EXPECT_EQ(candidate->sections[0], sheet[0]);
}

TEST(WebsitePageDigits, BengaliDigitsOfTheSameValue) {
  EXPECT_EQ(localeDigits(120, true), QStringLiteral("১২০"));
  EXPECT_EQ(localeDigits(120, false), QStringLiteral("120"));
  // The number is larger than 32 bits can hold and uses each digit once; no grouping marks are
  // added.
  EXPECT_EQ(localeDigits(9876543210, true), QStringLiteral("৯৮৭৬৫৪৩২১০"));
}

TEST(WebsitePageFields, MultiLineCapsCutTheInsertedTextOnly) {
  PageTextEdit edit(2000, 5, 8);
  edit.insertPlainText(repeated("a", 2500));
  EXPECT_EQ(edit.toPlainText(), repeated("a", 2000)) << "a long paste keeps its first 2000";

  // Nine characters are loaded, which leaves room for 1991. The insertion point is between the
  // words, so "end" must survive and only the tail of the pasted text is cut.
  edit.loadText(QStringLiteral("start end"));
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(6);
  // textCursor() returns a copy, so moving it has no effect on the field until it is set back.
  edit.setTextCursor(cursor);
  edit.insertPlainText(repeated("b", 1995));
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("start ") + repeated("b", 1991) + QStringLiteral("end"));

  // A cut never leaves half of a character outside the basic plane.
  edit.loadText(repeated("c", 1999));
  edit.moveCursor(QTextCursor::End);
  // One place is free, but each of these characters takes two UTF-16 units, so nothing can be
  // inserted.
  edit.insertPlainText(QStringLiteral("\U0001F600\U0001F600"));
  EXPECT_EQ(edit.toPlainText(), repeated("c", 1999));
  // The letter fits the last place and the pair behind it is dropped whole.
  edit.insertPlainText(QStringLiteral("x\U0001F600"));
  EXPECT_EQ(edit.toPlainText(), repeated("c", 1999) + QStringLiteral("x"));

  // A stored text over the cap is kept whole; it can only shrink.
  const QString stored = repeated("s", 2001);
  edit.loadText(stored);
  EXPECT_EQ(edit.toPlainText(), stored);
  edit.moveCursor(QTextCursor::End);
  // The text is already one past the cap, so there is no room, and the insertion must not trim
  // what was there.
  edit.insertPlainText(QStringLiteral("more"));
  EXPECT_EQ(edit.toPlainText(), stored);
  edit.textCursor().deletePreviousChar();
  EXPECT_EQ(edit.toPlainText().size(), 2000);
}

TEST(WebsitePageFields, ALongTitleTakesDeletionsOnlyUntilItFitsTheCap) {
  QLineEdit title;
  title.setText(repeated("t", 70));
  // QLineEdit's own setMaxLength would cut the 70 characters already present, so the cap has to
  // leave existing text alone and act on new input.
  capLineEditLength(&title, 60);
  title.show();
  title.setFocus();
  title.end(false);
  QTest::keyClicks(&title, QStringLiteral("xy"));
  EXPECT_EQ(title.text(), repeated("t", 70)) << "no further characters on a title already over the cap";
  // Twelve deletions take 70 down to 58, two below the cap, so the next four keys can add just
  // "ab".
  for (int i = 0; i < 12; ++i) QTest::keyClick(&title, Qt::Key_Backspace);
  EXPECT_EQ(title.text().size(), 58);
  QTest::keyClicks(&title, QStringLiteral("abcd"));
  EXPECT_EQ(title.text(), repeated("t", 58) + QStringLiteral("ab")) << "60 is the limit once the title fits";
  // Replacing a selection frees its room first: all 60 characters are given up, and 60 of the 65
  // new ones fit.
  title.selectAll();
  title.insert(repeated("p", 65));
  EXPECT_EQ(title.text(), repeated("p", 60));
}

}  // namespace
}  // namespace tavro
