// A label that shapes its text once must answer the sizes a plain QLabel answers for the same text and font,
// wrapped or on one line, at every width a layout may ask, and paint the same pixels.
#include "tavrolinde_mobile/src/widgets/shaped_label.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// The tests below pick some of these by index (0, 1 and 3), so new texts belong at the end. They
// cover a script that needs complex shaping, a single word, a hard line break and an empty string.
const QString kTexts[] = {
    QStringLiteral("How Tavrolinde handles case 12 at the counter"),
    QStringLiteral("কাউন্টারে বিক্রির সময় ইন্টারনেট চলে গেলে রসিদ, ফেরত, বাতিল ও দিনের শেষের হিসাব কীভাবে মেলাবেন"),
    QStringLiteral("VAT"),
    QStringLiteral("Two lines\nthe second after a break"),
    QString(),
};

// Sizes are set in pixels rather than points, so they do not vary with the screen's dpi. The tests
// register the bundled fonts before asking for this family.
QFont titleFont(int pixels, int weight) {
  QFont font(QStringLiteral("Noto Sans"));
  font.setPixelSize(pixels);
  font.setWeight(QFont::Weight(weight));
  return font;
}

TEST(ShapedLabel, AnswersWhatAPlainLabelAnswersWrappedOrOnOneLine) {
  registerBundledFonts();
  for (const bool wrap : {true, false}) {
    for (const QFont &font : {titleFont(16, 600), titleFont(12, 400)}) {
      for (const QString &text : kTexts) {
        ShapedLabel shaped(wrap ? ShapedLabel::Mode::wrap : ShapedLabel::Mode::elide);
        QLabel plain;
        // QLabel guesses the format by default; fixing it to plain text keeps the reference label
        // from ever reading a text as markup.
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(wrap);
        for (QLabel *label : {static_cast<QLabel *>(&shaped), &plain}) label->setFont(font);
        shaped.setShapedText(text);
        plain.setText(text);
        const std::string what = (wrap ? "wrapped " : "one line ") + text.left(12).toStdString();
        EXPECT_EQ(shaped.text(), text) << what;
        EXPECT_EQ(shaped.sizeHint(), plain.sizeHint()) << what;
        EXPECT_EQ(shaped.minimumSizeHint(), plain.minimumSizeHint()) << what;
        // Narrower than a word, a few words, about one line, and far wider than the text.
        for (const int width : {0, 40, 120, 260, 390, 420, 900, 4000}) {
          EXPECT_EQ(shaped.heightForWidth(width), plain.heightForWidth(width)) << what << " at " << width;
        }
      }
    }
  }
}

// The same two labels go through all the steps, so a layout kept from an earlier step would show
// as a wrong height or image.
TEST(ShapedLabel, FollowsANewTextOrFontAndPaintsAsAPlainLabel) {
  registerBundledFonts();
  ShapedLabel shaped(ShapedLabel::Mode::wrap);
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  plain.setWordWrap(true);
  const auto render = [](QLabel &label, int width) {
    label.resize(width, label.heightForWidth(width));
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; the fill gives both images the same ground to
    // compare.
    image.fill(Qt::white);
    label.render(&image);
    return image;
  };
  struct Step {
    QString text;
    QFont font;
  };
  // The second step changes the text alone, the third the font alone (16/600 to 22/700), the
  // fourth both. The third would catch a label that skips its work whenever the text is equal to
  // the last one.
  for (const Step &step : {Step{kTexts[1], titleFont(16, 600)}, Step{kTexts[0], titleFont(16, 600)}, Step{kTexts[0], titleFont(22, 700)},
                           Step{kTexts[3], titleFont(14, 400)}}) {
    shaped.setFont(step.font);
    plain.setFont(step.font);
    shaped.setShapedText(step.text);
    plain.setText(step.text);
    for (const int width : {150, 330, 800}) {
      EXPECT_EQ(shaped.heightForWidth(width), plain.heightForWidth(width)) << step.text.toStdString() << " at " << width;
      EXPECT_EQ(render(shaped, width), render(plain, width)) << step.text.toStdString() << " at " << width;
    }
  }
}

TEST(ShapedLabel, OnOneLineCutsWithAnEllipsisOnlyWhatDoesNotFit) {
  registerBundledFonts();
  ShapedLabel line(ShapedLabel::Mode::elide);
  line.setFont(titleFont(16, 700));
  line.setShapedText(kTexts[1]);
  // Ten pixels of slack show the text whole, and half the width forces a cut. If the text measures
  // 600, the label becomes 300 wide and the cut text, ellipsis included, may measure at most 300.
  const int full = line.fontMetrics().horizontalAdvance(kTexts[1]);
  line.resize(full + 10, 30);
  EXPECT_EQ(line.shownText(), kTexts[1]);
  line.resize(full / 2, 30);
  const QString cut = line.shownText();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_LE(line.fontMetrics().horizontalAdvance(cut), full / 2);
  EXPECT_EQ(line.text(), kTexts[1]) << "the whole text stays the label's";
  EXPECT_EQ(line.toolTip(), kTexts[1]);
}

}  // namespace
}  // namespace tavro
