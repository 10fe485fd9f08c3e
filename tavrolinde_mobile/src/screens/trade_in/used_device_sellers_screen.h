// The registry of people the shop bought used devices from ("/home/trade-in/sellers"): one row per seller
// with the devices bought, the total paid out and the last purchase; a free-text and an exact government-ID
// search; more rows as the list nears its end; and per seller a sheet of the devices bought from them. Only
// gadget shops, and there only owners, administrators and regional managers, see it.
#pragma once

#include "tavrolinde_mobile/src/state/trade_in_sellers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class Router;

// Owners, administrators and regional managers.
bool canViewSellersRegistry(const QString &role);

class UsedDeviceSellersScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 400;

  UsedDeviceSellersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The number of seller rows the list shows now.
  int shownRowCount() const { return shownRows_; }
  // The sheet of one seller's devices; completes when it closes.
  QCoro::Task<void> openSeller(TradeInSellerRow row);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showAccess();
  void showState(const TradeInSellersState &state);
  void appendRows(const QList<TradeInSellerRow> &rows, int from);
  QWidget *sellerRow(const TradeInSellerRow &row, QWidget *parent);
  void onScrolled();
  void submitSearch();
  void submitNid();
  void clearFilters();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  QWidget *blocked_ = nullptr;
  QWidget *content_ = nullptr;
  QLabel *total_ = nullptr;
  QPushButton *clear_ = nullptr;
  QLineEdit *search_ = nullptr;
  QLineEdit *nid_ = nullptr;
  QScrollArea *list_ = nullptr;
  QWidget *rowsHolder_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QWidget *footer_ = nullptr;
  QWidget *footerSpinner_ = nullptr;
  QWidget *panel_ = nullptr;  // the loading, failed or empty panel in place of the rows
  int shownRows_ = 0;
  QList<TradeInSellerRow> shown_;
};

}  // namespace tavro
