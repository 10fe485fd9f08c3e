/*
 * Stacks widgets from top to bottom at the column's full width and answers size questions from a
 * small cache of heights. Adding a card and the events handled here end in changed(), which
 * empties the cache, drops vanished cards, notifies the surrounding layout and positions the rest.
 * A resize just positions them again, since a cached height stays valid for its width.
 */
#include "tavrolinde_mobile/src/widgets/card_column.h"

#include <QEvent>

#include <algorithm>

namespace tavro {

CardColumn::CardColumn(int spacing, QWidget *parent) : QWidget(parent), spacing_(spacing) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void CardColumn::append(QWidget *card) {
  if (card->parentWidget() != this) card->setParent(this);
  cards_.append(card);
  // setParent() hides a widget, and measuring skips hidden cards, so the card is shown before
  // changed() runs.
  card->show();
  changed();
}

int CardColumn::cardHeight(QWidget *card, int width) {
  const int wanted = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
  return std::max(wanted, card->minimumHeight());
}

// Hidden cards take neither height nor gap: cards of 40 and 60 with spacing 8 give 108, and hiding
// the second gives 40. A fifth distinct width overwrites the oldest of the four slots.
int CardColumn::heightForWidth(int width) const {
  for (const auto &[known, height] : heights_) {
    if (known == width && width > 0) return height;
  }
  int height = 0;
  bool first = true;
  for (const QPointer<QWidget> &card : cards_) {
    if (!card || card->isHidden()) continue;
    height += cardHeight(card, width) + (first ? 0 : spacing_);
    first = false;
  }
  heights_[std::size_t(next_)] = {width, height};
  next_ = (next_ + 1) % kWidths;
  return height;
}

QSize CardColumn::sizeHint() const {
  int width = 0;
  for (const QPointer<QWidget> &card : cards_) {
    if (card && !card->isHidden()) width = std::max(width, card->sizeHint().width());
  }
  // Width 0 marks an empty cache slot, so a column without visible cards asks at width 1 instead.
  return {width, heightForWidth(std::max(width, 1))};
}

QSize CardColumn::minimumSizeHint() const {
  int width = 0;
  for (const QPointer<QWidget> &card : cards_) {
    if (card && !card->isHidden()) width = std::max(width, card->minimumSizeHint().width());
  }
  return {width, 0};
}

bool CardColumn::event(QEvent *event) {
  switch (event->type()) {
    // A card asked for another size (no layout here hears it but the column), or one came or went.
    case QEvent::LayoutRequest:
    case QEvent::ChildRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      changed();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void CardColumn::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void CardColumn::changed() {
  heights_.fill({0, 0});
  cards_.removeAll(QPointer<QWidget>());
  updateGeometry();
  place();
}

void CardColumn::place() {
  int y = 0;
  for (const QPointer<QWidget> &card : cards_) {
    if (!card || card->isHidden()) continue;
    const int height = cardHeight(card, width());
    card->setGeometry(0, y, width(), height);
    y += height + spacing_;
  }
}

}  // namespace tavro
