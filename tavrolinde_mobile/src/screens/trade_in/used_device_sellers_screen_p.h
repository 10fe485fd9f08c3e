// The widget classes of used_device_sellers_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/used_device_sellers_screen.h"
#include "tavrolinde_mobile/src/state/trade_in_sellers.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class Router;
class TradeInPagedList;

class UsedDeviceSellersScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 400;

  UsedDeviceSellersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The seller rows the list holds; their widgets are made as the view reaches them.
  int shownRowCount() const { return int(shown_.size()); }
  int madeRowCount() const;
  // The sheet of one seller's devices; completes when it closes.
  QCoro::Task<void> openSeller(TradeInSellerRow row);

 protected:
  void refreshList() override;
  void languageChanged() override;

 private:
  void showAccess();
  void showState(const TradeInSellersState &state);
  QWidget *sellerRow(const TradeInSellerRow &row, QWidget *parent);
  void submitSearch();
  void submitNid();
  void clearFilters();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QToolButton *searchGo_ = nullptr;
  QToolButton *nidGo_ = nullptr;
  QLabel *total_ = nullptr;
  QPushButton *clear_ = nullptr;
  QLineEdit *search_ = nullptr;
  QLineEdit *nid_ = nullptr;
  TradeInPagedList *list_ = nullptr;
  QList<TradeInSellerRow> shown_;
};

}  // namespace tavro
