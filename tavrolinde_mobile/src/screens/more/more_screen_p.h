// The More hub at "/home/more": every module the signed-in user may see, as tiles under group headings,
// with a search field that filters them by title and description in the current language and lets the
// keyboard pick and open a result.
#pragma once

#include "tavrolinde_mobile/src/screens/more/more_modules.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ModuleTile;
class Timer;

class MoreScreen final : public QWidget {
 public:
  static constexpr int kHeaderFromHeight = 164;
  static constexpr std::chrono::milliseconds kSearchDebounce{160};

  explicit MoreScreen(ProviderContainer &container, QWidget *parent = nullptr);
  ~MoreScreen() override;

  // Columns for the width the page gives the list: 3 from 1200, 2 from 900, else 1.
  static int columnsFor(int width);

  const QString &query() const { return query_; }
  int selectedIndex() const { return selectedIndex_; }
  const std::vector<const MoreModule *> &results() const { return results_; }
  int columns() const { return columns_; }
  QWidget *header() const { return header_; }
  QLineEdit *searchField() const { return search_; }
  // The tiles on screen, in order.
  std::vector<ModuleTile *> tiles() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void rebuildHeader();
  void onSearchChanged();
  void setQuery(const QString &query);
  bool onSearchKey(QKeyEvent *event);
  void rebuild();
  QWidget *tileGrid(const std::vector<const MoreModule *> &modules, const QSet<QString> &onScreen, bool isSearch,
                    QWidget *parent);
  QWidget *noResults(QWidget *parent);
  void updateSelection();

  ProviderContainer &container_;
  QWidget *header_ = nullptr;
  QLineEdit *search_;
  QToolButton *clear_;
  QScrollArea *scroll_;
  QWidget *content_ = nullptr;
  QVBoxLayout *contentLayout_ = nullptr;
  QWidget *sections_ = nullptr;
  std::unique_ptr<Timer> debounce_;
  QString query_;
  int selectedIndex_ = 0;
  int columns_ = 1;
  std::vector<const MoreModule *> results_;
  std::vector<ModuleTile *> tiles_;
};

}  // namespace tavro
