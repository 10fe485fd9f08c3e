// A column of cards: one below the other with its gap, as tall as each asks at the column's width; a card
// that grows, goes or is hidden moves those below it, and the height it reports follows.
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Puts a column with a gap of 8 into a scroll area, the setting in which its width follows the
// window and its height follows the cards.
struct ColumnRig {
  ColumnRig() {
    area.resize(320, 400);
    area.setWidgetResizable(true);
    auto *list = new QWidget;
    auto *outer = new QVBoxLayout(list);
    outer->setContentsMargins(0, 0, 0, 0);
    column = new CardColumn(8, list);
    outer->addWidget(column);
    // The stretch takes the spare room of the 400 high view, so the column keeps the height its
    // cards ask for.
    outer->addStretch(1);
    area.setWidget(list);
    area.show();
  }
  // Cards stack in the order of these calls.
  QWidget *fixedCard(int height) {
    auto *card = new QWidget(column);
    card->setFixedHeight(height);
    column->append(card);
    return card;
  }
  WrapLabel *wrappedCard(const QString &text) {
    auto *label = new WrapLabel(text, column);
    label->setWordWrap(true);
    column->append(label);
    return label;
  }
  // One round is not enough: a card's new height can post a layout request for the column, and
  // that one another for the widgets around it.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  QScrollArea area;
  CardColumn *column = nullptr;
};

TEST(CardColumn, StacksCardsInOrderWithTheGapAndMovesThoseBelowACardThatChanges) {
  ColumnRig rig;
  QWidget *a = rig.fixedCard(40);
  QWidget *b = rig.fixedCard(60);
  QWidget *c = rig.fixedCard(30);
  rig.settle();
  // With the gap of 8, the tops are 0, 40 + 8 = 48 and 48 + 60 + 8 = 116, and the column ends at
  // 116 + 30 = 146 with no gap after the last card.
  EXPECT_EQ(a->geometry(), QRect(0, 0, rig.column->width(), 40));
  EXPECT_EQ(b->geometry(), QRect(0, 48, rig.column->width(), 60));
  EXPECT_EQ(c->geometry().top(), 116);
  EXPECT_EQ(rig.column->height(), 146);
  b->setFixedHeight(100);
  rig.settle();
  EXPECT_EQ(c->geometry().top(), 156) << "the card below a grown one moves down";
  EXPECT_EQ(rig.column->height(), 186);
  // The hidden card gives up its gap too, so the third moves to 40 + 8 = 48, not 56.
  b->hide();
  rig.settle();
  EXPECT_EQ(c->geometry().top(), 48) << "a hidden card takes no room";
  delete a;
  rig.settle();
  EXPECT_EQ(c->geometry().top(), 0) << "nor does one that went";
  EXPECT_EQ(rig.column->height(), 30);
}

TEST(CardColumn, AWrappedCardIsAsTallAsItsTextAtTheColumnsWidth) {
  ColumnRig rig;
  const QString text = QStringLiteral("শীতের সর্দি-কাশির ওষুধে ছাড়, স্কয়ার ফার্মাসিউটিক্যালস থেকে ফেরত পাঠানো ব্যাচ ");
  WrapLabel *label = rig.wrappedCard(text.repeated(3));
  QWidget *below = rig.fixedCard(20);
  rig.settle();
  const int narrowHeight = label->height();
  // Compared with the label's own answer for the width, so the test does not depend on font
  // metrics.
  EXPECT_EQ(narrowHeight, label->heightForWidth(rig.column->width()));
  EXPECT_EQ(below->geometry().top(), narrowHeight + 8);
  rig.area.resize(900, 400);
  rig.settle();
  EXPECT_LT(label->height(), narrowHeight) << "wider, the text takes fewer lines";
  EXPECT_EQ(label->height(), label->heightForWidth(rig.column->width()));
  EXPECT_EQ(below->geometry().top(), label->height() + 8);
  // One third of the earlier text; only the card below is checked, as it moves only if the column
  // noticed the change.
  label->setText(text);
  rig.settle();
  EXPECT_EQ(below->geometry().top(), label->heightForWidth(rig.column->width()) + 8) << "a new text moves the card below";
}

}  // namespace
}  // namespace tavro
