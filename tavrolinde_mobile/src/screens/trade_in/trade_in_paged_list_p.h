// The long lists of the trade-in pages that fill a page at a time (the buyback history, the sellers
// registry): a scroll area over the rows held, a rule between rows, a panel in their place while there are
// none (loading, failed, empty), and a footer whose spinner turns while a further page loads.
//
// Row widgets are made only as the view reaches them, in columns of 50 that remember their heights: with
// every row a widget, each page added had Qt ask all the rows held for their heights again, so a page added
// to thousands of rows took half a second. The next page is asked for once every row held is made and the
// end of them has come within the given distance of the view.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace tavro {

class CardColumn;
class LazyRowFiller;

class TradeInPagedList final : public QScrollArea {
 public:
  static constexpr int kRowsPerColumn = 50;
  // Makes row `index` of those held, with `parent` as its parent.
  using MakeRow = std::function<QWidget *(int index, QWidget *parent)>;

  // `key` names the list ("<key>-list"), its footer ("<key>-footer") and the footer's spinner
  // ("<key>-footer-spinner"); `rule` colours the line between two rows.
  TradeInPagedList(const QString &key, ColorToken rule, int loadMoreDistance, MakeRow make, std::function<void()> nearEnd,
                   QWidget *parent = nullptr);

  // Where a panel is made.
  QWidget *content() const { return holder_; }
  // Shows `panel` (made in content()) in place of the rows, which go, and hides the footer; the panel shown
  // before goes.
  void showPanel(QWidget *panel);
  // Holds `count` rows. With `keepMade` the list grew after the rows made so far, which stay; else they all
  // go. The footer shows, its spinner while `loadingMore`.
  void showRows(int count, bool keepMade, bool loadingMore);
  int rowCount() const { return count_; }
  int madeRows() const;

 private:
  QWidget *makeRow(int index);
  void dropRows();
  void dropPanel();
  // After a scroll (`scrolled`) or a change of the scroll range.
  void checkNearEnd(bool scrolled);

  ColorToken rule_;
  int loadMoreDistance_;
  MakeRow make_;
  std::function<void()> nearEnd_;
  QWidget *holder_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *rows_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QWidget *footer_ = nullptr;
  QWidget *footerSpinner_ = nullptr;
  QWidget *panel_ = nullptr;
  QList<CardColumn *> columns_;
  LazyRowFiller *filler_ = nullptr;
  int count_ = 0;
  int madeAtCheck_ = 0;
};

}  // namespace tavro
