// A list of cards that a new answer updates rather than rebuilds: typing on narrows a list, and making every
// card again at each answer was most of a keystroke's frame.
#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

namespace tavro {

// Puts one card per item into the box layout of `list`, in the items' order. A card already there whose
// object name is `nameOf(item)` stays when `fits(card, item)` says it still shows that item; the others are
// made with `make(item)` (as children of `list`), and the cards of items no longer listed are dropped.
// `list` is left hidden: cards added to and dropped from a list on screen each lay it out and show on their
// own, so the caller shows it once when done.
template <typename Card, typename Item, typename NameOf, typename Fits, typename Make>
void keepCards(QWidget *list, const QList<Item> &items, NameOf nameOf, Fits fits, Make make) {
  auto *column = static_cast<QBoxLayout *>(list->layout());
  QHash<QString, Card *> standing;
  QList<Card *> before;
  for (int i = 0; i < column->count(); ++i) {
    auto *card = static_cast<Card *>(column->itemAt(i)->widget());
    before.append(card);
    standing.insert(card->objectName(), card);
  }
  list->hide();
  QList<Card *> after;
  after.reserve(items.size());
  for (const Item &item : items) {
    Card *card = standing.take(nameOf(item));
    if (card && !fits(*card, item)) {
      standing.insert(card->objectName(), card);  // dropped below with those that left the list
      card = nullptr;
    }
    after.append(card ? card : make(item));
  }
  for (Card *gone : std::as_const(standing)) {
    gone->hide();
    gone->deleteLater();
  }
  if (after == before) return;
  while (QLayoutItem *item = column->takeAt(0)) delete item;
  for (Card *card : std::as_const(after)) column->addWidget(card);
}

}  // namespace tavro
