// The product pane's widgets: the tile title with the search term emphasised and the pane itself. Only the
// sell screen's files and the tests reach them.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tavro {

class FilterChip;
class ProviderContainer;

// A title of at most two lines, cut with an ellipsis, with the term's first match emphasised in the accent
// colour on the accent-subtle background.
class HighlightedText final : public QWidget {
  Q_OBJECT

 public:
  HighlightedText(const QString &text, const QString &term, QWidget *parent = nullptr);
  const QString &text() const { return text_; }
  const QList<HighlightSpan> &spans() const { return spans_; }
  // The lines as drawn at the current width.
  QStringList shownLines() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString text_;
  QList<HighlightSpan> spans_;
};

class PosProductList final : public QWidget {
 public:
  static constexpr int kTileMaxWidth = 220;
  static constexpr int kTileHeight = 138;
  static constexpr int kGap = 12;

  // `openRoute` pushes a location on top of the sell screen (the empty state's add buttons).
  PosProductList(ProviderContainer &container, std::function<void(const QString &)> openRoute, QWidget *parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void rebuild();
  void rebuildFilters();
  void rebuildHint();
  void layoutTiles();
  // Marks the tile of the match the search box's arrow keys selected and scrolls it into view.
  void showSelectedMatch();
  QWidget *makeTile(const Product &product, bool inStock, const QString &term);
  QWidget *makeEmptyState(const QString &term, bool quickKeys);
  void refreshCatalog();

  ProviderContainer &container_;
  std::function<void(const QString &)> openRoute_;
  QWidget *filterBar_;
  FilterChip *inStockChip_;
  QComboBox *category_;
  QToolButton *clear_;
  QLabel *hint_;
  QScrollArea *scroll_;
  QWidget *gridHost_ = nullptr;
  QList<QWidget *> tiles_;
  bool rebuildQueued_ = false;
};

}  // namespace tavro
