#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include "tavrolinde_shared/src/widgets/capped_lines.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <utility>

#include <gtest/gtest.h>

namespace tavro {
namespace {

bool isGraphemeBoundary(const QString &text, qsizetype position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  return finder.isAtBoundary();
}

// A vowel sign or a virama cut off its consonant changes the word ("আপনার" shown as "আপন…" reads as another
// word), so every line, wrapped or shortened, must begin and end between whole letters.
TEST(LineCappedLabelTest, BengaliIsCutOnlyBetweenWholeLetters) {
  registerBundledFonts();
  const QString texts[] = {
      QStringLiteral("আপনার"),
      QStringLiteral("আপনার দোকানের হিসাব মিলছে না"),
      QStringLiteral("প্রেসক্রিপশন ছাড়া এই ওষুধ বিক্রি করা যাবে না"),
      QStringLiteral("স্টক শেষ: ক্ষুদ্র ব্যবসায়ীর জন্য কৌশল"),
  };
  const QString ellipsis = QStringLiteral("…");
  for (const int maxLines : {1, 2}) {
    for (const QString &text : texts) {
      LineCappedLabel label(maxLines, ColorToken::fg);
      label.setFont(kitFont(kitTextTheme().bodyMedium));
      label.setText(text);
      const QFontMetrics metrics(label.font());
      int shortened = 0;
      for (int width = 12; width <= 240; ++width) {
        const QStringList lines = label.linesAt(width);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), maxLines);
        const bool cut = lines.last().endsWith(ellipsis);
        shortened += cut;
        qsizetype from = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
          QString line = lines[i];
          if (i == lines.size() - 1 && cut) line.chop(ellipsis.size());
          if (line.isEmpty()) continue;
          const qsizetype start = text.indexOf(line, from);
          ASSERT_GE(start, 0) << "width " << width << ": line " << i << " is not a piece of the text";
          const qsizetype end = start + line.size();
          EXPECT_TRUE(isGraphemeBoundary(text, start) && isGraphemeBoundary(text, end))
              << "width " << width << ", " << maxLines << " lines: \"" << lines[i].toStdString() << "\" from \""
              << text.toStdString() << "\"";
          from = end;
        }
        // A shortened line still fits unless not even one letter does.
        if (cut && lines.last() != ellipsis) { EXPECT_LE(metrics.horizontalAdvance(lines.last()), width) << width; }
      }
      EXPECT_GT(shortened, 0) << "some widths must shorten \"" << text.toStdString() << "\"";
    }
  }
}

// The lines are kept per width between questions; a new text or font must give the lines a fresh label gives.
TEST(LineCappedLabelTest, KeptLinesFollowANewTextAndFont) {
  registerBundledFonts();
  const auto fresh = [](const QString &text, const QFont &font, int width) {
    LineCappedLabel label(2, ColorToken::fg);
    label.setFont(font);
    label.setText(text);
    return std::pair{label.linesAt(width), label.heightForWidth(width)};
  };
  LineCappedLabel label(2, ColorToken::fg);
  QFont font = kitFont(kitTextTheme().bodyMedium);
  label.setFont(font);
  const QString texts[] = {QStringLiteral("প্রেসক্রিপশন ছাড়া এই ওষুধ বিক্রি করা যাবে না"), QStringLiteral("Napa"),
                           QStringLiteral("Napa Extra 500 mg Tablet, Beximco Pharmaceuticals Ltd, strip of 10")};
  for (const QString &text : texts) {
    label.setText(text);
    for (int round = 0; round < 2; ++round) {
      for (const int width : {40, 90, 160, 400, 90}) {
        EXPECT_EQ(std::pair(label.linesAt(width), label.heightForWidth(width)), fresh(text, font, width)) << width;
      }
    }
  }
  font.setPointSize(font.pointSize() * 2);
  label.setFont(font);
  for (const int width : {40, 90, 160, 400}) {
    EXPECT_EQ(std::pair(label.linesAt(width), label.heightForWidth(width)), fresh(texts[2], font, width)) << "bigger font at " << width;
  }
}

// A text that fits its width is not broken into lines again; whatever the shortcut, the lines are the ones the
// full breaking gives, at every width, for texts with spaces at their ends, explicit breaks and empty lines.
TEST(LineCappedLabelTest, LinesAtEveryWidthAreTheFullBreaking) {
  registerBundledFonts();
  const QFont font = kitFont(kitTextTheme().bodyMedium);
  const QString texts[] = {
      QStringLiteral("Napa"),
      QStringLiteral("  Napa Extra  "),
      QStringLiteral("Line one\nLine two"),
      QStringLiteral("a\n\nb"),
      QStringLiteral("   "),
      QStringLiteral("one\ntwo\nthree"),
      QStringLiteral("মোছাম্মৎ ফারজানা আক্তার বিক্রি বাতিল করেছেন"),
  };
  for (const int maxLines : {1, 2, 3}) {
    for (const QString &text : texts) {
      LineCappedLabel label(maxLines, ColorToken::fg);
      label.setFont(font);
      label.setText(text);
      for (int width = 8; width <= 420; width += 3) {
        EXPECT_EQ(label.linesAt(width), cappedLines(text, font, width, maxLines))
            << maxLines << " lines at " << width << ": \"" << text.toStdString() << "\"";
      }
      // Its own wanted width holds the text as the full breaking lays it out.
      const QSize wanted = label.sizeHint();
      EXPECT_EQ(wanted.height(), label.heightForWidth(wanted.width())) << text.toStdString();
      EXPECT_EQ(label.linesAt(wanted.width()), cappedLines(text, font, wanted.width(), maxLines)) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace tavro
