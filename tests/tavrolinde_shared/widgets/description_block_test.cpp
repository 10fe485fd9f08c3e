/*
 * Follows a description from plain text to widgets: parseDescription splits the text into
 * headings, paragraphs and bullets, and DescriptionBlock shows them as labels, cut to a number of
 * lines behind a toggle. The parser is tested by itself with a table of texts, the block through
 * BlockFixture, which keeps it at a fixed width. Height checks need the text to be set and the
 * events settled first, because the block measures its content before it can tell whether it
 * overflows.
 */
#include "tavrolinde_shared/src/widgets/description_block.h"
#include "tavrolinde_shared/src/widgets/description_parse.h"

#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using description_detail::parseDescription;
using description_detail::Seg;
using description_detail::SegKind;
using sheet_test::settle;
using sheet_test::SheetWindow;

Seg heading(const QString &text) { return {SegKind::heading, text}; }
Seg paragraph(const QString &text) { return {SegKind::paragraph, text}; }
Seg bullet(const QString &text) { return {SegKind::bullet, text}; }

// Makes a failed comparison readable: a heading "Dose" and a paragraph "Daily." print as "H(Dose)
// P(Daily.) ". Any kind that is neither heading nor paragraph is printed as a bullet.
std::string describe(const QList<Seg> &segments) {
  std::string out;
  for (const Seg &seg : segments) {
    out += seg.kind == SegKind::heading ? "H(" : seg.kind == SegKind::paragraph ? "P(" : "B(";
    out += seg.text.toStdString() + ") ";
  }
  return out;
}

// The cases together fix the rules. A line is a heading when it is short, does not end a sentence
// or end in a colon, and has another line after it in its block; other lines are joined with a
// space into a paragraph. A hyphen, en dash or asterisk marks a bullet only before white space or
// at the end of the line, so "-5 mg daily" keeps its minus.
TEST(DescriptionParseTest, LinesBecomeHeadingsParagraphsAndBullets) {
  struct Case {
    const char *name;
    QString text;
    QList<Seg> expected;
  };
  // The two lengths sit on either side of the limit: 47 characters may be a heading, 48 may not
  // and are joined with the line that follows.
  const QString line48 = QString(48, QLatin1Char('x'));
  const QString line47 = QString(47, QLatin1Char('x'));
  // Two cases look alike but differ. "Dose", a line of spaces and a tab, then a sentence makes two
  // blocks, so "Dose" stands alone and is a paragraph. With "\r\n\r\n" the middle line holds a
  // carriage return, which does not split the block, so "Dose" still has a line after it and is a
  // heading.
  const Case cases[] = {
      {"two short title lines before a sentence", QStringLiteral("Composition\nStorage\nKeep below 25 C."),
       {heading(QStringLiteral("Composition")), heading(QStringLiteral("Storage")),
        paragraph(QStringLiteral("Keep below 25 C."))}},
      {"a line ending in a colon joins the next", QStringLiteral("Ingredients:\nwater and salt"),
       {paragraph(QStringLiteral("Ingredients: water and salt"))}},
      {"a lone short line is a paragraph", QStringLiteral("Paracetamol"), {paragraph(QStringLiteral("Paracetamol"))}},
      {"hyphen bullet, lone hyphen, hyphen before a digit", QStringLiteral("- first\n-\n-5 mg daily"),
       {bullet(QStringLiteral("first")), bullet(QString()), paragraph(QStringLiteral("-5 mg daily"))}},
      {"a dot bullet needs no space", QStringLiteral("\u2022Fast relief"), {bullet(QStringLiteral("Fast relief"))}},
      {"en dash bullet, asterisk before a letter", QStringLiteral("\u2013 gentle\n*bold claim"),
       {bullet(QStringLiteral("gentle")), paragraph(QStringLiteral("*bold claim"))}},
      {"a tab after the marker", QStringLiteral("*\ttabbed"), {bullet(QStringLiteral("tabbed"))}},
      {"48 characters is never a heading", line48 + QStringLiteral("\nnext"),
       {paragraph(line48 + QStringLiteral(" next"))}},
      {"47 characters can be", line47 + QStringLiteral("\nnext"), {heading(line47), paragraph(QStringLiteral("next"))}},
      {"a bullet flushes the lines before it", QStringLiteral("Use it.\nDaily.\n- morning\nThen rest.\nAnd drink."),
       {paragraph(QStringLiteral("Use it. Daily.")), bullet(QStringLiteral("morning")),
        paragraph(QStringLiteral("Then rest. And drink."))}},
      {"blank lines with spaces split blocks", QStringLiteral("Dose\n  \t \nTwice a day."),
       {paragraph(QStringLiteral("Dose")), paragraph(QStringLiteral("Twice a day."))}},
      {"carriage returns are trimmed but do not split blocks", QStringLiteral("Dose\r\n\r\nTwice a day.\r\n"),
       {heading(QStringLiteral("Dose")), paragraph(QStringLiteral("Twice a day."))}},
      {"the Bengali full stop ends a sentence", QStringLiteral("দিনে দুবার।\nখাবারের পরে"),
       {paragraph(QStringLiteral("দিনে দুবার। খাবারের পরে"))}},
      {"white space only", QStringLiteral(" \n\t\n "), {}},
  };
  for (const Case &c : cases) {
    // Adds the case name to any failure in this turn. EXPECT rather than ASSERT lets the remaining
    // cases run.
    SCOPED_TRACE(c.name);
    const QList<Seg> parsed = parseDescription(c.text);
    EXPECT_EQ(parsed, c.expected) << describe(parsed);
  }
}

TEST(DescriptionBlockTest, OverflowAllowsOnePixelOfSlack) {
  // Eight lines come to 211.2 pixels, or 26.4 a line. A content height of 212 is 0.8 over and
  // still fits; 213 is 1.8 over and overflows. The slack keeps a rounding difference from bringing
  // up a toggle that would reveal nothing.
  EXPECT_DOUBLE_EQ(DescriptionBlock::collapsedHeightFor(8), 211.2);
  EXPECT_FALSE(DescriptionBlock::overflows(212, 8));
  EXPECT_TRUE(DescriptionBlock::overflows(213, 8));
  EXPECT_FALSE(DescriptionBlock::overflows(0, 8));
}

// The window is declared before the block pointer and built first, since the block takes it as its
// parent. The block's width of 400 and the width asked for in shownHeight must change together, or
// the heights would belong to another line wrapping.
struct BlockFixture {
  explicit BlockFixture(bool bengali = false) : window(500, 2000, Brightness::light, bengali) {
    block = new DescriptionBlock(8, window.window());
    block->setGeometry(0, 0, 400, 1800);
    block->show();
  }
  // Settles after each change, so a test reads the state the block comes to rest in.
  void setText(const QString &text) {
    block->setText(text);
    settle();
  }
  QPushButton *toggle() const { return block->findChild<QPushButton *>(QStringLiteral("description-show-more")); }
  // A widget without a height for width answers -1; the lower bound turns that into 0, so "takes
  // no space" can be compared directly.
  int shownHeight() const { return std::max(0, block->heightForWidth(400)); }
  // Measures the toggle's parent, the row, because the space above the button belongs to the row
  // and not to the button.
  int toggleRowHeight() const { return toggle()->parentWidget()->sizeHint().height(); }

  SheetWindow window;
  DescriptionBlock *block;
};

// Thirty sentences with blank lines between them, so each is a paragraph of its own. That is far
// more than the eight lines the fixture allows.
QString longDescription() {
  QStringList lines;
  for (int i = 0; i < 30; ++i) lines << QStringLiteral("Paragraph %1 tells how the medicine is taken.").arg(i);
  return lines.join(QStringLiteral("\n\n"));
}

TEST(DescriptionBlockTest, ShortTextShowsInFullWithoutToggle) {
  BlockFixture f;
  f.setText(QStringLiteral("Composition\nParacetamol 500 mg.\n- for fever"));
  EXPECT_TRUE(f.block->isMeasured());
  EXPECT_FALSE(f.block->isOverflowing());
  // The toggle exists even when it is not needed and is only hidden, so the tests ask for its
  // visibility and not for a null pointer.
  ASSERT_NE(f.toggle(), nullptr);
  EXPECT_FALSE(f.toggle()->isVisibleTo(f.block));
  // The text gives one segment of each kind: "Composition" has a line after it, "Paracetamol 500
  // mg." ends a sentence, and "- for fever" has a marker followed by a space.
  EXPECT_EQ(f.block->findChildren<QLabel *>(QStringLiteral("description-heading")).size(), 1);
  EXPECT_EQ(f.block->findChildren<QLabel *>(QStringLiteral("description-paragraph")).size(), 1);
  EXPECT_EQ(f.block->findChildren<QLabel *>(QStringLiteral("description-bullet")).size(), 1);
  auto *paragraph = f.block->findChild<QLabel *>(QStringLiteral("description-paragraph"));
  EXPECT_TRUE(paragraph->textInteractionFlags() & Qt::TextSelectableByMouse);
  // The colour is looked for as text in the style sheet, in the form #AARRGGBB. Writing the same
  // colour in another notation there would fail this check.
  EXPECT_TRUE(paragraph->styleSheet().contains(f.window.tokens().color(ColorToken::fg).name(QColor::HexArgb)));
  auto *headingLabel = f.block->findChild<QLabel *>(QStringLiteral("description-heading"));
  EXPECT_EQ(headingLabel->font().weight(), QFont::DemiBold);
  EXPECT_EQ(paragraph->font().pixelSize(), 16);
  auto *glyph = f.block->findChild<QLabel *>(QStringLiteral("description-bullet-glyph"));
  ASSERT_NE(glyph, nullptr);
  EXPECT_TRUE(glyph->styleSheet().contains(f.window.tokens().color(ColorToken::accent).name(QColor::HexArgb)));
}

TEST(DescriptionBlockTest, EmptyTextTakesNoSpace) {
  BlockFixture f;
  f.setText(QStringLiteral("  \n "));
  EXPECT_EQ(f.shownHeight(), 0);
  EXPECT_FALSE(f.toggle()->isVisibleTo(f.block));
}

TEST(DescriptionBlockTest, LongTextCollapsesAndToggles) {
  BlockFixture f;
  f.setText(longDescription());
  ASSERT_TRUE(f.block->isOverflowing());
  EXPECT_GT(f.block->contentHeight(), 212);
  ASSERT_TRUE(f.toggle()->isVisibleTo(f.block));
  EXPECT_EQ(f.toggle()->text(), QStringLiteral("Show more"));
  const int collapsed = f.shownHeight();
  // 211 pixels of content stay visible; the toggle row adds 4 pixels of space and the button.
  EXPECT_EQ(collapsed, 211 + f.toggleRowHeight());
  EXPECT_GE(f.toggleRowHeight(), 4 + 48);

  QTest::mouseClick(f.toggle(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(f.block->isExpanded());
  EXPECT_EQ(f.toggle()->text(), QStringLiteral("Show less"));
  // The toggle's row stays when the block is open, since it is the way back, so the height is the
  // full content plus that row.
  EXPECT_EQ(f.shownHeight(), f.block->contentHeight() + f.toggleRowHeight());

  QTest::mouseClick(f.toggle(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(f.block->isExpanded());
  EXPECT_EQ(f.shownHeight(), collapsed);
}

TEST(DescriptionBlockTest, NewTextStartsCollapsedAndIsMeasuredAgain) {
  BlockFixture f;
  f.setText(longDescription());
  QTest::mouseClick(f.toggle(), Qt::LeftButton);
  settle();
  ASSERT_TRUE(f.block->isExpanded());
  // The new text is long as well. Were it short, a block that forgot to collapse could not be told
  // from one with nothing to hide.
  f.setText(longDescription() + QStringLiteral("\n\nOne more line."));
  EXPECT_FALSE(f.block->isExpanded());
  EXPECT_TRUE(f.block->isOverflowing());
  f.setText(QStringLiteral("Short now."));
  EXPECT_FALSE(f.block->isOverflowing());
  EXPECT_FALSE(f.toggle()->isVisibleTo(f.block));
}

TEST(DescriptionBlockTest, ToggleSpeaksBengali) {
  BlockFixture f(true);
  f.setText(longDescription());
  EXPECT_EQ(f.toggle()->text(), QStringLiteral("আরও দেখুন"));
  QTest::mouseClick(f.toggle(), Qt::LeftButton);
  // There is no settle() between the click and this check: the label has to change during the
  // click itself.
  EXPECT_EQ(f.toggle()->text(), QStringLiteral("কম দেখুন"));
}

}  // namespace
}  // namespace tavro
