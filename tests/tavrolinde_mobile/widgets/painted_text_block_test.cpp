// A painted text block stands in for a column of plain-text labels: it asks for the heights they ask for at
// every width, wrapped or on one line, and paints the same pixels, for short and wrapping texts, English and
// Bengali, and texts with line breaks; a centred glyph, a trailing amount and extra height shared as labels
// share it.
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

struct BlockRig {
  BlockRig() {
    registerBundledFonts();
    window = std::make_unique<QWidget>();
    applyThemeTo(window.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window->resize(900, 400);
    window->show();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QLabel *label(const QString &text, const QFont &font, ColorToken tone, bool wrap, QWidget *parent) const {
    auto *made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setWordWrap(wrap);
    made->setFont(font);
    bindTextColor(made, tone);
    made->setText(text);
    return made;
  }
  std::unique_ptr<QWidget> window;
};

const QString kShort = QStringLiteral("Invoice · SQ-2291");
const QString kLong = QStringLiteral("৯ জুন ২০২৬ · ব্যাংক ট্রান্সফার · DBBL-558210 · জুন মাসের ভাড়া, রহিম সাহেবের কাছ থেকে নেওয়া অগ্রিম সহ");
const QString kBroken = QStringLiteral("First line\nsecond line");

TEST(PaintedTextBlock, AsksTheHeightsOfTheLabelsItStandsFor) {
  BlockRig rig;
  const QFont font = kitFont(kitTextTheme().bodySmall);
  for (const QString &text : {kShort, kLong, kBroken}) {
    for (const bool wrap : {true, false}) {
      PaintedTextBlock block(rig.window.get());
      block.addLine(text, font, ColorToken::fgMuted, wrap);
      QLabel *label = rig.label(text, font, ColorToken::fgMuted, wrap, rig.window.get());
      for (const int width : {90, 260, 880}) {
        const int expected = wrap ? label->heightForWidth(width) : label->sizeHint().height();
        EXPECT_EQ(block.heightForWidth(width), expected) << text.toStdString() << " wrap " << wrap << " at " << width;
      }
      if (!wrap) { EXPECT_EQ(block.minimumSizeHint().width(), label->minimumSizeHint().width()) << text.toStdString(); }
      delete label;
    }
  }
}

// At every width, and with a width asked again after narrower and wider ones (the block keeps the heights of
// the last few widths), wrapped lines are as tall as the labels they stand for.
TEST(PaintedTextBlock, WrappedHeightsAreTheLabelsAtEveryWidth) {
  BlockRig rig;
  const QString longLatin = QStringLiteral("Rent for June from Mr Rahim, with the advance · TRX8HG21KQ5500912377 · paid by bank transfer");
  for (const QFont &font : {kitFont(kitTextTheme().bodySmall), kitFont(kitTextTheme().titleMedium, QFont::DemiBold)}) {
    for (const QString &text : {kLong, longLatin}) {
      PaintedTextBlock block(rig.window.get());
      block.addLine(text, font, ColorToken::fgMuted, true);
      block.addLine(kShort, font, ColorToken::fg, true);
      QLabel *label = rig.label(text, font, ColorToken::fgMuted, true, rig.window.get());
      QLabel *second = rig.label(kShort, font, ColorToken::fg, true, rig.window.get());
      for (const int width : {880, 37, 500, 123, 880, 61, 240, 499, 1, 700, 300, 52}) {
        const int expected = label->heightForWidth(width) + second->heightForWidth(width);
        EXPECT_EQ(block.heightForWidth(width), expected) << text.toStdString() << " at " << width;
      }
      for (int width = 20; width <= 900; width += 11) {
        EXPECT_EQ(block.heightForWidth(width), label->heightForWidth(width) + second->heightForWidth(width))
            << text.toStdString() << " at " << width;
      }
      delete label;
      delete second;
    }
  }
}

// The block and a row of labels laid out as the rows were before: a glyph, a column of a title and a
// wrapped line, and an amount centred at the right end; both taller than they ask, so the extra height is
// shared; then the pixels of both.
TEST(PaintedTextBlock, PaintsWhatTheLabelsPainted) {
  BlockRig rig;
  const QFont title = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
  const QFont small = kitFont(kitTextTheme().bodySmall);
  QPixmap glyph(16, 16);
  glyph.fill(Qt::darkGreen);
  for (const QString &text : {kShort, kLong, kBroken}) {
    for (const int width : {320, 860}) {
      for (const int extra : {0, 7}) {
        auto *block = new PaintedTextBlock(rig.window.get());
        block->setLeading(glyph, 26, Qt::AlignVCenter);
        block->addLine(kShort, title, ColorToken::fg, false);
        block->addLine(text, small, ColorToken::fgMuted);
        block->setLineSpacing(2);
        block->setTrailing(QStringLiteral("Tk 25,000.00"), title, ColorToken::success, Qt::AlignVCenter, 8);

        auto *labels = new QWidget(rig.window.get());
        auto *row = new QHBoxLayout(labels);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *picture = new QLabel(labels);
        picture->setPixmap(glyph);
        picture->setFixedWidth(26);
        row->addWidget(picture);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(rig.label(kShort, title, ColorToken::fg, false, labels));
        texts->addWidget(rig.label(text, small, ColorToken::fgMuted, true, labels));
        row->addLayout(texts, 1);
        row->addSpacing(8);
        row->addWidget(rig.label(QStringLiteral("Tk 25,000.00"), title, ColorToken::success, false, labels));

        const int height = block->heightForWidth(width) + extra;
        ASSERT_EQ(labels->heightForWidth(width), height - extra) << text.toStdString() << " at " << width;
        block->setGeometry(0, 0, width, height);
        labels->setGeometry(0, 0, width, height);
        block->show();
        labels->show();
        BlockRig::settle();
        const QImage painted = block->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = labels->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(painted == expected) << text.toStdString() << " at " << width << " with " << extra << " more";
        EXPECT_EQ(block->lineText(1), text);
        EXPECT_EQ(block->trailingTone(), ColorToken::success);
        delete block;
        delete labels;
      }
    }
  }
}

// Lines at the right end of their width, the first held to two lines of its font, against a column of
// labels aligned right, the first held to that height; then the pixels of both.
TEST(PaintedTextBlock, RightAlignedAndHeldLinesPaintAsSuchLabels) {
  BlockRig rig;
  const QFont strong = kitFont(kitTextTheme().bodyMedium, QFont::Bold);
  const QFont small = kitFont(kitTextTheme().bodySmall);
  const int held = QFontMetrics(strong).lineSpacing() * 2 + 2;
  for (const QString &text : {kShort, kLong}) {
    for (const int width : {180, 860}) {
      auto *block = new PaintedTextBlock(rig.window.get());
      block->addLine(text, strong, ColorToken::fg);
      block->setLineMaxHeight(0, held);
      block->addLine(QStringLiteral("Bank"), small, ColorToken::fgMuted, false);
      block->setLineSpacing(2);
      block->setLinesAlignment(Qt::AlignRight);

      auto *labels = new QWidget(rig.window.get());
      auto *column = new QVBoxLayout(labels);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(2);
      QLabel *first = rig.label(text, strong, ColorToken::fg, true, labels);
      first->setMaximumHeight(held);
      first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      column->addWidget(first);
      QLabel *second = rig.label(QStringLiteral("Bank"), small, ColorToken::fgMuted, false, labels);
      second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      column->addWidget(second);

      const int height = block->heightForWidth(width);
      EXPECT_LE(height, held + 2 + QFontMetrics(small).height()) << text.toStdString() << " at " << width;
      block->setGeometry(0, 0, width, height);
      labels->setGeometry(0, 0, width, height);
      block->show();
      labels->show();
      BlockRig::settle();
      ASSERT_EQ(first->height() + 2 + second->height(), height) << text.toStdString() << " at " << width;
      const QImage painted = block->grab().toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage expected = labels->grab().toImage().convertToFormat(QImage::Format_ARGB32);
      EXPECT_TRUE(painted == expected) << text.toStdString() << " at " << width;
      delete block;
      delete labels;
    }
  }
}

}  // namespace
}  // namespace tavro
