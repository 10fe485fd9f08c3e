// The widgets behind help_article_list.h (HelpCategoryBar, HelpArticleList), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help/help_article_list.h"
#include "tavrolinde_mobile/src/state/support.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QScrollArea;

namespace tavro {

class FilterChip;
class LazyRowFiller;

// "All" and one chip per present category ("help-category-all", "help-category-<key>"). With fewer than two
// categories it hides and takes no space. Choosing a chip, the selected one included, reports its key
// (none for "All").
class HelpCategoryBar final : public QWidget {
  Q_OBJECT
 public:
  HelpCategoryBar(const QList<HelpArticle> &articles, const std::optional<QString> &selected, bool bengali,
                  std::function<void(std::optional<QString>)> onSelected, QWidget *parent = nullptr);
  const QStringList &present() const { return present_; }
  // Marks the chip of `selected` (none: "All") and unmarks the others, keeping the bar as it is.
  void setSelected(const std::optional<QString> &selected);

 private:
  QStringList present_;
  QList<std::pair<std::optional<QString>, FilterChip *>> chips_;
};

// One bordered card of rows ("help-article-tile"), a divider between two rows. Inside `scroll` the rows are
// made as they come into view (500 articles cost what a screenful does); without one, all at once.
class HelpArticleList final : public QWidget {
  Q_OBJECT
 public:
  HelpArticleList(const QList<HelpArticle> &articles, const std::optional<QString> &brand, bool bengali,
                  std::function<void(const QString &slug)> onOpen, QWidget *parent = nullptr,
                  QScrollArea *scroll = nullptr);
  ~HelpArticleList() override;
  // Shows `articles` instead, in the rows already made where there are some (a category change), making the
  // others as before.
  void setArticles(const QList<HelpArticle> &articles);
  // How many rows show an article of the current list.
  int madeRows() const;

 private:
  QWidget *row(int index);

  QList<HelpArticle> articles_;
  std::optional<QString> brand_;
  bool bengali_;
  std::function<void(const QString &slug)> onOpen_;
  QWidget *card_ = nullptr;
  QList<QWidget *> rows_;  // made so far, for any list shown; those past made_ are hidden
  QPointer<LazyRowFiller> filler_;
  int made_ = 0;
};

}  // namespace tavro
