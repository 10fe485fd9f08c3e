// What the lists of stock documents by status share (the batch receipts, the stock takes, the branch
// transfers): the page header, with a back arrow to the inventory on the lists reached from it, the tab bar
// over the stacked tab pages, the filled button at the bottom that starts a new document, F5, and the reload
// of the tab chosen. Every fixed text is held in both languages and told again when the language switches.
#pragma once

#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class Router;

struct StockOpWords {
  QString en;
  QString bn;
};

struct StockOpListTexts {
  // Names "<keyPrefix>-back", "-tabs", "-fab" and the tag of an F5 reload, "<keyPrefix>-refresh".
  QString keyPrefix;
  bool back = false;
  StockOpWords title;
  std::optional<StockOpWords> subtitle;
  QList<StockOpWords> tabs;
  bool expandingTabs = true;
  // Which tab labels are drawn bold: none, the selected one, or all of them.
  enum class BoldTabs { none, selected, all };
  BoldTabs boldTabs = BoldTabs::none;
  StockOpWords fab;
};

class StockOpListScreen : public QWidget {
 public:
  QTabBar *tabs() const { return tabs_; }
  // Reloads all the tabs and waits for the selected one; a failure stays for its tab to show.
  virtual QCoro::Task<void> refresh() = 0;

 protected:
  StockOpListScreen(ProviderContainer &container, Router *router, QWidget *parent);

  // The header and the tab bar over the (still empty) pages; the screen then adds its tab pages, so they come
  // before the button in the focus chain, and calls finishFrame.
  void beginFrame(StockOpListTexts texts, bool bengali);
  // The pages under the tabs and the button under them, which runs `onFab`; on a language switch the frame's
  // texts are told again first, then `retell` runs with the language now in force.
  void finishFrame(bool bengali, std::function<void()> onFab, std::function<void(bool bengali)> retell = {});

  // Invalidates every list of `lists` and waits for the one of the tab chosen; its failure is the tab's to show.
  template <class Family, class Status>
  static QCoro::Task<void> reloadLists(ProviderContainer &container, const Family &lists, std::optional<Status> shown) {
    container.invalidate(lists);
    try {
      co_await readFuture(container, lists(shown));
    } catch (...) {
      // The tab shows the error.
    }
  }

  void keyPressEvent(QKeyEvent *event) override;

  ProviderContainer &container_;
  QPointer<Router> router_;
  QTabBar *tabs_ = nullptr;
  QStackedWidget *pages_ = nullptr;

 private:
  StockOpListTexts texts_;
  QVBoxLayout *outer_ = nullptr;
  QToolButton *back_ = nullptr;
  BusinessPageHeader *header_ = nullptr;
};

}  // namespace tavro
