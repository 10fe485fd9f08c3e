// The list of the workspace's past sales ("/home/sales"): loaded from the server page by page, narrowed by
// three day ranges, a search field and payment method, totalled in a summary strip. The loaded sales, the
// cursor and the filter belong to the sales history controller; the page holds only the chosen day range,
// the search text and its debounce timer.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class SalesRangeChips;
class SalesRowsView;
class SalesSearchField;
class Timer;

class SalesHistoryScreen final : public QWidget {
 public:
  static constexpr int kBottomWithChips = 116;
  static constexpr int kBottomWithoutChips = 64;
  static constexpr int kLoadMoreWithin = 200;
  static constexpr int kSearchDebounceMs = 300;
  static constexpr int kMaxBodyWidth = 840;

  // `router` (may be null) opens the refund and void pages and the point of sale.
  SalesHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~SalesHistoryScreen() override;

  SalesDateRange selectedRange() const { return range_; }
  // The sales shown now, after the range or the server's criteria and the payment method.
  QList<Sale> shownSales() const;
  // The rows of those sales; only the ones near the viewport are widgets. None without a shown sale.
  SalesRowsView *rows() const { return rows_; }

 protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  SalesHistoryController &controller();
  void onScroll();
  void onSearchChanged(const QString &text);
  void refresh();
  void clearFilters();
  void clearSearchField();
  QCoro::Task<void> openFilterSheet();
  void applyFilter(SalesFilter filter);
  void selectRange(SalesDateRange range);
  void openSale(const Sale &sale);
  void rebuild();
  void buildBody();

  ProviderContainer &container_;
  QPointer<Router> router_;
  SalesDateRange range_ = SalesDateRange::today;
  SalesHistoryState state_;
  bool firstLoadRequested_ = false;
  // A refund or void was queued here since the list was loaded: the server's list shows it only once it is
  // sent, so the list is loaded again after each drain until nothing waits to be sent.
  bool reloadAfterDrain_ = false;
  bool scopeNoticeShown_ = false;
  std::unique_ptr<Timer> searchTimer_;
  QString pendingSearch_;

  QToolButton *filterButton_ = nullptr;
  QWidget *bottom_ = nullptr;
  SalesSearchField *search_ = nullptr;
  SalesRangeChips *chips_ = nullptr;
  QWidget *bannerSlot_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *content_ = nullptr;
  SalesRowsView *rows_ = nullptr;  // none while no sale is shown
};

}  // namespace tavro
