// What the landing page's sections share: the tile grid of its key figures and money cards, the entrance
// that fades the page in and slides the cards up one after another, and how amounts and counts read.
#pragma once

#include <QList>
#include <QMargins>
#include <QString>

class QWidget;

namespace tavro {

// Amounts in taka: "Tk 1,250.50" / "৳১,২৫০.৫০".
QString todayMoney(qint64 minor, bool bengali);
// "No items", "1 item", "12 items" / "কোনো আইটেম নেই", "১টি আইটেম", "১২টি আইটেম".
QString todayItemsCount(qint64 count, bool bengali);

// The decelerating curve of the entrance.
double todayDecelerate(double t);
// Card `index` of `count` runs over [index ÷ count × 0.5, that + 0.5] of the entrance, decelerating: its
// progress at entrance time `t`.
double todayStaggeredProgress(double t, int index, int count);

// The room around a tile's card that its shadow (and hover lift) takes: the tile is given its box grown by
// this, so the card itself fills the box; at the grid's sides only as far as the grid reaches.
QMargins todayTileBleed(const QWidget *tile);

// The grid of tiles (TodayTileGrid in today_parts_p.h) for a page outside this one: tiles 168 pixels high in
// columns at most 340 wide, 12 apart and 16 in from both sides, laid out again whenever the width changes.
QWidget *makeTodayTileGrid(QList<QWidget *> tiles, QWidget *parent = nullptr);

}  // namespace tavro
